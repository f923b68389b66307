// From the login window's enter button to the main window shown, with 100,000 partners and
// 100,000 items of realistic width preloaded into the search windows, on SQLite and (when
// QUINTARA_PG_HOST names a server) PostgreSQL. Target: under 0.5 s. Beside it, one password check at the cost every hash had before (libsodium's
// INTERACTIVE limits) and at today's, the larger part of a login.
#include "BenchDatabase.h"
#include "BenchRows.h"

#include "items/ui/ItemWindows.h"
#include "partners/ui/PartnersWindows.h"
#include "platform/data/Database.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ScopedDialogs.h"
#include "schema/SchemaCatalog.h"
#include "common/Configuration.h"
#include "common/Session.h"
#include "shell/ui/Application.h"
#include "shell/ui/Form_LOGIN.h"
#include "shell/ui/MDI.h"
#include "common/PasswordHash.h"
#include "common/ui/desk/SearchWindowRegistry.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <benchmark/benchmark.h>


namespace {

// Builds a whole program instance over a bench database and times the click on the enter button,
// with the form filled in while the clock is paused. The configuration must be written before the
// application starts, and the partners and items are added through the session that exists once it
// has started. The password checks need none of this and run on their own, to show how much of a
// login is hashing.
constexpr int rowCount = 100000;

// The demo configuration in the bench database's folder, naming that database: the program
// opens its own connection from it.
bool writeConfiguration(const bench::BenchDatabase& database)
{
    const QString file = common::configurationFilePath(database.folder());
    const platform::ConnectionSettings& settings = database.settings();
    // An empty host leaves the server entry empty; otherwise it is host and port, such as
    // localhost:5432.
    const QString server = settings.host.isEmpty() ? QString() : settings.host + u':' + QString::number(settings.port);
    // The steps stop at the first failure. The copy comes first and fails if the file already
    // exists; the permissions come next, because a copy can inherit read-only ones and the
    // settings are then written into it.
    return QFile::copy(QStringLiteral(QUINTARA_DEMO_CONFIG), file)
        && QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner)
        && common::GRAVAR_INI(QStringLiteral("Servidor_SQL_Server"), QStringLiteral("Provedor"), settings.driver, file)
        && common::GRAVAR_INI(QStringLiteral("Servidor_SQL_Server"), QStringLiteral("SERVIDOR_SQL"), server, file)
        && common::GRAVAR_INI(QStringLiteral("Servidor_SQL_Server"), QStringLiteral("Nome_Banco"), settings.database, file)
        && common::GRAVAR_INI(QStringLiteral("Usuario_SQL"), QStringLiteral("Usuario"), settings.user, file)
        && common::GRAVAR_INI(QStringLiteral("Usuario_SQL"), QStringLiteral("Senha"), settings.password, file);
}

void BM_LoginToMainWindow(benchmark::State& state, platform::Engine engine)
{
    // Declared before the application, so it is destroyed after it and outlives the program's own
    // connection.
    bench::BenchDatabase database(engine);
    if (!writeConfiguration(database)) {
        state.SkipWithError("the configuration was not written");
        // SkipWithError only marks the run as failed, so the function has to return by itself.
        return;
    }
    platform::ScopedDialogs dialogs;
    shell::Application application(database.folder(), schema::allSchemaSteps());
    if (!application.start()) {
        state.SkipWithError("the program did not start");
        return;
    }
    bench::addRealisticPartnersAndItems(application.session()->database(), rowCount);

    shell::Form_LOGIN* login = application.loginWindow();
    for (auto _ : state) {
        state.PauseTiming();
        auto* company = login->findChild<platform::ComboBox*>(QStringLiteral("cbo_Empresa"));
        company->setCurrentIndex(0);
        // Qt's setCurrentIndex does not emit activated, which is kept for a user's choice, so the
        // signal is sent by hand here and for the user below.
        emit company->activated(0);
        auto* user = login->findChild<platform::ComboBox*>(QStringLiteral("txt_Usuario"));
        user->setCurrentIndex(0);
        emit user->activated(0);
        auto* password = login->findChild<QLineEdit*>(QStringLiteral("txt_Senha"));
        // keyClicks adds to what the field holds, so text left from an earlier iteration would
        // spoil the password.
        password->clear();
        QTest::keyClicks(password, QStringLiteral("demo1234"));
        state.ResumeTiming();

        // The click is delivered directly, and its directly connected handlers finish before the
        // call returns. No events are processed afterwards here, so the main window has to be
        // visible by then.
        QTest::mouseClick(login->findChild<QPushButton*>(QStringLiteral("cmd_Entrar")), Qt::LeftButton);
        if (!application.mainWindow()->isVisible())
            state.SkipWithError("the login did not reach the main window");

        // Untimed, between one login and the next. The clock must be running again at the end of
        // the body, as the next iteration begins by pausing it.
        state.PauseTiming();
        application.mainWindow()->Login_Click();
        state.ResumeTiming();
    }
}

void BM_PasswordCheck(benchmark::State& state, common::PasswordCost cost)
{
    // Hashed once outside the loop, so only the check is timed. The cost acts through the hash
    // alone: verifyPassword is not given it.
    const QString hash = common::hashPassword(QStringLiteral("demo1234"), cost);
    for (auto _ : state)
        benchmark::DoNotOptimize(common::verifyPassword(hash, QStringLiteral("demo1234")));
}

// The second value comes to 67,108,864 bytes, or 64 MiB.
BENCHMARK_CAPTURE(BM_PasswordCheck, before_libsodium_interactive, common::PasswordCost {2, std::size_t {64} * 1024 * 1024})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_PasswordCheck, now, common::kPasswordCost)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    // Qt reads this variable while QApplication is constructed, so it must be set before; the
    // windows then need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Registered before any benchmark runs, so the application finds the search windows in the
    // registry when it starts.
    partners::registerSearchWindows(desk::searchWindowRegistry());
    items::registerSearchWindows(desk::searchWindowRegistry());
    benchmark::Initialize(&argc, argv);
    for (const platform::Engine engine : bench::BenchDatabase::engines())
        benchmark::RegisterBenchmark(bench::BenchDatabase::nameOn("BM_LoginToMainWindow", engine).c_str(), BM_LoginToMainWindow, engine)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    // Runs while the QApplication above is still alive, which the windows require. The password
    // checks, registered during static initialisation, come before the logins.
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
