/*
 * Chooses which registered partners act as issuing companies. The upper list shows the partners,
 * the lower one the companies made from them; the buttons add the selected partner or remove the
 * selected company, and the lower list is then read again. A double click on a company locks that
 * list and opens the rates panel, whose finished() unlocks it. Both lists are filled on the first
 * show, so work on their rows has to come after it.
 */
#include "registers/ui/Form_EMPRESAS.h"

#include "platform/widgets/ActionButton.h"
#include "common/ui/WindowRoutines.h"
#include "platform/data/DatabaseError.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListModel.h"
#include "platform/widgets/ListView.h"
#include "registers/EmpresasRegister.h"
#include "registers/ui/EmpresaAliquotasPanel.h"
#include "registers/ui/GeneralRegisterWidgets.h"
#include "common/Session.h"

#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTime>
#include <QVBoxLayout>

namespace registers {

using namespace Qt::StringLiterals;

namespace {

// Counted in the company list, where ID_EMPRESA is 0 and ID_ENTIDADE is 1. In the partner list the
// same heading is column 1, so this constant does not fit there.
constexpr int kRazaoSocialColumn = 2;

} // namespace

Form_EMPRESAS::Form_EMPRESAS(QWidget* parent)
    : FormBase(parent)
    , m_lstvEntidade(new platform::ListView(this))
    , m_lstvEmpresa(new platform::ListView(this))
    , m_cmdBaixar(addPictureButton(this, u"cmd_BAIXAR"_s, u"ADICIONAR EMPRESA"_s, platform::ButtonAction::Add))
    , m_cmdExcluir(addPictureButton(this, u"cmd_EXCLUIR"_s, u"EXCLUIR"_s, platform::ButtonAction::Delete))
    , m_frameAliq(new EmpresaAliquotasPanel(this))
{
    setClosesOnEscape(true);
    setObjectName(u"Form_EMPRESAS"_s);
    setWindowTitle(u"Definição de Empresas Emitentes (Multi-Empresa)"_s);

    m_lstvEntidade->setObjectName(u"lstv_empresa_entidade"_s);
    m_lstvEntidade->addColumn(u"Id"_s, 0);
    m_lstvEntidade->addColumn(u"Razão Social"_s, 447);
    m_lstvEntidade->addColumn(u"Fantasia"_s, 200);
    m_lstvEntidade->addColumn(u"CNPJ"_s, 120);
    m_lstvEntidade->setColumnHidden(0, true);

    m_lstvEmpresa->setObjectName(u"lstv_empresa"_s);
    m_lstvEmpresa->addColumn(u"ID_EMPRESA"_s, 0);
    m_lstvEmpresa->addColumn(u"ID_ENTIDADE"_s, 0);
    m_lstvEmpresa->addColumn(u"Razão Social"_s, 447);
    m_lstvEmpresa->addColumn(u"Fantasia"_s, 200);
    m_lstvEmpresa->addColumn(u"CNPJ"_s, 120);
    // Hidden but still needed: ADICIONADO_APROVEITAMENTO_DIRETO_DA_NOTA() searches this column for
    // the company's key.
    m_lstvEmpresa->setColumnHidden(0, true);
    m_lstvEmpresa->setColumnHidden(1, true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cmdBaixar);
    buttons->addWidget(m_cmdExcluir);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_lstvEntidade, 1);
    layout->addLayout(buttons);
    layout->addWidget(m_lstvEmpresa, 1);
    layout->addWidget(m_frameAliq);

    connect(m_cmdBaixar, &QPushButton::clicked, this, &Form_EMPRESAS::cmd_BAIXAR_Click);
    connect(m_cmdExcluir, &QPushButton::clicked, this, &Form_EMPRESAS::cmd_EXCLUIR_Click);
    connect(m_lstvEmpresa, &QAbstractItemView::doubleClicked, this, &Form_EMPRESAS::lstv_empresa_DblClick);
    // The panel finishes once its rates are saved or dropped by its VOLTAR.
    connect(m_frameAliq, &EmpresaAliquotasPanel::finished, this, [this] {
        markSaved(m_frameAliq);
        // Undoes the lock set in lstv_empresa_DblClick(); saving and going back both arrive here.
        m_lstvEmpresa->setEnabled(true);
    });
}

// Prefers 820 by 620 but never less than the layout needs: a minimum of 900 by 500 would give 900
// by 620.
QSize Form_EMPRESAS::sizeHint() const
{
    return QSize(820, 620).expandedTo(minimumSizeHint());
}

// Places the window and fills the lists only once; hiding and showing it again keeps the rows and
// the selection.
void Form_EMPRESAS::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    if (m_loaded)
        return;
    m_loaded = true;
    common::placeInMainWindow(this);
    CARREGA_LIST_VIEW_EMPRESA_ENTIDADE();
    CARREGA_LIST_VIEW_EMPRESA();
}

// The list is emptied first and the rows are collected before any is added, so a failed read
// leaves it empty rather than outdated or half filled.
void Form_EMPRESAS::CARREGA_LIST_VIEW_EMPRESA_ENTIDADE()
{
    m_lstvEntidade->clear();
    try {
        std::vector<platform::ListRow> items;
        for (const EmpresaEntidadeRow& row : EmpresasRegister(common::currentSession().database()).partners()) {
            // The partner's key is also the row's key, which cmd_BAIXAR_Click() gets from
            // currentKey(). The cells must follow the order of the addColumn() calls.
            items.push_back(
                platform::ListRow::of(row.idEntidade, { QString::number(row.idEntidade), row.razaoSocial, row.fantasia, row.cnpj }));
        }
        m_lstvEntidade->appendRows(std::move(items));
    } catch (const platform::DatabaseError& error) {
        showError(error.userText());
    }
}

void Form_EMPRESAS::CARREGA_LIST_VIEW_EMPRESA()
{
    m_lstvEmpresa->clear();
    try {
        std::vector<platform::ListRow> items;
        for (const EmpresaEntidadeRow& row : EmpresasRegister(common::currentSession().database()).companies()) {
            // Here the row's key is idEmpresa, not the partner's: removing a company and opening
            // its rates both rely on that.
            items.push_back(platform::ListRow::of(row.idEmpresa,
                { QString::number(row.idEmpresa), QString::number(row.idEntidade), row.razaoSocial, row.fantasia, row.cnpj }));
        }
        m_lstvEmpresa->appendRows(std::move(items));
    } catch (const platform::DatabaseError& error) {
        showError(error.userText());
    }
}

// Turns the selected partner into a company. Success brings no message of its own; the new row in
// the lower list shows it.
void Form_EMPRESAS::cmd_BAIXAR_Click()
{
    const qint64 idEntidade = m_lstvEntidade->currentKey();
    if (idEntidade != 0) {
        try {
            const AddEmpresaResult result = EmpresasRegister(common::currentSession().database()).add(idEntidade, common::AuditStamp::fromSession());
            if (result.outcome == AddEmpresaOutcome::AlreadyRegistered) {
                platform::tellError(u"Empresa Já Cadastrada"_s, u"ERRO"_s);
            } else if (result.outcome == AddEmpresaOutcome::NoPartner) {
                platform::tellError(u"O participante foi excluído e não pode ser cadastrado como empresa."_s, u"ERRO"_s);
            }
        } catch (const platform::DatabaseError& error) {
            platform::tellFailure(u"A empresa não foi adicionada."_s, error.userText(), u"ERRO"_s);
        }
    }
    // Runs after a refusal, an error or without a selection too, so the list shows what is stored
    // now.
    CARREGA_LIST_VIEW_EMPRESA();
}

void Form_EMPRESAS::cmd_EXCLUIR_Click()
{
    // Read before the dialogs, so the company removed is the one selected at the click.
    const qint64 idEmpresa = m_lstvEmpresa->currentKey();
    if (idEmpresa == 0)
        return;
    platform::tell(u"Ao Excluir empresa, todos os registro acossiados a essa empresa serão PERDIDOS.\r\n"
                                          "Mesmo adicionando novamente a mesma empresa, os dados anteriores serão perdidos."_s, u"ATENÇÃO!"_s, platform::MessageIcon::Exclamation);
    const auto answer = platform::askYesNo(u"Deseja realmente Excluir essa Empresa?"_s, u"EXCLUINDO"_s);
    if (answer != platform::DialogAnswer::Yes)
        return;
    try {
        // False means that the row was already gone; the reload below then takes it off the list
        // as well.
        if (!EmpresasRegister(common::currentSession().database()).remove(idEmpresa, common::AuditStamp::fromSession()))
            showError(u"A empresa não foi excluída: ela não existe mais."_s);
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"A empresa não foi excluída."_s, error.userText(), u"ERRO"_s);
    }
    CARREGA_LIST_VIEW_EMPRESA();
}

// Opens the rates of the current row. Key 0 must return before the list is disabled: the panel
// ignores that key and sends no finished(), so nothing would enable the list again.
void Form_EMPRESAS::lstv_empresa_DblClick()
{
    const qint64 idEmpresa = m_lstvEmpresa->currentKey();
    if (idEmpresa == 0)
        return;
    const int row = m_lstvEmpresa->currentRow();
    // Locked while the panel is open, so the highlighted company stays the one being edited.
    m_lstvEmpresa->setEnabled(false);
    // The key alone decides what is loaded. Without a current row only the name in the panel's
    // heading stays empty.
    m_frameAliq->open(idEmpresa, row < 0 ? QString() : m_lstvEmpresa->listModel()->text(row, kRazaoSocialColumn));
}

// Moves to the company of the current login and opens its rates as a double click would. The list
// must already hold its rows, which the first show loads.
void Form_EMPRESAS::ADICIONADO_APROVEITAMENTO_DIRETO_DA_NOTA()
{
    // Written the same way as the cells of the hidden column: company 3 is searched for as "3".
    QString text = QString::number(common::currentSession().login.ID_EMPRESA_LOGADA);
    int criterion = 0; // the hidden ID_EMPRESA column, matched whole
    static_cast<void>(common::LOCALIZA_NA_LISTA(m_lstvEmpresa, text, criterion));
    lstv_empresa_DblClick();
}

void Form_EMPRESAS::showError(const QString& text)
{
    platform::tellError(text, u"ERRO"_s);
}

} // namespace registers
