// One workstation of the program in a process of its own, for the tests of workstations that share
// a connection pooler: it saves and reads, again and again, through kept statements whose texts
// carry its own mark, and says what each action gave, one line each, until its standard input
// closes:
//   platform_workstation_child <host> <port> <database> <user> <mark> <first number>
// Each line starts with the wall-clock time in milliseconds:
//   "<ms> stored <n>"        a unit that stored the row numbered n committed;
//   "<ms> told <kind> <text>" an action failed, told to the clerk as the text (kind: DatabaseFailure);
//   "<ms> wrong <what>"      an answer that is not this workstation's own.
// The rows go to ESTACOES (ESTACAO, N, INICIO), which the test made: the mark, the number, and when
// the server connection that wrote the row began.
#include "platform/data/Database.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"

#include <QCoreApplication>
#include <QDateTime>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

namespace {

using namespace Qt::StringLiterals;

void say(const QString& line)
{
    const QByteArray text = (QString::number(QDateTime::currentMSecsSinceEpoch()) + u' ' + line + u'\n').toUtf8();
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 7) {
        std::fprintf(stderr, "usage: platform_workstation_child <host> <port> <database> <user> <mark> <first number>\n");
        return 2;
    }
    platform::ConnectionSettings settings;
    settings.driver = u"QPSQL"_s;
    settings.host = QString::fromLocal8Bit(argv[1]);
    settings.port = QByteArray(argv[2]).toInt();
    settings.database = QString::fromLocal8Bit(argv[3]);
    settings.user = QString::fromLocal8Bit(argv[4]);
    settings.sslMode = u"disable"_s;
    settings.statementTimeoutSeconds = 2;
    settings.connectTimeoutSeconds = 2;
    const QString mark = QString::fromLocal8Bit(argv[5]);
    qint64 number = QByteArray(argv[6]).toLongLong();

    // The test ends the workstation by closing its standard input.
    std::atomic<bool> stop = false;
    std::thread reader([&stop] {
        std::string line;
        while (std::getline(std::cin, line)) {
        }
        stop = true;
    });
    reader.detach();

    // The statements' texts carry the mark, so that another workstation's statement run in their
    // place shows in the answer and in the row.
    const QString insert = u"INSERT INTO ESTACOES (ESTACAO, N, INICIO) VALUES ('%1', ?, "
                           u"(SELECT backend_start FROM pg_stat_activity WHERE pid = pg_backend_pid()))"_s.arg(mark);
    const QString readRow = u"SELECT '%1:' || ESTACAO || ':' || CAST(N AS TEXT) FROM ESTACOES WHERE N = ?"_s.arg(mark);
    const QString readNumber = u"SELECT '%1:' || CAST(? AS TEXT)"_s.arg(mark);
    std::unique_ptr<platform::Database> db;
    while (!stop) {
        try {
            if (!db)
                db = platform::Database::open(settings);
            const qint64 n = number++;
            const QString seen = platform::TransactionRetry::run(*db, [&] {
                platform::Transaction unit(*db);
                db->execute(insert, {n});
                const QString row = db->scalar(readRow, {n}).toString();
                unit.commit();
                return row;
            });
            say(u"stored %1"_s.arg(n));
            if (seen != u"%1:%1:%2"_s.arg(mark).arg(n))
                say(u"wrong row %1 read as %2"_s.arg(n).arg(seen));
            const QString answer = db->scalar(readNumber, {n}).toString();
            if (answer != u"%1:%2"_s.arg(mark).arg(n))
                say(u"wrong answer %1 for %2"_s.arg(answer).arg(n));
        } catch (const platform::DatabaseError& error) {
            say(u"told %1 %2"_s.arg(int(error.failure())).arg(error.userText()));
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    return 0;
}
