#pragma once

namespace common {

// Under which login the current session runs: a users row, or one of the built-in logins,
// which hold every right. None before the first login and after a log-off.
enum class LoginKind { None, User, Support, FirstAccess };

// Recorded for the session installed as current; a kind recorded for another session reads
// as None, so a grant never outlives its run.
void setLoginKind(LoginKind kind);
[[nodiscard]] LoginKind loginKind();

} // namespace common
