/*
 * Stores the opener's tag in the shared account search protocol, then shows the search window,
 * owned by the opener's top-level window if there is one.
 */
#include "shell/ui/AccountSearch.h"

#include "common/SearchCallbackProtocol.h"
#include "shell/ui/SearchWindowRegistry.h"

#include <QWidget>

namespace shell {

void ABRIR_PESQUISA_PLANO_CONTAS(const QString& tag, QWidget* owner)
{
    common::searchProtocol(common::SearchKind::Account).setOpenerTag(tag);
    searchWindowRegistry().show(QString::fromLatin1(kAccountSearchWindow), owner ? owner->window() : nullptr);
}

} // namespace shell
