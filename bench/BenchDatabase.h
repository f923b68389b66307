#pragma once

#include <vector>

#include "platform/data/Database.h"

#include <QTemporaryDir>

#include <memory>
#include <string>

namespace bench {

// A throwaway database for one benchmark, with the whole schema unless asked empty: a SQLite
// file, or a new database on the tests' PostgreSQL server (QUINTARA_PG_HOST, QUINTARA_PG_PORT,
// QUINTARA_PG_USER, QUINTARA_PG_PASSWORD), dropped at the end.
class BenchDatabase {
public:
    enum class Contents { WholeSchema, Empty };

    explicit BenchDatabase(platform::Engine engine, Contents contents = Contents::WholeSchema);
    ~BenchDatabase();
    BenchDatabase(const BenchDatabase&) = delete;
    BenchDatabase& operator=(const BenchDatabase&) = delete;

    // Whether QUINTARA_PG_HOST names a server to run the PostgreSQL benchmarks on.
    static bool postgresConfigured();
    // The engines a benchmark runs on: SQLite, and PostgreSQL when one is configured.
    static std::vector<platform::Engine> engines();
    // A benchmark's name on an engine: "BM_Name/sqlite", "BM_Name/postgres".
    static std::string nameOn(const std::string& benchmark, platform::Engine engine);

    platform::Database& db() { return *m_db; }
    // Hands the connection over (to a session); the database is still dropped at the end.
    std::unique_ptr<platform::Database> takeConnection() { return std::move(m_db); }
    // Brings the planner's statistics up to date after a bulk fill, as the server's own
    // maintenance does on a database in use.
    void analyze();
    const QString& folder() const { return m_folderPath; }
    // Where the database is, for a program under test that opens its own connection.
    const platform::ConnectionSettings& settings() const { return m_settings; }
    // Drops the database and opens it again empty, for timing the schema's creation.
    void recreateEmpty();

private:
    void create();

    QTemporaryDir m_folder;
    QString m_folderPath;
    platform::ConnectionSettings m_settings;
    std::unique_ptr<platform::Database> m_db;
};

} // namespace bench
