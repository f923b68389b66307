#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>

namespace platform {
class Database;
}

namespace testing_support {

// What a step stored: the rows it added and those it took away, table by table, each row as its
// columns' "column=value" texts but the stamp of its last change, in order.
struct StoredEffect {
    // (table and " +" or " -") -> rows.
    std::map<QString, QList<QStringList>> rows;
    [[nodiscard]] bool empty() const { return rows.empty(); }
    // The tables it wrote.
    [[nodiscard]] QStringList tables() const;
};

// The database as a test compares it around its steps, read cheaply enough to do so at every
// step of a long walk: a digest of every table in one statement, and a table's rows read only
// when its digest moved. Equal digests mean the step stored nothing.
class StoredState {
public:
    explicit StoredState(platform::Database& db);

    // Every table's digest (its row count and a hash of its rows), by table.
    using Digests = std::map<QString, QByteArray>;
    [[nodiscard]] Digests digests();
    // The tables whose digests differ.
    [[nodiscard]] static QStringList changed(const Digests& before, const Digests& after);

    // What the step stored, read in the tables whose digest it moved.
    [[nodiscard]] StoredEffect around(const std::function<void()>& step);

private:
    using Rows = QList<QStringList>;
    [[nodiscard]] Rows rowsOf(const QString& table);
    // The rows held of every table whose digest moved since they were read.
    void catchUp(const Digests& now);

    platform::Database& m_db;
    // The statements that read the digests, some tables each.
    QStringList m_digestStatements;
    // Tables whose digest no single statement gives: their rows read whole instead.
    QStringList m_readWhole;
    Digests m_held;
    std::map<QString, Rows> m_rows;
};

} // namespace testing_support
