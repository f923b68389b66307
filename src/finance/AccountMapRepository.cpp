/*
 * Keeps the rows of PLANO_DE_CONTAS_MAPA for a user limited to a list of companies. The
 * constructor fixes that list, and loads, listings, saves and deletes are all held to it, by
 * mayUse or by the IN list of the query. An edit takes two calls: the load fills a LoadedRecord,
 * and the save hands it back so that the guard can tell whether the row changed in between. Saves
 * and deletes run in a transaction under TransactionRetry and refuse by throwing, while a load
 * that finds no usable row returns nothing.
 */
#include "finance/AccountMapRepository.h"

#include "common/DocumentGuard.h"
#include "common/LiveRows.h"
#include "platform/data/Database.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"

namespace finance {

using namespace Qt::StringLiterals;

namespace {

const QString kMapTable = u"PLANO_DE_CONTAS_MAPA"_s;
const QString kMapKey = u"ID_MAPA_CONTAS"_s;

// Missing, deleted and foreign rows share this text, so the message does not reveal that a row
// exists under another company.
platform::DatabaseError rowGone()
{
    return platform::DatabaseError::usage(u"O item do mapa não existe mais no banco de dados."_s);
}

// Both halves of an edit use this column list: the save writes it and the load builds its
// LoadedRecord from it. A column added here must also be read in
// CARREGA_PLANO_CONTAS_MAPA_EDITANDO, or saving a loaded entry would put the field's default over
// the stored value.
platform::ColumnValues mapEntryColumns(const AccountMapEntry& e)
{
    // Below 1 means none, stored as 0.
    auto id = [](qint64 value) { return value < 1 ? qint64(0) : value; };
    return {{u"ID_ENTIDADE"_s, id(e.idEntidade)}, {u"ID_EMPRESA"_s, id(e.idEmpresa)}, {u"ID_PLANO_DE_CONTA"_s, id(e.idPlanoDeConta)},
        {u"Cliente"_s, e.cliente}, {u"Fornecedor"_s, e.fornecedor}, {u"Provisao"_s, e.provisao}, {u"Baixa"_s, e.baixa},
        {u"Credito"_s, e.credito}, {u"Debito"_s, e.debito}, {u"Desconto"_s, e.desconto}, {u"Acrescimento"_s, e.acrescimento}};
}

// The order of the choices is their priority: a row flagged both Cliente and Fornecedor shows
// "Cliente". With no flag set the text is empty.
QString firstOf(std::initializer_list<std::pair<bool, QString>> choices)
{
    for (const auto& [chosen, text] : choices) {
        if (chosen)
            return text;
    }
    return {};
}

// "?, ?, ?" for the companies, appended to params.
QString placeholders(const QList<qint64>& companies, QVariantList& params)
{
    // Marks and params grow in step. Values already in params must belong to question marks that
    // stand earlier in the statement.
    QStringList marks;
    for (qint64 company : companies) {
        marks << u"?"_s;
        params << company;
    }
    return marks.join(u", "_s);
}

} // namespace

std::vector<MapCompany> mapCompanies(platform::Database& db, qint64 idUsuario, bool everyCompany)
{
    QString sql = u"SELECT e.ID_EMPRESA, en.RazaoSocial FROM EMPRESAS e"
                  " JOIN ENTIDADE en ON en.ID_ENTIDADE = e.ID_ENTIDADE"
                  " WHERE e.EXCLUIDO = FALSE"_s;
    QVariantList params;
    if (!everyCompany) {
        // EXISTS, unlike a join, yields a company once even if several USUARIOS_EMPRESAS rows link
        // it to the user.
        sql += u" AND EXISTS (SELECT 1 FROM USUARIOS_EMPRESAS ue JOIN USUARIOS u ON u.ID_USUARIO = ue.ID_Usuario"
               " WHERE ue.ID_EMPRESA = e.ID_EMPRESA AND ue.ID_Usuario = ? AND ue.Habilitada = TRUE AND u.EXCLUIDO = FALSE)"_s;
        params << idUsuario;
    }
    sql += u" ORDER BY e.ID_ENTIDADE, e.ID_EMPRESA"_s;
    std::vector<MapCompany> companies;
    platform::Query q = db.select(sql, params);
    while (q.next())
        companies.push_back({q.int64(u"ID_EMPRESA"_s), q.text(u"RazaoSocial"_s)});
    return companies;
}

AccountMapRepository::AccountMapRepository(platform::Database& db, QList<qint64> companies)
    : m_db(db)
    , m_companies(std::move(companies))
{
    // With 0 in the list, rows that name no company pass both mayUse and the listing's IN. It also
    // means the list is never empty, which would leave an invalid "IN ()".
    if (!m_companies.contains(0))
        m_companies << 0;
}

bool AccountMapRepository::mayUse(qint64 idEmpresa) const
{
    // Folds ids below 1 as mapEntryColumns does: an entry with company -1 is judged as 0, the
    // value it would be stored with.
    return m_companies.contains(idEmpresa < 1 ? 0 : idEmpresa);
}

std::optional<qint64> AccountMapRepository::companyOfLiveRow(qint64 key)
{
    const std::optional<platform::Row> row
        = m_db.selectOne(u"SELECT ID_EMPRESA FROM PLANO_DE_CONTAS_MAPA WHERE ID_MAPA_CONTAS = ? AND EXCLUIDO = FALSE"_s, {key});
    if (!row)
        return std::nullopt;
    const qint64 company = row->int64(u"ID_EMPRESA"_s);
    if (!mayUse(company))
        return std::nullopt;
    return company;
}

qint64 AccountMapRepository::SALVAR_PLANO_CONTAS_MAPA(qint64 key, const AccountMapEntry& entry, const common::AuditStamp& stamp,
                                                      const common::LoadedRecord& loaded)
{
    // This checks the company the entry asks for; the stored row's company is checked further
    // down. Both are needed, so that a row can be moved neither into nor out of a company the user
    // does not work on.
    if (!mayUse(entry.idEmpresa))
        throw platform::DatabaseError::usage(u"Empresa não permitida para este usuário."_s);
    platform::ColumnValues values = mapEntryColumns(entry);
    return platform::TransactionRetry::run(m_db, [&, key, values]() mutable {
        platform::Transaction transaction(m_db);
        // An entry without an account skips this check. Otherwise the account must carry the
        // entry's own company: account 12 with company 3 passes only if row 12 of PLANO_DE_CONTAS
        // has ID_EMPRESA 3.
        if (entry.idPlanoDeConta > 0
            && !m_db.selectOne(u"SELECT ID_PLANO_DE_CONTA FROM PLANO_DE_CONTAS WHERE ID_PLANO_DE_CONTA = ? AND ID_EMPRESA = ?"_s,
                { entry.idPlanoDeConta, entry.idEmpresa }))
            throw platform::DatabaseError::usage(u"A Conta Contábil não pertence à Empresa escolhida."_s);
        if (key == 0) {
            // Set explicitly because the load, the listing and the delete look only for rows with
            // EXCLUIDO = FALSE.
            values.emplace_back(u"EXCLUIDO"_s, false);
            stamp.addTo(values, common::AuditWrite::Insert);
            key = m_db.insert(kMapTable, kMapKey, values);
        } else {
            // The row's company whether the row is live or not: a row of the user's companies
            // deleted meanwhile is refused by the guard as deleted on another workstation.
            const std::optional<platform::Row> row
                = m_db.selectOne(u"SELECT ID_EMPRESA FROM PLANO_DE_CONTAS_MAPA WHERE ID_MAPA_CONTAS = ?"_s, {key});
            if (!row || !mayUse(row->int64(u"ID_EMPRESA"_s)))
                throw rowGone();
            stamp.addTo(values, common::AuditWrite::Change);
            // The row as read, still holding what the window loaded of it.
            (void)common::saveLoadedRecord(m_db, {kMapTable, kMapKey, key, u"Este item do mapa"_s, row->int64(u"ID_EMPRESA"_s), loaded}, values);
        }
        transaction.commit();
        return key;
    });
}

std::optional<AccountMapEntry> AccountMapRepository::CARREGA_PLANO_CONTAS_MAPA_EDITANDO(qint64 key, common::LoadedRecord* loaded)
{
    const std::optional<platform::Row> row
        = m_db.selectOne(u"SELECT * FROM PLANO_DE_CONTAS_MAPA WHERE ID_MAPA_CONTAS = ? AND EXCLUIDO = FALSE"_s, {key});
    if (!row || !mayUse(row->int64(u"ID_EMPRESA"_s)))
        return std::nullopt;
    AccountMapEntry e;
    e.idEntidade = row->int64(u"ID_ENTIDADE"_s);
    e.idEmpresa = row->int64(u"ID_EMPRESA"_s);
    e.idPlanoDeConta = row->int64(u"ID_PLANO_DE_CONTA"_s);
    e.cliente = row->flag(u"Cliente"_s);
    e.fornecedor = row->flag(u"Fornecedor"_s);
    e.provisao = row->flag(u"Provisao"_s);
    e.baixa = row->flag(u"Baixa"_s);
    e.credito = row->flag(u"Credito"_s);
    e.debito = row->flag(u"Debito"_s);
    e.desconto = row->flag(u"Desconto"_s);
    e.acrescimento = row->flag(u"Acrescimento"_s);
    // Filled only once the row is found and allowed; on an empty result the caller's record stays
    // as it was.
    if (loaded)
        *loaded = common::LoadedRecord::of(*row, mapEntryColumns(e));
    return e;
}

void AccountMapRepository::EXCLUINDO_PLANO_CONTAS_MAPA(qint64 key, const common::AuditStamp& stamp)
{
    platform::TransactionRetry::run(m_db, [&] {
        platform::Transaction transaction(m_db);
        const std::optional<qint64> company = companyOfLiveRow(key);
        if (!company)
            throw rowGone();
        // The company just checked is part of the condition, so a row moved to another company in
        // the meantime no longer matches. The count is then not 1, and the throw comes before the
        // commit.
        const common::LiveRows row = common::LiveRows::byKey(kMapTable, kMapKey, key).where(u"ID_EMPRESA"_s, *company);
        if (common::softDelete(m_db, row, stamp) != 1)
            throw rowGone();
        transaction.commit();
    });
}

std::vector<AccountMapListRow> AccountMapRepository::CARREGA_LISTVIEW_PLANO_CONTAS_MAPA(qint64 idEntidade)
{
    std::vector<AccountMapListRow> rows;
    // Entries without a partner are stored with 0, so the query would match them; they are kept
    // out of the list here.
    if (idEntidade == 0)
        return rows;
    QVariantList params{idEntidade};
    // The left joins keep a row whose company, partner or account is not found, with that name
    // missing. ENTIDADE is joined twice: ce names the company, p the partner. For companies 3 and
    // 7 the list holds 3, 7, 0, so %1 becomes "?, ?, ?" and params become partner, 3, 7, 0. This
    // must run before the select, because placeholders fills params.
    const QString sql
        = u"SELECT m.ID_MAPA_CONTAS, m.ID_EMPRESA, m.ID_ENTIDADE, m.ID_PLANO_DE_CONTA, m.Cliente, m.Fornecedor, m.Provisao,"
          " m.Baixa, m.Credito, m.Debito, ce.RazaoSocial AS Empresa, p.RazaoSocial AS Entidade, pc.DESCRICAO AS Conta"
          " FROM CON_PLANO_DE_CONTAS_MAPA m"
          " LEFT JOIN EMPRESAS e ON e.ID_EMPRESA = m.ID_EMPRESA AND e.EXCLUIDO = FALSE"
          " LEFT JOIN ENTIDADE ce ON ce.ID_ENTIDADE = e.ID_ENTIDADE AND ce.EXCLUIDO = FALSE"
          " LEFT JOIN ENTIDADE p ON p.ID_ENTIDADE = m.ID_ENTIDADE AND p.EXCLUIDO = FALSE"
          " LEFT JOIN PLANO_DE_CONTAS pc ON pc.ID_PLANO_DE_CONTA = m.ID_PLANO_DE_CONTA"
          " WHERE m.EXCLUIDO = FALSE AND m.ID_ENTIDADE = ? AND m.ID_EMPRESA IN (%1)"
          " ORDER BY m.ID_MAPA_CONTAS"_s.arg(placeholders(m_companies, params));
    platform::Query q = m_db.select(sql, params);
    while (q.next()) {
        AccountMapListRow r;
        r.id = q.int64(u"ID_MAPA_CONTAS"_s);
        r.idEmpresa = q.int64(u"ID_EMPRESA"_s);
        r.empresa = q.text(u"Empresa"_s);
        r.idEntidade = q.int64(u"ID_ENTIDADE"_s);
        r.entidade = q.text(u"Entidade"_s);
        r.idPlanoDeConta = q.int64(u"ID_PLANO_DE_CONTA"_s);
        r.conta = q.text(u"Conta"_s);
        r.cliFor = firstOf({{q.flag(u"Cliente"_s), u"Cliente"_s}, {q.flag(u"Fornecedor"_s), u"Fornecedor"_s}});
        r.provisaoBaixa = firstOf({{q.flag(u"Provisao"_s), u"Provisão"_s}, {q.flag(u"Baixa"_s), u"Baixa"_s}});
        // "Dédito" is the word the map has always shown.
        r.creditoDebito = firstOf({{q.flag(u"Credito"_s), u"Crédito"_s}, {q.flag(u"Debito"_s), u"Dédito"_s}});
        rows.push_back(std::move(r));
    }
    return rows;
}

} // namespace finance
