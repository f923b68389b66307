#pragma once

#include "common/ui/RegisterFrame.h"

namespace partners {

// The "Contatos" tab of the partner window: a child register of the partner open there.
// A save writes the contact that was opened into that partner; another partner closes the
// edit frame unsaved and forgets the chosen contact. While a contact is being added the
// partner window's own save and back buttons wait.
class PartnerContactTab : public common::RegisterFrame {
    Q_OBJECT
public:
    explicit PartnerContactTab(QWidget* parent = nullptr);

    // The partner whose contacts are shown (0: none); the same partner only refreshes.
    void setPartner(qint64 idEntidade);
    [[nodiscard]] qint64 partner() const { return owner(); }
    // The partner window's "VOLTAR": the edit frame closes without saving.
    void hideFrame() { back(); }

signals:
    void partnerButtonsEnabled(bool enabled);

protected:
    bool validate() override;
};

} // namespace partners
