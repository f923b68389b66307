/*
 * Runs the entry of invoice items: a scrolling form of fields, the list of the invoice's items
 * under it, and the tax figures recalculated as boxes are left. setInvoice comes first and sets
 * the invoice and customer that the rest relies on. A tax run copies the boxes into
 * InvoiceItemTaxBoxes, lets InvoiceItemTaxRules work on the copy and writes the result back.
 * m_writing marks the frame's own writes, m_typed holds the figures entered by hand and
 * m_workedOut the text last calculated or loaded, so that a run can tell the two kinds apart.
 */
#include "invoicing/ui/InvoiceItemFrame.h"

#include "invoicing/InvoiceItemStDatabaseLookups.h"
#include "invoicing/ui/InvoiceFormControls.h"
#include "invoicing/InvoiceItemFields.h"
#include "invoicing/ui/InvoiceItemRecordBindings.h"

#include "common/LookupRoutinesCompanies.h"
#include "common/LookupRoutinesFiscal.h"
#include "common/LookupRoutinesPartners.h"
#include "common/Session.h"
#include "common/ui/LookupCombo.h"
#include "platform/data/Database.h"
#include "platform/data/Query.h"
#include "platform/text/NumberFormat.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/PanelRoom.h"
#include "platform/widgets/PanelLeaving.h"
#include "platform/widgets/TabOrder.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSet>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <string_view>
#include <utility>

namespace invoicing {

using namespace Qt::StringLiterals;

namespace {

// Ties a control's name to the member that carries its text, so screen and rules can be copied
// both ways in one loop.
struct TaxBox {
    const char* name;
    QString InvoiceItemTaxBoxes::*member;
};

// The frame's boxes that the tax rules read and write, by objectName.
const std::vector<TaxBox>& itemTaxBoxes()
{
    using B = InvoiceItemTaxBoxes;
    // One entry here makes a box take part in everything: buildFrame watches it for leaving,
    // taxBoxes reads it, showTaxBoxes writes it and markWorkedOut records it. A box missing from
    // the table is unknown to the rules.
    static const std::vector<TaxBox> boxes {
        { "cbo_CFOP_Item", &B::cbo_CFOP_Item }, { "cbo_CRT", &B::cbo_CRT }, { "cbo_NCM", &B::cbo_NCM },
        { "cbo_mod_BC_ICMS_ST", &B::cbo_mod_BC_ICMS_ST }, { "cbo_CST_ICMS", &B::cbo_CST_ICMS }, { "txt_Qtde", &B::txt_Qtde }, { "txt_ValorUnitario", &B::txt_ValorUnitario },
        { "txt_ValorTotal", &B::txt_ValorTotal }, { "txt_ValorDesconto_Item", &B::txt_ValorDesconto_Item },
        { "txt_OutrosItem", &B::txt_OutrosItem }, { "txt_ValorFreteItem", &B::txt_ValorFreteItem },
        { "txt_ValorSeguroItem", &B::txt_ValorSeguroItem }, { "txt_PercentReducao", &B::txt_PercentReducao },
        { "txt_BaseCalcICMSItem", &B::txt_BaseCalcICMSItem }, { "txt_ICMS", &B::txt_ICMS }, { "txt_ValICMSItem", &B::txt_ValICMSItem },
        { "txt_BC_IPI_Item", &B::txt_BC_IPI_Item }, { "txt_IPI", &B::txt_IPI }, { "txt_vl_IPI_Item", &B::txt_vl_IPI_Item },
        { "txt_BC_PIS_Item", &B::txt_BC_PIS_Item }, { "txt_PISItem", &B::txt_PISItem }, { "txt_vl_PIS_Item", &B::txt_vl_PIS_Item },
        { "txt_vl_BC_COFINS_Item", &B::txt_vl_BC_COFINS_Item }, { "txt_COFINSItem", &B::txt_COFINSItem },
        { "txt_vl_COFINS_Item", &B::txt_vl_COFINS_Item }, { "txt_aliq_icms_SN", &B::txt_aliq_icms_SN },
        { "txt_vl_cred_icms_SN", &B::txt_vl_cred_icms_SN }, { "txt_Aliq_Deson_ICMS", &B::txt_Aliq_Deson_ICMS },
        { "txt_vl_icms_deson_item", &B::txt_vl_icms_deson_item }, { "txt_Valor_BC_ICMS_UF_Dest", &B::txt_Valor_BC_ICMS_UF_Dest },
        { "txt_aliq_fcp", &B::txt_aliq_fcp }, { "txt_Valor_ICMS_FCP_UF_Dest", &B::txt_Valor_ICMS_FCP_UF_Dest },
        { "txt_Aliq_ICMS_InterEstadual", &B::txt_Aliq_ICMS_InterEstadual }, { "txt_Aliq_Inter_ICMS_UF_Dest", &B::txt_Aliq_Inter_ICMS_UF_Dest },
        { "txt_Aliq_Provisorio_Part_ICMS", &B::txt_Aliq_Provisorio_Part_ICMS },
        { "txt_Valor_ICMS_InterUF_Dest", &B::txt_Valor_ICMS_InterUF_Dest }, { "txt_Valor_ICMS_InterUF_Remet", &B::txt_Valor_ICMS_InterUF_Remet },
        { "txt_N17b_Aliq_ICMS_FCP", &B::txt_N17b_Aliq_ICMS_FCP }, { "txt_N17c_Val_ICMS_FCP", &B::txt_N17c_Val_ICMS_FCP },
        { "txt_aliquota_MVA_ST", &B::txt_aliquota_MVA_ST }, { "txt_aliquota_Red_ST", &B::txt_aliquota_Red_ST },
        { "txt_CalcICMSSubstitItem", &B::txt_CalcICMSSubstitItem }, { "txt_ICMSSubs", &B::txt_ICMSSubs },
        { "txt_ValICMSSubstitItem", &B::txt_ValICMSSubstitItem }, { "txt_N23a_vBC_FCP_ST", &B::txt_N23a_vBC_FCP_ST },
        { "txt_N23b_Aliq_FCP_ST", &B::txt_N23b_Aliq_FCP_ST }, { "txt_N23d_VL_FCP_ST", &B::txt_N23d_VL_FCP_ST },
        { "txt_aliq_II_item", &B::txt_aliq_II_item }, { "txt_vl_II_Item", &B::txt_vl_II_Item }, { "txt_BC_II_Item", &B::txt_BC_II_Item },
        { "txt_vl_desp_adu", &B::txt_vl_desp_adu }, { "txt_Valor_AFRMM", &B::txt_Valor_AFRMM },
        { "txt_BaseCalcICMSItem_AntesRed", &B::txt_BaseCalcICMSItem_AntesRed },
    };
    return boxes;
}

// The combos a save needs, in the order they are checked, with the message of each.
const std::vector<std::pair<QString, QString>>& requiredCombos()
{
    // cmd_SalvarItem_Click stops at the first empty combo, so this order decides which message the
    // user sees when several are empty.
    static const std::vector<std::pair<QString, QString>> combos {
        { u"cbo_CFOP_Item"_s, u"CFOP Não Encontrado. Selecione um CFOP previamente Cadastrado."_s },
        { u"cbo_NCM"_s, u"NCM Não Encontrado. Selecione um NCM previamente Cadastrado."_s },
        { u"cbo_CRT"_s, u"Regime (CRT) Não Encontrado. Selecione um Regime previamente Cadastrado."_s },
        { u"cbo_OrigemMP"_s, u"Origem Não Encontrado. Selecione uma Origem previamente Cadastrado."_s },
        { u"cbo_CST_ICMS"_s, u"CST ICMS Não Encontrado. Selecione um CST previamente Cadastrado."_s },
        { u"cbo_mod_BC_ICMS"_s, u"Modalidade da BC ICMS Não Encontrado. Selecione uma Modalidade previamente Cadastrado."_s },
        { u"cbo_CST_IPI"_s, u"CST IPI Não Encontrado. Selecione um CST previamente Cadastrado."_s },
        { u"cbo_CELI"_s, u"CELI Não Encontrado. Selecione uma CELI previamente Cadastrado."_s },
        { u"cbo_CST_PIS"_s, u"CST PIS Não Encontrado. Selecione um CST previamente Cadastrado."_s },
        { u"cbo_CST_COFINS"_s, u"CST COFINS Não Encontrado. Selecione um CST previamente Cadastrado."_s },
    };
    return combos;
}

// Boxes cleared to "0,00" for a new item; every other item box is emptied.
const QStringList& zeroBoxes()
{
    static const QStringList names { u"txt_PercentReducao"_s, u"txt_ValorDesconto_Item"_s, u"txt_OutrosItem"_s,
        u"txt_ValorFreteItem"_s, u"txt_ValorSeguroItem"_s };
    return names;
}

void error(const QString& text)
{
    platform::dialogs().message({ .text = text, .title = u"ERRO"_s, .icon = platform::MessageIcon::Critical });
}

// The order is the column order of the list, and the first three are keys that the constructor
// hides. A column put in front of them would shift which ones are hidden.
const QStringList kListHeaders { u"ID_NF_Item"_s, u"ID_NF"_s, u"ID_ITEM"_s, u"Código"_s, u"Descrição"_s, u"NCM"_s, u"CFOP"_s,
    u"Unid"_s, u"Quantidade"_s, u"Vl Unit"_s, u"Vl SubTotal"_s, u"BC ICMS"_s, u"Vl ICMS"_s, u"Vl IPI"_s, u"% ICMS"_s, u"% IPI"_s };

} // namespace

// The lookups start with customer 0 so that m_lookups is never null; setInvoice replaces them once
// the customer is known.
InvoiceItemFrame::InvoiceItemFrame(platform::Database& db, QWidget* parent)
    : QWidget(parent)
    , m_db(db)
    , m_lookups(std::make_unique<InvoiceItemStDatabaseLookups>(db, 0))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The stretch factors 3 and 1 give the form three quarters of the spare height while both are
    // shown.
    layout->addWidget(buildFrame(), 3);
    m_list = new QTreeWidget;
    m_list->setObjectName(u"LstV_NFItens"_s);
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels(kListHeaders);
    for (int hidden = 0; hidden < 3; ++hidden)
        m_list->setColumnHidden(hidden, true);
    layout->addWidget(m_list, 1);
    // An item open takes the room; its invoice's items stay in view above the buttons.
    platform::yieldRoomTo(m_frame, m_list);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &InvoiceItemFrame::LstV_NFItens_DblClick);
}

// Defined here, where InvoiceItemStDatabaseLookups is a complete type, because destroying the
// object behind a unique_ptr needs its full definition.
InvoiceItemFrame::~InvoiceItemFrame() = default;

QWidget* InvoiceItemFrame::buildFrame()
{
    m_frame = new QGroupBox(this);
    m_frame->setObjectName(u"frame_AdicionarItens"_s);
    auto* frameLayout = new QVBoxLayout(m_frame);
    // The item's fields are many more than a small screen holds: they scroll, grouped as the
    // NF-e groups them, and the frame's own buttons stay in view below them.
    auto* scroll = new QScrollArea;
    scroll->setObjectName(u"scroll_AdicionarItens"_s);
    scroll->setWidgetResizable(true);
    auto* fields = new QWidget;
    auto* fieldsLayout = new QVBoxLayout(fields);
    scroll->setWidget(fields);
    frameLayout->addWidget(scroll, 1);

    // Collected once as a set, so that each field built below can be tested by name without
    // walking the table again.
    QSet<QString> taxBoxNames;
    for (const auto& box : itemTaxBoxes())
        taxBoxNames.insert(QString::fromLatin1(box.name));
    for (const InvoiceItemFieldGroup& group : invoiceItemFieldGroups()) {
        auto* box = new QGroupBox(QString::fromUtf8(group.title));
        box->setObjectName(QString::fromLatin1(group.name));
        auto* grid = new QGridLayout(box);
        int cell = 0;
        for (const InvoiceItemField& field : group.fields) {
            const QString name = QString::fromLatin1(field.name);
            // The name's prefix alone chooses the control: cbo_ gives a combo and any other name a
            // line edit.
            QWidget* control = name.startsWith(u"cbo_"_s) ? static_cast<QWidget*>(makeInvoiceCombo(name)) : makeInvoiceBox(name);
            if (taxBoxNames.contains(name))
                watchLeaving(control);
            // Moves a field that would run past the right edge to the next row. With 6 columns,
            // cell 5 and a field 2 wide, 5 + 2 is over 6, so cell grows by 1 to 6, which is row 1,
            // column 0. A group needs at least one column, or the remainder would divide by zero.
            if (cell % group.columns + field.columns > group.columns)
                cell += group.columns - cell % group.columns;
            addCaptioned(grid, cell / group.columns, cell % group.columns, QString::fromUtf8(field.caption), control, field.columns);
            cell += field.columns;
        }
        // Equal stretch keeps the columns the same width whatever controls they hold.
        for (int column = 0; column < group.columns; ++column)
            grid->setColumnStretch(column, 1);
        fieldsLayout->addWidget(box);
        // Comparing through string_view compares the characters, not the addresses of two strings.
        if (group.name == std::string_view("grp_Produto")) {
            // The product's search, its key and its stock, and the item's flags, with the product.
            auto* row = new QHBoxLayout;
            row->addWidget(makeInvoiceButton(u"cmd_load_item_pesquisa"_s, u"PESQUISAR ITEM"_s));
            for (const QString& labelName : { u"lbl_ID_Item"_s, u"lbl_Quant_Estoque"_s }) {
                auto* label = new QLabel;
                label->setObjectName(labelName);
                row->addWidget(label);
            }
            row->addStretch();
            auto* industrial = new QCheckBox(u"Destinado a Industrialização?"_s);
            industrial->setObjectName(u"chk_NFe_Destinada_Industrializacao"_s);
            auto* compoe = new QCheckBox(u"Compõe Total NF-e"_s);
            compoe->setObjectName(u"chk_compoe_total_NFe"_s);
            // Ticked, the file writes "N": produced at a scale that is not relevant.
            auto* scale = new QCheckBox(u"Escala Irrelevante?"_s);
            scale->setObjectName(u"chk_I05d_Escala_Relevante"_s);
            for (QCheckBox* flag : { industrial, compoe, scale })
                row->addWidget(flag);
            // rowCount is the first row after the fields already placed, so the extra row goes
            // below them however many rows the group took.
            grid->addLayout(row, grid->rowCount(), 0, 1, group.columns);
        } else if (group.name == std::string_view("grp_ICMS_ST")) {
            grid->addWidget(makeInvoiceButton(u"cmd_Avaliar_ICMS"_s, u"AVALIAR TRIBUTAÇÃO ST"_s), grid->rowCount(), 0, 1, 2);
        }
    }
    fieldsLayout->addStretch();
    // Done after the loop, when every combo is already a descendant of the frame. An editable
    // combo lets setControlText show a text that is not among its entries; otherwise such a text
    // would leave it without a selection.
    for (auto* combo : m_frame->findChildren<platform::ComboBox*>())
        combo->setEditable(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* close = makeInvoiceButton(u"cmd_FecharAdicionarItem"_s, u"FECHAR"_s);
    buttons->addWidget(close);
    frameLayout->addLayout(buttons);
    // FECHAR over typing asks first, as leaving the window does.
    connect(close, &QPushButton::clicked, this, [this] {
        // leavePanel can refuse, and then the entry stays open with what was typed.
        if (platform::leavePanel(m_frame))
            cmd_FecharAdicionarItem_Click();
    });
    // Hidden explicitly, which is the state isOpen tests.
    m_frame->hide();
    // The entry opens on an item loaded, or cleared for a new one, and closes cleared: what its
    // opening or closing routine shows is no work.
    connect(this, &InvoiceItemFrame::frameOpened, this, [this] { platform::panelLoadedAfresh(m_frame); });
    // The handlers are connected last, once the controls they may look up exist.
    connectProduct();
    connectCfop();
    connectCodes();
    return m_frame;
}

// Must run before items are added, since ID_NF_Saida is what cmd_AdicionarItens_Click checks. The
// lookups are made anew because they are tied to one customer, and the list is loaded last, after
// the new id is in place.
void InvoiceItemFrame::setInvoice(qint64 idNfSaida, qint64 idCliente)
{
    ID_NF_Saida = idNfSaida;
    ID_CLIENTE = idCliente;
    Cliente_Contribuinte_ICMS = common::RETORNA_CONTRIBUINTE_ICMS_ENTIDADE(m_db, idCliente);
    m_lookups = std::make_unique<InvoiceItemStDatabaseLookups>(m_db, idCliente);
    CARREGA_LISTVIEW_ITENS_NOTA();
}

void InvoiceItemFrame::addRowAtTop(QWidget* row)
{
    // Relies on the scroll area built by buildFrame and on its content having a box layout. Index
    // 0 puts the row above the first field group.
    auto* fields = findChild<QScrollArea*>(u"scroll_AdicionarItens"_s)->widget();
    static_cast<QBoxLayout*>(fields->layout())->insertWidget(0, row);
    // Made after the entry, the row's boxes would come last in the window's Tab order (Tab from
    // them to the window's first button): they go right before the entry's first box.
    platform::tabBefore(row, control(QString::fromLatin1(invoiceItemFieldGroups().front().fields.front().name)));
}

bool InvoiceItemFrame::isOpen() const
{
    // isHidden tells whether the frame itself was hidden, while isVisible would also be false when
    // only a parent is out of sight. An entry left open on a page that is not showing therefore
    // still counts as open.
    return !m_frame->isHidden();
}

QWidget* InvoiceItemFrame::control(const QString& name) const
{
    // The header's combos and the sales-order combos belong to the window.
    if (auto* own = findChild<QWidget*>(name))
        return own;
    // A frame without a parent is its own window and was searched just above. The result can be
    // null, so callers that use it directly must pass a name that exists.
    return window() != this ? window()->findChild<QWidget*>(name) : nullptr;
}

// A missing control reads as an empty text, so the required check treats it like an empty combo.
QString InvoiceItemFrame::text(const QString& name) const
{
    const auto* found = control(name);
    return found ? platform::shownText(found) : QString();
}

void InvoiceItemFrame::LIMPA_TEXT_NOTA_FISCAL_SAIDA_ITEM()
{
    // Raised while the fields are emptied and set to their defaults, so that these writes are not
    // taken for the user's; it is lowered before the last two calls.
    m_writing = true;
    // Zero means none selected: saving refuses an item id of 0 and asks for confirmation on a
    // warehouse id of 0.
    ID_Item_Sel = 0;
    ID_Deposito_Sel = 0;
    findChild<QLabel*>(u"lbl_ID_Item"_s)->setText(u"/ ID Item: "_s);
    for (auto* box : m_frame->findChildren<QLineEdit*>())
        box->clear();
    for (auto* combo : m_frame->findChildren<platform::ComboBox*>())
        setControlText(combo, QString());
    // Has to follow the loops above, which would empty these boxes again.
    for (const QString& name : zeroBoxes())
        setControlText(control(name), u"0,00"_s);
    setControlText(control(u"cbo_mod_BC_ICMS"_s), u"3 - Valor Operacional"_s);
    setControlText(control(u"cbo_modalidade_pis"_s), u"Percentual"_s);
    setControlText(control(u"cbo_modalidade_cofins"_s), u"Percentual"_s);
    // A new item starts under the company's tax regime; loading an item shows its own.
    if (common::hasCurrentSession())
        setControlText(control(u"cbo_CRT"_s),
            common::RETORNA_DESCRICAO_CRT(m_db,
                common::RETORNA_CRT_EMPRESA_LOGADA(m_db, common::currentSession().login.ID_ENTIDADE_EMPRESA_LOGADA)));
    findChild<QCheckBox*>(u"chk_compoe_total_NFe"_s)->setChecked(true);
    findChild<QCheckBox*>(u"chk_NFe_Destinada_Industrializacao"_s)->setChecked(false);
    findChild<QCheckBox*>(u"chk_I05d_Escala_Relevante"_s)->setChecked(false);
    ID_Pedido_Venda_Sel = 0;
    ID_Pedido_Venda_Item_Sel = 0;
    PedCli_Inserido = false;
    m_pedCliAsked.reset();
    ItemPedCli_Inserido = false;
    // These hold values from the last tax run that no box shows. Left in place, they would enter
    // the next item's calculation through taxBoxes.
    m_variables = InvoiceItemTaxBoxes();
    m_cfop = InvoiceItemCfopState();
    m_writing = false;
    LIMPAR_COR_ALIQUOTAS_ICMS_SITUACOES();
    // Comes last so that the texts recorded as worked out are the final ones, the default "0,00"
    // included, and no figure of the previous item still counts as typed.
    markItemWorkedOut();
}

void InvoiceItemFrame::cmd_AdicionarItens_Click()
{
    // Items belong to a stored invoice, and an id of 0 means the header has not been saved yet.
    if (ID_NF_Saida <= 0) {
        error(u"Salve Primeiramente o Cabeçalho da Nota Fiscal"_s);
        return;
    }
    Editando_Item = false;
    LIMPA_TEXT_NOTA_FISCAL_SAIDA_ITEM();
    // Follows the clearing, which would wipe these rates, and precedes the default CFOP at the
    // end, which may replace them.
    loadCompanyPisCofins();
    control(u"cbo_DepositoEstoque"_s)->setEnabled(true);
    m_frame->show();
    // Left open on another item, it opens at its top all the same.
    platform::openAtItsTop(m_frame);
    emit frameOpened(true);
    emit newItemStarted();
    ADICIONANDO_CFOP_PADRAO_PELO_MODELO();
}

// A new item bills PIS and COFINS at the company's rates until its CFOP imposes others.
void InvoiceItemFrame::loadCompanyPisCofins()
{
    const qint64 company = common::lookupCompany();
    // Set so that filling in the rates is not handled as typing.
    m_writing = true;
    setControlText(control(u"txt_PISItem"_s), platform::formatPlainNumber(common::RETORNA_ALIQ_PIS_EMPRESA(m_db, company)));
    setControlText(control(u"txt_COFINSItem"_s), platform::formatPlainNumber(common::RETORNA_ALIQ_COFINS_EMPRESA(m_db, company)));
    m_writing = false;
}

// Checks run from the item to the warehouse to the required combos, and each failure returns with
// nothing stored. Only when all pass does saveChecked take over.
void InvoiceItemFrame::cmd_SalvarItem_Click()
{
    if (!isOpen())
        return;
    if (ID_Item_Sel == 0) {
        error(u"Produto Não Encontrado. Selecione um Item previamente Cadastrado."_s);
        control(u"cbo_Produtos"_s)->setFocus();
        return;
    }
    // A missing warehouse is a question, not a refusal: Yes goes on with the id still 0, any other
    // answer stops the save.
    if (ID_Deposito_Sel == 0) {
        const auto answer = platform::dialogs().message({ .text = u"Não ha Depósito Selecionado para Baixas de Estoque/Pedido. Confirma?"_s,
            .title = u"DEPÓSITO"_s,
            .icon = platform::MessageIcon::Question,
            .buttons = platform::MessageButtons::YesNo,
            .defaultButton = 1 });
        if (answer != platform::DialogAnswer::Yes) {
            // The focus moves only if the combo is enabled, since a disabled control cannot take
            // it.
            if (auto* warehouse = control(u"cbo_DepositoEstoque"_s); warehouse->isEnabled())
                warehouse->setFocus();
            return;
        }
    }
    for (const auto& [name, message] : requiredCombos()) {
        if (text(name).isEmpty()) {
            error(message);
            control(name)->setFocus();
            return;
        }
    }
    saveChecked();
}

void InvoiceItemFrame::cmd_FecharAdicionarItem_Click()
{
    closeEntry();
}

void InvoiceItemFrame::closeEntry()
{
    // Read before the flag is reset, as the last step still needs to know whether a stored item
    // was open.
    const bool wasEditing = Editando_Item;
    Editando_Item = false;
    LIMPA_TEXT_NOTA_FISCAL_SAIDA_ITEM();
    CARREGA_LISTVIEW_ITENS_NOTA();
    m_frame->hide();
    // Sent after the frame is hidden and the flag cleared, so a receiver that calls isOpen or
    // editingStoredItem gets false.
    emit frameOpened(false);
    // A stored item closed unsaved is no change in progress any more.
    if (wasEditing)
        emit editingChanged(false);
}

bool InvoiceItemFrame::editingStoredItem() const
{
    // Both are needed: the flag is false for a new item, and a hidden entry is not being edited.
    return Editando_Item && isOpen();
}

InvoiceItemTaxBoxes InvoiceItemFrame::taxBoxes() const
{
    // Starts from the last run's values so that members without a box carry over; those with a box
    // are then overwritten by what the screen shows now.
    InvoiceItemTaxBoxes boxes = m_variables;
    for (const auto& box : itemTaxBoxes())
        boxes.*box.member = text(QString::fromLatin1(box.name));
    // These two combos are in the window's header, and text finds them because control goes on to
    // search the window.
    boxes.cbo_finalidade_emissao = text(u"cbo_finalidade_emissao"_s);
    boxes.cbo_consumidor_final = text(u"cbo_consumidor_final"_s);
    boxes.chk_NFe_Destinada_Industrializacao = findChild<QCheckBox*>(u"chk_NFe_Destinada_Industrializacao"_s)->isChecked();
    boxes.Cliente_Contribuinte_ICMS = Cliente_Contribuinte_ICMS;
    if (common::hasCurrentSession())
        boxes.UF_EMPRESA_LOGADA = common::currentSession().login.UF_EMPRESA_LOGADA;
    return boxes;
}

void InvoiceItemFrame::showTaxBoxes(const InvoiceItemTaxBoxes& boxes)
{
    // The program's own writes start no run of their own.
    m_writing = true;
    for (const auto& box : itemTaxBoxes()) {
        const QString name = QString::fromLatin1(box.name);
        // Writes only where the text differs, so an unchanged box is neither touched nor marked as
        // worked out here.
        if (text(name) != boxes.*box.member) {
            setControlText(control(name), boxes.*box.member);
            // What the rules write is worked out.
            m_workedOut.insert(name, text(name));
        }
    }
    // Keeps the whole result, including members that no box shows, as the starting point for the
    // next taxBoxes.
    m_variables = boxes;
    m_writing = false;
}

void InvoiceItemFrame::markWorkedOut()
{
    // Records each tax box as it reads now, but leaves m_typed alone; markItemWorkedOut is the one
    // that also forgets the typed figures.
    for (const auto& box : itemTaxBoxes()) {
        const QString name = QString::fromLatin1(box.name);
        m_workedOut.insert(name, text(name));
    }
}

void InvoiceItemFrame::markItemWorkedOut()
{
    m_typed.clear();
    markWorkedOut();
}

// Called with the box that changed and the steps its change calls for. It first updates which
// figures count as typed, then runs the steps on a copy of the boxes, shows the result and finally
// the notices. An empty name means that no single box is the cause, and with steps to run it drops
// all typed figures.
void InvoiceItemFrame::runTaxSteps(const std::vector<InvoiceItemTaxStep>& steps, const QString& changed)
{
    // An emptied figure is no figure: it is worked out again.
    if (InvoiceItemTaxRules::typeableFigure(changed) && !text(changed).trimmed().isEmpty())
        m_typed.insert(changed);
    else
        m_typed.remove(changed);
    // Returns only after m_typed is updated, so a figure typed in a box that triggers no steps is
    // still kept by later runs.
    if (steps.empty())
        return;
    auto boxes = taxBoxes();
    // The figures the clerk typed that the change does not work out: every step of the run keeps
    // them and works out what depends on them from them, the one in the box just left included
    // (the rules may still refuse a figure: a rate of "0" zeroes its base).
    for (auto typed = m_typed.begin(); typed != m_typed.end();) {
        // Figures that follow from the change are forgotten and get recalculated. With two typed
        // figures of which one follows from the changed box, one is erased and typedFigures
        // receives the other.
        if (changed.isEmpty() || InvoiceItemTaxRules::workedOutFrom(*typed, changed, boxes)) {
            // erase gives back the next iterator; stepping the erased one would be invalid, so the
            // increment is only on the path that keeps the figure.
            typed = m_typed.erase(typed);
            continue;
        }
        boxes.typedFigures.append(*typed);
        ++typed;
    }
    // Made for this run alone and working on the current m_lookups, so a change of customer
    // applies from the next run.
    InvoiceItemTaxRules rules(*m_lookups);
    rules.run(steps, boxes);
    // Emptied before showTaxBoxes stores the boxes in m_variables. Otherwise the next run would
    // start with this list and append to it, keeping figures that are no longer typed.
    boxes.typedFigures.clear();
    showTaxBoxes(boxes);
    // The whole chain starts from every box of the item: each is worked out as it stands.
    if (steps.front() == InvoiceItemTaxStep::CALCULA_BASE_ITENS)
        markWorkedOut();
    // Shown last, so the boxes already hold the new figures when the user reads the messages.
    showNotices(rules.takeNotices());
}

} // namespace invoicing
