/*
 * Turns bank, account, agreement and ledger account texts into keys and back, and builds the
 * matching pick lists. Each lookup hands a table description from tables to the shared lookup
 * helpers. Routines with an optional result keep two cases apart: key 0 or an empty text gives 0
 * or an empty text without a query, while a search that finds nothing gives nullopt. The list
 * builders take no database; they only fill in a LookupSpec for the caller to run.
 */
#include "common/LookupRoutinesFinance.h"

#include "common/LookupKinds.h"
#include "common/LookupTables.h"
#include "platform/data/Database.h"
#include "platform/data/DatabaseError.h"

namespace common {

using namespace Qt::StringLiterals;

namespace {

// Turns the 0 that lookupId gives for no match into nullopt, so it can't be mistaken for the 0
// that callers return for an empty text. Deleted rows are left out only by the EXCLUIDO condition
// in the caller's where text.
std::optional<qint64> liveKey(platform::Database& db, const LookupTable& table, const QString& where,
    const QVariantList& params)
{
    const qint64 id = lookupId(db, {.table = table.table, .key = table.key, .where = where, .params = params});
    return id == 0 ? std::nullopt : std::optional<qint64>(id);
}

// Filters on the key alone, so a deleted row is found too. No columns are listed; callers pick
// theirs from the row by name.
std::optional<platform::Row> rowById(platform::Database& db, const LookupTable& table, qint64 id)
{
    return lookupRow(db, table.table, {}, table.key + u" = ?"_s, {id});
}

} // namespace

qint64 RETORNA_ID_BANCO(platform::Database& db, const QString& banco)
{
    return idByText(db, tables::BANCOS, banco);
}

qint64 RETORNA_ID_BANCO_POR_COD(platform::Database& db, const QString& cod)
{
    return idByText(db, tables::BANCOS_COD, cod);
}

QString RETORNA_BANCO(platform::Database& db, qint64 idBanco, bool byCode)
{
    try {
        return textById(db, byCode ? tables::BANCOS_COD : tables::BANCOS, idBanco);
    } catch (const platform::DatabaseError&) {
        // Only DatabaseError is absorbed here; RETORNA_COD_BANCO lets it through to its caller.
        return {};
    }
}

std::optional<QString> RETORNA_COD_BANCO(platform::Database& db, qint64 idBanco)
{
    if (idBanco == 0)
        return QString();
    const auto row = rowById(db, tables::BANCOS_COD, idBanco);
    // A bank whose COD is NULL counts as not found.
    if (!row || row->isNull(u"COD"_s))
        return std::nullopt;
    return row->text(u"COD"_s);
}

std::optional<QString> RETORNA_DADOS_CONTA_BANCO(platform::Database& db, qint64 idConta, int format)
{
    if (idConta == 0)
        return QString();
    const auto row = rowById(db, tables::BANCOS_CONTAS, idConta);
    if (!row)
        return std::nullopt;
    switch (format) {
    case kContaNumero:
        return row->text(u"Conta"_s);
    case kContaAgenciaEConta:
        // Agency 1234 digit 5 with account 6789 digit 0 gives "1234-5 6789-0"; the hyphens and the
        // space stay even when a digit is empty.
        return row->text(u"Agencia"_s) + u'-' + row->text(u"Agencia_Digito"_s) + u' ' + row->text(u"Conta"_s) + u'-'
            + row->text(u"Conta_Digito"_s);
    case kContaApelido:
        return row->text(u"Apelido_Conta"_s);
    default:
        return QString();
    }
}

std::optional<qint64> RETORNA_ID_CONTA_BANCO_POR_CONTA(platform::Database& db, qint64 idBanco, const QString& conta)
{
    if (conta.isEmpty())
        return 0;
    return liveKey(db, tables::BANCOS_CONTAS, u"ID_BANCO = ? AND Conta = ? AND EXCLUIDO = FALSE"_s, {idBanco, conta});
}

std::optional<qint64> RETORNA_ID_CONTA_BANCO_POR_APELIDO(platform::Database& db, qint64 idBanco, const QString& apelido)
{
    if (apelido.isEmpty())
        return 0;
    return liveKey(db, tables::BANCOS_CONTAS, u"ID_BANCO = ? AND Apelido_Conta = ? AND EXCLUIDO = FALSE"_s,
        {idBanco, apelido});
}

std::optional<qint64> RETORNA_ID_CONVENIO(platform::Database& db, qint64 idConta, const QString& numero)
{
    if (numero.isEmpty())
        return 0;
    return liveKey(db, tables::CONVENIOS, u"ID_BANCO_CONTA = ? AND ConvenioNumero = ? AND EXCLUIDO = FALSE"_s,
        {idConta, numero});
}

std::optional<QString> RETORNA_NUMERO_CONVENIO(platform::Database& db, qint64 idConvenio)
{
    if (idConvenio == 0)
        return QString();
    const auto row = rowById(db, tables::CONVENIOS, idConvenio);
    if (!row || row->isNull(u"ConvenioNumero"_s))
        return std::nullopt;
    return row->text(u"ConvenioNumero"_s);
}

QString RETORNA_CONTA_CONTABIL(platform::Database& db, qint64 idConta, int form)
{
    if (idConta == 0)
        return {};
    const auto row = rowById(db, tables::PLANO_DE_CONTAS, idConta);
    if (!row)
        return {};
    switch (form) {
    case kContaContabilCodigo:
        return row->text(u"Conta_Contabil"_s);
    case kContaContabilDescricao:
        return row->text(u"DESCRICAO"_s);
    case kContaContabilDescricaoECodigo:
        return row->text(u"DESCRICAO"_s) + u" / "_s + row->text(u"Conta_Contabil"_s);
    default:
        return {};
    }
}

bool VERIFICA_CONTA_CONTABIL_EM_USO(platform::Database& db, qint64 idConta)
{
    return lookupExists(db, u"C_PAGAR_RECEBER"_s, u"ID_Conta_Contabil = ?"_s, {idConta});
}

namespace lists {

LookupSpec bancos(bool byCode)
{
    return listOf(byCode ? tables::BANCOS_COD : tables::BANCOS);
}

LookupSpec contasBanco(qint64 idBanco, bool byNickname)
{
    LookupSpec spec = listOf(tables::BANCOS_CONTAS);
    if (byNickname) {
        spec.columns = {u"Apelido_Conta"_s};
        spec.orderBy = u"Apelido_Conta"_s;
    } else {
        // Account 6789 with digit 0 is listed as "6789-0", but RETORNA_ID_CONTA_BANCO_POR_CONTA
        // compares the Conta column alone and so expects "6789".
        spec.columns = {u"Conta"_s, u"Conta_Digito"_s};
        spec.separator = u"-"_s;
        spec.orderBy = u"Conta"_s;
    }
    // The added text starts with AND, so it needs the condition listOf has already put in where.
    // The parameters are replaced, not extended, so that condition must hold no placeholder.
    spec.where += u" AND ID_BANCO = ?"_s;
    spec.params = {idBanco};
    return spec;
}

LookupSpec conveniosConta(qint64 idConta)
{
    LookupSpec spec = listOf(tables::CONVENIOS);
    spec.where += u" AND ID_BANCO_CONTA = ?"_s;
    spec.params = {idConta};
    return spec;
}

} // namespace lists

} // namespace common
