/*
 * Turns database rows of orders and order lines into the cell texts of their lists, and builds a
 * caption from a customer's name and tax number. Each list function returns its cells in a fixed
 * order, so inserting or dropping one shifts all that follow. Calculated cells stay empty when a
 * value they need is null, which keeps unknown apart from zero.
 */
#include "sales/PedidoVendaListTexts.h"

#include "common/LookupKinds.h"
#include "common/NumberCells.h"
#include "sales/PedidoVendaItemBalance.h"

#include "common/DocumentChecks.h"
#include "common/LookupRoutinesPartners.h"
#include "common/NullableValues.h"
#include "platform/text/DateText.h"
#include "platform/text/NumberFormat.h"

#include <optional>

namespace sales {

using namespace Qt::StringLiterals;
using platform::Decimal;

namespace {

// Keeps null as nothing, so that callers can tell it from a stored 0 before calculating.
std::optional<Decimal> number(const platform::RowReader& row, const QString& column)
{
    return row.isNull(column) ? std::nullopt : std::optional(row.decimal(column));
}

// The four cells that open both line lists; the callers append theirs behind them, so a change
// here moves the columns of both.
QStringList itemHead(const platform::RowReader& row)
{
    return { QString::number(row.int64(u"ID_PEDIDO_VENDA_ITEM"_s)), common::wholeNumberOrEmpty(row, u"NUM_ITEM"_s),
        row.text(u"DESCRI_EXT_ITEM"_s), row.text(u"Contrato"_s) };
}

} // namespace

QStringList pedidoListTexts(const platform::RowReader& row)
{
    const QString id = QString::number(row.int64(u"ID_PEDIDO_VENDA"_s));
    // The key fills the first two cells.
    return { id, id, common::dateTextOrEmpty(row, u"Data_Pedido"_s), row.text(u"Cliente"_s), common::formatCpfCnpj(row.text(u"CNPJ"_s)),
        row.text(u"FormaPgto"_s), row.text(u"Tipo_Frete"_s), row.text(u"Transportadora"_s),
        common::numberOrEmpty(row, u"Valor_Total_Pedido"_s, platform::formatCurrency) };
}

QStringList pedidoItemListTexts(const platform::RowReader& row)
{
    const auto quantidade = number(row, u"Quantidade"_s);
    const auto entregue = number(row, u"Quantidade_Entregue"_s);
    // Makes ten cells: four from itemHead, four values and two left empty to hold their places.
    // With 10 ordered and 4 delivered, the calculated cell shows 6; with 12 delivered it shows -2.
    return itemHead(row) << common::plainNumberOrEmpty(row, u"Quantidade"_s) << common::plainNumberOrEmpty(row, u"Quantidade_Entregue"_s)
                         << (quantidade && entregue ? platform::formatPlainNumber(quantidadeAFaturar(*quantidade, *entregue)) : QString())
                         << common::numberOrEmpty(row, u"Valor_Unitario"_s, u"###,##0.0000") << QString() << QString();
}

QStringList pedidoItemEditListTexts(const platform::RowReader& row)
{
    const auto quantidade = number(row, u"Quantidade"_s);
    const auto entregue = number(row, u"Quantidade_Entregue"_s);
    const auto baixado = number(row, u"Baixado_Manualmente"_s);
    const auto unitario = number(row, u"Valor_Unitario"_s);
    // Makes eleven cells. With 10 ordered, 4 delivered and 2 written off, 4 remain to deliver;
    // with 12 delivered the cell shows 0. The last cell is the delivered value, 4 x 2.50 = 10.00
    // for example, and does not need the write-off, so it can be filled while the remaining
    // quantity is empty.
    return itemHead(row) << common::numberOrEmpty(row, u"Quantidade"_s, u"###,##0.0000") << common::numberOrEmpty(row, u"Valor_Unitario"_s, u"###,##0.0000")
                         << common::numberOrEmpty(row, u"Valor_SubTotal"_s, u"###,##0.00") << common::plainNumberOrEmpty(row, u"Quantidade_Entregue"_s)
                         << (quantidade && entregue && baixado
                                 ? platform::formatPlainNumber(quantidadeAEntregar(*quantidade, *entregue, *baixado))
                                 : QString())
                         << common::dateTextOrEmpty(row, u"Prazo_Entrega"_s)
                         << (entregue && unitario ? platform::formatNumber(*entregue * *unitario, u"###,##0.00") : QString());
}

QString nomeCnpjEntidade(platform::Database& db, qint64 idEntidade)
{
    // Two lookups on the same partner, one for each half; the dash is written even when either
    // comes back empty.
    return common::RETORNA_NOME_ENTIDADE(db, idEntidade, common::kRazaoSocial) + u" - "_s + common::formatCpfCnpj(common::RETORNA_NOME_ENTIDADE(db, idEntidade, common::kCnpj));
}

} // namespace sales
