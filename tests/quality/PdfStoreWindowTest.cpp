// The PDF document store window driven as a user would, on both engines.
#include "MaintenanceTestData.h"
#include "PdfTestFile.h"
#include "TestSession.h"
#include "WindowDriver.h"

#include "platform/widgets/ListView.h"
#include "platform/widgets/ScopedDialogs.h"
#include "quality/PreviewFolder.h"
#include "quality/ui/Form_PDF_PROTOTIPO.h"
#include "quality/ui/Form_Preview_PDF.h"
#include "quality/ui/QualityWindows.h"
#include "shell/MainMenuEntries.h"
#include "common/ui/desk/WindowRegistry.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPdfDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testing_support::find;

namespace {

// Works the Form_PDF_PROTOTIPO window through its named widgets and checks the outcome in the
// list, the table and the files on disk. The constructor registers the windows, open() places one
// in the MDI area, and store() fills both boxes and clicks Command2. File dialogs take their
// answers from m_dialogs, so an answer has to be given before the click that asks for it. Messages
// and dialog requests pile up there during a test, which is why tests count them.
class PdfStoreWindowTest : public ::testing::Test {
protected:
    PdfStoreWindowTest()
    {
        // Set before any window opens, so each test starts as company 1; the last test switches to
        // 2.
        m_session.session().login.ID_EMPRESA_LOGADA = 1;
        quality::registerQualityWindows(m_registry);
        m_area.resize(1200, 700);
        m_area.show();
    }

    platform::Database& db() { return m_session.db(); }

    quality::Form_PDF_PROTOTIPO* open()
    {
        // The cast gives null when the registry opens nothing or a window of another class.
        // Pending events are run before returning, so tests start on a window that has settled.
        auto* window = qobject_cast<quality::Form_PDF_PROTOTIPO*>(m_registry.open(u"Form_PDF_PROTOTIPO"_s, &m_area));
        QApplication::processEvents();
        return window;
    }

    QString pdf(const QString& name, int pages) { return quality_test::writePdf(m_files.filePath(name), pages); }

    static QByteArray bytesOf(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void store(QWidget* window, const QString& path, const QString& name)
    {
        // setText replaces what the box holds, so this works both after a successful store, which
        // empties the boxes, and after a refused one, which leaves the name.
        find<QLineEdit>(window, u"txt_CaminhoImagem"_s)->setText(path);
        find<QLineEdit>(window, u"txt_nome_Doc"_s)->setText(name);
        testing_support::click(window, u"Command2"_s);
    }

    platform::ListView* docs(QWidget* window) { return find<platform::ListView>(window, u"ListView_Docs"_s); }
    qint64 rows() { return db().scalar(u"SELECT COUNT(*) FROM PDF_PROTOTIPO"_s).toLongLong(); }
    QStringList messages() { return testing_support::messageTexts(m_dialogs); }

    testing_support::TestSession m_session;
    platform::ScopedDialogs m_dialogs;
    desk::WindowRegistry m_registry;
    QMdiArea m_area;
    QTemporaryDir m_files;
};

TEST_F(PdfStoreWindowTest, IsRegisteredWithoutAMenuEntry)
{
    EXPECT_TRUE(m_registry.hasWindow(u"Form_PDF_PROTOTIPO"_s));
    for (const shell::MainMenuEntry& entry : shell::mainMenuEntries())
        EXPECT_NE(entry.targetText(), u"Form_PDF_PROTOTIPO"_s) << entry.nameText().toStdString();
    QWidget* window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), u"<<< PROTOTIPO >>>"_s);
    // An untouched window therefore passes "Text1" as its path, one of the paths the refusal test
    // below tries.
    EXPECT_EQ(find<QLineEdit>(window, u"txt_CaminhoImagem"_s)->text(), u"Text1"_s);
}

TEST_F(PdfStoreWindowTest, PickingAndStoringKeepsTheFilesBytesUnderTheNameAsTyped)
{
    auto* window = open();
    const QString path = pdf(u"manual d'Ávila v2.pdf"_s, 2);
    // An empty answer stands for a cancelled dialog. The box held "Text1" before, so finding it
    // empty shows that cancelling overwrites the old path.
    m_dialogs->answerFile({});
    testing_support::click(window, u"Command1"_s);
    EXPECT_TRUE(find<QLineEdit>(window, u"txt_CaminhoImagem"_s)->text().isEmpty()) << "a cancelled pick empties the path";
    EXPECT_EQ(m_dialogs->openRequests().back().filter, u"PDF |*.pdf|"_s);
    m_dialogs->answerFile(path);
    testing_support::click(window, u"Command1"_s);
    EXPECT_EQ(find<QLineEdit>(window, u"txt_CaminhoImagem"_s)->text(), path);

    // Stores the picked path with the name box still empty, giving list row 0 its empty name. The
    // path is then typed again by store(), because a successful store clears both boxes.
    testing_support::click(window, u"Command2"_s);
    store(window, path, u"D'Ávila'; DROP TABLE CERTIFICADO_MATERIAL; --"_s);

    EXPECT_EQ(rows(), 2);
    ASSERT_EQ(docs(window)->rowCount(), 2);
    EXPECT_TRUE(docs(window)->listModel()->text(0, 1).isEmpty());
    EXPECT_EQ(docs(window)->listModel()->text(1, 1), u"D'Ávila'; DROP TABLE CERTIFICADO_MATERIAL; --"_s);
    EXPECT_LE(docs(window)->listModel()->text(0, 2).size(), 64);
    // The list row's key is its ID_DOCUMENTO, so the blob is read straight from the table without
    // going through the window.
    EXPECT_EQ(db().readBlob(u"PDF_PROTOTIPO"_s, u"Documento"_s, u"ID_DOCUMENTO"_s, docs(window)->key(0)), bytesOf(path));
    EXPECT_TRUE(find<QLineEdit>(window, u"txt_CaminhoImagem"_s)->text().isEmpty());
    EXPECT_TRUE(find<QLineEdit>(window, u"txt_nome_Doc"_s)->text().isEmpty());
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(PdfStoreWindowTest, APathNamingNoFileIsToldAndStoresNothing)
{
    auto* window = open();
    // Each of the three paths must give one message, so three are expected after the loop, and the
    // first must quote the path it refused.
    for (const QString& path : {u"Text1"_s, QString(), m_files.filePath(u"sumiu.pdf"_s)}) {
        store(window, path, u"Nome"_s);
        EXPECT_EQ(find<QLineEdit>(window, u"txt_nome_Doc"_s)->text(), u"Nome"_s) << "what was typed stays";
    }
    EXPECT_EQ(messages().size(), 3);
    EXPECT_TRUE(messages().at(0).contains(u"Text1"_s));
    EXPECT_EQ(rows(), 0);
}

TEST_F(PdfStoreWindowTest, ExportWritesExactlyTheStoredBytesAndCancelWritesNothing)
{
    auto* window = open();
    const QString path = pdf(u"a.pdf"_s, 1);
    store(window, path, u"A"_s);

    // Without a selected row the click has to stop before the save dialog, so no answer is
    // prepared for it.
    testing_support::click(window, u"Command3"_s);
    EXPECT_TRUE(m_dialogs->saveRequests().empty()) << "no row clicked: nothing is exported";

    testing_support::clickRow(docs(window), 0);
    const QString target = m_files.filePath(u"saida.pdf"_s);
    // A cancelled save still records its request, which lets the proposed name and filter be
    // checked while the target file must not appear.
    m_dialogs->answerFile({});
    testing_support::click(window, u"Command3"_s);
    ASSERT_EQ(m_dialogs->saveRequests().size(), 1U);
    EXPECT_EQ(m_dialogs->saveRequests()[0].fileName, u"Documento_X"_s);
    EXPECT_EQ(m_dialogs->saveRequests()[0].filter, u"PDF| *.pdf"_s);
    EXPECT_FALSE(QFile::exists(target));

    // The target already exists and is three times as long as the PDF. If the export overwrote it
    // without truncating, a 1000-byte PDF would leave 2000 'z' bytes behind it and the comparison
    // would fail.
    ASSERT_FALSE(quality_test::writeFile(target, QByteArray(bytesOf(path).size() * 3, 'z')).isEmpty());
    m_dialogs->answerFile(target);
    testing_support::click(window, u"Command3"_s);
    EXPECT_EQ(bytesOf(target), bytesOf(path));
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(PdfStoreWindowTest, PreviewOpensThePdfViewerOnAPrivateCopy)
{
    auto* window = open();
    const QString path = pdf(u"tres paginas.pdf"_s, 3);
    store(window, path, u"Três"_s);
    testing_support::click(window, u"Command4"_s);
    // The single subwindow is the document window itself.
    EXPECT_EQ(m_area.subWindowList().size(), 1) << "no row clicked: nothing is previewed";

    testing_support::clickRow(docs(window), 0);
    const QString folder = quality::PreviewFolder::ofRun().path();
    // Listed before the click so that newCopy can tell the file this preview writes from copies
    // already in the folder.
    const QStringList before = quality_test::previewCopies(folder);
    testing_support::click(window, u"Command4"_s);
    QApplication::processEvents();
    // The viewer is looked for as the active subwindow; with none active the result is null and
    // the assertion reports it instead of the test crashing.
    auto* viewer = qobject_cast<quality::Form_Preview_PDF*>(m_area.activeSubWindow() ? m_area.activeSubWindow()->widget() : nullptr);
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->document()->pageCount(), 3);
    const QString written = quality_test::newCopy(folder, before);
    ASSERT_FALSE(written.isEmpty());
    EXPECT_EQ(bytesOf(written), bytesOf(path));
}

TEST_F(PdfStoreWindowTest, EveryCompanysFilesAreListed)
{
    auto* window = open();
    store(window, pdf(u"a.pdf"_s, 1), u"da empresa 1"_s);
    // The form's parent is the QMdiSubWindow framing it, so that is what gets closed. Events are
    // run so the close is dealt with before open() is called again.
    window->parentWidget()->close();
    QApplication::processEvents();

    // The row was stored under company 1, so a list filtered by the logged-in company would now
    // come up empty.
    m_session.session().login.ID_EMPRESA_LOGADA = 2;
    auto* again = open();
    ASSERT_EQ(docs(again)->rowCount(), 1);
    EXPECT_EQ(docs(again)->listModel()->text(0, 1), u"da empresa 1"_s);
}

} // namespace
