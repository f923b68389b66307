/*
 * Runs the NCM tax situation step of an invoice item against a test database and checks the texts
 * it fills in, the boxes it paints and the messages it returns. The fixture seeds states, NCM
 * codes, exception rows and three customers; a case then picks a customer, sets RJ's calculation
 * method and hands its boxes to DESCOBRIR_ALIQUOTAS_ICMS_SITUACOES with lookups bound to that
 * customer. The cases of the table share one database, so each writes its method before the step
 * runs. A second test covers the refusals that end the step early.
 */
#include "FullSchema.h"
#include "InvoiceItemTaxTestSupport.h"
#include "SchemaFixture.h"
#include "TestDatabase.h"

#include "invoicing/InvoiceItemIcmsSituation.h"
#include "invoicing/InvoiceItemStDatabaseLookups.h"
#include "platform/data/Database.h"
#include "platform/text/Decimal.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using schema_fixture::decimal;
using namespace invoicing;
using namespace invoicing::test;
using SituationIcon = InvoiceItemMessage::Icon;

// The company in SP sells to customers in RJ and SP; NCM 84714900 is subject to ICMS-ST in
// both states through its exceptions, 73181500 nowhere.
class InvoiceItemIcmsSituationTest : public testing::Test {
public:
    // States and NCM codes come first because the exception and address rows store their ids. The
    // body can already use db(): m_database, though declared last, is initialised before the body
    // starts.
    InvoiceItemIcmsSituationTest()
    {
        m_sp = state(u"SP"_s);
        m_rj = state(u"RJ"_s);
        const qint64 ncm = ncmCode(u"84714900"_s);
        ncmCode(u"73181500"_s);
        // Both states get the same rates, so a difference between the SP and RJ cases comes from
        // the customer's state and not from the figures. The three margins differ (40, 50 and
        // 60.25), which lets the MVA box show which column was read.
        for (const qint64 st : { m_rj, m_sp })
            db().insert(u"NCM_EXCECOES_ESTADO"_s, u"ID_NCM_EXCECAO"_s,
                { { u"ID_NCM"_s, ncm }, { u"ID_ESTADO"_s, st }, { u"ST"_s, true }, { u"ICMS_INTERNO"_s, schema_fixture::dec("18") },
                    { u"ICMS_RED_BC"_s, schema_fixture::dec("4.5") }, { u"ICMS_MVA"_s, schema_fixture::dec("40") }, { u"ICMS_MVA_AJUSTADA"_s, schema_fixture::dec("50") },
                    { u"ICMS_MVA_AJUSTADA_4"_s, schema_fixture::dec("60.25") }, { u"ICMS_ST_RED_BC"_s, schema_fixture::dec("5") }, { u"FECP"_s, schema_fixture::dec("2") },
                    { u"ICMS_INTER_ESTADUAL"_s, schema_fixture::dec("12") }, { u"EXCLUIDO"_s, false } });
        m_customerRj = customer(m_rj);
        m_customerSp = customer(m_sp);
        m_withoutAddress = customer(0);
    }

    platform::Database& db() { return m_database.db(); }

    qint64 state(const QString& uf)
    {
        // MIN without a match gives NULL, which toLongLong turns into 0, so 0 means the row has
        // still to be inserted. A state already in the table keeps its id.
        const qint64 id = db().scalar(u"SELECT MIN(ID_ESTADO) FROM ESTADOS WHERE UF = ?"_s, { uf }).toLongLong();
        return id != 0 ? id : db().insert(u"ESTADOS"_s, u"ID_ESTADO"_s, { { u"UF"_s, uf } });
    }

    qint64 ncmCode(const QString& code)
    {
        const qint64 id = db().scalar(u"SELECT MIN(ID_NCM) FROM NCM WHERE NCM = ?"_s, { code }).toLongLong();
        return id != 0 ? id : db().insert(u"NCM"_s, u"ID_NCM"_s, { { u"NCM"_s, code } });
    }

    qint64 customer(qint64 idEstado)
    {
        const qint64 id = db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, { { u"RazaoSocial"_s, u"Cliente"_s } });
        // The state hangs on the main address alone; with 0 the customer exists but has no address
        // to take a UF from.
        if (idEstado)
            db().insert(u"ENTIDADE_ENDERECO"_s, u"ID_ENTIDADE_END"_s,
                { { u"ID_ENTIDADE"_s, id }, { u"TIPO_END"_s, u"Principal"_s }, { u"ID_ESTADO"_s, idEstado }, { u"EXCLUIDO"_s, false } });
        return id;
    }

    // Changes RJ's row alone, whichever customer the case uses. An empty text is written too,
    // which clears the method left by the case before.
    void method(const QString& tipo) { db().execute(u"UPDATE ESTADOS SET TIPO_CALC_ST = ? WHERE ID_ESTADO = ?"_s, { tipo, m_rj }); }

    // These stay public because the case table forms pointers such as
    // &InvoiceItemIcmsSituationTest::m_customerRj inside the derived test class, which C++ refuses
    // for a protected member named through its base.
    qint64 m_sp = 0;
    qint64 m_rj = 0;
    qint64 m_customerRj = 0;
    qint64 m_customerSp = 0;
    qint64 m_withoutAddress = 0;
    testing_support::TestDatabase m_database { testing_support::fullSchemaTemplate() };
};

TEST_F(InvoiceItemIcmsSituationTest, PathsRatesAndMessages)
{
    const InvoiceItemMessage ncmNotice { u"Alíquotas por NCM detectadas."_s, u" "_s, SituationIcon::Information };
    // Lists are compared whole, so the order of the names counts. The MVA box is absent here: a
    // final consumer's case leaves it at "typed".
    const QStringList finalPainted
        = { u"txt_IPI"_s, u"txt_PercentReducao"_s, u"txt_ICMS"_s, u"txt_aliquota_Red_ST"_s, u"txt_ICMSSubs"_s, u"txt_aliq_fcp"_s };
    const QStringList mvaPainted = { u"txt_IPI"_s, u"txt_PercentReducao"_s, u"txt_ICMS"_s, u"txt_aliquota_MVA_ST"_s,
        u"txt_aliquota_Red_ST"_s, u"txt_ICMSSubs"_s, u"txt_aliq_fcp"_s };
    // The last words of the notice name the margin taken, so kind and mvaBox must agree within a
    // case: "MVA AJUSTADA 4%." belongs with 60,25.
    auto mva = [&](const char* kind) {
        return std::vector<InvoiceItemMessage> { ncmNotice, ncmNotice,
            { u"NOTA FISCAL COM SUBSTITUIÇÃO TRIBUTÁRIA. COM CÁLCULO POR ACRÉSCIMO DE MVA. "_s + QString::fromUtf8(kind),
                u"Informativo S.T."_s, SituationIcon::Information } };
    };
    const struct {
        const char* name;
        const char* consumer;
        qint64 InvoiceItemIcmsSituationTest::*customer;
        bool contributor;
        const char* crt;
        const char* origin;
        // The method is matched with its exact case: "convencional" still paints and fills the
        // rates, but the third message, which names the calculation, does not come.
        const char* tipo;
        QStringList painted;
        // For a normal sale to RJ under CRT 3, origin 2 gives 60,25 and origin 0 gives 50; under
        // CRT 1, or within SP, the original 40 is used. "typed" means that the step left the box
        // alone.
        const char* mvaBox;
        std::vector<InvoiceItemMessage> messages;
    } cases[] = {
        { "final, Convencional", "1 - Consumidor Final", &InvoiceItemIcmsSituationTest::m_customerRj, true, "3", "0", "Convencional",
            finalPainted, "typed",
            { ncmNotice, ncmNotice,
                { u"NOTA FISCAL COM SUBSTITUIÇÃO TRIBUTÁRIA. COM CÁLCULO POR DIFERENÇA DE ALIQUOTA. CALCULO CONVENCIONAL DE ST"_s,
                    u"Informativo"_s, SituationIcon::Information } } },
        { "final, Convenio 52/17", "1 - Consumidor Final", &InvoiceItemIcmsSituationTest::m_customerRj, true, "3", "0", "Convenio 52/17",
            finalPainted, "typed",
            { ncmNotice, ncmNotice,
                { u"NOTA FISCAL COM SUBSTITUIÇÃO TRIBUTÁRIA. COM CÁLCULO POR DIFERENÇA DE ALIQUOTA. CALCULO DE ST DE ACORDO COM O CONVÊNIO 52/17."_s,
                    u"Informativo"_s, SituationIcon::Information } } },
        { "final, unknown method", "1 - Consumidor Final", &InvoiceItemIcmsSituationTest::m_customerRj, true, "3", "0", "convencional",
            finalPainted, "typed", { ncmNotice, ncmNotice } },
        { "final, same state", "1 - Consumidor Final", &InvoiceItemIcmsSituationTest::m_customerSp, true, "3", "0", "Convencional", {},
            "typed", { ncmNotice, ncmNotice } },
        { "normal, same state", "0 - Normal", &InvoiceItemIcmsSituationTest::m_customerSp, true, "3", "2", "", mvaPainted, "40",
            mva("MVA ORIGINAL.") },
        { "normal, other state, foreign goods", "0 - Normal", &InvoiceItemIcmsSituationTest::m_customerRj, true, "3", "2", "", mvaPainted,
            "60,25", mva("MVA AJUSTADA 4%.") },
        { "normal, other state, domestic goods", "0 - Normal", &InvoiceItemIcmsSituationTest::m_customerRj, true, "3", "0", "", mvaPainted,
            "50", mva("MVA AJUSTADA.") },
        { "normal, other state, Simples", "0 - Normal", &InvoiceItemIcmsSituationTest::m_customerRj, true, "1", "2", "", mvaPainted, "40",
            mva("MVA ORIGINAL.") },
        { "no contributor", "0 - Normal", &InvoiceItemIcmsSituationTest::m_customerRj, false, "3", "2", "", {}, "typed",
            { ncmNotice, ncmNotice } },
        { "empty consumer combo", "", &InvoiceItemIcmsSituationTest::m_customerRj, true, "3", "2", "", {}, "typed",
            { ncmNotice, ncmNotice } },
        { "no main address", "0 - Normal", &InvoiceItemIcmsSituationTest::m_withoutAddress, true, "3", "2", "", {}, "typed",
            { { u"UF NÃO encontrada."_s, u"ATENÇÃO"_s, SituationIcon::Warning } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        method(QString::fromUtf8(c.tipo));
        // Only the leading digit of the CRT text varies, and the words after it are made up, so
        // the results hang on the code in front. The ICMS 7 and the "typed" margin are there to
        // show whether the step overwrote them.
        InvoiceItemTaxBoxes b = emptyItem({ BOX(txt_ICMS, "7"), BOX(txt_aliquota_MVA_ST, "typed"),
            { &InvoiceItemTaxBoxes::cbo_consumidor_final, QString::fromUtf8(c.consumer) },
            { &InvoiceItemTaxBoxes::cbo_CRT, QString::fromLatin1(c.crt) + u" - CRT"_s } });
        b.Cliente_Contribuinte_ICMS = c.contributor;
        // Built anew for each case, since the lookups are tied to one customer.
        InvoiceItemStDatabaseLookups lookups(db(), this->*c.customer);
        const auto out = InvoiceItemIcmsSituation::DESCOBRIR_ALIQUOTAS_ICMS_SITUACOES(
            db(), lookups, b, QString::fromLatin1(c.origin) + u" - Origem"_s);
        // Holds even for the customer without an address: the colours are reset before the missing
        // UF ends the step.
        EXPECT_TRUE(out.coloursReset);
        EXPECT_EQ(out.painted, c.painted);
        EXPECT_EQ(out.messages, c.messages);
        EXPECT_EQ(b.txt_aliquota_MVA_ST, QString::fromUtf8(c.mvaBox));
        // Nothing painted goes with nothing filled in, so the 7 typed before must still be there,
        // even where the NCM notices were given.
        if (c.painted.isEmpty()) {
            EXPECT_EQ(b.txt_ICMS, u"7"_s);
        } else {
            // The texts come from the exception row, with a decimal comma and no padding: 4.5
            // shows as 4,5 and 12 as 12. The SP customer's normal sale gets the interstate 12 as
            // well.
            EXPECT_EQ(b.txt_ICMS, u"12"_s);
            EXPECT_EQ(b.txt_PercentReducao, u"4,5"_s);
            EXPECT_EQ(b.txt_aliq_fcp, u"2"_s);
            EXPECT_EQ(b.txt_ICMSSubs, u"18"_s);
            EXPECT_EQ(b.txt_aliquota_Red_ST, u"5"_s);
        }
    }
}

TEST_F(InvoiceItemIcmsSituationTest, RefusalsBeforeAnyLookup)
{
    InvoiceItemStDatabaseLookups lookups(db(), m_customerRj);
    InvoiceItemTaxBoxes industrial = emptyItem({ BOX(cbo_consumidor_final, "0 - Normal") });
    // This flag ends the step before the colours are reset, hence the false coloursReset below and
    // a single message.
    industrial.chk_NFe_Destinada_Industrializacao = true;
    auto out = InvoiceItemIcmsSituation::DESCOBRIR_ALIQUOTAS_ICMS_SITUACOES(db(), lookups, industrial, u"0"_s);
    EXPECT_FALSE(out.coloursReset);
    EXPECT_EQ(out.messages,
        (std::vector<InvoiceItemMessage> {
            { u"NOTA FISCAL NÃO SUJEITA A SUBSTITUIÇÃO TRIBUTÁRIA."_s, u"Informativo S.T."_s, SituationIcon::Information } }));

    // Here the state is looked up before the NCM is refused, so UF_Cliente is filled while the
    // ICMS rate stays as typed.
    InvoiceItemTaxBoxes unknown = emptyItem({ BOX(cbo_consumidor_final, "0 - Normal"), BOX(cbo_NCM, "99999999"), BOX(txt_ICMS, "7") });
    unknown.Cliente_Contribuinte_ICMS = true;
    out = InvoiceItemIcmsSituation::DESCOBRIR_ALIQUOTAS_ICMS_SITUACOES(db(), lookups, unknown, u"0"_s);
    EXPECT_TRUE(out.coloursReset);
    EXPECT_EQ(out.messages, (std::vector<InvoiceItemMessage> { { u"NCM NÃO ENCONTRADO."_s, u"Informativo S.T."_s, SituationIcon::Error } }));
    EXPECT_EQ(unknown.txt_ICMS, u"7"_s);
    EXPECT_EQ(unknown.UF_Cliente, u"RJ"_s);
    // Pins the length of the reset list; a box added to that list or taken from it changes this
    // count.
    EXPECT_EQ(InvoiceItemIcmsSituation::LIMPAR_COR_ALIQUOTAS_ICMS_SITUACOES().size(), 37);
}

} // namespace
