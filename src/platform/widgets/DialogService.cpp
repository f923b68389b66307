#include "platform/widgets/DialogService.h"

#include "platform/widgets/QtDialogService.h"

#include "platform/data/DatabaseError.h"

namespace platform {

namespace {
DialogService* g_installed = nullptr;
} // namespace

DialogService& dialogs()
{
    static QtDialogService qtDialogs;
    return g_installed ? *g_installed : qtDialogs;
}

void setDialogs(DialogService* service)
{
    g_installed = service;
}

DialogAnswer askYesNo(const QString& text, const QString& title)
{
    MessageRequest request;
    request.text = text;
    request.title = title;
    request.icon = MessageIcon::Question;
    request.buttons = MessageButtons::YesNo;
    request.defaultButton = 2;
    return dialogs().message(request);
}

void tell(const QString& text, const QString& title, MessageIcon icon)
{
    dialogs().message({.text = text, .title = title, .icon = icon});
}

void tellError(const QString& text, const QString& title)
{
    tell(text, title, MessageIcon::Critical);
}

void tellFailure(const QString& what, const QString& why, const QString& title)
{
    // A save whose COMMIT answer was lost may have been written: what the window would say was
    // not done is not known, so the clerk reads the unknown outcome alone.
    if (DatabaseError::tellsOutcomeUnknown(why)) {
        tellError(why, title);
        return;
    }
    tellError(what + QStringLiteral("\n\n") + why, title);
}

} // namespace platform
