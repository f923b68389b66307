#pragma once

#include <QString>

namespace nfe_text {

enum class NfeNotice { Information, Exclamation, Warning, Error };

// What a run of the NF-e text writer asks of the user, answered by the window layer (the
// dialog service) or by a test.
class NfeTxtQuestions {
public:
    virtual ~NfeTxtQuestions() = default;
    // The chosen path, or the empty text when the user cancelled.
    virtual QString chooseFile(const QString& title, const QString& filter, const QString& proposedPath) = 0;
    // The access key of the authorised XML of the referenced NF-e that the user picks, or the
    // empty text (cancelled, unreadable, not authorised: the reader has said why).
    virtual QString referencedKey() = 0;
    virtual void tell(const QString& text, const QString& title, NfeNotice kind) = 0;
};

} // namespace nfe_text
