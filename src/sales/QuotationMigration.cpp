/*
 * Carries the approved lines of a quotation into a new sales order. The export reads header and
 * lines, writes the order through PedidosVenda and its items through PedidoVendaItens, and marks
 * the quotation last, all on one transaction that is committed only at the end. A return before
 * the commit therefore drops whatever was written up to then. Free-text lines do not stop the
 * export; their descriptions travel back in the result.
 */
#include "sales/QuotationMigration.h"

#include "sales/PedidoVendaItens.h"
#include "sales/PedidosVenda.h"

#include "common/Calendar.h"
#include "platform/data/Database.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"

#include <vector>

namespace sales {

using namespace Qt::StringLiterals;

namespace {

// Compared with UPPER(Status) in the queries, so the text must stay in capitals to match.
const QString kAprovado = u"APROVADO"_s;
const QString kPedidoGerado = u"Pedido Gerado"_s;

// The stored term is a decimal but dates move by whole days: 10.9 becomes 10, and a negative term
// becomes 0, so delivery never falls before the base date.
qint64 wholeDays(const platform::Decimal& days)
{
    if (days.isNegative())
        return 0;
    return days.rounded(0, platform::RoundingMode::TowardZero).toSql().toLongLong();
}

// Prices, total and charges are copied as the quotation holds them, not calculated again. Only the
// delivery date is derived: with a base date of 10 March and a term of 5.7 calendar days,
// wholeDays gives 5 and the item is due on 15 March.
PedidoVendaItem orderItemOf(const platform::Row& line, const QDate& dataBase)
{
    PedidoVendaItem item;
    item.idItem = line.int64(u"ID_ITEM"_s);
    item.idUnidade = line.int64(u"ID_Unidade"_s);
    item.idNcm = line.int64(u"ID_NCM"_s);
    item.quantidade = line.decimal(u"Quantidade"_s);
    item.valorUnitario = line.decimal(u"Valor_Unitario"_s);
    item.valorSubTotal = line.decimal(u"Valor_SubTotal"_s);
    item.valorFrete = line.decimal(u"Valor_Frete"_s);
    item.valorSeguro = line.decimal(u"Valor_Seguro"_s);
    item.valorOutras = line.decimal(u"Valor_Outras"_s);
    item.destinadaProducao = line.flag(u"Destinada_Producao"_s);
    item.aliqIcms = line.decimal(u"ALIQ_ICMS"_s);
    item.aliqIpi = line.decimal(u"ALIQ_IPI"_s);
    item.prazoEntrega = deliveryDate(dataBase, wholeDays(line.decimal(u"Prazo_Entrega"_s)), line.flag(u"PrazoDiasUteis"_s));
    item.idVendedor = line.int64(u"ID_ENTIDADE_VENDEDOR"_s);
    item.percentualRep = line.decimal(u"Percentual_Rep"_s);
    item.idRastreio = line.int64(u"ID_RASTREIO"_s);
    return item;
}

} // namespace

// The line is tied to its company only through the quotation, hence the join. ID_ITEM > 0 drops
// both 0 and NULL, the free-text lines.
bool VERIFICAR_ITENS_APROVADOS_ORCAMENTO_COM_IDITEM(platform::Database& db, qint64 idEmpresa, qint64 idOrcamento)
{
    return db
        .selectOne(u"SELECT L.ID_ORCAMENTO_ITEM FROM ORCAMENTO_ITENS L JOIN ORCAMENTO O ON O.ID_ORCAMENTO = L.ID_ORCAMENTO "
                   u"WHERE L.ID_ORCAMENTO = ? AND O.ID_EMPRESA = ? AND O.EXCLUIDO = ? AND UPPER(L.Status) = ? "
                   u"AND L.ID_ITEM > 0 AND L.EXCLUIDO = ?"_s,
            { idOrcamento, idEmpresa, false, kAprovado, false })
        .has_value();
}

QString nothingApprovedMessage()
{
    return u"Um ou mais Item(s) não está(ão) APROVADO(s) e/ou não está(ão) cadastrado(s) no Sistema."_s;
}

QString lineNotRegisteredMessage(const QString& descricao)
{
    return u"O Item: "_s + descricao + u" - Não esta cadastro no Sistema, por isso não foi adicionado ao Pedido de Venda"_s;
}

QDate deliveryDate(const QDate& dataBase, qint64 days, bool workingDays)
{
    // The cap applies before the narrowing to int, so a huge stored term cannot overflow the
    // conversion. Calendar days below need no cast and are not capped.
    if (workingDays)
        return common::SOMA_DIAS_UTEIS(dataBase, static_cast<int>(std::min<qint64>(days, 100000)));
    return dataBase.addDays(days);
}

MigrationResult MIGRAR_ORCAMENTO_PARA_PEDIDO_VENDA(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa,
    qint64 idOrcamento, qint64 nPedidoVendaLido, const QDate& dataBase)
{
    // All working state lives inside the lambda, so a repeated run starts with empty lines and a
    // fresh result.
    return platform::TransactionRetry::run(db, [&]() -> MigrationResult {
        platform::Transaction transaction(db);
        // The lock suffix holds the quotation's row from this read on. The company is checked
        // here, which is why the query for the lines below filters by quotation alone.
        const auto header = db.selectOne(u"SELECT ID_ENTIDADE, ID_FORMA_PGTO, Tipo_Frete, ID_ENTIDADE_TRANSP, N_Pedido_Venda "
                                         u"FROM ORCAMENTO WHERE ID_ORCAMENTO = ? AND ID_EMPRESA = ? AND EXCLUIDO = ?"_s
                + db.dialect().rowLockSuffix,
            { idOrcamento, idEmpresa, false });
        if (!header)
            return { MigrationOutcome::NotFound, 0, {} };
        // Stops before anything is written when the number differs from the one the user's window
        // read.
        if (header->int64(u"N_Pedido_Venda"_s) != nPedidoVendaLido)
            return { MigrationOutcome::ExportedMeanwhile, 0, {} };

        // The rows are copied out and the query goes out of scope before the writes begin.
        std::vector<platform::Row> lines;
        {
            platform::Query query = db.select(u"SELECT * FROM ORCAMENTO_ITENS WHERE ID_ORCAMENTO = ? AND UPPER(Status) = ? "
                                              u"AND EXCLUIDO = ? ORDER BY ID_ORCAMENTO_ITEM"_s,
                { idOrcamento, kAprovado, false });
            while (query.next())
                lines.push_back(query.row());
        }
        // Without this check a quotation holding only free-text lines would produce an order with
        // no items.
        const bool anyRegistered
            = std::any_of(lines.begin(), lines.end(), [](const platform::Row& line) { return line.int64(u"ID_ITEM"_s) > 0; });
        if (!anyRegistered)
            return { MigrationOutcome::NothingApproved, 0, {} };

        MigrationResult result;
        // The order takes the stamp's date; dataBase serves only the items' delivery dates.
        const PedidoVendaHeader orderHeader { header->int64(u"ID_ENTIDADE"_s), header->int64(u"ID_FORMA_PGTO"_s), stamp.date,
            header->text(u"Tipo_Frete"_s), header->int64(u"ID_ENTIDADE_TRANSP"_s) };
        result.idPedidoVenda = PedidosVenda(db, idEmpresa).SALVAR_PEDIDO_VENDA(0, orderHeader, stamp);

        PedidoVendaItens items(db, idEmpresa);
        for (const platform::Row& line : lines) {
            // Skipped before the mark below, so Pedido_Gerado is set only on lines that really
            // went into the order.
            if (line.int64(u"ID_ITEM"_s) <= 0) {
                result.linhasNaoCadastradas << line.text(u"DESCRI_INT_ITEM"_s);
                continue;
            }
            (void)items.SALVAR_PEDIDO_VENDA_ITEM(result.idPedidoVenda, 0, orderItemOf(line, dataBase), stamp);
            platform::ColumnValues mark { { u"Pedido_Gerado"_s, true } };
            stamp.addTo(mark, common::AuditWrite::Change);
            db.update(u"ORCAMENTO_ITENS"_s, u"ID_ORCAMENTO_ITEM"_s, line.int64(u"ID_ORCAMENTO_ITEM"_s), mark);
        }

        // Guarded: another workstation's export in between leaves nothing of this one.
        const int marked = db.execute(u"UPDATE ORCAMENTO SET N_Pedido_Venda = ?, Status = ?, DATA_ULT_ALT = ?, HORA_ULT_ALT = ?, "
                                      u"USUARIO_ULT_ALT = ? WHERE ID_ORCAMENTO = ? AND ID_EMPRESA = ? AND COALESCE(N_Pedido_Venda, 0) = ?"_s,
            { result.idPedidoVenda, kPedidoGerado, stamp.date, stamp.time, stamp.user, idOrcamento, idEmpresa, nPedidoVendaLido });
        // A count other than 1 means the condition on the number no longer held. COALESCE lets a
        // quotation with no order yet, stored as NULL, match a read value of 0. The order and
        // items written above go with the uncommitted transaction.
        if (marked != 1)
            return { MigrationOutcome::ExportedMeanwhile, 0, {} };
        transaction.commit();
        return result;
    });
}

} // namespace sales
