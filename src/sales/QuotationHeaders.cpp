/*
 * Saves, loads, deletes and lists the quotation headers of one company, each query being bound to
 * m_idEmpresa. quotationHeaderValues gives the columns of a save, and loadedOf takes the same
 * columns from the row a window shows, so that the save can compare the two. An update or a
 * deletion runs in a transaction that TransactionRetry may repeat; an insert is a single
 * statement.
 */
#include "sales/QuotationHeaders.h"

#include "sales/QuotationRowLock.h"

#include "common/LiveRows.h"
#include "common/NullableValues.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"

namespace sales {

using namespace Qt::StringLiterals;

namespace {

const QString kEmAberto = u"Em Aberto"_s;

// A reference below 0 is stored as 0, a missing validity as null. Status is not in this list,
// which is how an update leaves it alone; the insert adds it itself.
platform::ColumnValues quotationHeaderValues(const QuotationHeader& header)
{
    const QuotationHeaderFields& f = header.fields;
    return {
        { u"ID_ENTIDADE"_s, std::max<qint64>(f.idEntidade, 0) },
        { u"ID_ENTIDADE_END"_s, std::max<qint64>(f.idEntidadeEnd, 0) },
        { u"ID_ENTIDADE_CONTATO"_s, std::max<qint64>(f.idEntidadeContato, 0) },
        { u"ID_FORMA_PGTO"_s, std::max<qint64>(f.idFormaPgto, 0) },
        { u"Tipo_Frete"_s, common::textOrNull(f.tipoFrete) },
        { u"OBS"_s, common::textOrNull(f.obs) },
        { u"Prazo"_s, common::dateOrNull(header.prazo.value_or(QDate())) },
        { u"ID_ENTIDADE_TRANSP"_s, std::max<qint64>(f.idEntidadeTransp, 0) },
        { u"Desconto_Geral"_s, QVariant::fromValue(header.descontoGeral) },
        { u"Prazo_Entrega_Padrao"_s, header.prazoEntregaPadrao },
        { u"PrazoDiasUteis_Padrao"_s, header.prazoDiasUteisPadrao },
    };
}

} // namespace

// The database is kept by reference, so it must outlive this object.
QuotationHeaders::QuotationHeaders(platform::Database& db, qint64 idEmpresa)
    : m_db(db)
    , m_idEmpresa(idEmpresa)
{
}

common::LoadedRecord QuotationHeaders::loadedOf(const platform::RowReader& row)
{
    // A default header will do, as the columns are wanted and not its values. A column added to
    // quotationHeaderValues is thereby both written and compared.
    return common::LoadedRecord::of(row, quotationHeaderValues({}));
}

QuotationHeaderSaved QuotationHeaders::SALVAR_CABECALHO_ORCAMENTO(qint64 id, const QuotationHeader& header, const common::AuditStamp& stamp,
                                                                  const common::LoadedRecord& loaded)
{
    platform::ColumnValues values = quotationHeaderValues(header);
    // Nothing was stored before an insert, so both change flags are false.
    if (id == 0) {
        values.emplace_back(u"ID_EMPRESA"_s, m_idEmpresa);
        values.emplace_back(u"Status"_s, header.fields.status.isEmpty() ? kEmAberto : header.fields.status);
        stamp.addTo(values, common::AuditWrite::Insert);
        return { m_db.insert(u"ORCAMENTO"_s, u"ID_ORCAMENTO"_s, values), false, false };
    }
    return platform::TransactionRetry::run(m_db, [&, values]() mutable {
        platform::Transaction transaction(m_db);
        stamp.addTo(values, common::AuditWrite::Change);
        common::GuardedDocument quotation = orcamentoDocument(m_idEmpresa, id);
        quotation.loaded = loaded;
        // The row as it was before the write: what the lines' defaults follow.
        const platform::Row stored = common::saveLoadedRecord(m_db, quotation, values,
            { u"Desconto_Geral"_s, u"Prazo_Entrega_Padrao"_s, u"PrazoDiasUteis_Padrao"_s });
        QuotationHeaderSaved saved { id, false, false };
        saved.descontoAlterado = stored.decimal(u"Desconto_Geral"_s) != header.descontoGeral;
        // The number and the working-days flag count together: 10 working days stored against 10
        // calendar days in the header sets prazoPadraoAlterado, though the number is equal.
        saved.prazoPadraoAlterado = stored.decimal(u"Prazo_Entrega_Padrao"_s) != platform::Decimal::fromInt(header.prazoEntregaPadrao)
            || stored.flag(u"PrazoDiasUteis_Padrao"_s) != header.prazoDiasUteisPadrao;
        transaction.commit();
        return saved;
    });
}

std::optional<platform::Row> QuotationHeaders::carregar(qint64 id)
{
    return m_db.selectOne(
        u"SELECT * FROM ORCAMENTO WHERE ID_ORCAMENTO = ? AND ID_EMPRESA = ? AND EXCLUIDO = ?"_s, { id, m_idEmpresa, false });
}

bool QuotationHeaders::EXCLUIR_ORCAMENTO(qint64 id, const common::AuditStamp& stamp)
{
    return platform::TransactionRetry::run(m_db, [&] {
        platform::Transaction transaction(m_db);
        // The lock comes first in the transaction, before the row is marked as deleted. Both false
        // results leave without a commit.
        if (!lockLiveOrcamento(m_db, m_idEmpresa, id))
            return false;
        const auto live = common::LiveRows::byKey(u"ORCAMENTO"_s, u"ID_ORCAMENTO"_s, id).where(u"ID_EMPRESA"_s, m_idEmpresa);
        if (common::softDelete(m_db, live, stamp) == 0)
            return false;
        transaction.commit();
        return true;
    });
}

platform::Query QuotationHeaders::lista(const QuotationFilter& filter)
{
    QString sql = u"SELECT C.ID_ORCAMENTO, C.ID_ENTIDADE, C.DATA_CADASTRO, C.Valor_Total, C.RazaoSocial, C.Nome, C.Prazo, "
                  u"C.Status, C.N_Pedido_Venda, "
                  u"(SELECT COUNT(*) FROM ORCAMENTO_ITENS L WHERE L.ID_ORCAMENTO = C.ID_ORCAMENTO AND L.EXCLUIDO = ?) AS N_ITENS "
                  u"FROM CON_ORCAMENTO C WHERE C.EXCLUIDO = ? AND C.ID_EMPRESA = ?"_s;
    // The values follow the question marks in the text: the first false belongs to the line count
    // in the select list, the second to the quotation itself. A filter added below must append its
    // condition and its values together.
    QVariantList params { false, false, m_idEmpresa };
    // The period counts only when both dates are set, and both ends are included; one date alone
    // filters nothing.
    if (filter.dataInicial && filter.dataFinal) {
        sql += u" AND C.DATA_CADASTRO >= ? AND C.DATA_CADASTRO <= ?"_s;
        params << *filter.dataInicial << *filter.dataFinal;
    }
    if (filter.idEntidade > 0) {
        sql += u" AND C.ID_ENTIDADE = ?"_s;
        params << filter.idEntidade;
    }
    return m_db.select(sql + u" ORDER BY C.ID_ORCAMENTO DESC"_s, params);
}

// The join to ORCAMENTO is there for the company check: the number of another company's quotation
// gives no rows.
platform::Query QuotationHeaders::linhas(qint64 id)
{
    return m_db.select(u"SELECT V.* FROM CON_ORCAMENTO_ITENS V JOIN ORCAMENTO O ON O.ID_ORCAMENTO = V.ID_ORCAMENTO "
                       u"WHERE V.ID_ORCAMENTO = ? AND O.ID_EMPRESA = ? AND V.EXCLUIDO = ? ORDER BY V.ID_ORCAMENTO_ITEM"_s,
        { id, m_idEmpresa, false });
}

} // namespace sales
