#include "PanelWalk.h"

#include "ScreensFixture.h"
#include "WindowDriver.h"

#include "platform/widgets/ActionOfButton.h"
#include "platform/widgets/FramedWindow.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/FormBase.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/PanelLeaving.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <optional>
#include <ranges>
#include <type_traits>

namespace testing_support {

using namespace Qt::StringLiterals;

namespace {

// The walk's user answers No to every question, cancels every input, file and print dialog:
// whatever a click asks to do, it is not done.
class AnswersNo : public platform::DialogService {
public:
    AnswersNo()
        : m_previous(&platform::installedDialogs())
    {
        platform::setDialogs(this);
    }
    ~AnswersNo() override { platform::setDialogs(m_previous); }
    AnswersNo(const AnswersNo&) = delete;
    AnswersNo& operator=(const AnswersNo&) = delete;

    platform::DialogAnswer message(const platform::MessageRequest& request) override
    {
        switch (request.buttons) {
        case platform::MessageButtons::Ok:
            return platform::DialogAnswer::Ok;
        case platform::MessageButtons::YesNo:
        case platform::MessageButtons::YesNoCancel:
            return platform::DialogAnswer::No;
        case platform::MessageButtons::AbortRetryIgnore:
            return platform::DialogAnswer::Abort;
        default:
            return platform::DialogAnswer::Cancel;
        }
    }
    std::optional<QString> input(const platform::InputRequest&) override { return std::nullopt; }
    QString openFile(const platform::FileRequest&) override { return {}; }
    QString saveFile(const platform::FileRequest&) override { return {}; }
    bool print(QPrinter&, const platform::PrintRequest&) override { return false; }

private:
    platform::DialogService* m_previous;
};

QString walkCaptionOf(const QAbstractButton* button)
{
    return (button->text().isEmpty() ? button->toolTip() : button->text()).remove(u'&').trimmed().toUpper();
}

// The tab widget the widget is a page of; nullptr when it is none.
QTabWidget* tabsOfPage(const QWidget* widget)
{
    auto* stack = qobject_cast<QStackedWidget*>(widget->parentWidget());
    auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    return tabs && tabs->indexOf(const_cast<QWidget*>(widget)) >= 0 ? tabs : nullptr;
}

// Shown once the tabs holding it are turned to it: every panel around it shown but the pages of
// tab widgets, whose tabs are enabled and shown.
bool reachable(const QWidget* widget, const QWidget* window)
{
    for (const QWidget* w = widget; w && w != window; w = w->parentWidget()) {
        if (QTabWidget* tabs = tabsOfPage(w)) {
            const int page = tabs->indexOf(const_cast<QWidget*>(w));
            if (!tabs->isTabEnabled(page) || !tabs->isTabVisible(page))
                return false;
        } else if (w->isHidden())
            return false;
    }
    return window->isVisible() && widget->isEnabled();
}

// Turns the tabs holding the widget to it, outermost first, as a user clicks them, and scrolls
// it into view; true when it is then shown and enabled.
bool turnTo(QWidget* widget, QWidget* window)
{
    std::vector<QWidget*> pages;
    for (QWidget* w = widget; w && w != window; w = w->parentWidget())
        if (tabsOfPage(w))
            pages.push_back(w);
    for (QWidget* page : pages | std::views::reverse) {
        QTabWidget* tabs = tabsOfPage(page);
        const int index = tabs->indexOf(page);
        if (tabs->currentIndex() == index)
            continue;
        QTabBar* bar = tabs->tabBar();
        if (!bar->isVisible())
            return false;
        for (QWidget* parent = bar->parentWidget(); parent; parent = parent->parentWidget())
            if (auto* scroll = qobject_cast<QScrollArea*>(parent))
                scroll->ensureWidgetVisible(bar);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        QApplication::processEvents();
        if (tabs->currentIndex() != index)
            return false;
    }
    for (QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget())
        if (auto* scroll = qobject_cast<QScrollArea*>(parent))
            scroll->ensureWidgetVisible(widget);
    return widget->isVisible() && widget->isEnabled();
}

// The lists of the window a user can open a record from, not those of popups.
QList<QAbstractItemView*> listsOf(QWidget* window)
{
    QList<QAbstractItemView*> lists;
    for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>())
        if (view->window() == window->window() && view->model())
            lists << view;
    return lists;
}

template <typename T> QList<T*> controlsOfKind(QWidget* window)
{
    if constexpr (std::is_same_v<T, QAbstractItemView>)
        return listsOf(window);
    else
        return window->findChildren<T*>();
}

bool holdsASave(const QWidget* panel)
{
    const QList<QAbstractButton*> buttons = panel->findChildren<QAbstractButton*>();
    return std::any_of(buttons.begin(), buttons.end(), [](const QAbstractButton* b) { return platform::madeFor(b, platform::ButtonAction::Save); });
}

// The step that finds the control again in the window opened afresh: by its name where no other
// control of its kind has it, otherwise by its place among them.
template <typename T> WalkStep stepTo(QWidget* window, T* control, WalkStep::Kind kind)
{
    const QList<T*> all = controlsOfKind<T>(window);
    const QString name = control->objectName();
    const bool named = !name.isEmpty() && std::count_if(all.begin(), all.end(), [&name](T* c) { return c->objectName() == name; }) == 1;
    return { kind, named ? name : QString(), named ? -1 : int(all.indexOf(control)) };
}

template <typename T> T* controlOf(QWidget* window, const WalkStep& step)
{
    const QList<T*> all = controlsOfKind<T>(window);
    if (step.index >= 0)
        return all.value(step.index);
    const auto it = std::find_if(all.begin(), all.end(), [&step](T* c) { return c->objectName() == step.name; });
    return it == all.end() ? nullptr : *it;
}

QString idOf(const WalkStep& step)
{
    return QString::number(int(step.kind)) + u':' + step.name + u':' + QString::number(step.index) + u':' + QString::number(step.page);
}

int rowsOf(const QAbstractItemView* view)
{
    return view->model()->rowCount(view->rootIndex());
}

// The point near the left edge of the first row's first shown column, scrolled into view.
QPoint firstRowAt(QAbstractItemView* view)
{
    int column = 0;
    while (column < view->model()->columnCount(view->rootIndex()) && view->visualRect(view->model()->index(0, column, view->rootIndex())).isEmpty())
        ++column;
    const QModelIndex first = view->model()->index(0, column, view->rootIndex());
    view->scrollTo(first);
    const QRect cell = view->visualRect(first);
    return { cell.left() + 5, cell.center().y() };
}

// Double-clicks the first row near the left edge of its first shown column, as a user opens a
// record.
void doubleClickFirstRow(QAbstractItemView* view)
{
    if (auto* list = qobject_cast<platform::ListView*>(view)) {
        doubleClickRow(list, 0);
        return;
    }
    const QPoint at = firstRowAt(view);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
}

// Clicks the first row there, as a user chooses a record without opening it.
void clickFirstRow(QAbstractItemView* view)
{
    if (auto* list = qobject_cast<platform::ListView*>(view)) {
        clickRow(list, 0);
        return;
    }
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, firstRowAt(view));
}

// The first entry of the chooser that neither it nor another of the window's choosers of what it
// shows shows now (a second warehouse, the first one chosen on the other side); empty when there
// is none.
QString firstEntryOf(const platform::ComboBox* combo)
{
    QStringList shown { combo->currentText() };
    const QWidget* window = combo;
    while (window->parentWidget() && !qobject_cast<const platform::FormBase*>(window))
        window = window->parentWidget();
    for (const platform::ComboBox* other : window->findChildren<platform::ComboBox*>())
        if (other != combo && other->isVisible() && platform::marksNoWork(other))
            shown << other->currentText();
    for (int index = 0; index < combo->count(); ++index)
        if (!combo->itemText(index).isEmpty() && !shown.contains(combo->itemText(index)))
            return combo->itemText(index);
    return {};
}

bool isRowStep(const WalkStep& step)
{
    return step.kind == WalkStep::Kind::OpenFirstRow || step.kind == WalkStep::Kind::ChooseFirstRow;
}

// Turns the window to the step's control (its tabs, its scroll areas); the control, or nullptr
// when it is not there to be used.
QWidget* turnToStep(QWidget* window, const WalkStep& step)
{
    QWidget* control = nullptr;
    if (isRowStep(step)) {
        auto* view = controlOf<QAbstractItemView>(window, step);
        control = view && rowsOf(view) > 0 ? view : nullptr;
    } else if (step.kind == WalkStep::Kind::ChooseFirstEntry) {
        auto* combo = controlOf<platform::ComboBox>(window, step);
        control = combo && !firstEntryOf(combo).isEmpty() ? combo : nullptr;
    } else if (step.kind == WalkStep::Kind::TurnTab) {
        auto* tabs = controlOf<QTabWidget>(window, step);
        control = tabs && step.page < tabs->count() && tabs->isTabEnabled(step.page) && tabs->isTabVisible(step.page) ? tabs : nullptr;
    } else
        control = controlOf<QPushButton>(window, step);
    return control && turnTo(control, window) ? control : nullptr;
}

// Uses the control the window was turned to as the step says.
void use(QWidget* control, const WalkStep& step)
{
    switch (step.kind) {
    case WalkStep::Kind::OpenFirstRow:
        doubleClickFirstRow(static_cast<QAbstractItemView*>(control));
        break;
    case WalkStep::Kind::ChooseFirstRow:
        clickFirstRow(static_cast<QAbstractItemView*>(control));
        break;
    case WalkStep::Kind::TurnTab: {
        QTabBar* bar = static_cast<QTabWidget*>(control)->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(step.page).center());
        break;
    }
    case WalkStep::Kind::ChooseFirstEntry: {
        auto* combo = static_cast<platform::ComboBox*>(control);
        pickFromList(combo, firstEntryOf(combo));
        break;
    }
    case WalkStep::Kind::Click:
        QTest::mouseClick(control, Qt::LeftButton);
        break;
    }
    QApplication::processEvents();
}

QList<QPointer<QWidget>> hiddenIn(QWidget* window);
QWidget* panelNewlyShown(const QList<QPointer<QWidget>>& hiddenBefore);
QWidget* editorNewlyShown(QWidget* window, QWidget* shown, const QList<QPointer<QWidget>>& hiddenBefore, const QList<QPointer<QPushButton>>& savesBefore);
QList<QPointer<QPushButton>> usableSaves(QWidget* window);

// Takes the step on the window; false when its control is not there to be used. With shown, the
// panel of the window the step itself showed (not the tabs turned to reach its control); with
// anEditor, the editor it showed or opened for change where that panel stores nothing.
bool take(QWidget* window, const WalkStep& step, QPointer<QWidget>* shown = nullptr, bool anEditor = false, bool* widened = nullptr)
{
    QWidget* control = turnToStep(window, step);
    if (!control)
        return false;
    const QList<QPointer<QWidget>> hidden = shown ? hiddenIn(window) : QList<QPointer<QWidget>> {};
    const QList<QPointer<QPushButton>> saves = shown && anEditor ? usableSaves(window) : QList<QPointer<QPushButton>> {};
    QPointer<QWidget> held(window);
    use(control, step);
    if (shown) {
        QWidget* plain = panelNewlyShown(hidden);
        *shown = anEditor && held ? editorNewlyShown(window, plain, hidden, saves) : plain;
        if (widened)
            *widened = *shown != plain;
    }
    return true;
}

QList<QPointer<QWidget>> hiddenIn(QWidget* window)
{
    QList<QPointer<QWidget>> hidden;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (!w->isVisible())
            hidden << w;
    return hidden;
}

// Of the parts hidden before that show now, the outermost holding the most boxes to type into;
// nullptr when none holds one.
QWidget* panelNewlyShown(const QList<QPointer<QWidget>>& hiddenBefore)
{
    QSet<QWidget*> shown;
    for (const QPointer<QWidget>& w : hiddenBefore)
        if (!w.isNull() && w->isVisible())
            shown.insert(w);
    QWidget* best = nullptr;
    qsizetype most = 0;
    for (const QPointer<QWidget>& w : hiddenBefore) {
        if (w.isNull() || !shown.contains(w) || shown.contains(w->parentWidget()))
            continue;
        const qsizetype boxes = typingBoxes(w).size();
        if (boxes > most) {
            best = w;
            most = boxes;
        }
    }
    return best;
}

QList<QPointer<QPushButton>> usableSaves(QWidget* window)
{
    QList<QPointer<QPushButton>> saves;
    for (QPushButton* save : savesShown(window))
        saves << save;
    return saves;
}

// The editor a step showed: the panel it showed where that holds a save; else the outermost part
// it showed holding one (ticks to store, no box to type into); else the part around the panel it
// showed that holds a save, short of the window (an entry whose save sits beside it); else the
// panel of a save it made usable (an EDITAR opening the record for change); else the panel it
// showed, if any.
QWidget* editorNewlyShown(QWidget* window, QWidget* shown, const QList<QPointer<QWidget>>& hiddenBefore, const QList<QPointer<QPushButton>>& savesBefore)
{
    if (shown && saveOf(shown))
        return shown;
    QSet<QWidget*> nowShown;
    for (const QPointer<QWidget>& w : hiddenBefore)
        if (!w.isNull() && w->isVisible())
            nowShown.insert(w);
    for (QWidget* w : std::as_const(nowShown))
        if (!nowShown.contains(w->parentWidget()) && saveOf(w))
            return w;
    for (QWidget* w = shown ? shown->parentWidget() : nullptr; w && w != window; w = w->parentWidget())
        if (saveOf(w))
            return w;
    for (QPushButton* save : savesShown(window))
        if (!savesBefore.contains(save))
            return panelLeftBy(save, window);
    return shown;
}

QString panelNameOf(const QWidget* panel)
{
    for (const QWidget* w = panel; w; w = w->parentWidget())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(u"qt_"_s))
            return w->objectName();
    return u"?"_s;
}

} // namespace

std::string FoundPanel::describe() const
{
    QString text = window;
    for (const WalkStep& step : steps) {
        const QString control = step.name.isEmpty() ? u"#"_s + QString::number(step.index) : step.name;
        switch (step.kind) {
        case WalkStep::Kind::OpenFirstRow:
            text += u" ⇒ first row of "_s + control;
            break;
        case WalkStep::Kind::ChooseFirstRow:
            text += u" ⇢ first row chosen in "_s + control;
            break;
        case WalkStep::Kind::TurnTab:
            text += u" ⇥ tab "_s + QString::number(step.page) + u" of "_s + control;
            break;
        case WalkStep::Kind::ChooseFirstEntry:
            text += u" ⇢ first entry chosen in "_s + control;
            break;
        case WalkStep::Kind::Click:
            text += u" → "_s + control;
            break;
        }
    }
    return (text + u" ["_s + shownPanel + u"]"_s).toStdString();
}

PanelWalk::PanelWalk(WindowOpener open, QMdiArea* area)
    : m_open(std::move(open))
    , m_area(area)
{
}

bool PanelWalk::leftAlone(const QAbstractButton* button)
{
    // What writes, deletes, prints, sends or makes a file, and the ways out, which other tests
    // walk; every other button only shows, fills or looks something up. A caption the user cannot
    // read says nothing of what the button does: it is left alone too.
    static const QStringList doers { u"SALV"_s, u"GRAV"_s, u"EXCLU"_s, u"APAG"_s, u"REMOV"_s, u"DELET"_s, u"IMPRIM"_s,
        u"GERA"_s, u"EXPORT"_s, u"ENVI"_s, u"TRANSMIT"_s, u"CANCEL"_s, u"ESTORN"_s, u"CONFIRM"_s, u"FINALIZ"_s,
        u"ENCERR"_s, u"FATUR"_s, u"EMITIR"_s, u"VOLTAR"_s, u"FECHAR"_s, u"SAIR"_s };
    static const QStringList marks { u"←"_s, u"✕"_s, u"×"_s, u"X"_s };
    const QString caption = walkCaptionOf(button);
    if (caption.isEmpty() || marks.contains(caption))
        return true;
    if (auto* push = qobject_cast<const QPushButton*>(button); push && push->menu())
        return true;
    return std::any_of(doers.begin(), doers.end(), [&caption](const QString& doer) { return caption.contains(doer); });
}

namespace {

// Closes the window whatever it holds, as at log-off.
void closeFrame(QMdiSubWindow* frame)
{
    platform::closeDroppingWork(frame);
}

} // namespace

void PanelWalk::closeAll()
{
    for (QMdiSubWindow* frame : m_area->subWindowList()) {
        QPointer<QMdiSubWindow> held(frame);
        closeFrame(frame);
        // A window that stays while a change is in progress (the invoice with an item open) goes
        // all the same, as at log-off: the next opening makes it afresh.
        if (held && !held->isHidden()) {
            held->hide();
            m_area->removeSubWindow(held);
            held->deleteLater();
        }
    }
    // A window the menu opens on its own (the account search) closes too, and the main window
    // is the active one again, as the user left it.
    QWidget* main = m_area->window();
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top == main || !top->isVisible())
            continue;
        if (auto* form = qobject_cast<platform::FormBase*>(top))
            form->closeWindow();
        else
            top->close();
    }
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (QApplication::activeWindow() != main)
        QApplication::setActiveWindow(main);
}

QWidget* PanelWalk::replay(const QString& window, const std::vector<WalkStep>& steps, QPointer<QWidget>* shownByLast)
{
    closeAll();
    AnswersNo answers;
    QPointer<QWidget> opened = m_open(window);
    if (opened.isNull() || !opened->isVisible())
        return nullptr;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const bool last = i + 1 == steps.size();
        if (!take(opened, steps[i], last ? shownByLast : nullptr, m_everyEditor) || opened.isNull() || !opened->isVisible())
            return nullptr;
    }
    return opened;
}

QWidget* PanelWalk::reach(const FoundPanel& panel, QPointer<QWidget>& shownPanel)
{
    shownPanel = nullptr;
    QWidget* window = replay(panel.window, panel.steps, &shownPanel);
    if (window && panel.steps.empty())
        shownPanel = window;
    // A window the program keeps between openings may show the panel already (the invoice's
    // item editor left open): the steps then show nothing new, and the panel is the one named.
    if (window && !shownPanel) {
        auto* named = window->findChild<QWidget*>(panel.shownPanel);
        if (named && named->isVisible())
            shownPanel = named;
    }
    return window;
}

QWidget* PanelWalk::retake(QWidget* window, const FoundPanel& panel)
{
    if (panel.steps.empty() || !window || !window->isVisible())
        return nullptr;
    AnswersNo answers;
    QPointer<QWidget> shown;
    return take(window, panel.steps.back(), &shown, m_everyEditor) ? shown.data() : nullptr;
}

namespace {

// The controls a user could use at this point, by the step that takes them.
struct Offered {
    std::vector<WalkStep> steps;
    QSet<QString> ids;
};

Offered offeredIn(QWidget* window, bool everyEditor)
{
    Offered offered;
    const auto offer = [&offered](const WalkStep& step) {
        offered.ids.insert(idOf(step));
        offered.steps.push_back(step);
    };
    for (QAbstractItemView* view : listsOf(window)) {
        if (rowsOf(view) > 0 && reachable(view, window)) {
            if (everyEditor)
                offer(stepTo(window, view, WalkStep::Kind::ChooseFirstRow));
            offer(stepTo(window, view, WalkStep::Kind::OpenFirstRow));
        }
    }
    for (QPushButton* button : window->findChildren<QPushButton*>())
        if (!PanelWalk::leftAlone(button) && reachable(button, window))
            offer(stepTo(window, button, WalkStep::Kind::Click));
    for (platform::ComboBox* chooser : everyEditor ? window->findChildren<platform::ComboBox*>() : QList<platform::ComboBox*> {})
        if (platform::marksNoWork(chooser) && reachable(chooser, window) && !firstEntryOf(chooser).isEmpty())
            offer(stepTo(window, chooser, WalkStep::Kind::ChooseFirstEntry));
    for (QTabWidget* tabs : everyEditor ? window->findChildren<QTabWidget*>() : QList<QTabWidget*> {}) {
        if (!reachable(tabs, window))
            continue;
        for (int page = 0; page < tabs->count(); ++page) {
            if (page == tabs->currentIndex() || !tabs->isTabEnabled(page) || !tabs->isTabVisible(page) || !holdsASave(tabs->widget(page)))
                continue;
            WalkStep step = stepTo(window, tabs, WalkStep::Kind::TurnTab);
            step.page = page;
            offer(step);
        }
    }
    return offered;
}

// What the state the step leads to was offered before: all the window offered where it was
// taken, but the choosers made after the one whose entry it chose, which a user then chooses in
// turn (the warehouse on the other side of a transfer).
QSet<QString> offeredBeforeNext(const Offered& offered, const WalkStep& taken)
{
    QSet<QString> before = offered.ids;
    if (taken.kind != WalkStep::Kind::ChooseFirstEntry)
        return before;
    bool after = false;
    for (const WalkStep& step : offered.steps) {
        if (after && step.kind == WalkStep::Kind::ChooseFirstEntry)
            before.remove(idOf(step));
        after = after || idOf(step) == idOf(taken);
    }
    return before;
}

// How deep the walk opens records: a record of the window's list, then one of the lists it shows
// (the quotation's lines, the invoice's items).
constexpr int kRecordDepth = 2;

// Closes what opened beside the window since frames and tops were taken (a search window a
// click opened): no panel of this one.
void closeOpenedBeside(QWidget* window, QMdiArea* area, const QList<QMdiSubWindow*>& frames, const QWidgetList& tops)
{
    for (QMdiSubWindow* frame : area->subWindowList())
        if (!frames.contains(frame) && frame->widget() != window)
            closeFrame(frame);
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && !tops.contains(top))
            top->close();
}

} // namespace

void PanelWalk::visitPanel(const PanelVisit& visit, const FoundPanel& panel, QWidget* window, QWidget* shownPanel)
{
    if (!visit || !window || !shownPanel)
        return;
    const auto frames = m_area->subWindowList();
    const auto tops = QApplication::topLevelWidgets();
    {
        AnswersNo answers;
        visit(panel, window, shownPanel);
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }
    closeOpenedBeside(window, m_area, frames, tops);
}

void PanelWalk::walkWindow(const QString& name, std::vector<FoundPanel>& found, const PanelVisit& visit)
{
    found.push_back({ name, {}, name });
    if (visit) {
        QPointer<QWidget> opened = replay(name, {}, nullptr);
        visitPanel(visit, found.back(), opened, opened);
    }
    QSet<QString> known;
    struct State {
        std::vector<WalkStep> steps;
        QSet<QString> offeredBefore;
        // Reached by a move only the reach of every editor takes.
        bool onlyForEveryEditor = false;
        // The clicks taken again here, having shown nothing before.
        QSet<QString> again;
    };
    std::vector<State> states { State {} };
    for (std::size_t s = 0; s < states.size(); ++s) {
        const State state = states[s];
        QPointer<QWidget> window = replay(name, state.steps, nullptr);
        if (window.isNull())
            continue;
        const Offered offered = offeredIn(window, m_everyEditor);
        // Clicks that showed nothing leave the window as it was for the next; any other step
        // takes a window opened afresh.
        bool fresh = true;
        // Reaching every editor, the clicks that showed nothing here are taken again on the
        // records this state leads to.
        QSet<QString> showedNothing;
        for (const WalkStep& step : offered.steps) {
            if (state.offeredBefore.contains(idOf(step)))
                continue;
            if (window.isNull() || !window->isVisible() || !fresh) {
                window = replay(name, state.steps, nullptr);
                fresh = true;
                if (window.isNull())
                    break;
            }
            std::vector<WalkStep> steps = state.steps;
            steps.push_back(step);
            const bool wasFresh = fresh;
            const auto frames = m_area->subWindowList();
            const auto tops = QApplication::topLevelWidgets();
            QPointer<QWidget> shownPanel;
            bool widened = false;
            const bool onlyForEveryEditor = state.onlyForEveryEditor || state.again.contains(idOf(step))
                || step.kind == WalkStep::Kind::ChooseFirstRow || step.kind == WalkStep::Kind::TurnTab
                || step.kind == WalkStep::Kind::ChooseFirstEntry;
            const QList<QAbstractItemView*> lists = listsOf(window);
            QList<int> rows;
            for (QAbstractItemView* list : lists)
                rows << rowsOf(list);
            {
                AnswersNo answers;
                if (!take(window, step, &shownPanel, m_everyEditor, &widened))
                    continue;
                if (QWidget* popup = QApplication::activePopupWidget())
                    popup->close();
                if (window.isNull() || !window->isVisible())
                    shownPanel = nullptr;
            }
            // A click that filled an empty list (a search) leads to its records.
            bool filled = false;
            for (qsizetype i = 0; !window.isNull() && i < lists.size(); ++i)
                filled = filled || (rows[i] == 0 && listsOf(window).contains(lists[i]) && rowsOf(lists[i]) > 0);
            // A window the click opened beside it (a search) is no panel of this one.
            closeOpenedBeside(window, m_area, frames, tops);
            if (shownPanel) {
                fresh = false;
                const QString shown = panelNameOf(shownPanel);
                const QString id = idOf(step) + u'>' + shown;
                // Found after clicks that seemed to show nothing: kept only if its steps show it
                // in a window opened afresh.
                if (!known.contains(id) && !wasFresh) {
                    QPointer<QWidget> again;
                    window = replay(name, steps, &again);
                    if (again.isNull())
                        continue;
                    shownPanel = again;
                }
                if (!known.contains(id)) {
                    known.insert(id);
                    found.push_back({ name, steps, shown, onlyForEveryEditor || widened });
                    visitPanel(visit, found.back(), window, shownPanel);
                }
            }
            if (step.kind == WalkStep::Kind::ChooseFirstRow || step.kind == WalkStep::Kind::ChooseFirstEntry)
                fresh = false;
            if (m_everyEditor && step.kind == WalkStep::Kind::Click && !shownPanel && !filled)
                showedNothing.insert(idOf(step));
            if (step.kind == WalkStep::Kind::OpenFirstRow || (filled && !shownPanel)) {
                fresh = false;
                const auto depth = std::count_if(steps.begin(), steps.end(), isRowStep);
                if (depth <= kRecordDepth)
                    states.push_back({ steps, offeredBeforeNext(offered, step), onlyForEveryEditor, {} });
            }
        }
        // The states this one leads to were pushed before all its steps were taken.
        for (std::size_t next = s + 1; next < states.size(); ++next)
            if (states[next].steps.size() == state.steps.size() + 1
                && std::equal(state.steps.begin(), state.steps.end(), states[next].steps.begin(),
                    [](const WalkStep& a, const WalkStep& b) { return idOf(a) == idOf(b); }))
            {
                states[next].offeredBefore.subtract(showedNothing);
                states[next].again = showedNothing;
            }
    }
    closeAll();
}

std::vector<FoundPanel> PanelWalk::walk(const QStringList& windows, const PanelVisit& visit)
{
    std::vector<FoundPanel> found;
    for (const QString& name : windows)
        walkWindow(name, found, visit);
    return found;
}

QList<QPushButton*> waysOutShown(QWidget* window)
{
    static const QStringList ways { u"VOLTAR"_s, u"FECHAR"_s, u"FECHAR JANELA"_s, u"←"_s, u"✕"_s, u"×"_s };
    QList<QPushButton*> shown;
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        const QString caption = walkCaptionOf(button);
        if (ways.contains(caption) && button->isVisible() && button->isEnabled())
            shown << button;
    }
    return shown;
}

QList<QPushButton*> waysOutOf(QWidget* window, QWidget* shownPanel)
{
    QList<QPushButton*> own;
    for (QPushButton* way : waysOutShown(window))
        if (shownPanel == window || shownPanel->isAncestorOf(way))
            own << way;
    return own;
}

QList<QPushButton*> savesShown(QWidget* panel)
{
    QList<QPushButton*> shown;
    for (QPushButton* button : panel->findChildren<QPushButton*>())
        if (platform::madeFor(button, platform::ButtonAction::Save) && button->isVisible() && button->isEnabled())
            shown << button;
    return shown;
}

QPushButton* saveOf(QWidget* panel)
{
    return savesShown(panel).value(0);
}

QWidget* panelLeftBy(QWidget* button, QWidget* window)
{
    for (QWidget* w = button->parentWidget(); w && w != window; w = w->parentWidget())
        if (!typingBoxes(w).isEmpty())
            return w;
    return window;
}

} // namespace testing_support
