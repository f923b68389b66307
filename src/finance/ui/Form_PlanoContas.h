#pragma once

#include "common/ui/RegisterFrame.h"

class QLineEdit;

namespace finance {

// The logged company's chart of accounts ("Plano de Contas para Integração com Contábil"),
// listed by code as text (1.10 before 1.2). Codes need not be unique. Changing or deleting
// an account that titles use asks first; the titles keep pointing to it.
class Form_PlanoContas : public common::RegisterFrame {
    Q_OBJECT
public:
    explicit Form_PlanoContas(QWidget* parent = nullptr);

protected:
    bool validate() override;
    QString deleteQuestion(qint64 key) const override;

private:
    [[nodiscard]] bool inUse(qint64 key) const;

    QLineEdit* m_contaContabil;
    QLineEdit* m_descricao;
    QLineEdit* m_contaReduzida;
};

} // namespace finance
