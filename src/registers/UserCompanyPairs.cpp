#include "registers/UserCompanyPairs.h"

namespace registers {

using namespace Qt::StringLiterals;

namespace {

void insertPairs(platform::Database& db, const std::vector<QVariantList>& pairs)
{
    db.insertRows(u"USUARIOS_EMPRESAS"_s,
        { u"ID_Usuario"_s, u"ID_EMPRESA"_s, u"Habilitada"_s, u"DATA_ULT_ALT"_s, u"HORA_ULT_ALT"_s, u"USUARIO_ULT_ALT"_s }, pairs);
}

} // namespace

void addPairsForNewUser(platform::Database& db, qint64 idUsuario, qint64 idEmpresaLogada, const GeneralRegisterStamp& stamp)
{
    std::vector<QVariantList> pairs;
    platform::Query companies = db.select(u"SELECT ID_EMPRESA FROM EMPRESAS WHERE EXCLUIDO = ? ORDER BY ID_EMPRESA"_s, { false });
    while (companies.next()) {
        const qint64 idEmpresa = companies.int64(u"ID_EMPRESA"_s);
        pairs.push_back({ idUsuario, idEmpresa, idEmpresa == idEmpresaLogada, stamp.date, stamp.time, stamp.user });
    }
    insertPairs(db, pairs);
}

void addPairsForNewCompany(platform::Database& db, qint64 idEmpresa, const GeneralRegisterStamp& stamp)
{
    std::vector<QVariantList> pairs;
    platform::Query users = db.select(u"SELECT ID_USUARIO FROM USUARIOS WHERE EXCLUIDO = ? ORDER BY ID_USUARIO"_s, { false });
    while (users.next())
        pairs.push_back({ users.int64(u"ID_USUARIO"_s), idEmpresa, false, stamp.date, stamp.time, stamp.user });
    insertPairs(db, pairs);
}

} // namespace registers
