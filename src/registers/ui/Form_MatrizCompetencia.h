#pragma once

#include <QWidget>

namespace registers {

// The competence matrix of the personnel area: a separate top-level screen without data.
// Its status panel, once closed, stays closed until the window is opened again.
class Form_MatrizCompetencia : public QWidget {
    Q_OBJECT
public:
    explicit Form_MatrizCompetencia(QWidget* parent = nullptr);
};

} // namespace registers
