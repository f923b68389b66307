// The PDF and picture viewers, opened as the windows that write their files open them.
#include "WindowDriver.h"

#include "platform/widgets/ScopedDialogs.h"
#include "quality/ui/Form_Preview_Imagem.h"
#include "quality/ui/Form_Preview_PDF.h"
#include "common/ui/desk/WindowRegistry.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testing_support::find;

namespace {

// Gives each test a tabbed-less MDI area with one plain caller window in it, a temporary folder
// for the files to show, and a registry that is passed to each viewer call. Viewers are opened
// with the caller's widget as origin, so they join the caller's area.
class PreviewWindowsTest : public ::testing::Test {
protected:
    PreviewWindowsTest()
    {
        m_area.resize(1200, 700);
        // The caller counts as a subwindow, so a list size of 2 later means the caller plus
        // exactly one viewer.
        m_caller = m_area.addSubWindow(new QWidget);
        m_caller->show();
        m_area.show();
    }

    QString path(const QString& name) const { return m_folder.filePath(name); }

    // QPdfWriter starts on a first page of its own, so newPage() is needed only from the second
    // page on: for 3 pages it runs twice.
    QString writePdf(const QString& name, int pages)
    {
        QPdfWriter writer(path(name));
        QPainter painter(&writer);
        for (int page = 0; page < pages; ++page) {
            if (page > 0)
                writer.newPage();
            painter.drawText(100, 100, u"Página %1"_s.arg(page + 1));
        }
        // Ending the painter finishes the document, so the path handed back names a complete PDF.
        painter.end();
        return path(name);
    }

    // No format is passed to save(), so Qt picks the encoder from the extension in the name: the
    // same helper writes PNG, JPEG and BMP files.
    QString writePicture(const QString& name, QSize size, Qt::GlobalColor colour)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        EXPECT_TRUE(image.save(path(name)));
        return path(name);
    }

    // The QFile closes as the helper returns, which flushes the bytes before a viewer opens the
    // path.
    QString writeText(const QString& name, const QByteArray& bytes)
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path(name);
    }

    // Gives null when the window's parent is not an MDI frame; the window itself must not be null.
    static QMdiSubWindow* frameOf(QWidget* window) { return qobject_cast<QMdiSubWindow*>(window->parentWidget()); }

    // The colour shown at a point of the picture box.
    static QColor shownAt(QLabel* box, QPoint point)
    {
        // Pending layout and paint events have to run first, or the grab could show the box as it
        // was before the last change.
        QApplication::processEvents();
        return box->grab().toImage().pixelColor(point);
    }

    QStringList messages() { return testing_support::messageTexts(m_dialogs); }

    // Members are destroyed in reverse order, so the area and the viewers in it go first, while
    // the registry, the dialog capture and the folder still exist.
    QTemporaryDir m_folder;
    platform::ScopedDialogs m_dialogs;
    desk::WindowRegistry m_registry;
    QMdiArea m_area;
    QMdiSubWindow* m_caller;
};

TEST_F(PreviewWindowsTest, PdfViewerLoadsEveryPageMaximisedAndFillsTheWindow)
{
    auto* viewer = quality::Form_Preview_PDF::show(m_caller->widget(), writePdf(u"tres.pdf"_s, 3), &m_registry);
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->windowTitle(), u"Visualizando Arquivo PDF"_s);
    EXPECT_EQ(viewer->document()->pageCount(), 3);
    ASSERT_NE(frameOf(viewer), nullptr);
    EXPECT_TRUE(frameOf(viewer)->isMaximized());
    auto* view = find<QPdfView>(viewer, u"pdfmain"_s);
    EXPECT_EQ(view->document(), viewer->document());
    EXPECT_TRUE(messages().isEmpty());

    // One size is smaller than the 1200 by 700 area and one is larger. The frame is taken out of
    // the maximised state first so that the resize applies to a normal window.
    for (const QSize size : {QSize(900, 500), QSize(1300, 760)}) {
        frameOf(viewer)->showNormal();
        frameOf(viewer)->resize(size);
        QApplication::processEvents();
        EXPECT_EQ(view->geometry(), viewer->rect()) << size.width();
    }
}

TEST_F(PreviewWindowsTest, PdfViewerNamesAFileItCannotShowAndStaysUsable)
{
    // One path has no file behind it; the other has a PDF name but plain text inside. Both must
    // end with 0 pages and a message.
    const struct {
        QString path;
    } cases[] = {{path(u"falta.pdf"_s)}, {writeText(u"texto.pdf"_s, "isto nao e um PDF")}};
    for (const auto& c : cases) {
        auto* viewer = quality::Form_Preview_PDF::show(m_caller->widget(), c.path, &m_registry);
        ASSERT_NE(viewer, nullptr);
        EXPECT_EQ(viewer->document()->pageCount(), 0);
        EXPECT_TRUE(frameOf(viewer)->isMaximized());
        // Guards last() against an empty list. On the second pass the first message is still
        // there, so the check for the path is what proves that a new one came.
        ASSERT_FALSE(messages().isEmpty());
        EXPECT_TRUE(messages().last().contains(c.path)) << messages().last().toStdString();
    }
    // The same window then shows a readable file.
    auto* viewer = quality::Form_Preview_PDF::show(m_caller->widget(), writePdf(u"um.pdf"_s, 1), &m_registry);
    EXPECT_EQ(viewer->document()->pageCount(), 1);
    // Three calls to show() have left one viewer beside the caller.
    EXPECT_EQ(m_area.subWindowList().size(), 2);
}

TEST_F(PreviewWindowsTest, AnOpenPdfViewerKeepsItsPlaceAmongTheWindows)
{
    auto* viewer = quality::Form_Preview_PDF::show(m_caller->widget(), writePdf(u"a.pdf"_s, 1), &m_registry);
    // The frame is made normal and the caller activated, so a second show() that raised the viewer
    // would change the active window and fail the last check.
    frameOf(viewer)->showNormal();
    m_area.setActiveSubWindow(m_caller);
    ASSERT_EQ(m_area.activeSubWindow(), m_caller);

    auto* again = quality::Form_Preview_PDF::show(m_caller->widget(), writePdf(u"b.pdf"_s, 2), &m_registry);
    EXPECT_EQ(again, viewer);
    EXPECT_EQ(again->document()->pageCount(), 2);
    EXPECT_EQ(m_area.activeSubWindow(), m_caller);
}

TEST_F(PreviewWindowsTest, PictureViewerShowsTheLastReadablePictureStretchedOverTheBox)
{
    auto* viewer = quality::Form_Preview_Imagem::show(m_caller->widget(), writePicture(u"a.png"_s, {40, 40}, Qt::red), &m_registry);
    ASSERT_NE(viewer, nullptr);
    auto* box = find<QLabel>(viewer, u"Imagem_Maquina"_s);
    EXPECT_TRUE(frameOf(viewer)->isMaximized());
    EXPECT_EQ(shownAt(box, {5, 5}), QColor(Qt::red));

    // A tall narrow picture fills the whole box, stretched.
    viewer = quality::Form_Preview_Imagem::show(m_caller->widget(), writePicture(u"alta.jpg"_s, {100, 400}, Qt::blue), &m_registry);
    QApplication::processEvents();
    EXPECT_EQ(box->geometry(), viewer->rect());
    // The source is 100 pixels wide, so a wider box with blue in all four corners proves
    // stretching rather than centring or keeping proportions.
    EXPECT_GT(box->width(), 100);
    for (const QPoint corner : {QPoint(2, 2), QPoint(box->width() - 3, 2), QPoint(2, box->height() - 3),
                                QPoint(box->width() - 3, box->height() - 3)}) {
        // JPEG is lossy, so blue is checked within limits; the PNG and BMP colours are compared
        // exactly.
        const QColor shown = shownAt(box, corner);
        EXPECT_LT(shown.red(), 30);
        EXPECT_GT(shown.blue(), 220);
    }
    EXPECT_TRUE(messages().isEmpty());

    // A missing file is named and the box keeps the picture; a bitmap reads as well.
    quality::Form_Preview_Imagem::show(m_caller->widget(), path(u"falta.jpg"_s), &m_registry);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().contains(path(u"falta.jpg"_s)));
    EXPECT_GT(shownAt(box, {5, 5}).blue(), 220);
    quality::Form_Preview_Imagem::show(m_caller->widget(), writePicture(u"c.bmp"_s, {10, 10}, Qt::green), &m_registry);
    EXPECT_EQ(shownAt(box, {5, 5}), QColor(Qt::green));

    // An empty path clears the box.
    quality::Form_Preview_Imagem::show(m_caller->widget(), QString(), &m_registry);
    EXPECT_TRUE(box->pixmap().isNull());
    // Still the one message from the missing file: an empty path is a request to clear, not an
    // error.
    EXPECT_EQ(messages().size(), 1);
    EXPECT_EQ(m_area.subWindowList().size(), 2);
}

TEST_F(PreviewWindowsTest, PictureViewerComesToTheFrontEachTime)
{
    auto* viewer = quality::Form_Preview_Imagem::show(m_caller->widget(), writePicture(u"a.png"_s, {8, 8}, Qt::red), &m_registry);
    m_area.setActiveSubWindow(m_caller);
    quality::Form_Preview_Imagem::show(m_caller->widget(), writePicture(u"b.png"_s, {8, 8}, Qt::blue), &m_registry);
    // The picture viewer takes the focus back on reuse, unlike the PDF viewer, which stays behind
    // the caller.
    EXPECT_EQ(m_area.activeSubWindow(), frameOf(viewer));
}

TEST_F(PreviewWindowsTest, ViewersClosedByTheUserOpenAfresh)
{
    auto* viewer = quality::Form_Preview_Imagem::show(m_caller->widget(), writePicture(u"a.png"_s, {8, 8}, Qt::red), &m_registry);
    frameOf(viewer)->close();
    // Lets events posted by the close run before the next show(). The old pointer is not used
    // after this, since its window may be gone.
    QApplication::processEvents();
    auto* fresh = quality::Form_Preview_Imagem::show(m_caller->widget(), writePicture(u"b.png"_s, {8, 8}, Qt::blue), &m_registry);
    ASSERT_NE(fresh, nullptr);
    // A frame that covers the whole viewport shows that the new window opened maximised too.
    EXPECT_EQ(frameOf(fresh)->geometry(), m_area.viewport()->rect());
    EXPECT_TRUE(fresh->isVisible());
    EXPECT_EQ(shownAt(find<QLabel>(fresh, u"Imagem_Maquina"_s), {4, 4}), QColor(Qt::blue));
}

} // namespace
