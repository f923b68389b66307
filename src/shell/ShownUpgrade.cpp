#include "shell/ShownUpgrade.h"

#include "platform/data/Database.h"
#include "platform/data/SchemaMigrator.h"
#include "shell/UpgradeDisplay.h"

#include <QEventLoop>
#include <QTimer>

#include <exception>
#include <memory>
#include <thread>

namespace shell {

namespace {

// Hands each report of the upgrade's threads to the display on the thread of `context`, in the
// order they were made.
class ForwardedProgress : public platform::SchemaProgress {
public:
    ForwardedProgress(UpgradeDisplay& display, QObject& context)
        : m_display(display)
        , m_context(context)
    {
    }

    void stepStarted(int step, int steps) override
    {
        post([display = &m_display, step, steps] { display->stepStarted(step, steps); });
    }
    void tableStarted(int table, int tables, const QString& name) override
    {
        post([display = &m_display, table, tables, name] { display->tableStarted(table, tables, name); });
    }
    void rowsCopied(qint64 copied, qint64 rows) override
    {
        post([display = &m_display, copied, rows] { display->rowsCopied(copied, rows); });
    }
    void waiting(bool waiting) override
    {
        post([display = &m_display, waiting] { display->waiting(waiting); });
    }

private:
    template <typename Call> void post(Call call) { QMetaObject::invokeMethod(&m_context, std::move(call), Qt::QueuedConnection); }

    UpgradeDisplay& m_display;
    QObject& m_context;
};

} // namespace

int runShownUpgrade(const platform::ConnectionSettings& settings, const platform::SchemaSteps& schema, UpgradeDisplay& display)
{
    QEventLoop loop;
    ForwardedProgress forwarded(display, loop);
    std::exception_ptr failure;
    int applied = 0;
    std::thread upgrade([&] {
        try {
            // Opened, used and closed on this thread alone.
            const std::unique_ptr<platform::Database> db = platform::Database::open(settings);
            platform::SchemaMigrator migrator(*db, schema);
            migrator.setProgress(&forwarded);
            applied = migrator.migrate();
        } catch (...) {
            failure = std::current_exception();
        }
        // After every report: the loop hands them all to the display before it ends.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    upgrade.join();
    if (failure)
        std::rethrow_exception(failure);
    return applied;
}

void waitHandlingEvents(const std::function<bool()>& done)
{
    QEventLoop loop;
    QTimer poll;
    std::exception_ptr failure;
    // What `done` throws leaves the loop first: nothing may escape an event's handling.
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        try {
            if (done())
                loop.quit();
        } catch (...) {
            failure = std::current_exception();
            loop.quit();
        }
    });
    poll.start(250);
    loop.exec();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace shell
