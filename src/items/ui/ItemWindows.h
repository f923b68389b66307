#pragma once

namespace shell {
class SearchWindowRegistry;
class WindowRegistry;
}

namespace items {

// The item register window "form_ITEM".
void registerItemWindows(shell::WindowRegistry& registry);
// The item search "Form_ITENS_PESQUISA", filled hidden at every login.
void registerSearchWindows(shell::SearchWindowRegistry& registry);

} // namespace items
