#include "shell/ui/MDI.h"

#include "common/LoginAccess.h"

#include "common/Holidays.h"
#include "common/LogOffSteps.h"
#include "common/LookupKinds.h"
#include "common/LookupRoutinesPartners.h"
#include "common/ui/WindowRoutines.h"
#include "platform/data/DatabaseError.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/DiscardableWindow.h"
#include "platform/widgets/FormBase.h"
#include "platform/widgets/FramedWindow.h"
#include "common/Configuration.h"
#include "common/ui/desk/RightsCheck.h"
#include "common/Session.h"
#include "shell/VersionNotice.h"
#include "shell/ui/MainMenu.h"
#include "common/ui/desk/SearchWindowRegistry.h"
#include "shell/ui/UpdateWindow.h"
#include "common/ui/desk/WindowOpening.h"
#include "common/ui/desk/WindowRegistry.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QScopedValueRollback>
#include <QUrl>

namespace shell {

using common::Session;
using common::currentSession;
using common::hasCurrentSession;
using common::LER_INI;
using common::GRAVAR_INI;
using desk::SearchWindowRegistry;
using desk::TEM_PERMISSAO;
using desk::WindowRegistry;
using desk::searchWindowRegistry;
using desk::windowRegistry;

namespace {

void warnBackground(const QString& text)
{
    platform::tell(text, QStringLiteral("ATENÇÃO !"), platform::MessageIcon::Exclamation);
}

} // namespace

MDI::MDI(QWidget* parent)
    : MDI(windowRegistry(), searchWindowRegistry(), parent)
{
}

MDI::MDI(WindowRegistry& windows, SearchWindowRegistry& searches, QWidget* parent)
    : QMainWindow(parent)
    , m_windows(windows)
    , m_searches(searches)
    , m_area(new QMdiArea(this))
{
    setObjectName(QStringLiteral("MDI"));
    setWindowTitle(QStringLiteral("Quintara"));
    // A window asking for another area's window gets it the menu's way, in its main window.
    desk::setWindowOpener([](QWidget* from, const QString& windowName) -> QWidget* {
        auto* mdi = qobject_cast<MDI*>(from->window());
        return mdi ? mdi->openWindow(windowName) : nullptr;
    });
    // A window whose save met a COMMIT of unknown outcome, and did not reload itself, opens
    // afresh, so that it shows what is stored.
    platform::FormBase::showStoredAfterUnknownOutcome([](platform::FormBase* window) {
        if (auto* mdi = qobject_cast<MDI*>(window->window()))
            mdi->reopenShowingStored(window);
    });
    m_area->setObjectName(QStringLiteral("MDIArea"));
    // A maximized window keeps its state to itself: the next one opened or brought forward
    // shows framed, with its own title bar.
    m_area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    // A window closed brings forward the one the clerk was in before it, not the next one opened.
    m_area->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    m_plainBackground = m_area->background();
    setCentralWidget(m_area);
    m_area->viewport()->installEventFilter(this);
    m_menu = std::make_unique<MainMenu>(
        menuBar(), MainMenu::Callbacks{[this](const MainMenuEntry& entry) { entryChosen(entry); },
                                       [this](const MainMenuEntry& title, QMenu* menu) { moduleOpening(title, menu); }});
    refreshEntries();
}

MDI::~MDI() = default;

QString MDI::captionFor(const QString& companyTradeName, const QString& user)
{
    return QStringLiteral(" | Quintara | ...::: Q U I N T A R A   E R P :::...  | ") + QStringLiteral(" EMPRESA LOGADA: ")
        + companyTradeName + QStringLiteral(" | USUÁRIO: ") + user + QStringLiteral(" |");
}

QString MDI::outdatedVersionPrefix()
{
    return QStringLiteral(" ***** VERSÃO DO SISTEMA DESATUALIZADA ***** ");
}

void MDI::carrega_listas()
{
    m_searches.preload(this);
}

void MDI::MDI_Load()
{
    m_loaded = true;
    if (!hasCurrentSession())
        return;
    Session& session = currentSession();
    const QString path =
        m_backgroundUserPath.isEmpty() ? session.configuration().CAMINHO_PLANO_FUNDO_INI : m_backgroundUserPath;
    m_background = QPixmap();
    if (!path.isEmpty() && !m_background.load(path)) {
        m_background = QPixmap();
        warnBackground(QStringLiteral("Imagem de fundo inválida ou não encontrada."));
    }
    paintBackground();

    try {
        common::CARREGA_FERIADOS(session.database());
    } catch (const platform::DatabaseError& error) {
        warnBackground(QStringLiteral("Não foi possível carregar o calendário de feriados.\n\n") + error.userText());
    }
}

void MDI::MDI_Activate()
{
    if (m_firstAccessAsked || !hasCurrentSession() || common::loginKind() != common::LoginKind::FirstAccess)
        return;
    // Asked once per login: asking at every activation would come back after each message box.
    m_firstAccessAsked = true;
    const platform::DialogAnswer answer = platform::askYesNo(
        QStringLiteral("Por ser o primeiro Acesso, não existe nenhum usuário cadastrado. Você gostaria de adicionar um "
                       "Novo Usuário agora?"),
        QStringLiteral("ATENÇÃO."));
    if (answer != platform::DialogAnswer::Yes)
        return;
    if (const MainMenuEntry* users = findMainMenuEntry(QStringLiteral("Usuarios")); !users || !isAvailable(*users))
        return;
    if (!TEM_PERMISSAO(QStringLiteral("Master")))
        return;
    if (QWidget* window = openWindow(QStringLiteral("form_Usuarios"))) {
        if (auto* add = window->findChild<QAbstractButton*>(QStringLiteral("cmd_Add")))
            add->click();
    }
}

void MDI::refreshCaption()
{
    QString company;
    QString user;
    if (hasCurrentSession()) {
        Session& session = currentSession();
        user = session.login.USUARIO_LOGADO;
        if (session.login.ID_ENTIDADE_EMPRESA_LOGADA != 0)
            company = common::RETORNA_NOME_ENTIDADE(session.database(), session.login.ID_ENTIDADE_EMPRESA_LOGADA, common::kFantasia);
    }
    setWindowTitle(captionFor(company, user));
}

void MDI::showLoggedIn()
{
    m_firstAccessAsked = false;
    m_deniedModules.clear();
    carrega_listas();
    refreshCaption();
    refreshEntries();
    // Maximized: at any smaller width the menu bar hides its last entries ("LOGIN", "SAIR")
    // behind its overflow arrow.
    showMaximized();
    raise();
    activateWindow();
}

bool MDI::applyVersionNotice()
{
    if (!hasCurrentSession())
        return false;
    const Session& session = currentSession();
    if (!VERIFICA_VERSAO_SISTEMA(session.configuration().filePath, session.CAMINHO_APLICACAO))
        return false;
    setWindowTitle(outdatedVersionPrefix() + windowTitle());
    platform::tell(QStringLiteral("Existe uma nova Versão do Sistema para atualização. Contate-nos !"), QStringLiteral("ATENÇÃO.."), platform::MessageIcon::Exclamation);
    return true;
}

void MDI::Login_Click()
{
    if (!mayLeaveEveryWindow())
        return;
    closeBusinessWindows();
    common::runLogOffSteps();
    m_searches.hideAll();
    hide();
    m_firstAccessAsked = false;
    m_deniedModules.clear();
    emit loggedOff();
}

// Nothing of this user stays behind for the next one. A window with an edit in progress drops
// it through its own discard path first; every window then runs its own closing steps. One
// that still refuses is hidden and taken out of the area, and deleted at the next turn of the
// event loop, outside any handler of its own. Previews and other windows the main window owns
// close too.
void MDI::closeBusinessWindows()
{
    QList<QPointer<QMdiSubWindow>> frames;
    for (QMdiSubWindow* frame : m_area->subWindowList())
        frames << frame;
    for (const QPointer<QMdiSubWindow>& frame : frames) {
        if (!frame)
            continue;
        if (auto* discardable = dynamic_cast<platform::DiscardableWindow*>(frame->widget()))
            discardable->discardEdit();
        // The clerk chose to leave the typed work (or none was held): dropped without asking again.
        if (auto* form = frame ? qobject_cast<platform::FormBase*>(frame->widget()) : nullptr)
            form->closeWindow();
        else if (frame)
            platform::closeDroppingWork(frame);
        if (!frame)
            continue;
        frame->hide();
        m_area->removeSubWindow(frame);
        frame->deleteLater();
    }
    QList<QPointer<QWidget>> owned;
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow() && child->isVisible())
            owned << child;
    }
    for (const QPointer<QWidget>& window : owned) {
        if (window)
            window->close();
        if (window && window->isVisible())
            window->hide();
    }
}

// The program's end (its ✕, SAIR, the update's restart) and the log-off are ways out of every
// window at once: one question over the work they hold, naming them (the clerk's latest first),
// as each window's own way out would ask, with what stays stored all the same. True when none
// holds work or the clerk chose to leave it; No keeps every window as it is.
bool MDI::mayLeaveEveryWindow()
{
    QStringList holding;
    QStringList kept;
    for (QMdiSubWindow* frame : m_area->subWindowList(QMdiArea::ActivationHistoryOrder)) {
        if (!platform::frameHoldsWork(frame))
            continue;
        holding.prepend(frame->windowTitle().trimmed());
        if (const QString stays = platform::frameKeepsStored(frame); !stays.isEmpty())
            kept.prepend(stays);
    }
    return holding.isEmpty() || platform::FormBase::confirmLeavingUnsavedIn(holding, kept);
}

// Its typing is dropped without asking (the clerk was told to check what was stored), and the
// window is opened again as the menu opens it.
void MDI::reopenShowingStored(platform::FormBase* window)
{
    auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    const QString suffix = QStringLiteral("_frame");
    if (!frame || frame->mdiArea() != m_area || !frame->objectName().endsWith(suffix))
        return;
    const QString name = frame->objectName().chopped(suffix.size());
    if (!m_windows.hasWindow(name))
        return;
    if (auto* discardable = dynamic_cast<platform::DiscardableWindow*>(window))
        discardable->discardEdit();
    window->closeWindow();
    if (frame->isVisible()) {
        frame->hide();
        m_area->removeSubWindow(frame);
        frame->deleteLater();
    }
    openWindow(name);
}

QWidget* MDI::openWindow(const QString& windowName)
{
    if (m_searches.hasWindow(windowName))
        return m_searches.show(windowName, this);
    return m_windows.open(windowName, m_area);
}

void MDI::refreshEntries()
{
    m_menu->refresh([this](const MainMenuEntry& entry) {
        const MainMenuEntry* title = moduleTitleOf(entry);
        const bool denied = title && title != &entry && m_deniedModules.contains(title->nameText());
        return !denied && isAvailable(entry);
    });
}

void MDI::setReportRunner(std::function<void(const MainMenuEntry&)> runner)
{
    m_reportRunner = std::move(runner);
    refreshEntries();
}

void MDI::setExportRunner(std::function<void(const MainMenuEntry&)> runner)
{
    m_exportRunner = std::move(runner);
    refreshEntries();
}

// Designed enabled, under enabled submenus, and with something behind it.
bool MDI::isAvailable(const MainMenuEntry& entry) const
{
    for (const MainMenuEntry* e = &entry; e; e = e->isTopLevel() ? nullptr : findMainMenuEntry(e->parentText())) {
        if (!e->enabled)
            return false;
    }
    switch (entry.kind) {
    case MenuKind::Window:
        return m_windows.hasWindow(entry.targetText()) || m_searches.hasWindow(entry.targetText());
    case MenuKind::Report:
        return static_cast<bool>(m_reportRunner);
    case MenuKind::Export:
        return static_cast<bool>(m_exportRunner);
    default:
        return true;
    }
}

bool MDI::moduleGranted(const MainMenuEntry& entry, bool tell)
{
    const MainMenuEntry* title = moduleTitleOf(entry);
    if (!title)
        return true;
    if (TEM_PERMISSAO(title->targetText()))
        return true;
    if (tell)
        platform::tellError(QStringLiteral("ACESSO NEGADO."));
    return false;
}

// The right is checked at every opening; without it the module's entries cannot be chosen.
void MDI::moduleOpening(const MainMenuEntry& title, QMenu* menu)
{
    const bool granted = moduleGranted(title, true);
    if (granted)
        m_deniedModules.remove(title.nameText());
    else
        m_deniedModules.insert(title.nameText());
    refreshEntries();
    if (!granted)
        QMetaObject::invokeMethod(menu, &QMenu::close, Qt::QueuedConnection);
}

void MDI::entryChosen(const MainMenuEntry& entry)
{
    if (!isAvailable(entry) || !moduleGranted(entry, true))
        return;
    if (entry.masterOnly && !TEM_PERMISSAO(QStringLiteral("Master")))
        return;
    switch (entry.kind) {
    case MenuKind::Window:
        openWindowEntry(entry);
        break;
    case MenuKind::Report:
        m_reportRunner(entry);
        break;
    case MenuKind::Export:
        m_exportRunner(entry);
        break;
    case MenuKind::Action:
        runAction(entry);
        break;
    default:
        break;
    }
}

void MDI::openWindowEntry(const MainMenuEntry& entry)
{
    if (qstrcmp(entry.name, "nfe") == 0 && (!hasCurrentSession() || currentSession().login.ID_EMPRESA_LOGADA == 0)) {
        platform::tellError(QStringLiteral("Nenhuma Empresa Logada.\n\nRefaça o Login ou cadastre uma Empresa."));
        return;
    }
    openWindow(entry.targetText());
}

void MDI::runAction(const MainMenuEntry& entry)
{
    switch (entry.action) {
    case MenuAction::BackgroundPicture:
        chooseBackground();
        break;
    case MenuAction::ReportFilesUpdate:
        updateReportFiles();
        break;
    case MenuAction::RemoteAccess:
        Form_CONTROLES_FTP::ACESSO_REMOTO();
        break;
    case MenuAction::SupportPage:
        openSupportPage();
        break;
    case MenuAction::ProgramUpdate:
        updateProgram();
        break;
    case MenuAction::LogOff:
        Login_Click();
        break;
    case MenuAction::Exit:
        exitProgram();
        break;
    case MenuAction::None:
        break;
    }
}

void MDI::chooseBackground()
{
    m_backgroundUserPath = common::FILTRO_ARQUIVOS_IMAGEM();
    if (m_backgroundUserPath.isEmpty() || !hasCurrentSession())
        return;
    if (!GRAVAR_INI(QStringLiteral("Plano_de_fundo"), QStringLiteral("Caminho"), m_backgroundUserPath,
                    currentSession().configuration().filePath))
        platform::tellError(QStringLiteral("Não foi possível gravar o arquivo de configuração."));
    MDI_Load();
}

// The help desk's new-ticket page, from the configuration file (section "Suporte", key
// "Pagina"). A page that is not set, or not a web address, is said instead of doing nothing.
void MDI::openSupportPage()
{
    if (!hasCurrentSession())
        return;
    const QString file = currentSession().configuration().filePath;
    const QString address = LER_INI(QStringLiteral("Suporte"), QStringLiteral("Pagina"), file).trimmed();
    const QUrl page(address, QUrl::StrictMode);
    const bool web = page.isValid() && (page.scheme() == QLatin1String("https") || page.scheme() == QLatin1String("http"))
        && !page.host().isEmpty();
    QString problem;
    if (address.isEmpty())
        problem = QStringLiteral("A página de suporte não está configurada.\n\nInforme o endereço na seção [Suporte], chave "
                                 "Pagina, do arquivo %1.")
                      .arg(QDir::toNativeSeparators(file));
    else if (!web)
        problem = QStringLiteral("O endereço da página de suporte não é válido: %1").arg(address);
    else if (!QDesktopServices::openUrl(page))
        problem = QStringLiteral("Não foi possível abrir a página de suporte: %1").arg(address);
    if (!problem.isEmpty())
        platform::tell(problem, QStringLiteral("SUPORTE"), platform::MessageIcon::Exclamation);
}

void MDI::updateReportFiles()
{
    const platform::DialogAnswer answer
        = platform::askYesNo(QStringLiteral("Deseja realmente Atualizar toda a base de Relatórios ?"), QStringLiteral("ATUALIZANDO."));
    if (answer != platform::DialogAnswer::Yes)
        return;
    if (!m_waitWindow)
        m_waitWindow = std::make_unique<UpdateWindow>(this);
    m_waitWindow->show();
    if (Form_CONTROLES_FTP::ATUALIZACAO_COMPLETA(m_waitWindow.get())) {
        m_waitWindow->close();
        platform::tell(QStringLiteral("Atualizado com sucesso."), QStringLiteral("ATUALIZANDO."), platform::MessageIcon::Exclamation);
    }
}

void MDI::updateProgram()
{
    // Only asks for the reports folder to be moved aside: it moves once the update was fetched and checked.
    static_cast<void>(Form_CONTROLES_FTP::ATULIZAR_PASTA_RELATORIO());
    if (!m_waitWindow)
        m_waitWindow = std::make_unique<UpdateWindow>(this);
    m_waitWindow->show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The restart is an end of the program: asked as the others, once the update is checked.
    if (Form_CONTROLES_FTP::BAIXANDO_ULTIMO_EXE(m_waitWindow.get(), [this] { return mayLeaveEveryWindow(); })) {
        endAgreed();
        return;
    }
    // The wait window gone, the clerk is back in the box they were in.
    activateWindow();
}

void MDI::exitProgram()
{
    if (mayLeaveEveryWindow())
        endAgreed();
}

void MDI::endAgreed()
{
    if (hasCurrentSession()) {
        currentSession().login.ID_ENTIDADE_EMPRESA_LOGADA = 0;
        currentSession().login.ID_EMPRESA_LOGADA = 0;
    }
    emit exitRequested();
    const QScopedValueRollback agreed(m_endAgreed, true);
    QCoreApplication::quit();
}

void MDI::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        MDI_Activate();
}

void MDI::showEvent(QShowEvent* event)
{
    if (!m_loaded)
        MDI_Load();
    QMainWindow::showEvent(event);
}

// Closing the main window (its ✕, or the window manager's keys for it) ends the program, once
// the clerk chose to leave the work its windows hold.
void MDI::closeEvent(QCloseEvent* event)
{
    if (m_endAgreed) {
        event->accept();
        return;
    }
    if (!mayLeaveEveryWindow()) {
        event->ignore();
        return;
    }
    event->accept();
    endAgreed();
}

bool MDI::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_area->viewport() && event->type() == QEvent::Resize && !m_background.isNull())
        paintBackground();
    return QMainWindow::eventFilter(watched, event);
}

// The picture fills the area as far as it can without being distorted, centred.
void MDI::paintBackground()
{
    if (m_background.isNull()) {
        m_area->setBackground(m_plainBackground);
        return;
    }
    const QSize size = m_area->viewport()->size().expandedTo(QSize(1, 1));
    QPixmap canvas(size);
    canvas.fill(m_plainBackground.color());
    const QPixmap scaled = m_background.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&canvas);
    painter.drawPixmap((size.width() - scaled.width()) / 2, (size.height() - scaled.height()) / 2, scaled);
    painter.end();
    m_area->setBackground(canvas);
}

} // namespace shell
