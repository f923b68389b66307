/*
 * Checks which records the NF-e text writer puts in its file, and with which fields, as single
 * facts about the invoice change. Most tests are tables of cases handed to check(), which takes a
 * new fixture for each case, applies the change, works the totals out again, generates the file
 * and compares the named records whole. Records that a case does not name are not compared. Tests
 * that need part of a line, the order of neighbouring lines or a refused file drive the fixture
 * themselves. The last test runs cases in the previous layout, several of them repeating changes
 * that earlier tests make in the current one.
 */
#include "NfeFixture.h"

#include "platform/data/Database.h"

#include <gtest/gtest.h>

#include <QFile>

#include <functional>

using namespace Qt::StringLiterals;
using nfe_text_test::NfeFixture;
using nfe_text_test::RecordingQuestions;
using nfe_text_test::records;

namespace {

const QString kItems = u"NOTA_FISCAL_SAIDA_ITENS"_s;
// The import declaration tables use the same column name to point back at their item, so this
// constant also serves as the foreign key there.
const QString kItemKey = u"ID_NOTA_FISCAL_SAIDA_ITEM"_s;
const QString kInvoice = u"NOTA_FISCAL_SAIDA"_s;
const QString kInvoiceKey = u"ID_NOTA_FISCAL_SAIDA"_s;

QVariant dec(const char* text)
{
    // The text has to be a valid decimal, because the parsed result is dereferenced without a
    // test.
    return QVariant::fromValue(*platform::Decimal::fromSql(QString::fromLatin1(text)));
}

// One case: rows changed on a fresh fixture, then the lines expected of some records (in
// file order; an empty list: the record is absent).
struct Case {
    // The text goes into the failure trace and is the only thing that tells the cases of one table
    // apart there.
    const char* why;
    // The change runs before the totals are worked out, so a case may alter an item's amounts
    // without touching the invoice's totals. The billed value is the exception: refreshTotals()
    // keeps it, and a case that needs another sets it here.
    std::function<void(NfeFixture&)> change;
    // The lines must match in number and order as well as in text, so a record that appears once
    // too often fails the case too.
    std::vector<std::pair<QString, QStringList>> expected;
    nfe_text::NfeLayout layout = nfe_text::NfeLayout::Current;
};

void check(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Rows changed by one case must not reach the next, so the fixture is built inside the
        // loop and not shared.
        NfeFixture f;
        c.change(f);
        f.refreshTotals();
        RecordingQuestions questions;
        const QStringList lines = f.generate(f.options(c.layout), questions);
        // An empty list means that no file was written, and the notices shown to the user are
        // printed as the reason. The assertion leaves check(), so the cases after this one do not
        // run, whereas a wrong record below lets them go on.
        ASSERT_FALSE(lines.isEmpty()) << questions.noticeTexts().join(u"\n"_s).toStdString();
        for (const auto& [record, expected] : c.expected)
            EXPECT_EQ(records(lines, record), expected) << record.toStdString();
    }
}

// Items are counted from 0 here but from 1 in the file: item 0 is the one written as "H|1||".
void setItem(NfeFixture& f, int item, const QString& column, const QVariant& value)
{
    f.set(kItems, kItemKey, f.itemIds[item], column, value);
}

// An invoice issued in contingency through a marketplace.
void useContingencyAndMarketplace(NfeFixture& f)
{
    f.set(kInvoice, kInvoiceKey, 42, u"DATA_CONTINGENCIA"_s, QDate(2024, 3, 5));
    f.set(kInvoice, kInvoiceKey, 42, u"HORA_CONTINGENCIA"_s, QTime(9, 0));
    f.set(kInvoice, kInvoiceKey, 42, u"JUST_CONTINGENCIA"_s, u"Sefaz fora do ar"_s);
    // The two names differ so that the expected line shows which one is used: YB carries MERCADAO,
    // which comes from Fantasia, in capitals and without its accent.
    const qint64 market = f.db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s,
        {{u"RazaoSocial"_s, u"Mercado Digital SA"_s}, {u"Fantasia"_s, u"Mercadão"_s},
            {u"CNPJ"_s, u"11.222.333/0001-81"_s}, {u"EXCLUIDO"_s, false}});
    f.set(kInvoice, kInvoiceKey, 42, u"ID_ENTIDADE_MARKETPLACE"_s, market);
}

void setIcmsCode(NfeFixture& f, int item, const QString& code)
{
    setItem(f, item, u"ID_CST_ICMS"_s, f.code(u"CST_ICMS"_s, u"ID_CST_ICMS"_s, u"COD_CST_ICMS"_s, code));
}

TEST(NfeRecordGroupsTest, IdentificationEmitterAndRecipient)
{
    // The stored document decides the record: a CNPJ gives C02 or E02 and a CPF gives C02a or E03,
    // and where one is expected the other is listed as absent. Cleaning takes away the punctuation
    // but keeps letters: 12.ABC.345/01DE-35 becomes 12ABC34501DE35.
    check({
        {"alphanumeric emitter CNPJ",
            [](NfeFixture& f) { f.set(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, f.emitterId, u"CNPJ"_s, u"12.ABC.345/01DE-35"_s); },
            {{u"C02"_s, {u"C02|12ABC34501DE35|"_s}}}},
        {"emitter with a CPF",
            [](NfeFixture& f) { f.set(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, f.emitterId, u"CNPJ"_s, u"123.456.789-09"_s); },
            {{u"C02"_s, {}}, {u"C02a"_s, {u"C02a|12345678909|"_s}}}},
        {"recipient with a CPF",
            [](NfeFixture& f) { f.set(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, f.recipientId, u"CNPJ"_s, u"123.456.789-09"_s); },
            {{u"E02"_s, {}}, {u"E03"_s, {u"E03|12345678909|"_s}}}},
        {"foreign recipient",
            [](NfeFixture& f) { f.set(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, f.recipientId, u"CNPJ"_s, u"00000000000000"_s); },
            {{u"E02"_s, {}}, {u"E03a"_s, {u"E03a|00000000000000|"_s}}}},
        {"exempt contributor",
            [](NfeFixture& f) {
                // The contributor flag stays true from the fixture, so the empty IE alone turns
                // the indicator into 2.
                f.set(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, f.recipientId, u"IE"_s, QString());
            },
            {{u"E"_s, {u"E|COMERCIO MINEIRO DE FERRAGENS LTDA|2||||nfe@mineiro.com.br|"_s}}}},
        {"non-contributor keeps the IE text",
            [](NfeFixture& f) {
                // With the flag cleared the indicator becomes 9, and the IE is still written as
                // stored, even when it is a word and not a number.
                f.set(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, f.recipientId, u"Contribuinte_ICMS"_s, false);
                f.set(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, f.recipientId, u"IE"_s, u"ISENTO"_s);
            },
            {{u"E"_s, {u"E|COMERCIO MINEIRO DE FERRAGENS LTDA|9|ISENTO|||nfe@mineiro.com.br|"_s}}}},
        {"contingency and marketplace",
            useContingencyAndMarketplace,
            {{u"YB"_s, {u"YB|11222333000181|MERCADAO|"_s}}}},
    });
    // This part works outside check() because it looks only at the end of the B record, while
    // check() compares whole lines. The totals need no refresh, as no amount changes.
    NfeFixture f;
    f.set(kInvoice, kInvoiceKey, 42, u"DATA_CONTINGENCIA"_s, QDate(2024, 3, 5));
    f.set(kInvoice, kInvoiceKey, 42, u"HORA_CONTINGENCIA"_s, QTime(9, 0));
    f.set(kInvoice, kInvoiceKey, 42, u"JUST_CONTINGENCIA"_s, u"Sefaz fora do ar"_s);
    // value(0) gives an empty string when there is no B record, so the expectation fails instead
    // of reading past the list. The final "0" field belongs to the current layout; the previous
    // one ends with the justification.
    EXPECT_TRUE(records(f.generate(), u"B"_s).value(0).endsWith(u"|4.00|2024-03-05T09:00:00-03:00|Sefaz fora do ar|0|"_s));
}

TEST(NfeRecordGroupsTest, PickUpAndDeliveryPlaces)
{
    // A pick-up place is expected only when it differs from the emitter's address, and a delivery
    // place only when it differs from the recipient's. The comparison goes by content, since a
    // separate row with the same street and number also counts as the same place.
    check({
        {"pick-up at the emitter's own address",
            [](NfeFixture& f) { f.set(kInvoice, kInvoiceKey, 42, u"ID_ENTIDADE_END_RETIRADA"_s, f.emitterAddressId); },
            {{u"F"_s, {}}, {u"F02"_s, {}}}},
        {"pick-up row that repeats the emitter's street and number",
            [](NfeFixture& f) {
                // The number is stored as "100 " with a space at the end and still has to match
                // the emitter's "100".
                const qint64 row = f.address(f.emitterId, u"Retirada"_s, u"Rua das Flores"_s, u"100 "_s, u"3550308"_s, u"SP"_s);
                f.set(kInvoice, kInvoiceKey, 42, u"ID_ENTIDADE_END_RETIRADA"_s, row);
            },
            {{u"F"_s, {}}}},
        {"pick-up in another town",
            [](NfeFixture& f) {
                // The code 3509502 reaches the third city slot of the fixture, which is why the
                // line ends up naming CAMPINAS. The street is expected in capitals without its
                // full stop, the number as it was typed.
                const qint64 row = f.address(f.emitterId, u"Depósito"_s, u"Rod. Anhanguera"_s, u"km 90"_s, u"3509502"_s, u"SP"_s);
                f.set(kInvoice, kInvoiceKey, 42, u"ID_ENTIDADE_END_RETIRADA"_s, row);
            },
            {{u"F"_s, {u"F|ROD ANHANGUERA|km 90|||3509502|CAMPINAS|SP|Metalúrgica Exemplo Ltda||1058|BRASIL|1155551234|||"_s}},
                {u"F02"_s, {u"F02|11222333000181|"_s}}}},
        {"delivery to another number of the recipient's street",
            [](NfeFixture& f) {
                const qint64 row = f.address(f.recipientId, u"Entrega"_s, u"Av. Afonso Pena"_s, u"1600"_s, u"3106200"_s, u"MG"_s);
                // The complement is set separately because address() has no parameter for it. It
                // is expected twice, in its own field of G and at the end of the delivery text
                // added to the note in Z.
                f.set(u"ENTIDADE_ENDERECO"_s, u"ID_ENTIDADE_END"_s, row, u"Complemento"_s, u"Doca 2"_s);
                // The fixture points this column at the recipient's main address; moving it to
                // another row is what makes the delivery place differ.
                f.set(kInvoice, kInvoiceKey, 42, u"ID_ENTIDADE_END"_s, row);
            },
            {{u"G"_s,
                 {u"G|AV AFONSO PENA|1600|Doca 2||3106200|BELO HORIZONTE|MG|COMERCIO MINEIRO DE FERRAGENS LTDA||1058|BRASIL|"
                  u"3132220000|nfe@mineiro.com.br||"_s}},
                {u"G02"_s, {u"G02|34028316000103|"_s}},
                {u"Z"_s, {u"Z||Pedido do cliente 4471. End. Entrega: AV AFONSO PENA, 1600, BELO HORIZONTE-MG Doca 2|"_s}}}},
        {"delivery row with an empty street",
            [](NfeFixture& f) {
                // Without a street there is no usable delivery place, so G is absent and the note
                // in Z gets no delivery text, although the number and the city are filled in.
                const qint64 row = f.address(f.recipientId, u"Entrega"_s, QString(), u"1"_s, u"3106200"_s, u"MG"_s);
                f.set(kInvoice, kInvoiceKey, 42, u"ID_ENTIDADE_END"_s, row);
            },
            {{u"G"_s, {}}, {u"Z"_s, {u"Z||Pedido do cliente 4471.|"_s}}}},
    });
}

TEST(NfeRecordGroupsTest, ItemProductRecords)
{
    // Numbering skips deleted items: with the second of three deleted, the file has 1 and 2, not 1
    // and 3. When the register row behind an item is deleted, the item stays in the file but its
    // code becomes CFOP9999 and both GTIN fields are empty, where the other items have SEM GTIN.
    check({
        {"soft-deleted item takes no number",
            [](NfeFixture& f) { setItem(f, 1, u"EXCLUIDO"_s, true); },
            {{u"H"_s, {u"H|1||"_s, u"H|2||"_s}}}},
        {"register row deleted after invoicing",
            [](NfeFixture& f) { f.set(u"ITEM"_s, u"ID_ITEM"_s, 1001, u"EXCLUIDO"_s, true); },
            {{u"I"_s,
                {u"I|CFOP9999||PARAFUSO SEXTAVADO M8|73181500||6101|UN|100.0000|2.50|250.00||UN|100.0000|2.50|||||1||||"_s,
                    u"I|1002|SEM GTIN|VALVULA ESFERA 1/2 POL|84818099||6401|UN|10.0000|45.00|450.00|SEM GTIN|UN|10.0000|45.00|||||1||||"_s,
                    u"I|1003|SEM GTIN|ANEL DE VEDACAO 20MM|40169300||6101|UN|3.0000|19.90|59.70|SEM GTIN|UN|3.0000|19.90|||||1||||"_s}}}},
        {"charges, order, scale and tracking",
            [](NfeFixture& f) {
                // Item 1 covers several rules at once: freight of 15.5 is written as 15.50, the
                // negative insurance leaves its field empty, the discount keeps its single cent,
                // and an item that is not part of the total changes the flag from 1 to 0.
                setItem(f, 1, u"VALOR_FRETE"_s, dec("15.5"));
                setItem(f, 1, u"VALOR_SEGURO"_s, dec("-1"));
                setItem(f, 1, u"VALOR_DESCONTO"_s, dec("0.01"));
                setItem(f, 1, u"IND_TOT_FAZ_PARTE"_s, false);
                setItem(f, 1, u"N_PED_COMPRA_CLI"_s, u"PC-77"_s);
                // Nine decimals are given to show the rounding to eight: 45.123456789 becomes
                // 45.12345679, and ten of them come to 451.23.
                setItem(f, 1, u"VALOR_UNITARIO"_s, dec("45.123456789"));
                // The product's value is its quantity times its unit value, as the file's reader checks.
                setItem(f, 1, u"VALOR_SUBTOTAL"_s, dec("451.23"));
                // With the flag set, I05c carries "N" and the maker's CNPJ without punctuation,
                // next to the item's CEST, where 28.038.00 becomes 2803800.
                setItem(f, 1, u"Escala_Irrelevante"_s, true);
                setItem(f, 1, u"Escala_CNPJ_Fabricante"_s, u"11.222.333/0001-81"_s);
                setItem(f, 1, u"Rastreio_Numero"_s, u"L123"_s);
                setItem(f, 1, u"Rastreio_Quantidade"_s, dec("10"));
                setItem(f, 1, u"Rastreio_Data_Validade"_s, QDate(2026, 1, 31));
                // A tracking number made of a blank counts as none, so this item adds no I80 line
                // to the one of item 1.
                setItem(f, 2, u"Rastreio_Numero"_s, u" "_s);
                // A missing tax total leaves the field of M empty, but the record itself is still
                // written, one for each item.
                setItem(f, 2, u"VALOR_TRIB"_s, QVariant());
            },
            {{u"I"_s,
                {u"I|PAR-M8|SEM GTIN|PARAFUSO SEXTAVADO M8|73181500||6101|UN|100.0000|2.50|250.00|SEM GTIN|UN|100.0000|2.50|||||1||||"_s,
                    u"I|1002|SEM GTIN|VALVULA ESFERA 1/2 POL|84818099||6401|UN|10.0000|45.12345679|451.23|SEM GTIN|UN|10.0000|"
                    u"45.12345679|15.50||0.01||0|PC-77|||"_s,
                    u"I|1003|SEM GTIN|ANEL DE VEDACAO 20MM|40169300||6101|UN|3.0000|19.90|59.70|SEM GTIN|UN|3.0000|19.90|||||1||||"_s}},
                {u"I05c"_s, {u"I05c|2803800|N|11222333000181||"_s}},
                {u"I80"_s, {u"I80|L123|10.000||2026-01-31||"_s}},
                {u"M"_s, {u"M|65.63|"_s, u"M|140.63|"_s, u"M||"_s}}}},
    });
}

TEST(NfeRecordGroupsTest, ImportDeclarationsFollowTheirItem)
{
    NfeFixture f;
    // The declarations hang on the first item and differ only in their number, so the expected
    // lines show what an empty number does.
    const auto declaration = [&](const char* number) {
        f.db().insert(u"NOTA_FISCAL_SAIDA_ITENS_DI"_s, u"ID_NOTA_FISCAL_SAIDA_ITEM_DI"_s,
            {{kItemKey, f.itemIds[0]}, {u"N_DI"_s, QString::fromLatin1(number)}, {u"DATA_DI"_s, QDate(2024, 3, 15)},
                {u"TIPO_VIA_TRANSPORTE"_s, u"1 - Marítima"_s}, {u"TIPO_INTERMEDIO"_s, u"2 - Por Conta e Ordem"_s},
                {u"CNPJ_ENCOMENDANTE"_s, u"11.222.333/0001-81"_s}, {u"EXCLUIDO"_s, false}});
    };
    // An addition is tied to the item and not to a declaration. That is why both additions are
    // expected once for each of the two declarations.
    const auto addition = [&](const char* number, const char* discount) {
        f.db().insert(u"NOTA_FISCAL_SAIDA_ITENS_DI_ADICAO"_s, u"ID_NOTA_FISCAL_SAIDA_ITEM_DI_AD"_s,
            {{kItemKey, f.itemIds[0]}, {u"N_ADICAO"_s, QString::fromLatin1(number)},
                {u"VALOR_DESCONTO_ADICAO"_s, dec(discount)}, {u"EXCLUIDO"_s, false}});
    };
    declaration("DI-1");
    declaration("");
    addition("1", "0");
    addition("2", "12.5");
    // One fixture serves both layouts, since the expected lines are the same and generate()
    // removes the earlier file before it writes.
    for (const nfe_text::NfeLayout layout : {nfe_text::NfeLayout::Current, nfe_text::NfeLayout::Previous}) {
    SCOPED_TRACE(layout == nfe_text::NfeLayout::Current ? "current layout" : "previous layout");
    const QStringList lines = f.generate(layout);
    const qsizetype first = lines.indexOf(u"I18|DI-1|2024-03-15||||1|0.00|2|11222333000181|||"_s);
    // indexOf gives -1 when the line is missing. Requiring more than 0 also guarantees a line in
    // front of it, which the slice below starts from.
    ASSERT_GT(first, 0) << lines.join(u'\n').toStdString();
    EXPECT_EQ(lines.mid(first - 1, 7),
        (QStringList {records(lines, u"I"_s).value(0), lines[first], u"I25|1|||||"_s, u"I25|2|||12.50||"_s,
            u"I25|1|||||"_s, u"I25|2|||12.50||"_s, u"M|65.63|"_s}));
    }
}

// A code no group writes ("041" is not "41") would leave "N" alone, which the reader refuses: the
// file is not written, the stop naming the item and its code.
TEST(NfeRecordGroupsTest, ACodeWithoutAGroupStopsTheFile)
{
    NfeFixture f;
    setIcmsCode(f, 0, u"041"_s);
    f.refreshTotals();
    RecordingQuestions questions;
    // The empty list alone would not prove that nothing reached the disk, so the file is looked
    // for as well. The fixture had already removed any earlier one.
    EXPECT_TRUE(f.generate(f.options(), questions).isEmpty());
    EXPECT_FALSE(QFile::exists(f.outputPath()));
    // The whole list is compared, so exactly one notice may appear. It counts the item from 1,
    // although the test changed index 0.
    EXPECT_EQ(questions.noticeTexts(),
        QStringList {u"O item 1 da Nota Fiscal tem a CST ICMS \"041\", para a qual o arquivo TXT não tem grupo de ICMS. O arquivo "
                     u"TXT não foi gerado: abra o item, escolha uma CST ICMS que o arquivo escreve, salve o item e gere o TXT "
                     u"novamente."_s});
}

TEST(NfeRecordGroupsTest, IcmsVariantsAreChosenByTheWholeCode)
{
    check({
        {"41 gives N06", [](NfeFixture& f) { setIcmsCode(f, 0, u"41"_s); }, {{u"N06"_s, {u"N06|0|41||||"_s}}}},
        {"41?? gives N10b",
            [](NfeFixture& f) {
                // Here the question marks are part of the code itself. The file's check has to be
                // told so before generating, or it would apply its default for texts that hold
                // none. The thirteen pipes expected after the code stand for thirteen empty
                // fields.
                setIcmsCode(f, 0, u"41??"_s);
                f.questionMarks = testing_support::QuestionMarks::Typed;
            },
            {{u"N10b"_s, {u"N10b|0|41??|"_s + QString(13, u'|')}}}},
        {"1090 gives N10a with the whole code",
            [](NfeFixture& f) { setIcmsCode(f, 0, u"1090"_s); },
            {{u"N10a"_s, {u"N10a|0|1090|3|250.00|0.00|12.00|30.00|||||||0.00||"_s}}}},
        {"10 without an ST rate empties the ST fields",
            [](NfeFixture& f) { setItem(f, 1, u"ALIQ_ICMS_ST"_s, dec("0")); },
            {{u"N03"_s, {u"N03|0|10|3|450.00|12.00|54.00||||4|||||||||"_s}}}},
        {"20 with FCP and without relief",
            [](NfeFixture& f) {
                // The FCP amount fits its base: 2% of 250.00 is 5.00. The reduction was never
                // stored and is written as 0.00, while the missing relief leaves its fields empty.
                setIcmsCode(f, 0, u"20"_s);
                setItem(f, 0, u"ALIQ_FCP_ICMS"_s, dec("2"));
                setItem(f, 0, u"VALOR_FCP_ICMS"_s, dec("5"));
            },
            {{u"N04"_s, {u"N04|0|20|3|0.00|250.00|12.00|30.00|250.00|2.00|5.00||||"_s}}}},
        {"102 gives N10d", [](NfeFixture& f) { setIcmsCode(f, 2, u"102"_s); }, {{u"N10d"_s, {u"N10d|0|102|"_s}}}},
        {"interstate sale to a non-contributor gives NA",
            [](NfeFixture& f) {
                // NA needs a recipient who is not a contributor, so the flag is cleared first.
                // Item 0 gets a full set of values that agree: 250.00 at 18% less 12% is 15.00.
                f.set(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, f.recipientId, u"Contribuinte_ICMS"_s, false);
                setItem(f, 0, u"VALOR_BC_ICMS_UF_DEST"_s, dec("250"));
                setItem(f, 0, u"ALIQ_ICMS_UF_DEST"_s, dec("18"));
                setItem(f, 0, u"ALIQ_ICMS_INTER_UF"_s, dec("12"));
                setItem(f, 0, u"ALIQ_PROV_PART_ICMS"_s, dec("100"));
                setItem(f, 0, u"VALOR_ICMS_INTER_DEST"_s, dec("15"));
                // This item has an amount but no base, and the single NA line expected shows that
                // an amount alone does not bring the record.
                setItem(f, 2, u"VALOR_ICMS_INTER_DEST"_s, dec("5"));
            },
            {{u"NA"_s, {u"NA|250.00|250.00|0.00|18.00|12.00|100|0.00|15.00|0.00|"_s}}}},
    });
}

TEST(NfeRecordGroupsTest, IpiAndImportTax)
{
    check({
        {"per-unit IPI",
            [](NfeFixture& f) {
                // Quantity and unit value take precedence over the base: 2 x 6.25 = 12.50 is
                // written as O11, and the large base stored next to them does not appear. The O10
                // line that remains is the second item's.
                setItem(f, 0, u"QUANT_UNID_IPI"_s, dec("2"));
                setItem(f, 0, u"VALOR_UNID_IPI"_s, dec("6.25"));
                setItem(f, 0, u"VALOR_BC_IPI"_s, dec("1234567.89"));
            },
            {{u"O11"_s, {u"O11|2.0000|6.2500|12.50|"_s}}, {u"O10"_s, {u"O10|450.00|10.00|"_s}}}},
        {"the base keeps its cents", [](NfeFixture& f) { setItem(f, 0, u"VALOR_BC_IPI"_s, dec("1234567.89")); },
            {{u"O10"_s, {u"O10|1234567.89|5.00|"_s, u"O10|450.00|10.00|"_s}}}},
        {"03 and an unlisted code",
            [](NfeFixture& f) {
                // Code 03 is written as O08 with the code alone, like the third item's 53. Code 40
                // has no record of its own, so O07 is absent and O08 has two lines for the three
                // items.
                setItem(f, 0, u"ID_CST_IPI"_s, f.code(u"CST_IPI"_s, u"ID_CST_IPI"_s, u"COD_CST_IPI"_s, u"03"_s));
                setItem(f, 1, u"ID_CST_IPI"_s, f.code(u"CST_IPI"_s, u"ID_CST_IPI"_s, u"COD_CST_IPI"_s, u"40"_s));
                // An IPI value the file cannot carry would stop it (its sums would not add up).
                setItem(f, 1, u"VALOR_IPI"_s, dec("0"));
            },
            {{u"O08"_s, {u"O08|03|"_s, u"O08|53|"_s}}, {u"O07"_s, {}}}},
        {"import tax, none without a base",
            [](NfeFixture& f) {
                // The first item has a base and gets its P line. The second has only an amount,
                // which is not enough, so no line follows for it.
                setItem(f, 0, u"VALOR_BC_II"_s, dec("100"));
                setItem(f, 0, u"VALOR_II"_s, dec("14"));
                setItem(f, 1, u"VALOR_II"_s, dec("9"));
            },
            {{u"P"_s, {u"P|100.00|0.00|14.00|0.00|"_s}}}},
    });
}

TEST(NfeRecordGroupsTest, PisAndCofinsVariants)
{
    // The cases that use this helper capture it by reference. That holds because check() runs them
    // before this test returns.
    const auto pis = [](NfeFixture& f, int item, const QString& code) {
        setItem(f, item, u"ID_CST_PIS"_s, f.code(u"CST_PIS"_s, u"ID_CST_PIS"_s, u"COD_CST_PIS"_s, code));
    };
    check({
        {"by quantity, code only, other by quantity, none",
            [&](NfeFixture& f) {
                // Code 03 goes by quantity: 100 x 0.0413 = 4.13, the PIS amount that the item
                // already has.
                pis(f, 0, u"03"_s);
                setItem(f, 0, u"QUANT_BC_PROD_PIS"_s, dec("100"));
                setItem(f, 0, u"VALOR_ALIQ_PIS"_s, dec("0.0413"));
                pis(f, 1, u"07"_s);
                pis(f, 2, u"50"_s);
                // With a quantity and no base, code 50 is written through Q10 under its Q05, and
                // Q07, the form with a base, must be absent. The amount was never stored, hence
                // 0.00.
                setItem(f, 2, u"QUANT_BC_PROD_PIS"_s, dec("12.5"));
            },
            {{u"Q03"_s, {u"Q03|03|100.0000|0.0413|4.13|"_s}}, {u"Q04"_s, {u"Q04|07|"_s}},
                {u"Q05"_s, {u"Q05|50|0.00|"_s}}, {u"Q10"_s, {u"Q10|12.5000|0.0000|"_s}}, {u"Q07"_s, {}}}},
        {"57 writes the group alone", [&](NfeFixture& f) { pis(f, 2, u"57"_s); },
            {{u"Q05"_s, {}}, {u"Q07"_s, {}}, {u"Q"_s, {u"Q|"_s, u"Q|"_s, u"Q|"_s}}}},
        {"substitution by base wins over quantity, then by quantity",
            [](NfeFixture& f) {
                // Both a base and a quantity are filled in, and the base wins: R02 is written and
                // R04 is not.
                setItem(f, 0, u"VALOR_BC_PIS_ST"_s, dec("100"));
                setItem(f, 0, u"QUANT_BC_PROD_PIS_ST"_s, dec("3"));
                setItem(f, 0, u"VALOR_PIS_ST"_s, dec("1.65"));
                // Only the quantity is set for this item's COFINS, so T04 is used. Without a
                // stored amount its T line carries 0.00.
                setItem(f, 1, u"QUANT_BC_PROD_COFINS_ST"_s, dec("3"));
            },
            {{u"R"_s, {u"R|1.65|"_s}}, {u"R02"_s, {u"R02|100.00|0.00|"_s}}, {u"R04"_s, {}},
                {u"T"_s, {u"T|0.00|"_s}}, {u"T04"_s, {u"T04|3.0000|0.0000|"_s}}}},
    });
}

TEST(NfeRecordGroupsTest, TransportBillingAndClosing)
{
    check({
        {"no carrier, plate or volumes",
            [](NfeFixture& f) {
                // The freight field holds a code followed by its label, and only the leading 9
                // reaches X.
                f.set(kInvoice, kInvoiceKey, 42, u"MODALIDADE_FRETE"_s, u"9 - Sem Frete"_s);
                // An id of 0 stands for no carrier. X03 is still written with empty fields, but
                // neither X04 nor X05 follows it.
                f.set(kInvoice, kInvoiceKey, 42, u"ID_ENTIDADE_TRANSP"_s, 0);
                // The plate decides about X18: its state and its registration are still stored,
                // yet the record is absent. In the same way X26 goes by the number of volumes,
                // although kind and brand remain.
                f.set(kInvoice, kInvoiceKey, 42, u"PLACA_VEICULO"_s, QVariant());
                f.set(kInvoice, kInvoiceKey, 42, u"QUANT_VOLUME"_s, QVariant());
            },
            {{u"X"_s, {u"X|9|||"_s}}, {u"X03"_s, {u"X03||||||"_s}}, {u"X04"_s, {}}, {u"X18"_s, {}}, {u"X26"_s, {}}}},
        {"carrier with a CPF and weights missing",
            [](NfeFixture& f) {
                f.set(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, f.carrierId, u"CNPJ"_s, u"123.456.789-09"_s);
                // Missing weights do not drop the volume record; they are written as 0.000.
                f.set(kInvoice, kInvoiceKey, 42, u"PESO_LIQUIDO"_s, QVariant());
                f.set(kInvoice, kInvoiceKey, 42, u"PESO_BRUTO"_s, QVariant());
            },
            {{u"X03"_s, {u"X03|Transportes Rápidos Ltda||Rua do Porto|SAO PAULO|SP|"_s}}, {u"X04"_s, {}},
                {u"X05"_s, {u"X05|12345678909|"_s}}, {u"X18"_s, {u"X18|ABC1D23|SP|12345678|"_s}},
                {u"X26"_s, {u"X26|2|CAIXA|QUINT|1-2|0.000|0.000|"_s}}}},
        {"discount, a zero title, a cancelled title, change and other means",
            [](NfeFixture& f) {
                // The gross value in Y02 is the bill plus the discount: 131072.01 + 50.00 =
                // 131122.01. The discount is set on an item and reaches the invoice through
                // refreshTotals().
                f.set(kInvoice, kInvoiceKey, 42, u"TT_VALOR_FATURA"_s, dec("131072.01"));
                setItem(f, 0, u"VALOR_DESCONTO"_s, dec("50"));
                f.set(kInvoice, kInvoiceKey, 42, u"TT_VALOR_TROCO"_s, dec("3.15"));
                f.set(kInvoice, kInvoiceKey, 42, u"MEIO_PAGAMENTO"_s, u"99 - Outros"_s);
                f.set(kInvoice, kInvoiceKey, 42, u"MEIO_PAGAMENTO_DESCRICAO"_s, u"Permuta: peças & serviços"_s);
                // A title of zero gets no line but keeps its place in the count, which is why the
                // one left is numbered 002.
                f.set(u"C_PAGAR_RECEBER"_s, u"ID_C_PAGAR_RECEBER"_s, f.titleIds[0], u"Valor_Final"_s, dec("0"));
                // The one instalment left carries the whole bill, as the file's reader wants it.
                f.set(u"C_PAGAR_RECEBER"_s, u"ID_C_PAGAR_RECEBER"_s, f.titleIds[1], u"Valor_Final"_s, dec("131072.01"));
                // This title is due before the other two. Being cancelled, it neither appears nor
                // takes a number; otherwise the remaining one would move on from 002.
                f.db().insert(u"C_PAGAR_RECEBER"_s, u"ID_C_PAGAR_RECEBER"_s,
                    {{u"ID_EMPRESA"_s, f.companyId}, {u"ID_NOTA_FISCAL_SAIDA"_s, 42}, {u"Data_Vencimento"_s, QDate(2024, 3, 20)},
                        {u"Valor_Final"_s, dec("10")}, {u"CANCELADA"_s, true}, {u"EXCLUIDO"_s, false}});
            },
            {{u"Y02"_s, {u"Y02|1234|131122.01|50.00|131072.01|"_s}}, {u"Y07"_s, {u"Y07|002|2024-05-04|131072.01|"_s}},
                {u"YA"_s, {u"YA|99|131072.01|1|PERMUTA PECAS SERVICOS|"_s}}, {u"YA09"_s, {u"YA09|3.15|"_s}}}},
        {"nothing billed, nothing due",
            [](NfeFixture& f) {
                // The value 0 survives only because refreshTotals() restores what the test billed.
                // With the titles cancelled as well, even the group line Y is absent.
                f.set(kInvoice, kInvoiceKey, 42, u"TT_VALOR_FATURA"_s, dec("0"));
                for (const qint64 title : f.titleIds)
                    f.set(u"C_PAGAR_RECEBER"_s, u"ID_C_PAGAR_RECEBER"_s, title, u"CANCELADA"_s, true);
            },
            {{u"Y"_s, {}}, {u"Y02"_s, {}}, {u"Y07"_s, {}}}},
        {"export and a null note",
            [](NfeFixture& f) {
                // A state of embarkation is enough to bring ZA, whose other fields stay empty. The
                // missing note leaves Z in the file with empty fields.
                f.set(kInvoice, kInvoiceKey, 42, u"UF_EMBARQUE"_s, u"SP"_s);
                f.set(kInvoice, kInvoiceKey, 42, u"OBS"_s, QVariant());
            },
            {{u"ZA"_s, {u"ZA|SP|||"_s}}, {u"Z"_s, {u"Z|||"_s}}, {u"YB"_s, {}}}},
    });
}

// The previous layout has no pick-up place, no intermediary, no payment description and
// always sends the item's key as its code; everything else is the current layout's.
TEST(NfeRecordGroupsTest, ThePreviousLayoutLeavesOutItsMissingRecordsAndFields)
{
    const auto previous = nfe_text::NfeLayout::Previous;
    // The cases repeat changes made earlier in the current layout, so the expected lines can be
    // read against those: here the pick-up address gives no F or F02, and the marketplace gives no
    // YB.
    check({
        {"pick-up in another town",
            [](NfeFixture& f) {
                const qint64 row = f.address(f.emitterId, u"Depósito"_s, u"Rod. Anhanguera"_s, u"km 90"_s, u"3509502"_s, u"SP"_s);
                f.set(kInvoice, kInvoiceKey, 42, u"ID_ENTIDADE_END_RETIRADA"_s, row);
            },
            {{u"F"_s, {}}, {u"F02"_s, {}}}, previous},
        {"delivery to another number of the recipient's street",
            [](NfeFixture& f) {
                // This row has no complement, so its field in G is empty and the delivery text in
                // Z ends with the state.
                const qint64 row = f.address(f.recipientId, u"Entrega"_s, u"Av. Afonso Pena"_s, u"1600"_s, u"3106200"_s, u"MG"_s);
                f.set(kInvoice, kInvoiceKey, 42, u"ID_ENTIDADE_END"_s, row);
            },
            {{u"G"_s,
                 {u"G|AV AFONSO PENA|1600|||3106200|BELO HORIZONTE|MG|COMERCIO MINEIRO DE FERRAGENS LTDA||1058|BRASIL|"
                  u"3132220000|nfe@mineiro.com.br||"_s}},
                {u"G02"_s, {u"G02|34028316000103|"_s}},
                {u"Z"_s, {u"Z||Pedido do cliente 4471. End. Entrega: AV AFONSO PENA, 1600, BELO HORIZONTE-MG|"_s}}},
            previous},
        {"contingency and marketplace",
            useContingencyAndMarketplace,
            {{u"B"_s,
                 {u"B|35|00000042|VENDA DE PRODUCAO DO ESTABELECIMENTO|55|1|1234|2024-03-05T14:30:00-03:00|"
                  u"2024-03-05T15:00:00-03:00|1|2|3550308|1|1||1|1|0|1|0|4.00|2024-03-05T09:00:00-03:00|Sefaz fora do ar|"_s}},
                {u"YB"_s, {}}},
            previous},
        {"other means of payment with a description",
            [](NfeFixture& f) {
                // No discount is set in this case, so the gross and the net value in Y02 are both
                // 131072.01.
                f.set(kInvoice, kInvoiceKey, 42, u"TT_VALOR_FATURA"_s, dec("131072.01"));
                // Paid at once: no instalment, so none that could disagree with the bill.
                for (const qint64 title : f.titleIds)
                    f.set(u"C_PAGAR_RECEBER"_s, u"ID_C_PAGAR_RECEBER"_s, title, u"CANCELADA"_s, true);
                f.set(kInvoice, kInvoiceKey, 42, u"MEIO_PAGAMENTO"_s, u"99 - Outros"_s);
                // The description is stored although this layout has no field for it: YA is
                // expected to end after the 1, where the current layout adds the text.
                f.set(kInvoice, kInvoiceKey, 42, u"MEIO_PAGAMENTO_DESCRICAO"_s, u"Permuta"_s);
            },
            {{u"Y02"_s, {u"Y02|1234|131072.01|0.00|131072.01|"_s}}, {u"YA"_s, {u"YA|99|131072.01|1|"_s}}}, previous},
        {"register row with its own code deleted after invoicing",
            [](NfeFixture& f) { f.set(u"ITEM"_s, u"ID_ITEM"_s, 1001, u"EXCLUIDO"_s, true); },
            {{u"I"_s,
                {u"I|CFOP9999||PARAFUSO SEXTAVADO M8|73181500||6101|UN|100.0000|2.50|250.00||UN|100.0000|2.50|||||1||||"_s,
                    u"I|1002|SEM GTIN|VALVULA ESFERA 1/2 POL|84818099||6401|UN|10.0000|45.00|450.00|SEM GTIN|UN|10.0000|45.00|||||1||||"_s,
                    u"I|1003|SEM GTIN|ANEL DE VEDACAO 20MM|40169300||6101|UN|3.0000|19.90|59.70|SEM GTIN|UN|3.0000|19.90|||||1||||"_s}}},
            previous},
    });
}

} // namespace
