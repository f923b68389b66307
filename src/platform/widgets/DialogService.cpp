#include "platform/widgets/DialogService.h"

#include "platform/widgets/QtDialogService.h"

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
    tellError(what + QStringLiteral("\n\n") + why, title);
}

} // namespace platform
