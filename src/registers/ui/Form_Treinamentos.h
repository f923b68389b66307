#pragma once

#include "platform/widgets/FormBase.h"

namespace registers {

// Training courses of the personnel area: a screen only. It keeps no data; its buttons open
// and close its panels, the others do nothing.
class Form_Treinamentos : public platform::FormBase {
    Q_OBJECT
public:
    explicit Form_Treinamentos(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* m_curso;
    QWidget* m_colaborador;
    bool m_placed = false;
};

} // namespace registers
