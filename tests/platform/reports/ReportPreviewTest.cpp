/*
 * Drives ReportPreview through its actions, as a user would, while ScopedDialogs answers the
 * print, file and message dialogs. A test sets the answer first, triggers an action by its object
 * name, then checks the recorded requests, the messages and the files on disk. The fixture's
 * preview holds 150 rows, enough for more than one page. The last test makes its own preview on
 * the heap, because closing it must delete it.
 */
#include "platform/reports/ui/ReportPreview.h"
#include "platform/reports/DefinitionReader.h"
#include "platform/widgets/ScopedDialogs.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

using namespace platform::reports;

namespace {

const char* kDefinition = R"(<report title="Centros de Custo">
  <query><![CDATA[SELECT C.DESCRICAO FROM CCUSTO C WHERE {selection}]]></query>
  <column field="DESCRICAO" caption="Descrição" width="80"/>
</report>)";

// Builds report content without a database: the definition is read from XML and the rows are put
// in directly. Each row has one cell, matching the definition's single column.
std::unique_ptr<ReportContent> content(int rows)
{
    auto c = std::make_unique<ReportContent>();
    c->definition = DefinitionReader::read(kDefinition, QStringLiteral("CCusto.rpt"));
    for (int i = 1; i <= rows; ++i)
        c->rows.push_back({ { QStringLiteral("linha %1").arg(i) }, {}, {}, {}, {}, {} });
    return c;
}

// Returns the first bytes of a file, enough to find the %PDF signature. A file that cannot be
// opened gives an empty array, so the comparison fails.
QByteArray head(const QString& path, int bytes)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(bytes) : QByteArray();
}

class ReportPreviewTest : public ::testing::Test {
protected:
    // The ASSERT leaves only this helper: with a missing action the failure is recorded, but the
    // calling test runs on.
    void trigger(const char* action)
    {
        auto* found = m_preview->findChild<QAction*>(QString::fromLatin1(action));
        ASSERT_NE(found, nullptr) << action;
        found->trigger();
    }

    // Declared before the preview, so it is in place when the preview is built and is destroyed
    // after it.
    platform::ScopedDialogs m_dialogs;
    QTemporaryDir m_folder;
    std::unique_ptr<ReportPreview> m_preview = std::make_unique<ReportPreview>(content(150), ReportHeader {});
};

TEST_F(ReportPreviewTest, PrintAsksThePrintDialogAndPrintsWhereTheUserChose)
{
    // With a single page, a page count fixed at 1 in the print request below would go unnoticed.
    ASSERT_GT(m_preview->pageCount(), 1);
    const QString pdf = m_folder.filePath(QStringLiteral("impresso.pdf"));
    m_dialogs->answerPrint(pdf);
    trigger("cmd_Imprimir");
    ASSERT_EQ(m_dialogs->printRequests().size(), 1u);
    EXPECT_EQ(m_dialogs->printRequests()[0], (platform::PrintRequest { QStringLiteral("Centros de Custo"), m_preview->pageCount() }));
    EXPECT_EQ(head(pdf, 4), QByteArrayLiteral("%PDF"));
    EXPECT_TRUE(m_dialogs->messages().empty());

    // Cancelled: nothing printed, nothing said.
    QFile::remove(pdf);
    // nullopt is a cancelled dialog; the empty string in the next test is an accepted one whose
    // printer has no target. The PDF was removed just before, so a file found now could only come
    // from this second run.
    m_dialogs->answerPrint(std::nullopt);
    trigger("cmd_Imprimir");
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(m_dialogs->messages().empty());
}

TEST_F(ReportPreviewTest, APrinterThatCannotStartIsReportedAndNothingCountsAsPrinted)
{
    // The test machines have no printer: the dialog's printer has nowhere to print.
    m_dialogs->answerPrint(QString());
    trigger("cmd_Imprimir");
    ASSERT_EQ(m_dialogs->messages().size(), 1u);
    EXPECT_EQ(m_dialogs->messages()[0].title, QStringLiteral("IMPRESSÃO"));
    EXPECT_TRUE(m_dialogs->messages()[0].text.endsWith(QStringLiteral("O relatório não foi impresso.")))
        << m_dialogs->messages()[0].text.toStdString();

    // This printer goes straight to printOn, past the dialog. Its folder does not exist, so
    // printing cannot start, and the message must name the path.
    QPrinter unwritable(QPrinter::HighResolution);
    unwritable.setOutputFormat(QPrinter::PdfFormat);
    unwritable.setOutputFileName(m_folder.filePath(QStringLiteral("sem-pasta/r.pdf")));
    EXPECT_FALSE(m_preview->printOn(unwritable));
    ASSERT_EQ(m_dialogs->messages().size(), 2u);
    EXPECT_TRUE(m_dialogs->messages()[1].text.contains(QStringLiteral("sem-pasta")));
}

TEST_F(ReportPreviewTest, SaveAsPdfWritesTheChosenFile)
{
    // The chosen name has no extension; the file checked below is centros.pdf, so saving has to
    // add it.
    m_dialogs->answerFile(m_folder.filePath(QStringLiteral("centros")));
    trigger("cmd_SalvarPDF");
    ASSERT_EQ(m_dialogs->saveRequests().size(), 1u);
    EXPECT_EQ(m_dialogs->saveRequests()[0],
        (platform::FileRequest { QStringLiteral("Salvar PDF"), QStringLiteral("PDF|*.pdf"), {}, QStringLiteral("Centros de Custo.pdf") }));
    EXPECT_EQ(head(m_folder.filePath(QStringLiteral("centros.pdf")), 4), QByteArrayLiteral("%PDF"));
    EXPECT_TRUE(m_dialogs->messages().empty());

    // Cancel writes nothing; a folder that is not there is reported and leaves no file.
    m_dialogs->answerFile(QString());
    trigger("cmd_SalvarPDF");
    m_dialogs->answerFile(m_folder.filePath(QStringLiteral("sem-pasta/r.pdf")));
    trigger("cmd_SalvarPDF");
    // Two runs but one message: the cancelled one stays silent, so this belongs to the missing
    // folder.
    ASSERT_EQ(m_dialogs->messages().size(), 1u);
    EXPECT_TRUE(m_dialogs->messages()[0].text.contains(QStringLiteral("sem-pasta")));
    // Directories are listed too, so this also shows that sem-pasta was not created on the way.
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList { QStringLiteral("centros.pdf") });
}

TEST(ReportPreview, EscClosesIt)
{
    // QPointer turns null when the object is destroyed, which is how the test sees the deletion.
    QPointer<ReportPreview> preview = new ReportPreview(content(3), ReportHeader {});
    preview->show();
    // From the viewer, where the focus is: the key goes up to the window.
    QTest::keyClick(preview->viewer(), Qt::Key_Escape);
    // A deferred delete normally waits for the event loop, and none runs here, so the posted
    // events are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(preview.isNull());
    // Frees the preview if it survived the key; deleting null does nothing.
    delete preview.data();
}

} // namespace
