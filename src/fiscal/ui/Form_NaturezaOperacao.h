#pragma once

#include "common/ui/RegisterFrame.h"

class QLineEdit;

namespace fiscal {

// The operation-nature texts (NATUREZA_OPERACAO) that invoices and invoice models offer and
// store as text. Shared by every company. A click on a row already loads it for editing;
// the double-click only shows the edit frame.
class Form_NaturezaOperacao : public common::RegisterFrame {
    Q_OBJECT
public:
    static constexpr int kTextLength = 100;

    explicit Form_NaturezaOperacao(QWidget* parent = nullptr);

protected:
    bool validate() override;
    void prepareNew() override;
    QString deleteQuestion(qint64 key) const override;

private:
    QLineEdit* m_texto;
};

} // namespace fiscal
