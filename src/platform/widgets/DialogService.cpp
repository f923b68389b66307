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

} // namespace platform
