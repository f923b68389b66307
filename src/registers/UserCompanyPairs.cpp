/*
 * Creates the rows that link users to companies, from either side: one new user with the live
 * companies, or one new company with the live users. Both functions collect user, company and
 * flag, and insertPairs adds the audit columns and writes them in one call.
 */
#include "registers/UserCompanyPairs.h"

namespace registers {

using namespace Qt::StringLiterals;

namespace {

// Each pair: user, company and whether it is enabled; the stamp's columns follow.
void insertPairs(platform::Database& db, std::vector<QVariantList> pairs, const common::AuditStamp& stamp)
{
    // Values are matched to columns by position, so this order must be the one in which the
    // callers fill each pair.
    QStringList columns { u"ID_Usuario"_s, u"ID_EMPRESA"_s, u"Habilitada"_s };
    QVariantList stampValues;
    for (const auto& [column, value] : stamp.columns(common::AuditWrite::Insert)) {
        columns << column;
        stampValues << value;
    }
    for (QVariantList& pair : pairs)
        pair << stampValues;
    db.insertRows(u"USUARIOS_EMPRESAS"_s, columns, pairs);
}

} // namespace

void addPairsForNewUser(platform::Database& db, qint64 idUsuario, qint64 idEmpresaLogada, const common::AuditStamp& stamp)
{
    std::vector<QVariantList> pairs;
    platform::Query companies = db.select(u"SELECT ID_EMPRESA FROM EMPRESAS WHERE EXCLUIDO = ? ORDER BY ID_EMPRESA"_s, { false });
    while (companies.next()) {
        const qint64 idEmpresa = companies.int64(u"ID_EMPRESA"_s);
        // With live companies 1, 2 and 3 and company 2 logged in, the flags are false, true,
        // false.
        pairs.push_back({ idUsuario, idEmpresa, idEmpresa == idEmpresaLogada });
    }
    insertPairs(db, std::move(pairs), stamp);
}

void addPairsForNewCompany(platform::Database& db, qint64 idEmpresa, const common::AuditStamp& stamp)
{
    std::vector<QVariantList> pairs;
    platform::Query users = db.select(u"SELECT ID_USUARIO FROM USUARIOS WHERE EXCLUIDO = ? ORDER BY ID_USUARIO"_s, { false });
    while (users.next())
        pairs.push_back({ users.int64(u"ID_USUARIO"_s), idEmpresa, false });
    insertPairs(db, std::move(pairs), stamp);
}

} // namespace registers
