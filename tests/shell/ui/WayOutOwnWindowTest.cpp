// A way out belongs to the window it was pressed in: with two windows open in the main window's
// area and work typed in both, the second window's way out answered "Não" (in Qt's own question
// box, with the mouse) keeps the clerk in that window, at the box they were in there; the first
// window neither comes forward nor loses what was typed in it.
#include "ScreenCheck.h"
#include "ScreensFixture.h"
#include "WindowDriver.h"

#include "shell/ui/MDI.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <functional>

namespace {

using namespace Qt::StringLiterals;
using testing_support::pressAtItsMiddle;
using testing_support::typeIntoTheFront;
using platform::DialogAnswer;

QMdiSubWindow* subWindowFrameOf(QWidget* window)
{
    return window ? qobject_cast<QMdiSubWindow*>(window->parentWidget()) : nullptr;
}

class WayOutOwnWindow : public testing_support::Screens {};

// The second window's ways out, each as the clerk takes it with the first window's box last
// holding the focus (Esc goes where the focus is: the clerk clicks into the second window first).
TEST_F(WayOutOwnWindow, NoToAnotherWindowsWayOutKeepsTheClerkThereAtItsBox)
{
    const struct {
        const char* way;
        std::function<void(QWidget* second, QLineEdit* secondBox)> leave;
    } ways[] = {
        { "VOLTAR",
            [](QWidget* second, QLineEdit*) {
                const QList<QPushButton*> out = testing_support::waysOutShown(second);
                ASSERT_FALSE(out.isEmpty()) << "the window shows no way out";
                pressAtItsMiddle(out.front());
            } },
        { "the title bar's ✕", [](QWidget* second, QLineEdit*) { testing_support::clickTitleBarClose(subWindowFrameOf(second)); } },
        { "Esc",
            [](QWidget*, QLineEdit* secondBox) {
                pressAtItsMiddle(secondBox);
                QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Escape);
            } },
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        testing_support::QuestionsOnScreen questions;
        QPointer<QWidget> first;
        QPointer<QWidget> second;
        QLineEdit* firstBox = openOnANewRecord(u"Form_UnidadeMedida"_s, first, u"AB"_s);
        QLineEdit* secondBox = openOnANewRecord(u"Form_CentroCusto"_s, second, u"CD"_s);
        ASSERT_TRUE(firstBox && secondBox);
        // Side by side, as the window menu tiles them, so that the clerk reaches both.
        m_mdi->area()->tileSubWindows();
        QApplication::processEvents();
        // Back to the first window, more typed there.
        pressAtItsMiddle(firstBox);
        ASSERT_EQ(m_mdi->area()->activeSubWindow(), subWindowFrameOf(first));
        typeIntoTheFront(u"X"_s);
        const QString firstTyped = firstBox->text();
        const QString secondTyped = secondBox->text();
        ASSERT_TRUE(firstTyped.contains(u"ABX"_s, Qt::CaseInsensitive)) << firstTyped.toStdString();

        questions->answerMessage(DialogAnswer::No);
        way.leave(second, secondBox);
        QApplication::processEvents();
        EXPECT_EQ(questions->pendingAnswers(), 0u) << "no question asked";
        ASSERT_FALSE(second.isNull());
        EXPECT_TRUE(second->isVisible()) << "closed on Não";
        EXPECT_EQ(m_mdi->area()->activeSubWindow(), subWindowFrameOf(second)) << "another window came forward";
        const QWidget* focused = QApplication::focusWidget();
        EXPECT_EQ(focused, secondBox) << "the focus is in " << (focused ? focused->objectName().toStdString() : "nothing");
        EXPECT_EQ(secondBox->text(), secondTyped);
        EXPECT_EQ(firstBox->text(), firstTyped) << "the first window's value changed";
        // The keys go on into the second window's box.
        typeIntoTheFront(u"Z"_s);
        EXPECT_EQ(secondBox->text().size(), secondTyped.size() + 1) << secondBox->text().toStdString();
        EXPECT_EQ(firstBox->text(), firstTyped);

        close(second);
        close(first);
    }
}

} // namespace
