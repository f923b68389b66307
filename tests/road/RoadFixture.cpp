/*
 * Drives the program's main window as a clerk's mouse and keyboard would, so that the road tests
 * go through menus, boxes and lists and not through the code behind them. SetUp logs in, registers
 * the windows and shows the main window; the helpers then find a control by name or caption, check
 * that it can be used, and click or type. Answers to message, input and file boxes are queued in
 * m_dialogs before the action that raises the box. Reports run from a second main window, built at
 * the first print and dropped in TearDown. Most helpers record a test failure and return false or
 * null where they can't go on, so a caller has to check the result.
 */
#include "RoadFixture.h"

#include "DemoLogin.h"
#include "ScreenCheck.h"
#include "WindowDriver.h"

#include "app/EveryWindow.h"
#include "partners/ui/Form_ENTIDADE_PESQUISA.h"
#include "platform/data/Database.h"
#include "platform/reports/ReportContent.h"
#include "platform/reports/ReportLayout.h"
#include "platform/reports/ReportRenderer.h"
#include "platform/reports/ui/ReportPreview.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/ScriptedDialogs.h"
#include "common/LoginAccess.h"
#include "common/ui/desk/SearchWindowRegistry.h"
#include "shell/MainMenuEntries.h"
#include "shell/ReportMenuDates.h"
#include "shell/ui/MDI.h"
#include "shell/ui/ReportLauncher.h"
#include "shell/ui/ReportMenu.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QFile>

#include <algorithm>

namespace testing_support {

using namespace Qt::StringLiterals;

namespace {

// Queued events are run before it returns, so what the click posted is done when the caller looks
// at the window.
void press(QAbstractButton* button)
{
    // A check box answers on its box and text, at the left of however wide it is laid out.
    const bool check = qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button);
    QTest::mouseClick(button, Qt::LeftButton, {}, check ? QPoint(8, button->height() / 2) : button->rect().center());
    QApplication::processEvents();
}

// A click into the box (the box left before loses the focus to it as to a hand), its text
// selected and typed over.
void typeOver(QLineEdit* box, const QString& text)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    box->selectAll();
    // Emptied before typing, so nothing of the old text is left when the new one is shorter; an
    // empty text simply leaves the box empty.
    box->del();
    typeKeys(box, text);
}

} // namespace

// The main window is built on the registry before SetUp registers the windows in it, hence the
// refreshEntries() there.
Road::Road()
    : m_main(m_registry, desk::searchWindowRegistry())
{
}

// Defaulted here, where the includes make shell::MDI a complete type, as deleting the window held
// in m_menus requires.
Road::~Road() = default;

// A failed ASSERT ends SetUp early and GoogleTest then skips the test's body but still runs
// TearDown, which therefore must not count on anything done here.
void Road::SetUp()
{
    // The day is fixed at 10 March 2026, so the run does not depend on the date of the machine.
    m_company = logInToTheDemo(m_run, QDate(2026, 3, 10));
    ASSERT_GT(m_company, 0);

    // Registration comes before the refresh and the refresh before show(), so the menu is brought
    // up to date with the windows known and the login done.
    app::registerEveryWindow(m_registry, desk::searchWindowRegistry());
    m_main.refreshEntries();
    m_area = m_main.area();
    m_main.resize(kScreenWidth, kScreenHeight);
    m_main.show();
    // The clerk's window: focus moves and their handlers as on a desk.
    QApplication::setActiveWindow(&m_main);
    // Qt gives keyboard focus only within the active window. Without this wait the first clicks
    // could leave a box unfocused, its focus handlers unrun, and leave() would fail.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_main));
    QApplication::processEvents();
}

void Road::TearDown()
{
    // The report window goes while the login still stands. Most tests never print; reset() on an
    // empty pointer does nothing.
    m_menus.reset();
    // The login kind is set through a free function and not held by the fixture, so it is put back
    // for the next test.
    common::setLoginKind(common::LoginKind::None);
}

// Text or null that does not convert gives 0, which registerPartner reads as "no such row".
qint64 Road::number(const QString& sql, const QVariantList& params) { return db().scalar(sql, params).toLongLong(); }

QWidget* Road::open(const QString& name)
{
    // The menu's path to the window's entry, from the menu bar down.
    QStringList path;
    // The first window entry with this target wins, so a window that stands in two menus is opened
    // through the one listed first.
    for (const shell::MainMenuEntry& entry : shell::mainMenuEntries()) {
        if (entry.kind != shell::MenuKind::Window || entry.targetText() != name)
            continue;
        // Climbs from the entry to its top-level menu, prepending each caption: an entry C under B
        // under the top-level A gives A, B, C, the order openFromMenu walks. The climb also ends
        // when a parent is not found, and the path then starts too low for the menu bar.
        for (const shell::MainMenuEntry* e = &entry; e; e = e->isTopLevel() ? nullptr : shell::findMainMenuEntry(e->parentText()))
            path.prepend(e->captionText());
        break;
    }
    EXPECT_FALSE(path.isEmpty()) << name.toStdString() << " has no menu entry";
    return path.isEmpty() ? nullptr : openFromMenu(path);
}

// Goes down one menu level for each caption, requiring every step to be visible and enabled, and
// triggers the last one. Returns the window opened, or null with a failure recorded.
QWidget* Road::openFromMenu(const QStringList& path)
{
    const std::string where = path.join(u" > "_s).toStdString();
    QList<QAction*> choices = m_main.menuBar()->actions();
    QAction* chosen = nullptr;
    for (const QString& caption : path) {
        // The captions are compared exactly, with any mnemonic ampersand the action's text holds.
        const auto found = std::ranges::find_if(choices, [&caption](const QAction* a) { return a->text() == caption; });
        if (found == choices.end()) {
            ADD_FAILURE() << where << ": no entry \"" << caption.toStdString() << "\" in the menu";
            return nullptr;
        }
        chosen = *found;
        if (!chosen->isVisible() || !chosen->isEnabled()) {
            ADD_FAILURE() << where << ": \"" << caption.toStdString() << "\" is hidden or disabled";
            return nullptr;
        }
        if (QMenu* menu = chosen->menu()) {
            // Opening a module's menu checks the user's right to it, as the click on it does.
            emit menu->aboutToShow();
            QApplication::processEvents();
            // Read only after aboutToShow has been handled, so entries the handler changed, hid or
            // disabled are seen as they now stand.
            choices = menu->actions();
        } else {
            // An entry without a menu has nothing below it. Clearing the choices makes a further
            // caption in the path fail, where it could otherwise match a neighbour on the same
            // level.
            choices.clear();
        }
    }
    // The action's object name is the key to its menu entry. An empty path leaves nothing chosen
    // and ends in the failure below.
    const shell::MainMenuEntry* entry = chosen ? shell::findMainMenuEntry(chosen->objectName()) : nullptr;
    if (!entry || entry->kind != shell::MenuKind::Window || !chosen->isEnabled()) {
        ADD_FAILURE() << where << " opens no window";
        return nullptr;
    }
    chosen->trigger();
    QApplication::processEvents();
    QWidget* window = nullptr;
    // Looked up by object name and not by which frame is active, so a window that was already open
    // is found too.
    for (QMdiSubWindow* frame : m_area->subWindowList()) {
        if (frame->widget() && frame->widget()->objectName() == entry->targetText())
            window = frame->widget();
    }
    // A window named otherwise than its entry's target: the one the menu just brought forward.
    if (!window && m_area->activeSubWindow())
        window = m_area->activeSubWindow()->widget();
    // The messages shown so far go into the failure, since a box the program raised may tell why
    // no window came.
    EXPECT_NE(window, nullptr) << where << ": " << messages().join(u" | "_s).toStdString();
    if (window) {
        EXPECT_TRUE(window->isVisible()) << where;
        EXPECT_TRUE(showsNoInternalNames(window)) << where;
    }
    return window;
}

bool Road::checkUsable(QWidget* window, QWidget* control, const QString& name)
{
    return usableAsSeen(window, control, name);
}

// True says that the click was delivered, not that the program did what the button is for; the
// caller checks that by messages or stored data.
bool Road::clickOn(QWidget* window, const QString& name)
{
    auto* button = usable<QAbstractButton>(window, name);
    if (!button)
        return false;
    press(button);
    return true;
}

// Finds the one visible, enabled control with this caption, among those the kind test accepts and,
// if given, inside the part named by within. The test is a plain function pointer, so the lambdas
// passed here cannot capture anything.
QWidget* Road::captioned(QWidget* window, const QString& caption, bool (*kind)(QWidget*), const QString& within)
{
    QWidget* part = window;
    // A part that does not exist gives null, hence an empty search and a recorded failure, not a
    // search of the whole window.
    if (!within.isEmpty())
        part = window ? window->findChild<QWidget*>(within) : nullptr;
    QList<QWidget*> found;
    for (QWidget* control : part ? part->findChildren<QWidget*>() : QList<QWidget*>()) {
        // Controls on a tab page not shown are hidden relative to the window, so the same caption
        // on another tab does not count as a second match.
        if (!kind(control) || !control->isVisibleTo(window) || !control->isEnabled())
            continue;
        const auto* button = qobject_cast<QAbstractButton*>(control);
        // A button may show only a picture, so its tooltip counts as its caption; any other
        // control is known by the label labelOf finds for it.
        const bool named = button ? (button->text() == caption || button->toolTip() == caption) : labelOf(control) == caption;
        if (named)
            found << control;
    }
    // Two matches fail as none does: taking the first could click the wrong control unnoticed.
    // Naming a part in within settles it.
    if (found.size() != 1) {
        ADD_FAILURE() << (found.isEmpty() ? "nothing usable" : "more than one control") << " captioned \"" << caption.toStdString()
                      << "\" in " << (window ? window->objectName().toStdString() : "no window");
        return nullptr;
    }
    return checkUsable(window, found.front(), found.front()->objectName()) ? found.front() : nullptr;
}

bool Road::clickCaption(QWidget* window, const QString& caption, const QString& within)
{
    QWidget* button = captioned(window, caption, [](QWidget* w) { return qobject_cast<QAbstractButton*>(w) != nullptr; }, within);
    if (button)
        press(qobject_cast<QAbstractButton*>(button));
    return button != nullptr;
}

bool Road::typeIntoLabelled(QWidget* window, const QString& label, const QString& text)
{
    // A box of its own, not the one inside an editable combo.
    QWidget* box = captioned(window, label,
        [](QWidget* w) { return qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w->parentWidget()); }, {});
    if (box)
        typeOver(qobject_cast<QLineEdit*>(box), text);
    return box != nullptr;
}

bool Road::pickLabelled(QWidget* window, const QString& label, const QString& entry)
{
    QWidget* combo = captioned(window, label, [](QWidget* w) { return qobject_cast<platform::ComboBox*>(w) != nullptr; }, {});
    if (!combo)
        return false;
    testing_support::pickFromList(qobject_cast<platform::ComboBox*>(combo), entry);
    // HasFatalFailure() covers the whole test so far, so a fatal failure recorded before this pick
    // also makes the answer false.
    return !::testing::Test::HasFatalFailure();
}

bool Road::typeInto(QWidget* window, const QString& name, const QString& text)
{
    auto* box = usable<QLineEdit>(window, name);
    if (!box)
        return false;
    typeOver(box, text);
    return true;
}

// Types into the combo's own line edit without choosing from the list, unlike pickFrom.
bool Road::typeIntoCombo(QWidget* window, const QString& name, const QString& text)
{
    auto* combo = usable<platform::ComboBox>(window, name);
    // A combo that is not editable has no line edit. That case returns false with no failure
    // recorded here, so the caller must check.
    if (!combo || !combo->lineEdit())
        return false;
    QTest::mouseClick(combo->lineEdit(), Qt::LeftButton, {}, combo->lineEdit()->rect().center());
    combo->lineEdit()->selectAll();
    combo->lineEdit()->del();
    typeKeys(combo->lineEdit(), text);
    return true;
}

bool Road::pickFrom(QWidget* window, const QString& name, const QString& entry)
{
    auto* combo = usable<platform::ComboBox>(window, name);
    if (!combo)
        return false;
    testing_support::pickFromList(combo, entry);
    return !::testing::Test::HasFatalFailure();
}

// Tabs out of the box, as its focus-out handlers expect. The box must already hold the focus,
// usually from having been typed into.
bool Road::leave(QWidget* window, const QString& name)
{
    auto* box = usable<QWidget>(window, name);
    if (!box)
        return false;
    if (!box->hasFocus()) {
        ADD_FAILURE() << name.toStdString() << " holds no focus to leave";
        return false;
    }
    // Sent to the widget that really has the focus, which can be a focus proxy of the box, as
    // hasFocus() follows proxies.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    return true;
}

QStringList Road::messages() { return messageTexts(m_dialogs); }

// With no message shown yet it gives an empty string, since back() on an empty list is undefined.
QString Road::lastMessage() { return m_dialogs->messages().empty() ? QString() : m_dialogs->messages().back().text; }

// Closes the MDI frame around the window, which asks the window first; one that refuses stays
// open. A null window, or one outside a frame, is left alone.
void Road::closeWindow(QWidget* window)
{
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window ? window->parentWidget() : nullptr))
        frame->close();
    QApplication::processEvents();
}

// The text must lie within a single row; words spread over two rows are not found.
bool Road::ReportShown::lists(const QString& text) const
{
    return std::ranges::any_of(rows, [&text](const QString& row) { return row.contains(text); });
}

// Runs a report by its menu entry's name and returns a copy of what the preview showed. The start
// and end are answers for the questions the report asks.
Road::ReportShown Road::printFromMenu(const QString& name, const QString& start, const QString& end)
{
    // Built once and kept for the later prints of the same test.
    if (!m_menus) {
        // The program's main window, for its menu entries and the period they ask.
        m_menus = std::make_unique<shell::MDI>(m_registry, desk::searchWindowRegistry());
        auto* reportMenu = new shell::ReportMenu(m_menus.get());
        m_menus->setReportRunner([reportMenu](const shell::MainMenuEntry& entry) { reportMenu->runReport(entry); });
        shell::ReportLauncher::instance().setPreviewOwner(nullptr);
    }
    ReportShown result;
    const shell::MainMenuEntry* entry = shell::findMainMenuEntry(name);
    auto* action = m_menus->findChild<QAction*>(name);
    EXPECT_TRUE(entry && action && action->isEnabled()) << name.toStdString();
    if (!entry || !action || !action->isEnabled())
        return result;
    const auto questions = shell::ReportMenuDates::questions(*entry, m_run.session().DATA_SERVIDOR);
    // The answers are queued before the trigger, because the boxes are answered while it runs. The
    // first question gets the start and any further one the end: one question uses the start
    // alone, two use both.
    for (std::size_t i = 0; i < questions.size(); ++i)
        m_dialogs->answerInput(i == 0 ? start : end);
    platform::reports::ReportPreview* preview = previewAfter([action] { action->trigger(); }, name);
    if (preview) {
        // Everything needed is copied out first, because the preview is deleted on the next line.
        result = shownIn(*preview);
        delete preview;
    }
    return result;
}

// Runs the action and returns the one preview it brought up, which the caller then owns. None or
// several is a failure; several are deleted here and null comes back.
platform::reports::ReportPreview* Road::previewAfter(const std::function<void()>& press, const QString& what)
{
    // Guarded pointers turn null if a preview is destroyed while the action runs; those are
    // dropped before counting.
    QList<QPointer<platform::reports::ReportPreview>> previews;
    const auto connection = QObject::connect(&shell::ReportLauncher::instance(), &shell::ReportLauncher::previewShown,
        [&previews](platform::reports::ReportPreview* p) { previews << p; });
    press();
    // The handler holds a reference to the local list, and the launcher outlives this call, so the
    // connection must end here.
    QObject::disconnect(connection);
    previews.removeAll(nullptr);
    EXPECT_EQ(previews.size(), 1) << what.toStdString() << ": " << messages().join(u" | "_s).toStdString();
    if (previews.size() == 1)
        return previews.front().data();
    for (const auto& preview : previews)
        delete preview.data();
    return nullptr;
}

// Turns a preview into plain text that outlives it: the cells of each row, the row as one line,
// and the notice shown in place of rows.
Road::ReportShown Road::shownIn(const platform::reports::ReportPreview& preview)
{
    ReportShown result;
    result.shown = true;
    for (const platform::reports::ReportRow& row : preview.content().rows) {
        // Group texts come first: a group "A" with the texts "1" and "2" gives three cells and the
        // line "A 1 2".
        result.cells << row.groupTexts + row.texts;
        result.rows << result.cells.back().join(u' ');
    }
    const auto& bands = preview.renderer().layout().bands();
    // A notice is taken only when there are no rows and the layout's first band is a message.
    if (result.rows.isEmpty() && !bands.empty() && bands.front().kind == platform::reports::BandKind::Message)
        result.notice = bands.front().text;
    return result;
}

bool Road::saveAsPdf(platform::reports::ReportPreview& preview, const QString& path)
{
    auto* tools = preview.findChild<QToolBar*>(u"tools"_s);
    auto* action = tools ? tools->findChild<QAction*>(u"cmd_SalvarPDF"_s) : nullptr;
    QWidget* button = action ? tools->widgetForAction(action) : nullptr;
    if (!button || !button->isVisible() || !button->isEnabled()) {
        ADD_FAILURE() << "the preview shows no usable \"Salvar PDF\"";
        return false;
    }
    // A file left from an earlier save would pass the check below even if this one wrote nothing.
    QFile::remove(path);
    m_dialogs->answerFile(path);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    QApplication::processEvents();
    QFile file(path);
    // A PDF file begins with these four bytes, so a missing, empty or other file gives false,
    // without a failure recorded here.
    return file.open(QIODevice::ReadOnly) && file.read(4) == "%PDF";
}

bool Road::tickRow(QWidget* window, const QString& list, int row)
{
    auto* view = usable<platform::ListView>(window, list);
    // Rows count from 0. The range is checked here so that a list shorter than expected is named
    // in the failure.
    if (!view || row < 0 || row >= view->rowCount()) {
        ADD_FAILURE() << list.toStdString() << " has no row " << row;
        return false;
    }
    // A row opened by a double click near its left edge got its tick on the way.
    if (view->isChecked(row))
        return true;
    return testing_support::tickRow(view, row);
}

bool Road::showTab(QWidget* window, const QString& tabs, const QString& caption)
{
    return testing_support::clickTab(window, tabs, caption);
}

// Gives the full text of the first entry that begins with start, case included, for pickFrom to
// choose.
QString Road::entryStartingWith(QWidget* window, const QString& combo, const QString& start)
{
    auto* box = window ? window->findChild<platform::ComboBox*>(combo) : nullptr;
    for (int i = 0; box && i < box->count(); ++i) {
        if (box->itemText(i).startsWith(start))
            return box->itemText(i);
    }
    // With no match the bare prefix goes back, leaving it to the pick that follows to deal with an
    // entry that is not in the list.
    return start;
}

// Registers a customer or supplier through its own window, then its main address, and returns its
// id, or 0 if it was not saved.
qint64 Road::registerPartner(const PartnerEntry& partner)
{
    QWidget* partners = open(u"Form_ENTIDADE"_s);
    EXPECT_TRUE(clickOn(partners, u"cmd_NovoRegistro"_s));
    EXPECT_TRUE(typeInto(partners, u"txt_RazaoSocial"_s, partner.name));
    // Queued ahead of the typing, since no line here gets to run while the question is on screen.
    m_dialogs->answerMessage(platform::DialogAnswer::No); // "Deseja pesquisar as informações desse CNPJ na Internet ?"
    EXPECT_TRUE(typeInto(partners, u"txt_CNPJ"_s, partner.cnpj));
    EXPECT_TRUE(clickOn(partners, partner.customer ? u"chk_Cliente"_s : u"chk_Fornecedor"_s));
    EXPECT_TRUE(clickOn(partners, u"cmd_SalvarEntidade"_s));
    const QString role = partner.customer ? u"Tipo_Cliente"_s : u"Tipo_Fornecedor"_s;
    // A column name cannot be a bound parameter, so the role is joined into the text; it is one of
    // the two literals above, and the values are bound.
    const qint64 id = number(u"SELECT ID_ENTIDADE FROM ENTIDADE WHERE RazaoSocial = ? AND "_s + role + u" = ? AND EXCLUIDO = ?"_s,
        { partner.name, true, false });
    if (id <= 0) {
        ADD_FAILURE() << partner.name.toStdString() << " was not saved: " << messages().join(u" | "_s).toStdString();
        closeWindow(partners);
        return 0;
    }
    // Its main address, which the window asks for once the partner is saved.
    EXPECT_EQ(lastMessage(), u"Cadastre o Endereço Principal."_s);
    EXPECT_TRUE(showTab(partners, u"SSTab1"_s, u"Endereços"_s));
    EXPECT_TRUE(clickOn(partners, u"cmd_add_endereco"_s));
    EXPECT_TRUE(pickFrom(partners, u"cbo_TipoEndereco"_s, u"Principal"_s));
    // Without a CEP no answer is queued either: left over, it could be given to a later, unrelated
    // question.
    if (!partner.cep.isEmpty()) {
        m_dialogs->answerMessage(platform::DialogAnswer::No); // "Deseja pesquisar esse CEP na Internet ?"
        EXPECT_TRUE(typeInto(partners, u"txt_CEP"_s, partner.cep));
    }
    // Country, state and city are picked in this order, and each list is read only at its own
    // line, so it is seen as the pick before left it.
    EXPECT_TRUE(pickFrom(partners, u"cbo_Pais"_s, entryStartingWith(partners, u"cbo_Pais"_s, u"BRASIL"_s)));
    EXPECT_TRUE(pickFrom(partners, u"cbo_UF"_s, entryStartingWith(partners, u"cbo_UF"_s, partner.uf)));
    EXPECT_TRUE(pickFrom(partners, u"cbo_Municipio"_s, entryStartingWith(partners, u"cbo_Municipio"_s, partner.city)));
    EXPECT_TRUE(typeInto(partners, u"txt_Logradouro"_s, partner.street));
    EXPECT_TRUE(typeInto(partners, u"txt_Numero"_s, partner.number));
    EXPECT_TRUE(typeInto(partners, u"txt_Bairro"_s, partner.district));
    EXPECT_TRUE(clickOn(partners, u"cmd_SalvarEndereco"_s));
    const auto address = db().selectOne(u"SELECT E.UF, C.Cod_Cidade FROM ENTIDADE_ENDERECO A JOIN ESTADOS E ON E.ID_ESTADO = A.ID_ESTADO "
                                        "JOIN CIDADES C ON C.ID_CIDADE = A.ID_CIDADE "
                                        "WHERE A.ID_ENTIDADE = ? AND A.TIPO_END = ? AND A.EXCLUIDO = ?"_s,
        { id, u"Principal"_s, false });
    EXPECT_TRUE(address) << messages().join(u" | "_s).toStdString();
    // EXPECT does not stop the test, so the row is tested again before it is read.
    if (address) {
        EXPECT_EQ(address->text(u"UF"_s), partner.uf);
        // The city was picked by the start of its name, and another name may begin alike; the code
        // shows that the right one was stored.
        EXPECT_EQ(address->text(u"Cod_Cidade"_s), partner.cityCode);
    }
    closeWindow(partners);
    // The id is returned even when an address check failed, as those failures are already recorded
    // and the partner exists.
    return id;
}

// Picks a partner by name through the search window that the given button opens. It also checks,
// from the second call on, how the search reopens, by what the call before left in m_searchedLast
// and m_pickedLast.
bool Road::choosePartner(QWidget* window, const QString& button, const QString& name)
{
    if (!clickOn(window, button))
        return false;
    QWidget* search = desk::searchWindowRegistry().instance(u"Form_ENTIDADE_PESQUISA"_s, &m_main);
    if (!search || !search->isVisible()) {
        ADD_FAILURE() << "the partner search did not open from " << button.toStdString();
        return false;
    }
    auto* box = usable<QLineEdit>(search, u"txt_pesquisaentidade"_s);
    auto* list = usable<platform::ListView>(search, u"lstv_Entidades_busca"_s);
    if (!box || !list)
        return false;
    // It reopens as it was left (the README's step 3): the text typed last, and the row picked
    // last still selected unless a partner was saved since.
    m_searchReopenedOn = list->currentKey();
    if (!m_searchedLast.isEmpty()) {
        EXPECT_EQ(box->text(), m_searchedLast) << "the search reopened without the text typed last";
        EXPECT_TRUE(m_searchReopenedOn == 0 || m_searchReopenedOn == m_pickedLast)
            << "the search reopened on partner " << m_searchReopenedOn << ", neither none nor the one picked last";
    }
    // Its box cleared first (Ctrl+A, Delete), as the README says for every search, then the
    // name typed: the list then has no row selected until the double click.
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    // Cleared by keys and not by clear(): a QLineEdit emits textEdited only for a user's edits, so
    // handlers on it run as they would for the clerk.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    if (!box->text().isEmpty()) {
        ADD_FAILURE() << "Ctrl+A and Delete left \"" << box->text().toStdString() << "\" in the partner search";
        return false;
    }
    typeKeys(box, name);
    auto* finder = qobject_cast<partners::Form_ENTIDADE_PESQUISA*>(search);
    // The list is read only once no search is pending; sooner it could still hold the rows of an
    // earlier text.
    if (!finder || !QTest::qWaitFor([finder] { return !finder->searchPending(); })) {
        ADD_FAILURE() << "the partner search did not answer";
        return false;
    }
    EXPECT_EQ(list->currentRow(), -1) << "a row left selected after the search's box was cleared";
    const int row = rowWith(list, 1, name);
    if (row < 0) {
        ADD_FAILURE() << name.toStdString() << " not in the partner search: " << column(list, 1).join(u" | "_s).toStdString();
        return false;
    }
    m_searchedLast = name;
    // The key is taken before the double click, after which the list may no longer stand as it
    // did.
    m_pickedLast = list->key(row);
    doubleClickRow(list, row);
    // Back to the window that asked, as the user's next click there does.
    QApplication::setActiveWindow(window->window());
    QApplication::processEvents();
    return true;
}

} // namespace testing_support
