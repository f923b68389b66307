// From the login window's enter button to the main window shown, with 100,000 partners and
// 100,000 items of realistic width preloaded into the search windows, on SQLite. Target:
// under 0.5 s. Beside it, one password check at the cost every hash had before (libsodium's
// INTERACTIVE limits) and at today's, the larger part of a login.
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
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>


namespace {

constexpr int rowCount = 100000;

void BM_LoginToMainWindow(benchmark::State& state)
{
    QTemporaryDir program;
    QFile::copy(QStringLiteral(QUINTARA_DEMO_CONFIG), common::configurationFilePath(program.path()));
    platform::ScopedDialogs dialogs;
    shell::Application application(program.path(), schema::allSchemaSteps());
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
        emit company->activated(0);
        auto* user = login->findChild<platform::ComboBox*>(QStringLiteral("txt_Usuario"));
        user->setCurrentIndex(0);
        emit user->activated(0);
        auto* password = login->findChild<QLineEdit*>(QStringLiteral("txt_Senha"));
        password->clear();
        QTest::keyClicks(password, QStringLiteral("demo1234"));
        state.ResumeTiming();

        QTest::mouseClick(login->findChild<QPushButton*>(QStringLiteral("cmd_Entrar")), Qt::LeftButton);
        if (!application.mainWindow()->isVisible())
            state.SkipWithError("the login did not reach the main window");

        state.PauseTiming();
        application.mainWindow()->Login_Click();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_LoginToMainWindow)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PasswordCheck(benchmark::State& state, common::PasswordCost cost)
{
    const QString hash = common::hashPassword(QStringLiteral("demo1234"), cost);
    for (auto _ : state)
        benchmark::DoNotOptimize(common::verifyPassword(hash, QStringLiteral("demo1234")));
}

BENCHMARK_CAPTURE(BM_PasswordCheck, before_libsodium_interactive, common::PasswordCost {2, std::size_t {64} * 1024 * 1024})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_PasswordCheck, now, common::kPasswordCost)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    partners::registerSearchWindows(desk::searchWindowRegistry());
    items::registerSearchWindows(desk::searchWindowRegistry());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
