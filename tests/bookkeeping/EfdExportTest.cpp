#include "EfdFixture.h"
#include "HostileTexts.h"
#include "OutsideFileCheck.h"
#include "PastedTexts.h"

#include "SchemaFixture.h"

#include "bookkeeping/EfdBlockCWriter.h"
#include "bookkeeping/EfdDocumentRecords.h"
#include "bookkeeping/EfdRequiredFields.h"
#include "platform/data/Database.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Query.h"
#include "platform/data/TableDef.h"
#include "platform/text/NumberFormat.h"
#include "purchasing/ReceiptLineAmounts.h"
#include "purchasing/ReceiptTotals.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using bookkeeping::EfdDirection;

namespace bookkeeping_test {
namespace {

QStringList golden(const QString& name)
{
    QFile file(QStringLiteral(EFD_GOLDEN_DIR "/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    QString text = QString::fromLatin1(file.readAll());
    text.chop(2);
    return text.split(u"\r\n"_s);
}

// Kept in the build folder for inspection, SQLite run only.
void keepEfdArtifact(platform::Database& db, const QString& name, const QStringList& lines)
{
    if (db.engine() != platform::Engine::Sqlite)
        return;
    const QString folder = QStringLiteral(EFD_ARTIFACT_DIR);
    QDir().mkpath(folder);
    QFile file(folder + u"/"_s + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(testing_support::outsideFileBytes(lines));
}

QString identifier(const QString& line)
{
    return line.section(u'|', 1, 1);
}

int fields(const QString& line)
{
    return static_cast<int>(line.count(u'|')) - 2;
}

// Every line holds its record's field count, and the records come in the file's order.
void expectWellFormed(const QStringList& lines)
{
    const QStringList order {u"0000"_s, u"0001"_s, u"0002"_s, u"0005"_s, u"0100"_s, u"0150"_s, u"0190"_s, u"0200"_s};
    int reached = 0;
    bool inBlockC = false;
    QString previous;
    for (const QString& line : lines) {
        const QString id = identifier(line);
        EXPECT_EQ(fields(line), efdFieldCount(id)) << line.toStdString();
        if (id == u"C100"_s || id == u"C170"_s) {
            EXPECT_TRUE(id == u"C100"_s || previous == u"C100"_s || previous == u"C170"_s) << line.toStdString();
            inBlockC = true;
        } else {
            EXPECT_FALSE(inBlockC) << line.toStdString();
            const auto at = static_cast<int>(order.indexOf(id));
            EXPECT_GE(at, reached) << line.toStdString();
            reached = std::max(reached, at);
        }
        previous = id;
    }
}

QStringList withIdentifier(const QStringList& lines, const QString& id)
{
    QStringList found;
    for (const QString& line : lines) {
        if (identifier(line) == id)
            found.append(line);
    }
    return found;
}

// The n-th field after the identifier.
QString field(const QString& line, int n)
{
    return line.section(u'|', n + 1, n + 1);
}

TEST(EfdExport, TheFixtureFilesAreTheGoldenFiles)
{
    EfdFixture fixture;
    const struct {
        EfdDirection direction;
        const char* name;
        qsizetype lines;
    } cases[] = {{EfdDirection::Exits, "fixture_saidas.txt", 12}, {EfdDirection::Entries, "fixture_entradas.txt", 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList lines = fixture.lines(c.direction);
        keepEfdArtifact(fixture.db(), QString::fromLatin1(c.name), lines);
        EXPECT_EQ(lines, golden(QString::fromLatin1(c.name)));
        EXPECT_EQ(lines.size(), c.lines);
        expectWellFormed(lines);
    }
    EXPECT_EQ(fixture.lines(EfdDirection::Exits).mid(0, 5), fixture.lines(EfdDirection::Entries).mid(0, 5));
}

// An exit's C100 says of its payment and situation what its NF-e says: a document that moves no
// money (a return, an adjustment, a complement of tax alone or goods sent free, "90 - Sem
// Pagamento" in the NF-e) IND_PGTO "2" (Outros), a complementary NF-e COD_SIT "06"; a sale, cash
// or term, as before. Every other field stays the golden file's.
TEST(EfdExport, ExitsSayOfPaymentAndSituationWhatTheirNfeSays)
{
    EfdFixture fixture;
    const struct {
        const char* purpose;
        const char* means;
        const char* paymentType;
        const char* situation;
        const char* payment;
    } cases[] = {
        {"1 - NFe Normal", "15 - Boleto Bancário", "1 - Pagamento à prazo", "00", "1"},
        {"1 - NFe Normal", "01 - Dinheiro", "0 - Pagamento à vista", "00", "0"},
        {"4 - Devolução de Mecadoria", "15 - Boleto Bancário", "1 - Pagamento à prazo", "00", "2"},
        {"3 - NFe Ajuste", "01 - Dinheiro", "0 - Pagamento à vista", "00", "2"},
        {"2 - NFe Complementar", "90 - Sem Pagamento", "1 - Pagamento à prazo", "06", "2"},
        {"2 - NFe Complementar", "15 - Boleto Bancário", "1 - Pagamento à prazo", "06", "1"},
        {"1 - NFe Normal", "90 - Sem Pagamento", "0 - Pagamento à vista", "00", "2"},
    };
    const QString sale = withIdentifier(golden(u"fixture_saidas.txt"_s), u"C100"_s).value(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.purpose) + ", " + c.means + ", " + c.paymentType);
        fixture.db().update(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, nfe_text_test::NfeFixture::kInvoiceId,
            {{u"FINALIDADE_EMISSAO"_s, QString::fromUtf8(c.purpose)}, {u"MEIO_PAGAMENTO"_s, QString::fromUtf8(c.means)},
                {u"TIPO_PAGAMENTO"_s, QString::fromUtf8(c.paymentType)}});
        const QStringList documents = withIdentifier(fixture.lines(EfdDirection::Exits), u"C100"_s);
        ASSERT_EQ(documents.size(), 1);
        QStringList expected = sale.split(u'|');
        expected[6] = QString::fromLatin1(c.situation); // COD_SIT
        expected[13] = QString::fromLatin1(c.payment);  // IND_PGTO
        EXPECT_EQ(documents[0], expected.join(u'|'));
    }
}

TEST(EfdExport, APeriodWithoutDocumentsHasTheFiveOpeningLinesAlone)
{
    EfdFixture fixture;
    const bookkeeping::EfdPeriod february {QDate(2024, 2, 1), QDate(2024, 2, 29), fixture.companyId()};
    for (const EfdDirection direction : {EfdDirection::Exits, EfdDirection::Entries}) {
        const QStringList lines = fixture.lines(direction, february);
        ASSERT_EQ(lines.size(), 5);
        EXPECT_EQ(field(lines[0], 1), u"016"_s);
        EXPECT_EQ(field(lines[0], 3), u"01022024"_s);
    }
    // Another company, without documents of its own in the period.
    platform::Database& db = fixture.db();
    const qint64 entity = db.insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s,
        {{u"RazaoSocial"_s, u"Outra Empresa Ltda"_s}, {u"Fantasia"_s, u"Outra"_s}, {u"CNPJ"_s, u"11444777000161"_s}, {u"EXCLUIDO"_s, false}});
    const qint64 address = fixture.nfe().address(entity, u"Principal"_s, u"Rua Dois"_s, u"20"_s, u"3550308"_s, u"SP"_s);
    db.update(u"ENTIDADE_ENDERECO"_s, u"ID_ENTIDADE_END"_s, address, {{u"Bairro"_s, u"Centro"_s}});
    const qint64 second = db.insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, {{u"ID_ENTIDADE"_s, entity}, {u"EXCLUIDO"_s, false}});
    EXPECT_EQ(fixture.lines(EfdDirection::Exits, {QDate(2024, 3, 1), QDate(2024, 3, 31), second}).size(), 5);
    // A company that is not there has no name for record 0000: the run stops rather than write
    // a file its reader refuses.
    const bookkeeping::EfdPeriod otherCompany {QDate(2024, 3, 1), QDate(2024, 3, 31), fixture.companyId() + 1000};
    try {
        (void)fixture.lines(EfdDirection::Exits, otherCompany);
        ADD_FAILURE() << "the run did not stop";
    } catch (const bookkeeping::EfdStop& stop) {
        EXPECT_EQ(stop.message(), u"Empresa sem Razão Social."_s);
    }
}

TEST(EfdExport, AmountsQuantitiesAndExitDatesOfIrregularRows)
{
    EfdFixture fixture;
    platform::Database& db = fixture.db();
    db.update(u"NOTA_FISCAL_SAIDA_ITENS"_s, u"ID_NOTA_FISCAL_SAIDA_ITEM"_s, fixture.nfe().itemIds[0],
        {{u"QUANTIDADE"_s, schema_fixture::dec("2.346")}, {u"VALOR_ICMS"_s, QVariant()}});
    db.update(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, nfe_text_test::NfeFixture::kInvoiceId,
        {{u"DATA_SAIDA"_s, QVariant(QMetaType::fromType<QDate>())}, {u"DATA_EMISSAO"_s, QDate(2024, 3, 20)}});
    const QStringList lines = fixture.lines(EfdDirection::Exits);
    const QStringList documents = withIdentifier(lines, u"C100"_s);
    ASSERT_EQ(documents.size(), 1);
    EXPECT_EQ(field(documents[0], 9), u"20032024"_s);
    EXPECT_EQ(field(documents[0], 10), u"20032024"_s);
    const QStringList items = withIdentifier(lines, u"C170"_s);
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(field(items[0], 4), u"2,346"_s);
    EXPECT_EQ(field(items[0], 14), u"0,00"_s);
    expectWellFormed(lines);
}

// An entry line's PIS and COFINS are the subtotal times the rate, rounded once to the cent: a
// rate of four places must not be rounded on the way. The rates are handed to the record
// beside the received line's own columns.
TEST(EfdExport, EntryTaxesAreRoundedOnceToTheCent)
{
    EfdFixture fixture;
    platform::Database& db = fixture.db();
    const struct {
        const char* subtotal;
        const char* pis;
        const char* cofins;
    } cases[] = {{"0.10", "0,00", "0,01"}, {"0.30", "0,01", "0,02"}, {"1000.00", "50,00", "76,00"}};
    for (const auto& c : cases) {
        db.update(u"NOTA_FISCAL_ENTRADA_ITENS"_s, u"ID_NOTA_FISCAL_ENTRADA_ITEM"_s, fixture.purchaseLineId,
            {{u"VALOR_SUBTOTAL"_s, schema_fixture::dec(c.subtotal)}});
        platform::Query line = db.select(u"SELECT ID_NOTA_FISCAL_ENTRADA, ID_ITEM, DESCRI_EXT_ITEM, QUANTIDADE, UNIDADE, "
                                         "VALOR_SUBTOTAL, VALOR_DESCONTO, ID_ESTOQUE_DEPOSITO, ORIGEM, CST_ICMS, CFOP, ALIQ_ICMS, "
                                         "VALOR_ICMS, BC_ICMS_ST, VALOR_ICMS_ST, CST_IPI, COD, ALIQ_IPI, VALOR_IPI, CST_PIS, "
                                         "CST_COFINS, CAST(? AS DECIMAL(9, 4)) AS ALIQ_PIS, CAST(? AS DECIMAL(9, 4)) AS ALIQ_COFINS "
                                         "FROM CON_EFD_C170_Entradas WHERE ID_LINHA = ?"_s,
            {schema_fixture::dec("4.9995"), schema_fixture::dec("7.6"), fixture.purchaseLineId});
        ASSERT_TRUE(line.next()) << c.subtotal;
        const QString item = bookkeeping::efdDocumentItemLine(line, EfdDirection::Entries, 1);
        EXPECT_EQ(field(item, 29), QString::fromLatin1(c.pis)) << c.subtotal;
        EXPECT_EQ(field(item, 35), QString::fromLatin1(c.cofins)) << c.subtotal;
    }
}

// A receipt of CST 50 lines (the CFOP's, with rates of its own and of the company) keeps its
// PIS and COFINS in the header boxes "Valor PIS/PASEP" and "Valor COFINS": its C100 carries
// the stored boxes, and its C170 add up to them, with nothing the window does not show.
TEST(ReceiptTaxes, TheEntriesFileCarriesWhatTheReceiptShows)
{
    EfdFixture fixture;
    platform::Database& db = fixture.db();
    db.update(u"EMPRESAS"_s, u"ID_EMPRESA"_s, fixture.companyId(),
        {{u"ALIQ_PIS"_s, schema_fixture::dec("1.65")}, {u"ALIQ_COFINS"_s, schema_fixture::dec("7.6")}});
    const qint64 receipt = db.scalar(u"SELECT ID_NOTA_FISCAL_ENTRADA FROM NOTA_FISCAL_ENTRADA_ITENS WHERE ID_NOTA_FISCAL_ENTRADA_ITEM = ?"_s,
                                 {fixture.purchaseLineId}).toLongLong();
    // 1.000,00 and 600,00: 1.600,00 of goods, the boxes left at 0,00.
    db.insert(u"NOTA_FISCAL_ENTRADA_ITENS"_s, u"ID_NOTA_FISCAL_ENTRADA_ITEM"_s,
        {{u"ID_NOTA_FISCAL_ENTRADA"_s, receipt},
            {u"ID_CFOP"_s, db.scalar(u"SELECT ID_CFOP FROM NOTA_FISCAL_ENTRADA_ITENS WHERE ID_NOTA_FISCAL_ENTRADA_ITEM = ?"_s,
                               {fixture.purchaseLineId})},
            {u"ID_ITEM"_s, 1004}, {u"ID_Unidade"_s, fixture.pieceUnitId}, {u"QUANTIDADE"_s, schema_fixture::dec("30")},
            {u"VALOR_UNITARIO"_s, schema_fixture::dec("20")}, {u"VALOR_SUBTOTAL"_s, schema_fixture::dec("600.00")},
            {u"EXCLUIDO"_s, false}});
    const struct {
        const char* pis;
        const char* cofins;
        const char* written; // C100's PIS and COFINS
    } cases[] = {{"0", "0", "0,00|0,00"}, {"26.40", "121.60", "26,40|121,60"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        db.update(u"NOTA_FISCAL_ENTRADA"_s, u"ID_NOTA_FISCAL_ENTRADA"_s, receipt,
            {{u"TT_PIS"_s, schema_fixture::dec(c.pis)}, {u"TT_COFINS"_s, schema_fixture::dec(c.cofins)}});
        const QStringList lines = fixture.lines(EfdDirection::Entries);
        expectWellFormed(lines);
        const QStringList documents = withIdentifier(lines, u"C100"_s);
        ASSERT_EQ(documents.size(), 1);
        EXPECT_EQ(documents[0].section(u'|', 26, 27), QString::fromLatin1(c.written));
        const QStringList items = withIdentifier(lines, u"C170"_s);
        ASSERT_EQ(items.size(), 2);
        for (const QString& item : items) {
            EXPECT_EQ(field(item, 24), u"50"_s) << item.toStdString();
            EXPECT_EQ(field(item, 30), u"50"_s) << item.toStdString();
            if (QString::fromLatin1(c.pis) == u"0"_s) {
                // The lines' PIS and COFINS add up to the header's: rate and value 0,00.
                EXPECT_EQ(field(item, 26), u"0,00"_s) << item.toStdString();
                EXPECT_EQ(field(item, 29), u"0,00"_s) << item.toStdString();
                EXPECT_EQ(field(item, 32), u"0,00"_s) << item.toStdString();
                EXPECT_EQ(field(item, 35), u"0,00"_s) << item.toStdString();
            }
        }
    }
}

// A supplier invoice with line discounts and an ICMS-free line, its taxes and totals as the
// receipt computes them: each C170 carries as its ICMS and IPI base the one its taxes were
// computed on (subtotal less discount), so base x rate is its value to the cent, and the lines'
// ICMS bases add up to C100's.
TEST(ReceiptTaxes, EachLineCarriesTheBaseItsTaxesWereComputedOn)
{
    EfdFixture fixture;
    platform::Database& db = fixture.db();
    const QVariantList line {fixture.purchaseLineId};
    const qint64 receipt = db.scalar(u"SELECT ID_NOTA_FISCAL_ENTRADA FROM NOTA_FISCAL_ENTRADA_ITENS WHERE ID_NOTA_FISCAL_ENTRADA_ITEM = ?"_s, line)
                               .toLongLong();
    const QVariant cfop = db.scalar(u"SELECT ID_CFOP FROM NOTA_FISCAL_ENTRADA_ITENS WHERE ID_NOTA_FISCAL_ENTRADA_ITEM = ?"_s, line);
    const auto decimal = [](const char* text) { return *platform::Decimal::fromSql(QString::fromLatin1(text)); };
    const struct {
        qint64 item;
        const char* quantity;
        const char* unitValue;
        const char* discount;
        const char* icms; // nullptr: the box left empty
        const char* ipi;
    } rows[] = {
        {1004, "50", "20", "50", "18", "5"},         // 950,00: ICMS 171,00, IPI 47,50
        {1001, "3", "123.45", "7.77", "12", "10"},   // 362,58: ICMS 43,51, IPI 36,26
        {1002, "4", "62.5", "10", nullptr, "15"},    // 240,00 free of ICMS: IPI 36,00
    };
    for (const auto& row : rows) {
        purchasing::ReceiptLineNumbers numbers;
        numbers.quantidade = decimal(row.quantity);
        numbers.valorUnitario = decimal(row.unitValue);
        numbers.desconto = decimal(row.discount);
        if (row.icms)
            numbers.aliqIcms = decimal(row.icms);
        numbers.aliqIpi = decimal(row.ipi);
        const purchasing::ReceiptLineAmounts amounts = purchasing::CALCULA_VALOR_SUBTOTAL_ITEM(numbers);
        const std::vector<std::pair<QString, QVariant>> values {{u"ID_ITEM"_s, row.item},
            {u"QUANTIDADE"_s, QVariant::fromValue(numbers.quantidade)}, {u"VALOR_UNITARIO"_s, QVariant::fromValue(*numbers.valorUnitario)},
            {u"VALOR_SUBTOTAL"_s, QVariant::fromValue(amounts.subtotal)}, {u"VALOR_DESCONTO"_s, QVariant::fromValue(numbers.desconto)},
            {u"ALIQ_ICMS"_s, row.icms ? QVariant::fromValue(*numbers.aliqIcms) : QVariant()},
            {u"VALOR_ICMS"_s, QVariant::fromValue(amounts.icms)}, {u"ALIQ_IPI"_s, QVariant::fromValue(*numbers.aliqIpi)},
            {u"VALOR_IPI"_s, QVariant::fromValue(amounts.ipi)}};
        if (row.item == 1004) {
            db.update(u"NOTA_FISCAL_ENTRADA_ITENS"_s, u"ID_NOTA_FISCAL_ENTRADA_ITEM"_s, fixture.purchaseLineId, values);
            continue;
        }
        std::vector<std::pair<QString, QVariant>> inserted = values;
        inserted.insert(inserted.end(), {{u"ID_NOTA_FISCAL_ENTRADA"_s, receipt}, {u"ID_CFOP"_s, cfop},
            {u"ID_Unidade"_s, fixture.pieceUnitId}, {u"EXCLUIDO"_s, false}});
        db.insert(u"NOTA_FISCAL_ENTRADA_ITENS"_s, u"ID_NOTA_FISCAL_ENTRADA_ITEM"_s, inserted);
    }
    purchasing::CALCULA_VALOR_TOTAL_NOTA_FISCAL_ENTRADA(db, receipt);

    const QStringList lines = fixture.lines(EfdDirection::Entries);
    keepEfdArtifact(db, u"descontos_entradas.txt"_s, lines);
    expectWellFormed(lines);
    const QStringList documents = withIdentifier(lines, u"C100"_s);
    ASSERT_EQ(documents.size(), 1);
    const QStringList items = withIdentifier(lines, u"C170"_s);
    ASSERT_EQ(items.size(), 3);
    const auto number = [](const QString& text) { return *platform::Decimal::fromSql(QString(text).replace(u',', u'.')); };
    const auto cents = [](const platform::Decimal& value) { return platform::formatFileNumber(value, 2); };
    platform::Decimal icmsBases;
    platform::Decimal icmsValues;
    for (const QString& item : items) {
        SCOPED_TRACE(item.toStdString());
        // VL_BC_ICMS, ALIQ_ICMS, VL_ICMS; VL_BC_IPI, ALIQ_IPI, VL_IPI
        for (const int base : {12, 21}) {
            const platform::Decimal tax = (number(field(item, base)) * number(field(item, base + 1))).divided(platform::Decimal::fromInt(100), 2);
            EXPECT_EQ(cents(tax), cents(number(field(item, base + 2)))) << "base x rate at field " << base;
        }
        icmsBases = icmsBases + number(field(item, 12));
        icmsValues = icmsValues + number(field(item, 14));
    }
    EXPECT_EQ(field(items[0], 12), u"950,00"_s);
    EXPECT_EQ(field(items[0], 14), u"171,00"_s);
    EXPECT_EQ(field(items[0], 21), u"950,00"_s);
    EXPECT_EQ(field(items[0], 23), u"47,50"_s);
    EXPECT_EQ(field(items[2], 14), u"0,00"_s) << "the ICMS-free line";
    EXPECT_EQ(cents(icmsBases), cents(number(field(documents[0], 20)))) << documents[0].toStdString();
    EXPECT_EQ(field(documents[0], 20), u"1552,58"_s);
    EXPECT_EQ(cents(icmsValues), cents(number(field(documents[0], 21))));
}

TEST(EfdExport, ParticipantsByTheirNormalisedDocument)
{
    EfdFixture fixture;
    const qint64 carrierLike = fixture.partner(u"Transportes Um"_s, u"11.444.777/0001-61"_s);
    const qint64 sameNumber = fixture.partner(u"Transportes Um Filial"_s, u"11444777000161"_s);
    const qint64 alphanumeric = fixture.partner(u"Nova Empresa"_s, u"12.ABC.345/01DE-35"_s);
    const qint64 freight = fixture.partner(u"Frete Só CT-e"_s, u"55.666.777/0001-00"_s);
    fixture.purchase(carrierLike, u"55"_s, 10, QDate(2024, 3, 10));
    fixture.purchase(sameNumber, u"55"_s, 11, QDate(2024, 3, 11));
    fixture.purchase(alphanumeric, u"55"_s, 12, QDate(2024, 3, 12));
    fixture.purchase(freight, u"57"_s, 13, QDate(2024, 3, 13));
    const QStringList lines = fixture.lines(EfdDirection::Entries);
    expectWellFormed(lines);

    QStringList codes;
    for (const QString& line : withIdentifier(lines, u"0150"_s))
        codes.append(field(line, 1));
    // 55.666.777/0001-00 fails its check digits: that partner is its own participant.
    EXPECT_EQ(codes, (QStringList {u"12345678000195"_s, u"11444777000161"_s, u"12ABC34501DE35"_s, u"p%1"_s.arg(freight)}));
    EXPECT_EQ(field(withIdentifier(lines, u"0150"_s)[2], 4), u"12ABC34501DE35"_s);
    QStringList documentParticipants;
    for (const QString& line : withIdentifier(lines, u"C100"_s))
        documentParticipants.append(field(line, 3));
    // The type-57 document has its participant but no document record.
    EXPECT_EQ(documentParticipants,
        (QStringList {u"11444777000161"_s, u"11444777000161"_s, u"12ABC34501DE35"_s, u"12345678000195"_s}));
}

// Two foreign customers (the "00000000000000" of the export invoice, and no document at all),
// a name with a TAB and a rate per unit of 4 places: each customer is its own participant,
// no field carries a control character, and quantity x rate is the line's PIS.
TEST(EfdExport, ForeignCustomersAndPerUnitRatesKeepTheFileConsistent)
{
    EfdFixture fixture;
    platform::Database& db = fixture.db();
    const qint64 first = fixture.partner(u"Kowal\tExport GmbH"_s, u"00000000000000"_s);
    const qint64 second = fixture.partner(u"Harbi\x0BTrading\x7F FZE"_s, QString());
    db.update(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, nfe_text_test::NfeFixture::kInvoiceId,
        {{u"ID_ENTIDADE_CLIENTE"_s, first}});
    db.update(u"NOTA_FISCAL_SAIDA_ITENS"_s, u"ID_NOTA_FISCAL_SAIDA_ITEM"_s, fixture.nfe().itemIds[0],
        {{u"QUANT_BC_PROD_PIS"_s, schema_fixture::dec("12.5")}, {u"VALOR_ALIQ_PIS"_s, schema_fixture::dec("0.1234")},
            {u"VALOR_PIS"_s, schema_fixture::dec("1.54")}});
    const qint64 other = db.insert(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s,
        {{u"ID_EMPRESA"_s, fixture.companyId()}, {u"MODELO"_s, u"55"_s}, {u"NUMERO_NFe"_s, 1236}, {u"SERIE"_s, 1},
            {u"DATA_EMISSAO"_s, QDate(2024, 3, 7)}, {u"DATA_SAIDA"_s, QDate(2024, 3, 7)}, {u"TIPO_OPERACAO"_s, u"1 - Saida"_s},
            {u"ID_ENTIDADE_CLIENTE"_s, second}, {u"ChaveXML"_s, u"35240311222333000181550010000012361000012366"_s},
            {u"MODALIDADE_FRETE"_s, u"9 - Sem Frete"_s}, {u"TT_VALOR_NOTA"_s, schema_fixture::dec("10.00")},
            {u"CANCELADA"_s, false}, {u"EXCLUIDO"_s, false}});
    // The origin and ICMS situation of the fixture's first item, which CST_ICMS requires.
    const auto codeOfFirstItem = [&](const QString& column) {
        return db.scalar(u"SELECT %1 FROM NOTA_FISCAL_SAIDA_ITENS WHERE ID_NOTA_FISCAL_SAIDA_ITEM = ?"_s.arg(column),
            {fixture.nfe().itemIds[0]});
    };
    db.insert(u"NOTA_FISCAL_SAIDA_ITENS"_s, u"ID_NOTA_FISCAL_SAIDA_ITEM"_s,
        {{u"ID_NOTA_FISCAL_SAIDA"_s, other}, {u"ID_ITEM"_s, 1003}, {u"QUANTIDADE"_s, schema_fixture::dec("1")},
            {u"VALOR_SUBTOTAL"_s, schema_fixture::dec("10.00")}, {u"ID_ORIGEM"_s, codeOfFirstItem(u"ID_ORIGEM"_s)},
            {u"ID_CST_ICMS"_s, codeOfFirstItem(u"ID_CST_ICMS"_s)}, {u"EXCLUIDO"_s, false}});
    const QStringList lines = fixture.lines(EfdDirection::Exits);
    keepEfdArtifact(db, u"fixture_exterior.txt"_s, lines);
    expectWellFormed(lines);

    for (const QString& line : lines) {
        for (const QChar c : line)
            EXPECT_FALSE(c.unicode() < 0x20 || c.unicode() == 0x7F) << line.toStdString();
    }
    QStringList foreign;
    for (const QString& line : withIdentifier(lines, u"0150"_s)) {
        if (field(line, 1).startsWith(u'p')) {
            foreign.append(field(line, 1));
            EXPECT_EQ(field(line, 4), QString()) << "no CNPJ: " << line.toStdString();
            EXPECT_EQ(field(line, 5), QString()) << "no CPF: " << line.toStdString();
        }
    }
    EXPECT_EQ(foreign, (QStringList {u"p%1"_s.arg(first), u"p%1"_s.arg(second)}));
    EXPECT_EQ(withIdentifier(lines, u"0150"_s).size(), 2);
    EXPECT_EQ(field(withIdentifier(lines, u"0150"_s).filter(u"p%1|"_s.arg(first)).value(0), 2), u"KOWAL EXPORT GMBH"_s);
    QStringList documentParticipants;
    for (const QString& line : withIdentifier(lines, u"C100"_s))
        documentParticipants.append(field(line, 3));
    EXPECT_TRUE(documentParticipants.contains(u"p%1"_s.arg(first)));
    EXPECT_TRUE(documentParticipants.contains(u"p%1"_s.arg(second)));

    const QStringList items = withIdentifier(lines, u"C170"_s);
    ASSERT_FALSE(items.isEmpty());
    EXPECT_EQ(field(items[0], 27), u"12,500"_s);
    EXPECT_EQ(field(items[0], 28), u"0,1234"_s);
    EXPECT_EQ(field(items[0], 29), u"1,54"_s);
}

TEST(EfdExport, AnItemTypeOutsideTheLayoutsCodesIsLeftEmpty)
{
    EfdFixture fixture;
    fixture.db().update(u"GRUPO_COMPRAS"_s, u"ID_GRUPO_COMPRAS"_s, fixture.groupId, {{u"Grupo_Compras"_s, u"Matéria-prima"_s}});
    const QStringList items = withIdentifier(fixture.lines(EfdDirection::Exits), u"0200"_s);
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(field(items[0], 6), QString());
}

TEST(EfdExport, HostileTextKeepsEveryLineWhole)
{
    EfdFixture fixture;
    platform::Database& db = fixture.db();
    db.update(u"ITEM"_s, u"ID_ITEM"_s, 1001, {{u"DESCRI_EXT_ITEM"_s, u"PARAFUSO | M8\r\nINOX"_s}});
    // The longest description the column holds, in varied letters.
    db.update(u"ITEM"_s, u"ID_ITEM"_s, 1002, {{u"DESCRI_EXT_ITEM"_s, testing_support::randomLetters(platform::kIndexedTextLength)}});
    db.update(u"ENTIDADE_ENDERECO"_s, u"ID_ENTIDADE_END"_s, fixture.nfe().recipientAddressId, {{u"Numero"_s, u"15|00\r\n"_s}});
    db.update(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, fixture.nfe().recipientId, {{u"IE"_s, u"062|307\n9040081"_s}});
    const QStringList lines = fixture.lines(EfdDirection::Exits);
    EXPECT_EQ(lines.size(), 12);
    expectWellFormed(lines);
    for (const QString& line : lines)
        EXPECT_FALSE(line.contains(u'\r') || line.contains(u'\n'));
    EXPECT_EQ(field(withIdentifier(lines, u"0200"_s)[0], 2), u"PARAFUSO M8 INOX"_s);
}

// A per-unit PIS and COFINS of 12,3449 units at 9,9999: C170 carries the 3 places of the
// layout (12,345), and quantity x rate is the line's value within the last place of the
// quantity.
TEST(FileQuantities, EfdQuantityBasesCarryThreePlaces)
{
    EfdFixture fixture;
    platform::Database& db = fixture.db();
    db.update(u"NOTA_FISCAL_SAIDA_ITENS"_s, u"ID_NOTA_FISCAL_SAIDA_ITEM"_s, fixture.nfe().itemIds[0],
        {{u"QUANT_BC_PROD_PIS"_s, schema_fixture::dec("12.3449")}, {u"VALOR_ALIQ_PIS"_s, schema_fixture::dec("9.9999")},
            {u"VALOR_PIS"_s, schema_fixture::dec("123.45")}, {u"QUANT_BC_PROD_COFINS"_s, schema_fixture::dec("12.3449")},
            {u"VALOR_ALIQ_COFINS"_s, schema_fixture::dec("9.9999")}, {u"VALOR_COFINS"_s, schema_fixture::dec("123.45")}});
    const QStringList lines = fixture.lines(EfdDirection::Exits);
    keepEfdArtifact(db, u"fixture_quantidades.txt"_s, lines);
    expectWellFormed(lines);
    const QStringList items = withIdentifier(lines, u"C170"_s);
    ASSERT_EQ(items.size(), 2);
    const auto number = [](const QString& text) {
        return *platform::Decimal::fromSql(QString(text).replace(u',', u'.'));
    };
    for (const int quantityField : {27, 33}) {
        SCOPED_TRACE(quantityField == 27 ? "PIS" : "COFINS");
        EXPECT_EQ(field(items[0], quantityField), u"12,345"_s);
        EXPECT_EQ(field(items[0], quantityField + 1), u"9,9999"_s);
        EXPECT_EQ(field(items[0], quantityField + 2), u"123,45"_s);
        const platform::Decimal rate = number(field(items[0], quantityField + 1));
        const platform::Decimal gap = number(field(items[0], quantityField)) * rate - number(field(items[0], quantityField + 2));
        const platform::Decimal halfPlace = *platform::Decimal::fromSql(u"0.0005"_s) * rate;
        EXPECT_TRUE(gap <= halfPlace && platform::Decimal() - gap <= halfPlace) << gap.toSql().toStdString();
        // Without a quantity the field still carries its 3 places.
        EXPECT_EQ(field(items[1], quantityField), u"0,000"_s);
    }
}

// A name with a TAB, a LF and a CR between its words keeps them apart in the participant's
// record, and so does an item's description.
TEST(FileTexts, EfdNamesKeepTheirWordsApart)
{
    EfdFixture fixture;
    platform::Database& db = fixture.db();
    const QStringList words {testing_support::randomLetters(6, 21), testing_support::randomLetters(8, 22),
        testing_support::randomLetters(5, 23), testing_support::randomLetters(7, 24)};
    db.update(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, fixture.nfe().recipientId,
        {{u"RazaoSocial"_s, words[0] + u"\t"_s + words[1] + u"\n"_s + words[2] + u"\r"_s + words[3]}});
    db.update(u"ITEM"_s, u"ID_ITEM"_s, 1001, {{u"DESCRI_EXT_ITEM"_s, u"Parafuso\tsextavado\r\nM8"_s}});
    const QStringList lines = fixture.lines(EfdDirection::Exits);
    keepEfdArtifact(db, u"fixture_textos.txt"_s, lines);
    expectWellFormed(lines);
    const QStringList participants = withIdentifier(lines, u"0150"_s);
    ASSERT_EQ(participants.size(), 1);
    EXPECT_EQ(field(participants[0], 2), words.join(u' ').toUpper());
    EXPECT_EQ(field(withIdentifier(lines, u"0200"_s).value(0), 2), u"Parafuso sextavado M8"_s);
}

// A name, a street and an item's description with a blank at each end, and a run of blanks
// inside, are written single-spaced and trimmed, in both directions; every field of the file
// is checked, so one nobody listed is covered too.
TEST(FileTexts, EfdFieldsAreSingleSpacedAndTrimmed)
{
    EfdFixture fixture;
    platform::Database& db = fixture.db();
    const QStringList words {testing_support::randomLetters(7, 51), testing_support::randomLetters(5, 52),
        testing_support::randomLetters(6, 53), testing_support::randomLetters(8, 54)};
    for (const qint64 partner : {fixture.nfe().recipientId, fixture.supplierId})
        db.update(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, partner, {{u"RazaoSocial"_s, u" "_s + words[0] + u" Ltda "_s}});
    db.execute(u"UPDATE ENTIDADE_ENDERECO SET Rua = ?, Complemento = ?"_s, {u" Rua  "_s + words[1], u" \t "_s});
    db.execute(u"UPDATE ITEM SET DESCRI_EXT_ITEM = ?"_s, {words[2] + u"   "_s + words[3] + u" "_s});
    for (const EfdDirection direction : {EfdDirection::Exits, EfdDirection::Entries}) {
        SCOPED_TRACE(direction == EfdDirection::Exits ? "exits" : "entries");
        const QStringList lines = fixture.lines(direction);
        keepEfdArtifact(db, direction == EfdDirection::Exits ? u"espacos_saidas.txt"_s : u"espacos_entradas.txt"_s, lines);
        expectWellFormed(lines);
        const QStringList participants = withIdentifier(lines, u"0150"_s);
        ASSERT_FALSE(participants.isEmpty());
        EXPECT_EQ(field(participants[0], 2), (words[0] + u" Ltda"_s).toUpper());
        EXPECT_EQ(field(participants[0], 9), (u"Rua "_s + words[1]).toUpper());
        EXPECT_EQ(field(participants[0], 11), QString());
        EXPECT_EQ(field(withIdentifier(lines, u"C170"_s).value(0), 3), words[2] + u" "_s + words[3]);
        for (const QString& line : lines) {
            for (const QString& value : line.split(u'|')) {
                EXPECT_EQ(value, value.trimmed()) << line.toStdString();
                EXPECT_FALSE(value.contains(u"  "_s)) << line.toStdString();
            }
        }
    }
}

// Texts as clerks paste them: a no-break space or another Unicode blank at an edge or inside a
// name, a street or a description is a blank like the space, a complement of them alone is
// left empty, and a "|" between two words is one blank between them, in both directions.
TEST(FileTexts, EfdUnicodeBlanksAndSeparatorsAreBlanks)
{
    EfdFixture fixture;
    platform::Database& db = fixture.db();
    QStringList w;
    for (quint32 seed = 91; seed <= 96; ++seed)
        w << testing_support::randomLetters(5 + int(seed % 4), seed);
    const QChar nbsp = testing_support::kNoBreakSpace;
    for (const qint64 partner : {fixture.nfe().recipientId, fixture.supplierId})
        db.update(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, partner, {{u"RazaoSocial"_s, nbsp + w[0] + QChar(0x2002) + w[1] + nbsp}});
    db.execute(u"UPDATE ENTIDADE_ENDERECO SET Rua = ?, Complemento = ?"_s,
        {w[2] + u"|"_s + w[3] + QChar(0x3000), testing_support::unicodeBlanks(4, 97)});
    db.execute(u"UPDATE ITEM SET DESCRI_EXT_ITEM = ?"_s, {QChar(0x202F) + w[4] + u"|"_s + nbsp + w[5]});
    const struct {
        const char* why;
        const char16_t* record;
        int field;
        QString written;
    } rows[] = {
        {"no-break spaces at the edges, an en space inside", u"0150", 2, (w[0] + u" "_s + w[1]).toUpper()},
        {"a | between two words, an ideographic space at the end", u"0150", 9, (w[2] + u" "_s + w[3]).toUpper()},
        {"an optional field of Unicode blanks alone", u"0150", 11, QString()},
        {"the same street in the company's record", u"0005", 3, (w[2] + u" "_s + w[3]).toUpper()},
        {"an item's description with a | and a no-break space inside", u"0200", 2, w[4] + u" "_s + w[5]},
        {"the same description on the document line", u"C170", 3, w[4] + u" "_s + w[5]},
    };
    for (const EfdDirection direction : {EfdDirection::Exits, EfdDirection::Entries}) {
        SCOPED_TRACE(direction == EfdDirection::Exits ? "exits" : "entries");
        const QStringList lines = fixture.lines(direction);
        keepEfdArtifact(db, direction == EfdDirection::Exits ? u"brancos_saidas.txt"_s : u"brancos_entradas.txt"_s, lines);
        expectWellFormed(lines);
        for (const auto& row : rows) {
            SCOPED_TRACE(row.why);
            EXPECT_EQ(field(withIdentifier(lines, QString::fromUtf16(row.record)).value(0), row.field), row.written);
        }
        for (const QString& line : lines) {
            for (const QString& value : line.split(u'|')) {
                EXPECT_EQ(value, value.trimmed()) << line.toStdString();
                EXPECT_FALSE(value.contains(u"  "_s)) << line.toStdString();
                for (const QChar c : value)
                    EXPECT_TRUE(!c.isSpace() || c == u' ') << line.toStdString();
            }
        }
    }
}

// Texts pasted from other programs into the participants' names (required) and complements
// (optional), both upper-cased without accents, and into the items' descriptions (required,
// kept as typed): invisible characters left out wherever they stand, accents composed,
// characters the file does not hold written plain or left out. A required field left empty
// stops the run with its message; an optional one is written empty. Exits and entries.
TEST(FileTexts, EfdPastedTextsKeepOnlyTheCharactersTheFileHolds)
{
    EfdFixture fixture;
    platform::Database& db = fixture.db();
    const auto setNames = [&](const QString& text) {
        for (const qint64 partner : {fixture.nfe().recipientId, fixture.supplierId})
            db.update(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, partner, {{u"RazaoSocial"_s, text}});
    };
    const struct {
        EfdDirection direction;
        const char* name;
        QString nameStop;
        QString itemStop;
    } directions[] = {
        {EfdDirection::Exits, "exits", u"Cliente 34028316000103 sem Razão Social."_s, u"Item i1001 sem Descrição do produto."_s},
        {EfdDirection::Entries, "entries", u"Fornecedor 12345678000195 sem Razão Social."_s,
            u"Item i1004 sem Descrição do produto."_s},
    };
    const auto stopOf = [&fixture](EfdDirection direction) {
        try {
            (void)fixture.lines(direction);
        } catch (const bookkeeping::EfdStop& stop) {
            return stop.message();
        }
        return QString();
    };
    for (const auto& d : directions) {
        for (const testing_support::PastedText& c : testing_support::pastedTexts()) {
            SCOPED_TRACE(c.why + ", " + d.name);
            setNames(c.stored);
            db.execute(u"UPDATE ENTIDADE_ENDERECO SET Complemento = ?"_s, {c.stored});
            db.execute(u"UPDATE ITEM SET DESCRI_EXT_ITEM = ?"_s, {c.stored});
            if (c.cleaned.isEmpty()) {
                EXPECT_EQ(stopOf(d.direction), d.nameStop);
                setNames(u"Alfa Beta"_s);
            }
            if (c.written.isEmpty()) {
                EXPECT_EQ(stopOf(d.direction), d.itemStop);
                db.execute(u"UPDATE ITEM SET DESCRI_EXT_ITEM = ?"_s, {u"Alfa Beta"_s});
            }
            const QStringList lines = fixture.lines(d.direction);
            expectWellFormed(lines);
            const QString participant = withIdentifier(lines, u"0150"_s).value(0);
            if (!c.cleaned.isEmpty()) {
                EXPECT_EQ(field(participant, 2), c.cleaned);
            }
            EXPECT_EQ(field(participant, 11), c.cleaned) << "the optional complement";
            if (!c.written.isEmpty()) {
                EXPECT_EQ(field(withIdentifier(lines, u"0200"_s).value(0), 2), c.written);
                EXPECT_EQ(field(withIdentifier(lines, u"C170"_s).value(0), 3), c.written);
            }
            keepEfdArtifact(db, u"colados_%1.txt"_s.arg(QString::fromLatin1(d.name)), lines);
        }
    }
}

// The fields the file cuts (the names of 0000 and 0150, 100 characters, upper-cased after the
// cut), with the cut falling on a character whose plain form is two ("ß" is "ss") or whose
// capital Latin-1 lacks ("µ"): each keeps its 100 characters and the character's plain form,
// exits and entries.
TEST(FileTexts, EfdCutFieldsKeepTheirLengthWhateverCharacterTheCutMeets)
{
    EfdFixture fixture;
    platform::Database& db = fixture.db();
    const auto name = [&db](qint64 partner, const QString& text) {
        db.update(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, partner, {{u"RazaoSocial"_s, text}});
    };
    const struct {
        const char* why;
        qint64 partner;
        EfdDirection direction;
        const char16_t* record;
        int field;
        QChar letter;
    } fields[] = {
        {"company's name, exits", fixture.nfe().emitterId, EfdDirection::Exits, u"0000", 5, u'a'},
        {"company's name, entries", fixture.nfe().emitterId, EfdDirection::Entries, u"0000", 5, u'a'},
        {"customer's name", fixture.nfe().recipientId, EfdDirection::Exits, u"0150", 2, u'b'},
        {"supplier's name", fixture.supplierId, EfdDirection::Entries, u"0150", 2, u'c'},
    };
    for (const testing_support::CutCharacter& character : testing_support::cutCharacters()) {
        for (const auto& f : fields) {
            SCOPED_TRACE(character.why + ", " + f.why);
            name(f.partner, QString(99, f.letter) + character.stored);
            const QStringList lines = fixture.lines(f.direction);
            expectWellFormed(lines);
            const QString written = field(withIdentifier(lines, QString::fromUtf16(f.record)).value(0), f.field);
            EXPECT_EQ(written, (QString(99, f.letter) + character.kept).toUpper());
            EXPECT_LE(written.size(), 100);
        }
    }
}

// A unit of micrometres beside the metre's two spellings: 0190 lists "UM" and "M" (the metre's
// spellings written alike are one unit, the micrometre never one of them), and every item's
// UNID_INV in 0200 and every line's UNID in C170 names one of those records, as each is.
TEST(FileTexts, EfdUnitsKeepTheMicrometreApartFromTheMetre)
{
    EfdFixture fixture;
    platform::Database& db = fixture.db();
    const auto unit = [&db](const QString& code, const QString& description) {
        return schema_fixture::upsert(db, u"UNIDADES"_s, u"ID_Unidade"_s, u"Unidade"_s, code, {{u"Descricao"_s, description}});
    };
    const qint64 micrometre = unit(u"µm"_s, u"Mícron"_s);
    const qint64 metre = unit(u"m"_s, u"Metro"_s);
    const qint64 metreCapital = unit(u"M"_s, u"METRO"_s);
    const auto lineUnit = [&](int line, qint64 id) {
        db.update(u"NOTA_FISCAL_SAIDA_ITENS"_s, u"ID_NOTA_FISCAL_SAIDA_ITEM"_s, fixture.nfe().itemIds[line], {{u"ID_Unidade"_s, id}});
    };
    lineUnit(0, micrometre);
    lineUnit(1, metre);
    db.update(u"ITEM"_s, u"ID_ITEM"_s, 1001, {{u"ID_Unidade"_s, micrometre}});
    db.update(u"ITEM"_s, u"ID_ITEM"_s, 1002, {{u"ID_Unidade"_s, metreCapital}});

    const QStringList lines = fixture.lines(EfdDirection::Exits);
    expectWellFormed(lines);
    keepEfdArtifact(db, u"unidades_saidas.txt"_s, lines);
    EXPECT_EQ(withIdentifier(lines, u"0190"_s), (QStringList {u"|0190|UM|MICRON|"_s, u"|0190|M|METRO|"_s}));
    const QStringList items = withIdentifier(lines, u"0200"_s);
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(field(items[0], 5), u"UM"_s);
    EXPECT_EQ(field(items[1], 5), u"M"_s);
    const QStringList documentLines = withIdentifier(lines, u"C170"_s);
    ASSERT_EQ(documentLines.size(), 2);
    EXPECT_EQ(field(documentLines[0], 5), u"UM"_s);
    EXPECT_EQ(field(documentLines[1], 5), u"M"_s);
}

TEST(EfdExport, AFailingQueryStopsTheRun)
{
    EfdFixture fixture;
    fixture.db().executeUnprepared(u"DROP VIEW CON_EFD_C170"_s);
    EXPECT_THROW((void)fixture.lines(EfdDirection::Exits), platform::DatabaseError);
}

} // namespace
} // namespace bookkeeping_test
