#include "production/ui/Form_OF.h"

#include "common/AuditStamp.h"
#include "common/LookupRoutinesItems.h"
#include "common/Session.h"
#include "common/ui/AttemptStep.h"
#include "common/ui/LookupCombosItems.h"
#include "common/ui/WindowRoutines.h"
#include "platform/text/DateText.h"
#include "platform/text/NumberFormat.h"
#include "platform/widgets/ActionButton.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"
#include "production/ManufacturingOrders.h"
#include "production/ProductionPostings.h"
#include "production/ui/PostingFrame.h"
#include "production/ui/ProductionWidgets.h"
#include "shell/ui/ReportLauncher.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace production {

using namespace Qt::StringLiterals;

namespace {

constexpr int kDescricaoExterna = 3;
const QString kSelecioneOp = u"Selecione uma OP."_s;

} // namespace

Form_OF::Form_OF(QWidget* parent)
    : platform::FormBase(parent)
{
    setObjectName(u"Form_OF"_s);
    setWindowTitle(u"   Ordens de Produção"_s);
    setClosesOnEscape(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildOrderArea(), 3);
    layout->addWidget(buildPostingArea(), 2);
    setMinimumSize(1080, 660);
    connectHandlers();

    CARREGA_LISTVIEW_ORDEM_PROD();
}

void Form_OF::showEvent(QShowEvent* event)
{
    platform::FormBase::showEvent(event);
    if (!m_placed) {
        m_placed = true;
        common::placeInMainWindow(this);
    }
}

QWidget* Form_OF::buildOrderArea()
{
    auto* area = new QWidget(this);
    auto* layout = new QVBoxLayout(area);
    auto* filters = new QHBoxLayout;
    m_cboProduto = addProductFilter(area, filters);
    filters->addWidget(new QLabel(u"Dt. Incial"_s));
    m_txtDataInicial = new QLineEdit(area);
    m_txtDataInicial->setObjectName(u"txt_DataInicial"_s);
    filters->addWidget(m_txtDataInicial);
    filters->addWidget(new QLabel(u"Dt. Final"_s));
    m_txtDataFinal = new QLineEdit(area);
    m_txtDataFinal->setObjectName(u"txt_DataFinal"_s);
    filters->addWidget(m_txtDataFinal);
    for (QLineEdit* date : { m_txtDataInicial, m_txtDataFinal }) {
        date->setAlignment(Qt::AlignCenter);
        date->setMaximumWidth(100);
    }
    m_chkMostrarEncerrados = new QCheckBox(u"Mostrar OP Encerradas"_s, area);
    m_chkMostrarEncerrados->setObjectName(u"chk_MostrarEncerrados"_s);
    filters->addWidget(m_chkMostrarEncerrados);
    filters->addWidget(platform::makeActionButton(area, u"cmd_atualizar"_s, platform::ButtonAction::Refresh, u"ATUALIZAR"_s));
    filters->addStretch();
    layout->addLayout(filters);

    m_lstOp = new platform::ListView(area);
    m_lstOp->setObjectName(u"LstV_OP"_s);
    addListColumns(m_lstOp,
        { { u"ID_OP "_s }, { u"Nº OP"_s, 70, Qt::AlignLeft }, { u"ID_Item"_s }, { u"Produto"_s, 330, Qt::AlignLeft },
            { u"Qtde.Ped."_s, 80, Qt::AlignRight }, { u"Prazo Op"_s, 90, Qt::AlignCenter }, { u"A Produzir"_s, 80, Qt::AlignRight },
            { u"Dt.OP"_s, 90, Qt::AlignCenter }, { u"Produzido"_s, 80, Qt::AlignRight }, { u"Aprovado"_s, 80, Qt::AlignRight },
            { u"Refugo"_s, 80, Qt::AlignRight } });
    layout->addWidget(m_lstOp, 1);

    auto* buttons = new QHBoxLayout;
    const std::pair<QString, QString> prints[] = { { u"cmd_IMPRIMIR"_s, u"IMPRIMIR OP ROTEIRO"_s },
        { u"cmd_pirnt_op_borracha"_s, u"IMPRIMIR OP BORRACHA"_s }, { u"Prin_OF_Inspecao"_s, u"IMPRIMIR INSPEÇÃO"_s },
        { u"Prin_OF_SemRoteiro"_s, u"IMPRIMIR OP SEM ROTEIRO"_s } };
    for (const auto& [name, tooltip] : prints)
        buttons->addWidget(platform::makeActionButton(area, name, platform::ButtonAction::Print, tooltip));
    buttons->addWidget(platform::makeActionButton(area, u"cmd_EXCLUIR"_s, platform::ButtonAction::Delete, u"EXCLUIR"_s));
    buttons->addStretch();
    layout->addLayout(buttons);
    return area;
}

QWidget* Form_OF::buildPostingArea()
{
    auto* area = new QWidget(this);
    auto* layout = new QVBoxLayout(area);
    auto* title = new QHBoxLayout;
    title->addWidget(new QLabel(u"Apontamentos de produção"_s));
    title->addStretch();
    title->addWidget(platform::makeActionButton(area, u"cmd_AdicionarApontamento"_s, platform::ButtonAction::Add, u"Adicionar Endereço"_s));
    title->addWidget(platform::makeActionButton(area, u"cmd_Excluir_Apontamento"_s, platform::ButtonAction::Delete, u"EXCLUIR"_s));
    layout->addLayout(title);
    m_lstApontamentos = new platform::ListView(area);
    m_lstApontamentos->setObjectName(u"LstV_OP_Apontamentos"_s);
    addListColumns(m_lstApontamentos,
        { { u"Id"_s }, { u"O.P."_s, 60, Qt::AlignCenter }, { u"Dt.Lançamento"_s, 90, Qt::AlignCenter },
            { u"Qtde.Aprovada"_s, 90, Qt::AlignRight }, { u"Qtde.Refugo"_s, 90, Qt::AlignRight }, { u"ID_Mot_Refugo"_s },
            { u"Motivo do Refugo / Re-Trabalho"_s, 180, Qt::AlignLeft }, { u"Colaborador"_s, 160, Qt::AlignLeft },
            { u"Roteiro "_s, 120, Qt::AlignLeft }, { u"Etapa "_s, 120, Qt::AlignLeft }, { u"Observações"_s, 200, Qt::AlignLeft } });
    layout->addWidget(m_lstApontamentos, 1);
    m_frame = new PostingFrame(area);
    m_frame->hide();
    layout->addWidget(m_frame);
    return area;
}

void Form_OF::connectHandlers()
{
    connect(m_cboProduto, &platform::ComboBox::clicked, this, &Form_OF::cbo_Produto_Click);
    connect(m_cboProduto, &platform::ComboBox::changed, this, [this](const QString& text) {
        if (text.isEmpty())
            m_idProdutoFiltro = 0;
    });
    connect(findChild<QPushButton*>(u"cmd_atualizar"_s), &QPushButton::clicked, this, &Form_OF::CARREGA_LISTVIEW_ORDEM_PROD);
    connect(m_chkMostrarEncerrados, &QCheckBox::clicked, this, [this] {
        CARREGA_LISTVIEW_ORDEM_PROD();
        m_lstApontamentos->clear();
    });
    connect(m_lstOp, &QAbstractItemView::clicked, this, &Form_OF::LstV_OP_Click);
    connect(m_lstOp, &QAbstractItemView::doubleClicked, this, &Form_OF::LstV_OP_DblClick);
    connect(findChild<QPushButton*>(u"cmd_EXCLUIR"_s), &QPushButton::clicked, this, &Form_OF::cmd_EXCLUIR_Click);
    const std::pair<QString, QString> prints[] = { { u"cmd_IMPRIMIR"_s, u"OF"_s }, { u"cmd_pirnt_op_borracha"_s, u"OF_BORRACHA"_s },
        { u"Prin_OF_Inspecao"_s, u"OF_INSPECAO"_s }, { u"Prin_OF_SemRoteiro"_s, u"OF_SR"_s } };
    for (const auto& [name, key] : prints)
        connect(findChild<QPushButton*>(name), &QPushButton::clicked, this, [this, key] { print(key); });
    connect(findChild<QPushButton*>(u"cmd_AdicionarApontamento"_s), &QPushButton::clicked, this, &Form_OF::cmd_AdicionarApontamento_Click);
    connect(findChild<QPushButton*>(u"cmd_Excluir_Apontamento"_s), &QPushButton::clicked, this, &Form_OF::cmd_Excluir_Apontamento_Click);
    connect(m_frame->findChild<QPushButton*>(u"cmd_SalvarApontamento"_s), &QPushButton::clicked, this,
        &Form_OF::cmd_SalvarApontamento_Click);
    connect(m_frame->findChild<QPushButton*>(u"cmd_FecharFrame"_s), &QPushButton::clicked, this, &Form_OF::cmd_FecharFrame_Click);
    connect(m_lstApontamentos, &QAbstractItemView::clicked, this, [this] { m_idLancamentoEditando = m_lstApontamentos->currentKey(); });
}

void Form_OF::CARREGA_LISTVIEW_ORDEM_PROD()
{
    OrderFilter filter;
    filter.idProduto = m_idProdutoFiltro;
    filter.mostrarEncerrados = m_chkMostrarEncerrados->isChecked();
    filter.prazoInicial = platform::parseDate(m_txtDataInicial->text());
    filter.prazoFinal = platform::parseDate(m_txtDataFinal->text());
    m_lstOp->clear();
    std::vector<platform::ListRow> rows;
    common::attempt(u"Não foi possível listar as ordens de produção."_s, [&] {
        platform::Query orders = manufacturingOrders(database(), filter);
        while (orders.next()) {
            const QString id = orders.text(u"ID_OP"_s);
            rows.push_back(platform::ListRow::of(orders.int64(u"ID_OP"_s),
                { id, id, orders.text(u"ID_ITEM"_s), orders.text(u"DESCRI_EXT_ITEM"_s), quantityText(orders, u"Quantidade"_s),
                    dateText(orders, u"Prazo_Entrega"_s), quantityText(orders, u"Quantidade_OP"_s), dateText(orders, u"DATA_CADASTRO"_s),
                    quantityText(orders, u"Quantidade_Produzida"_s), quantityText(orders, u"Quantidade_Liberada"_s),
                    quantityText(orders, u"Quantidade_Refugo"_s) }));
        }
    });
    m_lstOp->appendRows(std::move(rows));
}

void Form_OF::CARREGA_LISTVIEW_OP_LANCAMENTOS()
{
    m_lstApontamentos->clear();
    m_idLancamentoEditando = 0;
    if (m_idOpEditando == 0)
        return;
    std::vector<platform::ListRow> rows;
    common::attempt(u"Não foi possível listar os apontamentos."_s, [&] {
        platform::Query postings = orderPostings(database(), m_idOpEditando);
        while (postings.next()) {
            const QString etapa = postings.isNull(u"Sequencia"_s)
                ? QString()
                : postings.text(u"Sequencia"_s) + u" / "_s + postings.text(u"Operacao_Nome"_s);
            rows.push_back(platform::ListRow::of(postings.int64(u"ID_OP_LANCAMENTO"_s),
                { postings.text(u"ID_OP_LANCAMENTO"_s), postings.text(u"ID_OP"_s), dateText(postings, u"DATA_CADASTRO"_s),
                    quantityText(postings, u"Quantidade_Aprovada"_s), quantityText(postings, u"Quantidade_Refugo"_s),
                    postings.text(u"ID_MOTIVO_REFUGO"_s), postings.text(u"Motivo_Refugo"_s), postings.text(u"RazaoSocial"_s),
                    postings.text(u"Roteiro_Nome"_s), etapa, postings.text(u"OBS"_s) }));
        }
    });
    m_lstApontamentos->appendRows(std::move(rows));
}

void Form_OF::cbo_Produto_Click()
{
    m_idProdutoFiltro = 0;
    common::attempt(u"Não foi possível encontrar o produto."_s,
        [this] { m_idProdutoFiltro = common::RETORNA_ID_ITEM(database(), m_cboProduto->currentText(), kDescricaoExterna); });
}

void Form_OF::LstV_OP_Click()
{
    m_idOpEditando = m_lstOp->currentKey();
    CARREGA_LISTVIEW_OP_LANCAMENTOS();
}

void Form_OF::LstV_OP_DblClick()
{
    if (m_idOpEditando != 0)
        openPostingFrame();
}

void Form_OF::openPostingFrame()
{
    m_frame->LIMPA_TEXT_OP_LANCAMENTO();
    if (!m_frame->loadOrder(m_idOpEditando))
        return;
    setPostingMode(true);
}

void Form_OF::setPostingMode(bool posting)
{
    // The frame stands over the postings list, and the order under it cannot change.
    m_lstOp->setEnabled(!posting);
    m_lstApontamentos->setVisible(!posting);
    m_frame->setVisible(posting);
    common::fitSubWindow(this);
}

void Form_OF::cmd_AdicionarApontamento_Click()
{
    if (m_idOpEditando == 0) {
        platform::tellError(kSelecioneOp);
        return;
    }
    openPostingFrame();
}

void Form_OF::cmd_FecharFrame_Click()
{
    m_frame->LIMPA_TEXT_OP_LANCAMENTO();
    setPostingMode(false);
}

void Form_OF::cmd_SalvarApontamento_Click()
{
    const std::optional<PostingOutcome> outcome = m_frame->save();
    if (!outcome)
        return;
    m_frame->LIMPA_TEXT_OP_LANCAMENTO();
    setPostingMode(false);
    afterPosting(m_frame->idOp(), *outcome);
}

void Form_OF::cmd_Excluir_Apontamento_Click()
{
    if (m_idLancamentoEditando == 0)
        return;
    if (platform::askYesNo(u"Atenção!! Deseja realmente Excluir esse Lançamento ?"_s, u"EXCLUINDO"_s) != platform::DialogAnswer::Yes)
        return;
    std::optional<PostingOutcome> outcome;
    if (!common::attempt(u"Não foi possível excluir o apontamento."_s,
            [&] { outcome = deletePosting(database(), common::AuditStamp::fromSession(), m_idLancamentoEditando); }))
        return;
    if (outcome->refusal.refused()) {
        platform::tell(outcome->refusal.text, outcome->refusal.title,
            outcome->refusal.warning ? platform::MessageIcon::Exclamation : platform::MessageIcon::Critical);
        return;
    }
    afterPosting(m_idOpEditando, *outcome);
    m_idLancamentoEditando = 0;
}

void Form_OF::afterPosting(qint64 idOp, const PostingOutcome& outcome)
{
    if (outcome.totals.reachedTarget()
        && platform::askYesNo(u"Quantidade Liberada é Igual ou Superior a Quantidade Programada\n\nDeseja Encerrar essa OP?"_s,
               u"EXCLUINDO"_s)
            == platform::DialogAnswer::Yes)
        common::attempt(u"Não foi possível encerrar a OP."_s, [&] { closeManufacturingOrder(database(), idOp); });
    CARREGA_LISTVIEW_ORDEM_PROD();
    m_lstApontamentos->clear();
    // Found again by the row's own text, the order's number: a quantity column holding the same
    // digits must not be taken for it.
    QString text = QString::number(idOp);
    int criterion = 0;
    (void)common::LOCALIZA_NA_LISTA(m_lstOp, text, criterion);
    m_lstOp->setFocus();
    LstV_OP_Click();
}

void Form_OF::cmd_EXCLUIR_Click()
{
    if (m_idOpEditando == 0) {
        platform::tellError(kSelecioneOp);
        return;
    }
    const QString postings = u"Ação não permitida.  Já existem lançamentos para essa OP."_s;
    bool hasPostings = false;
    if (!common::attempt(u"Não foi possível verificar os lançamentos da OP."_s,
            [&] { hasPostings = CHK_LANCAMENTOS_OP(database(), m_idOpEditando); }))
        return;
    if (hasPostings) {
        platform::tellError(postings);
        return;
    }
    if (platform::askYesNo(u"Ordem Número: %1\n\nAtenção!! Deseja realmente Excluir essa OP ?"_s.arg(m_idOpEditando), u"EXCLUINDO"_s)
        != platform::DialogAnswer::Yes)
        return;
    OrderDeletion result = OrderDeletion::NotFound;
    if (!common::attempt(u"Não foi possível excluir a OP."_s, [&] { result = deleteManufacturingOrder(database(), m_idOpEditando); }))
        return;
    if (result == OrderDeletion::HasPostings) {
        platform::tellError(postings);
        return;
    }
    CARREGA_LISTVIEW_ORDEM_PROD();
    m_lstApontamentos->clear();
    if (result == OrderDeletion::NotFound) {
        platform::tellError(u"Ordem de Produção não encontrada."_s);
        return;
    }
    m_idOpEditando = 0;
    platform::tell(u"Os Itens dessa Ordem de Produção voltaram para o PCP!"_s, u"ATENÇÃO."_s, platform::MessageIcon::Exclamation);
}

void Form_OF::print(const QString& key)
{
    if (m_idOpEditando == 0) {
        platform::tellError(kSelecioneOp);
        return;
    }
    shell::IMPRIMIR_RELATORIO(key, {}, {}, false, {}, static_cast<double>(m_idOpEditando), 0, false, 0, false);
}

} // namespace production
