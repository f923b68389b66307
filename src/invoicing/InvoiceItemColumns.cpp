/*
 * Turns the boxes of an invoice item into column values for a save, and a stored row back into
 * boxes for a load. Both directions walk the same three lists of Field descriptors, one per table,
 * so a column added to a list is saved, listed and loaded together. On a save, itemColumnValues
 * takes each field through valueOf, which converts and checks the box, then through
 * outOfExactRange, and stops at the first refusal. On a load, fillItemFromRow picks the reader and
 * the display form from the same descriptor. The lists are built on first use and not changed
 * afterwards; the column capacities come from the database.
 */
#include "invoicing/InvoiceItemColumns.h"

#include "common/NullableValues.h"
#include "invoicing/InvoiceItemFields.h"
#include "platform/data/ColumnCatalog.h"
#include "platform/data/RowReader.h"
#include "platform/data/TypedValue.h"
#include "platform/text/DateText.h"
#include "platform/text/NumberFormat.h"

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace invoicing {

namespace {

using R = InvoiceItemRecord;

// The kind settles what an empty box does on a save and which reader a load uses. The switches in
// boxColumn, valueOf and fillItemFromRow treat a kind they don't list as a decimal number, so a
// new kind that is not a number needs its own case in each of them.
enum class Kind {
    // Saved as 0 rather than Null when there is none; a value below 0 also becomes 0.
    Id,           // an identifier; 0 for none
    // The one kind for which a null column changes the record on a load: it sets the flag to
    // false.
    Flag,
    Text,         // text, else Null
    // An emptied box is left out of the values, so it can't be used to clear the column.
    TextIfSet,    // text if not empty: an emptied box keeps the stored value
    Number,       // number, else 0
    NumberIfSet,  // number if not empty
    NumberOrNull, // number, else Null
    LooseDate,    // a date, else Null (a text that is no date too)
    Date,         // a date, else Null; a text that is no date is refused
    // Held to 32 bits by boxColumn, without asking the catalogue.
    Whole,        // a whole number, else Null
};

// How a loaded number is shown.
enum class Mask { Plain, Quantity, Unit, Money, PerUnit };

// One of the three member pointers is set, the one its kind needs: id for Id, flag for Flag, text
// for the others. valueOf and fillItemFromRow follow that pointer without testing it, so a kind
// paired with the wrong pointer dereferences null. The builders below fill the members by
// position, so their order here matters.
struct Field {
    const char* column;
    Kind kind;
    QString R::* text = nullptr;
    qint64 R::* id = nullptr;
    bool R::* flag = nullptr;
    // Formats a loaded number when the field is computed. For a number the user types, a load just
    // asks whether the mask is Plain; another mask sends it through boxText, which goes by the
    // column instead.
    Mask mask = Mask::Plain;
    const char* control = ""; // the frame's control, which a message names
    bool computed = false;    // written by the tax chain: stored at the column's scale
};

// The null text and flag pointers keep the positions of the aggregate; the same holds for the
// other builders.
Field id(const char* column, qint64 R::* member, const char* control)
{
    return {column, Kind::Id, nullptr, member, nullptr, Mask::Plain, control};
}
Field flag(const char* column, bool R::* member, const char* control)
{
    return {column, Kind::Flag, nullptr, nullptr, member, Mask::Plain, control};
}
// The general builder for whatever is held as text in the record, numbers and dates included; the
// three shortcuts after it go through it.
Field box(const char* column, Kind kind, QString R::* member, const char* control, Mask mask = Mask::Plain)
{
    return {column, kind, member, nullptr, nullptr, mask, control};
}
// Being a Number, an emptied box is saved as 0, not left out and not Null. Some rates use it as
// well, for instance ALIQ_FCP_ST.
Field moneyField(const char* column, QString R::* member, const char* control)
{
    return box(column, Kind::Number, member, control, Mask::Money);
}
// The Plain mask makes a load show the number through formatPlainNumber, without a fixed count of
// places.
Field plainField(const char* column, QString R::* member, const char* control) { return box(column, Kind::Number, member, control); }
Field text(const char* column, QString R::* member, const char* control) { return box(column, Kind::Text, member, control); }
// A value the tax chain computes (at up to 4 places, or more): rounded to the column's
// places, half away from zero, once, when stored. Only typed values are refused for places.
Field computed(Field field)
{
    // Works on its own copy, so it can wrap any of the builders. The mark changes two things:
    // valueOf hands the box to computedValue instead of the typed check, and a load shows the
    // number in its mask.
    field.computed = true;
    return field;
}

// NOTA_FISCAL_SAIDA_ITENS in the order a save writes it (the audit columns, the key and
// VALOR_TRIB are the store's).
const std::vector<Field>& itemFields()
{
    // The order also decides which box a message names when several don't fit, because
    // itemColumnValues stops at the first one. A column must appear once, since each entry adds
    // its own value to the save.
    static const std::vector<Field> fields{
        id("ID_NOTA_FISCAL_SAIDA", &R::ID_NF_Saida, "ID_NF_Saida"),
        id("ID_ITEM", &R::ID_Item_Sel, "ID_Item_Sel"),
        id("ID_NCM", &R::ID_NCM_Sel, "ID_NCM_Sel"),
        id("ID_CFOP", &R::ID_CFOP_Sel, "ID_CFOP_Sel"),
        id("ID_PEDIDO_VENDA", &R::ID_Pedido_Venda_Sel, "ID_Pedido_Venda_Sel"),
        id("ID_PEDIDO_VENDA_ITEM", &R::ID_Pedido_Venda_Item_Sel, "ID_Pedido_Venda_Item_Sel"),
        box("NUM_ITEM", Kind::Whole, &R::cbo_Item_pedido, "cbo_Item_pedido"),
        id("ID_Unidade", &R::ID_Unidade_Sel, "ID_Unidade_Sel"),
        id("ID_ORIGEM", &R::ID_Origem_Sel, "ID_Origem_Sel"),
        id("ID_CST_ICMS", &R::ID_CST_ICMS_Sel, "ID_CST_ICMS_Sel"),
        id("ID_CST_IPI", &R::ID_CST_IPI_Sel, "ID_CST_IPI_Sel"),
        id("ID_CST_PIS", &R::ID_CST_PIS_Sel, "ID_CST_PIS_Sel"),
        id("ID_CST_COFINS", &R::ID_CST_COFINS_Sel, "ID_CST_COFINS_Sel"),
        id("ID_CRT", &R::ID_CRT_Sel, "ID_CRT_Sel"),
        id("ID_CELI", &R::ID_CELI_Sel, "ID_CELI_Sel"),
        id("ID_MOTIVO_ICMS_DESON", &R::ID_Motivo_Deson_Sel, "ID_Motivo_Deson_Sel"),
        id("ID_CEST", &R::ID_CEST_Sel, "ID_CEST_Sel"),
        id("ID_ESTOQUE_DEPOSITO", &R::ID_Deposito_Sel, "ID_Deposito_Sel"),
        id("ID_ENTIDADE_VENDEDOR", &R::ID_Vendedor_Sel, "ID_Vendedor_Sel"),
        plainField("Percentual_Rep", &R::txt_comissao_item, "txt_comissao_item"),
        flag("Destinada_Industrialicacao", &R::chk_NFe_Destinada_Industrializacao, "chk_NFe_Destinada_Industrializacao"),
        text("COD_ITEM", &R::cbo_Produtos_Codigo, "cbo_Produtos_Codigo"),
        text("DESCRI_ITEM", &R::cbo_Produtos, "cbo_Produtos"),
        text("N_PED_COMPRA_CLI", &R::txt_PedidoCliente, "txt_PedidoCliente"),
        text("N_PED_COMPRA_CLI_ITEM", &R::txt_ItemPedidoCliente, "txt_ItemPedidoCliente"),
        box("QUANTIDADE", Kind::Number, &R::txt_Qtde, "txt_Qtde", Mask::Quantity),
        box("VALOR_UNITARIO", Kind::Number, &R::txt_ValorUnitario, "txt_ValorUnitario", Mask::Unit),
        moneyField("VALOR_FRETE", &R::txt_ValorFreteItem, "txt_ValorFreteItem"),
        moneyField("VALOR_SEGURO", &R::txt_ValorSeguroItem, "txt_ValorSeguroItem"),
        box("VALOR_DESCONTO", Kind::Number, &R::txt_ValorDesconto_Item, "txt_ValorDesconto_Item", Mask::Quantity),
        moneyField("VALOR_OUTRAS", &R::txt_OutrosItem, "txt_OutrosItem"),
        computed(box("VALOR_SUBTOTAL", Kind::Number, &R::txt_ValorTotal, "txt_ValorTotal", Mask::Quantity)),
        flag("IND_TOT_FAZ_PARTE", &R::chk_compoe_total_NFe, "chk_compoe_total_NFe"),
        flag("Escala_Irrelevante", &R::chk_I05d_Escala_Relevante, "chk_I05d_Escala_Relevante"),
        text("Escala_CNPJ_Fabricante", &R::txt_I05e_CNPJ_Escala_Relevante, "txt_I05e_CNPJ_Escala_Relevante"),
        text("Escala_Codigo", &R::txt_I05f_Cod_Benef_UF, "txt_I05f_Cod_Benef_UF"),
        text("Rastreio_Numero", &R::txt_Rastreio_Numero, "txt_Rastreio_Numero"),
        box("Rastreio_Quantidade", Kind::NumberOrNull, &R::txt_Rastreio_Quantidade, "txt_Rastreio_Quantidade"),
        box("Rastreio_Data_Producao", Kind::LooseDate, &R::txt_Rastreio_Data_Producao, "txt_Rastreio_Data_Producao"),
        box("Rastreio_Data_Validade", Kind::LooseDate, &R::txt_Rastreio_Data_Validade, "txt_Rastreio_Data_Validade"),
        text("Rastreio_Codigo_Agregacao", &R::txt_Rastreio_Codigo_Agregacao, "txt_Rastreio_Codigo_Agregacao"),
        text("MODALIDADE_BC", &R::cbo_mod_BC_ICMS, "cbo_mod_BC_ICMS"),
        plainField("ALIQ_ICMS", &R::txt_ICMS, "txt_ICMS"),
        plainField("ALIQ_RED_BC_ICMS", &R::txt_PercentReducao, "txt_PercentReducao"),
        computed(moneyField("VALOR_BC_ICMS", &R::txt_BaseCalcICMSItem, "txt_BaseCalcICMSItem")),
        computed(moneyField("VALOR_ICMS", &R::txt_ValICMSItem, "txt_ValICMSItem")),
        moneyField("VALOR_DIF_ICMS_OP", &R::txt_vl_ICMS_op, "txt_vl_ICMS_op"),
        plainField("ALIQ_DIF_ICMS_OP", &R::txt_aliq_dif_icms_op, "txt_aliq_dif_icms_op"),
        moneyField("VALOR_ICMS_DIFERIDO", &R::txt_vl_icms_dif, "txt_vl_icms_dif"),
        text("MODALIDADE_BC_ST", &R::cbo_mod_BC_ICMS_ST, "cbo_mod_BC_ICMS_ST"),
        plainField("ALIQ_MVA_ST", &R::txt_aliquota_MVA_ST, "txt_aliquota_MVA_ST"),
        moneyField("ALIQ_RED_BC_ICMS_ST", &R::txt_aliquota_Red_ST, "txt_aliquota_Red_ST"),
        computed(moneyField("VALOR_BC_ICMS_ST", &R::txt_CalcICMSSubstitItem, "txt_CalcICMSSubstitItem")),
        plainField("ALIQ_ICMS_ST", &R::txt_ICMSSubs, "txt_ICMSSubs"),
        computed(moneyField("VALOR_ICMS_ST", &R::txt_ValICMSSubstitItem, "txt_ValICMSSubstitItem")),
        text("UF_ICMS_ST", &R::cbo_UF_ST, "cbo_UF_ST"),
        plainField("ALIQ_BC_OP", &R::txt_aliq_BC_OP, "txt_aliq_BC_OP"),
        moneyField("VALOR_BC_ICMS_ST_RET", &R::txt_vl_BC_ST_Ret, "txt_vl_BC_ST_Ret"),
        moneyField("VALOR_ICMS_ST_RET", &R::txt_vl_ST_Retido, "txt_vl_ST_Retido"),
        plainField("ALIQ_DESON_ICMS", &R::txt_Aliq_Deson_ICMS, "txt_Aliq_Deson_ICMS"),
        computed(moneyField("VALOR_ICMS_DESON", &R::txt_vl_icms_deson_item, "txt_vl_icms_deson_item")),
        plainField("ALIQ_ICMS_CRED_SN", &R::txt_aliq_icms_SN, "txt_aliq_icms_SN"),
        computed(moneyField("VALOR_CRED_ICMS_SN", &R::txt_vl_cred_icms_SN, "txt_vl_cred_icms_SN")),
        moneyField("VALOR_BC_ICMS_ST_UF_DEST", &R::txt_vl_BC_ST_UF_Dest, "txt_vl_BC_ST_UF_Dest"),
        moneyField("VALOR_ICMS_ST_UF_DEST", &R::txt_vl_icms_ST_UF, "txt_vl_icms_ST_UF"),
        computed(box("VALOR_BC_ICMS_UF_DEST", Kind::NumberIfSet, &R::txt_Valor_BC_ICMS_UF_Dest, "txt_Valor_BC_ICMS_UF_Dest", Mask::Money)),
        plainField("ALIQ_FCP", &R::txt_aliq_fcp, "txt_aliq_fcp"),
        box("ALIQ_ICMS_UF_DEST", Kind::NumberIfSet, &R::txt_Aliq_Inter_ICMS_UF_Dest, "txt_Aliq_Inter_ICMS_UF_Dest", Mask::Money),
        box("ALIQ_ICMS_INTER_UF", Kind::NumberIfSet, &R::txt_Aliq_ICMS_InterEstadual, "txt_Aliq_ICMS_InterEstadual", Mask::Money),
        box("ALIQ_PROV_PART_ICMS", Kind::NumberIfSet, &R::txt_Aliq_Provisorio_Part_ICMS, "txt_Aliq_Provisorio_Part_ICMS", Mask::Money),
        computed(box("VALOR_ICMS_FCP_UF_DEST", Kind::NumberIfSet, &R::txt_Valor_ICMS_FCP_UF_Dest, "txt_Valor_ICMS_FCP_UF_Dest", Mask::Money)),
        computed(box("VALOR_ICMS_INTER_DEST", Kind::NumberIfSet, &R::txt_Valor_ICMS_InterUF_Dest, "txt_Valor_ICMS_InterUF_Dest", Mask::Money)),
        computed(box("VALOR_ICMS_INTER_REMET", Kind::NumberIfSet, &R::txt_Valor_ICMS_InterUF_Remet, "txt_Valor_ICMS_InterUF_Remet", Mask::Money)),
        computed(moneyField("VALOR_BC_FCP_ST", &R::txt_N23a_vBC_FCP_ST, "txt_N23a_vBC_FCP_ST")),
        moneyField("ALIQ_FCP_ST", &R::txt_N23b_Aliq_FCP_ST, "txt_N23b_Aliq_FCP_ST"),
        computed(moneyField("VALOR_FCP_ST", &R::txt_N23d_VL_FCP_ST, "txt_N23d_VL_FCP_ST")),
        moneyField("ALIQ_pST_Consumidor_Final", &R::txt_N26a_pST, "txt_N26a_pST"),
        moneyField("VALOR_BC_FCP_ST_Ret", &R::txt_N27a_VL_BC_FCP_ST_Ret, "txt_N27a_VL_BC_FCP_ST_Ret"),
        moneyField("ALIQ_FCP_ST_Ret", &R::txt_N27b_Aliq_FCP_ST_Ret, "txt_N27b_Aliq_FCP_ST_Ret"),
        moneyField("VALOR_FCP_ST_Ret", &R::txt_N27d_VL_FCP_ST_Ret, "txt_N27d_VL_FCP_ST_Ret"),
        moneyField("ALIQ_FCP_ICMS", &R::txt_N17b_Aliq_ICMS_FCP, "txt_N17b_Aliq_ICMS_FCP"),
        computed(moneyField("VALOR_FCP_ICMS", &R::txt_N17c_Val_ICMS_FCP, "txt_N17c_Val_ICMS_FCP")),
        plainField("VALOR_ICMS_SUBSTITUTO", &R::txt_N26b_Valor_ICMS_Subst, "txt_N26b_Valor_ICMS_Subst"),
        plainField("ALIQ_Red_BC_Efet", &R::txt_N34_Aliq_Red_BC_Efet, "txt_N34_Aliq_Red_BC_Efet"),
        plainField("VALOR_BC_Efet", &R::txt_N35_VL_BC_Efet, "txt_N35_VL_BC_Efet"),
        plainField("ALIQ_ICMS_Efet", &R::txt_N36_Aliq_ICMS_Efet, "txt_N36_Aliq_ICMS_Efet"),
        plainField("VALOR_ICMS_Efet", &R::txt_N37_VL_ICMS_Efet, "txt_N37_VL_ICMS_Efet"),
        computed(plainField("VALOR_BC_ICMS_ANTES_REDUCAO", &R::txt_BaseCalcICMSItem_AntesRed, "txt_BaseCalcICMSItem_AntesRed")),
        computed(moneyField("VALOR_BC_IPI", &R::txt_BC_IPI_Item, "txt_BC_IPI_Item")),
        plainField("ALIQ_IPI", &R::txt_IPI, "txt_IPI"),
        computed(moneyField("VALOR_IPI", &R::txt_vl_IPI_Item, "txt_vl_IPI_Item")),
        computed(moneyField("VALOR_BC_II", &R::txt_BC_II_Item, "txt_BC_II_Item")),
        plainField("ALIQ_II", &R::txt_aliq_II_item, "txt_aliq_II_item"),
        moneyField("VALOR_DESP_ADU", &R::txt_vl_desp_adu, "txt_vl_desp_adu"),
        computed(moneyField("VALOR_II", &R::txt_vl_II_Item, "txt_vl_II_Item")),
        moneyField("VALOR_IOF_II", &R::txt_vl_IOF_Item, "txt_vl_IOF_Item"),
        box("MODALIDADE_BC_PIS_ST", Kind::TextIfSet, &R::cbo_modalidade_pis, "cbo_modalidade_pis"),
        computed(moneyField("VALOR_BC_PIS", &R::txt_BC_PIS_Item, "txt_BC_PIS_Item")),
        plainField("ALIQ_PIS", &R::txt_PISItem, "txt_PISItem"),
        computed(moneyField("VALOR_PIS", &R::txt_vl_PIS_Item, "txt_vl_PIS_Item")),
        plainField("QUANT_BC_PROD_PIS", &R::txt_quant_vend_PIS, "txt_quant_vend_PIS"),
        box("VALOR_ALIQ_PIS", Kind::Number, &R::txt_aliq_valor_pis, "txt_aliq_valor_pis", Mask::PerUnit),
        box("MODALIDADE_BC_COFINS_ST", Kind::TextIfSet, &R::cbo_modalidade_cofins, "cbo_modalidade_cofins"),
        plainField("ALIQ_COFINS", &R::txt_COFINSItem, "txt_COFINSItem"),
        computed(moneyField("VALOR_BC_COFINS", &R::txt_vl_BC_COFINS_Item, "txt_vl_BC_COFINS_Item")),
        plainField("QUANT_BC_PROD_COFINS", &R::txt_quant_vend_COFINS, "txt_quant_vend_COFINS"),
        box("VALOR_ALIQ_COFINS", Kind::Number, &R::txt_aliq_valor_cofins, "txt_aliq_valor_cofins", Mask::PerUnit),
        computed(moneyField("VALOR_COFINS", &R::txt_vl_COFINS_Item, "txt_vl_COFINS_Item")),
        text("InfAdProd", &R::txt_InfAdProd, "txt_InfAdProd"),
    };
    return fields;
}

// The first two entries tie the row to its item and its invoice. Both identifiers must be in the
// record before the values are collected: one that is still 0 is written as 0 and is not refused.
const std::vector<Field>& declarationFields()
{
    // Of the dates here a wrong text stops the save, unlike the lot's dates in the item list,
    // which are LooseDate.
    static const std::vector<Field> fields{
        id("ID_NOTA_FISCAL_SAIDA_ITEM", &R::ID_NF_Saida_Item, "ID_NF_Saida_Item"),
        id("ID_NOTA_FISCAL_SAIDA", &R::ID_NF_Saida, "ID_NF_Saida"),
        text("N_DI", &R::txt_N_DI, "txt_N_DI"),
        box("DATA_DI", Kind::Date, &R::txt_Data_Registro_DI, "txt_Data_Registro_DI"),
        text("LOCAL_DESEMBARACO", &R::txt_Local_Desembaraco_Ad, "txt_Local_Desembaraco_Ad"),
        text("LOCAL_DESEMBARACO_UF", &R::cbo_UF_Desembaraco_Ad, "cbo_UF_Desembaraco_Ad"),
        box("DATA_DESEMBARACO", Kind::Date, &R::txt_Data_Desembaraco_Ad, "txt_Data_Desembaraco_Ad"),
        text("TIPO_VIA_TRANSPORTE", &R::cbo_Tipo_Via_Transporte_DI, "cbo_Tipo_Via_Transporte_DI"),
        plainField("VALOR_AFRMM", &R::txt_Valor_AFRMM, "txt_Valor_AFRMM"),
        text("TIPO_INTERMEDIO", &R::cbo_Tipo_Via_Intermedio_DI, "cbo_Tipo_Via_Intermedio_DI"),
        text("CNPJ_ENCOMENDANTE", &R::txt_CNPJ_Encomendante_DI, "txt_CNPJ_Encomendante_DI"),
        text("UF_ENCOMENDANTE", &R::txt_UF_Encomendante_DI, "txt_UF_Encomendante_DI"),
        text("COD_EXPORTADOR", &R::txt_Cod_Exportador_DI, "txt_Cod_Exportador_DI"),
    };
    return fields;
}

// Tied to the item and the invoice by the same two identifiers as the declaration, so the same
// precondition applies: they must be set before a save.
const std::vector<Field>& additionFields()
{
    static const std::vector<Field> fields{
        id("ID_NOTA_FISCAL_SAIDA_ITEM", &R::ID_NF_Saida_Item, "ID_NF_Saida_Item"),
        id("ID_NOTA_FISCAL_SAIDA", &R::ID_NF_Saida, "ID_NF_Saida"),
        text("N_ADICAO", &R::txt_N_ADICAO_DI, "txt_N_ADICAO_DI"),
        text("N_SEQUENCIAL", &R::txt_N_Seq_Ad_DI, "txt_N_Seq_Ad_DI"),
        text("COD_FABRICANTE", &R::txt_Cod_Fabricante_Ad, "txt_Cod_Fabricante_Ad"),
        plainField("VALOR_DESCONTO_ADICAO", &R::txt_Desconto_Ad_DI, "txt_Desconto_Ad_DI"),
        text("N_DRAWBACK_CONCESSORIO", &R::txt_DrawBack_Concessorio, "txt_DrawBack_Concessorio"),
    };
    return fields;
}

// The reference is to a static list and stays valid for the rest of the program. ItemTable::Item
// is served by the default branch, so a table added to the enum would get the item's fields until
// it has its own case.
const std::vector<Field>& fieldsOf(ItemTable table)
{
    switch (table) {
    case ItemTable::Declaration:
        return declarationFields();
    case ItemTable::Addition:
        return additionFields();
    default:
        return itemFields();
    }
}

// The caption the user reads beside the box (the object name only for a box without one).
QString boxName(const Field& field)
{
    // For example, "txt_Qtde" gives "Quantidade", while "ID_NF_Saida" has no caption and is
    // returned as it stands. The control name must match the caption table letter for letter.
    const QString name = QString::fromLatin1(field.control);
    const QString caption = invoiceItemCaption(name);
    return caption.isEmpty() ? name : caption;
}

// Holds up to a power of 18, as 10^18 still fits a qint64 and 10^19 does not; the caller checks
// that bound first. A power of 0 or less gives 1.
qint64 tenTo(int power)
{
    qint64 value = 1;
    while (power-- > 0)
        value *= 10;
    return value;
}

// The value of a field; nothing to leave the column unwritten; a message when it is refused.
struct FieldValue {
    // An empty optional and a null QVariant differ: the first leaves the column out of the save,
    // the second writes Null to it.
    std::optional<QVariant> value;
    QString message;
};

// The box's column as the shared check reads it: its kind from the field, its capacity from
// the database's catalogue.
platform::BoxColumn boxColumn(platform::Database& db, const QString& table, const Field& field)
{
    // Whole numbers and dates return early with the default capacity; text and decimals go on to
    // the catalogue lookup at the end.
    platform::BoxColumn column;
    switch (field.kind) {
    case Kind::Whole:
        column.type = platform::BoxColumn::Type::Integer;
        column.bits = 32;
        return column;
    case Kind::Date:
    case Kind::LooseDate:
        column.type = platform::BoxColumn::Type::Date;
        return column;
    case Kind::Text:
    case Kind::TextIfSet:
        column.type = platform::BoxColumn::Type::Text;
        break;
    // The three Number kinds end here. Id and Flag don't come this way, because valueOf and
    // fillItemFromRow deal with them before they call this.
    default:
        column.type = platform::BoxColumn::Type::Decimal;
        break;
    }
    // A column the catalogue gives no capacity for keeps the default one, and the save goes on.
    if (const auto capacity = db.columnCapacity(table, QString::fromLatin1(field.column)))
        column.capacity = *capacity;
    return column;
}

// The refusal must not be empty: with no value and no message the result would read as a column to
// leave out, and the box would be dropped without a word.
FieldValue refusedValue(QString refusal)
{
    return {std::nullopt, std::move(refusal)};
}

// A value the tax chain computed: rounded once to the column's places, then held to the column.
FieldValue computedValue(const platform::BoxColumn& column, const QString& caption, const QString& typed, Kind kind)
{
    // A computed Number that is empty passes this block and becomes 0 through the rule below.
    if (typed.isEmpty()) {
        if (kind == Kind::NumberIfSet)
            return {std::nullopt, {}};
        if (kind == Kind::NumberOrNull)
            return {common::decimalOrNull(std::nullopt), {}};
    }
    // Read without the column's capacity on purpose: checked against the real column, a result
    // with more places than it holds would be refused before it could be rounded.
    platform::BoxColumn anyNumber;
    anyNumber.type = platform::BoxColumn::Type::Decimal;
    platform::BoxRule zeroWhenEmpty;
    zeroWhenEmpty.emptyIsZero = true;
    const platform::TypedValue read = platform::typedValue(anyNumber, caption, typed, zeroWhenEmpty);
    if (!read.ok())
        return refusedValue(read.refusal);
    platform::Decimal number = read.decimal();
    // With a column of 2 places, 12.3456 becomes 12.35, while 12.5 has fewer places and stays as
    // it is. Without a known decimal capacity the number is not rounded.
    if (column.capacity.kind == platform::ColumnCapacity::Kind::Decimal && number.scale() > column.capacity.scale)
        number = number.rounded(column.capacity.scale);
    const QVariant value = QVariant::fromValue(number);
    // Must follow the rounding, which can add a digit: 99.995 at 2 places becomes 100.00, which a
    // column of 4 digits with 2 places can't take, although 99.99 would fit.
    if (QString unfit = platform::ColumnCatalog::refusal(column.capacity, caption, value); !unfit.isEmpty())
        return refusedValue(std::move(unfit));
    return {value, {}};
}

// Ids, flags and lot dates return at once and can't be refused here. For the rest the order
// counts: first the kinds that skip an empty box, then the computed values, last the typed values
// under the column's own rule.
FieldValue valueOf(platform::Database& db, const QString& table, const Field& field, const R& item)
{
    switch (field.kind) {
    case Kind::Id: {
        const qint64 value = item.*field.id;
        return {QVariant(value > 0 ? value : qint64{0}), {}};
    }
    case Kind::Flag:
        return {QVariant(item.*field.flag), {}};
    case Kind::LooseDate:
        // A text that is no date is stored as null, as the lot's dates always were.
        return {common::dateOrNull(platform::parseDate(item.*field.text).value_or(QDate())), {}};
    default:
        break;
    }
    const QString& typed = item.*field.text;
    const QString caption = boxName(field);
    const platform::BoxColumn column = boxColumn(db, table, field);
    // Tested before any conversion, since the later steps would turn the empty box into a Null and
    // overwrite what is stored.
    if (field.kind == Kind::TextIfSet && typed.isEmpty())
        return {std::nullopt, {}};
    // Covers computed fields too, as it comes before their branch: an empty VALOR_BC_ICMS_UF_DEST
    // is left out rather than written as 0.
    if (field.kind == Kind::NumberIfSet && typed.isEmpty())
        return {std::nullopt, {}};
    if (field.computed)
        return computedValue(column, caption, typed, field.kind);
    platform::BoxRule rule;
    // Just the Number kind turns an empty box into 0; an empty Rastreio_Quantidade, a
    // NumberOrNull, remains Null.
    rule.emptyIsZero = field.kind == Kind::Number;
    // A negative quantity would post the stock the wrong way; the NF-e takes no negative price.
    if (qstrcmp(field.column, "QUANTIDADE") == 0 || qstrcmp(field.column, "VALOR_UNITARIO") == 0)
        rule.sign = platform::BoxRule::Sign::NotNegative;
    // The typed text is checked against the column's type and capacity under the rule above.
    const platform::TypedValue value = platform::typedValue(column, caption, typed, rule);
    if (!value.ok())
        return refusedValue(value.refusal);
    switch (field.kind) {
    // For text the check above serves to refuse what doesn't fit; the value stored is the box's
    // own text, not the one the check returned.
    case Kind::Text:
        return {common::textOrNull(typed), {}};
    case Kind::TextIfSet:
        return {QVariant(typed), {}};
    case Kind::Date:
        return {value.isNull() ? common::dateOrNull(QDate()) : value.value, {}};
    // An empty box gives a null variant that still carries the type qint64, so the value is
    // written as Null rather than left out.
    case Kind::Whole:
        return {value.isNull() ? QVariant(QMetaType::fromType<qint64>()) : value.value, {}};
    default:
        return {value.isNull() ? common::decimalOrNull(std::nullopt) : value.value, {}};
    }
}

// A load comes here with computed fields and Plain ones. Among the computed ones VALOR_SUBTOTAL
// shows 4 places, VALOR_BC_ICMS_ANTES_REDUCAO is plain and the others show 2.
QString shownNumber(const platform::Decimal& value, Mask mask)
{
    switch (mask) {
    case Mask::Quantity:
        return platform::formatNumber(value, u"###,##0.0000");
    case Mask::Unit:
        return platform::formatNumber(value, u"###,##0.00#######");
    case Mask::Money:
        return platform::formatNumber(value, u"###,##0.00");
    case Mask::PerUnit:
        // A rate per unit keeps the 4 places its column holds.
        return platform::formatNumber(value, u"###,##0.00##");
    default:
        return platform::formatPlainNumber(value);
    }
}

// Amounts, quantities and rates (at most 4 places) are held to the range in which every value
// at their column's scale stays exact on SQLite too (15 significant digits), so the invoice's
// sums over them stay exact to the cent: a moneyField column takes at most 13 digits before the
// comma. The unit value (10 places) is never summed and keeps the check of the value alone.
QString outOfExactRange(platform::Database& db, const QString& table, const QString& column, const QString& caption, const QVariant& value)
{
    const auto capacity = db.columnCapacity(table, column);
    const auto number = platform::Decimal::fromVariant(value);
    // Nothing to hold to the range: an unknown or non-decimal column, one with more than 4 places,
    // or a value that is no number, such as Null.
    if (!capacity || capacity->kind != platform::ColumnCapacity::Kind::Decimal || capacity->scale > 4 || !number)
        return {};
    // The places use up part of the exact digits: 15 less 2 places leaves 13 before the comma.
    int digits = platform::ColumnCatalog::kExactDigits - capacity->scale;
    // A narrower column lowers the limit further: precision 10 with 2 places gives min(13, 8) = 8.
    // A precision of 0 sets no bound of its own.
    if (capacity->precision > 0)
        digits = std::min(digits, capacity->precision - capacity->scale);
    // With 13 digits the limit is 10^13: 9999999999999.99 passes and 10000000000000 is refused,
    // and the same goes for negative values because of abs. The bound of 18 keeps tenTo from
    // overflowing.
    if (digits <= 0 || digits > 18 || number->abs() < platform::Decimal::fromUnscaled(tenTo(digits), 0))
        return {};
    // The number and the caption go in with one arg call and the digits with a second, which fills
    // the lowest marker left. A caption such as "% ICMS" doesn't disturb it, as no digit follows
    // its percent sign.
    return u"O valor %1 de %2 não cabe no campo, que aceita até %3 algarismos antes da vírgula."_s
        .arg(platform::formatPlainNumber(*number), caption)
        .arg(digits);
}

} // namespace

// The name is also what the capacity lookups pass to the database, so it must be the table's real
// name there.
QString itemTableName(ItemTable table)
{
    switch (table) {
    case ItemTable::Declaration:
        return u"NOTA_FISCAL_SAIDA_ITENS_DI"_s;
    case ItemTable::Addition:
        return u"NOTA_FISCAL_SAIDA_ITENS_DI_ADICAO"_s;
    default:
        return u"NOTA_FISCAL_SAIDA_ITENS"_s;
    }
}

// The item's key has the same name as the column by which the declaration and addition lists refer
// to their item.
QString itemTableKey(ItemTable table)
{
    switch (table) {
    case ItemTable::Declaration:
        return u"ID_NOTA_FISCAL_SAIDA_ITEM_DI"_s;
    case ItemTable::Addition:
        return u"ID_NOTA_FISCAL_SAIDA_ITEM_DI_AD"_s;
    default:
        return u"ID_NOTA_FISCAL_SAIDA_ITEM"_s;
    }
}

// The values come out in the order of the field list, without the columns whose empty box is left
// out, so they can be fewer than itemColumns names.
ItemColumnValues itemColumnValues(platform::Database& db, ItemTable table, const InvoiceItemRecord& item)
{
    ItemColumnValues result;
    const QString name = itemTableName(table);
    for (const Field& field : fieldsOf(table)) {
        const FieldValue value = valueOf(db, name, field, item);
        // The message is tested before the value because a refusal carries no value either; the
        // other way round, a refused box would pass for one to leave out.
        if (!value.message.isEmpty()) {
            result.message = value.message;
            return result;
        }
        if (!value.value)
            continue;
        const QString column = QString::fromLatin1(field.column);
        // A second check, on the converted value, for typed and computed numbers alike: a number
        // may fit its column and still be too long to stay exact.
        if (QString refused = outOfExactRange(db, name, column, boxName(field), *value.value); !refused.isEmpty()) {
            result.message = refused;
            return result;
        }
        result.values.emplace_back(column, *value.value);
    }
    return result;
}

// Lists the whole table, including the TextIfSet and NumberIfSet columns that a given save may
// leave out.
QStringList itemColumns(ItemTable table)
{
    QStringList columns;
    for (const Field& field : fieldsOf(table))
        columns << QString::fromLatin1(field.column);
    return columns;
}

// Pass a fresh record when loading another item: text and identifiers whose columns are null keep
// what the record held before, while flags are overwritten.
void fillItemFromRow(platform::Database& db, const platform::RowReader& row, ItemTable table, InvoiceItemRecord& item)
{
    const QString name = itemTableName(table);
    for (const Field& field : fieldsOf(table)) {
        const QString column = QString::fromLatin1(field.column);
        // Handled before the null test below, which would otherwise leave an old true standing for
        // a null column.
        if (field.kind == Kind::Flag) {
            item.*field.flag = !row.isNull(column) && row.flag(column);
            continue;
        }
        if (row.isNull(column))
            continue;
        switch (field.kind) {
        case Kind::Id:
            item.*field.id = row.int64(column);
            break;
        case Kind::Text:
        case Kind::TextIfSet:
            item.*field.text = row.text(column);
            break;
        // Both date kinds load alike; they differ in how a save treats a text that is no date.
        case Kind::LooseDate:
        case Kind::Date:
            item.*field.text = platform::formatDate(row.date(column));
            break;
        case Kind::Whole:
            item.*field.text = QString::number(row.int64(column));
            break;
        // Number, NumberIfSet and NumberOrNull arrive here. VALOR_UNITARIO, typed and masked, goes
        // through boxText with its column's capacity; VALOR_SUBTOTAL, computed, goes through
        // shownNumber.
        default:
            // A value the user edits shows every place its column keeps, so a confirmation
            // without a change writes it back as it was: a plainField number is exact already (and
            // keeps the "0" the tax chain tells apart from "0,00"), a masked one is shown whole.
            // The tax chain's values keep their masks.
            item.*field.text = field.computed || field.mask == Mask::Plain
                ? shownNumber(row.decimal(column), field.mask)
                : platform::boxText(boxColumn(db, name, field), row.value(column));
            break;
        }
    }
}

} // namespace invoicing
