/*
 * Runs reports through the process-wide ReportLauncher and checks three outcomes: shown, failed
 * and refused. Each test compares the returned result with the messages gathered in m_dialogs, and
 * two of them also count the visible preview windows. The launcher and its windows outlive a
 * single test, so TearDown puts both back before the next one starts.
 */
#include "TestSession.h"

#include "platform/reports/ui/ReportPreview.h"
#include "platform/widgets/ScopedDialogs.h"
#include "shell/ui/ReportLauncher.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>

using shell::ReportLauncher;
using desk::ReportRequest;
using desk::ReportRunResult;

namespace {

// What a run refuses or cannot do is said, and never reported as done.
class ReportRunChecks : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_session.installReportDefinitions());
        m_session.session().login.ID_EMPRESA_LOGADA
            = m_session.db().insert(QStringLiteral("EMPRESAS"), QStringLiteral("ID_EMPRESA"), { { QStringLiteral("EXCLUIDO"), false } });
    }

    void TearDown() override
    {
        // The launcher would otherwise keep a factory whose lambda refers to a QTemporaryDir local
        // to a finished test.
        ReportLauncher::instance().setPrinterFactory({});
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("form_Preview_Relat"))
                w->deleteLater();
        // deleteLater only posts an event, so the deletions are delivered here by hand; a preview
        // left visible would be counted by previews() in the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static int previews()
    {
        int count = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            count += w->objectName() == QLatin1String("form_Preview_Relat") && w->isVisible();
        return count;
    }

    testing_support::TestSession m_session;
    platform::ScopedDialogs m_dialogs;
};

TEST_F(ReportRunChecks, AnIdentifierListThatIsNotNumbersFailsTheRunWithAMessage)
{
    ReportRequest r;
    r.key = QStringLiteral("Itens_Cotacao");
    // Placed between the brackets of an "in [...]" condition, this text closes the list and
    // reopens it, so the result would still be well formed: the refusal has to come from checking
    // for numbers.
    r.identifiers = QStringLiteral("0] OR {COMPRAS_REQUISICAO.EXCLUIDO}=True OR {COMPRAS_REQUISICAO.ID_REQUISICAO} in [0");
    EXPECT_EQ(ReportLauncher::instance().run(r), ReportRunResult::Failed);
    EXPECT_EQ(previews(), 0);
    ASSERT_EQ(m_dialogs->messages().size(), 1u);
    EXPECT_EQ(m_dialogs->messages()[0].title, QStringLiteral("Atenção. Entre em contato com suporte"));
    EXPECT_TRUE(m_dialogs->messages()[0].text.contains(QStringLiteral("lista de identificadores")))
        << m_dialogs->messages()[0].text.toStdString();

    // A blank after a comma is accepted. Messages accumulate over both runs, so a count still at 1
    // means this run added none.
    r.identifiers = QStringLiteral("0, 12,15");
    EXPECT_EQ(ReportLauncher::instance().run(r), ReportRunResult::Shown);
    EXPECT_EQ(m_dialogs->messages().size(), 1u);
}

TEST_F(ReportRunChecks, ARunAskedForWhileAnotherLoadsIsRefusedWithAMessage)
{
    // Starts as Shown so that the test fails if the timer never fires.
    ReportRunResult second = ReportRunResult::Shown;
    ReportRequest other;
    other.key = QStringLiteral("Centro_de_Custo");
    // The zero timer needs an event loop, so it fires while the first run is processing events,
    // nesting this run inside it.
    QTimer::singleShot(0, [&] { second = ReportLauncher::instance().run(other); });
    ReportRequest first;
    first.key = QStringLiteral("Cadastro_de_Produtos");
    ASSERT_EQ(ReportLauncher::instance().run(first), ReportRunResult::Shown);
    EXPECT_EQ(second, ReportRunResult::Refused);
    ASSERT_EQ(m_dialogs->messages().size(), 1u);
    EXPECT_EQ(m_dialogs->messages()[0].text, QStringLiteral("Aguarde: outro relatório ainda está sendo carregado."));
    EXPECT_EQ(m_dialogs->messages()[0].icon, platform::MessageIcon::Information);
}

TEST_F(ReportRunChecks, ThePrintFlagCountsAsPrintedOnlyWhenThePrinterPrinted)
{
    QTemporaryDir output;
    ReportLauncher::instance().setPrinterFactory([&output] {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        // The folder sem-pasta is never created, so the PDF cannot be opened for writing and
        // printing fails.
        printer->setOutputFileName(output.filePath(QStringLiteral("sem-pasta/impresso.pdf")));
        return printer;
    });
    ReportRequest r;
    r.key = QStringLiteral("Centro_de_Custo");
    r.print = true;
    EXPECT_EQ(ReportLauncher::instance().run(r), ReportRunResult::Failed);
    EXPECT_EQ(previews(), 0);
    ASSERT_EQ(m_dialogs->messages().size(), 1u);
    EXPECT_TRUE(m_dialogs->messages()[0].text.endsWith(QStringLiteral("O relatório não foi impresso.")));
}

} // namespace
