// The company rates panel saving rates another workstation (a second connection) saved since
// the panel loaded them: the later save is refused with the guard's message and writes
// nothing; read again, it goes through.
#include "ChangedMeanwhile.h"
#include "TestSession.h"

#include "registers/EmpresaAliquotasRegister.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using registers::EmpresaAliquotasRegister;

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

} // namespace
