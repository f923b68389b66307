/*
 * Copies a quotation header and its live lines to new rows, all within one transaction. The source
 * is locked and read first, the new header is inserted to obtain its key, and then the lines are
 * read and inserted under that key. Two column lists decide what is carried over unchanged;
 * whatever must start afresh is set explicitly after them. A column in neither group is not named
 * in the insert and takes the table's default.
 */
#include "sales/QuotationCopy.h"

#include "common/DocumentGuard.h"
#include "platform/data/Database.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"
#include "sales/QuotationRowLock.h"

namespace sales {

using namespace Qt::StringLiterals;

namespace {

// Status given to the new header and to each of its lines, whatever the source had reached.
const QString kCopiaEmAberto = u"Em Aberto"_s;

// Columns carried value for value, nulls included.
const QStringList kHeaderCopied { u"ID_EMPRESA"_s, u"ID_ENTIDADE"_s, u"ID_ENTIDADE_END"_s, u"ID_ENTIDADE_REP"_s, u"ID_ENTIDADE_CONTATO"_s,
    u"ID_FORMA_PGTO"_s, u"USUARIO_CADASTRO"_s, u"OBS"_s, u"Tipo_Frete"_s, u"Prazo"_s, u"Valor_Frete"_s, u"Valor_Total"_s,
    u"ID_ENTIDADE_TRANSP"_s, u"Desconto_Geral"_s };

// The list is both the SELECT's column list and the insert's names, matched by position. Status,
// Pedido_Gerado and the audit columns are written separately below, so adding them here would name
// them twice in one insert.
const QStringList kLineCopied { u"ID_Unidade"_s, u"ID_NCM"_s, u"OBS"_s, u"DESCRI_INT_ITEM"_s, u"COD_INT_ITEM"_s, u"Revisao"_s, u"Altura"_s,
    u"Largura"_s, u"Profundidade"_s, u"Diam_Interno"_s, u"Diam_Externo"_s, u"ALIQ_ICMS"_s, u"ALIQ_IPI"_s, u"Quantidade"_s,
    u"Quant_Embalagens"_s, u"Vida_Util"_s, u"Peso_Acabado"_s, u"Valor_Unitario"_s, u"Valor_SubTotal"_s, u"Percentual_Rep"_s,
    u"Prazo_Entrega"_s, u"Valor_Frete"_s, u"Valor_Seguro"_s, u"Valor_Outras"_s, u"Destinada_Producao"_s, u"ID_ITEM"_s,
    u"Consumidor_Final"_s, u"ID_ENTIDADE_VENDEDOR"_s, u"Comissao_Percnt"_s, u"Aliq_Desconto"_s, u"Valor_Unitario_Original"_s,
    u"PrazoDiasUteis"_s, u"VALOR_TT_ESTRUTURA"_s, u"ESTRUTURA_PERSONALIZADA"_s };

} // namespace

qint64 DUPLICAR_ORCAMENTO(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, qint64 idOrcamento)
{
    // Returns before a transaction is opened.
    if (idOrcamento == 0)
        return 0;
    return platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        // A quotation gone or another company's is the user's refusal (DocumentRefused).
        const platform::Row source = common::requireLiveDocument(db, orcamentoDocument(idEmpresa, idOrcamento), kHeaderCopied);

        platform::ColumnValues header;
        for (int i = 0; i < kHeaderCopied.size(); ++i)
            header.emplace_back(kHeaderCopied.at(i), source.value(kHeaderCopied.at(i)));
        // The creator already comes from the source through kHeaderCopied, so only the creation
        // date is set here and the stamp is added as a change. An insert stamp would bring its own
        // creator.
        header.emplace_back(u"DATA_CADASTRO"_s, stamp.date);
        stamp.addTo(header, common::AuditWrite::Change);
        header.emplace_back(u"Status"_s, kCopiaEmAberto);
        header.emplace_back(u"N_Pedido_Venda"_s, 0);
        const qint64 copy = db.insert(u"ORCAMENTO"_s, u"ID_ORCAMENTO"_s, header);

        std::vector<platform::ColumnValues> lines;
        {
            // The lines are not filtered by company: the locked header has already proved that the
            // quotation is this company's. Sorting by key makes the copies receive their keys in
            // the order of the source lines.
            platform::Query query = db.select(u"SELECT "_s + kLineCopied.join(u", "_s)
                    + u" FROM ORCAMENTO_ITENS WHERE ID_ORCAMENTO = ? AND EXCLUIDO = ? "
                      u"ORDER BY ID_ORCAMENTO_ITEM"_s,
                { idOrcamento, false });
            while (query.next()) {
                platform::ColumnValues line { { u"ID_ORCAMENTO"_s, copy } };
                // Position i in the result is position i in kLineCopied, because the SELECT was
                // joined from that same list.
                for (int i = 0; i < kLineCopied.size(); ++i)
                    line.emplace_back(kLineCopied.at(i), query.valueAt(i));
                stamp.addTo(line, common::AuditWrite::Insert);
                line.emplace_back(u"Status"_s, kCopiaEmAberto);
                line.emplace_back(u"Pedido_Gerado"_s, false);
                lines.push_back(std::move(line));
            }
        }
        // Inserting starts after the block above has closed the query, so no result set is open on
        // the connection while the new rows are written to the same table.
        for (const platform::ColumnValues& line : lines)
            (void)db.insert(u"ORCAMENTO_ITENS"_s, u"ID_ORCAMENTO_ITEM"_s, line);
        transaction.commit();
        return copy;
    });
}

QString duplicatedMessage(qint64 idOrcamento)
{
    return u"Orçamento [%1] Duplicado com Exito."_s.arg(idOrcamento);
}

} // namespace sales
