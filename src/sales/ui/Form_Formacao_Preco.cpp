/*
 * Lets the user pick an item and work out its sale price from cost, freight, taxes, mark-up and
 * commission. Two frames take turns in the window: the item list, and the prices with their entry
 * panel. A click keeps the item's id, a double click loads its cost and mark-up into the panel,
 * and opening the panel or leaving an input box runs the calculation. The boxes are the only store
 * of the figures: each run parses their texts, passes them to sales::CALCULAR_VALOR_PRODUTO and
 * writes the results back. m_computed remembers which texts the calculation wrote itself, so that
 * they are not mistaken for typed ones.
 */
#include "sales/ui/Form_Formacao_Preco.h"

#include "common/LookupKinds.h"
#include "common/Session.h"
#include "common/TextRoutines.h"
#include "common/ui/LookupCombosPartners.h"
#include "common/ui/LookupCombosTrade.h"
#include "common/ui/SessionWindowSupport.h"
#include "common/ui/WindowRoutines.h"
#include "platform/data/DatabaseError.h"
#include "platform/text/NumberFormat.h"
#include "platform/widgets/ActionButton.h"
#include "platform/widgets/BoxLeaving.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/PanelLeaving.h"
#include "sales/PriceFormation.h"

#include <QDebug>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <stdexcept>

namespace sales {

using namespace Qt::StringLiterals;
using platform::Decimal;

namespace {

using common::kRazaoSocial;
using common::kFuncionarioFornecedor;
// For calculated amounts, always with two decimals.
const QString kPriceMoney = u"###,##0.00"_s;
// For unit costs and sale values: two decimals at least and up to nine, so that small unit prices
// are not rounded away.
const QString kUnitValue = u"###,##0.00#######"_s;

using common::window_support::database;

// The entry panel's boxes: name, caption, row, and whether CALCULAR_VALOR_PRODUTO reads it.
struct PanelBox {
    // Becomes the object name and the key in m_boxes; null marks the place of the currency combo,
    // which is no line edit.
    const char16_t* name;
    const char16_t* caption;
    // 0 or 1, the upper or lower block of the panel; buildEntryPanel breaks each block into lines.
    int row;
    // False also makes the box read-only, and the calculation skips it in its size check.
    bool input;
};

// The order here is the order on screen within each block, and the order in which too large values
// are looked for. The names are repeated as literals in the calculation, so a rename must be made
// in both places. Some names mislead: txt_ValorPisCofins receives the PIS value alone and Text1
// the COFINS value. The total weight, the freight value and the mark-up value are marked as input
// although the calculation may fill them, because the user may type over them.
const PanelBox kPanel[] = {
    { u"txt_CustoUnitario", u"Custo Unitário ", 0, true }, { u"txt_PesoUnitario", u"Peso Item", 0, true },
    { u"txt_ValorFreteKG", u"Vl.Frete por Kg", 0, true }, { nullptr, u"Moeda", 0, false },
    { u"txt_ValorFrente", u"Valor do  Frete", 0, true }, { u"txt_PercentII", u"% I.I.", 0, true },
    { u"txt_ValorII", u"Valor I.I.", 0, false }, { u"txt_IPI", u"% IPI", 0, true }, { u"txt_ValorIPI", u"Valor IPI", 0, false },
    { u"txt_ICMS", u"% ICMS", 0, true }, { u"txt_ValorICMS", u"Valor ICMS", 0, false }, { u"txt_PercentPIS", u"% PIS", 0, true },
    { u"txt_ValorPisCofins", u"Valor PIS", 0, false }, { u"txt_PercentCofins", u"%COFINS", 0, true },
    { u"Text1", u"Valor COFINS", 0, false }, { u"txt_Peso_Embalagem", u"Peso Embalagem", 1, true },
    { u"txt_Peso_Total", u"Peso Total", 1, true }, { u"txt_ValorFreteEntrega", u"Vl.Frete Remessa", 1, true },
    { u"txt_TaxaLiberacao", u"Taxa Liberação", 1, true }, { u"txt_CustoTTSemNF", u"Custo TT S/NF", 1, false },
    { u"txt_PercenteMarkup", u"% Mark-Up", 1, true }, { u"txt_ValorComMarkUp", u"Vl.MarkUp", 1, true },
    { u"txt_PercenNF", u"% NF", 1, true }, { u"txt_ValorComNF", u"Vl. Com NF", 1, false }, { u"txt_Comissao", u"Comissão", 1, true },
    { u"txt_ValorVendaComICMS", u"Vl. Venda C/ ICMS", 1, false },
};

// An input box: empty, or a text that is not a number, counts as 0.
Decimal inputOf(const QLineEdit* box)
{
    return platform::parseNumber(box->text()).value_or(Decimal());
}

// The largest value a box may hold for the calculation to stay within its numbers.
const Decimal kLargestInput = Decimal::fromInt(1000000000000LL);

// Turns an object name into the caption the user sees, for messages. Trimming is needed because
// some captions in kPanel end in a space, which would show inside the quotes.
QString captionOf(const QString& name)
{
    for (const PanelBox& field : kPanel) {
        if (field.name && QString::fromUtf16(field.name) == name)
            return QString::fromUtf16(field.caption).trimmed();
    }
    // A name that is not in kPanel is shown as it stands.
    return name;
}

QString tooLargeMessage(const QString& name)
{
    return u"O valor do campo \"%1\" é grande demais para o cálculo."_s.arg(captionOf(name));
}

} // namespace

// Both frames are built before anything is loaded, since the loads fill widgets the builders
// create. A database failure does not stop the window from opening.
Form_Formacao_Preco::Form_Formacao_Preco(QWidget* parent)
    : platform::FormBase(parent)
{
    setObjectName(u"Form_Formacao_Preco"_s);
    setWindowTitle(u"Formação de Preços de Venda"_s);
    setClosesOnEscape(true);
    common::MARCA_TELA_EM_DESENVOLVIMENTO(this, true, false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildItemList());
    layout->addWidget(buildPrices());
    m_framePrecos->hide();
    setMinimumSize(1200, 600);

    // One try covers both combos: when the currencies fail, the sellers are not loaded either, and
    // the single message names both.
    try {
        common::CARREGA_COMBO_MOEDAS(*m_cboMoeda);
        common::CARREGA_COMBO_ENTIDADES(*m_cboVendedor, kRazaoSocial, kFuncionarioFornecedor);
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"Não foi possível carregar as moedas e os vendedores."_s, error.userText());
    }
    CARREGA_LISTVIEW_ITENS();
    // Stays 0 on screen when the count fails; that failure is only logged.
    qint64 total = 0;
    try {
        total = countLiveItems(database());
    } catch (const platform::DatabaseError& error) {
        qWarning().noquote() << "MOSTRAR_QTDE_REGISTROS:" << error.userText();
    }
    m_txtTotal->setText(QString::number(total));
}

void Form_Formacao_Preco::showEvent(QShowEvent* event)
{
    platform::FormBase::showEvent(event);
    if (!m_placed) {
        // Set before the placing, so that only the first show places the window and later ones
        // leave it where the user put it.
        m_placed = true;
        common::placeInMainWindow(this);
    }
}

QFrame* Form_Formacao_Preco::buildItemList()
{
    m_frameItemList = new QFrame(this);
    m_frameItemList->setObjectName(u"Frame_ItemList"_s);
    // The item search and how many rows it lists are no work of a save.
    platform::holdsNoWork(m_frameItemList);
    auto* layout = new QVBoxLayout(m_frameItemList);
    auto* search = new QHBoxLayout;
    m_txtPesquisa = new QLineEdit(m_frameItemList);
    m_txtPesquisa->setObjectName(u"txt_PesquisaItem"_s);
    m_optCodigo = new QRadioButton(u"Código do Produto"_s, m_frameItemList);
    m_optCodigo->setObjectName(u"opt_CodigoProduto"_s);
    // Checked before the signals are connected; besides, clicked answers to the user's clicks and
    // not to setChecked, so this loads no list.
    m_optCodigo->setChecked(true);
    m_optDescricao = new QRadioButton(u"Descrição Interna"_s, m_frameItemList);
    m_optDescricao->setObjectName(u"opt_DescricaoInterna"_s);
    search->addWidget(m_txtPesquisa, 1);
    search->addWidget(m_optCodigo);
    search->addWidget(m_optDescricao);
    layout->addLayout(search);

    m_lstvItem = new platform::ListView(m_frameItemList);
    m_lstvItem->setObjectName(u"lstv_Item"_s);
    m_lstvItem->addColumn(u"Id"_s, 70);
    m_lstvItem->addColumn(u"Código"_s, 160, Qt::AlignLeft | Qt::AlignVCenter);
    m_lstvItem->addColumn(u"Descrição Interna"_s, 420, Qt::AlignLeft | Qt::AlignVCenter);
    m_lstvItem->addColumn(u"Valor Custo"_s, 130);
    m_lstvItem->addColumn(u"Valor Venda"_s, 130);
    layout->addWidget(m_lstvItem, 1);

    auto* counts = new QHBoxLayout;
    // The starting limit of rows; the constructor's first load already reads it, so it must be set
    // here.
    m_txtQtdeListV = new QLineEdit(u"32"_s, m_frameItemList);
    m_txtQtdeListV->setObjectName(u"txt_QtdeListV"_s);
    m_txtTotal = new QLineEdit(m_frameItemList);
    m_txtTotal->setObjectName(u"txt_tt_Registros"_s);
    m_txtTotal->setReadOnly(true);
    auto* atualizar = platform::makeActionButton(m_frameItemList, u"cmd_atualizar"_s, platform::ButtonAction::Refresh, u"ATUALIZAR"_s);
    counts->addWidget(new QLabel(u"Registros a Exibir:"_s, m_frameItemList));
    counts->addWidget(m_txtQtdeListV);
    counts->addWidget(new QLabel(u"Total de Registros:"_s, m_frameItemList));
    counts->addWidget(m_txtTotal);
    counts->addWidget(atualizar);
    counts->addStretch();
    layout->addLayout(counts);

    // textChanged also fires when code changes the text, which txt_PesquisaItem_Change counts on
    // after removing apostrophes.
    connect(m_txtPesquisa, &QLineEdit::textChanged, this, &Form_Formacao_Preco::txt_PesquisaItem_Change);
    connect(m_optCodigo, &QRadioButton::clicked, this, &Form_Formacao_Preco::CARREGA_LISTVIEW_ITENS);
    connect(m_optDescricao, &QRadioButton::clicked, this, &Form_Formacao_Preco::CARREGA_LISTVIEW_ITENS);
    connect(atualizar, &QPushButton::clicked, this, &Form_Formacao_Preco::CARREGA_LISTVIEW_ITENS);
    // Qt sends clicked for the first press of a double click, so lstv_Item_Click has stored the
    // item before lstv_Item_DblClick reads it.
    connect(m_lstvItem, &QAbstractItemView::clicked, this, &Form_Formacao_Preco::lstv_Item_Click);
    connect(m_lstvItem, &QAbstractItemView::doubleClicked, this, &Form_Formacao_Preco::lstv_Item_DblClick);
    return m_frameItemList;
}

QFrame* Form_Formacao_Preco::buildPrices()
{
    m_framePrecos = new QFrame(this);
    m_framePrecos->setObjectName(u"frame_Precos"_s);
    m_framePrecos->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(m_framePrecos);
    layout->addWidget(new QLabel(u"Preços"_s, m_framePrecos));
    m_lblCodDescr = new QLabel(m_framePrecos);
    m_lblCodDescr->setObjectName(u"lbl_Cod_Descr"_s);
    auto* novo = platform::makeActionButton(m_framePrecos, u"cmd_Novo_Preco_Item"_s, platform::ButtonAction::Add, u"ADICIONAR"_s);
    auto* fechar = platform::makeActionButton(m_framePrecos, u"cmd_Fechar_Precos"_s, platform::ButtonAction::Close, u"fechar janela"_s);
    auto* top = new QHBoxLayout;
    top->addWidget(m_lblCodDescr, 1);
    top->addWidget(novo);
    top->addWidget(fechar);
    layout->addLayout(top);
    auto* prices = new platform::ListView(m_framePrecos);
    prices->setObjectName(u"Lstv_Precos_Item"_s);
    for (const QString& caption : { u"Id"_s, u"IdItem"_s, u"Data"_s, u"Valor Custo"_s, u"Valor Venda"_s })
        prices->addColumn(caption, 120);
    layout->addWidget(prices, 1);
    layout->addWidget(buildEntryPanel(m_framePrecos));
    // Hidden until ADICIONAR is pressed; opening an item shows the price frame first.
    m_frameAdicionando->hide();

    connect(novo, &QPushButton::clicked, this, &Form_Formacao_Preco::cmd_Novo_Preco_Item_Click);
    // Goes back to the item list, whose rows and search were only hidden and need no new load.
    connect(fechar, &QPushButton::clicked, this, [this] {
        m_framePrecos->hide();
        m_frameItemList->show();
    });
    return m_framePrecos;
}

QFrame* Form_Formacao_Preco::buildEntryPanel(QWidget* parent)
{
    m_frameAdicionando = new QFrame(parent);
    m_frameAdicionando->setObjectName(u"frame_AdicionandoLista"_s);
    auto* layout = new QVBoxLayout(m_frameAdicionando);
    auto* grid = new QGridLayout;
    constexpr int kPerLine = 9; // fields per line of the grid, so the panel fits 1366 pixels
    // The next free slot of each block, counted apart because kPanel says only which block a box
    // belongs to.
    int column[2] = { 0, 0 };
    for (const PanelBox& field : kPanel) {
        const int slot = column[field.row]++;
        // Each block gets two lines, and each line takes two grid rows, caption above control.
        // txt_ICMS is slot 9 of block 0: (0 * 2 + 9 / 9) * 2 = 2, so its caption is in row 2,
        // column 0 and its box in row 3. Block 1 starts at row 4. A block therefore holds at most
        // 18 fields: slot 18 of block 0 would also land in row 4, on top of block 1.
        const int gridRow = (field.row * 2 + slot / kPerLine) * 2;
        QWidget* control = nullptr;
        if (!field.name) {
            m_cboMoeda = new platform::ComboBox(m_frameAdicionando);
            m_cboMoeda->setObjectName(u"cbo_Moeda"_s);
            control = m_cboMoeda;
        } else {
            auto* edit = new QLineEdit(m_frameAdicionando);
            edit->setObjectName(QString::fromUtf16(field.name));
            edit->setMinimumWidth(90);
            edit->setAlignment(Qt::AlignRight);
            // Filed under the object name, so names in kPanel must be unique; a second box of the
            // same name would replace the first here.
            m_boxes[edit->objectName()] = edit;
            // Recalculates when the user leaves the box, not at each key, so half-typed numbers
            // are not calculated.
            if (field.input)
                platform::onClerkLeaving(edit, [this] { CALCULAR_VALOR_PRODUTO(); });
            else
                edit->setReadOnly(true);
            control = edit;
        }
        grid->addWidget(new QLabel(QString::fromUtf16(field.caption), m_frameAdicionando), gridRow, slot % kPerLine);
        grid->addWidget(control, gridRow + 1, slot % kPerLine);
    }
    layout->addLayout(grid);
    auto* bottom = new QHBoxLayout;
    m_cboVendedor = new platform::ComboBox(m_frameAdicionando);
    m_cboVendedor->setObjectName(u"cbo_Vendedor"_s);
    m_cboVendedor->setMinimumWidth(320);
    auto* vendedor = new QFormLayout;
    vendedor->addRow(u"Vendedor"_s, m_cboVendedor);
    bottom->addLayout(vendedor);
    bottom->addStretch();
    auto* fechar = platform::makeActionButton(m_frameAdicionando, u"cmd_FECHAR"_s, platform::ButtonAction::Close, u"fechar janela"_s);
    // The window writes nothing: its save stores nothing, so what the panel works out is a
    // calculation to look at, never work a way out could drop.
    auto* salvar = platform::makeActionButton(m_frameAdicionando, u"cmd_SalvarListaProduto"_s, platform::ButtonAction::Save,
                                              u"salvar informações"_s);
    platform::holdsNoWork(m_frameAdicionando);
    bottom->addWidget(fechar);
    bottom->addWidget(salvar);
    layout->addLayout(bottom);
    connect(fechar, &QPushButton::clicked, m_frameAdicionando, &QWidget::hide);
    return m_frameAdicionando;
}

// The typed limit counts when it is a whole number above 0; otherwise every live item is listed.
void Form_Formacao_Preco::CARREGA_LISTVIEW_ITENS()
{
    // Emptied before the query, so a failed read leaves an empty list instead of rows of an
    // earlier search.
    m_lstvItem->clear();
    try {
        // The two radio buttons share a parent and exclude each other, so testing one is enough.
        const auto field = m_optDescricao->isChecked() ? PriceFormationSearch::DescricaoInterna : PriceFormationSearch::CodigoProduto;
        std::vector<platform::ListRow> rows;
        for (const PriceFormationItem& item : priceFormationItems(database(), m_pesquisa, field, common::rowLimit(m_txtQtdeListV->text()))) {
            // The item id goes in as the row's key as well as the first column; lstv_Item_Click
            // reads the key back.
            rows.push_back(platform::ListRow::of(item.ID_ITEM, { QString::number(item.ID_ITEM), item.COD_INT_ITEM, item.DESCRI_INT_ITEM,
                                                                 platform::formatNumber(item.PRECO_ESTRUTURA, kUnitValue),
                                                                 platform::formatNumber(item.VALOR_VENDA, kUnitValue) }));
        }
        m_lstvItem->appendRows(std::move(rows));
    } catch (const platform::DatabaseError& error) {
        // Only logged, since this runs at each change of the search text and a message box would
        // interrupt the typing.
        qWarning().noquote() << "CARREGA_LISTVIEW_ITENS:" << error.userText();
    }
}

void Form_Formacao_Preco::txt_PesquisaItem_Change()
{
    if (common::removeApostrophes(m_txtPesquisa))
        return; // the box changed again, and that change reloads the list
    // The list is read with this copy, so ATUALIZAR and the radio buttons search for the same
    // text.
    m_pesquisa = m_txtPesquisa->text();
    CARREGA_LISTVIEW_ITENS();
}

void Form_Formacao_Preco::lstv_Item_Click()
{
    // Cleared first, so that a click without a current row leaves no earlier item for the double
    // click to open.
    m_idItem = 0;
    if (m_lstvItem->currentRow() < 0) {
        platform::tell(u"Nada para selecionar."_s, u"ATENÇÃO."_s, platform::MessageIcon::Exclamation);
        return;
    }
    m_idItem = m_lstvItem->currentKey();
}

// Opens the prices of the item the click stored. The frames are switched only after the item was
// read; on a failure, or when the item is not found, the list stays in view.
void Form_Formacao_Preco::lstv_Item_DblClick()
{
    if (m_idItem == 0)
        return;
    std::optional<PriceFormationStart> start;
    try {
        start = priceFormationStart(database(), m_idItem);
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"Não foi possível ler o item."_s, error.userText());
        return;
    }
    if (!start)
        return;
    m_lblCodDescr->setText(u"Código : "_s + start->COD_INT_ITEM + u" | Descrição : "_s + start->DESCRI_INT_ITEM);
    // The calculation later parses this text, so its decimals matter: with the two-decimal format
    // a cost of 0.0345 would enter as 0.03.
    box(u"txt_CustoUnitario"_s)->setText(platform::formatNumber(start->PRECO_ESTRUTURA, kUnitValue));
    box(u"txt_PercenteMarkup"_s)->setText(platform::formatPlainNumber(start->MARKUP));
    m_frameItemList->hide();
    m_framePrecos->show();
    common::fitSubWindow(this);
}

// Calculates at once, so the panel opens with results for the cost and mark-up that the double
// click loaded.
void Form_Formacao_Preco::cmd_Novo_Preco_Item_Click()
{
    m_frameAdicionando->show();
    common::fitSubWindow(this);
    CALCULAR_VALOR_PRODUTO();
}

// A result without a value empties the box, which tells "not calculated" apart from a calculated
// 0.00. These boxes are read-only, so their texts need no entry in m_computed.
void Form_Formacao_Preco::showResult(const QString& name, const std::optional<Decimal>& value)
{
    box(name)->setText(value ? platform::formatNumber(*value, kPriceMoney) : QString());
}

// A box the calculation filled counts as empty until the user types over it, so the weight
// and the freight follow the boxes they come from.
Decimal Form_Formacao_Preco::typedInput(const QString& name) const
{
    // Texts are compared, not numbers. If the calculation wrote 12.5 as the total weight, an
    // unchanged box gives 0 and the weight is worked out again; typing 13 gives 13. Typing exactly
    // the same text again still counts as calculated.
    const auto computed = m_computed.find(name);
    if (computed != m_computed.end() && computed->second == box(name)->text())
        return Decimal();
    return inputOf(box(name));
}

void Form_Formacao_Preco::showComputed(const QString& name, const QString& text)
{
    // The box and m_computed must get the same text, or the next run would take the calculated
    // value for a typed one.
    box(name)->setText(text);
    m_computed[name] = text;
}

// Runs in three steps: check the boxes, read them into the input, write the results. Both early
// returns with a message come before the writing, so the former results stay on screen.
void Form_Formacao_Preco::CALCULAR_VALOR_PRODUTO()
{
    // The message box takes the focus away from a box, which would run this again.
    if (m_calculating)
        return;
    m_calculating = true;
    // Resets the flag on every way out, including the early returns; left set, it would block all
    // later calculations.
    const auto done = qScopeGuard([this] { m_calculating = false; });
    for (const PanelBox& field : kPanel) {
        if (!field.name || !field.input)
            continue;
        const QString name = QString::fromUtf16(field.name);
        // The limit itself is refused and the sign does not matter: 1,000,000,000,000 and its
        // negative stop here, 999,999,999,999 passes. Boxes the calculation filled are checked
        // too, as they are marked as input.
        if (inputOf(box(name)).abs() >= kLargestInput) {
            platform::tell(tooLargeMessage(name), u"ATENÇÃO."_s, platform::MessageIcon::Exclamation);
            return;
        }
    }
    PriceFormationInput in;
    in.custoUnitario = inputOf(box(u"txt_CustoUnitario"_s));
    in.pesoUnitario = inputOf(box(u"txt_PesoUnitario"_s));
    in.valorFreteKg = inputOf(box(u"txt_ValorFreteKG"_s));
    // Freight and total weight go through typedInput, so a value from an earlier run is passed as
    // 0 and not as the user's choice.
    in.valorFrete = typedInput(u"txt_ValorFrente"_s);
    in.percentII = inputOf(box(u"txt_PercentII"_s));
    in.percentIPI = inputOf(box(u"txt_IPI"_s));
    in.percentICMS = inputOf(box(u"txt_ICMS"_s));
    in.percentPIS = inputOf(box(u"txt_PercentPIS"_s));
    in.percentCofins = inputOf(box(u"txt_PercentCofins"_s));
    in.pesoEmbalagem = inputOf(box(u"txt_Peso_Embalagem"_s));
    in.pesoTotal = typedInput(u"txt_Peso_Total"_s);
    in.valorFreteEntrega = inputOf(box(u"txt_ValorFreteEntrega"_s));
    in.taxaLiberacao = inputOf(box(u"txt_TaxaLiberacao"_s));
    in.percentMarkup = inputOf(box(u"txt_PercenteMarkup"_s));
    // A mark-up value the calculation filled in is not the user's: it follows the cost.
    const QString markupText = box(u"txt_ValorComMarkUp"_s)->text();
    const auto computedMarkup = m_computed.find(u"txt_ValorComMarkUp"_s);
    // Blank, or still the text of the last run, means not typed. A typed 0 does count as typed,
    // which is why this does not use typedInput: that would give 0 in both cases.
    const bool markupTyped = !markupText.trimmed().isEmpty() && (computedMarkup == m_computed.end() || computedMarkup->second != markupText);
    if (markupTyped)
        in.valorComMarkup = inputOf(box(u"txt_ValorComMarkUp"_s));
    in.percentNF = inputOf(box(u"txt_PercenNF"_s));
    in.comissao = inputOf(box(u"txt_Comissao"_s));

    PriceFormationResult out;
    try {
        // Qualified because the method of the same name hides the free function inside this class.
        out = sales::CALCULAR_VALOR_PRODUTO(in);
    } catch (const std::overflow_error&) {
        // The box is named only when a line edit sent the signal; a run started by the ADICIONAR
        // button gets the general wording.
        auto* edited = qobject_cast<QLineEdit*>(sender());
        platform::tell(edited ? tooLargeMessage(edited->objectName()) : u"Os valores são grandes demais para o cálculo."_s, u"ATENÇÃO."_s,
            platform::MessageIcon::Exclamation);
        return;
    }
    // Weight and freight are written only when they were calculated, so a typed value keeps the
    // form the user gave it.
    if (out.pesoTotalComputed)
        showComputed(u"txt_Peso_Total"_s, platform::formatPlainNumber(out.pesoTotal));
    if (out.valorFreteComputed)
        showComputed(u"txt_ValorFrente"_s, platform::formatNumber(out.valorFrete, kPriceMoney));
    showResult(u"txt_ValorII"_s, out.valorII);
    showResult(u"txt_ValorIPI"_s, out.valorIPI);
    showResult(u"txt_ValorPisCofins"_s, out.valorPIS);
    showResult(u"Text1"_s, out.valorCofins);
    showResult(u"txt_ValorICMS"_s, out.valorICMS);
    showResult(u"txt_CustoTTSemNF"_s, out.custoTotalSemNF);
    // A mark-up percentage above 0 wins over a typed value. With 150 typed and 0 %, the 150 stays;
    // with 30 %, it is replaced by the calculated value, which is recorded in m_computed and
    // follows the cost from then on.
    if (in.percentMarkup > Decimal() || !markupTyped)
        showComputed(u"txt_ValorComMarkUp"_s, out.valorComMarkup ? platform::formatNumber(*out.valorComMarkup, kPriceMoney) : QString());
    showResult(u"txt_ValorComNF"_s, out.valorComNF);
    showResult(u"txt_ValorVendaComICMS"_s, out.valorVendaComICMS);
    // Told last, when the boxes already show this run's results, and while m_calculating is still
    // set.
    if (out.percentTooHigh)
        platform::tell(percentTooHighMessage(), u"ATENÇÃO."_s, platform::MessageIcon::Exclamation);
}

} // namespace sales
