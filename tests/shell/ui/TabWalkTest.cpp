// Where Tab goes in every entry of every window the menu opens: from any box of an entry on
// inside that entry, in the order the clerk reads it.
#include "ReadingOrder.h"
#include "ScreenCheck.h"
#include "ScreensFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QSet>
#include <QTest>
#include <QWindow>

#include <algorithm>

namespace {

using namespace Qt::StringLiterals;
using testing_support::controlName;
using testing_support::FoundPanel;
using testing_support::Screens;

// Puts the focus on the box as a hand does: a press and release at its point, scrolled into view
// first; a box the hand cannot reach on the screen (cut off, beyond it) is given the focus as
// that press would.
void pressInto(QLineEdit* box)
{
    QWidget* top = box->window();
    if (testing_support::reachableOnScreen(box) && top->windowHandle()) {
        const QPoint at = box->mapTo(top, box->rect().center());
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, at);
    }
    if (QApplication::focusWidget() != box)
        box->setFocus(Qt::MouseFocusReason);
}

// Tab pressed once from each box of the part taking typing, the focus put there by the mouse:
// it lands on a control of the part read after the box, unless no control of the part is read
// after it. From a control that is no box (a combo, a check box, a button) Tab goes on alike
// until the next box. What failed is added to failures, the window, the panel and the controls
// named.
void tabFromEveryBox(const FoundPanel& panel, QWidget* part, QStringList& failures, int& tabs)
{
    const testing_support::ReadingOrder order(part);
    const QList<QWidget*>& stops = order.stops();
    const QList<QLineEdit*> boxes = testing_support::typingBoxes(part);
    const auto isBox = [&boxes](QWidget* w) { return std::find(boxes.begin(), boxes.end(), w) != boxes.end(); };
    const QString where = QString::fromStdString(panel.describe()) + u": Tab from "_s;
    QSet<QWidget*> tabbedFrom;
    for (QLineEdit* box : boxes) {
        if (!stops.contains(box) || tabbedFrom.contains(box) || !box->isVisible())
            continue;
        pressInto(box);
        if (QApplication::focusWidget() != box) {
            failures << where + controlName(box) + u": the box takes no focus, "_s + controlName(QApplication::focusWidget())
                    + u" holds it"_s;
            continue;
        }
        for (QWidget* at = box; at && !tabbedFrom.contains(at);) {
            tabbedFrom.insert(at);
            const bool last = order.isLast(at);
            QTest::keyClick(at, Qt::Key_Tab);
            ++tabs;
            QWidget* next = QApplication::focusWidget();
            if (last)
                break;
            if (!next || !part->isAncestorOf(next)) {
                failures << where + controlName(at) + u" left the panel for "_s + controlName(next);
                break;
            }
            if (!stops.contains(next)) {
                failures << where + controlName(at) + u" stopped on "_s + controlName(next) + u", no control of the panel"_s;
                break;
            }
            if (!order.readAfter(at, next)) {
                failures << where + controlName(at) + u" went back to "_s + controlName(next);
                break;
            }
            at = isBox(next) ? nullptr : next;
        }
    }
}

// Every panel the walk of the menu's windows opens (the windows as they open, their line
// entries, settlements, title details, item editors…), each box taking typing clicked into and
// left with Tab, in the window the walk opened: the focus goes on inside the panel, to a control
// the clerk reads after the box, until the panel's last control. All failures are told at once.
TEST_F(Screens, TabFromEveryBoxOfAnEntryGoesOnInsideIt)
{
    testing_support::PanelWalk walk = panelWalk();
    QStringList failures;
    QSet<QString> visited;
    int tabs = 0;
    const std::vector<FoundPanel> panels = walkEveryPanel(walk, [&](const FoundPanel& panel, QWidget*, QWidget* part) {
        // Once the layouts of a panel just shown have placed it.
        QApplication::processEvents();
        tabFromEveryBox(panel, part, failures, tabs);
        visited.insert(panel.shownPanel);
    });
    walk.closeAll();
    EXPECT_TRUE(failures.isEmpty()) << failures.size() << " Tabs left their entry or went back:\n" << failures.join(u'\n').toStdString();
    // The entries a clerk reaches through stored documents are among those walked.
    for (const char* entry : { "frame_AdicionarItens", "Frame_ItemCotacao", "Frame_AdicionaItem", "Frame_DetalheTitulo", "frame_Movimentos",
             "frame_Estrutura", "Frame_Enderecos" })
        EXPECT_TRUE(visited.contains(QString::fromLatin1(entry))) << entry << " was not walked";
    EXPECT_GT(tabs, 500) << "of " << panels.size() << " panels";
}

} // namespace
