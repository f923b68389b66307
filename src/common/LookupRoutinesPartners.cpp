/*
 * Finds partners, addresses, contacts and payment terms by text or by key, and describes the pick
 * lists for them. Plain cases hand a shared LookupTable entry to idByText or textById; cases with
 * a condition of their own write the where text and pass it to lookupId, lookupText or lookupRow.
 * The list functions run no query and take no database, they only return a LookupSpec. Values
 * travel as parameters, so params must stand in the order of the question marks. Except in
 * RETORNA_NOME_ENTIDADE, a DatabaseError from a lookup goes on to the caller.
 */
#include "common/LookupRoutinesPartners.h"

#include "common/LookupKinds.h"
#include "common/LookupRoutinesPlaces.h"
#include "common/LookupTables.h"
#include "platform/data/Database.h"
#include "platform/data/DatabaseError.h"

namespace common {

using namespace Qt::StringLiterals;

namespace {

// Any value but kFantasia, kCnpj included, picks the legal name; RETORNA_ID_ENTIDADE and the
// entidades list both choose their column here.
const LookupTable& partnerName(int tipoNome)
{
    return tipoNome == kFantasia ? tables::ENTIDADE_FANTASIA : tables::ENTIDADE_RAZAO;
}

// Serves RETORNA_NOME_ENTIDADE, which unlike the users of partnerName can also give the CNPJ; an
// unknown value falls back to the legal name.
QString partnerNameColumn(int tipoNome)
{
    switch (tipoNome) {
    case kFantasia:
        return u"Fantasia"_s;
    case kCnpj:
        return u"CNPJ"_s;
    default:
        return u"RazaoSocial"_s;
    }
}

// The partner kinds of the lists, as filters on the role flags.
QString partnerKindFilter(int tipoEntidade)
{
    // Each branch has to carry EXCLUIDO = FALSE itself, because entidades overwrites the where
    // text of its spec with this one.
    switch (tipoEntidade) {
    case kClientes:
        return u"Tipo_Cliente = TRUE AND EXCLUIDO = FALSE"_s;
    case kFornecedores:
        return u"Tipo_Fornecedor = TRUE AND EXCLUIDO = FALSE"_s;
    case kFuncionarios:
        return u"Tipo_Funcionario = TRUE AND EXCLUIDO = FALSE"_s;
    case kClientesOuFornecedores:
        // AND binds tighter than OR in SQL, so without the parentheses a deleted customer would
        // pass the filter.
        return u"(Tipo_Cliente = TRUE OR Tipo_Fornecedor = TRUE) AND EXCLUIDO = FALSE"_s;
    case kFuncionarioFornecedor:
        return u"Tipo_Funcionario = TRUE AND Tipo_Fornecedor = TRUE AND EXCLUIDO = FALSE"_s;
    default:
        return u"EXCLUIDO = FALSE"_s;
    }
}

// A missing row, a zero and a negative value all come out as 0: a stored 7 gives 7, a stored -1
// gives 0. The condition does not ask for EXCLUIDO, so the defaults of a deleted partner are read
// as well.
qint64 positiveKey(platform::Database& db, const QString& column, qint64 idEntidade)
{
    const auto row = lookupRow(db, u"ENTIDADE"_s, {column}, u"ID_ENTIDADE = ?"_s, {idEntidade});
    const qint64 value = row ? row->int64(column) : 0;
    return value > 0 ? value : 0;
}

} // namespace

qint64 RETORNA_ID_ENTIDADE(platform::Database& db, const QString& nome, int tipoNome)
{
    return idByText(db, partnerName(tipoNome), nome, LookupRows::Live);
}

QString RETORNA_NOME_ENTIDADE(platform::Database& db, qint64 idEntidade, int tipoNome)
{
    if (idEntidade == 0)
        return {};
    try {
        return lookupText(db, {.table = u"ENTIDADE"_s,
            .key = u"ID_ENTIDADE"_s,
            .columns = {partnerNameColumn(tipoNome)},
            .where = u"ID_ENTIDADE = ? AND EXCLUIDO = FALSE"_s,
            .params = {idEntidade}});
    } catch (const platform::DatabaseError&) {
        // A failed query looks the same to the caller as a missing partner.
        return {};
    }
}

bool RETORNA_CONTRIBUINTE_ICMS_ENTIDADE(platform::Database& db, qint64 idEntidade)
{
    if (idEntidade == 0)
        return false;
    const auto row = lookupRow(db, u"ENTIDADE"_s, {u"Contribuinte_ICMS"_s}, u"ID_ENTIDADE = ? AND EXCLUIDO = FALSE"_s,
        {idEntidade});
    return row && row->flag(u"Contribuinte_ICMS"_s);
}

// RETORNA_ID_ENTIDADE asks for live rows and this one does not, so a trade name held only by a
// deleted partner gives 0 there and a key here.
qint64 RETORNA_ID_ENTIDADE_POR_FANTASIA(platform::Database& db, const QString& fantasia)
{
    return idByText(db, tables::ENTIDADE_FANTASIA, fantasia);
}

QString RETORNA_FANTASIA_ENTIDADE(platform::Database& db, qint64 idEntidade)
{
    return textById(db, tables::ENTIDADE_FANTASIA, idEntidade);
}

std::optional<QString> RETORNA_UF_ENDERECO_PRINCIPAL(platform::Database& db, qint64 idEntidade)
{
    const auto row = lookupRow(db, u"ENTIDADE_ENDERECO"_s, {u"ID_ESTADO"_s},
        u"ID_ENTIDADE = ? AND TIPO_END = ? AND EXCLUIDO = FALSE"_s,
        {idEntidade, u"Principal"_s});
    if (!row)
        return std::nullopt;
    // From here on the optional is filled, whatever the state lookup returns; nullopt means only
    // that no live main address was found.
    return RETORNA_UF_ESTADO(db, row->int64(u"ID_ESTADO"_s));
}

qint64 RETORNA_FORMA_PGTO_ENTIDADE(platform::Database& db, qint64 idEntidade)
{
    return positiveKey(db, u"ID_FORMA_PGTO"_s, idEntidade);
}

qint64 RETORNA_TRANSPORTADORA_ENTIDADE(platform::Database& db, qint64 idEntidade)
{
    return positiveKey(db, u"ID_ENTIDADE_TRANSP"_s, idEntidade);
}

QString RETORNA_TIPO_END_ENDERECO(platform::Database& db, qint64 idEnderecoEntidade)
{
    return textById(db, tables::ENTIDADE_ENDERECO, idEnderecoEntidade);
}

qint64 RETORNA_ID_ENDERECO_ENTIDADE(platform::Database& db, const QString& tipoEnd, qint64 idEntidade)
{
    return lookupId(db, {.table = tables::ENTIDADE_ENDERECO.table,
        .key = tables::ENTIDADE_ENDERECO.key,
        .where = u"TIPO_END = ? AND ID_ENTIDADE = ? AND EXCLUIDO = FALSE"_s,
        .params = {tipoEnd, idEntidade}});
}

qint64 RETORNA_ID_CONTATO(platform::Database& db, const QString& nome, qint64 idEntidade)
{
    // The partner is part of the condition because contacts of different partners can share a
    // name. The name is the first parameter, the partner the second.
    return lookupId(db, {.table = tables::ENTIDADE_CONTATO.table,
        .key = tables::ENTIDADE_CONTATO.key,
        .where = u"Nome = ? AND EXCLUIDO = FALSE AND ID_ENTIDADE = ?"_s,
        .params = {nome, idEntidade}});
}

QString RETORNA_NOME_CONTATO(platform::Database& db, qint64 idContato)
{
    return textById(db, tables::ENTIDADE_CONTATO, idContato);
}

qint64 RETORNA_ID_FORMA_PGTO(platform::Database& db, const QString& descricao)
{
    return idByText(db, tables::FORMA_PGTO, descricao);
}

QString RETORNA_DESCRICAO_FORMA_PGTO(platform::Database& db, qint64 idFormaPgto)
{
    return textById(db, tables::FORMA_PGTO, idFormaPgto);
}

namespace lists {

LookupSpec entidades(int tipoNome, int tipoEntidade)
{
    LookupSpec spec = listOf(partnerName(tipoNome));
    // Replaces the condition that listOf set, it does not add to it.
    spec.where = partnerKindFilter(tipoEntidade);
    return spec;
}

LookupSpec fornecedores()
{
    return entidades(kFantasia, kFornecedores);
}

LookupSpec entidadesMarketplace()
{
    // The table entry is built in place because only this list reads CON_ENTIDADE_MARKETPLACE.
    LookupSpec spec = listOf({u"CON_ENTIDADE_MARKETPLACE"_s, u"ID_ENTIDADE"_s, u"Fantasia"_s});
    spec.where = u"Marketplace = TRUE AND EXCLUIDO = FALSE"_s;
    return spec;
}

LookupSpec enderecosEntidade(qint64 idEntidade)
{
    LookupSpec spec = listOf(tables::ENTIDADE_ENDERECO);
    spec.where = u"ID_ENTIDADE = ? AND EXCLUIDO = FALSE"_s;
    spec.params = {idEntidade};
    return spec;
}

LookupSpec contatosEntidade(qint64 idEntidade)
{
    LookupSpec spec = listOf(tables::ENTIDADE_CONTATO);
    spec.where = u"ID_ENTIDADE = ? AND EXCLUIDO = FALSE"_s;
    spec.params = {idEntidade};
    return spec;
}

LookupSpec formasPgto()
{
    return listOf(tables::FORMA_PGTO);
}

} // namespace lists

} // namespace common
