// From the login window's enter button to the main window shown, with 100,000 partners and
// 100,000 items preloaded into the search windows, on SQLite. Target: under 1 s.
#include "items/ui/ItemWindows.h"
#include "partners/ui/PartnersWindows.h"
#include "platform/data/Database.h"
#include "platform/data/Transaction.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ScopedDialogs.h"
#include "schema/SchemaCatalog.h"
#include "common/Configuration.h"
#include "common/Session.h"
#include "shell/ui/Application.h"
#include "shell/ui/Form_LOGIN.h"
#include "shell/ui/MDI.h"
#include "shell/ui/SearchWindowRegistry.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int rowCount = 100000;

void addPartnersAndItems(platform::Database& db)
{
    std::vector<QVariantList> partners;
    std::vector<QVariantList> items;
    partners.reserve(rowCount);
    items.reserve(rowCount);
    for (int i = 1; i <= rowCount; ++i) {
        partners.push_back({QStringLiteral("Cliente %1 Ltda").arg(i), QStringLiteral("Cliente %1").arg(i),
            QStringLiteral("%1").arg(i, 14, 10, QLatin1Char('0'))});
        items.push_back({QStringLiteral("ITEM-%1").arg(i), QStringLiteral("Peça usinada %1").arg(i)});
    }
    platform::Transaction transaction(db);
    db.insertRows(QStringLiteral("ENTIDADE"), {QStringLiteral("RazaoSocial"), QStringLiteral("Fantasia"), QStringLiteral("CNPJ")}, partners);
    db.insertRows(QStringLiteral("ITEM"), {QStringLiteral("COD_INT_ITEM"), QStringLiteral("DESCRI_INT_ITEM")}, items);
    transaction.commit();
}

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
    addPartnersAndItems(application.session()->database());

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

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    partners::registerSearchWindows(shell::searchWindowRegistry());
    items::registerSearchWindows(shell::searchWindowRegistry());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
