/*
 * Turns ENTIDADE_ENDERECO rows into PartnerAddress values and back. The reads run their own SQL,
 * each limited to one partner and to rows not marked EXCLUIDO. The writes only prepare the columns
 * and pass them, with the table description, to the shared owned-row functions, which own the
 * transaction, the audit stamp and the check that the row is still live.
 */
#include "partners/AddressRepository.h"

#include "common/NullableValues.h"
#include "partners/OwnedRows.h"
#include "platform/data/Database.h"

namespace partners {

using namespace Qt::StringLiterals;

namespace {

// The shared writes address the row by this table and key; the sentence is the error text when no
// live row matches.
const OwnedTable kAddresses {u"ENTIDADE_ENDERECO"_s, u"ID_ENTIDADE_END"_s,
    u"Esse endereço foi excluído ou não pertence mais a este participante."_s};

// Columns are read by name, so their order in the table does not matter. A field added here must
// also join the list in save, or it would be shown but never stored.
PartnerAddress addressOf(const platform::RowReader& row)
{
    PartnerAddress a;
    a.TIPO_END = row.text(u"TIPO_END"_s);
    a.ID_PAIS = row.int64(u"ID_PAIS"_s);
    a.Cod_Pais = row.text(u"Cod_Pais"_s);
    a.ID_ESTADO = row.int64(u"ID_ESTADO"_s);
    a.Cod_Estado = row.text(u"Cod_Estado"_s);
    a.ID_CIDADE = row.int64(u"ID_CIDADE"_s);
    a.Cod_Cidade = row.text(u"Cod_Cidade"_s);
    a.CEP = row.text(u"CEP"_s);
    a.Rua = row.text(u"Rua"_s);
    a.Numero = row.text(u"Numero"_s);
    a.Bairro = row.text(u"Bairro"_s);
    a.Complemento = row.text(u"Complemento"_s);
    a.OBS = row.text(u"OBS"_s);
    a.IE = row.text(u"IE"_s);
    return a;
}

} // namespace

AddressRepository::AddressRepository(platform::Database& db)
    : m_db(db)
{
}

std::vector<PartnerAddressRow> AddressRepository::list(qint64 idEntidade)
{
    std::vector<PartnerAddressRow> rows;
    platform::Query q = m_db.select(
        u"SELECT * FROM ENTIDADE_ENDERECO WHERE ID_ENTIDADE = ? AND EXCLUIDO = FALSE ORDER BY ID_ENTIDADE_END"_s, {idEntidade});
    // The query is itself the reader of its current row, so each pass maps the row that next has
    // just reached.
    while (q.next())
        rows.push_back({q.int64(u"ID_ENTIDADE_END"_s), q.int64(u"ID_ENTIDADE"_s), addressOf(q)});
    return rows;
}

bool AddressRepository::hasMainAddress(qint64 idEntidade)
{
    // The column is upper-cased, so the bound word must be in capitals too: "Principal" and
    // "principal" both match.
    return m_db
        .selectOne(u"SELECT ID_ENTIDADE_END FROM ENTIDADE_ENDERECO WHERE ID_ENTIDADE = ? AND EXCLUIDO = FALSE"
                   " AND UPPER(TIPO_END) = ?"_s,
            {idEntidade, u"PRINCIPAL"_s})
        .has_value();
}

std::optional<PartnerAddress> AddressRepository::load(qint64 id, qint64 idEntidade)
{
    // The owner is part of the filter: address 7 of partner 3, asked for with partner 4, gives
    // nothing.
    const auto row = m_db.selectOne(
        u"SELECT * FROM ENTIDADE_ENDERECO WHERE ID_ENTIDADE_END = ? AND ID_ENTIDADE = ? AND EXCLUIDO = FALSE"_s, {id, idEntidade});
    if (!row)
        return std::nullopt;
    return addressOf(*row);
}

qint64 AddressRepository::save(qint64 id, qint64 idEntidade, const PartnerAddress& a, const common::AuditStamp& stamp)
{
    using common::textOrNull;
    // Negative place keys are stored as 0, the value for none: -1 becomes 0, 35 stays 35.
    const platform::ColumnValues columns {
        {u"TIPO_END"_s, textOrNull(a.TIPO_END)},
        {u"ID_PAIS"_s, a.ID_PAIS > 0 ? a.ID_PAIS : 0},
        {u"Cod_Pais"_s, textOrNull(a.Cod_Pais)},
        {u"ID_ESTADO"_s, a.ID_ESTADO > 0 ? a.ID_ESTADO : 0},
        {u"Cod_Estado"_s, textOrNull(a.Cod_Estado)},
        {u"ID_CIDADE"_s, a.ID_CIDADE > 0 ? a.ID_CIDADE : 0},
        {u"Cod_Cidade"_s, textOrNull(a.Cod_Cidade)},
        {u"CEP"_s, textOrNull(a.CEP)},
        {u"Rua"_s, textOrNull(a.Rua)},
        {u"Numero"_s, textOrNull(a.Numero)},
        {u"Bairro"_s, textOrNull(a.Bairro)},
        {u"Complemento"_s, textOrNull(a.Complemento)},
        {u"OBS"_s, textOrNull(a.OBS)},
        {u"IE"_s, textOrNull(a.IE)},
    };
    return saveOwnedRow(m_db, kAddresses, id, idEntidade, columns, stamp);
}

void AddressRepository::softDelete(qint64 id, qint64 idEntidade, const common::AuditStamp& stamp)
{
    softDeleteOwnedRow(m_db, kAddresses, id, idEntidade, stamp);
}

} // namespace partners
