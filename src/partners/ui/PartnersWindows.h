#pragma once

#include <QString>

class QWidget;

namespace shell {
class SearchWindowRegistry;
class WindowRegistry;
} // namespace shell

namespace partners {

// The partner window "Form_ENTIDADE", opened from the menu.
void registerWindows(shell::WindowRegistry& registry);

// The partner search "Form_ENTIDADE_PESQUISA", created, filled and hidden at every login.
void registerSearchWindows(shell::SearchWindowRegistry& registry);

// What an opener does to pick a partner: leaves its tag for the call-back (see
// PartnerSearchProtocol) and shows the search modeless, in front. owner is the main window
// (any window of the program will do: the search is created under it the first time).
void ABRIR_PESQUISA_ENTIDADE(const QString& tag, QWidget* owner);

// Rebuilds the search's list after partners changed, creating the search first when it
// does not exist yet.
void CARREGA_LISTVIEW_ENTIDADES_PESQUISA(QWidget* owner);

} // namespace partners
