#pragma once

#include "nfe_text/NfeTxtQuestions.h"

#include <functional>

namespace nfe_text {

// The writer's questions put to the user through the program's dialog service (scripted in
// tests). The referenced key comes from the authorised-XML reader the program installs.
class DialogNfeTxtQuestions : public NfeTxtQuestions {
public:
    explicit DialogNfeTxtQuestions(std::function<QString()> keyReader);

    QString chooseFile(const QString& title, const QString& filter, const QString& proposedPath) override;
    QString referencedKey() override;
    void tell(const QString& text, const QString& title, NfeNotice kind) override;

private:
    std::function<QString()> m_keyReader;
};

} // namespace nfe_text
