/*
 * Brings up the main window for a logged-in user over a test database, and gives tests the means
 * to open, press, type into and close its windows. SetUp fills the registries and the session's
 * login before it builds the main window from them, and open then goes through that window.
 * Screens adds two checks on top: panels opened one by one from a list of cases, and a walk over
 * the menu's windows after documents have been stored for them. The free functions find controls
 * and send input, then run pending events so that the next step sees the result.
 */
#include "ScreensFixture.h"

#include "ScreenCheck.h"
#include "ScreensDocuments.h"

#include "app/EveryWindow.h"
#include "common/LoginAccess.h"
#include "platform/widgets/FramedWindow.h"
#include "platform/data/Database.h"
#include "platform/widgets/FormBase.h"
#include "shell/MainMenuEntries.h"
#include "shell/ui/MDI.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>
#include <QWindow>

namespace testing_support {

using namespace Qt::StringLiterals;

ScreensFixture::ScreensFixture() = default;
ScreensFixture::~ScreensFixture() = default;

// The order matters: registries, then session and login, then the main window. The company row
// carries its entity's key, so the entity is inserted first.
void ScreensFixture::SetUp()
{
    app::registerEveryWindow(m_windows, m_searches);

    // A fixed day keeps the session's date the same on any run; code that asks QDate::currentDate
    // still gets the real one.
    m_run.session().DATA_SERVIDOR = QDate(2025, 3, 14);
    common::LoginState& login = m_run.session().login;
    login.ID_USUARIO_LOGADO = m_run.db().insert(u"USUARIOS"_s, u"ID_USUARIO"_s,
                                                {{u"Usuario"_s, u"ana"_s}, {u"SenhaHash"_s, u"-"_s}, {u"Master"_s, true}});
    login.USUARIO_LOGADO = u"ana"_s;
    login.ID_ENTIDADE_EMPRESA_LOGADA = m_run.db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s,
                                                         {{u"RazaoSocial"_s, u"Alfa Ltda"_s}, {u"Fantasia"_s, u"Alfa"_s}});
    login.ID_EMPRESA_LOGADA = m_run.db().insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, {{u"ID_ENTIDADE"_s, login.ID_ENTIDADE_EMPRESA_LOGADA}});
    common::setLoginKind(common::LoginKind::User);

    m_mdi = std::make_unique<shell::MDI>(m_windows, m_searches);
    m_mdi->showLoggedIn();
    // The smallest screen the program supports, whatever the test platform's screen is.
    m_mdi->showNormal();
    m_mdi->setGeometry(0, 0, kScreenWidth, kScreenHeight);
    QApplication::processEvents();
}

// The main window goes while the login it was shown with still stands. The login kind is not held
// by the fixture, so it is set back here or the next test would begin logged in.
void ScreensFixture::TearDown()
{
    m_mdi.reset();
    common::setLoginKind(common::LoginKind::None);
}

QWidget* ScreensFixture::open(const QString& name)
{
    QWidget* window = m_mdi->openWindow(name);
    QApplication::processEvents();
    return window;
}

// The window is handed back through the reference even when a later step fails, so the caller can
// still close it. A null result has already been reported as a failure.
QLineEdit* ScreensFixture::openOnANewRecord(const QString& name, QPointer<QWidget>& window, const QString& typed)
{
    window = open(name);
    EXPECT_FALSE(window.isNull()) << name.toStdString();
    if (window.isNull())
        return nullptr;
    QPushButton* add = addButton(window);
    EXPECT_NE(add, nullptr) << name.toStdString();
    if (!add)
        return nullptr;
    pressAtItsMiddle(add);
    // Searched only after the button was pressed, since a new record may enable boxes that were
    // locked before. value(0) gives null for an empty list, where indexing would be out of range.
    QLineEdit* box = typingBoxes(window).value(0);
    EXPECT_NE(box, nullptr) << name.toStdString();
    if (!box)
        return nullptr;
    pressAtItsMiddle(box);
    if (!typed.isEmpty())
        typeIntoTheFront(typed);
    return box;
}

// A FormBase closes itself, another widget held in a sub-window is closed through its frame, and
// the rest by a plain close. Null is accepted, so a test may call it after a failed open.
void ScreensFixture::close(QWidget* window)
{
    if (!window)
        return;
    // The test is done with the window: whatever was typed goes, as at log-off.
    if (auto* form = qobject_cast<platform::FormBase*>(window))
        form->closeWindow();
    else if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        platform::closeDroppingWork(frame);
    else
        window->close();
    QApplication::processEvents();
}

void Screens::expectPanelsOpenUsable(const std::vector<PanelCase>& panels, Warnings warnings)
{
    for (const PanelCase& panel : panels) {
        const QString picture = QString::fromLatin1(panel.window) + u"-"_s + QString::fromLatin1(panel.picture);
        SCOPED_TRACE(picture.toStdString());
        // Made anew for each panel, so a message told by one panel is not counted against the
        // next.
        platform::ScopedDialogs dialogs;
        QPointer<QWidget> window = open(QString::fromLatin1(panel.window));
        // Ends the whole function, so the remaining panels go unchecked; the EXPECT checks below
        // let the run continue.
        ASSERT_FALSE(window.isNull());
        EXPECT_TRUE(panel.opens(window));
        QApplication::processEvents();
        for (const platform::MessageRequest& told : dialogs->messages())
            EXPECT_TRUE(warnings == Warnings::Expected || told.icon != platform::MessageIcon::Critical) << told.text.toStdString();
        for (const char* name : panel.firstBoxes)
            EXPECT_TRUE(inViewAsOpened(window, QString::fromLatin1(name)));
        for (const char* button : panel.buttons)
            EXPECT_TRUE(inViewAsOpened(window, QString::fromLatin1(button)));
        // Checked before fillTypicalValues writes over the boxes. The texts are read as UTF-8
        // because stored values may carry accents, while control names are plain Latin-1.
        for (const auto& [name, text] : panel.stored)
            EXPECT_TRUE(showsWhole(window, QString::fromLatin1(name), QString::fromUtf8(text)));
        fillTypicalValues(window);
        checkScreen(window, u"opening-"_s + picture);
        for (const char* button : panel.buttons)
            EXPECT_TRUE(usableOnScreen(window, QString::fromLatin1(button)));
        close(window);
    }
}

// Keeps the menu's order. A window is listed when either registry has it, and two entries with the
// same target give one name.
QStringList Screens::menuWindows() const
{
    QStringList names;
    for (const shell::MainMenuEntry& entry : shell::mainMenuEntries())
        if (entry.kind == shell::MenuKind::Window && !names.contains(entry.targetText())
            && (m_windows.hasWindow(entry.targetText()) || m_searches.hasWindow(entry.targetText())))
            names << entry.targetText();
    return names;
}

// The opener reads m_walkedInvoice when a window is opened, not when the walk is made, so a walk
// created before the documents are stored still shows the invoice. It captures the fixture, so the
// walk must not outlive it.
PanelWalk Screens::panelWalk()
{
    return PanelWalk(
        [this](const QString& name) {
            QWidget* window = open(name);
            // The invoice window is where the invoices' list opens a stored invoice; opened from
            // the menu it holds none, and its items list would hold nothing to walk.
            if (window && m_walkedInvoice && showInvoice(window, m_walkedInvoice))
                QApplication::processEvents();
            return window;
        },
        m_mdi->area());
}

std::vector<FoundPanel> Screens::walkEveryPanel(PanelWalk& walk, const PanelVisit& visit)
{
    return walkPanelsOf(walk, menuWindows(), visit);
}

// The documents are stored before the first window opens, so the lists have rows to show. A second
// call in the same test stores a second set.
std::vector<FoundPanel> Screens::walkPanelsOf(PanelWalk& walk, const QStringList& windows, const PanelVisit& visit)
{
    const common::LoginState& login = m_run.session().login;
    m_walkedInvoice = storeEveryDocument(m_run.db(), login.ID_EMPRESA_LOGADA, login.ID_USUARIO_LOGADO, m_run.session().DATA_SERVIDOR,
        walk.reachesEveryEditor());
    return walk.walk(windows, visit);
}

// bounded(26) gives 0 to 25, so the letters run from a to z, which typeIntoTheFront can send as
// they are. They differ from run to run.
QString someLetters()
{
    QString text;
    for (int i = 0; i < 8; ++i)
        text += QChar(u'a' + QRandomGenerator::global()->bounded(26));
    return text;
}

// An editable combo holds a line edit of its own, which is left out by its parent.
QList<QLineEdit*> typingBoxes(QWidget* window)
{
    QList<QLineEdit*> boxes;
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
        if (box->isVisible() && box->isEnabled() && !box->isReadOnly() && !qobject_cast<QComboBox*>(box->parentWidget()))
            boxes << box;
    }
    return boxes;
}

// The tooltip counts too, for a button that shows only a picture. The whole text must match apart
// from case: "Adicionar" does, "&Adicionar" does not.
QPushButton* addButton(QWidget* window)
{
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        if (button->isVisible() && button->isEnabled()
            && (button->text().compare(u"ADICIONAR"_s, Qt::CaseInsensitive) == 0
                || button->toolTip().compare(u"ADICIONAR"_s, Qt::CaseInsensitive) == 0))
            return button;
    }
    return nullptr;
}

// A window remembers its focused control even after that control is hidden; the key then goes to
// the window instead.
void pressEscape(QWidget* window)
{
    QWidget* focused = window->focusWidget();
    QTest::keyClick(focused && focused->isVisible() ? focused : window, Qt::Key_Escape);
    QApplication::processEvents();
}

// The click goes to the top-level window at the mapped point, so a widget covering the control
// would receive it. A failed assertion leaves only this function, and the caller carries on.
void pressAtItsMiddle(QWidget* control)
{
    ASSERT_TRUE(usableOnScreen(control)) << control->objectName().toStdString();
    const QPoint at = control->mapTo(control->window(), control->rect().center());
    QTest::mouseClick(control->window()->windowHandle(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
}

// The front window is asked for again at each character, because a key may open or close one.
// Characters outside Latin-1 become 0 in toLatin1, so pass only Latin-1 text.
void typeIntoTheFront(const QString& text)
{
    for (const QChar c : text) {
        QWindow* front = QGuiApplication::focusWindow();
        ASSERT_NE(front, nullptr) << "no window takes the keys";
        QTest::keyClick(front, c.toLatin1());
    }
    QApplication::processEvents();
}

} // namespace testing_support
