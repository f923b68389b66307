#pragma once

#include <QString>

namespace shell {

// Whether the logged user holds the named right column of USUARIOS (for instance
// "Gestao_Vendas"); the Master right grants every right, and so does the built-in login.
// Checked by the user's identifier against the live users row.
[[nodiscard]] bool TEM_PERMISSAO(const QString& rightColumn);

} // namespace shell
