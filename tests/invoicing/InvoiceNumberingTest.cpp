// Invoice numbers per company, the browse set of the window and new invoices from a model,
// on both engines.
#include "InvoiceHeaderFixture.h"

#include "invoicing/InvoiceBrowseSet.h"
#include "invoicing/InvoiceFromModel.h"
#include "invoicing/InvoiceNumbering.h"

using namespace Qt::StringLiterals;
using invoicing::InvoiceHeader;
using invoicing::InvoiceHeaderRecord;

namespace {

using InvoiceNumberingTest = invoicing_test::InvoiceHeaderFixture;

// Each case stores its invoices through the fixture and then asks for a proposal on a company of
// its own, so the cases do not disturb one another although they share a database.
TEST_F(InvoiceNumberingTest, ProposesTheCompanysHighestNumberPlusOne)
{
    struct Case {
        const char* why;
        std::vector<qint64> own;
        std::vector<qint64> others;
        qint64 expected;
    };
    const Case cases[] = {
        { "no invoice yet", {}, {}, 1 },
        { "highest 41", { 7, 41, 12 }, {}, 42 },
        { "other companies ignored", { 3 }, { 900 }, 4 },
        { "nine digits", { 99999999 }, {}, 100000000 },
    };
    // Raised before use, so the four cases run on companies 11 to 14.
    qint64 company = 10;
    for (const Case& c : cases) {
        ++company;
        for (qint64 number : c.own)
            storedInvoice(company, number);
        // The foreign invoices go 100 companies higher: in the third case company 13 holds number
        // 3 and company 113 holds 900, and the proposal for 13 is still 3 + 1 = 4.
        for (qint64 number : c.others)
            storedInvoice(company + 100, number);
        EXPECT_EQ(invoicing::InvoiceNumbering(db(), company).GERA_NOVO_COD_NF(), c.expected) << c.why;
    }
    // Series, cancellation and deletion play no part.
    storedInvoice(kCompany, 41, { { u"SERIE"_s, 3 }, { u"CANCELADA"_s, true }, { u"EXCLUIDO"_s, true } });
    // The one invoice of this company is cancelled and deleted, yet its 41 still counts and gives
    // 42. A number once used is therefore not proposed again after a deletion.
    EXPECT_EQ(invoicing::InvoiceNumbering(db(), kCompany).GERA_NOVO_COD_NF(), 42);
}

// A proposal reserves nothing: both connections are offered 42, and the number is settled when the
// invoice is stored. The second save finds 42 taken and moves on to 43 without a refusal.
TEST_F(InvoiceNumberingTest, TwoWorkstationsHoldingTheSameProposalStoreTwoNumbers)
{
    storedInvoice(kCompany, 41);
    const auto other = m_database.openAnother();
    InvoiceHeader header = filledHeader(u"42"_s);
    // The header carries the number twice, as the text of the box and as the proposal. Both being
    // 42 tells the save that the user kept the proposal, which is what allows it to choose another
    // number.
    header.proposedNumber = invoicing::InvoiceNumbering(db(), kCompany).GERA_NOVO_COD_NF();
    ASSERT_EQ(header.proposedNumber, invoicing::InvoiceNumbering(*other, kCompany).GERA_NOVO_COD_NF());

    const auto first = InvoiceHeaderRecord(db(), kCompany).SALVAR_NF(0, header, m_stamp);
    const auto second = InvoiceHeaderRecord(*other, kCompany).SALVAR_NF(0, header, m_stamp);
    ASSERT_TRUE(first.stored()) << first.refusal.toStdString();
    ASSERT_TRUE(second.stored()) << second.refusal.toStdString();
    EXPECT_EQ(first.number, 42);
    EXPECT_EQ(second.number, 43);
    // Read back through the first connection, so the check covers the committed row and not just
    // the number the second save reported.
    const auto stored = InvoiceHeaderRecord(db(), kCompany).load(second.id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->int64(u"NUMERO_NFe"_s), 43);
}

// The counterpart of the test above: a number that differs from the proposal was chosen by the
// user, so the save refuses a clash and does not pick a free number in silence.
TEST_F(InvoiceNumberingTest, ATypedNumberTheCompanyHasIsRefusedAndNothingIsStored)
{
    const qint64 existing = storedInvoice(kCompany, 42);
    InvoiceHeaderRecord record(db(), kCompany);
    const qint64 before = countInvoices();

    // Typed by hand over another proposal.
    InvoiceHeader typed = filledHeader(u"42"_s);
    // The box says 42 and the proposal 43, so 42 counts as typed by hand.
    typed.proposedNumber = 43;
    const auto refused = record.SALVAR_NF(0, typed, m_stamp);
    EXPECT_FALSE(refused.stored());
    EXPECT_EQ(refused.refusal, invoicing::numberTakenMessage(42));
    EXPECT_EQ(countInvoices(), before);

    // The same number in another company is its own.
    const auto elsewhere = InvoiceHeaderRecord(db(), kOtherCompany).SALVAR_NF(0, typed, m_stamp);
    EXPECT_TRUE(elsewhere.stored()) << elsewhere.refusal.toStdString();
    EXPECT_EQ(elsewhere.number, 42);

    // A change that would give a second invoice the number is refused too.
    const auto fresh = record.SALVAR_NF(0, filledHeader(u"50"_s), m_stamp);
    ASSERT_TRUE(fresh.stored());
    // The row as it now stands is handed over as the loaded one, so the save has no stale data to
    // complain about and the refusal can come from the number alone.
    const auto clash = record.SALVAR_NF(fresh.id, filledHeader(u"42"_s), m_stamp, InvoiceHeaderRecord::loadedOf(*record.load(fresh.id)));
    EXPECT_EQ(clash.refusal, invoicing::numberTakenMessage(42));
    EXPECT_EQ(record.load(fresh.id)->int64(u"NUMERO_NFe"_s), 50);
    // An invoice keeps its own number on change.
    EXPECT_TRUE(record.SALVAR_NF(existing, filledHeader(u"42"_s), m_stamp, InvoiceHeaderRecord::loadedOf(*record.load(existing))).stored());
}

// The set is ordered from the highest number down, with position 0 on the most recent invoice. Of
// the numbers 1 to 260 it keeps 250, which leaves 260 - 250 + 1 = 11 as the lowest.
TEST_F(InvoiceNumberingTest, BrowseSetHoldsTheCompanys250HighestNumbersOnly)
{
    for (qint64 number = 1; number <= 260; ++number)
        storedInvoice(kCompany, number);
    // Number 1 lies below the 250 kept, so this identifier later shows that opening by identifier
    // does not depend on the browse limit.
    const qint64 lowest = db().scalar(u"SELECT ID_NOTA_FISCAL_SAIDA FROM NOTA_FISCAL_SAIDA WHERE NUMERO_NFe = 1"_s).toLongLong();
    const qint64 foreign = storedInvoice(kOtherCompany, 9000);

    invoicing::InvoiceBrowseSet set(db(), kCompany);
    // Identifier 0 opens the browse set; any other value used here opens that single invoice.
    set.ABRE_NOTA(0);
    ASSERT_EQ(set.size(), 250);
    EXPECT_EQ(set.entries().front().number, 260);
    EXPECT_EQ(set.entries().back().number, 11);

    // "PRÓXIMA" on the most recent and "ANTERIOR" on the 250th stay where they are.
    EXPECT_FALSE(set.stepToHigher());
    // A step that fails reports false and leaves the position alone, so the caller can go on
    // showing the current invoice.
    EXPECT_EQ(set.position(), 0);
    EXPECT_TRUE(set.stepToLower());
    EXPECT_EQ(set.entries()[set.position()].number, 259);
    // A successful search moves the position too: 11 is the last entry, at index 249, which sets
    // up the failing step below it.
    EXPECT_TRUE(set.findNumber(11));
    EXPECT_FALSE(set.stepToLower());
    EXPECT_EQ(set.position(), 249);

    // Numbers outside the 250, and other companies' numbers, are not found: the last row stays.
    for (qint64 number : { qint64 { 10 }, qint64 { 9000 } }) {
        EXPECT_FALSE(set.findNumber(number)) << number;
        EXPECT_EQ(set.position(), 249);
    }

    // By identifier: the company's invoice alone, wherever its number stands; never another's.
    set.ABRE_NOTA(lowest);
    ASSERT_EQ(set.size(), 1);
    EXPECT_EQ(set.currentId(), lowest);
    EXPECT_TRUE(InvoiceHeaderRecord(db(), kCompany).load(lowest));
    set.ABRE_NOTA(foreign);
    // An identifier of another company empties the set; the invoice shown before does not remain
    // in it.
    EXPECT_TRUE(set.isEmpty());
    EXPECT_FALSE(InvoiceHeaderRecord(db(), kCompany).load(foreign));
}

// Adds invoice models to the header fixture, written straight into their table so that a test
// decides which columns are filled.
class InvoiceFromModelTest : public invoicing_test::InvoiceHeaderFixture {
protected:
    qint64 model(qint64 company, const QString& name, const platform::ColumnValues& more = {})
    {
        // Columns that are not passed in are left out of the insert and keep what the database
        // gives them. The tests use this for a model that has nothing but a name.
        platform::ColumnValues values { { u"ID_EMPRESA"_s, company }, { u"Nome_Modelo"_s, name } };
        values.insert(values.end(), more.begin(), more.end());
        return db().insert(u"NOTA_FISCAL_SAIDA_MODELOS"_s, u"ID_MODELO_NFe"_s, values);
    }
};

// Four models cover the filters: a live one, a deleted one, the live default and another
// company's. Three of them are marked as default, so the default lookup must apply the same
// filters as the list.
TEST_F(InvoiceFromModelTest, TheWindowSeesTheCompanysLiveModelsOnly)
{
    const qint64 venda = model(kCompany, u"Venda"_s, { { u"PADRAO"_s, false } });
    model(kCompany, u"Apagado"_s, { { u"EXCLUIDO"_s, true }, { u"PADRAO"_s, true } });
    model(kCompany, u"Remessa"_s, { { u"PADRAO"_s, true } });
    model(kOtherCompany, u"Alheio"_s, { { u"PADRAO"_s, true } });
    invoicing::InvoiceFromModel models(db(), kCompany);
    // Venda was inserted before Remessa but is listed after it, so the list does not follow the
    // order of insertion.
    EXPECT_EQ(models.modelNames(), (QStringList { u"Remessa"_s, u"Venda"_s }));
    EXPECT_EQ(models.defaultModelName(), u"Remessa"_s);
    EXPECT_EQ(models.modelId(u"Venda"_s), venda);
    // The value 0 stands for no model. The lower-case name is among the misses, so the lookup
    // needs the exact case on either engine.
    for (const QString& name : { u"Apagado"_s, u"Alheio"_s, u"venda"_s, QString() })
        EXPECT_EQ(models.modelId(name), 0) << name.toStdString();
    // A company without models has an empty default name, which is not an error.
    EXPECT_EQ(invoicing::InvoiceFromModel(db(), 99).defaultModelName(), QString());
}

// Runs one blank header through three models in turn: a full one, one without a series and one of
// another company. The order matters, because the number of the later creation depends on the
// earlier one having been stored.
TEST_F(InvoiceFromModelTest, CreationStoresTheModelsColumnsWithTheNextNumber)
{
    storedInvoice(kCompany, 41);
    const qint64 payment = db().insert(u"FORMA_PGTO"_s, u"ID_FORMA_PGTO"_s, { { u"Descricao"_s, u"30 DIAS"_s } });
    const qint64 full = model(kCompany, u"Venda"_s,
        { { u"SERIE"_s, 2 }, { u"TIPO_OPERACAO"_s, u"1 - Saida"_s }, { u"DESTINO_OPERACAO"_s, u"1 - Operação interna"_s },
            { u"TIPO_EMISSAO"_s, u"1 - Emissão normal"_s }, { u"FINALIDADE_EMISSAO"_s, u"1 - NFe Normal"_s },
            { u"CONSUMIDOR_FINAL"_s, u"0 - Normal"_s }, { u"NATUREZA_OPERACAO"_s, u"VENDA"_s }, { u"ID_FORMA_PGTO"_s, payment },
            { u"MEIO_PAGAMENTO"_s, u"15 - Boleto Bancário"_s }, { u"TIPO_PAGAMENTO"_s, u"1 - Pagamento à prazo"_s },
            { u"MODALIDADE_FRETE"_s, u"9 - Sem Frete"_s }, { u"ESPECIE_VOLUME"_s, u"CAIXA"_s }, { u"MARCA_VOLUME"_s, u"QTR"_s } });
    const qint64 bare = model(kCompany, u"Vazio"_s);
    const qint64 foreign = model(kOtherCompany, u"Alheio"_s);

    // Holds what a model does not supply here: number, dates and times. The rest of the stored
    // invoice has to come from the model.
    InvoiceHeader blank;
    blank.NUMERO_NFe = u"42"_s;
    // Box and proposal agree, so the same blank can be used again after 42 is taken and still be
    // stored under the next free number.
    blank.proposedNumber = 42;
    blank.DATA_EMISSAO = blank.DATA_SAIDA = u"10/03/2024"_s;
    blank.HORA_EMISSAO = blank.HORA_SAIDA = u"08:00:00"_s;
    invoicing::InvoiceFromModel models(db(), kCompany);
    const auto created = models.create(full, blank, m_stamp);
    ASSERT_TRUE(created.stored()) << created.refusal.toStdString();
    EXPECT_EQ(created.number, 42);
    const auto row = InvoiceHeaderRecord(db(), kCompany).load(created.id);
    ASSERT_TRUE(row);
    const InvoiceHeader stored = InvoiceHeaderRecord::fromRow(*row);
    EXPECT_EQ(stored.SERIE, u"2"_s);
    EXPECT_EQ(stored.NATUREZA_OPERACAO, u"VENDA"_s);
    EXPECT_EQ(stored.ID_FORMA_PGTO, payment);
    EXPECT_EQ(stored.MODALIDADE_FRETE, u"9 - Sem Frete"_s);
    EXPECT_EQ(stored.ESPECIE_VOLUME, u"CAIXA"_s);
    EXPECT_EQ(stored.MARCA_VOLUME, u"QTR"_s);
    EXPECT_EQ(stored.ID_MODELO_NFe, full);
    // Neither the model nor the blank header names a customer, and the missing key is read back as
    // 0.
    EXPECT_EQ(stored.ID_ENTIDADE_CLIENTE, 0);
    EXPECT_EQ(stored.DATA_EMISSAO, u"10/03/2024"_s);

    // A model with a name alone has series 0, which no invoice may carry: nothing is created.
    const qint64 counted = countInvoices();
    // The refusal comes from the header's own check of the series, so a model passes through the
    // same rules as an invoice typed by hand.
    const auto second = models.create(bare, blank, m_stamp);
    EXPECT_FALSE(second.stored());
    EXPECT_TRUE(second.refusal.startsWith(u"Série"_s)) << second.refusal.toStdString();
    EXPECT_EQ(countInvoices(), counted);

    // With a series, a model with nothing else is stored with empty boxes and no terms.
    db().execute(u"UPDATE NOTA_FISCAL_SAIDA_MODELOS SET SERIE = 1 WHERE ID_MODELO_NFe = ?"_s, { bare });
    const auto third = models.create(bare, blank, m_stamp);
    ASSERT_TRUE(third.stored()) << third.refusal.toStdString();
    // The blank still proposes 42, which the first creation took, so this one becomes 43. The
    // refused attempt in between used up no number.
    EXPECT_EQ(third.number, 43);
    const InvoiceHeader plain = InvoiceHeaderRecord::fromRow(*InvoiceHeaderRecord(db(), kCompany).load(third.id));
    EXPECT_EQ(plain.SERIE, u"1"_s);
    EXPECT_EQ(plain.TIPO_OPERACAO, QString());
    EXPECT_EQ(plain.ID_FORMA_PGTO, 0);

    // Another company's model creates nothing.
    const qint64 before = countInvoices();
    EXPECT_EQ(models.create(foreign, blank, m_stamp).refusal, invoicing::kModelNotFound);
    EXPECT_EQ(countInvoices(), before);
}

} // namespace
