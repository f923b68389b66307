// The invoice models a new invoice is created from, read and kept per company, on both engines.
#include "ColumnOverrides.h"
#include "FaultInjection.h"
#include "FullSchema.h"
#include "TestDatabase.h"

#include "common/RegisterFrameData.h"
#include "invoicing/InvoiceModels.h"
#include "platform/data/DatabaseError.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Every test builds its own database from the full schema template, so the models and defaults one
// test writes are gone before the next one starts.
class InvoiceModelsTest : public ::testing::Test {
protected:
    platform::Database& db() { return m_database.db(); }

    // Writes the row directly, without the save path under test, so a test can set up states such
    // as a deleted default. What is passed in more wins over the three columns given here,
    // EXCLUIDO included, and the new row's key is returned.
    qint64 model(qint64 company, const QString& name, const platform::ColumnValues& more = {})
    {
        platform::ColumnValues values{{u"ID_EMPRESA"_s, company}, {u"Nome_Modelo"_s, name}, {u"EXCLUIDO"_s, false}};
        return db().insert(u"NOTA_FISCAL_SAIDA_MODELOS"_s, u"ID_MODELO_NFe"_s, invoicing_testing::overriding(values, more));
    }
    bool isDefault(qint64 id)
    {
        // A NULL in PADRAO turns into false here, so a model written without the tick counts as
        // not being the default.
        return db().scalar(u"SELECT PADRAO FROM NOTA_FISCAL_SAIDA_MODELOS WHERE ID_MODELO_NFe = ?"_s, {id}).toBool();
    }
    // The save of the models window: the row and, when ticked as default, the clearing of the
    // company's other defaults, in one transaction.
    qint64 save(qint64 company, qint64 key, const QString& name, bool padrao)
    {
        // The owner ties the save to one company: the row is sought and written under that
        // ID_EMPRESA.
        common::RegisterFrameData data(db(), u"NOTA_FISCAL_SAIDA_MODELOS"_s, u"ID_MODELO_NFe"_s,
                                       common::RegisterOwner{u"ID_EMPRESA"_s, company});
        // What the window loaded of the model it saves back.
        const common::LoadedRecord loaded
            = key == 0 ? common::LoadedRecord() : common::LoadedRecord::of(*data.row(key), {u"Nome_Modelo"_s, u"PADRAO"_s});
        // The callback takes the key from its argument because a new model (key 0) has none until
        // its row is written. An existing key must belong to the company, as its row is read and
        // dereferenced above without a check.
        return data.save(key, {{u"Nome_Modelo"_s, name}, {u"PADRAO"_s, padrao}}, {QDate(2024, 3, 15), QTime(10, 0), u"ana"_s},
                         [company, padrao](platform::Database& db, qint64 saved, bool) {
                             // Without the tick nothing is cleared; otherwise saving an ordinary
                             // model would take the default away from the one that holds it.
                             if (padrao)
                                 invoicing::keepOnlyDefaultModel(db, company, saved);
                         },
                         loaded);
    }

    testing_support::TestDatabase m_database{testing_support::fullSchemaTemplate()};
    const qint64 empresaA = 1;
    const qint64 empresaB = 2;
};

TEST_F(InvoiceModelsTest, TheCompanySeesItsOwnLiveModelsOnly)
{
    // VENDA is written before BONIFICACAO and expected after it, so the list has to come in name
    // order and not in the order of the keys.
    model(empresaA, u"VENDA"_s);
    model(empresaA, u"BONIFICACAO"_s);
    // Deleted and still ticked as default: this row would show up in both the list and the
    // default's name if either query forgot EXCLUIDO.
    model(empresaA, u"ANTIGO"_s, {{u"EXCLUIDO"_s, true}, {u"PADRAO"_s, true}});
    model(empresaB, u"EXPORTACAO"_s, {{u"PADRAO"_s, true}});

    EXPECT_EQ(invoicing::liveModelNames(db(), empresaA), QStringList({u"BONIFICACAO"_s, u"VENDA"_s}));
    // Company A has live models but none ticked, so the answer is an empty name and not the first
    // model of the list.
    EXPECT_EQ(invoicing::defaultModelName(db(), empresaA), QString()) << "a deleted default and another company's do not count";
    EXPECT_EQ(invoicing::defaultModelName(db(), empresaB), u"EXPORTACAO"_s);

    struct Case {
        const char* name;
        bool found;
    };
    // The name must match in its case as well, whichever engine runs the test: "venda" finds
    // nothing although VENDA is live. ANTIGO fails for being deleted, EXPORTACAO for being the
    // other company's.
    for (const Case& c : {Case{"VENDA", true}, Case{"venda", false}, Case{"ANTIGO", false}, Case{"EXPORTACAO", false}, Case{"", false}})
        EXPECT_EQ(invoicing::findLiveModelByName(db(), empresaA, QString::fromUtf8(c.name)).has_value(), c.found) << c.name;
}

TEST_F(InvoiceModelsTest, AModelFoundByNameCarriesTheColumnsANewInvoiceTakes)
{
    // The texts carry trailing spaces, accents and an apostrophe on purpose: each must come back
    // exactly as stored, so a trim or a badly quoted value on the way fails the comparisons below.
    const qint64 first = model(empresaA, u"VENDA"_s,
        {{u"SERIE"_s, 3}, {u"TIPO_OPERACAO"_s, u"1 - Saida"_s}, {u"DESTINO_OPERACAO"_s, u"2 - Operação interestadual"_s},
         {u"TIPO_EMISSAO"_s, u"9 - Contigência off-line da NFC-e  "_s}, {u"FINALIDADE_EMISSAO"_s, u"1 - NFe Normal"_s},
         {u"CONSUMIDOR_FINAL"_s, u"0 - Normal"_s}, {u"NATUREZA_OPERACAO"_s, u"VENDA DE PRODUÇÃO"_s}, {u"ID_FORMA_PGTO"_s, 7},
         {u"MEIO_PAGAMENTO"_s, u"99 - Outros    "_s}, {u"TIPO_PAGAMENTO"_s, u"1 - Pagamento à prazo"_s},
         {u"MODALIDADE_FRETE"_s, u"9 - Sem Frete"_s}, {u"ESPECIE_VOLUME"_s, u"CAIXA"_s}, {u"MARCA_VOLUME"_s, u"D'ÁVILA"_s},
         {u"ID_CFOP_PADRAO"_s, 12}});
    // A second live VENDA whose series is 9, so reading the wrong row shows in the series as well
    // as in the key.
    model(empresaA, u"VENDA"_s, {{u"SERIE"_s, 9}});

    const auto found = invoicing::findLiveModelByName(db(), empresaA, u"VENDA"_s);
    // An assert and not an expect, since the lines below dereference the result.
    ASSERT_TRUE(found);
    EXPECT_EQ(found->id, first) << "of two models of one name, the first made";
    EXPECT_EQ(found->serie, 3);
    EXPECT_EQ(found->tipoOperacao, u"1 - Saida"_s);
    EXPECT_EQ(found->destinoOperacao, u"2 - Operação interestadual"_s);
    EXPECT_EQ(found->tipoEmissao, u"9 - Contigência off-line da NFC-e  "_s);
    EXPECT_EQ(found->finalidadeEmissao, u"1 - NFe Normal"_s);
    EXPECT_EQ(found->consumidorFinal, u"0 - Normal"_s);
    EXPECT_EQ(found->naturezaOperacao, u"VENDA DE PRODUÇÃO"_s);
    EXPECT_EQ(found->idFormaPgto, 7);
    EXPECT_EQ(found->meioPagamento, u"99 - Outros    "_s);
    EXPECT_EQ(found->tipoPagamento, u"1 - Pagamento à prazo"_s);
    EXPECT_EQ(found->modalidadeFrete, u"9 - Sem Frete"_s);
    EXPECT_EQ(found->especieVolume, u"CAIXA"_s);
    EXPECT_EQ(found->marcaVolume, u"D'ÁVILA"_s);
    EXPECT_EQ(found->idCfopPadrao, 12);
    EXPECT_FALSE(invoicing::liveModel(db(), empresaB, first)) << "another company's key finds nothing";

    // Only the company, the name and the deleted flag are written, so the other columns stay
    // without a value and must read as 0, an empty text or false.
    const qint64 bare = model(empresaA, u"SO NOME"_s);
    const auto blank = invoicing::liveModel(db(), empresaA, bare);
    ASSERT_TRUE(blank);
    EXPECT_EQ(blank->serie, 0);
    EXPECT_EQ(blank->idFormaPgto, 0);
    EXPECT_TRUE(blank->tipoOperacao.isEmpty());
    EXPECT_FALSE(blank->padrao);
}

TEST_F(InvoiceModelsTest, TickingTheDefaultClearsOnlyTheSameCompanysDefault)
{
    // Each company starts with its own default, so a clearing that is too wide shows in padraoB
    // and one that is missing shows in antigoA.
    const qint64 antigoA = model(empresaA, u"ANTIGO"_s, {{u"PADRAO"_s, true}});
    const qint64 padraoB = model(empresaB, u"DA OUTRA"_s, {{u"PADRAO"_s, true}});

    const qint64 novo = save(empresaA, 0, u"NOVO"_s, true);
    EXPECT_TRUE(isDefault(novo));
    EXPECT_FALSE(isDefault(antigoA));
    EXPECT_TRUE(isDefault(padraoB));
    EXPECT_EQ(invoicing::defaultModelName(db(), empresaA), u"NOVO"_s);

    // Saved with the box clear, a model leaves the current default alone.
    const qint64 outro = save(empresaA, 0, u"OUTRO"_s, false);
    // Two checks are needed: the new model did not become the default, and the save of it did not
    // touch NOVO's tick.
    EXPECT_FALSE(isDefault(outro));
    EXPECT_TRUE(isDefault(novo));

    // Ticked again on an existing model, it takes the default over.
    save(empresaA, antigoA, u"ANTIGO"_s, true);
    // This save goes through the existing key, so the clearing has to spare the row just saved and
    // untick NOVO, which was made later.
    EXPECT_TRUE(isDefault(antigoA));
    EXPECT_FALSE(isDefault(novo));
    EXPECT_TRUE(isDefault(padraoB));
}

// The model's own insert fails, or the clearing of the old default after it.
class InvoiceModelsFailureTest : public InvoiceModelsTest, public ::testing::WithParamInterface<const char*> {};

// With INSERT the new model's row is refused at once. With UPDATE the row is written and the
// clearing of ANTIGO's tick fails after it, so the save has to take back a row that was already
// in.
TEST_P(InvoiceModelsFailureTest, ASaveThatFailsAnywhereLeavesTheDefaultWhereItWas)
{
    // Written before the failure is set up, as this insert goes to the same table and would be
    // refused too. Its tick gives the clearing a default to work on.
    const qint64 antigo = model(empresaA, u"ANTIGO"_s, {{u"PADRAO"_s, true}});
    testing_support::failWritesOf(db(), u"NOTA_FISCAL_SAIDA_MODELOS"_s, QString::fromLatin1(GetParam()));

    EXPECT_THROW(save(empresaA, 0, u"NOVO"_s, true), platform::DatabaseError);

    testing_support::stopFailingWritesOf(db(), u"NOTA_FISCAL_SAIDA_MODELOS"_s);
    EXPECT_TRUE(isDefault(antigo));
    // The tick alone would not show a half-done save: NOVO left behind by the UPDATE case appears
    // only in this list.
    EXPECT_EQ(invoicing::liveModelNames(db(), empresaA), QStringList({u"ANTIGO"_s}));
}

INSTANTIATE_TEST_SUITE_P(Writes, InvoiceModelsFailureTest, ::testing::Values("INSERT", "UPDATE"));

} // namespace
