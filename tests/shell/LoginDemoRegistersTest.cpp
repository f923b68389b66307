// A new demo database holds what the document road needs before its first document.
#include "TestSession.h"

#include "common/Configuration.h"
#include "common/RegisterChecks.h"
#include "platform/data/Database.h"
#include "platform/text/Decimal.h"
#include "shell/LoginDemoData.h"
#include "common/PasswordHash.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// Every test starts from a database that SetUp has just seeded, and reads it with plain SQL
// instead of going through the program's windows.
class LoginDemoRegisters : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Seeding takes its switch, user name and password hash from this file, so the three keys
        // must be written before seedDemoDataIfNew is called.
        const QString file = session.session().configuration().filePath;
        ASSERT_TRUE(common::GRAVAR_INI(u"Demonstracao"_s, u"Dados"_s, u"1"_s, file));
        ASSERT_TRUE(common::GRAVAR_INI(u"Demonstracao"_s, u"Usuario"_s, u"demo"_s, file));
        ASSERT_TRUE(common::GRAVAR_INI(u"Demonstracao"_s, u"Senha_Usuario"_s, common::hashPassword(u"demo1234"_s), file));
        // The date is fixed, so the seeded rows do not depend on the day the tests run. A false
        // result would mean nothing was seeded, and the tests would have no rows to look at.
        ASSERT_TRUE(shell::seedDemoDataIfNew(db(), file, QDate(2025, 3, 10)));
        // A missing row converts to 0, which the next assertion catches before a test uses it as
        // an identifier.
        company = db().scalar(u"SELECT ID_EMPRESA FROM EMPRESAS WHERE EXCLUIDO = ?"_s, { false }).toLongLong();
        ASSERT_GT(company, 0);
    }

    platform::Database& db() { return session.db(); }

    // Makes rates comparable as text: 18 and 18.0000 both become "18.00". A value that cannot be
    // read as a decimal gives "null", which matches no expected rate and so shows up plainly in
    // the failure.
    QString decimalText(const QString& sql, const QVariantList& params)
    {
        // At two places on both engines (PostgreSQL keeps the column's scale).
        const auto value = platform::Decimal::fromVariant(db().scalar(sql, params));
        return value ? value->rounded(2).toSql() : u"null"_s;
    }

    testing_support::TestSession session;
    // Stays 0 until SetUp has found the seeded company.
    qint64 company = 0;
};

TEST_F(LoginDemoRegisters, UnitsTermsNatureCollaboratorAndCertificateListsAreThere)
{
    // Exactly one live row for each unit, so a unit seeded twice fails just like a missing one.
    for (const QString& unit : { u"UN"_s, u"PC"_s, u"KG"_s, u"M"_s })
        EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM UNIDADES WHERE Unidade = ? AND EXCLUIDO = ?"_s, { unit, false }).toInt(), 1)
            << unit.toStdString();
    // Terms with zero instalments, or with none stated, drop out of this count.
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM FORMA_PGTO WHERE EXCLUIDO = ? AND Parcelas > 0"_s, { false }).toInt(), 2);
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM NATUREZA_OPERACAO WHERE NATUREZA_OPERACAO = ? AND EXCLUIDO = ?"_s,
                      { u"VENDA DE MERCADORIA"_s, false })
                  .toInt(),
        1);
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM ENTIDADE WHERE Tipo_Funcionario = ? AND EXCLUIDO = ?"_s, { true, false }).toInt(), 1);
    // The two certificate lists have only a lower bound, so adding entries to the demo data does
    // not break the test.
    EXPECT_GE(db().scalar(u"SELECT COUNT(*) FROM CERTIFICADO_MATERIAL_ENSAIO WHERE EXCLUIDO = ?"_s, { false }).toInt(), 2);
    EXPECT_GE(db().scalar(u"SELECT COUNT(*) FROM CERTIFICADO_MATERIAL_NORMA WHERE EXCLUIDO = ?"_s, { false }).toInt(), 2);
}

// Every state has an internal rate; a sale inside the state reads it from the state's pair
// with itself, while the pairs between states keep their interstate rates.
TEST_F(LoginDemoRegisters, EveryStateHasItsInternalIcmsRate)
{
    // NULL needs its own condition, because in SQL a comparison with NULL is not true and such a
    // state would slip past "<= 0".
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM ESTADOS WHERE ICMS_INTERNO IS NULL OR ICMS_INTERNO <= 0"_s).toInt(), 0);
    // Brazil's 26 states and the Federal District. The count also keeps the check above from
    // passing on an empty table.
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM ESTADOS"_s).toInt(), 27);
    EXPECT_EQ(decimalText(u"SELECT ICMS_INTERNO FROM ESTADOS WHERE UF = ?"_s, { u"SP"_s }), u"18.00"_s);
    // ESTADOS is joined twice, as O for the origin and T for the destination, so the first
    // parameter is where the goods leave and the second where they arrive.
    const QString pair = u"SELECT D.ICMS_INTER_ESTADUAL FROM ESTADOS_ALIQ_DESTINO D JOIN ESTADOS O ON O.ID_ESTADO = D.ID_ESTADO_ORIGEM "
                         "JOIN ESTADOS T ON T.ID_ESTADO = D.ID_ESTADO_DESTINO WHERE O.UF = ? AND T.UF = ?"_s;
    // Two pairs of a state with itself and two between states. SP to SP must give 18.00, the same
    // as the ICMS_INTERNO read above, while SP to MG gives 12.00 and SP to BA 7.00.
    const struct {
        QString from, to, rate;
    } cases[] = { { u"SP"_s, u"SP"_s, u"18.00"_s }, { u"BA"_s, u"BA"_s, u"20.50"_s }, { u"SP"_s, u"MG"_s, u"12.00"_s },
        { u"SP"_s, u"BA"_s, u"7.00"_s } };
    for (const auto& c : cases)
        EXPECT_EQ(decimalText(pair, { c.from, c.to }), c.rate) << c.from.toStdString() << "->" << c.to.toStdString();
}

// The sales inside and outside the state and the purchase bill, and give an item its origin
// and the four CSTs; each destination has its model with its default CFOP.
TEST_F(LoginDemoRegisters, CfopRowsCarryTheirDefaultsAndEachModelItsCfop)
{
    // One expected code serves both PIS and COFINS. The two sales share their codes, while the
    // purchase 1101 differs in IPI (00 against 50) and in PIS and COFINS (50 against 01).
    const struct {
        QString cfop, icms, ipi, pisCofins;
    } cases[] = { { u"5101"_s, u"00"_s, u"50"_s, u"01"_s }, { u"6101"_s, u"00"_s, u"50"_s, u"01"_s }, { u"1101"_s, u"00"_s, u"00"_s, u"50"_s } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cfop.toStdString());
        // These are inner joins, so a CFOP with even one default left unset or pointing nowhere
        // yields no row. The assertion on the row therefore also proves that all the references
        // resolve.
        const auto row = db().selectOne(
            u"SELECT C.Gera_Receita, O.COD_ORIGEM, I.COD_CST_ICMS, I.ID_CRT, P.COD_CST_IPI, S.COD_CST_PIS, F.COD_CST_COFINS, L.COD "
            "FROM CFOP C JOIN CELI L ON L.ID_CELI = C.ID_CELI JOIN ORIGEM O ON O.ID_ORIGEM = C.ID_ORIGEM JOIN CST_ICMS I ON I.ID_CST_ICMS = C.ID_CST_ICMS "
            "JOIN CST_IPI P ON P.ID_CST_IPI = C.ID_CST_IPI JOIN CST_PIS S ON S.ID_CST_PIS = C.ID_CST_PIS "
            "JOIN CST_COFINS F ON F.ID_CST_COFINS = C.ID_CST_COFINS WHERE C.CFOP = ? AND C.EXCLUIDO = ?"_s,
            { c.cfop, false });
        ASSERT_TRUE(row);
        EXPECT_TRUE(row->flag(u"Gera_Receita"_s));
        EXPECT_EQ(row->text(u"COD_ORIGEM"_s), u"0"_s);
        EXPECT_EQ(row->text(u"COD_CST_ICMS"_s), c.icms);
        EXPECT_EQ(row->int64(u"ID_CRT"_s), 3) << "the company's regime";
        EXPECT_EQ(row->text(u"COD_CST_IPI"_s), c.ipi);
        EXPECT_EQ(row->text(u"COD_CST_PIS"_s), c.pisCofins);
        EXPECT_EQ(row->text(u"COD_CST_COFINS"_s), c.pisCofins);
        EXPECT_EQ(row->text(u"COD"_s), u"999"_s) << "the IPI framework code an item needs";
    }
    // The regime is read again through the company's own partner row and must be the same 3 that
    // the CST row of each CFOP carries. If one side changes alone, one of the two checks fails.
    EXPECT_EQ(db().scalar(u"SELECT E.ID_CRT FROM EMPRESAS M JOIN ENTIDADE E ON E.ID_ENTIDADE = M.ID_ENTIDADE WHERE M.ID_EMPRESA = ?"_s,
                      { company })
                  .toLongLong(),
        3);

    // The join drops a model whose default CFOP is missing, and the ordering by destination makes
    // the list below predictable.
    platform::Query models = db().select(u"SELECT M.DESTINO_OPERACAO, M.NATUREZA_OPERACAO, C.CFOP FROM NOTA_FISCAL_SAIDA_MODELOS M "
                                         "JOIN CFOP C ON C.ID_CFOP = M.ID_CFOP_PADRAO WHERE M.ID_EMPRESA = ? AND M.EXCLUIDO = ? "
                                         "ORDER BY M.DESTINO_OPERACAO"_s,
        { company, false });
    QStringList seen;
    // Only the first character of the destination is kept, so a text such as "1 - Operação
    // interna" with CFOP 5101 becomes "1:5101:VENDA DE MERCADORIA".
    while (models.next())
        seen << models.text(u"DESTINO_OPERACAO"_s).left(1) + u":"_s + models.text(u"CFOP"_s) + u":"_s + models.text(u"NATUREZA_OPERACAO"_s);
    // Comparing the whole list also catches a third model or a destination seeded twice.
    EXPECT_EQ(seen, (QStringList { u"1:5101:VENDA DE MERCADORIA"_s, u"2:6101:VENDA DE MERCADORIA"_s }));
}

// The demo user approves supplier quotations; the seeded warehouse is the demo company's, so
// its stock reports see it.
TEST_F(LoginDemoRegisters, TheDemoUserMayApproveAndTheMainWarehouseIsTheCompanys)
{
    const qint64 user = db().scalar(u"SELECT ID_USUARIO FROM USUARIOS WHERE Usuario = ?"_s, { u"demo"_s }).toLongLong();
    EXPECT_TRUE(db().scalar(u"SELECT Aprovar_Cotacao FROM USUARIOS WHERE ID_USUARIO = ?"_s, { user }).toBool());
    // The amount is passed as Brazilian text: "25.000,00" is twenty-five thousand. The flag alone
    // is not enough, since this function must also accept the amount for the user.
    EXPECT_TRUE(common::COTACAO_DENTRO_LIMITE_APROVACAO(db(), user, 0, u"25.000,00"_s));
    EXPECT_EQ(db().scalar(u"SELECT ID_EMPRESA FROM ESTOQUE_DEPOSITOS WHERE Nome_Deposito = ? AND EXCLUIDO = ?"_s, { u"Principal"_s, false })
                  .toLongLong(),
        company);
}

// A slip can be issued at once: the demo bank (Banco do Brasil's code) holds one account with
// its number, digit and nickname, and the account one agreement with its number, all written
// by the demo installation.
TEST_F(LoginDemoRegisters, ABankAccountAndAgreementServeTheSlips)
{
    // The joins walk from bank to account to agreement, so a missing link gives no row at all.
    // USUARIO_CADASTRO exists in all three tables and gets an alias from each, without which the
    // three stamps could not be read apart by name.
    const auto row = db().selectOne(
        u"SELECT B.COD, B.BANCO, B.USUARIO_CADASTRO AS BANCO_POR, A.Agencia, A.Agencia_Digito, A.Conta, A.Conta_Digito, A.Apelido_Conta, "
        "A.USUARIO_CADASTRO AS CONTA_POR, C.ConvenioNumero, C.ID_BANCO AS BANCO_DO_CONVENIO, C.ConvenioApiId, C.USUARIO_CADASTRO AS CONVENIO_POR "
        "FROM BANCOS B JOIN BANCOS_CONTAS A ON A.ID_BANCO = B.ID_BANCO JOIN BANCOS_CONTAS_CONVENIOS C ON C.ID_BANCO_CONTA = A.ID_BANCO_CONTA "
        "WHERE B.EXCLUIDO = ? AND A.EXCLUIDO = ? AND C.EXCLUIDO = ?"_s,
        { false, false, false });
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text(u"COD"_s), u"001"_s);
    EXPECT_EQ(row->text(u"BANCO"_s), u"BANCO DO BRASIL S.A. - DEMONSTRACAO"_s);
    EXPECT_EQ(row->text(u"Agencia"_s) + u"-"_s + row->text(u"Agencia_Digito"_s), u"1234-3"_s);
    EXPECT_EQ(row->text(u"Conta"_s) + u"-"_s + row->text(u"Conta_Digito"_s), u"12345-5"_s);
    EXPECT_EQ(row->text(u"Apelido_Conta"_s), u"CONTA DE DEMONSTRACAO"_s);
    EXPECT_EQ(row->text(u"ConvenioNumero"_s), u"1234567"_s);
    // The agreement stores its own ID_BANCO beside the link to the account. The joins do not use
    // that column, so it needs a check of its own.
    EXPECT_GT(row->int64(u"BANCO_DO_CONVENIO"_s), 0);
    EXPECT_TRUE(row->text(u"ConvenioApiId"_s).isEmpty()) << "no credential under the public demo key";
    for (const QString& by : { u"BANCO_POR"_s, u"CONTA_POR"_s, u"CONVENIO_POR"_s })
        EXPECT_EQ(row->text(by), u"DEMONSTRACAO"_s) << by.toStdString();
    // Counted without the EXCLUIDO filter, so an agreement marked as deleted would show here
    // though the query above skips it.
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM BANCOS_CONTAS_CONVENIOS"_s).toInt(), 1);
}

} // namespace
