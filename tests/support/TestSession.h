#pragma once

#include "TestDatabase.h"

#include "common/Session.h"

#include <QTemporaryDir>

#include <memory>

namespace testing_support {

// A run of the program for one test: a throwaway database with the whole schema (on the
// engine the test runs on), a program folder of its own, and the session installed as the
// current one. Nobody is logged in until the test says so.
class TestSession {
public:
    TestSession();
    ~TestSession();
    TestSession(const TestSession&) = delete;
    TestSession& operator=(const TestSession&) = delete;

    common::Session& session() { return *m_session; }
    platform::Database& db() { return m_session->database(); }
    // A second connection to the same database, as another workstation would have.
    std::unique_ptr<platform::Database> openAnother() const { return m_database.openAnother(); }
    QString programFolder() const { return m_program.path(); }
    // Copies the report definitions kept beside the sources into the session's reports folder;
    // false when none could be copied.
    [[nodiscard]] bool installReportDefinitions();

private:
    TestDatabase m_database;
    QTemporaryDir m_program;
    std::unique_ptr<common::Session> m_session;
};

// The test session's database and login on a connection of its own whose statement time-out is
// `seconds`, made the current session while it lives (the test session again at its end): for
// the tests of a server that stops answering, which a short time-out keeps short.
class ShortTimeOutSession {
public:
    ShortTimeOutSession(TestSession& run, int seconds);
    ~ShortTimeOutSession();
    ShortTimeOutSession(const ShortTimeOutSession&) = delete;
    ShortTimeOutSession& operator=(const ShortTimeOutSession&) = delete;

    common::Session& session() { return *m_session; }
    platform::Database& db() { return m_session->database(); }

private:
    TestSession& m_run;
    std::unique_ptr<common::Session> m_session;
};

} // namespace testing_support
