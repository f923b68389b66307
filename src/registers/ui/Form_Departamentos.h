#pragma once

#include <QWidget>

namespace registers {

// Departments and their competences, of the personnel area: a screen only, without data.
// Its competence panel, once shown, comes and goes with the department panel.
class Form_Departamentos : public QWidget {
    Q_OBJECT
public:
    explicit Form_Departamentos(QWidget* parent = nullptr);
};

} // namespace registers
