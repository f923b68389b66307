/*
 * Checks the data side of the business-group, company and company-rate registers against a test
 * database, without any window. Each test gets a fresh fixture whose session owns the database,
 * and the register objects are built over that same connection. The group test saves through the
 * generic frame data, then uses the two group registers to list, join and remove companies,
 * because a group can be deleted once its last membership is gone. The company tests cover the
 * outcomes of an addition, and the round trip of the rates from typed text to row and back.
 */
#include "registers/EmpresaAliquotasRegister.h"
#include "registers/EmpresasRegister.h"
#include "registers/GrupoEmpresarialRegister.h"
#include "registers/GrupoEmpresasRegister.h"

#include "TestSession.h"

#include "common/RegisterFrameData.h"
#include "platform/data/DatabaseError.h"

#include <gtest/gtest.h>

using namespace registers;
using namespace Qt::StringLiterals;

namespace {

class GeneralRegisterData : public ::testing::Test {
protected:
    testing_support::TestSession m_session;
    platform::Database& db() { return m_session.db(); }
    // One fixed creation stamp for the whole fixture, so a test can compare the stored user and
    // date with known values.
    const common::AuditStamp m_created{QDate(2024, 3, 15), QTime(9, 30, 5), u"ANA"_s};

    // A company is two rows: the partner in ENTIDADE carries the name and CNPJ, and EMPRESAS
    // points to it. The partner goes in first because its key is needed for the second row. The id
    // returned is that of EMPRESAS, not of the partner.
    qint64 addCompany(const QString& razaoSocial, const QString& cnpj)
    {
        const qint64 entidade = db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s,
                                            {{u"RazaoSocial"_s, razaoSocial}, {u"CNPJ"_s, cnpj}});
        return db().insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, {{u"ID_ENTIDADE"_s, entidade}});
    }
};

} // namespace

// The business-group window writes through the register frame's data with the creation
// stamp only and deletes outright; the members' foreign key refuses a group with companies.
TEST_F(GeneralRegisterData, AGroupKeepsItsCreationStampOnlyAndIsNotDeletedWhileItHasCompanies)
{
    common::RegisterFrameData groups(db(), u"GRUPOS_EMPRESAS"_s, u"ID_GRUPO"_s, common::AuditColumns::CreationOnly);
    GrupoEmpresarialRegister reads(db());
    GrupoEmpresasRegister members(db());
    const common::AuditStamp& created = m_created;
    const qint64 group = groups.save(0, {{u"Descricao_Grupo"_s, u"Grupo Sul"_s}}, created);
    const qint64 other = groups.save(0, {{u"Descricao_Grupo"_s, u"Grupo Norte"_s}}, created);
    const platform::ColumnValues renamed {{u"Descricao_Grupo"_s, u"Grupo Sul e Sudeste"_s}};
    // Taken from the row before the rename is saved, because the save below is handed both the new
    // values and the record as it was loaded.
    const common::LoadedRecord loaded = common::LoadedRecord::of(*groups.row(group), renamed);
    // The stamp passed here differs from the creation stamp in date, time and user, so an update
    // that wrote it to the creation columns would show up in the next checks.
    EXPECT_EQ(groups.save(group, renamed, {QDate(2024, 4, 1), QTime(8, 0), u"RUI"_s}, {}, loaded), group);
    const auto row = db().selectOne(u"SELECT * FROM GRUPOS_EMPRESAS WHERE ID_GRUPO = ?"_s, {group});
    EXPECT_EQ(row->text(u"Descricao_Grupo"_s), u"Grupo Sul e Sudeste"_s);
    EXPECT_EQ(row->text(u"USUARIO_CADASTRO"_s), u"ANA"_s) << "an update leaves the creation stamp";
    EXPECT_EQ(row->date(u"DATA_CADASTRO"_s), QDate(2024, 3, 15));
    // The second group inserted comes first because "Grupo Norte" sorts before "Grupo Sul e
    // Sudeste". In id order the other group would lead.
    EXPECT_EQ(reads.list().front().id, other) << "by description";

    // The CNPJ has 13 digits, as when a leading zero was lost. The list must pad it to 14 before
    // punctuating it, giving 01.234.567/0001-89.
    const qint64 company = addCompany(u"Metalúrgica Alfa"_s, u"1234567000189"_s);
    EXPECT_EQ(members.add(group, company, m_created), GrupoEmpresasRegister::Addition::Added);
    EXPECT_EQ(members.add(group, company, m_created), GrupoEmpresasRegister::Addition::AlreadyMember);
    EXPECT_EQ(members.add(other, company, m_created), GrupoEmpresasRegister::Addition::Added);
    // Both ids are positive, so their sum plus 100 is larger than either and names no group.
    EXPECT_EQ(members.add(group + other + 100, company, m_created), GrupoEmpresasRegister::Addition::NoGroup);
    EXPECT_EQ(members.add(group, company + 100, m_created), GrupoEmpresasRegister::Addition::NoCompany);

    const auto list = members.list(group);
    ASSERT_EQ(list.size(), 1U);
    EXPECT_EQ(list[0].razaoSocial, u"Metalúrgica Alfa"_s);
    EXPECT_EQ(list[0].cnpj, u"01.234.567/0001-89"_s);

    // The company is still a member at this point, so the foreign key refuses the delete. The cast
    // discards the return value, as the exception is what counts here.
    EXPECT_THROW(static_cast<void>(groups.remove(group)), platform::DatabaseError);
    EXPECT_TRUE(groups.row(group));
    EXPECT_EQ(reads.companyCount(group), 1);

    // The membership goes by its own id, not by the company's. A second removal finds no row and
    // answers false instead of throwing, and the group delete below behaves the same way.
    ASSERT_TRUE(members.remove(list[0].id));
    EXPECT_FALSE(members.remove(list[0].id));
    EXPECT_EQ(reads.companyCount(group), 0);
    EXPECT_TRUE(groups.remove(group));
    EXPECT_FALSE(groups.remove(group)) << "already gone";
    EXPECT_FALSE(groups.row(group));
    EXPECT_EQ(members.list(other).size(), 1U) << "another group's companies are not touched";
}

// The company add holds the partner's row as the partner delete does, and a deleted partner
// never becomes a company.
TEST_F(GeneralRegisterData, ACompanyIsAddedOnceAndNeverForADeletedPartner)
{
    EmpresasRegister companies(db());
    // EXCLUIDO marks a partner as deleted while its row stays in the table, so finding the id is
    // not enough for the company add to accept it.
    const qint64 deleted = db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, {{u"RazaoSocial"_s, u"EXCLUIDA"_s}, {u"EXCLUIDO"_s, true}});
    const qint64 live = db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, {{u"RazaoSocial"_s, u"VIVA"_s}, {u"EXCLUIDO"_s, false}});

    EXPECT_EQ(companies.add(deleted, m_created).outcome, AddEmpresaOutcome::NoPartner);
    EXPECT_EQ(companies.add(live + deleted + 100, m_created).outcome, AddEmpresaOutcome::NoPartner);
    const AddEmpresaResult added = companies.add(live, m_created);
    EXPECT_EQ(added.outcome, AddEmpresaOutcome::Added);
    EXPECT_EQ(companies.add(live, m_created).outcome, AddEmpresaOutcome::AlreadyRegistered);
    // Of the four attempts one was accepted, so a refused addition must leave no row behind.
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM EMPRESAS"_s).toLongLong(), 1);
    EXPECT_EQ(db().scalar(u"SELECT ID_ENTIDADE FROM EMPRESAS"_s).toLongLong(), live);
    EXPECT_FALSE(db().scalar(u"SELECT EXCLUIDO FROM ENTIDADE WHERE ID_ENTIDADE = ?"_s, {live}).toBool());
}

TEST_F(GeneralRegisterData, CompanyRatesRoundTripAndAnEmptyCreditIsNull)
{
    EmpresaAliquotasRegister reg(db());
    const qint64 company = addCompany(u"Alfa"_s, u"11222333000181"_s);
    // The texts go in by position: PIS, COFINS, PIS ST, COFINS ST, logo path and ICMS credit.
    const auto typed = checkEmpresaAliquotas({u"1,65"_s, u"7,6"_s, u"0,65"_s, u"3"_s, u"/logos/alfa.png"_s, u"1,2345"_s});
    ASSERT_TRUE(typed.aliquotas);
    reg.save(company, *typed.aliquotas, reg.load(company)->loaded);
    const auto loaded = reg.load(company);
    ASSERT_TRUE(loaded);
    const auto texts = aliquotasTexts(*loaded);
    EXPECT_EQ(texts.aliqPis, u"1,65"_s);
    EXPECT_EQ(texts.aliqCofins, u"7,6"_s);
    EXPECT_EQ(texts.aliqPisSt, u"0,65"_s);
    EXPECT_EQ(texts.aliqCofinsSt, u"3"_s);
    EXPECT_EQ(texts.caminhoLogo, u"/logos/alfa.png"_s);
    EXPECT_EQ(texts.creditoIcmsSimples, u"1,2345"_s);

    // Saving the empty boxes over the filled row shows that old values are cleared: the PIS rate
    // falls back to zero, while the credit and the logo path become null.
    reg.save(company, *checkEmpresaAliquotas({}).aliquotas, loaded->loaded);
    const auto row = db().selectOne(u"SELECT * FROM EMPRESAS WHERE ID_EMPRESA = ?"_s, {company});
    EXPECT_TRUE(row->decimal(u"ALIQ_PIS"_s).isZero());
    EXPECT_TRUE(row->isNull(u"CREDITO_ICMS_SIMPLES"_s));
    EXPECT_TRUE(row->isNull(u"CAMINHO_LOGO"_s));
    EXPECT_TRUE(row->isNull(u"DATA_ULT_ALT"_s)) << "the rates panel writes no audit column";
    // The rates and the loaded record are both valid ones. The company id is what matches no row,
    // so the save is refused with an exception.
    EXPECT_THROW(reg.save(company + 100, *typed.aliquotas, reg.load(company)->loaded), common::DocumentRefused);
}
