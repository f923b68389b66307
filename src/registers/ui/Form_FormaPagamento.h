#pragma once

#include "common/ui/RegisterFrame.h"

class QLineEdit;

namespace registers {

// The payment terms (FORMA_PGTO) that documents store and the title generators split by.
// Typing the first due day also fills the interval, which the user may then overwrite.
class Form_FormaPagamento : public common::RegisterFrame {
    Q_OBJECT
public:
    explicit Form_FormaPagamento(QWidget* parent = nullptr);

protected:
    bool validate() override;

private:
    QLineEdit* addBox(const QString& objectName, const QString& label);
    void addWholeNumberField(const QString& column, QLineEdit* box);
    void txt_PrimeiroVencimento_Change(const QString& text);

    QLineEdit* m_descricao;
    QLineEdit* m_juros;
    QLineEdit* m_parcelas;
    QLineEdit* m_primeiroVencimento;
    QLineEdit* m_incremental;
};

} // namespace registers
