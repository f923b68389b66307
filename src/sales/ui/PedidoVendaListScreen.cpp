/*
 * Shows a filtered list of sales orders above the items of one order. The customer id in
 * ID_ENTIDADE_PESQUISA and the two date boxes form the filter, which is rebuilt for each order
 * read, so a change of dates shows once the list is filled again. A partner search reaches the
 * screen through a registered call-back that stores the id and reloads. Both lists are emptied
 * before they are read, and reads run inside one wrapper that turns a database failure into a
 * message.
 */
#include "sales/ui/PedidoVendaListScreen.h"

#include "sales/PedidoVendaFilter.h"
#include "sales/PedidoVendaItens.h"
#include "sales/PedidoVendaListTexts.h"
#include "sales/PedidosVenda.h"
#include "sales/ui/OrderWidgets.h"

#include "common/SearchCallbackProtocol.h"
#include "common/Session.h"
#include "partners/ui/PartnersWindows.h"
#include "platform/data/DatabaseError.h"
#include "platform/text/DateText.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/PanelLeaving.h"
#include "platform/widgets/ListRow.h"
#include "platform/widgets/ListView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace sales {

using namespace Qt::StringLiterals;

namespace {

// Names this screen in the partner search: the same tag must go into the opening call and the
// receiver registration, or the picked id does not come back here.
const QString kListSearchTag = u"Form_PedidoVendas_Pesquisa"_s;

} // namespace

PedidoVendaListScreen::PedidoVendaListScreen(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"Frame_Pedidos"_s);
    // The list face only looks at the orders: its customer and period are no work of a save.
    platform::holdsNoWork(this);
    auto* layout = new QVBoxLayout(this);
    auto* filters = new QHBoxLayout;
    const auto box = [filters](const QString& objectName, const QString& label) {
        auto* edit = new QLineEdit;
        edit->setObjectName(objectName);
        filters->addWidget(new QLabel(label));
        filters->addWidget(edit);
        return edit;
    };
    m_cliente = box(u"cbo_SelecionaCliente"_s, u"Participante"_s);
    m_cliente->setMinimumWidth(320);
    auto* pesquisa = makeOrderButton(u"cmd_PesquisaCliente"_s, u"PESQUISAR"_s);
    filters->addWidget(pesquisa);
    m_dataInicial = box(u"txt_DataInicial"_s, u"Data Inicial"_s);
    m_dataFinal = box(u"txt_DataFinal"_s, u"Data Final"_s);
    for (QLineEdit* date : { m_dataInicial, m_dataFinal }) {
        date->setAlignment(Qt::AlignCenter);
        date->setMaximumWidth(100);
    }
    auto* atualiza = makeOrderButton(u"cmd_AtualizaList"_s, u"ATUALIZAR"_s);
    filters->addWidget(atualiza);
    filters->addStretch();
    layout->addLayout(filters);

    layout->addWidget(new QLabel(u"Pedidos"_s));
    // The cells come from pedidoListTexts, so a column added or moved here needs the same change
    // there.
    m_pedidos = makeOrderList(u"ListV_Pedido"_s,
        { { u"ID"_s, 0, {} }, { u"Nº Ped."_s, 60, Qt::AlignCenter }, { u"Dt.Pedido"_s, 93, Qt::AlignCenter },
            { u"Cliente"_s, 227, Qt::AlignLeft }, { u"CNPJ"_s, 134, Qt::AlignLeft }, { u"Forma de Pagamento"_s, 160, Qt::AlignLeft },
            { u"Tipo Frete"_s, 120, Qt::AlignLeft }, { u"Transportadora"_s, 200, Qt::AlignLeft },
            { u"Valor do Pedido"_s, 96, Qt::AlignRight } });
    layout->addWidget(m_pedidos, 3);
    layout->addWidget(new QLabel(u"Itens do Pedido"_s));
    m_itens = makeOrderList(u"ListV_PedidoItens"_s,
        { { u"ID"_s, 0, {} }, { u"Item"_s, 60, Qt::AlignCenter }, { u"Produto"_s, 367, Qt::AlignLeft },
            { u"Contrato"_s, 110, Qt::AlignLeft }, { u"Qtde.Pedido"_s, 80, Qt::AlignRight }, { u"Qt.Faturada"_s, 80, Qt::AlignRight },
            { u"Qt. A Faturar"_s, 80, Qt::AlignRight }, { u"Valor Unitário"_s, 96, Qt::AlignRight },
            { u"Valor a Faturar"_s, 0, {} }, { u"Pzo.Entrega"_s, 0, {} } });
    layout->addWidget(m_itens, 2);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(u"Valor Total Pedido"_s));
    // Created empty and read-only; nothing in this class writes it, and the caller of totalBox()
    // supplies the sum.
    m_ttValorPedido = new QLineEdit;
    m_ttValorPedido->setObjectName(u"txt_TT_vl_pedido_Venda"_s);
    m_ttValorPedido->setReadOnly(true);
    m_ttValorPedido->setAlignment(Qt::AlignCenter);
    bottom->addWidget(m_ttValorPedido);
    bottom->addStretch();
    m_novo = makeOrderButton(u"cmd_NovoRegistro"_s, u"ADICIONAR"_s);
    m_excluir = makeOrderButton(u"cmd_Excluir_Pedido"_s, u"EXCLUIR"_s);
    bottom->addWidget(m_novo);
    bottom->addWidget(m_excluir);
    layout->addLayout(bottom);

    connect(atualiza, &QPushButton::clicked, this, &PedidoVendaListScreen::CARREGA_LISTVIEW_PEDIDOS);
    connect(pesquisa, &QPushButton::clicked, this, [this] { partners::ABRIR_PESQUISA_ENTIDADE(kListSearchTag, window()); });
    // Typing a name does not filter, since the filter goes by id. Emptying the box is what drops
    // the customer, and it reloads at once.
    connect(m_cliente, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!text.isEmpty())
            return;
        ID_ENTIDADE_PESQUISA = 0;
        CARREGA_LISTVIEW_PEDIDOS();
    });
    common::searchProtocol(common::SearchKind::Partner)
        .registerReceiver(kListSearchTag, this, [this](qint64 id) { RECEBE_ID_BUSCA_Ped_Venda_Pesquisa(id); });
}

// Catches DatabaseError alone; any other exception passes on to the caller. Being a template
// defined here, it can be used from this file only.
template <typename Fill> void PedidoVendaListScreen::filled(Fill&& fill)
{
    try {
        fill();
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"A lista não pôde ser lida por completo."_s, error.userText());
    }
}

void PedidoVendaListScreen::IMPUT_DATA()
{
    // The period ends on the session's date, not on the PC's clock. Writing the boxes does not
    // reload the list.
    const QDate today = common::currentSession().DATA_SERVIDOR;
    m_dataInicial->setText(platform::formatDate(inicioPeriodoProposto(today)));
    m_dataFinal->setText(platform::formatDate(today));
}

PedidoVendaFilter PedidoVendaListScreen::filter() const
{
    PedidoVendaFilter result { ID_ENTIDADE_PESQUISA, platform::parseDate(m_dataInicial->text()),
        platform::parseDate(m_dataFinal->text()) };
    // The period counts only as a pair: with 01/05/2024 as start and an empty or unreadable end,
    // both bounds are dropped and the customer alone filters.
    if (!result.dataInicial || !result.dataFinal)
        result.dataInicial = result.dataFinal = std::nullopt;
    return result;
}

void PedidoVendaListScreen::CARREGA_LISTVIEW_PEDIDOS()
{
    m_pedidos->clear();
    // The items go too, because the order they belong to may not be in the new list.
    m_itens->clear();
    filled([this] {
        common::Session& session = common::currentSession();
        fillOrderList(m_pedidos, PedidosVenda(session.database(), session.login.ID_EMPRESA_LOGADA).lista(filter()),
            u"ID_PEDIDO_VENDA"_s, pedidoListTexts);
    });
}

void PedidoVendaListScreen::CARREGA_LISTVIEW_ITENS_PEDIDO_VENDA_TELA_INICAL(qint64 idPedidoVenda)
{
    // Cleared before the read, so that a failure cannot leave another order's items on show.
    m_itens->clear();
    filled([this, idPedidoVenda] {
        common::Session& session = common::currentSession();
        fillOrderList(m_itens, PedidoVendaItens(session.database(), session.login.ID_EMPRESA_LOGADA).lista(idPedidoVenda),
            u"ID_PEDIDO_VENDA_ITEM"_s, pedidoItemListTexts);
    });
}

void PedidoVendaListScreen::RECEBE_ID_BUSCA_Ped_Venda_Pesquisa(qint64 idEntidade)
{
    // The id must be set before the reload, which reads it through filter().
    ID_ENTIDADE_PESQUISA = idEntidade;
    CARREGA_LISTVIEW_PEDIDOS();
    // A wrapper of its own: the name is still looked up when the list failed, and a failed name
    // leaves the filter and the list in place.
    filled([this, idEntidade] {
        // Without the blocker an empty name would fire textChanged, and its handler would reset
        // the id just stored.
        const QSignalBlocker blocker(m_cliente);
        m_cliente->setText(nomeCnpjEntidade(common::currentSession().database(), idEntidade));
    });
}

} // namespace sales
