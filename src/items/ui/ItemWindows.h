#pragma once

#include <QString>

class QWidget;

namespace desk {
class SearchWindowRegistry;
class WindowRegistry;
}

namespace items {

// The item register window "form_ITEM".
void registerItemWindows(desk::WindowRegistry& registry);
// The item search "Form_ITENS_PESQUISA", filled hidden at every login.
void registerSearchWindows(desk::SearchWindowRegistry& registry);

// What an opener does to pick an item: leaves its tag for the call-back (see
// common::SearchCallbackProtocol; the tags are "Form_FATURAMENTO" and
// "Form_RecebimentoMaterial", whose RECEBE_ID_PESQUISA_ITEM take the pick), then shows the
// item search modeless and in front, creating it (owned by the opener's top-level window)
// when it was not loaded at login.
QWidget* openItemSearch(const QString& tag, QWidget* opener);

} // namespace items
