/*
 * Stacks two views in one window: a list of users, and for one of them a list of companies with
 * check boxes. A double click takes the user's id, switches to the companies and loads that user's
 * pairs into both the list and m_listedPairs. The update sends the pairs as loaded together with
 * the ticks as they stand now, then reads the list again whatever the outcome. Loading and
 * updating both work on m_idUsuario, so it has to be set before either of them runs.
 */
#include "registers/ui/Form_Uusarios_Empresas.h"

#include "platform/widgets/ActionButton.h"
#include "common/ui/RegisterFrame.h"
#include "common/ui/WindowRoutines.h"
#include "platform/data/DatabaseError.h"
#include "platform/widgets/BoxSnapshot.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"
#include "registers/UsuariosEmpresasRegister.h"
#include "common/Session.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedLayout>
#include <QStyle>
#include <QVBoxLayout>

namespace registers {

using namespace Qt::StringLiterals;

namespace {

const QColor kEnabledColour(0, 64, 64); // dark cyan
const QColor kDisabledColour(255, 0, 0);

} // namespace

// The company view must exist before the label, list and buttons that take it as parent. Members
// are initialised in the order the class declares them, so moving m_companyView below them in the
// header would pass on an unset pointer.
Form_Uusarios_Empresas::Form_Uusarios_Empresas(QWidget* parent)
    : FormBase(parent)
    , m_lstvUsuarios(new platform::ListView(this))
    , m_companyView(new QWidget(this))
    , m_lblNomeUser(new QLabel(m_companyView))
    , m_lstvEmpresas(new platform::ListView(m_companyView))
    , m_cmdAtualizar(platform::makeSaveButton(m_companyView, u"cmd_ATUALIZAR"_s, u"ATUALIZAR"_s, platform::ButtonAction::Refresh))
    , m_cmdFechar(platform::makeActionButton(m_companyView, u"cmd_FECHAR"_s, platform::ButtonAction::Back, u"VOLTAR"_s))
{
    setClosesOnEscape(true);
    setObjectName(u"Form_Uusarios_Empresas"_s);
    setWindowTitle(u"Mapeamento - Usuarios x Empresas"_s);

    m_lstvUsuarios->setObjectName(u"lstv_Usuarios_Empresas"_s);
    m_lstvUsuarios->addColumn(u"ID_USUARIO"_s, 0);
    m_lstvUsuarios->addColumn(u"Nome Usuário"_s, 300);
    m_lstvUsuarios->addColumn(u"Cargo / Departamento"_s, 300);
    // A hidden column keeps its index, so the user's name stays at column 1, where the double
    // click reads it.
    m_lstvUsuarios->setColumnHidden(0, true);

    m_lblNomeUser->setObjectName(u"lbl_NomeUser"_s);
    m_lstvEmpresas->setObjectName(u"LstV_Empresas"_s);
    m_lstvEmpresas->setCheckable(true);
    // Its update stores the ticks.
    platform::box_snapshot::storesCheckMarks(m_lstvEmpresas);
    // The row texts built in CARREGA_LISTVIEW_EMPRESAS follow this column order, with an empty
    // text for this first column. Inserting a column before "Nome Empresa (Razão Social)" would
    // also shift index 3, which the failure message of the update reads.
    m_lstvEmpresas->addColumn(u"Habilitado"_s, 120);
    m_lstvEmpresas->addColumn(u"ID_Empresa"_s, 0);
    m_lstvEmpresas->addColumn(u"ID_Usuario"_s, 0);
    m_lstvEmpresas->addColumn(u"Nome Empresa (Razão Social)"_s, 267);
    m_lstvEmpresas->addColumn(u"Nome Empresa (Fantasia)"_s, 267);
    m_lstvEmpresas->setColumnHidden(1, true);
    m_lstvEmpresas->setColumnHidden(2, true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cmdAtualizar);
    buttons->addWidget(m_cmdFechar);
    auto* companies = new QVBoxLayout(m_companyView);
    companies->addWidget(m_lblNomeUser);
    companies->addWidget(m_lstvEmpresas, 1);
    companies->addLayout(buttons);

    // The handlers cast layout() back to QStackedLayout without a check, so the window's own
    // layout must stay of this type.
    auto* views = new QStackedLayout(this);
    views->addWidget(m_lstvUsuarios);
    views->addWidget(m_companyView);
    views->setCurrentWidget(m_lstvUsuarios);
    resize(660, 420);

    connect(m_lstvUsuarios, &QAbstractItemView::clicked, this, &Form_Uusarios_Empresas::lstv_Usuarios_Empresas_Click);
    connect(m_lstvUsuarios, &QAbstractItemView::doubleClicked, this, &Form_Uusarios_Empresas::lstv_Usuarios_Empresas_DblClick);
    connect(m_cmdAtualizar, &QPushButton::clicked, this, &Form_Uusarios_Empresas::cmd_atualizar_Click);
    connect(m_cmdFechar, &QPushButton::clicked, this, &Form_Uusarios_Empresas::cmd_FECHAR_Click);
}

void Form_Uusarios_Empresas::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    // A window gets a show event each time it is shown again; placing it and reading the users
    // happen at the first one. The flag is set before the read, so a read that failed is not
    // repeated by a later show.
    if (m_loaded)
        return;
    m_loaded = true;
    common::placeInMainWindow(this);
    CARREGA_LISTVIEW_USUARIOS();
}

void Form_Uusarios_Empresas::CARREGA_LISTVIEW_USUARIOS()
{
    m_lstvUsuarios->clear();
    try {
        // Rows are gathered first and appended in one go, so an error during the read leaves the
        // list empty rather than half filled.
        std::vector<platform::ListRow> items;
        for (const UsuarioEmpresaUserRow& row : UsuariosEmpresasRegister(common::currentSession().database()).users()) {
            platform::ListRow item;
            item.key = row.id;
            item.texts = { QString::number(row.id), row.nomeCompleto, row.deptoCargo };
            items.push_back(std::move(item));
        }
        m_lstvUsuarios->appendRows(std::move(items));
    } catch (const platform::DatabaseError& error) {
        showError(error.userText());
    }
}

// List and m_listedPairs are emptied together and filled from the same read, so they describe the
// same user. After a failed read both are empty, and nothing of the user shown before remains.
void Form_Uusarios_Empresas::CARREGA_LISTVIEW_EMPRESAS()
{
    m_lstvEmpresas->clear();
    m_listedPairs.clear();
    try {
        std::vector<platform::ListRow> items;
        m_listedPairs = UsuariosEmpresasRegister(common::currentSession().database()).pairs(m_idUsuario);
        for (const UsuarioEmpresaPair& pair : m_listedPairs) {
            // The colour follows the stored value, one entry for each of the five columns. A pair
            // with habilitada true gets a tick and dark cyan text, a pair with false gets no tick
            // and red text.
            const QColor colour = pair.habilitada ? kEnabledColour : kDisabledColour;
            platform::ListRow item;
            // The row key is the company's id, not the user's; the update identifies the rows by
            // it.
            item.key = pair.idEmpresa;
            item.texts = { QString(), QString::number(pair.idEmpresa), QString::number(pair.idUsuario), pair.razaoSocial, pair.fantasia };
            item.checked = pair.habilitada;
            item.foreground = { colour, colour, colour, colour, colour };
            items.push_back(std::move(item));
        }
        m_lstvEmpresas->appendRows(std::move(items));
    } catch (const platform::DatabaseError& error) {
        showError(error.userText());
    }
    // The ticks as stored: what leaving the view compares with.
    markSaved(m_companyView);
}

// Collects the tick of each row under its company id and passes it on with the pairs as loaded. If
// company 7 was loaded as disabled and is ticked now, the update receives {7, true} beside a
// listed pair whose habilitada is false. An empty result means success; the other outcomes show
// their own message here and return false, so the caller need not report them.
bool Form_Uusarios_Empresas::ATUALIZAR_EMPRESAS()
{
    std::vector<std::pair<qint64, bool>> habilitadas;
    for (int row = 0; row < m_lstvEmpresas->rowCount(); ++row)
        habilitadas.emplace_back(m_lstvEmpresas->key(row), m_lstvEmpresas->isChecked(row));
    const common::AuditStamp stamp = common::AuditStamp::fromSession();
    try {
        const std::vector<qint64> missing = UsuariosEmpresasRegister(common::currentSession().database())
                                                .update(m_idUsuario, m_listedPairs, habilitadas, stamp);
        if (missing.empty())
            return true;
        // The ids that could not be written are turned into names through the rows still in the
        // list, so this has to happen before the caller reloads it.
        QStringList names;
        for (int row = 0; row < m_lstvEmpresas->rowCount(); ++row) {
            if (std::find(missing.begin(), missing.end(), m_lstvEmpresas->key(row)) != missing.end())
                names << m_lstvEmpresas->listModel()->text(row, 3);
        }
        showError(u"Não foi possível atualizar as empresas:\n"_s + names.join(u'\n'));
    } catch (const common::DocumentRefused& refused) {
        // Another workstation changed a pair this one changed too: the list shows what is stored.
        platform::tell(refused.message(), u"ATENÇÃO."_s, platform::MessageIcon::Exclamation);
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"Nada foi atualizado."_s, error.userText(), u"ERRO"_s);
    }
    return false;
}

void Form_Uusarios_Empresas::cmd_atualizar_Click()
{
    // The result is held while the list is read again, so the success message appears over the
    // stored state. After a failure the same reload replaces the user's ticks with the stored
    // ones.
    const bool written = ATUALIZAR_EMPRESAS();
    CARREGA_LISTVIEW_EMPRESAS();
    if (written) {
        platform::tell(u"Atulizado com sucesso."_s, u"Quintara"_s, platform::MessageIcon::Exclamation);
    }
}

void Form_Uusarios_Empresas::cmd_FECHAR_Click()
{
    // Only the view changes: the window stays open, and m_idUsuario keeps its value until the next
    // click in the user list.
    static_cast<QStackedLayout*>(layout())->setCurrentWidget(m_lstvUsuarios);
}

void Form_Uusarios_Empresas::lstv_Usuarios_Empresas_Click()
{
    m_idUsuario = m_lstvUsuarios->currentKey();
}

void Form_Uusarios_Empresas::lstv_Usuarios_Empresas_DblClick()
{
    // Takes the id from the current row again, so the double click does not depend on an earlier
    // click having been handled. With no user the id is 0 and the user list stays in front.
    lstv_Usuarios_Empresas_Click();
    if (m_idUsuario == 0)
        return;
    static_cast<QStackedLayout*>(layout())->setCurrentWidget(m_companyView);
    const int row = m_lstvUsuarios->currentRow();
    m_lblNomeUser->setText(u"Usuário: "_s + m_lstvUsuarios->listModel()->text(row, 1));
    CARREGA_LISTVIEW_EMPRESAS();
}

void Form_Uusarios_Empresas::showError(const QString& text)
{
    platform::tellError(text, u"ERRO"_s);
}

} // namespace registers
