/*
 * Turns a company, a user and a password into the session's login state. Signals of the two boxes
 * keep the chosen ids and texts held here in step with what the boxes show; the enter button
 * checks them, asks LoginService by id or by typed name, and then either fills the session's state
 * or clears the entry for another try. Each time the program shows the window, at start or after a
 * log-off, the companies are loaded again and the earlier choice is forgotten.
 */
#include "shell/ui/Form_LOGIN.h"

#include "platform/widgets/ActionButton.h"
#include "common/LookupRoutinesCompanies.h"
#include "common/LookupRoutinesPartners.h"
#include "common/ui/LookupCombosCompanies.h"
#include "common/ui/LookupCombosPartners.h"
#include "platform/data/DatabaseError.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/DialogService.h"
#include "common/Session.h"
#include "shell/VersionNotice.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

namespace shell {

using common::currentSession;
using common::LoginState;

using namespace Qt::StringLiterals;

namespace {

// "LOGIN -  Quintara - Versão: <major>.<minor>".
QString caption()
{
    // value() supplies "0" for a missing part: "18.3.7" shows as 18.3 and "18" as 18.0.
    const QStringList parts = installedVersion().split(u'.');
    return u"LOGIN -  Quintara - Versão: "_s + parts.value(0, u"0"_s) + u"."_s + parts.value(1, u"0"_s);
}

} // namespace

// A current session must be installed first, as the initializer list takes the database and the
// configuration file from it.
Form_LOGIN::Form_LOGIN(QWidget* parent)
    : FormBase(parent)
    , m_cboEmpresa(new platform::ComboBox(this))
    , m_txtUsuario(new platform::ComboBox(this))
    , m_txtSenha(new QLineEdit(this))
    , m_cmdEntrar(new QPushButton(this))
    , m_service(std::make_unique<LoginService>(currentSession().database(), LoginSettings::read(currentSession().configuration().filePath)))
{
    setObjectName(u"Form_LOGIN"_s);
    setWindowTitle(caption());
    // Keeps this a window of its own even when a parent is given; a plain child widget would be
    // drawn inside the parent.
    setWindowFlag(Qt::Window);

    m_cboEmpresa->setObjectName(u"cbo_Empresa"_s);
    m_txtUsuario->setObjectName(u"txt_Usuario"_s);
    m_txtSenha->setObjectName(u"txt_Senha"_s);
    m_txtSenha->setEchoMode(QLineEdit::Password);
    m_cmdEntrar->setObjectName(u"cmd_Entrar"_s);
    m_cmdEntrar->setIcon(platform::actionIcon(platform::ButtonAction::Enter));
    m_cmdEntrar->setToolTip(u"ENTRAR"_s);

    auto* logo = new QLabel(u"Q U I N T A R A   E R P"_s, this);
    logo->setObjectName(u"img_Logo"_s);
    logo->setAlignment(Qt::AlignCenter);
    QFont logoFont = logo->font();
    logoFont.setPointSize(logoFont.pointSize() + 6);
    logoFont.setBold(true);
    logo->setFont(logoFont);

    auto* form = new QFormLayout;
    form->addRow(u"Selecione a Empresa"_s, m_cboEmpresa);
    form->addRow(u"Usuário"_s, m_txtUsuario);
    form->addRow(u"Senha"_s, m_txtSenha);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(logo);
    layout->addLayout(form);
    layout->addWidget(m_cmdEntrar, 0, Qt::AlignRight);
    setTabOrder(m_cboEmpresa, m_txtUsuario);
    setTabOrder(m_txtUsuario, m_txtSenha);
    setTabOrder(m_txtSenha, m_cmdEntrar);
    resize(460, 220);

    // Each box is followed through two signals: clicked brings the index of a pick, changed brings
    // the text, which also reveals that a pick no longer stands.
    connect(m_cboEmpresa, &platform::ComboBox::clicked, this, &Form_LOGIN::cbo_Empresa_Click);
    connect(m_cboEmpresa, &platform::ComboBox::changed, this, &Form_LOGIN::cbo_Empresa_Change);
    connect(m_txtUsuario, &platform::ComboBox::clicked, this, &Form_LOGIN::txt_Usuario_Click);
    connect(m_txtUsuario, &platform::ComboBox::changed, this, &Form_LOGIN::txt_Usuario_Change);
    connect(m_cmdEntrar, &QPushButton::clicked, this, &Form_LOGIN::cmd_Entrar_Click);
}

Form_LOGIN::~Form_LOGIN() = default;

void Form_LOGIN::logOff()
{
    m_service->offerSupportLogin();
    common::setLoginKind(common::LoginKind::None);
}

void Form_LOGIN::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    // A spontaneous show event comes from the window system, for example when a minimized window
    // is restored. The company already chosen must survive that, so only the program's own show()
    // starts afresh.
    if (!event->spontaneous())
        Form_Activate();
}

void Form_LOGIN::closeEvent(QCloseEvent* event)
{
    FormBase::closeEvent(event);
    emit closed();
}

// At start and every time log-off shows the window again.
void Form_LOGIN::Form_Activate()
{
    try {
        common::CARREGA_COMBO_EMPRESAS(*m_cboEmpresa);
    } catch (const platform::DatabaseError& error) {
        showError(error.userText());
    }
    // Cleared whether or not the list could be loaded, so the company of an earlier login is not
    // carried into the next one.
    m_idEmpresa = 0;
    m_idEntidadeEmpresa = 0;
    m_ufEmpresa.clear();
}

// The company is taken by the key its item carries, so two companies of the same name
// stay apart.
void Form_LOGIN::cbo_Empresa_Click(int index)
{
    // Cleared before the lookups: if one of them fails the company stays 0, and cmd_Entrar_Click
    // asks for a company again.
    m_idEmpresa = 0;
    m_idEntidadeEmpresa = 0;
    m_ufEmpresa.clear();
    platform::Database& db = currentSession().database();
    try {
        const qint64 idEmpresa = m_cboEmpresa->idAt(index);
        const qint64 idEntidade = common::RETORNA_ID_ENTIDADE_EMPRESA(db, idEmpresa);
        // Tells the user when the company's partner has no live main address.
        m_ufEmpresa = common::RETORNA_UF_ENDERECO_PRINCIPAL(idEntidade);
        // The ids are stored only after both lookups have succeeded, so a company never stands
        // here without its partner's lookup done.
        m_idEmpresa = idEmpresa;
        m_idEntidadeEmpresa = idEntidade;
    } catch (const platform::DatabaseError& error) {
        showError(error.userText());
    }
    common::CARREGA_COMBO_USUARIOS_EMPRESA(*m_txtUsuario, m_idEmpresa);
    // A user picked for another company is no choice for this one.
    m_idUsuarioEscolhido = 0;
    m_usuarioEscolhidoText.clear();
}

void Form_LOGIN::cbo_Empresa_Change(const QString& text)
{
    // Only an emptied box drops the company. Typed text does not choose one either:
    // cbo_Empresa_Click is the one place that sets an id, because names can repeat.
    if (text.isEmpty()) {
        m_idEmpresa = 0;
        m_idEntidadeEmpresa = 0;
    }
}

void Form_LOGIN::txt_Usuario_Click(int index)
{
    m_idUsuarioEscolhido = m_txtUsuario->idAt(index);
    m_usuarioEscolhidoText = m_txtUsuario->itemText(index);
}

// Whoever the box names is who logs in: a text typed over a picked user drops the pick.
void Form_LOGIN::txt_Usuario_Change(const QString& text)
{
    // With "ANA" picked, a change to "ANA" keeps the id, while "ANAB" clears both fields; typing
    // back to "ANA" does not restore the pick, as the remembered text is empty by then. If the box
    // reports the change before the click, txt_Usuario_Click still sets both fields afterwards.
    if (text != m_usuarioEscolhidoText) {
        m_idUsuarioEscolhido = 0;
        m_usuarioEscolhidoText.clear();
    }
}

void Form_LOGIN::cmd_Entrar_Click()
{
    // An empty company list lets the login go on with company 0; otherwise nobody could enter a
    // new database to register the first company.
    if (m_cboEmpresa->count() > 0 && m_idEmpresa == 0) {
        showError(u"Selecione uma Empresa."_s);
        return;
    }

    const QString typedUser = m_txtUsuario->currentText();
    bool usersExist = false;
    try {
        usersExist = common::EXISTE_USUARIO(currentSession().database());
    } catch (const platform::DatabaseError& error) {
        showError(error.userText());
        return;
    }
    if (usersExist) {
        // Once users exist, a typed name without a pick passes only if the service knows it as the
        // support name.
        if (m_idUsuarioEscolhido == 0 && !m_service->isSupportName(typedUser)) {
            showError(u"Selecione um(a) Usuário(a) Válido(a)!."_s);
            return;
        }
    } else {
        // Without any user there is nobody to pick, so the first-access login is offered and
        // whatever was typed goes on to the service.
        m_service->offerFirstAccessLogin();
    }

    const QString password = m_txtSenha->text();
    LoginResult result;
    // The id is used only for a pick while users exist: pick 7 goes to LOGIN_POR_ID. The support
    // name, or any name in a database without users, goes by its text.
    if (!usersExist || m_idUsuarioEscolhido == 0)
        result = m_service->LOGIN_POR_USUARIO(typedUser, password, m_idEmpresa);
    else
        result = m_service->LOGIN_POR_ID(m_idUsuarioEscolhido, password, m_idEmpresa);
    // Shown apart from the outcome: a refused login that carries an error text gives two messages,
    // this one and then loginRefused()'s.
    if (!result.errorText.isEmpty())
        showError(result.errorText);

    if (result.granted())
        loginSucceeded(result);
    else
        loginRefused();
    emit loginAttempted();
}

void Form_LOGIN::loginSucceeded(const LoginResult& result)
{
    // The fields and the login kind are all set before loggedIn is emitted, because the main
    // window reads them at once for its caption and, when activated, to recognise a first access.
    LoginState& login = currentSession().login;
    login.ID_EMPRESA_LOGADA = m_idEmpresa;
    login.ID_ENTIDADE_EMPRESA_LOGADA = m_idEntidadeEmpresa;
    login.UF_EMPRESA_LOGADA = m_ufEmpresa;
    login.USUARIO_LOGADO = result.usuario;
    login.ID_USUARIO_LOGADO = result.idUsuario;
    common::setLoginKind(result.kind);
    m_txtUsuario->setEditText(QString());
    // Emptied before the signal hides the window, so the password is not waiting in the box when a
    // log-off shows it again.
    m_txtSenha->clear();
    emit loggedIn();
}

void Form_LOGIN::loginRefused()
{
    m_txtUsuario->setEditText(QString());
    m_txtSenha->clear();
    showError(u"Usuário e/ou Senha Invalida(s)"_s);
    // Comes after the message so that typing resumes in the user box. The company stays chosen for
    // the next try.
    m_txtUsuario->setFocus();
}

void Form_LOGIN::showError(const QString& text)
{
    platform::tellError(text);
}

} // namespace shell
