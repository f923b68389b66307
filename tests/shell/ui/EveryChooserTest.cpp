// Every chooser of every window and panel the walk finds opens its list at the first press on its
// arrow, however the clerk came to it: from where the panel put the focus or the chooser before
// it, right after "Não" to the way out's question answered with the mouse in Qt's own question
// box, and from a box typed into that the press leaves (a question that leaving asks spends that
// press, and the next one opens the list).
#include "ScreenCheck.h"
#include "ScreensFixture.h"
#include "WindowDriver.h"

#include "platform/widgets/ComboBox.h"
#include "platform/widgets/FormBase.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <string>

namespace {

using namespace Qt::StringLiterals;
using platform::DialogAnswer;
using testing_support::opensAtOnePressOnItsArrow;

const QString kLeavingAsked = u"Deseja sair sem salvar?"_s;

// A press and release of the hand at the control's middle, through the window system.
void pressOnControl(QWidget* control)
{
    const QPoint at = control->mapTo(control->window(), control->rect().center());
    QTest::mouseClick(control->window()->windowHandle(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
}

void keysToTheFront(const QString& text)
{
    for (const QChar c : text)
        if (QWindow* front = QGuiApplication::focusWindow())
            QTest::keyClick(front, c.toLatin1());
    QApplication::processEvents();
}

// The chooser, the panel it sits in and the clerk's work there, as one chooser is tried.
struct Visit {
    QWidget* window;
    QWidget* panel;
    QComboBox* chooser;
    testing_support::QuestionsOnScreen& questions;

    // The questions shown so far in Qt's own box (messages with only OK are shown nowhere here).
    qsizetype asked() const
    {
        const auto& told = questions->messages();
        return questions.otherQuestions().size()
            + std::count_if(told.begin(), told.end(), [](const platform::MessageRequest& m) { return m.buttons != platform::MessageButtons::Ok; });
    }
    // The panel's first box a clerk can type work into; nullptr when typing there is no work.
    QLineEdit* typeWork(QWidget* part) const
    {
        auto* form = qobject_cast<platform::FormBase*>(window);
        for (QLineEdit* box : testing_support::typingBoxes(part)) {
            if (!form || !testing_support::reachableOnScreen(box))
                continue;
            pressOnControl(box);
            keysToTheFront(u"QX"_s);
            if (form->hasUnsavedChanges() && box->text().contains(u"QX"_s, Qt::CaseInsensitive))
                return box;
        }
        return nullptr;
    }
};

// A way the clerk comes to the chooser; false when the panel offers none (no way out, no box).
struct Arrival {
    const char* how;
    std::function<bool(Visit&)> arrive;
};

const Arrival kArrivals[] = {
    { "from where the panel put the focus, or the chooser before it", [](Visit&) { return true; } },
    { "right after Não to the way out's question, answered with the mouse",
        [](Visit& visit) {
            QPushButton* way = testing_support::waysOutOf(visit.window, visit.panel).value(0);
            if (!way || !testing_support::reachableOnScreen(way))
                return false;
            if (!visit.typeWork(testing_support::panelLeftBy(way, visit.window)))
                return false;
            const auto before = visit.questions->messages().size();
            visit.questions->answerMessage(DialogAnswer::No);
            pressOnControl(way);
            EXPECT_EQ(visit.questions->messages().size(), before + 1) << way->objectName().toStdString() << " asked nothing";
            return visit.chooser->isVisible();
        } },
    { "from a box typed into, left by the press on the arrow",
        [](Visit& visit) { return visit.typeWork(visit.panel) != nullptr && visit.chooser->isVisible(); } },
};

class EveryChooserOpensAtFirstPress : public testing_support::Screens {};

TEST_F(EveryChooserOpensAtFirstPress, OnEveryPanelTheWalkFindsHoweverTheClerkArrives)
{
    testing_support::PanelWalk walk = panelWalk();
    const std::vector<testing_support::FoundPanel> found = walkEveryPanel(walk);
    int tried = 0;
    for (const testing_support::FoundPanel& panel : found) {
        SCOPED_TRACE(panel.describe());
        QPointer<QWidget> part;
        QPointer<QWidget> window;
        {
            platform::ScopedDialogs dialogs;
            window = walk.reach(panel, part);
        }
        if (window.isNull() || part.isNull())
            continue;
        testing_support::QuestionsOnScreen questions;
        questions.answerOtherQuestions(kLeavingAsked, DialogAnswer::No);
        for (QComboBox* chooser : part->findChildren<QComboBox*>()) {
            // A list over no entry opens nothing: a chooser of a register holding none (the
            // fixture's) is no chooser yet; one that takes only its entries offers none then.
            const auto* places = qobject_cast<const platform::ComboBox*>(chooser);
            if (chooser->count() == 0 && !(places && places->takesOnlyEntries()))
                continue;
            for (const Arrival& arrival : kArrivals) {
                if (window.isNull() || part.isNull() || !chooser->isVisible() || !chooser->isEnabled())
                    break;
                SCOPED_TRACE(chooser->objectName().toStdString() + ", " + arrival.how);
                Visit visit { window, part, chooser, questions };
                if (!arrival.arrive(visit) || !chooser->isEnabled())
                    continue;
                ++tried;
                // The press may leave a box typed into: a question that leaving asks spends it.
                const qsizetype before = visit.asked();
                ASSERT_TRUE(testing_support::reachableOnScreen(chooser));
                ASSERT_TRUE(testing_support::pressAndReleaseOnArrow(chooser));
                if (visit.asked() == before) {
                    EXPECT_TRUE(chooser->view()->isVisible()) << "the first press opened nothing";
                    if (chooser->view()->isVisible())
                        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : chooser->view(), Qt::Key_Escape);
                    QApplication::processEvents();
                    continue;
                }
                EXPECT_FALSE(chooser->view()->isVisible()) << "the press spent on the question opened the list under a hand elsewhere";
                EXPECT_TRUE(opensAtOnePressOnItsArrow(chooser));
            }
        }
        close(window);
    }
    walk.closeAll();
    // The walk reaches some three hundred choosers and ways of arriving.
    EXPECT_GT(tried, 250);
}

} // namespace
