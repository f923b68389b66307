/*
 * Maps ENTIDADE_CONTATO rows to PartnerContact values and back. The list and the single load read
 * live rows of one partner through contactOf, while save and softDelete leave the transaction, the
 * stamp and the ownership check to the shared owned-row functions.
 */
#include "partners/ContactRepository.h"

#include "common/NullableValues.h"
#include "partners/OwnedRows.h"
#include "platform/data/Database.h"

namespace partners {

using namespace Qt::StringLiterals;

namespace {

const OwnedTable kContacts {u"ENTIDADE_CONTATO"_s, u"ID_ENTIDADE_CONTATO"_s,
    u"Esse contato foi excluído ou não pertence mais a este participante."_s};

// The values fill PartnerContact by position, so they must follow the order of its fields. All of
// them are texts, so two swapped entries would still compile and show, say, the fax as the mobile
// number.
PartnerContact contactOf(const platform::RowReader& row)
{
    return {row.text(u"Nome"_s), row.text(u"Departamento"_s), row.text(u"Cargo"_s), row.text(u"Email"_s), row.text(u"Skype"_s),
        row.text(u"Telefone"_s), row.text(u"Celular"_s), row.text(u"Radio"_s), row.text(u"Fax"_s)};
}

} // namespace

ContactRepository::ContactRepository(platform::Database& db)
    : m_db(db)
{
}

std::vector<PartnerContactRow> ContactRepository::list(qint64 idEntidade)
{
    std::vector<PartnerContactRow> rows;
    platform::Query q = m_db.select(
        u"SELECT * FROM ENTIDADE_CONTATO WHERE ID_ENTIDADE = ? AND EXCLUIDO = FALSE ORDER BY ID_ENTIDADE_CONTATO"_s, {idEntidade});
    while (q.next())
        rows.push_back({q.int64(u"ID_ENTIDADE_CONTATO"_s), q.int64(u"ID_ENTIDADE"_s), contactOf(q)});
    return rows;
}

std::optional<PartnerContact> ContactRepository::load(qint64 id, qint64 idEntidade)
{
    // A contact that is deleted, or that belongs to another partner, is reported the same way as
    // one that does not exist.
    const auto row = m_db.selectOne(
        u"SELECT * FROM ENTIDADE_CONTATO WHERE ID_ENTIDADE_CONTATO = ? AND ID_ENTIDADE = ? AND EXCLUIDO = FALSE"_s, {id, idEntidade});
    if (!row)
        return std::nullopt;
    return contactOf(*row);
}

qint64 ContactRepository::save(qint64 id, qint64 idEntidade, const PartnerContact& c, const common::AuditStamp& stamp)
{
    using common::textOrNull;
    // Here each value is tied to its column by name, so the order is free. Emptied boxes are
    // written as null, so clearing a text also clears it in the row.
    const platform::ColumnValues columns {
        {u"Nome"_s, textOrNull(c.Nome)},
        {u"Departamento"_s, textOrNull(c.Departamento)},
        {u"Cargo"_s, textOrNull(c.Cargo)},
        {u"Email"_s, textOrNull(c.Email)},
        {u"Skype"_s, textOrNull(c.Skype)},
        {u"Telefone"_s, textOrNull(c.Telefone)},
        {u"Celular"_s, textOrNull(c.Celular)},
        {u"Radio"_s, textOrNull(c.Radio)},
        {u"Fax"_s, textOrNull(c.Fax)},
    };
    return saveOwnedRow(m_db, kContacts, id, idEntidade, columns, stamp);
}

void ContactRepository::softDelete(qint64 id, qint64 idEntidade, const common::AuditStamp& stamp)
{
    softDeleteOwnedRow(m_db, kContacts, id, idEntidade, stamp);
}

} // namespace partners
