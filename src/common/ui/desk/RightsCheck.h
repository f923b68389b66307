#pragma once

#include <QString>

namespace desk {

// The rights check the windows ask before they act (checkRight): true when the logged user
// holds the right. A database failure on the way is shown (title "ERRO.") and the right is
// refused, so an unreadable users table never grants and never passes in silence.
[[nodiscard]] bool TEM_PERMISSAO(const QString& rightColumn);

} // namespace desk
