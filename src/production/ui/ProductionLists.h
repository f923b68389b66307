#pragma once

#include <QString>
#include <Qt>

#include <initializer_list>

namespace platform {
class ListView;
}

// The list columns of the production windows.
namespace production {

// One column; width 0 hides it (the keys and the ids the windows read back).
struct ListColumn {
    QString caption;
    int width = 0;
    Qt::Alignment alignment = {};
};

void addListColumns(platform::ListView* list, std::initializer_list<ListColumn> columns);

} // namespace production
