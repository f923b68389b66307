/*
 * Fetches what the quotation header shows about a partner: its CNPJ, a contact's details and an
 * address's places. Each function is a read by key that changes nothing, and the contact and
 * address ones return nothing when the key leads nowhere.
 */
#include "sales/QuotationPartnerDetails.h"

#include "common/LookupRoutinesPlaces.h"
#include "platform/data/Database.h"

namespace sales {

using namespace Qt::StringLiterals;

namespace {

// Keeps a null column apart from an empty text, a difference that row.text alone would lose.
std::optional<QString> textOf(const platform::Row& row, const QString& column)
{
    if (row.isNull(column))
        return std::nullopt;
    return row.text(column);
}

} // namespace

QString CARREGA_CNPJ_ENTIDADE(platform::Database& db, qint64 idEntidade)
{
    // With no row or a null CNPJ the value converts to an empty string, so a caller cannot tell
    // the two cases apart.
    return db.scalar(u"SELECT CNPJ FROM ENTIDADE WHERE ID_ENTIDADE = ?"_s, { idEntidade }).toString();
}

std::optional<QuotationContactDetails> CARREGA_DADOS_CONTATO(platform::Database& db, qint64 idContato)
{
    if (idContato <= 0)
        return std::nullopt;
    const auto row = db.selectOne(u"SELECT Departamento, Cargo, Email, Telefone, Celular, Radio FROM ENTIDADE_CONTATO "
                                  u"WHERE ID_ENTIDADE_CONTATO = ?"_s,
        { idContato });
    if (!row)
        return std::nullopt;
    // The separators stay even when a phone is missing: with only Telefone 111 and Radio 333 the
    // text is "111 /  / 333".
    return QuotationContactDetails { textOf(*row, u"Departamento"_s), textOf(*row, u"Cargo"_s), textOf(*row, u"Email"_s),
        row->text(u"Telefone"_s) + u" / "_s + row->text(u"Celular"_s) + u" / "_s + row->text(u"Radio"_s) };
}

std::optional<QuotationAddressDetails> CARREGA_DADOS_ENDERECO(platform::Database& db, qint64 idEndereco)
{
    if (idEndereco <= 0)
        return std::nullopt;
    const auto row
        = db.selectOne(u"SELECT ID_CIDADE, ID_ESTADO, ID_PAIS FROM ENTIDADE_ENDERECO WHERE ID_ENTIDADE_END = ?"_s, { idEndereco });
    if (!row)
        return std::nullopt;
    // The address row holds only keys, so each name takes a lookup of its own.
    return QuotationAddressDetails { common::RETORNA_NOME_CIDADE(db, row->int64(u"ID_CIDADE"_s)),
        common::RETORNA_UF_ESTADO(db, row->int64(u"ID_ESTADO"_s)), common::RETORNA_NOME_PAIS(db, row->int64(u"ID_PAIS"_s)) };
}

} // namespace sales
