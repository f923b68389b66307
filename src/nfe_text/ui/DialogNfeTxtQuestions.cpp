/*
 * Answers the text writer's questions with the application's dialog service, and gets the
 * referenced key from a function supplied at construction. It keeps no state between questions.
 */
#include "nfe_text/ui/DialogNfeTxtQuestions.h"

#include "platform/widgets/DialogService.h"

#include <QFileInfo>

#include <utility>

using namespace Qt::StringLiterals;

namespace nfe_text {

DialogNfeTxtQuestions::DialogNfeTxtQuestions(std::function<QString()> keyReader)
    : m_keyReader(std::move(keyReader))
{
}

QString DialogNfeTxtQuestions::chooseFile(const QString& title, const QString& filter, const QString& proposedPath)
{
    // The dialog takes folder and file name separately, so the proposed path is split; a relative
    // one is first resolved against the current directory.
    const QFileInfo proposed(proposedPath);
    return platform::dialogs().saveFile(
        {.title = title, .filter = filter, .folder = proposed.absolutePath(), .fileName = proposed.fileName()});
}

QString DialogNfeTxtQuestions::referencedKey()
{
    // Calling an empty std::function would throw, so a missing reader is told to the user and
    // answered as no key.
    if (m_keyReader)
        return m_keyReader();
    // The run stops without the key and says so.
    tell(u"A chave da NF-e referenciada não foi informada e o leitor do XML autorizado não está disponível."_s, u"Atenção"_s,
        NfeNotice::Warning);
    return {};
}

void DialogNfeTxtQuestions::tell(const QString& text, const QString& title, NfeNotice kind)
{
    // Exclamation and Warning share one icon, so the user cannot tell them apart by it.
    platform::MessageIcon icon = platform::MessageIcon::Information;
    switch (kind) {
    case NfeNotice::Information: icon = platform::MessageIcon::Information; break;
    case NfeNotice::Exclamation:
    case NfeNotice::Warning: icon = platform::MessageIcon::Exclamation; break;
    case NfeNotice::Error: icon = platform::MessageIcon::Critical; break;
    }
    platform::dialogs().message({.text = text, .title = title, .icon = icon});
}

} // namespace nfe_text
