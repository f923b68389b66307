/*
 * Shows the logged company's bank slips either as a list or as an editing tab for one slip, with
 * showList() switching between the two. The first show event loads the data. After that, a click
 * on a row puts its key in m_idBoletoSelecionado, which opening, deleting and the TX2 export all
 * read. Alterando decides whether a save changes that slip or inserts a new one, so it is set only
 * once the slip has been loaded. Reads, saves and deletions go through a BoletosRegister, and the
 * refusal text a save returns decides whether the tab stays open, is reloaded or gives way to the
 * list.
 */
#include "finance/ui/Form_EmissaoBoleto.h"

#include "common/ui/ListAndComboRoutines.h"
#include "finance/BoletosRegister.h"
#include "finance/NossoNumero.h"
#include "finance/ui/BoletoEditTab.h"
#include "finance/ui/BoletoTx2Export.h"

#include "common/AuditStamp.h"
#include "common/Session.h"
#include "common/ui/WindowRoutines.h"
#include "platform/data/DatabaseError.h"
#include "platform/widgets/ActionButton.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace finance {

using namespace Qt::StringLiterals;

namespace {

// Builds a new register from the session on each call, so an operation works with the database and
// company of the login current at that moment.
BoletosRegister boletos()
{
    common::Session& session = common::currentSession();
    return BoletosRegister(session.database(), session.login.ID_EMPRESA_LOGADA);
}

} // namespace

Form_EmissaoBoleto::Form_EmissaoBoleto(QWidget* parent)
    : platform::FormBase(parent)
{
    m_list = new platform::ListView(this);
    m_tab = new BoletoEditTab(this);
    setObjectName(u"Form_EmissaoBoleto"_s);
    setWindowTitle(u"Emissão de Boletos"_s);
    setClosesOnEscape(true);

    m_list->setObjectName(u"listview_Boletos"_s);
    // CARREGA_LISTVIEW_BOLETOS() fills its rows in this column order, so a column added or moved
    // here has to be matched there. The three id columns are carried but hidden.
    m_list->addColumn(u"ID_BOLETO"_s, 0);
    m_list->addColumn(u"ID_EMPRESA"_s, 0);
    m_list->addColumn(u"ID_ENTIDADE"_s, 0);
    m_list->addColumn(u"SACADO"_s, 320);
    m_list->addColumn(u"NOSSO NUM"_s, 140);
    for (int column = 0; column < 3; ++column)
        m_list->setColumnHidden(column, true);
    connect(m_list, &QAbstractItemView::clicked, this, &Form_EmissaoBoleto::listview_Boletos_Click);
    connect(m_list, &QAbstractItemView::doubleClicked, this, &Form_EmissaoBoleto::listview_Boletos_DblClick);
    // A click where no row is: the list's click signal is not raised there.
    common::onClickBelowRows(m_list, [this] {
        // With rows in the list, a click below them leaves the chosen slip as it was. Only an
        // empty list resets the id to 0.
        if (m_list->rowCount() != 0)
            return;
        m_idBoletoSelecionado = 0;
        platform::tellError(u"Nada para selecionar."_s);
    });

    m_salvar = platform::makeSaveButton(this, u"cmd_Salvar"_s, u"CONFIRMAR"_s, platform::ButtonAction::Confirm);
    m_fechar = platform::makeActionButton(this, u"cmd_FECHAR"_s, platform::ButtonAction::Back, u"VOLTAR"_s);
    connect(m_salvar, &QPushButton::clicked, this, &Form_EmissaoBoleto::cmd_Salvar_Click);
    connect(m_fechar, &QPushButton::clicked, this, &Form_EmissaoBoleto::cmd_FECHAR_Click);
    auto* editButtons = new QHBoxLayout;
    editButtons->addStretch();
    editButtons->addWidget(m_fechar);
    editButtons->addWidget(m_salvar);

    auto* bar = new QFrame(this);
    bar->setObjectName(u"frame_Controles"_s);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->addStretch();
    auto* gerar = platform::makeActionButton(bar, u"cmd_GerarBoleto"_s, platform::ButtonAction::Download, u"GERAR BOLETO"_s);
    gerar->setText(u"B"_s);
    auto* excluir = platform::makeActionButton(bar, u"cmd_EXCLUIR"_s, platform::ButtonAction::Delete, u"EXCLUIR"_s);
    auto* novo = platform::makeActionButton(bar, u"cmd_NovoRegistro"_s, platform::ButtonAction::Add, u"ADICIONAR"_s);
    for (QPushButton* button : {gerar, excluir, novo})
        barLayout->addWidget(button);
    connect(gerar, &QPushButton::clicked, this, &Form_EmissaoBoleto::cmd_GerarBoleto_Click);
    connect(excluir, &QPushButton::clicked, this, &Form_EmissaoBoleto::cmd_EXCLUIR_Click);
    connect(novo, &QPushButton::clicked, this, &Form_EmissaoBoleto::cmd_NovoRegistro_Click);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_tab, 1);
    layout->addLayout(editButtons);
    layout->addWidget(bar);
    showList(true);
}

void Form_EmissaoBoleto::showEvent(QShowEvent* event)
{
    platform::FormBase::showEvent(event);
    // The flag is set before Form_Load() runs, so a show event arriving during the load, or a
    // later one after hiding the window, does not read everything again.
    if (m_loaded)
        return;
    m_loaded = true;
    Form_Load();
}

void Form_EmissaoBoleto::Form_Load()
{
    common::placeInMainWindow(this);
    showList(true);
    m_tab->loadLists();
    CARREGA_LISTVIEW_BOLETOS();
}

// The list lies over the editing tab and its two buttons; the bar below stays usable.
void Form_EmissaoBoleto::showList(bool list)
{
    // The list and the editing group share one layout, and a hidden widget gives up its space
    // there. These four calls must therefore stay opposite to each other, or both halves would
    // show at once.
    m_list->setVisible(list);
    m_tab->setVisible(!list);
    m_salvar->setVisible(!list);
    m_fechar->setVisible(!list);
    // The editing tab needs more room than the list: the frame grows to show all of it.
    if (!list)
        common::fitSubWindow(this);
}

void Form_EmissaoBoleto::CARREGA_LISTVIEW_BOLETOS()
{
    // Emptied before the query, so a failed read leaves an empty list under the message instead of
    // outdated rows.
    m_list->clear();
    try {
        std::vector<platform::ListRow> rows;
        for (const BoletoListRow& row : boletos().list()) {
            // ID_BOLETO is also given as the row's key, apart from its hidden column.
            // listview_Boletos_Click() gets the slip back through currentKey().
            rows.push_back(platform::ListRow::of(row.ID_BOLETO, {QString::number(row.ID_BOLETO), QString::number(row.ID_EMPRESA),
                                                                 QString::number(row.ID_ENTIDADE_SACADO), row.sacado, row.NOSSO_NUMERO}));
        }
        // The rows are gathered first and appended in one step, so a DatabaseError during the read
        // leaves no half-filled list.
        m_list->appendRows(std::move(rows));
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"Não foi possível carregar os boletos."_s, error.userText());
    }
}

void Form_EmissaoBoleto::GERA_NOVO_NOSSO_NUMERO()
{
    try {
        const common::Session& session = common::currentSession();
        // The finance:: prefix is needed: inside the class the plain name finds this member
        // function, which hides the free function that takes the database and company.
        m_proposto = finance::GERA_NOVO_NOSSO_NUMERO(common::currentSession().database(), session.login.ID_EMPRESA_LOGADA);
    } catch (const platform::DatabaseError& error) {
        // An empty proposal makes SALVAR_BOLETO() treat the number as typed by hand. The box is
        // written on both paths, so after a failure it is emptied too.
        m_proposto.clear();
        platform::tellFailure(u"Não foi possível propor o Nosso Número."_s, error.userText());
    }
    m_tab->nossoNumero()->setText(m_proposto);
}

void Form_EmissaoBoleto::cmd_NovoRegistro_Click()
{
    // Clearing comes first because the proposed number and the issue date are written into the
    // same tab just below. The id goes to 0 so that EXCLUIR finds no slip while a new one is being
    // typed.
    m_tab->LIMPA_TEXT_BOLETO();
    Alterando = false;
    m_idBoletoSelecionado = 0;
    GERA_NOVO_NOSSO_NUMERO();
    // The date comes from the session's server date, not from the workstation's clock.
    m_tab->dtEmissao()->setText(common::currentSession().dataServidorText());
    showList(false);
}

bool Form_EmissaoBoleto::SALVAR_BOLETO()
{
    BoletoInput input = m_tab->input();
    // True only for a new slip whose box still holds the proposal. If 120 was proposed and the
    // user typed 125, this is false and 125 is stored as a chosen number.
    input.numeroProposto = !Alterando && !m_proposto.isEmpty() && input.texts.value(u"NOSSO_NUMERO"_s) == m_proposto;
    BoletoSaveResult result;
    try {
        // Id 0 with an empty LoadedRecord means a new slip. A change passes the selected id with
        // the record taken at loading, against which the register can notice a save made
        // elsewhere.
        result = boletos().save(Alterando ? m_idBoletoSelecionado : 0, input, common::AuditStamp::fromSession(),
                                Alterando ? m_loadedSlip : common::LoadedRecord());
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"O boleto não foi salvo."_s, error.userText());
        return false;
    }
    // The two refusals that need the window to move on are tested before the general one below,
    // which would otherwise only tell them and leave outdated boxes open.
    if (result.refusal == kSlipDeletedElsewhere) {
        // Nothing left to edit: back to the list as it is stored now.
        platform::tell(result.refusal, u"ATENÇÃO."_s, platform::MessageIcon::Exclamation);
        Alterando = false;
        m_tab->LIMPA_TEXT_BOLETO();
        CARREGA_LISTVIEW_BOLETOS();
        showList(true);
        return false;
    }
    if (result.refusal == kSlipChangedElsewhere) {
        // What the other workstation stored is shown, so the next save starts from it.
        platform::tell(result.refusal, u"ATENÇÃO."_s, platform::MessageIcon::Exclamation);
        m_tab->LIMPA_TEXT_BOLETO();
        // The reload also renews m_loadedSlip, so the next save is compared with the newer record.
        // Alterando stays true, and false is returned so that the caller keeps the tab open.
        if (CARREGA_EMISSAO_BOLETO_EDITANDO())
            markSaved();
        return false;
    }
    if (!result.refusal.isEmpty()) {
        platform::tellError(result.refusal);
        return false;
    }
    // The proposal is used up: keeping it could make a later number look like one still on offer.
    Alterando = false;
    m_proposto.clear();
    return true;
}

void Form_EmissaoBoleto::cmd_Salvar_Click()
{
    if (!SALVAR_BOLETO())
        return; // the boxes keep what was typed
    m_tab->LIMPA_TEXT_BOLETO();
    CARREGA_LISTVIEW_BOLETOS();
    showList(true);
}

void Form_EmissaoBoleto::cmd_FECHAR_Click()
{
    // Nothing was stored on this path, so the list is shown again without being read again.
    m_tab->LIMPA_TEXT_BOLETO();
    showList(true);
}

void Form_EmissaoBoleto::cmd_EXCLUIR_Click()
{
    if (m_idBoletoSelecionado == 0)
        return;
    if (platform::askYesNo(u"Deseja realmente Excluir esse Boleto?"_s, u"EXCLUINDO"_s) != platform::DialogAnswer::Yes)
        return;
    bool removed = false;
    try {
        // False means the slip was already gone, which is not a database failure. The list is read
        // again in both cases, before the message, so what stands behind it is current.
        removed = boletos().remove(m_idBoletoSelecionado, common::AuditStamp::fromSession());
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"O boleto não foi excluído."_s, error.userText());
        return;
    }
    CARREGA_LISTVIEW_BOLETOS();
    if (!removed)
        platform::tell(finance::kSlipDeletedElsewhere, u"ATENÇÃO."_s, platform::MessageIcon::Exclamation);
}

void Form_EmissaoBoleto::cmd_GerarBoleto_Click()
{
    // The cast drops the result on purpose: this window does nothing further, whatever the export
    // returns.
    static_cast<void>(GERAR_ARQUIVO_TX2_BOLETO(this, m_idBoletoSelecionado));
}

void Form_EmissaoBoleto::listview_Boletos_Click()
{
    // Key 0 stands for no current row, and storing it also drops an earlier choice.
    m_idBoletoSelecionado = m_list->currentKey();
    if (m_idBoletoSelecionado == 0)
        platform::tellError(u"Nada para selecionar."_s);
}

void Form_EmissaoBoleto::listview_Boletos_DblClick()
{
    // Taking the id through the click handler keeps one place that sets it and tells when there is
    // no row.
    listview_Boletos_Click();
    if (m_idBoletoSelecionado == 0)
        return;
    m_tab->LIMPA_TEXT_BOLETO();
    // Change mode starts only after a successful load. If the slip cannot be read, the list stays
    // in view and Alterando is not touched.
    if (!CARREGA_EMISSAO_BOLETO_EDITANDO())
        return;
    Alterando = true;
    showList(false);
}

bool Form_EmissaoBoleto::CARREGA_EMISSAO_BOLETO_EDITANDO()
{
    try {
        const std::optional<platform::Row> row = boletos().load(m_idBoletoSelecionado);
        // An empty result means that the slip no longer exists, which is told apart from a query
        // that failed.
        if (!row) {
            platform::tellError(u"Boleto não encontrado."_s);
            return false;
        }
        m_tab->show(*row);
        // Taken from the same row that filled the boxes, so a later save compares against exactly
        // what the user was shown.
        m_loadedSlip = BoletosRegister::loadedOf(*row);
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"Não foi possível carregar o boleto."_s, error.userText());
        return false;
    }
    return true;
}

} // namespace finance
