/*
 * Opens the shared account search in two steps: the opener's tag is stored first, so it is in
 * place when the registry shows the window.
 */
#include "common/ui/desk/AccountSearch.h"

#include "common/SearchCallbackProtocol.h"
#include "common/ui/desk/SearchWindowRegistry.h"

#include <QWidget>

namespace desk {

void ABRIR_PESQUISA_PLANO_CONTAS(const QString& tag, QWidget* owner)
{
    common::searchProtocol(common::SearchKind::Account).setOpenerTag(tag);
    searchWindowRegistry().show(QString::fromLatin1(kAccountSearchWindow), owner ? owner->window() : nullptr);
}

} // namespace desk
