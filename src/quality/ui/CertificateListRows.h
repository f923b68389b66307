#pragma once

#include "platform/widgets/ListRow.h"

#include <QStringView>

#include <vector>

namespace platform {
class Database;
class ListView;
}

namespace quality {

// The quantity as the list and the panel show it: four places.
inline constexpr QStringView kQuantityMask = u"###,##0.0000";

// The certificate list's 27 columns (12 shown; the others only carry their values).
void addCertificateListColumns(platform::ListView& list);

// The company's live certificates as list rows, newest first: each cell the view's value as
// text, the quantity with its four places.
[[nodiscard]] std::vector<platform::ListRow> certificateListRows(platform::Database& db, qint64 idEmpresa);

} // namespace quality
