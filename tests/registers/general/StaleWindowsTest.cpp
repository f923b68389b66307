// The company rates panel saving rates another workstation (a second connection) saved since
// the panel loaded them: the later save is refused with the guard's message and writes
// nothing; read again, it goes through.
#include "ChangedMeanwhile.h"
#include "TestSession.h"

#include "registers/EmpresaAliquotasRegister.h"
#include "registers/UsuariosEmpresasRegister.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using registers::EmpresaAliquotasRegister;
using registers::UsuarioEmpresaPair;
using registers::UsuariosEmpresasRegister;

TEST(StaleWindows, ChangedMeanwhileTheCompanyRatesLaterSaveIsRefused)
{
    testing_support::TestSession session;
    platform::Database& db = session.db();
    const qint64 owner = db.insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, {{u"RazaoSocial"_s, u"Metalúrgica Kvx"_s}});
    const qint64 company = db.insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, {{u"ID_ENTIDADE"_s, owner}});
    const testing_support::SavedBackEditor<qint64> editor {"company rates", u"A Empresa foi alterada em outra estação."_s,
        [](platform::Database& db, const qint64& id) { return EmpresaAliquotasRegister(db).load(id)->loaded; },
        [](platform::Database& db, const qint64& id, const common::LoadedRecord& loaded, bool first) {
            // A types the PIS rate, B the logo's path.
            EmpresaAliquotasRegister rates(db);
            registers::EmpresaAliquotasTexts typed = registers::aliquotasTexts(*rates.load(id));
            (first ? typed.aliqPis : typed.caminhoLogo) = first ? u"1,65"_s : u"/logos/qWz.png"_s;
            const registers::EmpresaAliquotasCheck check = registers::checkEmpresaAliquotas(typed);
            EXPECT_TRUE(check.aliquotas);
            return testing_support::refusalOf<common::DocumentRefused>([&] { rates.save(id, *check.aliquotas, loaded); });
        },
        [](platform::Database& db, const qint64& id) {
            return testing_support::storedColumns(db, u"EMPRESAS"_s, u"ID_EMPRESA"_s, id, {u"ALIQ_PIS"_s, u"CAMINHO_LOGO"_s});
        }};
    const auto other = session.openAnother();
    testing_support::expectTheLaterSaveRefused(db, *other, editor, company);
}

// A user and the companies of the mapping window: "Alfa" enabled, "Beta" disabled.
struct UserCompanies {
    qint64 user = 0;
    qint64 alfa = 0;
    qint64 beta = 0;
};

UserCompanies userCompanies(platform::Database& db, const QString& login)
{
    UserCompanies scene;
    scene.user = db.insert(u"USUARIOS"_s, u"ID_USUARIO"_s, {{u"Usuario"_s, login}, {u"Nome_Completo"_s, login}, {u"EXCLUIDO"_s, false}});
    const auto company = [&](const QString& name, bool enabled) {
        const qint64 owner = db.insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, {{u"RazaoSocial"_s, name}});
        const qint64 id = db.insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, {{u"ID_ENTIDADE"_s, owner}, {u"EXCLUIDO"_s, false}});
        db.insert(u"USUARIOS_EMPRESAS"_s, u"ID_USUARIO_EMPRESA"_s, {{u"ID_Usuario"_s, scene.user}, {u"ID_EMPRESA"_s, id}, {u"Habilitada"_s, enabled}});
        return id;
    };
    scene.alfa = company(u"Alfa %1"_s.arg(login), true);
    scene.beta = company(u"Beta %1"_s.arg(login), false);
    return scene;
}

// The list's check boxes as loaded, with the one of `company` flipped.
std::vector<std::pair<qint64, bool>> flipped(const std::vector<UsuarioEmpresaPair>& listed, qint64 company)
{
    std::vector<std::pair<qint64, bool>> checks;
    for (const UsuarioEmpresaPair& pair : listed)
        checks.emplace_back(pair.idEmpresa, pair.idEmpresa == company ? !pair.habilitada : pair.habilitada);
    return checks;
}

QString habilitadas(platform::Database& db, const UserCompanies& scene)
{
    const auto flag = [&](qint64 company) {
        return db.selectOne(u"SELECT Habilitada FROM USUARIOS_EMPRESAS WHERE ID_Usuario = ? AND ID_EMPRESA = ?"_s, {scene.user, company})
                   ->flag(u"Habilitada"_s)
            ? u"true"_s
            : u"false"_s;
    };
    return u"alfa "_s + flag(scene.alfa) + u", beta "_s + flag(scene.beta);
}

const common::AuditStamp kStamp {QDate(2026, 3, 5), QTime(10, 0), u"ANA"_s};

// "Usuários × Empresas": the update writes only the pairs the clerk changed, each compared with
// what the list loaded. A pair another workstation changed and the clerk did not stays as that
// workstation left it; a pair changed by both is refused, nothing written.
TEST(StaleWindows, ChangedMeanwhileUsuariosEmpresasWritesOnlyThePairsTheClerkChanged)
{
    testing_support::TestSession session;
    platform::Database& db = session.db();
    const auto other = session.openAnother();

    // A takes Alfa away from the user; B, still listing Alfa enabled, enables Beta.
    UserCompanies scene = userCompanies(db, u"cli.ana"_s);
    const std::vector<UsuarioEmpresaPair> listedB = UsuariosEmpresasRegister(db).pairs(scene.user);
    const std::vector<UsuarioEmpresaPair> listedA = UsuariosEmpresasRegister(*other).pairs(scene.user);
    EXPECT_TRUE(UsuariosEmpresasRegister(*other).update(scene.user, listedA, flipped(listedA, scene.alfa), kStamp).empty());
    EXPECT_TRUE(UsuariosEmpresasRegister(db).update(scene.user, listedB, flipped(listedB, scene.beta), kStamp).empty());
    EXPECT_EQ(habilitadas(db, scene), u"alfa false, beta true"_s);

    // Both change Alfa: the later update is refused with the guard's message; read again, it goes through.
    scene = userCompanies(db, u"cli.bia"_s);
    const testing_support::SavedBackEditor<UserCompanies, std::vector<UsuarioEmpresaPair>> editor {"Usuários × Empresas",
        UsuariosEmpresasRegister::changedPairMessage(u"Alfa cli.bia"_s),
        [](platform::Database& db, const UserCompanies& scene) { return UsuariosEmpresasRegister(db).pairs(scene.user); },
        [](platform::Database& db, const UserCompanies& scene, const std::vector<UsuarioEmpresaPair>& listed, bool first) {
            // A takes Alfa away; B, still listing Alfa enabled, takes it away too and enables Beta.
            std::vector<std::pair<qint64, bool>> checks = flipped(listed, scene.alfa);
            if (!first)
                checks = {{scene.alfa, !listed.front().habilitada}, {scene.beta, true}};
            return testing_support::refusalOf<common::DocumentRefused>(
                [&] { EXPECT_TRUE(UsuariosEmpresasRegister(db).update(scene.user, listed, checks, kStamp).empty()); });
        },
        [](platform::Database& db, const UserCompanies& scene) { return habilitadas(db, scene); }};
    testing_support::expectTheLaterSaveRefused(db, *other, editor, scene);
}

} // namespace
