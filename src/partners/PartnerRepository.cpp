/*
 * Stores, loads, searches and deletes partners in ENTIDADE. A window loads a record together with
 * a snapshot of its row and hands that snapshot back on saving, so that a change made meanwhile on
 * another workstation is refused instead of overwritten. Saving and deleting run inside a retry,
 * each attempt with its own transaction, and whatever leaves an attempt before the commit is
 * undone. The paged list and its count apply the same search to live rows, so the total agrees
 * with the pages.
 */
#include "partners/PartnerRepository.h"

#include "common/LiveRows.h"
#include "common/NullableValues.h"
#include "common/OrderedMatches.h"
#include "common/TextSearch.h"
#include "platform/data/Database.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"


namespace partners {

using namespace Qt::StringLiterals;

namespace {

// Column values travel as QVariant, which holds a Decimal only when it is wrapped explicitly.
QVariant decimal(const platform::Decimal& value)
{
    return QVariant::fromValue(value);
}

// Every column the window writes, in the order the row is written.
platform::ColumnValues columnsOf(const PartnerRecord& r)
{
    using common::dateOrNull;
    using common::textOrNull;
    // This list does double duty: save writes its values, and loadForEdit passes that of a blank
    // record to say which columns the snapshot covers. A column added here therefore joins the
    // comparison with other workstations' changes too. Identifiers are written as they are, 0 for
    // none, while empty texts and invalid dates become null.
    return {
        {u"RazaoSocial"_s, textOrNull(r.RazaoSocial)},
        {u"Fantasia"_s, fantasiaToStore(r.Fantasia)},
        {u"ID_SEG_MERCADO"_s, r.ID_SEG_MERCADO},
        {u"Tipo_Cliente"_s, r.Tipo_Cliente},
        {u"Tipo_Fornecedor"_s, r.Tipo_Fornecedor},
        {u"Tipo_Funcionario"_s, r.Tipo_Funcionario},
        {u"CNPJ"_s, textOrNull(r.CNPJ)},
        {u"IE"_s, textOrNull(r.IE)},
        {u"IE_SUBS"_s, textOrNull(r.IE_SUBS)},
        {u"Inscr_Municipal"_s, textOrNull(r.Inscr_Municipal)},
        {u"Inscr_Suframa"_s, textOrNull(r.Inscr_Suframa)},
        {u"CNAE"_s, textOrNull(r.CNAE)},
        {u"Data_Abertura"_s, dateOrNull(r.Data_Abertura)},
        {u"ID_CRT"_s, r.ID_CRT},
        {u"Site"_s, textOrNull(r.Site)},
        {u"Email_NFe"_s, textOrNull(r.Email_NFe)},
        {u"Email"_s, textOrNull(r.Email)},
        {u"Telefone"_s, textOrNull(r.Telefone)},
        {u"Fax"_s, textOrNull(r.Fax)},
        {u"OBS"_s, textOrNull(r.OBS)},
        {u"Credito_Pre_Aprovado"_s, decimal(r.Credito_Pre_Aprovado)},
        {u"ID_ENTIDADE_TRANSP"_s, r.ID_ENTIDADE_TRANSP},
        {u"ID_FORMA_PGTO"_s, r.ID_FORMA_PGTO},
        {u"Bloqueado"_s, r.Bloqueado},
        {u"Contribuinte_ICMS"_s, r.Contribuinte_ICMS},
        {u"Comissao"_s, decimal(r.Comissao)},
        {u"ID_Conta_Contabil"_s, r.ID_Conta_Contabil},
        {u"ID_Conta_Contabil_Debito"_s, r.ID_Conta_Contabil_Debito},
        {u"Marketplace"_s, r.Marketplace},
        {u"tela_orcamento"_s, r.tela_orcamento},
        {u"tela_ped_venda"_s, r.tela_ped_venda},
        {u"tela_faturamento"_s, r.tela_faturamento},
        {u"Observacao_Comercial"_s, textOrNull(r.Observacao_Comercial)},
    };
}

// The counterpart of columnsOf: a column written there but not read here would be reset to the
// field's default by the next load and save. A trade name stored as the filler comes back as eight
// asterisks and is saved again unchanged.
PartnerRecord recordOf(const platform::RowReader& row)
{
    PartnerRecord r;
    r.RazaoSocial = row.text(u"RazaoSocial"_s);
    r.Fantasia = row.text(u"Fantasia"_s);
    r.ID_SEG_MERCADO = row.int64(u"ID_SEG_MERCADO"_s);
    r.Tipo_Cliente = row.flag(u"Tipo_Cliente"_s);
    r.Tipo_Fornecedor = row.flag(u"Tipo_Fornecedor"_s);
    r.Tipo_Funcionario = row.flag(u"Tipo_Funcionario"_s);
    r.CNPJ = row.text(u"CNPJ"_s);
    r.IE = row.text(u"IE"_s);
    r.IE_SUBS = row.text(u"IE_SUBS"_s);
    r.Inscr_Municipal = row.text(u"Inscr_Municipal"_s);
    r.Inscr_Suframa = row.text(u"Inscr_Suframa"_s);
    r.CNAE = row.text(u"CNAE"_s);
    r.Data_Abertura = row.date(u"Data_Abertura"_s);
    r.ID_CRT = row.int64(u"ID_CRT"_s);
    r.Site = row.text(u"Site"_s);
    r.Email_NFe = row.text(u"Email_NFe"_s);
    r.Email = row.text(u"Email"_s);
    r.Telefone = row.text(u"Telefone"_s);
    r.Fax = row.text(u"Fax"_s);
    r.OBS = row.text(u"OBS"_s);
    r.Credito_Pre_Aprovado = row.decimal(u"Credito_Pre_Aprovado"_s);
    r.ID_ENTIDADE_TRANSP = row.int64(u"ID_ENTIDADE_TRANSP"_s);
    r.ID_FORMA_PGTO = row.int64(u"ID_FORMA_PGTO"_s);
    r.Bloqueado = row.flag(u"Bloqueado"_s);
    r.Contribuinte_ICMS = row.flag(u"Contribuinte_ICMS"_s);
    r.Comissao = row.decimal(u"Comissao"_s);
    r.ID_Conta_Contabil = row.int64(u"ID_Conta_Contabil"_s);
    r.ID_Conta_Contabil_Debito = row.int64(u"ID_Conta_Contabil_Debito"_s);
    r.Marketplace = row.flag(u"Marketplace"_s);
    r.tela_orcamento = row.flag(u"tela_orcamento"_s);
    r.tela_ped_venda = row.flag(u"tela_ped_venda"_s);
    r.tela_faturamento = row.flag(u"tela_faturamento"_s);
    r.Observacao_Comercial = row.text(u"Observacao_Comercial"_s);
    return r;
}

// The partner's row locked, live and still holding what the saving window loaded, to be
// written through what it hands back; else DocumentRefused naming what happened on another
// workstation.
common::LockedRecord lockPartner(platform::Database& db, qint64 key, const common::LoadedRecord& loaded)
{
    // Must be called inside the caller's transaction, since a row lock lasts no longer than that.
    return common::requireLoadedRecord(db, {u"ENTIDADE"_s, u"ID_ENTIDADE"_s, key, u"O Participante"_s, std::nullopt, loaded});
}

QString columnName(PartnerSearchColumn column)
{
    // The result becomes part of the SQL text, so it comes from these fixed names and not from
    // anything typed. The legal name is also the fallback after the switch, so each path returns a
    // column.
    switch (column) {
    case PartnerSearchColumn::Fantasia:
        return u"Fantasia"_s;
    case PartnerSearchColumn::Cnpj:
        return u"CNPJ"_s;
    case PartnerSearchColumn::RazaoSocial:
        break;
    }
    return u"RazaoSocial"_s;
}

} // namespace

PartnerRepository::PartnerRepository(platform::Database& db)
    : m_db(db)
{
}

qint64 PartnerRepository::save(qint64 key, const PartnerRecord& record, const common::AuditStamp& stamp, const common::LoadedRecord& loaded)
{
    // Decided once, before the retry, because the insert below overwrites key. If the first
    // attempt inserts, receives key 812 and then fails at the commit, a second attempt that tested
    // key == 0 would try to update row 812, which was rolled back; this flag keeps it an insert.
    const bool inserting = key == 0;
    platform::ColumnValues values = stamp.columns(inserting ? common::AuditWrite::Insert : common::AuditWrite::Change);
    const platform::ColumnValues columns = columnsOf(record);
    values.insert(values.end(), columns.begin(), columns.end());

    // The lambda changes its own copy of key, hence mutable. The values are prepared outside, so
    // each attempt writes the same stamp and columns.
    return platform::TransactionRetry::run(m_db, [&, key]() mutable {
        platform::Transaction transaction(m_db);
        if (inserting)
            key = m_db.insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, values);
        else if (lockPartner(m_db, key, loaded).write(values) != 1)
            throw platform::DatabaseError::usage(u"O participante não existe mais no banco de dados."_s);
        transaction.commit();
        return key;
    });
}

std::optional<PartnerRecord> PartnerRepository::load(qint64 key)
{
    // For callers that only read: the snapshot is dropped, and with it the means to detect a
    // change by others.
    const std::optional<LoadedPartner> partner = loadForEdit(key);
    return partner ? std::optional(partner->record) : std::nullopt;
}

std::optional<LoadedPartner> PartnerRepository::loadForEdit(qint64 key)
{
    // There is no EXCLUIDO condition, so a deleted partner can still be loaded and shown. Saving
    // it is another matter, as lockPartner asks for a live row.
    const auto row = m_db.selectOne(u"SELECT * FROM ENTIDADE WHERE ID_ENTIDADE = ?"_s, {key});
    if (!row)
        return std::nullopt;
    // Record and snapshot come from the same fetched row, so what the window shows is exactly what
    // the save later compares against.
    return LoadedPartner {recordOf(*row), common::LoadedRecord::of(*row, columnsOf(PartnerRecord {}))};
}

PartnerDeleteOutcome PartnerRepository::softDelete(qint64 key, const common::AuditStamp& stamp)
{
    // A partner already gone is an exception, while one that stands for a company is an ordinary
    // outcome for the caller to report.
    return platform::TransactionRetry::run(m_db, [&] {
        platform::Transaction transaction(m_db);
        // The update holds the partner's row until the end, and the company is looked for after it.
        if (common::softDelete(m_db, common::LiveRows::byKey(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, key), stamp) != 1)
            throw platform::DatabaseError::usage(u"O participante não existe mais no banco de dados."_s);
        // Only a live company blocks the deletion. Leaving here skips the commit, so the mark set
        // just above does not last.
        if (m_db.selectOne(u"SELECT ID_EMPRESA FROM EMPRESAS WHERE ID_ENTIDADE = ? AND EXCLUIDO = FALSE LIMIT 1"_s, {key}))
            return PartnerDeleteOutcome::IsCompany; // rolled back
        transaction.commit();
        return PartnerDeleteOutcome::Deleted;
    });
}

qint64 PartnerRepository::countLive()
{
    return m_db.scalar(u"SELECT COUNT(ID_ENTIDADE) FROM ENTIDADE WHERE EXCLUIDO = FALSE"_s).toLongLong();
}

namespace {

// The WHERE clause of a partner list and its values.
QString listFilter(const platform::Dialect& dialect, const PartnerListQuery& query, QVariantList& params)
{
    // Begins at FROM so that the caller can put its own SELECT in front.
    QString sql = u" FROM ENTIDADE WHERE EXCLUIDO = FALSE"_s;
    if (!query.text.isEmpty()) {
        const common::TextSearch search
            = common::textSearch(dialect, u"ENTIDADE"_s, columnName(query.column), query.text, query.at, query.wildcards);
        // Condition and value are added together, which keeps the placeholders and the parameter
        // list in step; with no search text neither is added.
        sql += u" AND "_s + search.sql;
        params << search.pattern;
    }
    return sql;
}

} // namespace

std::vector<PartnerListRow> PartnerRepository::list(const PartnerListQuery& query)
{
    common::OrderedMatches search;
    search.table = u"ENTIDADE"_s;
    // The callback below reads its columns by name, so a column it uses has to be listed here.
    search.columns = u"ID_ENTIDADE, RazaoSocial, Fantasia, CNPJ, Telefone, Email_NFe"_s;
    search.live = u"EXCLUIDO = FALSE"_s;
    // An explicit order wins. Without one, a search sorts by the column searched and a plain list
    // by legal name: "silva" sought in Fantasia sorts by Fantasia, while an empty text sorts by
    // RazaoSocial even if the column is Cnpj.
    search.orderColumn = columnName(query.orderBy.value_or(query.text.isEmpty() ? PartnerSearchColumn::RazaoSocial : query.column));
    if (!query.text.isEmpty()) {
        const QString column = columnName(query.column);
        search.filter = common::textSearch(m_db.dialect(), u"ENTIDADE"_s, column, query.text, query.at, query.wildcards);
        // Taken only when the rows are sorted by the searched column, so the order must be settled
        // before this point. Key, direction and page are filled in afterwards and are not yet set
        // during this call.
        if (column == search.orderColumn)
            common::walkColumnSearch(m_db, search, u"ENTIDADE"_s, column, query.text, query.at, query.wildcards);
    }
    search.keyColumn = u"ID_ENTIDADE"_s;
    search.descending = query.descending;
    search.offset = query.offset;
    search.limit = query.limit;

    std::vector<PartnerListRow> rows;
    common::readOrderedMatches(m_db, search, [&rows](const platform::RowReader& q) {
        rows.push_back({q.int64(u"ID_ENTIDADE"_s), q.text(u"RazaoSocial"_s), q.text(u"Fantasia"_s), q.text(u"CNPJ"_s),
            q.text(u"Telefone"_s), q.text(u"Email_NFe"_s)});
    });
    return rows;
}

qint64 PartnerRepository::count(const PartnerListQuery& query)
{
    // listFilter fills params while it builds the text, so the statement is completed before the
    // list is passed on. Order, offset and limit are ignored: with 120 matches and a page of 50
    // the answer is 120.
    QVariantList params;
    const QString sql = u"SELECT COUNT(*)"_s + listFilter(m_db.dialect(), query, params);
    return m_db.scalar(sql, params).toLongLong();
}

QString PartnerRepository::observacaoComercial(qint64 key)
{
    // Reads the one column without loading the record, and does so for deleted partners too; a
    // null value becomes an empty text.
    return m_db.scalar(u"SELECT Observacao_Comercial FROM ENTIDADE WHERE ID_ENTIDADE = ?"_s, {key}).toString();
}

} // namespace partners
