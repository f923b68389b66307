#pragma once

struct sqlite3;

namespace platform {

// Replaces SQLite's lower(), which folds ASCII letters only, with one that folds every letter
// by its simple Unicode mapping (as PostgreSQL's lower() does), so that a search that ignores
// letter case finds "SÃO JOÃO" by "são joão" on both engines. Returns SQLite's result code.
[[nodiscard]] int addUnicodeLower(sqlite3* db);

} // namespace platform
