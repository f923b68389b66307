// A window whose save meets a COMMIT of unknown outcome (the answer lost on its way back), in the
// main window at 1366×768, on a connection through a relay that drops that answer: the clerk is
// told exactly that, and the window shows what is stored.
#include "ScreensFixture.h"
#include "ServerLink.h"
#include "WindowDriver.h"

#include "platform/data/DatabaseError.h"
#include "platform/widgets/FormBase.h"
#include "shell/ui/MDI.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>

namespace {

using namespace Qt::StringLiterals;

class DatabaseFaults : public testing_support::ScreensFixture {
public:
    static void SetUpTestSuite() { s_link = testing_support::linkTheSuite(); }
    static void TearDownTestSuite() { testing_support::unlinkTheSuite(); }

protected:
    static inline testing_support::ServerLink* s_link = nullptr;
};

// A window that does not reload itself after a save (the cash flow's manual balance): it opens
// afresh, showing what is stored, with nothing left of the typing to ask about; the next save
// works on the connection opened again.
TEST_F(DatabaseFaults, ASaveWhoseCommitAnswerIsLostIsToldAsUnknownAndTheWindowOpensAfreshShowingWhatIsStored)
{
    if (!s_link)
        GTEST_SKIP() << "an embedded file answers its COMMIT in the program itself";
    const auto manualBalances = [this] {
        return m_run.db().scalar(u"SELECT COUNT(*) FROM C_PAGAR_RECEBER_MOV_SALDOS WHERE LANCAMENTO_MANUAL = ?"_s, { true }).toInt();
    };
    const int before = manualBalances();
    QPointer<QWidget> window = open(u"Form_Financeiro_Fluxo"_s);
    ASSERT_FALSE(window.isNull());
    testing_support::click(window, u"cmd_AdicionaManual"_s);
    testing_support::typeInto(window, u"txt_DataSaldo"_s, u"05/03/2024"_s);
    testing_support::typeInto(window, u"txt_ValorSaldo"_s, u"1.500,00"_s);

    s_link->cutAfterNextCommit();
    testing_support::click(window, u"cmd_SalvarSaldos"_s);
    ASSERT_TRUE(s_link->commitCut());
    QTest::qWait(20);
    const QStringList told = testing_support::messageTexts(*m_dialogs);
    EXPECT_TRUE(told.contains(platform::DatabaseError::sentence(platform::DatabaseFailure::OutcomeUnknown))) << told.join(u" | "_s).toStdString();
    for (const QString& message : told)
        EXPECT_FALSE(message.contains(u"não foi"_s) || message.contains(u"nada foi"_s)) << message.toStdString();

    // It was stored; the window shown now is a fresh one, its entry closed, nothing to ask about.
    EXPECT_EQ(manualBalances(), before + 1);
    EXPECT_TRUE(window.isNull() || !window->isVisible()) << "the window showing the typing stayed";
    QMdiSubWindow* active = m_mdi->area()->activeSubWindow();
    ASSERT_NE(active, nullptr);
    QWidget* fresh = active->widget();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(active->objectName(), u"Form_Financeiro_Fluxo_frame"_s);
    EXPECT_NE(fresh, window.data());
    EXPECT_FALSE(testing_support::find<QWidget>(fresh, u"Frame_SaldosManuais"_s)->isVisible());
    auto* form = qobject_cast<platform::FormBase*>(fresh);
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->hasUnsavedChanges());

    // The next save, in the fresh window, is stored.
    testing_support::click(fresh, u"cmd_AdicionaManual"_s);
    testing_support::typeInto(fresh, u"txt_DataSaldo"_s, u"06/03/2024"_s);
    testing_support::typeInto(fresh, u"txt_ValorSaldo"_s, u"200,00"_s);
    testing_support::click(fresh, u"cmd_SalvarSaldos"_s);
    EXPECT_EQ(manualBalances(), before + 2) << testing_support::messageTexts(*m_dialogs).join(u" | "_s).toStdString();
    close(fresh);
}

} // namespace
