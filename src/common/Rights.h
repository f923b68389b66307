#pragma once

#include <QString>

namespace common {

// The answer of a rights check; errorText carries a database failure met on the way (the
// right is then refused).
struct RightCheck {
    bool granted = false;
    QString errorText;
};

// Whether the logged user holds the named right column of USUARIOS (for instance
// "Gestao_Vendas"); the Master right grants every right, and so does the built-in login.
// Checked by the user's identifier against the live users row, read afresh at every call.
[[nodiscard]] RightCheck checkRight(const QString& rightColumn);

} // namespace common
