/*
 * Lets a clerk find incoming supplier invoices, then enter or edit one: its header, its lines, its
 * totals and its payment titles. The window switches between a search list and the invoice area,
 * and m_invoice ties the two together: 0 stands for an invoice not yet stored, and the line frame,
 * the titles panel and the order import are told of it whenever it changes on screen. Tables of
 * box names and member pointers drive layout, loading and saving alike, so a header value travels
 * from box to ReceiptHeaderInput and back from ReceiptHeaderRecord by the same row. After a save
 * the boxes are cleared and refilled from what the database holds. Changes to lines refresh just
 * the computed totals and the open orders, so unsaved header typing survives them.
 */
#include "purchasing/ui/Form_RecebimentoMaterial.h"

#include "common/LookupKinds.h"
#include "purchasing/ReceiptLines.h"
#include "purchasing/ReceiptOrderImport.h"
#include "purchasing/ReceiptRefusal.h"
#include "purchasing/ui/ChoiceCombo.h"
#include "purchasing/ui/PurchasingWindowSupport.h"
#include "purchasing/ui/ReceiptLineFrame.h"
#include "purchasing/ui/ReceiptSearchFrame.h"
#include "purchasing/ui/ReceiptTitlesPanel.h"

#include "common/LookupRoutinesFiscal.h"
#include "common/LookupRoutinesPartners.h"
#include "common/SearchCallbackProtocol.h"
#include "common/Session.h"
#include "common/ui/LookupCombosFiscal.h"
#include "common/ui/LookupCombosPartners.h"
#include "common/ui/LookupCombosTrade.h"
#include "common/ui/WindowRoutines.h"
#include "partners/ui/PartnersWindows.h"
#include "platform/data/DatabaseError.h"
#include "platform/widgets/ActionButton.h"
#include "platform/widgets/AwaitedOutcome.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/PanelLeaving.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include <span>

namespace purchasing {

using namespace Qt::StringLiterals;

namespace {

// The partner and item receivers are registered under this tag and the partner search is opened
// with it, so the same text must be used in all three places for a result to come back here.
constexpr auto kSearchTag = u"Form_RecebimentoMaterial";

// The header's boxes and the texts they give, by name.
struct HeaderBox {
    // Serves as both the widget's object name and its key in m_boxes, so focus by field name and
    // lookup by table row reach the same box.
    const char16_t* name;
    const char16_t* label;
    // Points to the member that the box fills on save and is filled from on load; one row
    // therefore covers both directions.
    QString ReceiptHeaderTexts::*text;
};
// Row order is layout order. A row added here gets a box, is cleared, loaded, sent with the save
// and marked as saved without further code, because those routines walk this table or the map
// built from it.
const HeaderBox kHeaderBoxes[] = {
    { u"txt_NNF", u"Nº NF-e", &ReceiptHeaderTexts::numero },
    { u"txt_DataEmissao", u"Dt. Emissão", &ReceiptHeaderTexts::dataEmissao },
    { u"txt_DataEntrada", u"Data Entrada", &ReceiptHeaderTexts::dataEntrada },
    { u"txt_Serie", u"Série", &ReceiptHeaderTexts::serie },
    { u"txt_Chave_NFe", u"Chave NFe", &ReceiptHeaderTexts::chave },
    { u"txt_EspecieNf", u"Espécie", &ReceiptHeaderTexts::especieVolume },
    { u"txt_Marca", u"Marca", &ReceiptHeaderTexts::marcaVolume },
    { u"txt_QuantidadeVolume", u"Qde.Volume", &ReceiptHeaderTexts::quantVolume },
    { u"txt_NumeroVolume", u"Nº.Volume", &ReceiptHeaderTexts::numeracaoVolume },
    { u"txt_PesoBruto", u"Peso Bruto", &ReceiptHeaderTexts::pesoBruto },
    { u"txt_PesoLiquido", u"Peso Liq", &ReceiptHeaderTexts::pesoLiquido },
    { u"txt_HoraEmissao", u"Hr.Emissão", &ReceiptHeaderTexts::horaEmissao },
};
// These amounts are typed by the clerk, and headerInput() gathers them together with the header's
// boxes although they sit on the second tab.
const HeaderBox kTotalsBoxes[] = {
    { u"txt_ValorFrete", u"Valor Frete", &ReceiptHeaderTexts::valorFrete },
    { u"txt_ValorSeguro", u"Valor Seguro", &ReceiptHeaderTexts::valorSeguro },
    { u"txt_ValorOutros", u"Valor Outros", &ReceiptHeaderTexts::valorOutros },
    { u"txt_ISS", u"Valor ISS", &ReceiptHeaderTexts::iss },
    { u"txt_INSS", u"Valor do INSS", &ReceiptHeaderTexts::inss },
    { u"txt_PIS", u"Valor PIS/PASEP", &ReceiptHeaderTexts::pis },
    { u"txt_COFINS", u"Valor COFINS", &ReceiptHeaderTexts::cofins },
    { u"txt_CSLL", u"Valor CSLL", &ReceiptHeaderTexts::csll },
    { u"txt_IR", u"Valor IR", &ReceiptHeaderTexts::ir },
};
// The computed totals, shown only.
struct TotalBox {
    const char16_t* name;
    const char16_t* label;
    // Points into the record rather than into its texts, so a computed total is shown from what
    // was read and has no way into the save's input.
    QString ReceiptHeaderRecord::*text;
};
const TotalBox kComputedBoxes[] = {
    { u"txt_tt_produtos", u"Valor Produtos", &ReceiptHeaderRecord::produtos },
    { u"txt_Total_Desconto", u"Valor Desconto", &ReceiptHeaderRecord::desconto },
    { u"txt_BaseICMS", u"BC ICMS", &ReceiptHeaderRecord::bcIcms },
    { u"txt_ValorICMS", u"Valor do ICMS", &ReceiptHeaderRecord::valorIcms },
    { u"txt_BaseSubICMS", u"BC ICMS ST", &ReceiptHeaderRecord::bcIcmsSt },
    { u"txt_ValorSubsICMS", u"Valor ICMS ST", &ReceiptHeaderRecord::valorIcmsSt },
    { u"txt_ValorIPI", u"Valor IPI", &ReceiptHeaderRecord::valorIpi },
    { u"txt_TotalNF", u"Total da NF-e", &ReceiptHeaderRecord::valorNota },
    { u"txt_Total_Fatura", u"Total Fatura", &ReceiptHeaderRecord::valorFatura },
};

// The chosen text goes whole, code and description, into modoPagamento, and the stored text is put
// back the same way; changing an entry's wording changes what later saves send.
const QStringList kMeiosPagamento { u"01 - Dinheiro"_s, u"02 - Cheque"_s, u"03 - Cartão de Crédito"_s, u"04 - Cartão de Débito"_s,
    u"05 - Cartão Loja"_s, u"10 - Vale Alimentação"_s, u"11 - Vale Refeição"_s, u"12 - Vale Presente"_s,
    u"13 - Vale Combustível"_s, u"15 - Boleto Bancário"_s, u"90 - Sem Pagamento"_s, u"99 - Outros    "_s };
const QStringList kModalidadesFrete { u"0 - do emitente"_s, u"1 - do destinatário/remtente"_s, u"2 - de terceiros"_s, u"9 - Sem Frete"_s };

// Adds label and field at the next of four label/field columns.
// Four captioned boxes a row; a box of long texts (a supplier's name, a document type) takes
// the room of two, so that what it shows reads whole.
void place(QGridLayout* grid, int& cell, QWidget* parent, const QString& label, QWidget* field, int cells = 1)
{
    // A field never breaks across rows: with cell 3 and cells 2, 3 + 2 exceeds 4, so cell moves on
    // by 1 to 4 and the field starts row 1, leaving the last place of row 0 empty.
    if (cell % 4 + cells > 4)
        cell += 4 - cell % 4;
    const int row = cell / 4;
    const int column = (cell % 4) * 2;
    grid->addWidget(new QLabel(label, parent), row, column);
    // Each place is a label column and a field column, so a field of two places also covers the
    // second one's label column: 2 * 2 - 1 gives 3 columns, and a single place gives 1.
    grid->addWidget(field, row, column + 1, 1, cells * 2 - 1);
    cell += cells;
}

} // namespace

// The order of building matters: buildHeader() makes m_headerButtons, which the area layout takes
// later, and buildTotals() makes m_titles, which LIMPA_TEXT_RECEBIMENTO_NFE() uses unchecked. The
// lists are filled after all widgets exist, and the window ends in list mode.
Form_RecebimentoMaterial::Form_RecebimentoMaterial(QWidget* parent)
    : platform::FormBase(parent)
    , m_db(common::currentSession().database())
{
    setObjectName(u"Form_RecebimentoMaterial"_s);
    setWindowTitle(u"   Recebimento de Nota Fiscal"_s);
    setClosesOnEscape(true);
    auto* layout = new QVBoxLayout(this);

    m_search = new ReceiptSearchFrame(m_db, this);
    layout->addWidget(m_search, 1);
    m_controls = new QFrame(this);
    m_controls->setObjectName(u"frame_Controles"_s);
    auto* controls = new QHBoxLayout(m_controls);
    auto* add = platform::makeActionButton(m_controls, u"cmd_NovoRegistro"_s, platform::ButtonAction::Add, u"ADICIONAR"_s);
    auto* remove = platform::makeActionButton(m_controls, u"cmd_ExcluirNFe"_s, platform::ButtonAction::Delete, u"EXCLUIR"_s);
    controls->addWidget(add);
    controls->addWidget(remove);
    controls->addStretch();
    layout->addWidget(m_controls);

    // The invoice's header, lines and totals are taller than a small screen: they scroll, and
    // the header's buttons stay in view below them.
    m_invoiceArea = new QWidget(this);
    auto* areaLayout = new QVBoxLayout(m_invoiceArea);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(m_invoiceArea);
    scroll->setObjectName(u"scroll_NotaFiscal"_s);
    scroll->setWidgetResizable(true);
    // Room for the header's columns and a few lines: the window opens at this size.
    scroll->setMinimumSize(1150, 480);
    auto* invoiceBody = new QWidget;
    scroll->setWidget(invoiceBody);
    areaLayout->addWidget(scroll, 1);
    auto* invoiceLayout = new QVBoxLayout(invoiceBody);
    // Needs m_invoiceArea, which is the header's first parent; adding the header to this layout
    // moves it into the scrolled body.
    invoiceLayout->addWidget(buildHeader());
    m_tabs = new QTabWidget(invoiceBody);
    m_tabs->setObjectName(u"SSTab1"_s);
    auto* itemsTab = new QWidget(m_tabs);
    auto* itemsLayout = new QVBoxLayout(itemsTab);
    m_orderImport = new QWidget(itemsTab);
    auto* orderRow = new QHBoxLayout(m_orderImport);
    orderRow->setContentsMargins(0, 0, 0, 0);
    orderRow->addWidget(new QLabel(u"Indique o Pedido de Compras"_s, m_orderImport));
    // Made through combo(), so it is in m_combos with the invoice's own combos, and the clearing
    // routine has to leave it out by name.
    m_pedidoCompra = combo(m_orderImport, u"cbo_PedidoCompra"_s);
    orderRow->addWidget(m_pedidoCompra);
    auto* importButton = platform::makeActionButton(m_orderImport, u"cmd_ConfirmaPedidoCompra"_s, platform::ButtonAction::Add,
        u"Adicionar Itens do Pedido de Compras"_s, platform::ButtonText::Shown);
    orderRow->addWidget(importButton);
    orderRow->addStretch();
    itemsLayout->addWidget(m_orderImport);
    auto* changedRow = new QHBoxLayout;
    changedRow->addWidget(new QLabel(u"Registro da Última Alteração"_s, itemsTab));
    // Not in any of the box tables, but made through box() so that it is cleared and marked along
    // with the others; showComputedTotals() fills it.
    auto* changed = box(itemsTab, u"txt_Alteracao_NF"_s);
    changed->setReadOnly(true);
    changedRow->addWidget(changed, 1);
    itemsLayout->addLayout(changedRow);
    m_lines = new ReceiptLineFrame(m_db, itemsTab);
    itemsLayout->addWidget(m_lines, 1);
    m_tabs->addTab(itemsTab, u"Itens"_s);
    m_tabs->addTab(buildTotals(), u"Totais e Financeiro"_s);
    invoiceLayout->addWidget(m_tabs, 1);
    // Adding the layout here, outside the scroll area, also makes m_invoiceArea the parent of its
    // two buttons, which were created as children of the scrolled header.
    areaLayout->addLayout(m_headerButtons);
    layout->addWidget(m_invoiceArea, 1);

    connect(add, &QPushButton::clicked, this, &Form_RecebimentoMaterial::cmd_NovoRegistro_Click);
    connect(remove, &QPushButton::clicked, this, &Form_RecebimentoMaterial::cmd_ExcluirNFe_Click);
    connect(importButton, &QPushButton::clicked, this, &Form_RecebimentoMaterial::cmd_ConfirmaPedidoCompra_Click);
    // A single click just notes the id and loads nothing; opening goes through openInvoice(),
    // which reads the invoice and switches the view.
    connect(m_search, &ReceiptSearchFrame::invoiceClicked, this, [this](qint64 id) { m_invoice = id; });
    connect(m_search, &ReceiptSearchFrame::invoiceOpened, this, &Form_RecebimentoMaterial::openInvoice);
    connect(m_lines, &ReceiptLineFrame::linesChanged, this, &Form_RecebimentoMaterial::reloadAfterLines);
    // Marks the line frame alone, since saving a line stores nothing of what is typed in the
    // header.
    connect(m_lines, &ReceiptLineFrame::lineSaved, this, [this] { markSaved(m_lines); });
    // A line cannot be stored before its invoice has an id, so the focus goes to the button that
    // saves the header.
    connect(m_lines, &ReceiptLineFrame::invoiceMissing, this, [this] { findChild<QWidget*>(u"cmd_SalvarNFRecebimento"_s)->setFocus(); });
    // The order's number is read straight from the text: " 125 " gives 125, while an empty or
    // non-numeric text gives 0, which cmd_ConfirmaPedidoCompra_Click() takes as no order chosen.
    bindChoiceCombo(m_pedidoCompra, m_pedidoEscolhido, [](const QString& text) { return text.trimmed().toLongLong(); });
    // The order chosen is only what the import copies lines from, never a value of the invoice:
    // no save stores it, so choosing one is no work to leave.
    platform::holdsNoWork(m_pedidoCompra);
    // Search windows answer through the protocol with an id. Partners and items are separate
    // kinds, so one tag can serve both: a partner becomes the supplier here, an item is passed on
    // to the line frame.
    common::searchProtocol(common::SearchKind::Partner)
        .registerReceiver(QString::fromUtf16(kSearchTag), this, [this](qint64 id) { RECEBE_ID_BUSCA(id); });
    common::searchProtocol(common::SearchKind::Item)
        .registerReceiver(QString::fromUtf16(kSearchTag), this, [this](qint64 id) { m_lines->RECEBE_ID_PESQUISA_ITEM(id); });

    // Form_Load: the lists, the period, every supplier, list mode.
    common::CARREGA_COMBO_FORMA_PGTO(*m_combos.value(u"cbo_FormaPagamento"_s));
    common::CARREGA_COMBO_ENTIDADES(*m_combos.value(u"cbo_Transportadora"_s), common::kRazaoSocial, common::kFornecedores);
    common::CARREGA_COMBO_CFOP(*m_combos.value(u"cbo_CFOPPradrao"_s));
    common::CARREGA_COMBO_DOCUMENTOS_ELETRONICOS(*m_combos.value(u"cbo_Tipo_Documento"_s));
    m_lines->loadReferenceLists();
    m_lines->loadProductLists();
    reloadOrders();
    m_search->reloadSuppliers();
    m_search->IMPUT_DATA();
    m_search->CARREGA_LISTVIEW_NOTA_FISCAL_ENTRADA();
    // Runs after the lists are loaded so that the combos start with no text and m_choice with no
    // ids, whatever the filling left in them.
    LIMPA_TEXT_RECEBIMENTO_NFE();
    showListMode();
    // Set last, so an activation that arrives during construction does not reach the line frame
    // before it is ready.
    m_loaded = true;
}

// The map is what the other routines go through to reach a box. Names must be unique, as a second
// insert under the same key would replace the first, and a misspelled name in a lookup gives a
// null pointer.
QLineEdit* Form_RecebimentoMaterial::box(QWidget* parent, const QString& name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    m_boxes.insert(name, edit);
    return edit;
}

// Registers the combo in m_combos, which brings it under the common clearing and marking just as
// box() does for line edits.
platform::ComboBox* Form_RecebimentoMaterial::combo(QWidget* parent, const QString& name)
{
    auto* box = new platform::ComboBox(parent);
    box->setObjectName(name);
    // Long list texts (CFOP descriptions, carriers' names) must not widen the header past
    // a small screen: the box is sized for a short text and its list opens wide.
    box->setMinimumContentsLength(12);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_combos.insert(name, box);
    return box;
}

QWidget* Form_RecebimentoMaterial::buildHeader()
{
    auto* header = new QFrame(m_invoiceArea);
    header->setObjectName(u"frame_Cabecalho"_s);
    auto* grid = new QGridLayout(header);
    int cell = 0;
    auto* fornecedor = combo(header, u"cbo_fornecedor"_s);
    auto* busca = platform::makeActionButton(header, u"cmd_Busca_entidade"_s, platform::ButtonAction::Search, u"PESQUISAR CLIENTE"_s);
    auto* supplierRow = new QWidget(header);
    auto* supplierLayout = new QHBoxLayout(supplierRow);
    supplierLayout->setContentsMargins(0, 0, 0, 0);
    supplierLayout->addWidget(fornecedor, 1);
    supplierLayout->addWidget(busca);
    place(grid, cell, header, u"Fornecedor"_s, supplierRow, 2);
    for (const HeaderBox& b : kHeaderBoxes) {
        QLineEdit* edit = box(header, QString::fromUtf16(b.name));
        // The issue time is kept but never shown.
        if (edit->objectName() == u"txt_HoraEmissao"_s)
            edit->hide();
        else
            place(grid, cell, header, QString::fromUtf16(b.label), edit);
    }
    // The clerk cannot type here: a new invoice gets the session's server date and an existing one
    // its stored date.
    m_boxes.value(u"txt_DataEntrada"_s)->setReadOnly(true);
    const std::pair<const char16_t*, const char16_t*> combos[] = { { u"cbo_FormaPagamento", u"Forma de Pagamento" },
        { u"cbo_Meio_Pagamento", u"Meio de Pagamento" }, { u"cbo_Transportadora", u"Transportadora" },
        { u"cbo_FreteporConta", u"Frete" }, { u"cbo_CFOPPradrao", u"CFOP Padrão" }, { u"cbo_Tipo_Documento", u"Tipo de Documento" } };
    for (const auto& [name, label] : combos) {
        const QString objectName = QString::fromUtf16(name);
        // With the supplier on places 0 and 1 and eleven visible boxes on 2 to 12, the combos
        // start at 13 and the document type comes at 18. There 2 + 2 just fits the row, so it
        // takes 18 and 19 without a gap.
        place(grid, cell, header, QString::fromUtf16(label), combo(header, objectName), objectName == u"cbo_Tipo_Documento"_s ? 2 : 1);
    }
    m_combos.value(u"cbo_Meio_Pagamento"_s)->addItems(kMeiosPagamento);
    m_combos.value(u"cbo_FreteporConta"_s)->addItems(kModalidadesFrete);
    auto* save = platform::makeSaveButton(header, u"cmd_SalvarNFRecebimento"_s, u"CONFIRMAR"_s, platform::ButtonAction::Confirm);
    auto* back = platform::makeActionButton(header, u"cmd_fechar_registro"_s, platform::ButtonAction::Back, u"VOLTAR"_s);
    m_headerButtons = new QHBoxLayout;
    m_headerButtons->addStretch();
    m_headerButtons->addWidget(save);
    m_headerButtons->addWidget(back);

    // The supplier and the document type are bound without a text lookup; payment form, carrier
    // and CFOP each pass a function that finds the id for the text.
    bindChoiceCombo(fornecedor, m_choice.idEntidade, nullptr);
    bindChoiceCombo(m_combos.value(u"cbo_FormaPagamento"_s), m_choice.idFormaPgto,
        [this](const QString& t) { return common::RETORNA_ID_FORMA_PGTO(m_db, t); });
    bindChoiceCombo(m_combos.value(u"cbo_Transportadora"_s), m_choice.idTransportadora,
        [this](const QString& t) { return common::RETORNA_ID_ENTIDADE(m_db, t, common::kRazaoSocial); });
    bindChoiceCombo(m_combos.value(u"cbo_CFOPPradrao"_s), m_choice.idCfopPadrao,
        [this](const QString& t) { return common::RETORNA_ID_CFOP(m_db, t); });
    bindChoiceCombo(m_combos.value(u"cbo_Tipo_Documento"_s), m_choice.idTipoDocumento, nullptr);
    // After the choice's own handlers, which were connected first.
    const auto tellTitles = [this] {
        // The header is built before the totals page creates the titles panel, so the pointer can
        // still be null when this is first connected.
        if (m_titles)
            m_titles->setPaymentChoice(m_choice.idFormaPgto, m_choice.idEntidade);
    };
    // The panel takes the payment form and the supplier as a pair, so a change of either one sends
    // both.
    for (platform::ComboBox* choice : { fornecedor, m_combos.value(u"cbo_FormaPagamento"_s) }) {
        connect(choice, &platform::ComboBox::clicked, this, tellTitles);
        connect(choice, &platform::ComboBox::changed, this, tellTitles);
    }
    connect(busca, &QPushButton::clicked, this, [this] { partners::ABRIR_PESQUISA_ENTIDADE(QString::fromUtf16(kSearchTag), window()); });
    connect(save, &QPushButton::clicked, this, &Form_RecebimentoMaterial::cmd_SalvarNFRecebimento_Click);
    connect(back, &QPushButton::clicked, this, &Form_RecebimentoMaterial::cmd_fechar_registro_Click);
    return header;
}

// Builds the second tab: amounts to type, computed totals that are read-only, and the titles panel
// beside them. It shares m_boxes with the header, so one save reads both tabs.
QWidget* Form_RecebimentoMaterial::buildTotals()
{
    auto* page = new QWidget(m_tabs);
    auto* layout = new QHBoxLayout(page);
    auto* totals = new QWidget(page);
    auto* grid = new QGridLayout(totals);
    int cell = 0;
    for (const HeaderBox& b : kTotalsBoxes)
        place(grid, cell, totals, QString::fromUtf16(b.label), box(totals, QString::fromUtf16(b.name)));
    for (const TotalBox& b : kComputedBoxes) {
        auto* edit = box(totals, QString::fromUtf16(b.name));
        edit->setReadOnly(true);
        place(grid, cell, totals, QString::fromUtf16(b.label), edit);
    }
    auto* save = platform::makeSaveButton(totals, u"cmd_SalvarNFRecebimento_1"_s, u"CONFIRMAR"_s, platform::ButtonAction::Confirm);
    // Places the button below the last row of boxes, in the rightmost field column: the two tables
    // give 9 + 9 = 18 places, the last in row 4, and 18 / 4 + 1 is row 5.
    grid->addWidget(save, cell / 4 + 1, 7);
    layout->addWidget(totals, 2);
    m_titles = new ReceiptTitlesPanel(m_db, page);
    layout->addWidget(m_titles, 1);
    // Both CONFIRMAR buttons run the same handler, so either one saves the header and the typed
    // totals together.
    connect(save, &QPushButton::clicked, this, &Form_RecebimentoMaterial::cmd_SalvarNFRecebimento_Click);
    return page;
}

// The product lists are read again at each activation once the window is loaded, and the event
// then goes on to the base class, whose own handling must still take place.
bool Form_RecebimentoMaterial::event(QEvent* event)
{
    // Form_Activate: items registered meanwhile can be picked.
    if (event->type() == QEvent::WindowActivate && m_loaded)
        m_lines->loadProductLists();
    return platform::FormBase::event(event);
}

// Marks the whole window as saved before hiding the invoice, so nothing left in the hidden boxes
// counts as unsaved work while the list is in view.
void Form_RecebimentoMaterial::showListMode()
{
    markSaved();
    m_invoiceArea->hide();
    m_search->show();
    m_controls->show();
}

void Form_RecebimentoMaterial::RECEBE_ID_BUSCA(qint64 idEntidade)
{
    auto* fornecedor = m_combos.value(u"cbo_fornecedor"_s);
    fornecedor->setEditText(QString());
    // The id comes from the search itself rather than from the name, so two partners with the same
    // name are not confused. The titles panel is told directly below.
    m_choice.idEntidade = idEntidade;
    fornecedor->setEditText(common::RETORNA_NOME_ENTIDADE(m_db, idEntidade, common::kRazaoSocial));
    m_titles->setPaymentChoice(m_choice.idFormaPgto, m_choice.idEntidade);
}

// Starts an invoice that has no row yet: with m_invoice at 0 the lines and titles are shown empty
// and the import is disabled until the first save gives an id.
void Form_RecebimentoMaterial::cmd_NovoRegistro_Click()
{
    markSaved(); // what this routine shows is the new invoice
    m_invoice = 0;
    LIMPA_TEXT_RECEBIMENTO_NFE();
    m_lines->setInvoice(0, 0);
    m_titles->showInvoice(0);
    // Must follow the clearing above, which empties this box too.
    m_boxes.value(u"txt_DataEntrada"_s)->setText(common::currentSession().DATA_SERVIDOR.toString(u"dd/MM/yyyy"_s));
    m_controls->hide();
    m_search->hide();
    m_invoiceArea->show();
    common::fitSubWindow(this);
    m_tabs->setCurrentIndex(0);
    offerOrderImport();
    m_combos.value(u"cbo_fornecedor"_s)->setFocus();
}

// Loads before it switches the view, because the lines need the default CFOP that the header
// brings and because an invoice that is gone should leave the clerk in the list.
void Form_RecebimentoMaterial::openInvoice(qint64 id)
{
    markSaved(); // what this routine loads is the invoice
    m_invoice = id;
    LIMPA_TEXT_RECEBIMENTO_NFE();
    CARREGA_NOTA_FISCAL_ENTRADA_EDITANDO();
    // storedHeader() has set the id to 0 and told the clerk when the invoice is no longer stored.
    if (m_invoice == 0)
        return;
    m_lines->setInvoice(m_invoice, m_choice.idCfopPadrao);
    m_titles->showInvoice(m_invoice);
    offerOrderImport();
    m_controls->hide();
    m_search->hide();
    m_invoiceArea->show();
    common::fitSubWindow(this);
}

// The import copies an order's lines into the invoice as stored: it is offered once the
// invoice's header is, and the order it would copy is chosen then.
void Form_RecebimentoMaterial::offerOrderImport()
{
    m_orderImport->setEnabled(m_invoice != 0);
}

// Takes a snapshot of the screen: texts from the boxes, ids from m_choice. Nothing is checked or
// converted here; the save routine receives the texts as typed.
ReceiptHeaderInput Form_RecebimentoMaterial::headerInput() const
{
    ReceiptHeaderInput input;
    input.id = m_invoice;
    input.choice = m_choice;
    // The two tables differ in length and so in array type; spans give them one type to loop over.
    for (const auto& boxes : { std::span<const HeaderBox>(kHeaderBoxes), std::span<const HeaderBox>(kTotalsBoxes) })
        for (const HeaderBox& b : boxes)
            input.texts.*b.text = m_boxes.value(QString::fromUtf16(b.name))->text();
    input.texts.modalidadeFrete = m_combos.value(u"cbo_FreteporConta"_s)->currentText();
    input.texts.modoPagamento = m_combos.value(u"cbo_Meio_Pagamento"_s)->currentText();
    // Starting a new invoice does not reset m_loadedInvoice, so without this test the new one
    // would carry the loaded state of the invoice opened before it.
    if (m_invoice > 0)
        input.loaded = m_loadedInvoice;
    return input;
}

// Asks its questions first and writes afterwards. The input is read once at the start, so what was
// checked is exactly what is saved. A refusal or database failure leaves the boxes as typed.
void Form_RecebimentoMaterial::cmd_SalvarNFRecebimento_Click()
{
    const ReceiptHeaderInput input = headerInput();
    const auto focus = [this](const QString& name) {
        if (auto* widget = findChild<QWidget*>(name))
            widget->setFocus();
    };
    try {
        // An empty number skips the duplicate question and goes on to the save. Any answer but Yes
        // stops here, with the focus on the number and nothing written.
        if (!input.texts.numero.isEmpty() && duplicateQuestionDue(m_db, window_support::empresa(), input)
            && platform::dialogs().message({ duplicateQuestion(input.texts.numero), u"ATENÇÃO"_s, platform::MessageIcon::Question,
                   platform::MessageButtons::YesNo, 2 })
                != platform::DialogAnswer::Yes) {
            focus(u"txt_NNF"_s);
            return;
        }
        // Just the Ask result puts a question to the clerk; any other result passes on to the save
        // routine with the key unchanged.
        const AccessKeyCheck key = checkAccessKey(input.texts.chave);
        if (key == AccessKeyCheck::Ask
            && platform::dialogs().message({ QString::fromUtf8(kKeyQuestion), u"ATENÇÃO"_s, platform::MessageIcon::Question,
                   platform::MessageButtons::YesNo, 2 })
                != platform::DialogAnswer::Yes) {
            focus(u"txt_Chave_NFe"_s);
            return;
        }
        // The returned id turns a new invoice into a stored one. If the call throws, the
        // assignment does not happen and m_invoice keeps its value, so a new invoice stays new for
        // the next try.
        m_invoice = SALVAR_RECEBIMENTO_NOTA(m_db, window_support::receiptAuthor(), input);
    } catch (const ReceiptRefusal& refusal) {
        platform::tellError(refusal.message(), refusal.title());
        // The refusal names the box at fault; a name that matches no widget leaves the focus where
        // it is.
        focus(refusal.field());
        return;
    } catch (const common::DocumentRefused& refused) {
        // Another workstation saved the invoice meanwhile: the window shows what it stored.
        platform::tellError(refused.message());
        // The clerk's header typing is given up here in favour of the stored values, but an entry
        // open in the line frame is not marked and still counts as unsaved.
        markHeaderSaved();
        LIMPA_TEXT_RECEBIMENTO_NFE();
        CARREGA_NOTA_FISCAL_ENTRADA_EDITANDO();
        return;
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"A Nota Fiscal não foi salva."_s, error.userText());
        return;
    }
    markHeaderSaved();
    LIMPA_TEXT_RECEBIMENTO_NFE();
    CARREGA_NOTA_FISCAL_ENTRADA_EDITANDO();
    // Comes after the reload, since m_choice was emptied by the clearing and holds the default
    // CFOP again once the header is read. For a new invoice this is also where the lines first get
    // its id.
    m_lines->setInvoice(m_invoice, m_choice.idCfopPadrao);
    m_titles->showInvoice(m_invoice);
    offerOrderImport();
    platform::tell(QString::fromUtf8(kSavedMessage), u"SALVANDO"_s, platform::MessageIcon::Information);
}

// Empties the screen but leaves m_invoice alone, so callers can clear and then reload the same
// invoice.
void Form_RecebimentoMaterial::LIMPA_TEXT_RECEBIMENTO_NFE()
{
    for (QLineEdit* edit : std::as_const(m_boxes))
        edit->clear();
    // The purchase order combo is left as it is because it belongs to the import and not to the
    // invoice; reloadOrders() is what resets it.
    for (auto it = m_combos.cbegin(); it != m_combos.cend(); ++it)
        if (it.key() != u"cbo_PedidoCompra"_s)
            it.value()->setEditText(QString());
    // Clears the ids along with the texts, so a choice from the previous invoice cannot go out
    // with the next save.
    m_choice = {};
    m_titles->setPaymentChoice(0, 0);
}

// Reads the header of m_invoice for the logged company and tells the clerk itself when it cannot.
// An empty result has two meanings that callers separate by the id: 0 after an invoice was not
// found, unchanged after a read error.
std::optional<ReceiptHeaderRecord> Form_RecebimentoMaterial::storedHeader()
{
    std::optional<ReceiptHeaderRecord> record;
    try {
        record = loadReceiptHeader(m_db, window_support::empresa(), m_invoice);
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"A Nota Fiscal não foi lida."_s, error.userText());
        return std::nullopt;
    }
    if (!record) {
        platform::tellError(QString::fromUtf8(kInvoiceNotFoundMessage));
        m_invoice = 0;
    }
    return record;
}

void Form_RecebimentoMaterial::showComputedTotals(const ReceiptHeaderRecord& record)
{
    for (const TotalBox& b : kComputedBoxes)
        m_boxes.value(QString::fromUtf16(b.name))->setText(record.*b.text);
    m_boxes.value(u"txt_Alteracao_NF"_s)->setText(record.alteracao);
    // Marks these boxes one by one instead of the whole window, because this also runs after a
    // change of lines, when the header may hold unsaved typing that must keep its state.
    for (const TotalBox& b : kComputedBoxes)
        markSaved(m_boxes.value(QString::fromUtf16(b.name)));
    markSaved(m_boxes.value(u"txt_Alteracao_NF"_s));
}

// Fills the screen from the stored header. When nothing could be read it returns early, and the
// boxes stay as the caller left them, which is empty for the callers here.
void Form_RecebimentoMaterial::CARREGA_NOTA_FISCAL_ENTRADA_EDITANDO()
{
    const std::optional<ReceiptHeaderRecord> record = storedHeader();
    if (!record)
        return;
    for (const auto& boxes : { std::span<const HeaderBox>(kHeaderBoxes), std::span<const HeaderBox>(kTotalsBoxes) })
        for (const HeaderBox& b : boxes)
            m_boxes.value(QString::fromUtf16(b.name))->setText(record->texts.*b.text);
    showComputedTotals(*record);
    m_combos.value(u"cbo_fornecedor"_s)->setEditText(record->fornecedor);
    m_combos.value(u"cbo_FormaPagamento"_s)->setEditText(record->formaPgto);
    m_combos.value(u"cbo_Transportadora"_s)->setEditText(record->transportadora);
    m_combos.value(u"cbo_CFOPPradrao"_s)->setEditText(record->cfopPadrao);
    m_combos.value(u"cbo_Tipo_Documento"_s)->setEditText(record->tipoDocumento);
    m_combos.value(u"cbo_FreteporConta"_s)->setEditText(record->texts.modalidadeFrete);
    m_combos.value(u"cbo_Meio_Pagamento"_s)->setEditText(record->texts.modoPagamento);
    // Assigned after the texts are set, so the stored ids have the last word over any id a combo's
    // handler may have worked out from its text.
    m_choice = record->choice;
    // Kept for the next save, which hands it back so that a change stored by another workstation
    // in between can be refused.
    m_loadedInvoice = record->loaded;
    m_titles->setPaymentChoice(m_choice.idFormaPgto, m_choice.idEntidade);
}

// Leaves without saving: the header is cleared, the line entry closed and the list read again, so
// it shows what was stored meanwhile. m_invoice keeps its id until another invoice is clicked,
// opened or begun.
void Form_RecebimentoMaterial::cmd_fechar_registro_Click()
{
    LIMPA_TEXT_RECEBIMENTO_NFE();
    m_lines->closeEntry();
    m_search->CARREGA_LISTVIEW_NOTA_FISCAL_ENTRADA();
    showListMode();
}

void Form_RecebimentoMaterial::cmd_ExcluirNFe_Click()
{
    // Deletion works on the row selected in the list, not on m_invoice, which may still hold the
    // invoice closed last.
    const qint64 id = m_search->selectedInvoice();
    if (id == 0)
        return;
    if (platform::askYesNo(m_search->selectedSupplier() + u"\r\n\r\n NF: "_s + m_search->selectedNumber()
                + u"\r\n\r\nDeseja realmente Excluir essa Nota Fiscal?"_s,
            u"EXCLUINDO"_s)
        != platform::DialogAnswer::Yes)
        return;
    bool deleted = false;
    try {
        // False means the invoice was already gone. That is not treated as an error: the lists are
        // refreshed in both cases and the clerk is told afterwards.
        deleted = EXCLUIR_NOTA_FISCAL_ENTRADA(m_db, window_support::receiptAuthor(), id);
    } catch (const ReceiptRefusal& refusal) {
        platform::tellError(refusal.message());
        return;
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"A Nota Fiscal não foi excluída."_s, error.userText());
        return;
    }
    // Forgets the id if it was the one at hand, so no later step refers to a deleted invoice.
    if (m_invoice == id)
        m_invoice = 0;
    m_search->CARREGA_LISTVIEW_NOTA_FISCAL_ENTRADA();
    reloadOrders();
    if (!deleted)
        platform::tell(u"Esta Nota Fiscal de Entrada foi excluída em outra estação."_s, u"ATENÇÃO."_s, platform::MessageIcon::Exclamation);
}

// Covers the line edits and combos in the two maps, on both tabs, and leaves the line frame out,
// so a line being typed is still asked about on leaving.
void Form_RecebimentoMaterial::markHeaderSaved()
{
    for (QLineEdit* edit : std::as_const(m_boxes))
        markSaved(edit);
    for (platform::ComboBox* combo : std::as_const(m_combos))
        markSaved(combo);
}

// After the lines changed: the totals the program works out from them as stored, and the purchase
// orders still open. The header's boxes keep what the clerk typed or chose there, unsaved, so
// leaving still asks over it and the header's CONFIRMAR stores it.
void Form_RecebimentoMaterial::reloadAfterLines()
{
    // If the header cannot be read, the totals stay as shown, but the order list is still
    // refreshed.
    if (const std::optional<ReceiptHeaderRecord> record = storedHeader())
        showComputedTotals(*record);
    reloadOrders();
}

void Form_RecebimentoMaterial::reloadOrders()
{
    common::CARREGA_COMBO_PEDIDOS_COMPRA_RECEBIDOS(*m_pedidoCompra);
    m_pedidoCompra->setEditText(QString());
    // The id is reset with the text, as the order chosen before may no longer be in the refilled
    // list; the clerk has to choose again before another import.
    m_pedidoEscolhido = 0;
}

// Yes imports all open lines, No asks about each one, and any other answer, closing the dialog
// included, drops the choice and imports nothing.
void Form_RecebimentoMaterial::cmd_ConfirmaPedidoCompra_Click()
{
    if (m_pedidoEscolhido == 0)
        return;
    if (m_invoice == 0) {
        platform::tellError(QString::fromUtf8(kNoInvoiceMessage));
        findChild<QWidget*>(u"cmd_SalvarNFRecebimento"_s)->setFocus();
        return;
    }
    const platform::DialogAnswer answer = platform::dialogs().message({ u"Pedido de Compra: "_s + QString::number(m_pedidoEscolhido)
            + u" Deseja realmente Impotar Todos Itens desse Pedido?\r\n\r\n Sim - Implica em importar Todos os itens.\r\n"
              u" Não - Implica em Selecionar quais itens deseja importar."_s,
        u"IMPORTANDO"_s, platform::MessageIcon::Question, platform::MessageButtons::YesNoCancel, 3 });
    if (answer != platform::DialogAnswer::Yes && answer != platform::DialogAnswer::No) {
        m_pedidoCompra->setEditText(QString());
        return;
    }
    importOrder(answer == platform::DialogAnswer::Yes);
}

void Form_RecebimentoMaterial::importOrder(bool everything)
{
    try {
        // Every question first; the copy then runs in one transaction.
        std::vector<OpenOrderLine> chosen;
        // With everything set, the condition is true before the dialog is reached, so no line is
        // asked about. Otherwise a line is copied on a Yes alone; with three open lines answered
        // Yes, No, Yes, two are passed on.
        for (const OpenOrderLine& line : openOrderLines(m_db, window_support::empresa(), m_pedidoEscolhido))
            if (everything
                || platform::dialogs().message({ receiptQuestionOf(line), u"RECEBIMENTO"_s, platform::MessageIcon::Question,
                       platform::MessageButtons::YesNo, 2 })
                    == platform::DialogAnswer::Yes)
                chosen.push_back(line);
        // Lines may be received elsewhere while the questions are being answered; those come back
        // in skipped and are named to the clerk, while the others are imported.
        const OrderImportResult result
            = IMPORTAR_ITENS_DO_PEDIDO_DE_COMPRA(m_db, window_support::receiptAuthor(), m_invoice, m_choice.idCfopPadrao, chosen);
        if (!result.skipped.isEmpty())
            platform::tell(u"Itens recebidos em outra estação, não importados:\r\n"_s + result.skipped.join(u"\r\n"_s), u"IMPORTANDO"_s,
                platform::MessageIcon::Exclamation);
    } catch (const ReceiptRefusal& refusal) {
        platform::tellError(refusal.message());
        // Nothing was imported; the invoice and the open orders are shown as stored now.
        m_lines->CARREGA_LISTVIEW_NOTA_FISCAL_ENTRADA_ITEM();
        reloadAfterLines();
        return;
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"Os Itens do Pedido de Compras não foram importados."_s, error.userText());
        // Whether the lines were received is not known where it was sent: the window shows what
        // is stored once the server says.
        if (error.failure() == platform::DatabaseFailure::OutcomeUnknown)
            platform::showWhatIsStored(this, [this] { showStoredLines(); });
        return;
    }
    showStoredLines();
}

// Used after a successful import and once an unknown outcome can be read: the line list comes
// first, then the totals and the open orders that follow from it.
void Form_RecebimentoMaterial::showStoredLines()
{
    m_lines->CARREGA_LISTVIEW_NOTA_FISCAL_ENTRADA_ITEM();
    reloadAfterLines();
}

} // namespace purchasing
