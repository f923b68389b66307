#pragma once

#include "platform/widgets/ListView.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QObject>

#include <utility>
#include <vector>

namespace testing_support {

// What a search list did while keys were typed into its box: each search it started (a new
// set of rows), and each count it showed, beside the text in the box at that moment.
struct ListCountWatch {
    ListCountWatch(platform::ListView* list, QLineEdit* box)
    {
        const auto counted = [this, list, box] { counts.emplace_back(box->text(), list->rowCount()); };
        QObject::connect(list->model(), &QAbstractItemModel::rowsInserted, list, counted);
        QObject::connect(list->model(), &QAbstractItemModel::rowsRemoved, list, counted);
        QObject::connect(list->model(), &QAbstractItemModel::modelReset, list, [this] { ++searches; });
    }

    int searches = 0;
    std::vector<std::pair<QString, int>> counts;
};

} // namespace testing_support
