// Opening a database the program before keys were given once made (schema version 17, every
// table keyed by the bare row id, so that the upgrade makes every table again) with 100,000 and
// with 1,000,000 titles, as many stock movements, half as many settlements and the partners,
// items and warehouses they name, through the program's own start (configuration, connection,
// upgrade, session). Target: the 1,000,000 titles upgraded in under 30 s. Beside it, the same
// database opened once more, with nothing left to upgrade: vs_open is the ratio of the two.
//
// The older database is made once per size (the schema through the older steps, the rows by
// SQLite's own API in one transaction) and copied before each upgrade. It is made where TMPDIR
// points: a disk there times the upgrade as a clerk's computer runs it.
#include "BenchMain.h"
#include "BenchTiming.h"

#include "OlderSchema.h"

#include "common/Configuration.h"
#include "platform/data/Database.h"
#include "schema/SchemaCatalog.h"
#include "shell/Startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>

namespace {

using namespace Qt::StringLiterals;
using Clock = std::chrono::steady_clock;

// The older database of each size, made once for the whole run.
class OlderDatabases {
public:
    const QString& of(int titles)
    {
        auto found = m_files.find(titles);
        if (found != m_files.end())
            return found->second;
        const QString file = m_folder.filePath(u"older_%1.db"_s.arg(titles));
        const Clock::time_point start = Clock::now();
        {
            platform::ConnectionSettings settings;
            settings.database = file;
            const std::unique_ptr<platform::Database> db = platform::Database::open(settings);
            testing_support::migrateAsBeforeKeysGivenOnce(*db);
        }
        testing_support::fillCompanyRows(file, titles);
        std::printf("older database of %d titles made in %.1f s (%lld MB)\n", titles, bench::milliseconds(Clock::now() - start) / 1000,
            QFile(file).size() / (1024 * 1024));
        return m_files.emplace(titles, file).first->second;
    }

private:
    QTemporaryDir m_folder;
    std::map<int, QString> m_files;
};

OlderDatabases& olderDatabases()
{
    static OlderDatabases databases;
    return databases;
}

// A program folder whose configuration names the database file.
void writeConfiguration(const QString& programFolder, const QString& file)
{
    QFile config(common::configurationFilePath(programFolder));
    if (!config.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the configuration");
    config.write(u"[Servidor_SQL_Server]\r\nProvedor=QSQLITE\r\nNome_Banco=%1\r\n"_s.arg(file).toUtf8());
}

double startMilliseconds(const QString& programFolder, const platform::SchemaSteps& schema)
{
    const Clock::time_point start = Clock::now();
    const std::unique_ptr<common::Session> session = shell::startSession(programFolder, schema);
    return bench::milliseconds(Clock::now() - start);
}

void upgradeOlderDatabase(benchmark::State& state)
{
    const int titles = int(state.range(0));
    const QString& older = olderDatabases().of(titles);
    const platform::SchemaSteps schema = schema::allSchemaSteps();
    std::vector<double> upgrades;
    std::vector<double> opens;
    for (auto _ : state) {
        QTemporaryDir program;
        const QString file = program.filePath(u"empresa.db"_s);
        if (!QFile::copy(older, file))
            throw std::runtime_error("cannot copy the older database");
        writeConfiguration(program.path(), file);
        const double upgrade = startMilliseconds(program.path(), schema);
        const double open = startMilliseconds(program.path(), schema);
        upgrades.push_back(upgrade);
        opens.push_back(open);
        state.SetIterationTime(upgrade / 1000);
    }
    state.counters["titles"] = titles;
    state.counters["upgrade_s"] = bench::median(upgrades) / 1000;
    state.counters["open_ms"] = bench::median(opens);
    state.counters["vs_open"] = bench::median(upgrades) / std::max(bench::median(opens), 0.001);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::RegisterBenchmark("BM_UpgradeOlderDatabase", upgradeOlderDatabase)
        ->Arg(100000)
        ->Arg(1000000)
        ->UseManualTime()
        ->Unit(benchmark::kSecond)
        ->Iterations(2);
    return bench::runBenchmarks<QCoreApplication>(argc, argv);
}
