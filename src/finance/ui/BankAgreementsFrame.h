#pragma once

#include "common/ui/RegisterFrame.h"

#include <array>

class QLineEdit;

namespace finance {

class CredentialCipher;

// The billing agreements (BANCOS_CONTAS_CONVENIOS) of the account chosen in Form_Bancos.
// The three API credentials are typed into masked boxes and stored sealed under the
// configuration's key (CredentialCipher); without a usable key an agreement holding a
// credential is not saved. A stored credential that does not open is left unchanged by
// the next save unless a new text is typed over it.
class BankAgreementsFrame : public common::RegisterFrame {
    Q_OBJECT
public:
    explicit BankAgreementsFrame(QWidget* parent = nullptr);

protected:
    void ownerMissing() override;
    bool validate() override;
    void addColumns(platform::ColumnValues& values, bool inserting) override;

private:
    struct Credential {
        QString column;
        QString caption;
        QLineEdit* box = nullptr;
        bool unreadable = false; // the stored value did not open: keep it unless retyped
    };

    void addCredential(Credential& credential, const QString& column, const QString& objectName, const QString& label);
    void showCredential(Credential& credential, const QString& stored);

    std::array<Credential, 3> m_credentials;
};

} // namespace finance
