#pragma once

#include "TestDatabase.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace testing_support {

// Runs `work` on `count` workstations at once, each on a connection of its own opened before
// any of them starts, `rounds` times each; what every failed round threw, in no fixed order.
std::vector<std::string> runWorkstations(const TestDatabase& database, int count, int rounds,
                                         const std::function<void(platform::Database& own)>& work);

// The whole numbers of one column of the rows `sql` selects with `values`.
std::set<qint64> storedNumbers(platform::Database& db, const QString& sql, const QVariantList& values,
                               const QString& column);

// Expects exactly the numbers 1 .. all.
void expectOneToAll(const std::set<qint64>& numbers, qint64 all);

} // namespace testing_support
