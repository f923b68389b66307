#include "WindowDriver.h"

#include "ScreenCheck.h"

#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/QtDialogService.h"
#include "platform/widgets/ScopedDialogs.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionTitleBar>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <optional>
#include <utility>

namespace testing_support {

void click(QWidget* window, const QString& buttonName)
{
    auto* button = find<QPushButton>(window, buttonName);
    ASSERT_TRUE(button && button->isVisible() && button->isEnabled()) << buttonName.toStdString() << " can be clicked";
    QTest::mouseClick(button, Qt::LeftButton);
}

void typeInto(QWidget* window, const QString& boxName, const QString& text)
{
    auto* box = find<QLineEdit>(window, boxName);
    ASSERT_TRUE(box && usableOnScreen(box)) << boxName.toStdString() << " can be typed into";
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    typeKeys(box, text);
}

bool clickTab(QWidget* window, const QString& tabsName, const QString& caption)
{
    auto* widget = window ? window->findChild<QTabWidget*>(tabsName) : nullptr;
    QTabBar* bar = widget ? widget->tabBar() : nullptr;
    if (!bar || !bar->isVisible() || !bar->isEnabled()) {
        ADD_FAILURE() << tabsName.toStdString() << " shows no tabs a user can click";
        return false;
    }
    for (int i = 0; i < bar->count(); ++i) {
        if (bar->tabText(i) != caption)
            continue;
        if (!bar->isTabEnabled(i)) {
            ADD_FAILURE() << "the tab " << caption.toStdString() << " of " << tabsName.toStdString() << " is disabled";
            return false;
        }
        // Scrolled to, as a user would, then on the screen and inside every parent.
        for (QWidget* parent = bar->parentWidget(); parent; parent = parent->parentWidget()) {
            if (auto* scroll = qobject_cast<QScrollArea*>(parent))
                scroll->ensureWidgetVisible(bar);
        }
        const QRect tab(bar->mapTo(bar->window(), bar->tabRect(i).topLeft()), bar->tabRect(i).size());
        bool shown = QRect(0, 0, kScreenWidth, kScreenHeight).contains(tab);
        for (QWidget* parent = bar->parentWidget(); shown && parent && parent != bar->window(); parent = parent->parentWidget())
            shown = QRect(parent->mapTo(bar->window(), QPoint(0, 0)), parent->size()).contains(tab);
        if (!shown) {
            ADD_FAILURE() << "the tab " << caption.toStdString() << " of " << tabsName.toStdString() << " lies off the screen or is cut off";
            return false;
        }
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
        QApplication::processEvents();
        return widget->currentIndex() == i;
    }
    ADD_FAILURE() << tabsName.toStdString() << " has no tab " << caption.toStdString();
    return false;
}

void typeKeys(QWidget* control, const QString& text)
{
    ASSERT_NE(control, nullptr);
    for (const QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(control, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, control, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

namespace {

// Whether a window other than the combo's own and its list took the focus while it is watched:
// a question or message the press brought up (the box it left asked something).
class OtherWindowShown : public QObject {
public:
    explicit OtherWindowShown(const QComboBox* combo)
        : m_combo(combo)
    {
        qApp->installEventFilter(this);
    }
    ~OtherWindowShown() override { qApp->removeEventFilter(this); }
    OtherWindowShown(const OtherWindowShown&) = delete;
    OtherWindowShown& operator=(const OtherWindowShown&) = delete;
    [[nodiscard]] bool seen() const { return m_seen; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn && watched->isWidgetType()) {
            const QWidget* window = static_cast<QWidget*>(watched)->window();
            if (window != m_combo->window() && window != m_combo->view()->window())
                m_seen = true;
        }
        return false;
    }

private:
    const QComboBox* m_combo;
    bool m_seen = false;
};

// The press on the arrow that opens the list: a press that left a box whose question or message
// the hand answered is spent on it, and the clerk presses the arrow again.
bool pressToOpen(platform::ComboBox* combo)
{
    std::optional<OtherWindowShown> asked(std::in_place, combo);
    if (!pressAndReleaseOnArrow(combo))
        return false;
    if (asked->seen() && !combo->view()->isVisible()) {
        asked.reset();
        return pressAndReleaseOnArrow(combo);
    }
    return true;
}

// The open list of the combo, once shown; nullptr (and a failure) when it did not open.
QAbstractItemView* openedList(platform::ComboBox* combo)
{
    QAbstractItemView* view = combo->view();
    if (!view || !QTest::qWaitFor([view] { return view->isVisible(); }, 1000)) {
        ADD_FAILURE() << combo->objectName().toStdString() << " did not open its list";
        return nullptr;
    }
    return view;
}

QModelIndex entryOf(platform::ComboBox* combo, const QString& text)
{
    const int row = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    EXPECT_GE(row, 0) << combo->objectName().toStdString() << " lists no " << text.toStdString();
    return row < 0 ? QModelIndex() : combo->model()->index(row, combo->modelColumn(), combo->rootModelIndex());
}

// Shown, enabled, as tall as its text and on the screen, scrolled to first as a user would.
void comboUsable(platform::ComboBox* combo)
{
    ASSERT_NE(combo, nullptr);
    ASSERT_TRUE(reachableOnScreen(combo));
}

// The list closed on the pick and the combo told the window of that entry. The window may show
// another text for it (a code picked, its commercial code shown).
void tookThePick(platform::ComboBox* combo, QAbstractItemView* view, const QSignalSpy& picked, const QModelIndex& entry)
{
    EXPECT_FALSE(view->isVisible()) << combo->objectName().toStdString() << " kept its list open";
    EXPECT_TRUE(!picked.isEmpty() && picked.back().at(0).toInt() == entry.row())
        << combo->objectName().toStdString() << " did not take the pick of " << entry.data().toString().toStdString();
}

// Qt's combo takes the release that picks from a list opened by a press only once the pointer
// has travelled more than this many pixels from that press, or the double-click interval passed.
constexpr int kStillHand = 9;

} // namespace

void pick(platform::ComboBox* combo, const QString& text)
{
    pickFromList(combo, text);
}

QPoint arrowOf(const QComboBox* combo)
{
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.subControls = QStyle::SC_All;
    return combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, combo).center();
}

bool pressAndReleaseOnArrow(QComboBox* combo)
{
    QWindow* window = combo->window()->windowHandle();
    if (!window)
        return false;
    const QPoint at = combo->mapTo(combo->window(), arrowOf(combo));
    // One click, the release straight after the press, as a hand clicks: a release let go after
    // the double-click interval, as the list's own timer tells it, is a hand held down and let go
    // beside the list, which closes it. Pressed and released apart, with the events handled
    // between them, a busy machine holding the test back that long made the release close the
    // list the press had just opened.
    QTest::mouseClick(window, Qt::LeftButton, {}, at);
    QApplication::processEvents();
    return true;
}

::testing::AssertionResult opensAtOnePressOnItsArrow(QComboBox* combo)
{
    if (!combo)
        return ::testing::AssertionFailure() << "no combo";
    const std::string name = combo->objectName().toStdString();
    // Scrolled to first, as a hand does: what a window shows below its fold is reached that way.
    if (::testing::AssertionResult reachable = reachableOnScreen(combo); !reachable)
        return reachable;
    // Qt opens no list over no entry: an arrow that offers nothing is a chooser that never opens.
    if (combo->count() == 0)
        return ::testing::AssertionFailure() << name << " offers its arrow over no entry: its list never opens";
    const QWidget* under = combo->window()->childAt(combo->mapTo(combo->window(), arrowOf(combo)));
    if (!pressAndReleaseOnArrow(combo))
        return ::testing::AssertionFailure() << name << "'s window is not shown";
    QAbstractItemView* list = combo->view();
    if (!list || !list->isVisible())
        return ::testing::AssertionFailure() << name << " did not open its list at one press on its arrow (the press fell on "
                                             << (under ? (under->metaObject()->className() + std::string(" ") + under->objectName().toStdString())
                                                       : std::string("nothing"))
                                             << ")";
    // Closed again as a hand closes it, from where the keys go: the open list.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : list, Qt::Key_Escape);
    QApplication::processEvents();
    if (list->isVisible())
        return ::testing::AssertionFailure() << name << " kept its list open after Esc";
    return ::testing::AssertionSuccess();
}

void pickFromList(platform::ComboBox* combo, const QString& text)
{
    comboUsable(combo);
    const QModelIndex entry = entryOf(combo, text);
    ASSERT_TRUE(entry.isValid());
    // The arrow, where the style draws it; an editable box takes a press on its text as typing.
    ASSERT_TRUE(pressToOpen(combo)) << combo->objectName().toStdString() << "'s window is not shown";
    QAbstractItemView* view = openedList(combo);
    ASSERT_NE(view, nullptr);
    view->scrollTo(entry);
    QWidget* popup = view->window();
    const QPoint point = view->viewport()->mapTo(popup, view->visualRect(entry).center());
    ASSERT_NE(popup->windowHandle(), nullptr);
    // The hand travels from the arrow to the entry, and the window system delivers that move
    // before the press there: a list opened by a press takes the release at once then. An entry
    // under the arrow itself the hand reaches across the list, moving aside first: waiting out
    // the double-click interval instead would race the list's own timer on a busy machine.
    const QPoint travelled = popup->mapToGlobal(point) - combo->mapToGlobal(arrowOf(combo));
    if (travelled.manhattanLength() <= kStillHand) {
        const int aside = 2 * kStillHand + 2;
        QTest::mouseMove(popup->windowHandle(), point + QPoint(point.x() > aside ? -aside : aside, 0));
    }
    QSignalSpy picked(combo, &QComboBox::activated);
    QTest::mouseMove(popup->windowHandle(), point);
    QTest::mousePress(popup->windowHandle(), Qt::LeftButton, {}, point);
    QTest::mouseRelease(popup->windowHandle(), Qt::LeftButton, {}, point);
    QApplication::processEvents();
    tookThePick(combo, view, picked, entry);
}

void pickByKeys(platform::ComboBox* combo, const QString& text)
{
    comboUsable(combo);
    const QModelIndex entry = entryOf(combo, text);
    ASSERT_TRUE(entry.isValid());
    ASSERT_TRUE(combo->hasFocus()) << combo->objectName().toStdString() << " holds no focus for the keys";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
    QAbstractItemView* view = openedList(combo);
    ASSERT_NE(view, nullptr);
    // The keys go where the focus is: the open list.
    const auto focused = [view] { return QApplication::focusWidget() ? QApplication::focusWidget() : view; };
    for (int step = 0; step <= combo->count() && view->currentIndex() != entry; ++step) {
        const bool down = !view->currentIndex().isValid() || view->currentIndex().row() < entry.row();
        QTest::keyClick(focused(), down ? Qt::Key_Down : Qt::Key_Up);
    }
    ASSERT_EQ(view->currentIndex(), entry) << "the arrows did not reach " << text.toStdString();
    QSignalSpy picked(combo, &QComboBox::activated);
    QTest::keyClick(focused(), Qt::Key_Return);
    QApplication::processEvents();
    tookThePick(combo, view, picked, entry);
}

namespace {

// Near the left edge of the first shown column (the key columns are hidden), so the point is
// on screen however wide the column is.
QPoint rowPoint(platform::ListView* list, int row)
{
    int column = 0;
    while (list->isColumnHidden(column))
        ++column;
    const QModelIndex index = list->model()->index(row, column);
    list->scrollTo(index);
    const QRect cell = list->visualRect(index);
    return {cell.left() + 5, cell.center().y()};
}

} // namespace

void clickRow(platform::ListView* list, int row)
{
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(row >= 0 && row < list->rowCount()) << row;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowPoint(list, row));
}

void doubleClickRow(platform::ListView* list, int row)
{
    clickRow(list, row);
    if (list && row >= 0 && row < list->rowCount())
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rowPoint(list, row));
}

bool tickRow(platform::ListView* list, int row)
{
    EXPECT_TRUE(list && row >= 0 && row < list->rowCount()) << "no row " << row;
    if (!list || row < 0 || row >= list->rowCount())
        return false;
    if (list->isChecked(row))
        return true;
    const QModelIndex cell = list->model()->index(row, 0);
    list->scrollTo(cell);
    QStyleOptionViewItem option;
    option.initFrom(list->viewport());
    option.rect = list->visualRect(cell);
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect box = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box.center());
    QApplication::processEvents();
    return list->isChecked(row);
}

int rowWith(platform::ListView* list, int column, const QString& text)
{
    for (int row = 0; list && row < list->rowCount(); ++row) {
        if (list->listModel()->text(row, column) == text)
            return row;
    }
    return -1;
}

QStringList column(platform::ListView* list, int column)
{
    QStringList texts;
    for (int row = 0; list && row < list->rowCount(); ++row)
        texts << list->listModel()->text(row, column);
    return texts;
}

class QuestionsOnScreen::Service : public platform::DialogService {
public:
    platform::DialogAnswer message(const platform::MessageRequest& request) override
    {
        // Records the question and takes its answer, or fails on one not scripted.
        const bool other = m_others && request.buttons != platform::MessageButtons::Ok && request.text != m_others->first;
        if (other)
            m_otherTexts << request.text;
        const platform::DialogAnswer answer = other ? m_others->second : m_scripted.message(request);
        if (request.buttons == platform::MessageButtons::Ok)
            return answer;
        QTimer watch;
        watch.setInterval(5);
        QObject::connect(&watch, &QTimer::timeout, &watch, [this, &watch, answer] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QAbstractButton* button = box && box->isVisible() ? box->button(standardButtonOf(answer)) : nullptr;
            if (!button || !button->isVisible())
                return;
            watch.stop();
            if (const auto meanwhile = std::exchange(m_meanwhile, {}))
                meanwhile();
            QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        });
        watch.start();
        return platform::QtDialogService().message(request);
    }
    std::optional<QString> input(const platform::InputRequest& request) override { return m_scripted.input(request); }
    QString openFile(const platform::FileRequest& request) override { return m_scripted.openFile(request); }
    QString saveFile(const platform::FileRequest& request) override { return m_scripted.saveFile(request); }
    bool print(QPrinter& printer, const platform::PrintRequest& request) override { return m_scripted.print(printer, request); }

    platform::ScriptedDialogs m_scripted;
    std::function<void()> m_meanwhile;
    std::optional<std::pair<QString, platform::DialogAnswer>> m_others;
    QStringList m_otherTexts;

private:
    static QMessageBox::StandardButton standardButtonOf(platform::DialogAnswer answer)
    {
        switch (answer) {
        case platform::DialogAnswer::Yes:
            return QMessageBox::Yes;
        case platform::DialogAnswer::No:
            return QMessageBox::No;
        case platform::DialogAnswer::Cancel:
            return QMessageBox::Cancel;
        case platform::DialogAnswer::Abort:
            return QMessageBox::Abort;
        case platform::DialogAnswer::Retry:
            return QMessageBox::Retry;
        case platform::DialogAnswer::Ignore:
            return QMessageBox::Ignore;
        case platform::DialogAnswer::Ok:
            break;
        }
        return QMessageBox::Ok;
    }
};

QuestionsOnScreen::QuestionsOnScreen()
    : m_service(std::make_unique<Service>())
    , m_previous(&platform::installedDialogs())
{
    platform::setDialogs(m_service.get());
}

QuestionsOnScreen::~QuestionsOnScreen()
{
    platform::setDialogs(m_previous);
}

platform::ScriptedDialogs& QuestionsOnScreen::operator*()
{
    return m_service->m_scripted;
}

platform::ScriptedDialogs* QuestionsOnScreen::operator->()
{
    return &m_service->m_scripted;
}

void QuestionsOnScreen::answerOtherQuestions(const QString& question, platform::DialogAnswer answer)
{
    m_service->m_others = std::pair { question, answer };
}

QStringList QuestionsOnScreen::otherQuestions() const
{
    return m_service->m_otherTexts;
}

void QuestionsOnScreen::whileAsked(std::function<void()> meanwhile)
{
    m_service->m_meanwhile = std::move(meanwhile);
}

QStringList messageTexts(const platform::ScriptedDialogs& dialogs)
{
    QStringList texts;
    for (const platform::MessageRequest& message : dialogs.messages())
        texts << message.text;
    return texts;
}

QStringList messageTexts(platform::ScopedDialogs& dialogs)
{
    return messageTexts(*dialogs);
}

// The close button of the frame's title bar, clicked where the style draws it.
void clickTitleBarClose(QMdiSubWindow* frame)
{
    QStyleOptionTitleBar option;
    option.initFrom(frame);
    option.subControls = QStyle::SC_All;
    option.titleBarFlags = frame->windowFlags();
    option.titleBarState = frame->windowState();
    // Placed as the frame places its title bar: inside its border, four pixels taller than the style's.
    const int border = frame->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, frame);
    const int height = frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, frame) + 4;
    option.rect = QRect(border, border, frame->width() - 2 * border, height - border);
    const QRect button = frame->style()->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarCloseButton, frame);
    ASSERT_TRUE(button.isValid()) << "the frame shows no close button";
    // The frame takes the button under the pointer as the pointer moves over it: the move is
    // delivered through the window, as the window system does (setting the cursor's place
    // alone tells the frame nothing once the pointer is inside the window).
    QWindow* window = frame->window()->windowHandle();
    ASSERT_NE(window, nullptr);
    const QPoint at = frame->mapTo(frame->window(), button.center());
    QTest::mouseMove(window, at);
    QTest::mouseClick(window, Qt::LeftButton, {}, at);
}

} // namespace testing_support
