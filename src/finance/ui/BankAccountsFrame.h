#pragma once

#include "common/ui/RegisterFrame.h"

namespace finance {

// The accounts (BANCOS_CONTAS) of the bank chosen in Form_Bancos: a child register of the
// bank, shared by every company.
class BankAccountsFrame : public common::RegisterFrame {
    Q_OBJECT
public:
    explicit BankAccountsFrame(QWidget* parent = nullptr);

protected:
    void ownerMissing() override;
};

} // namespace finance
