/*
 * Answers questions about companies and users through the lookup engine: whether a live user
 * exists, which company belongs to a partner and the reverse, and a company's name and rates. It
 * also describes the company and user lists. The name of a single company reuses the list's
 * description with one more filter, so both follow the same rule for deleted partners. Some
 * lookups here skip deleted companies and others do not, so compare their filters before replacing
 * one with another.
 */
#include "common/LookupRoutinesCompanies.h"

#include "platform/data/Database.h"
#include "common/DocumentChecks.h"
#include "platform/text/NumberFormat.h"

namespace common {

using namespace Qt::StringLiterals;

bool EXISTE_USUARIO(platform::Database& db)
{
    return lookupExists(db, u"USUARIOS"_s, u"EXCLUIDO = FALSE"_s);
}

// If a partner has several live companies, the one with the lowest ID_EMPRESA is returned, because
// the engine orders by the key when no order is given.
qint64 RETORNA_ID_EMPRESA(platform::Database& db, qint64 idEntidade)
{
    return lookupId(db, {.table = u"EMPRESAS"_s, .key = u"ID_EMPRESA"_s,
        .where = u"ID_ENTIDADE = ? AND EXCLUIDO = FALSE"_s, .params = {idEntidade}});
}

qint64 RETORNA_ID_ENTIDADE_EMPRESA(platform::Database& db, qint64 idEmpresa)
{
    // No EXCLUIDO filter here: a deleted company still leads to its partner.
    const auto row = lookupRow(db, u"EMPRESAS"_s, {u"ID_ENTIDADE"_s}, u"ID_EMPRESA = ?"_s, {idEmpresa});
    return row ? row->int64(u"ID_ENTIDADE"_s) : 0;
}

QString RETORNA_NOME_EMPRESA(platform::Database& db, qint64 idEmpresa)
{
    LookupSpec spec = lists::empresas();
    // Relies on the list's filter being non-empty and on its alias E. The list binds no values of
    // its own, so params can simply be replaced.
    spec.where += u" AND E.ID_EMPRESA = ?"_s;
    spec.orderBy.clear();
    spec.params = {idEmpresa};
    return lookupText(db, spec);
}

namespace {

// A missing company and a null column both give nullopt. The PIS and COFINS routines turn that
// into a default Decimal, while the ICMS credit passes it on so its caller can tell "not set" from
// a stored value.
std::optional<platform::Decimal> companyRate(platform::Database& db, const QString& column, qint64 idEmpresa)
{
    const auto row = lookupRow(db, u"EMPRESAS"_s, {column}, u"ID_EMPRESA = ?"_s, {idEmpresa});
    if (!row || row->isNull(column))
        return std::nullopt;
    return row->decimal(column);
}

} // namespace

platform::Decimal RETORNA_ALIQ_PIS_EMPRESA(platform::Database& db, qint64 idEmpresa)
{
    return companyRate(db, u"ALIQ_PIS"_s, idEmpresa).value_or(platform::Decimal());
}

platform::Decimal RETORNA_ALIQ_COFINS_EMPRESA(platform::Database& db, qint64 idEmpresa)
{
    return companyRate(db, u"ALIQ_COFINS"_s, idEmpresa).value_or(platform::Decimal());
}

std::optional<platform::Decimal> RETORNA_CREDITO_ICMS_SIMPLES_EMPRESA(platform::Database& db, qint64 idEmpresa)
{
    return companyRate(db, u"CREDITO_ICMS_SIMPLES"_s, idEmpresa);
}

namespace lists {

namespace {

// The companies with their partner's name; a deleted or missing partner gives the empty
// name, and the company is still listed.
LookupSpec liveCompanies()
{
    // When the partner is deleted or missing, the CASE yields null and COALESCE makes it ''. This
    // matters because the engine drops a row whose shown parts are all null.
    return {.key = u"ID_EMPRESA"_s,
        .columns = {u"Nome"_s},
        .from = u"EMPRESAS E LEFT JOIN ENTIDADE N ON N.ID_ENTIDADE = E.ID_ENTIDADE"_s,
        .fields = u"E.ID_EMPRESA, COALESCE(CASE WHEN N.EXCLUIDO = FALSE THEN N.RazaoSocial END, '') AS Nome, "
                  "N.CNPJ"_s,
        .where = u"E.EXCLUIDO = FALSE"_s};
}

QString nameAndCnpj(const platform::RowReader& row)
{
    QString digits;
    // Strips punctuation but keeps letters before formatting, so "12.AB/3-4" is handed on as
    // "12AB34".
    for (const QChar c : row.text(u"CNPJ"_s)) {
        if (c.isLetterOrNumber())
            digits += c;
    }
    return row.text(u"Nome"_s) + u" / "_s + formatCpfCnpj(digits);
}

} // namespace

LookupSpec empresas()
{
    LookupSpec spec = liveCompanies();
    spec.orderBy = u"E.ID_ENTIDADE, E.ID_EMPRESA"_s;
    return spec;
}

LookupSpec empresasGrupo()
{
    LookupSpec spec = liveCompanies();
    spec.columns << u"CNPJ"_s;
    // The composed text contains at least " / " and is therefore never null, so no company is left
    // out of this list.
    spec.compose = nameAndCnpj;
    spec.orderBy = u"E.ID_EMPRESA"_s;
    return spec;
}

LookupSpec usuariosEmpresa(qint64 idEmpresa)
{
    // A null Nome_Completo counts as empty text, so such a user is shown as the Usuario value
    // followed by " / ". ID_USUARIO in the order settles ties between equal Usuario values.
    return {.table = u"CON_USUARIO_EMPRESA"_s,
        .key = u"ID_USUARIO"_s,
        .columns = {u"Usuario"_s, u"Nome_Completo"_s},
        .separator = u" / "_s,
        .where = u"ID_EMPRESA = ? AND Habilitada = TRUE"_s,
        .params = {idEmpresa},
        .orderBy = u"Usuario, ID_USUARIO"_s};
}

} // namespace lists

} // namespace common
