#pragma once

// The PostgreSQL server crashing under the program, on a cluster of the suite's own (the cluster
// the other tests share goes on serving them): a table SAMPLE (a NOME) with the marks that settle
// lost COMMIT answers, as every database the program makes, and the program's connection to it
// through a relay, with a time-out of 2 s. Skipped on SQLite, which has no server to crash.
#include "OwnCluster.h"
#include "ServerLink.h"
#include "TestDatabase.h"

#include "platform/data/CommitMarks.h"
#include "platform/data/Database.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace server_crash {

using namespace Qt::StringLiterals;
using platform::Database;
using platform::DatabaseError;
using platform::Transaction;
using testing_support::TestDatabase;

constexpr int kTimeoutSeconds = 2;

class ServerCrash : public ::testing::Test {
public:
    static void SetUpTestSuite()
    {
        if (TestDatabase::engine() == platform::Engine::Postgres)
            s_cluster = std::make_unique<testing_support::OwnCluster>();
    }
    static void TearDownTestSuite() { s_cluster.reset(); }

protected:
    void SetUp() override
    {
        if (!s_cluster)
            GTEST_SKIP() << "an embedded file has no server to crash";
        m_database.emplace();
        m_database->db().executeUnprepared(u"CREATE TABLE SAMPLE (ID_SAMPLE %1, NOME VARCHAR(60) NOT NULL)"_s.arg(
            m_database->db().dialect().keyColumnType));
        // As every database the program makes: lost COMMIT answers are settled by the marks.
        m_database->db().executeUnprepared(platform::CommitMarks::createTableSql());
        m_link.emplace(m_database->settings().host, m_database->settings().port);
        platform::ConnectionSettings viaLink = m_database->settings();
        viaLink.port = m_link->port();
        viaLink.sslMode = u"disable"_s;
        viaLink.statementTimeoutSeconds = kTimeoutSeconds;
        viaLink.connectTimeoutSeconds = kTimeoutSeconds;
        m_program = Database::open(viaLink);
    }

    // A save as the program's routines make it; what the clerk is told, empty when it worked.
    static std::optional<DatabaseError> save(Database& db, const QString& nome)
    {
        try {
            platform::TransactionRetry::run(db, [&] {
                Transaction transaction(db);
                db.insert(u"SAMPLE"_s, u"ID_SAMPLE"_s, {{u"NOME"_s, nome}});
                transaction.commit();
            });
        } catch (const DatabaseError& error) {
            return error;
        }
        return std::nullopt;
    }

    // Rows of that name, read on a connection of its own straight to the server.
    qint64 stored(const QString& nome) const
    {
        return m_database->openAnother()->scalar(u"SELECT COUNT(*) FROM SAMPLE WHERE NOME = ?"_s, {nome}).toLongLong();
    }

    static inline std::unique_ptr<testing_support::OwnCluster> s_cluster;
    std::optional<TestDatabase> m_database;
    std::optional<testing_support::ServerLink> m_link;
    std::unique_ptr<Database> m_program;
};

} // namespace server_crash
