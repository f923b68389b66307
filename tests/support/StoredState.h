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
// columns' "column=value" texts but the stamp of its last change (its time, and its day and user
// where they are today and the user logged in), in order.
struct StoredEffect {
    // (table and " +" or " -") -> rows.
    std::map<QString, QList<QStringList>> rows;
    [[nodiscard]] bool empty() const { return rows.empty(); }
    // The tables it wrote.
    [[nodiscard]] QStringList tables() const;
};

// The database as a test compares it around its steps, read cheaply enough to do so at every
// step of a long walk: a digest of every table in one statement, taken afresh only when the
// database says it was written since, and a table's rows read only when its digest moved. What a
// step stored is told by the rows' values.
class StoredState {
public:
    explicit StoredState(platform::Database& db);

    // What the step stored, read in the tables whose digest it moved.
    [[nodiscard]] StoredEffect around(const std::function<void()>& step);

private:
    // Every table's digest, by table: on PostgreSQL its row count and the newest row version
    // (any write makes a new one), on SQLite its row count and its rows' values.
    using Digests = std::map<QString, QByteArray>;
    [[nodiscard]] Digests digests();
    [[nodiscard]] static QStringList changed(const Digests& before, const Digests& after);
    // What moves whenever anything is written to the database, by any connection; empty where
    // the engine has no such mark (the digests are taken every time).
    [[nodiscard]] QByteArray writtenMark();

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
    // The digests last taken, and the written mark they were taken at.
    Digests m_last;
    QByteArray m_lastMark;
};

} // namespace testing_support
