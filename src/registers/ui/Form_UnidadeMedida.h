#pragma once

#include "common/ui/RegisterFrame.h"

class QLineEdit;

namespace registers {

// The units of measure (UNIDADES) that items and documents show by abbreviation.
class Form_UnidadeMedida : public common::RegisterFrame {
    Q_OBJECT
public:
    static constexpr int kDescricaoLength = 8;

    explicit Form_UnidadeMedida(QWidget* parent = nullptr);

protected:
    bool validate() override;

private:
    QLineEdit* m_sigla;
};

} // namespace registers
