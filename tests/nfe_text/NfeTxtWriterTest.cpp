/*
 * Runs NfeTxtWriter against a test database and checks the text file it leaves, the questions it
 * asks and the notices it gives. NfeFixture supplies a three-item invoice that the tests alter
 * column by column; RecordingQuestions takes the place of the dialogs, holding answers queued
 * before the run and recording what was asked. Some faults stop a run before its save dialog and
 * others after it; a run that passes them writes the file, a desktop copy and a closing notice.
 * Golden files pin both layouts byte for byte, while other tests change a condition and look at
 * the records it touches.
 */
#include "LargeNfeInvoice.h"
#include "NfeFixture.h"

#include "HostileTexts.h"
#include "TestDatabase.h"

#include "platform/data/Database.h"
#include "platform/text/Decimal.h"
#include "platform/text/NumberFormat.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <functional>
#include <iterator>

using namespace Qt::StringLiterals;
using nfe_text::NfeLayout;
using nfe_text::NfeNotice;
using nfe_text::NfeOutcome;
using nfe_text_test::NfeFixture;
using nfe_text_test::RecordingQuestions;
using nfe_text_test::fieldCount;
using nfe_text_test::fileBytes;
using nfe_text_test::fileLines;
using nfe_text_test::keepArtifact;
using nfe_text_test::records;

namespace {

// Number 1234 padded to six digits, the emitter's CNPJ, series 1 padded to three, and the emission
// date 2024-03-05 turned round to day, month, year.
const QString kProposedName = u"Exemplo_001234_11222333000181_001_05_03_2024-nfe.txt"_s;

// The records of the reference invoice with their field counts, in file order.
const std::vector<std::pair<QString, int>>& expectedShape()
{
    // Built on the first call and handed out by reference afterwards. A count leaves out the
    // record's name: YA|15|896.85|1|| has four fields, the last one empty, and GA| has none. The
    // 64 entries are 11 for the heading and the parties, 12, 13 and 13 for the three items, and 15
    // from W to the end.
    static const std::vector<std::pair<QString, int>> shape = [] {
        std::vector<std::pair<QString, int>> s {{u"NOTA FISCAL"_s, 1}, {u"A"_s, 3}, {u"B"_s, 23}, {u"C"_s, 7},
            {u"C02"_s, 1}, {u"C05"_s, 11}, {u"E"_s, 6}, {u"E02"_s, 1}, {u"E05"_s, 11}, {u"GA"_s, 0}, {u"GA02"_s, 1}};
        const auto add = [&](std::initializer_list<std::pair<QString, int>> records) { s.insert(s.end(), records); };
        // The first item: ICMS in N02, IPI by rate in O07 and O10, PIS and COFINS by rate in Q02
        // and S02.
        add({{u"H"_s, 2}, {u"I"_s, 22}, {u"M"_s, 1}, {u"N"_s, 0}, {u"N02"_s, 8}, {u"O"_s, 4}, {u"O07"_s, 2},
            {u"O10"_s, 2}, {u"Q"_s, 0}, {u"Q02"_s, 4}, {u"S"_s, 0}, {u"S02"_s, 4}});
        // The second item differs from the first in two places: I05c follows I, and N03 replaces
        // N02, with 18 fields against 8 because it carries the tax substitution as well.
        add({{u"H"_s, 2}, {u"I"_s, 22}, {u"I05c"_s, 4}, {u"M"_s, 1}, {u"N"_s, 0}, {u"N03"_s, 18}, {u"O"_s, 4},
            {u"O07"_s, 2}, {u"O10"_s, 2}, {u"Q"_s, 0}, {u"Q02"_s, 4}, {u"S"_s, 0}, {u"S02"_s, 4}});
        // The third item: N10c holds its ICMS, O08 alone its IPI, and the pairs Q05/Q07 and
        // S05/S07 stand where the other items have a single Q02 or S02.
        add({{u"H"_s, 2}, {u"I"_s, 22}, {u"M"_s, 1}, {u"N"_s, 0}, {u"N10c"_s, 4}, {u"O"_s, 4}, {u"O08"_s, 1},
            {u"Q"_s, 0}, {u"Q05"_s, 2}, {u"Q07"_s, 2}, {u"S"_s, 0}, {u"S05"_s, 2}, {u"S07"_s, 2}});
        // The closing records. Y07 stands twice because the bill has two instalments, so an
        // invoice with another number of live titles does not fit this shape.
        add({{u"W"_s, 0}, {u"W02"_s, 20}, {u"W04c"_s, 3}, {u"X"_s, 3}, {u"X03"_s, 5}, {u"X04"_s, 1}, {u"X18"_s, 3},
            {u"X26"_s, 6}, {u"Y"_s, 0}, {u"Y02"_s, 4}, {u"Y07"_s, 3}, {u"Y07"_s, 3}, {u"YA"_s, 4}, {u"Z"_s, 2},
            {u"ZD"_s, 4}});
        return s;
    }();
    return shape;
}

// Compares record names and field counts but not contents, so it also serves invoices whose texts
// were changed. A failed ASSERT leaves just this helper: the calling test goes on after it.
void expectShape(const QStringList& lines)
{
    // The sizes must agree before the loop, which uses one index for both lists. On a mismatch the
    // whole file is printed, since a count alone would not show which record is extra or absent.
    ASSERT_EQ(lines.size(), static_cast<qsizetype>(expectedShape().size())) << lines.join(u'\n').toStdString();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto& [record, fields] = expectedShape()[static_cast<std::size_t>(i)];
        EXPECT_EQ(lines[i].section(u'|', 0, 0), record) << "line " << i + 1;
        EXPECT_EQ(fieldCount(lines[i]), fields) << lines[i].toStdString();
    }
}

// NFE_GOLDEN_DIR has to be defined by the build as a string literal, because it is joined to the
// slash at compile time. The bytes come back undecoded, so encoding and line ends take part in the
// comparison.
QByteArray golden(const char* name)
{
    return fileBytes(QStringLiteral(NFE_GOLDEN_DIR "/") + QString::fromLatin1(name));
}

// GoogleTest creates a new object for each test, so a change made to this fixture does not reach
// the next test. The tests that loop over a table of cases build a local fixture per case for the
// same reason.
class NfeTxtWriterTest : public ::testing::Test {
protected:
    NfeFixture fixture;
};

// Checks the same file three ways, from coarse to exact: the sequence of records, a list of
// complete records, then all bytes. The first two tell a maintainer what went wrong when the last
// one fails.
TEST_F(NfeTxtWriterTest, TheReferenceInvoiceGivesTheGoldenFile)
{
    RecordingQuestions questions;
    const QStringList lines = fixture.generate(fixture.options(), questions);
    keepArtifact(fixture.outputPath(), "fixture_current.txt");
    expectShape(lines);
    // The figures depend on each other. First item: 100 x 2.50 = 250.00, ICMS 12 % = 30.00, IPI 5
    // % = 12.50, PIS 1.65 % = 4.125, written 4.13. Second item: (450.00 + 45.00 of IPI) plus 50 %
    // is 742.50, of which 18 % is 133.65, less the 54.00 of its own ICMS gives 79.65. Total:
    // 759.70 + 79.65 + 57.50 = 896.85, which the instalments 448.42 and 448.43 add up to. Changing
    // one fixture amount therefore moves several of these lines.
    const QStringList expected {
        u"NOTA FISCAL|1|"_s,
        u"A|4.00|NFe||"_s,
        u"B|35|00000042|VENDA DE PRODUCAO DO ESTABELECIMENTO|55|1|1234|2024-03-05T14:30:00-03:00|"
        u"2024-03-05T15:00:00-03:00|1|2|3550308|1|1||1|1|0|1|0|4.00|||0|"_s,
        u"C02|11222333000181|"_s,
        u"C05|Rua das Flores|100|Galpão 2|Centro|3550308|São Paulo|SP|01310100|1058|BRASIL|1155551234|"_s,
        u"E|COMERCIO MINEIRO DE FERRAGENS LTDA|1|0623079040081|||nfe@mineiro.com.br|"_s,
        u"E02|34028316000103|"_s,
        u"E05|AV AFONSO PENA|1500|Sala 3|CENTRO|3106200|BELO HORIZONTE|MG|30130005|1058|BRASIL|3132220000|"_s,
        u"I|PAR-M8|SEM GTIN|PARAFUSO SEXTAVADO M8|73181500||6101|UN|100.0000|2.50|250.00|SEM GTIN|UN|100.0000|2.50|||||1||||"_s,
        u"M|65.63|"_s, u"N02|0|00|3|250.00|12.00|30.00|||"_s, u"O||||999|"_s, u"O07|50|12.50|"_s, u"O10|250.00|5.00|"_s,
        u"Q02|01|250.00|1.65|4.13|"_s, u"S02|01|250.00|7.60|19.00|"_s, u"I05c|2803800||||"_s,
        u"N03|0|10|3|450.00|12.00|54.00||||4|50.00|0.00|742.50|18.00|79.65||||"_s, u"N10c|0|101|2.56|1.53|"_s,
        u"O08|53|"_s, u"Q05|49|0.00|"_s, u"Q07|0.00|0.00|"_s,
        u"W02|700.00|84.00|0.00|0.00|742.50|79.65|0.00|0.00|759.70|0.00|0.00|0.00|0.00|57.50|0.00|11.56|53.20|0.00|896.85|206.26|"_s,
        u"W04c|0.00|0.00|0.00|"_s, u"X|0|||"_s, u"X04|11444777000161|"_s, u"X26|2|CAIXA|QUINT|1-2|42.500|45.000|"_s,
        u"Y02|1234|896.85|0.00|896.85|"_s, u"Y07|001|2024-04-04|448.42|"_s, u"Y07|002|2024-05-04|448.43|"_s,
        u"YA|15|896.85|1||"_s, u"Z||Pedido do cliente 4471.|"_s, u"GA02|99887766000105|"_s,
        u"ZD|99887766000105|Suporte Fiscal|fiscal@exemplo.com.br|01155550000|"_s,
    };
    // This finds a record anywhere in the file; the order is held by expectShape and by the golden
    // file.
    for (const QString& line : expected)
        EXPECT_TRUE(lines.contains(line)) << "missing " << line.toStdString();
    // value(1) is the second item. It gives an empty string when there are too few records, so the
    // check fails instead of reading past the end.
    EXPECT_EQ(records(lines, u"I"_s).value(1).section(u'|', 1, 1), u"1002"_s) << "a code not sent gives the key";
    EXPECT_EQ(fileBytes(fixture.outputPath()), golden("fixture_current.txt"));

    ASSERT_EQ(questions.fileQuestions.size(), 1u);
    EXPECT_EQ(questions.fileQuestions[0].title, u"SALVANDO ARQUIVO TXT NF-e"_s);
    EXPECT_EQ(questions.fileQuestions[0].filter, u"Arquivos Textos (*.txt)|*.txt"_s);
    // The proposal is a full path, the configured folder joined with the name built from the
    // invoice, and not a bare file name.
    EXPECT_EQ(questions.fileQuestions[0].proposedPath, QDir(fixture.options().proposedFolder).filePath(kProposedName));
    EXPECT_TRUE(QDir(fixture.options().proposedFolder).exists()) << "the TXT folder is created when missing";
    ASSERT_EQ(questions.notices.size(), 1u);
    EXPECT_EQ(questions.notices[0].text, u"TXT GERADO COM EXITO"_s);
    EXPECT_EQ(questions.notices[0].title, QString());
    EXPECT_EQ(questions.notices[0].kind, NfeNotice::Information);
    // The copy's name carries the number without padding, 1234, unlike the proposed name with
    // 001234.
    EXPECT_EQ(fileBytes(QDir(fixture.desktopFolder()).filePath(u"NFe_1234_.txt"_s)), fileBytes(fixture.outputPath()));
}

// Proves the difference between the layouts from both sides: the four records that may differ are
// checked for their own form, and the remaining ones must equal the current layout's text.
TEST_F(NfeTxtWriterTest, ThePreviousLayoutDiffersOnlyWhereItShould)
{
    RecordingQuestions questions;
    const QStringList lines = fixture.generate(fixture.options(NfeLayout::Previous), questions);
    keepArtifact(fixture.outputPath(), "fixture_previous.txt");
    EXPECT_EQ(fileBytes(fixture.outputPath()), golden("fixture_previous.txt"));
    ASSERT_EQ(lines.size(), 64);
    // This second run writes to the same output path, so the golden comparison and the kept
    // artifact, which need the previous layout's file, have to come before it. Its notices do not
    // enter the questions object checked below.
    const QStringList current = fixture.generate();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString record = lines[i].section(u'|', 0, 0);
        EXPECT_EQ(record, current[i].section(u'|', 0, 0));
        // The record names were compared for all lines just above, so even these four have to
        // stand at the same places in both layouts.
        if (record != u"B"_s && record != u"I"_s && record != u"YA"_s && record != u"ZD"_s) {
            EXPECT_EQ(lines[i], current[i]);
        }
    }
    EXPECT_EQ(fieldCount(records(lines, u"B"_s).value(0)), 22);
    // The current layout ends this record in |0|4.00|||0|. The previous one lacks that last field,
    // which accounts for 22 fields against 23.
    EXPECT_TRUE(records(lines, u"B"_s).value(0).endsWith(u"|0|4.00|||"_s));
    // The previous layout identifies the item by its key, 1001, where the current one sends the
    // code PAR-M8.
    EXPECT_TRUE(records(lines, u"I"_s).value(0).startsWith(u"I|1001|"_s));
    EXPECT_EQ(records(lines, u"YA"_s), QStringList {u"YA|15|896.85|1|"_s});
    EXPECT_EQ(records(lines, u"ZD"_s), QStringList {u"ZD|99887766000105|Suporte Fiscal|fiscal@exemplo.com.br|01133330000|"_s});
    ASSERT_EQ(questions.notices.size(), 1u);
    EXPECT_EQ(questions.notices[0].text, u"TXT NF-e 4.00 GERADO COM EXITO"_s);
    EXPECT_EQ(questions.notices[0].kind, NfeNotice::Exclamation);
}

// An empty path means the user closed the dialog. That is an outcome of its own, Cancelled, and
// not a failure, so there is no notice for it.
TEST_F(NfeTxtWriterTest, CancellingTheDialogWritesNothingAndSaysNothing)
{
    RecordingQuestions questions;
    questions.answerFile(QString());
    nfe_text::NfeTxtWriter writer(fixture.db(), questions, fixture.options());
    EXPECT_EQ(writer.run(NfeFixture::kInvoiceId).outcome, NfeOutcome::Cancelled);
    EXPECT_TRUE(questions.notices.empty());
    EXPECT_TRUE(QDir(fixture.desktopFolder()).isEmpty());
    EXPECT_TRUE(QDir(fixture.options().proposedFolder).isEmpty());
}

// Each stop keeps its message and leaves whatever stood at the chosen path untouched.
TEST_F(NfeTxtWriterTest, StopsWriteNothingAndKeepAnOlderFile)
{
    struct Case {
        const char* why;
        std::function<void(NfeFixture&)> change;
        QString message;
        // True for the stops that come after the save dialog: customer, customer's address and
        // items. The invoice and the emitter are looked up before it, since the proposed name
        // needs the number, the series and the CNPJ.
        bool asksForFile;
    };
    // The two address cases reach their stop by different roads. The emitter's address stays live
    // but changes its type to Cobrança, so it is no longer the main one; the customer's keeps its
    // type and is marked as deleted. An invoice of another company gives the same message as a
    // deleted one.
    const std::vector<Case> cases {
        {"deleted invoice", [](NfeFixture& f) { f.set(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, 42, u"EXCLUIDO"_s, true); },
            u"Nota Fiscal não encontrada."_s, false},
        {"another company's invoice",
            [](NfeFixture& f) { f.set(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, 42, u"ID_EMPRESA"_s, f.companyId + 1); },
            u"Nota Fiscal não encontrada."_s, false},
        {"deleted emitter", [](NfeFixture& f) { f.set(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, f.emitterId, u"EXCLUIDO"_s, true); },
            u"Emitente não encontrado."_s, false},
        {"emitter without main address",
            [](NfeFixture& f) { f.set(u"ENTIDADE_ENDERECO"_s, u"ID_ENTIDADE_END"_s, f.emitterAddressId, u"TIPO_END"_s, u"Cobrança"_s); },
            u"Endereço do Emitente não encontrado."_s, false},
        {"deleted customer", [](NfeFixture& f) { f.set(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, f.recipientId, u"EXCLUIDO"_s, true); },
            u"Cliente não encontrado."_s, true},
        {"customer without main address",
            [](NfeFixture& f) { f.set(u"ENTIDADE_ENDERECO"_s, u"ID_ENTIDADE_END"_s, f.recipientAddressId, u"EXCLUIDO"_s, true); },
            u"Endereço do Cliente não encontrado."_s, true},
        {"no live item",
            [](NfeFixture& f) {
                // The item rows stay in the table with their deletion mark, so the run has to stop
                // on the mark and not on an empty table.
                for (const qint64 id : f.itemIds)
                    f.set(u"NOTA_FISCAL_SAIDA_ITENS"_s, u"ID_NOTA_FISCAL_SAIDA_ITEM"_s, id, u"EXCLUIDO"_s, true);
            },
            u"O(s) Produto(s) da Nota Fiscal não foram encontrados."_s, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        NfeFixture f;
        c.change(f);
        // A file already stands at the path the user is about to choose. It has to survive the
        // stop, so the writer may not open or truncate that path before its checks have passed.
        QFile older(f.outputPath());
        ASSERT_TRUE(older.open(QIODevice::WriteOnly));
        older.write("older bytes");
        // Closing flushes the bytes to disk, so the comparison after the run starts from a
        // complete file.
        older.close();
        RecordingQuestions questions;
        // The answer is queued just for the cases that should reach the dialog. In the others a
        // dialog would find no answer, and the count of file questions below must be zero.
        if (c.asksForFile)
            questions.answerFile(f.outputPath());
        nfe_text::NfeTxtWriter writer(f.db(), questions, f.options());
        const nfe_text::NfeTxtResult result = writer.run(NfeFixture::kInvoiceId);
        EXPECT_EQ(result.outcome, NfeOutcome::Failed);
        EXPECT_EQ(questions.fileQuestions.size(), c.asksForFile ? 1u : 0u);
        ASSERT_EQ(questions.notices.size(), 1u);
        EXPECT_EQ(questions.notices[0].text, c.message);
        EXPECT_EQ(questions.notices[0].title, u"Erro."_s);
        EXPECT_EQ(questions.notices[0].kind, NfeNotice::Error);
        EXPECT_EQ(fileBytes(f.outputPath()), QByteArray("older bytes"));
        EXPECT_TRUE(QDir(f.desktopFolder()).isEmpty());
    }
}

// An item without a CFOP or an ICMS situation stops the run before its dialog, naming the
// item by its place in the file; nothing is written. A deleted item does not count.
TEST_F(NfeTxtWriterTest, ItemsWithoutCfopOrIcmsSituationStopTheRunBeforeItsDialog)
{
    // Captured by reference in the case functions below, which run later in this same test while
    // both names are still in scope.
    const QString items = u"NOTA_FISCAL_SAIDA_ITENS"_s;
    const QString key = u"ID_NOTA_FISCAL_SAIDA_ITEM"_s;
    struct Case {
        const char* why;
        std::function<void(NfeFixture&)> change;
        QString message;
    };
    // A missing reference comes in three forms that must be treated alike: zero, a key that
    // matches no row (987654) and NULL. Item numbers in the messages start at 1, so itemIds[0] is
    // reported as Item 1.
    const std::vector<Case> cases {
        {"first item without CFOP", [&](NfeFixture& f) { f.set(items, key, f.itemIds[0], u"ID_CFOP"_s, 0); }, u"Item 1 sem CFOP."_s},
        {"second item's CFOP no longer exists",
            [&](NfeFixture& f) { f.set(items, key, f.itemIds[1], u"ID_CFOP"_s, 987654); }, u"Item 2 sem CFOP."_s},
        {"third item without ICMS situation", [&](NfeFixture& f) { f.set(items, key, f.itemIds[2], u"ID_CST_ICMS"_s, QVariant()); },
            u"Item 3 sem CST ICMS."_s},
        {"two faults",
            [&](NfeFixture& f) {
                // Faults on different items are gathered into one notice, one line each in item
                // order, so the user can correct them together. A check that stopped at the first
                // fault would lose the second line.
                f.set(items, key, f.itemIds[0], u"ID_CST_ICMS"_s, 0);
                f.set(items, key, f.itemIds[2], u"ID_CFOP"_s, 0);
            },
            u"Item 1 sem CST ICMS.\nItem 3 sem CFOP."_s},
        {"the faulty item deleted: the others are numbered without it",
            [&](NfeFixture& f) {
                f.set(items, key, f.itemIds[0], u"ID_CFOP"_s, 0);
                // With the first item deleted, the second becomes number 1 and the third number 2.
                // The expected message is therefore Item 2, and the deleted item's own missing
                // CFOP is not reported.
                f.set(items, key, f.itemIds[0], u"EXCLUIDO"_s, true);
                f.set(items, key, f.itemIds[2], u"ID_CFOP"_s, 0);
            },
            u"Item 2 sem CFOP."_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        NfeFixture f;
        c.change(f);
        RecordingQuestions questions; // no file answer: a save dialog would throw
        nfe_text::NfeTxtWriter writer(f.db(), questions, f.options());
        const nfe_text::NfeTxtResult result = writer.run(NfeFixture::kInvoiceId);
        EXPECT_EQ(result.outcome, NfeOutcome::Failed);
        // These faults have to be found before the user is asked for a path, as no path could make
        // the file valid.
        EXPECT_TRUE(questions.fileQuestions.empty());
        ASSERT_EQ(questions.notices.size(), 1u);
        EXPECT_EQ(questions.notices[0].text, c.message);
        EXPECT_EQ(questions.notices[0].title, u"Erro."_s);
        EXPECT_TRUE(QDir(f.desktopFolder()).isEmpty());
        EXPECT_TRUE(QDir(f.outputFolder()).isEmpty());
    }
}

// Instalments (Y07) that do not add up to the bill's net value (Y02) are refused by the file's
// reader ("Soma do valor das parcelas difere do Valor Líquido da Fatura"): the run stops before
// its dialog naming both sums and the cause, and nothing is written. The bill of terms with a
// surcharge is what their titles add up to: its gross and net values carry the surcharge.
TEST_F(NfeTxtWriterTest, InstalmentsThatDoNotAddUpToTheBillStopTheRunBeforeItsDialog)
{
    const QString titles = u"C_PAGAR_RECEBER"_s;
    const QString key = u"ID_C_PAGAR_RECEBER"_s;
    const QString invoice = u"NOTA_FISCAL_SAIDA"_s;
    const QString invoiceKey = u"ID_NOTA_FISCAL_SAIDA"_s;
    // Both of these tails begin with a blank because they are appended to a finished sentence in
    // the expected messages.
    const QString stop = u" O arquivo TXT não foi gerado: recrie os Títulos da Nota Fiscal e gere o TXT novamente."_s;
    const QString changedAfter = u" Os itens ou a Forma de Pagamento da Nota Fiscal foram alterados depois de gerados os Títulos."_s;
    // The result of fromSql is dereferenced without a test, so the literals must be numbers it can
    // parse, with a point as the decimal sign.
    const auto amount = [](const char* text) { return QVariant::fromValue(*platform::Decimal::fromSql(QString::fromLatin1(text))); };
    // Terms of 2 % surcharge on the invoice (896,85 + 17,94 = 914,79).
    const auto surchargeTerms = [&](NfeFixture& f) {
        // A new row of payment terms is added and the invoice pointed at it. The titles are left
        // as they were, so they still add up to 896.85 unless the case changes them too.
        const qint64 terms = f.db().insert(u"FORMA_PGTO"_s, u"ID_FORMA_PGTO"_s,
            {{u"Descricao"_s, u"2X TAXA 2"_s}, {u"Taxa"_s, amount("2")}, {u"Parcelas"_s, 2}, {u"Fator"_s, 30}, {u"Incremental"_s, 30}});
        f.set(invoice, invoiceKey, NfeFixture::kInvoiceId, u"ID_FORMA_PGTO"_s, terms);
    };
    struct Case {
        const char* why;
        std::function<void(NfeFixture&)> change;
        QString message; // empty: the file is written
        QStringList bill = {}; // the file's Y02 and Y07 when written
    };
    // The cause named in the message depends on what is found: titles marked as changed by hand,
    // terms with a surcharge that the titles lack, or, failing both, an invoice altered after its
    // titles were raised. An invoice value of NULL counts as 0,00, so titles on such an invoice
    // are a mismatch as well.
    const std::vector<Case> cases {
        {"the items changed since the titles",
            [&](NfeFixture& f) { f.set(invoice, invoiceKey, 42, u"TT_VALOR_FATURA"_s, amount("1000.00")); },
            u"Soma do valor das parcelas (896,85) difere do Valor Líquido da Fatura (1.000,00)."_s + changedAfter + stop},
        {"a title changed by hand",
            [&](NfeFixture& f) {
                // The first title drops from 448.42 to 400.00, so the sum becomes 400.00 + 448.43
                // = 848.43 against a bill of 896.85.
                f.set(titles, key, f.titleIds[0], u"Valor_Final"_s, amount("400.00"));
                // This mark selects the wording about manual changes, which also offers correcting
                // the titles and not just raising them again.
                f.set(titles, key, f.titleIds[0], u"Alterado_NFe"_s, true);
            },
            u"Soma do valor das parcelas (848,43) difere do Valor Líquido da Fatura (896,85). Os Títulos foram alterados manualmente. "
            u"O arquivo TXT não foi gerado: corrija o valor dos Títulos ou recrie os Títulos da Nota Fiscal e gere o TXT novamente."_s},
        {"titles of an invoice that bills nothing",
            [&](NfeFixture& f) { f.set(invoice, invoiceKey, 42, u"TT_VALOR_FATURA"_s, QVariant()); },
            u"Soma do valor das parcelas (896,85) difere do Valor Líquido da Fatura (0,00)."_s + changedAfter + stop},
        {"terms with a surcharge the titles were raised without",
            surchargeTerms,
            u"Soma do valor das parcelas (896,85) difere do Valor Líquido da Fatura (914,79). Os Títulos não levam o % de Juros "
            u"por Parcela da Forma de Pagamento da Nota Fiscal."_s + stop},
        {"terms with a surcharge and their titles",
            [&](NfeFixture& f) {
                // The terms bring the bill to 914.79, and the two titles are set to match it:
                // 457.39 + 457.40 = 914.79.
                surchargeTerms(f);
                f.set(titles, key, f.titleIds[0], u"Valor_Final"_s, amount("457.39"));
                f.set(titles, key, f.titleIds[1], u"Valor_Final"_s, amount("457.40"));
            },
            {}, {u"Y02|1234|914.79|0.00|914.79|"_s, u"Y07|001|2024-04-04|457.39|"_s, u"Y07|002|2024-05-04|457.40|"_s}},
        {"a surcharge and a discount",
            [&](NfeFixture& f) {
                surchargeTerms(f);
                // A discount the other charges of the item make up for: the invoice's value stays.
                for (const char* column : {"VALOR_DESCONTO", "VALOR_OUTRAS"})
                    f.set(u"NOTA_FISCAL_SAIDA_ITENS"_s, u"ID_NOTA_FISCAL_SAIDA_ITEM"_s, f.itemIds[0], QString::fromLatin1(column),
                        amount("10.00"));
                // The item row was changed directly, so the invoice's totals have to be brought up
                // to date before the run. The gross value is then 896.85 + 17.94 + 10.00 = 924.79,
                // and the discount of 10.00 brings the net back to 914.79.
                f.refreshTotals();
                f.set(titles, key, f.titleIds[0], u"Valor_Final"_s, amount("457.39"));
                f.set(titles, key, f.titleIds[1], u"Valor_Final"_s, amount("457.40"));
            },
            {}, {u"Y02|1234|924.79|10.00|914.79|"_s, u"Y07|001|2024-04-04|457.39|"_s, u"Y07|002|2024-05-04|457.40|"_s}},
        {"a cancelled title does not count",
            [&](NfeFixture& f) {
                // The title left over has to carry the whole 896.85. It is numbered 001, not 002,
                // and keeps its own due date of 2024-05-04, so numbering counts the live titles.
                f.set(titles, key, f.titleIds[0], u"CANCELADA"_s, true);
                f.set(titles, key, f.titleIds[1], u"Valor_Final"_s, amount("896.85"));
            },
            {}, {u"Y02|1234|896.85|0.00|896.85|"_s, u"Y07|001|2024-05-04|896.85|"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        NfeFixture f;
        c.change(f);
        RecordingQuestions questions;
        // An empty message marks a case that writes its file, and just those have a path queued.
        if (c.message.isEmpty())
            questions.answerFile(f.outputPath());
        nfe_text::NfeTxtWriter writer(f.db(), questions, f.options());
        const nfe_text::NfeTxtResult result = writer.run(NfeFixture::kInvoiceId);
        if (c.message.isEmpty()) {
            EXPECT_EQ(result.outcome, NfeOutcome::Written) << questions.noticeTexts().join(u'\n').toStdString();
            const QStringList lines = fileLines(f.outputPath());
            // The two lists are joined with Y02 first, so the expected bill must be written in
            // that order whatever the distance between the records in the file.
            EXPECT_EQ(records(lines, u"Y02"_s) + records(lines, u"Y07"_s), c.bill);
            // The payment stays the invoice's value billed, as the reader compares it with vNF.
            EXPECT_EQ(records(lines, u"YA"_s), QStringList {u"YA|15|896.85|1||"_s});
            // What follows holds for refused runs, where neither the output folder nor the desktop
            // may receive a file.
            continue;
        }
        EXPECT_EQ(result.outcome, NfeOutcome::Failed);
        EXPECT_TRUE(questions.fileQuestions.empty());
        ASSERT_EQ(questions.notices.size(), 1u);
        EXPECT_EQ(questions.notices[0].text, c.message);
        EXPECT_EQ(questions.notices[0].title, u"Erro."_s);
        EXPECT_EQ(questions.notices[0].kind, NfeNotice::Error);
        EXPECT_TRUE(QDir(f.outputFolder()).isEmpty());
        EXPECT_TRUE(QDir(f.desktopFolder()).isEmpty());
    }
}

// Covers two failures at different moments: a path whose folder does not exist, and a write that
// breaks off. Both must give an error with a reason and no notice of success.
TEST_F(NfeTxtWriterTest, AFileThatCannotBeWrittenIsReportedWithItsReason)
{
    // The folder proposed in the dialog is created when missing, but one belonging to a path the
    // user chose is not.
    const QString missing = QDir(fixture.outputFolder()).filePath(u"no/such/folder/nfe.txt"_s);
    {
        RecordingQuestions questions;
        questions.answerFile(missing);
        nfe_text::NfeTxtWriter writer(fixture.db(), questions, fixture.options());
        EXPECT_EQ(writer.run(NfeFixture::kInvoiceId).outcome, NfeOutcome::Failed);
        ASSERT_EQ(questions.notices.size(), 1u) << "no success message";
        // The message shows the path in the platform's own form, so the expected text is converted
        // in the same way before the search.
        EXPECT_TRUE(questions.notices[0].text.contains(QDir::toNativeSeparators(missing)));
        EXPECT_EQ(questions.notices[0].kind, NfeNotice::Error);
        EXPECT_FALSE(QFile::exists(missing));
    }
    {
        // A disk that fills up once the items are written.
        nfe_text::NfeRunOptions options = fixture.options();
        // A replacement writer returns the reason for a failure, or an empty string for success.
        // This one fails when the bytes hold the W heading, which follows the last item, with the
        // CR LF pairs that end the records around it.
        options.writeFile = [](const QString&, const QByteArray& bytes) {
            return bytes.contains("\r\nW|\r\n") ? u"No space left on device"_s : QString();
        };
        RecordingQuestions questions;
        questions.answerFile(fixture.outputPath());
        nfe_text::NfeTxtWriter writer(fixture.db(), questions, options);
        EXPECT_EQ(writer.run(NfeFixture::kInvoiceId).outcome, NfeOutcome::Failed);
        ASSERT_EQ(questions.notices.size(), 1u);
        EXPECT_TRUE(questions.notices[0].text.contains(u"No space left on device"_s));
        EXPECT_FALSE(QFile::exists(fixture.outputPath()));
    }
    EXPECT_TRUE(QDir(fixture.desktopFolder()).isEmpty()) << "no desktop copy";
}

TEST_F(NfeTxtWriterTest, ADatabaseErrorStopsTheRunWithTheDriversText)
{
    // The items query joins the register: without it the query fails on both engines.
    fixture.db().executeUnprepared(u"ALTER TABLE ITEM RENAME TO ITEM_FORA"_s);
    RecordingQuestions questions;
    // An answer is ready in case the run gets as far as the dialog. The test does not check
    // whether it does, just that no file comes of it.
    questions.answerFile(fixture.outputPath());
    nfe_text::NfeTxtWriter writer(fixture.db(), questions, fixture.options());
    EXPECT_EQ(writer.run(NfeFixture::kInvoiceId).outcome, NfeOutcome::Failed);
    ASSERT_EQ(questions.notices.size(), 1u);
    EXPECT_TRUE(questions.notices[0].text.startsWith(u"Não foi possível gerar o arquivo TXT da NF-e."_s));
    // The database layer's sentence with the code for support; the engine's words go to the log.
    EXPECT_TRUE(questions.notices[0].text.contains(u"Erro no banco de dados (código "_s)) << questions.notices[0].text.toStdString();
    // The comparison ignores case, so a table or column name containing ITEM, the renamed table's
    // included, would be caught in whatever case the engine reports it.
    EXPECT_FALSE(questions.notices[0].text.contains(u"ITEM"_s, Qt::CaseInsensitive)) << questions.notices[0].text.toStdString();
    EXPECT_FALSE(QFile::exists(fixture.outputPath()));
    EXPECT_TRUE(QDir(fixture.desktopFolder()).isEmpty());
}

// The desktop copy may overwrite the file named after this invoice's number and must leave its
// neighbours alone, even those with the same prefix.
TEST_F(NfeTxtWriterTest, OnlyThisInvoicesDesktopCopyIsReplaced)
{
    const QDir desktop(fixture.desktopFolder());
    // One copy of another invoice, one file of the user's own, and an older copy of invoice 1234.
    // Each holds its own name as content, so a replaced file is recognised by its bytes.
    for (const char* name : {"NFe_999_.txt", "NFe_notas.txt", "NFe_1234_.txt"}) {
        QFile file(desktop.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(name);
    }
    EXPECT_EQ(fixture.generate().size(), 64);
    EXPECT_EQ(fileBytes(desktop.filePath(u"NFe_999_.txt"_s)), QByteArray("NFe_999_.txt"));
    EXPECT_EQ(fileBytes(desktop.filePath(u"NFe_notas.txt"_s)), QByteArray("NFe_notas.txt"));
    EXPECT_EQ(fileBytes(desktop.filePath(u"NFe_1234_.txt"_s)), fileBytes(fixture.outputPath()));

    // No desktop folder: no copy, and no complaint.
    nfe_text::NfeRunOptions options = fixture.options();
    options.desktopFolder = desktop.filePath(u"missing"_s);
    RecordingQuestions questions;
    // The 64 records show that the chosen file is written in full although the copy is skipped.
    EXPECT_EQ(fixture.generate(options, questions).size(), 64);
    EXPECT_EQ(questions.noticeTexts(), QStringList {u"TXT GERADO COM EXITO"_s});

    // A copy that fails is a warning; the file itself was written.
    options = fixture.options();
    const QString desktopPath = desktop.filePath(u"NFe_1234_.txt"_s);
    // Fails for the desktop path alone and reports success for other paths without storing
    // anything. The test therefore looks at the notices of this run and not at its file.
    options.writeFile = [desktopPath](const QString& path, const QByteArray&) {
        return path == desktopPath ? u"Permission denied"_s : QString();
    };
    RecordingQuestions warned;
    fixture.generate(options, warned);
    // The order matters: the warning about the copy comes first and the message of success closes
    // the run.
    ASSERT_EQ(warned.notices.size(), 2u);
    EXPECT_EQ(warned.notices[0].kind, NfeNotice::Warning);
    EXPECT_TRUE(warned.notices[0].text.contains(QDir::toNativeSeparators(desktopPath)));
    EXPECT_EQ(warned.notices[1].text, u"TXT GERADO COM EXITO"_s);
}

TEST_F(NfeTxtWriterTest, SettingsDecideTheFixedPartiesAndAreChecked)
{
    nfe_text::NfeRunOptions options = fixture.options();
    // Without settings the GA, GA02 and ZD records are left out altogether instead of being
    // written empty: 64 - 3 = 61.
    options.settings = {};
    RecordingQuestions questions;
    const QStringList lines = fixture.generate(options, questions);
    EXPECT_EQ(lines.size(), 61);
    for (const char* record : {"GA", "GA02", "ZD"})
        EXPECT_TRUE(records(lines, QString::fromLatin1(record)).isEmpty()) << record;

    // A filled CNPJ that fails its check is refused before the dialog, naming its setting.
    for (const auto& [setting, key] : {std::pair {&nfe_text::NfeTxtSettings::accessCnpj, u"GA02_CNPJ"_s},
             std::pair {&nfe_text::NfeTxtSettings::responsibleCnpj, u"ZD_CNPJ"_s}}) {
        SCOPED_TRACE(key.toStdString());
        // The options start afresh on each pass, so the wrong number of the first setting is not
        // still there when the second is tested.
        options = fixture.options();
        // The valid number ends in 05. Its last check digit comes from a weighted sum of 325,
        // which leaves 6 on division by 11, and 11 - 6 = 5; ending in 6 it fails. The pointer to
        // member lets the same steps run for both settings.
        options.settings.*setting = u"99887766000106"_s;
        RecordingQuestions refused;
        nfe_text::NfeTxtWriter writer(fixture.db(), refused, options);
        EXPECT_EQ(writer.run(NfeFixture::kInvoiceId).outcome, NfeOutcome::Failed);
        EXPECT_TRUE(refused.fileQuestions.empty()) << "refused before the dialog";
        ASSERT_EQ(refused.notices.size(), 1u);
        EXPECT_TRUE(refused.notices[0].text.contains(key));
    }
}

// Puts field separators, line breaks, quotes and SQL into free texts. A separator let through
// would add a field and a line break would add a line, so expectShape detects either one.
TEST_F(NfeTxtWriterTest, HostileTextNeverBreaksARecordOrReachesTheDatabase)
{
    platform::Database& db = fixture.db();
    // The long tail checks that a text of this size still gives one record. Just the first 31
    // characters are compared below, so a limit on its length is not tested here.
    fixture.set(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, 42, u"OBS"_s,
        u"linha 1|x\r\nlinha 2\n"_s + QString(10000, u'y'));
    fixture.set(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, fixture.emitterId, u"RazaoSocial"_s, u"Metal|úrgica\r\nExemplo"_s);
    fixture.set(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, fixture.recipientId, u"RazaoSocial"_s,
        u"D'Ávila'; DROP TABLE ENTIDADE; --"_s);
    fixture.set(u"NOTA_FISCAL_SAIDA_ITENS"_s, u"ID_NOTA_FISCAL_SAIDA_ITEM"_s, fixture.itemIds[0], u"DESCRI_ITEM"_s,
        u"PARAFUSO | M8\r\nAÇO"_s);
    fixture.set(u"NOTA_FISCAL_SAIDA_ITENS"_s, u"ID_NOTA_FISCAL_SAIDA_ITEM"_s, fixture.itemIds[0], u"InfAdProd"_s,
        u"lote|7\r\n"_s);
    // Counted before the run and again after it: the partner table must still exist with the same
    // number of rows after the SQL in the customer's name has passed through.
    const QVariant partners = db.scalar(u"SELECT COUNT(*) FROM ENTIDADE"_s);

    const QStringList lines = fixture.generate();
    expectShape(lines);
    // The customer's name goes through a stricter conversion than the emitter's: capitals, no
    // accents, no apostrophes, and the trailing dashes removed. The semicolons stay, as they mean
    // nothing in this format.
    EXPECT_EQ(records(lines, u"E"_s).value(0), u"E|DAVILA; DROP TABLE ENTIDADE;|1|0623079040081|||nfe@mineiro.com.br|"_s);
    // A "|" inside a text is one more blank: the words on either side stay apart.
    EXPECT_EQ(records(lines, u"C"_s).value(0).section(u'|', 1, 1), u"Metal úrgica Exemplo"_s);
    // The CR LF pair between the two lines gives a single blank, not two.
    EXPECT_EQ(records(lines, u"Z"_s).value(0).left(31), u"Z||linha 1 x linha 2 yyyyyyyyyy"_s);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM ENTIDADE"_s), partners);
}

// Turns a literal into a column value without passing through a floating-point number. The parse
// result is dereferenced unchecked, so the text must be a valid number.
QVariant decimal(const char* text)
{
    return QVariant::fromValue(*platform::Decimal::fromSql(QString::fromLatin1(text)));
}

// A TAB in the emitter's name, other control characters in the customer's, and rates per unit
// of 4 places: no field carries a control character, and quantity x rate is the value the
// same record carries (12,50 x 0,1234 = 1,54).
TEST_F(NfeTxtWriterTest, ControlCharactersAndPerUnitRatesKeepEveryFieldTrue)
{
    // The TAB separates two words, so it has to become a blank; dropping it would join them.
    fixture.set(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, fixture.emitterId, u"RazaoSocial"_s, u"Metalúrgica\tExemplo Ltda"_s);
    fixture.set(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, fixture.recipientId, u"RazaoSocial"_s, u"Comércio\x0B Mineiro\x0C\x1F\x7F Ltda"_s);
    const qint64 item = fixture.itemIds[0];
    const auto setItem = [&](const QString& column, const QVariant& value) {
        fixture.set(u"NOTA_FISCAL_SAIDA_ITENS"_s, u"ID_NOTA_FISCAL_SAIDA_ITEM"_s, item, column, value);
    };
    // The item keeps the numeric key of the situation, so the row for code 03 is looked up first.
    // That code moves the item's PIS from Q02 to the record by quantity, Q03.
    setItem(u"ID_CST_PIS"_s, fixture.code(u"CST_PIS"_s, u"ID_CST_PIS"_s, u"COD_CST_PIS"_s, u"03"_s));
    setItem(u"QUANT_BC_PROD_PIS"_s, decimal("12.5"));
    // 12.5 x 0.1234 = 1.5425, written 1.54. A rate cut to two places would be 0.12 and the product
    // 1.50, which no longer agrees with the value in the record.
    setItem(u"VALOR_ALIQ_PIS"_s, decimal("0.1234"));
    setItem(u"VALOR_PIS"_s, decimal("1.54"));
    setItem(u"QUANT_UNID_IPI"_s, decimal("12.5"));
    setItem(u"VALOR_UNID_IPI"_s, decimal("0.1234"));
    setItem(u"VALOR_IPI"_s, decimal("1.54"));
    fixture.refreshTotals();

    const QStringList lines = fixture.generate();
    keepArtifact(fixture.outputPath(), "fixture_controles.txt");
    // The number of records is unchanged because Q03 takes the place of Q02 and O11 that of O10.
    // Their field counts differ, so expectShape would not fit here.
    ASSERT_EQ(lines.size(), static_cast<qsizetype>(expectedShape().size()));
    for (const QString& line : lines) {
        for (const QChar c : line)
            EXPECT_FALSE(c.unicode() < 0x20 || c.unicode() == 0x7F) << line.toStdString();
    }
    EXPECT_EQ(records(lines, u"C"_s).value(0).section(u'|', 1, 1), u"Metalúrgica Exemplo Ltda"_s);
    EXPECT_TRUE(lines.contains(u"Q03|03|12.5000|0.1234|1.54|"_s));
    EXPECT_TRUE(lines.contains(u"O11|12.5000|0.1234|1.54|"_s));
    const QByteArray bytes = fileBytes(fixture.outputPath());
    // The file is examined again as raw bytes, where CR and LF are allowed as record ends. The
    // cast is needed because char may be signed: the UTF-8 bytes of an accented letter would then
    // be negative and pass for control characters.
    for (const char c : bytes)
        EXPECT_FALSE((static_cast<unsigned char>(c) < 0x20 && c != '\r' && c != '\n') || c == 0x7F);
}

// Follows one invoice through the purposes of issue, since the purpose decides whether the key is
// asked for. The changes to the fixture add up, and each step sets the purpose again before its
// run.
TEST_F(NfeTxtWriterTest, ReturnsAskForTheReferencedKey)
{
    const QString key = u"35240311222333000181550010000012341000000429"_s;
    fixture.set(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, 42, u"FINALIDADE_EMISSAO"_s, u"4 - Devolução de Mecadoria"_s);
    RecordingQuestions questions;
    QStringList lines = fixture.generate(fixture.options(), questions, key);
    EXPECT_EQ(questions.keyQuestions, 1);
    // The first three records are NOTA FISCAL, A and B, so index 3 is where the reference group
    // has to begin, ahead of the emitter in C.
    EXPECT_EQ(lines.mid(3, 2), (QStringList {u"BA|"_s, u"BA02|"_s + key + u"|"_s}));

    // Without the referenced NF-e the authorisation service refuses a return: no file.
    RecordingQuestions cancelled;
    // An empty key is the user leaving the question unanswered.
    cancelled.answerKey(QString());
    // The file of the run above is removed first; otherwise it would still be there and the check
    // for its absence would fail.
    QFile::remove(fixture.outputPath());
    lines = fixture.generate(fixture.options(), cancelled);
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_FALSE(QFile::exists(fixture.outputPath()));
    EXPECT_EQ(cancelled.noticeTexts(),
        QStringList {u"A Nota Fiscal de Devolução de Mercadoria não tem a NF-e referenciada. O arquivo TXT não foi gerado: "
                     u"informe a Nota Fiscal Referenciada (a chave do XML autorizado da NF-e) e gere o TXT novamente."_s});
    // A complement alike; an adjustment needs no reference and asks for none.
    fixture.set(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, 42, u"FINALIDADE_EMISSAO"_s, u"2 - NFe Complementar"_s);
    RecordingQuestions complement;
    complement.answerKey(QString());
    EXPECT_TRUE(fixture.generate(fixture.options(), complement).isEmpty());
    EXPECT_EQ(complement.noticeTexts(),
        QStringList {u"A NF-e Complementar não tem a NF-e referenciada. O arquivo TXT não foi gerado: "
                     u"informe a Nota Fiscal Referenciada (a chave do XML autorizado da NF-e) e gere o TXT novamente."_s});
    fixture.set(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, 42, u"FINALIDADE_EMISSAO"_s, u"3 - NFe Ajuste"_s);
    RecordingQuestions adjustment;
    lines = fixture.generate(fixture.options(), adjustment);
    // Checked separately from the records, as a question that was asked and left without an answer
    // would otherwise go unnoticed.
    EXPECT_EQ(adjustment.keyQuestions, 0);
    EXPECT_TRUE(records(lines, u"BA"_s).isEmpty());
    EXPECT_EQ(lines.size(), 64);

    // A stored access key is written as it stands for a normal invoice, without asking; the
    // reader takes nothing else (InvoiceReferencedKey).
    fixture.set(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, 42, u"FINALIDADE_EMISSAO"_s, u"1 - NFe Normal"_s);
    // Stored in the invoice itself. With the purpose back to normal, this column is the one thing
    // that can bring BA02 into the file.
    fixture.set(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, 42, u"BA02_refNFe"_s, key);
    RecordingQuestions normal;
    lines = fixture.generate(fixture.options(), normal);
    EXPECT_EQ(normal.keyQuestions, 0);
    EXPECT_EQ(records(lines, u"BA02"_s), QStringList {u"BA02|"_s + key + u"|"_s});
}

// A per-unit PIS, COFINS and IPI, and their substitution, of 12,3449 units at 9,9999: every
// quantity keeps its 4 places, so quantity x rate is the value written, in both layouts.
TEST(FileQuantities, NfeQuantityBasesKeepTheirFourPlaces)
{
    // A new fixture for each layout, so the second pass starts from the untouched invoice.
    for (const NfeLayout layout : {NfeLayout::Current, NfeLayout::Previous}) {
        SCOPED_TRACE(layout == NfeLayout::Current ? "current layout" : "previous layout");
        NfeFixture fixture;
        const auto setItem = [&](int item, const QString& column, const QVariant& value) {
            fixture.set(u"NOTA_FISCAL_SAIDA_ITENS"_s, u"ID_NOTA_FISCAL_SAIDA_ITEM"_s, fixture.itemIds[item], column, value);
        };
        // Table, key and code column are all derived from the tax's name: PIS gives CST_PIS,
        // ID_CST_PIS and COD_CST_PIS. It works just for taxes whose tables follow that pattern.
        const auto setCode = [&](int item, const QString& tax, const QString& code) {
            setItem(item, u"ID_CST_"_s + tax,
                fixture.code(u"CST_"_s + tax, u"ID_CST_"_s + tax, u"COD_CST_"_s + tax, code));
        };
        // 12.3449 x 9.9999 = 123.44776551, written 123.45. With the quantity cut to two places,
        // 12.34 x 9.9999 = 123.398766 would give 123.40, so a lost place shows in the product.
        const QVariant quantity = decimal("12.3449");
        const QVariant rate = decimal("9.9999");
        const QVariant value = decimal("123.45");
        // The first item: PIS by quantity, COFINS "other" by quantity, both substitutions by
        // quantity, IPI per unit.
        setCode(0, u"PIS"_s, u"03"_s);
        setCode(0, u"COFINS"_s, u"50"_s);
        for (const char* column : {"QUANT_BC_PROD_PIS", "QUANT_BC_PROD_COFINS", "QUANT_BC_PROD_PIS_ST",
                 "QUANT_BC_PROD_COFINS_ST", "QUANT_UNID_IPI"})
            setItem(0, QString::fromLatin1(column), quantity);
        for (const char* column : {"VALOR_ALIQ_PIS", "VALOR_ALIQ_COFINS", "VALOR_ALIQ_PIS_ST", "VALOR_ALIQ_COFINS_ST",
                 "VALOR_UNID_IPI"})
            setItem(0, QString::fromLatin1(column), rate);
        // VALOR_CONFINS_ST is spelled unlike the other COFINS columns; it is the name used for the
        // substitution value here.
        for (const char* column : {"VALOR_PIS", "VALOR_COFINS", "VALOR_PIS_ST", "VALOR_CONFINS_ST", "VALOR_IPI"})
            setItem(0, QString::fromLatin1(column), value);
        // The third item: PIS "other" by quantity, COFINS by quantity.
        setCode(2, u"PIS"_s, u"50"_s);
        setCode(2, u"COFINS"_s, u"03"_s);
        for (const char* column : {"QUANT_BC_PROD_PIS", "QUANT_BC_PROD_COFINS"})
            setItem(2, QString::fromLatin1(column), quantity);
        for (const char* column : {"VALOR_ALIQ_PIS", "VALOR_ALIQ_COFINS"})
            setItem(2, QString::fromLatin1(column), rate);
        for (const char* column : {"VALOR_PIS", "VALOR_COFINS"})
            setItem(2, QString::fromLatin1(column), value);
        // The values were written straight into the items, so the invoice's totals are brought
        // into line before the file is generated.
        fixture.refreshTotals();

        RecordingQuestions questions;
        const QStringList lines = fixture.generate(fixture.options(layout), questions);
        keepArtifact(fixture.outputPath(),
            layout == NfeLayout::Current ? "quantidades_current.txt" : "quantidades_previous.txt");
        ASSERT_FALSE(lines.isEmpty());
        // Q03, S03 and O11 carry the value next to the pair. Q10, S09, R04 and T04 hold just
        // quantity and rate; for the two substitutions the value stands in the group's own record,
        // R or T.
        for (const QString& line : {u"Q03|03|12.3449|9.9999|123.45|"_s, u"Q10|12.3449|9.9999|"_s,
                 u"R04|12.3449|9.9999|"_s, u"S03|03|12.3449|9.9999|123.45|"_s, u"S09|12.3449|9.9999|"_s,
                 u"T04|12.3449|9.9999|"_s, u"O11|12.3449|9.9999|123.45|"_s, u"R|123.45|"_s, u"T|123.45|"_s})
            EXPECT_TRUE(lines.contains(line)) << "missing " << line.toStdString();

        // Every quantity-and-rate pair times out to the value its group carries.
        const auto number = [](const QString& text) { return *platform::Decimal::fromSql(text); };
        // Counts the pairs found, so a file without any of these records cannot pass the loop
        // unexamined.
        int checked = 0;
        for (const QString& line : lines) {
            const QString id = line.section(u'|', 0, 0);
            if (id == u"O11"_s || id == u"Q03"_s || id == u"S03"_s) {
                // Q03 and S03 have the situation code in field 1, which moves the quantity to
                // field 2; O11 starts with the quantity. The rate and the value follow in the next
                // two fields.
                const int q = id == u"O11"_s ? 1 : 2;
                const platform::Decimal product = number(line.section(u'|', q, q)) * number(line.section(u'|', q + 1, q + 1));
                EXPECT_EQ(platform::formatFileNumber(product, 2), line.section(u'|', q + 2, q + 2)) << line.toStdString();
                ++checked;
            } else if (id == u"Q10"_s || id == u"S09"_s || id == u"R04"_s || id == u"T04"_s) {
                // No value stands in these records, so the product is compared with the amount
                // given to the items above.
                const platform::Decimal product = number(line.section(u'|', 1, 1)) * number(line.section(u'|', 2, 2));
                EXPECT_EQ(platform::formatFileNumber(product, 2), u"123.45"_s) << line.toStdString();
                ++checked;
            }
        }
        // Five pairs come from the first item (O11, Q03, S09, R04, T04) and two from the third
        // (Q10, S03).
        EXPECT_EQ(checked, 7);
    }
}

// The invoice the NF-e benchmark times, with a few items: the writer writes its file with every
// item, so a field the writer comes to require stops this test and not the benchmark in silence.
TEST(NfeTxtWriter, TheBenchmarksLargeInvoiceIsWritten)
{
    // Uses a bare session and not NfeFixture, because the invoice, its parties and its settings
    // all have to come from the benchmark's own builder.
    testing_support::TestSession session;
    QTemporaryDir folder;
    const nfe_text_fixture::LargeNfeInvoice invoice = nfe_text_fixture::writeLargeNfeInvoice(session.db(), 5);
    RecordingQuestions questions;
    questions.answerFile(folder.filePath(u"nfe.txt"_s));
    nfe_text::NfeTxtWriter writer(session.db(), questions, nfe_text_fixture::largeNfeInvoiceOptions(invoice, folder.path()));
    const nfe_text::NfeTxtResult result = writer.run(invoice.invoiceId);
    // The notices are printed on failure, as they name the field or rule that stopped the run.
    ASSERT_EQ(result.outcome, NfeOutcome::Written) << questions.noticeTexts().join(u" / "_s).toStdString();
    const QStringList lines = fileLines(folder.filePath(u"nfe.txt"_s));
    EXPECT_EQ(records(lines, u"I"_s).size(), 5);
    // With five items and five N02 records, the items all take the same ICMS form.
    EXPECT_EQ(records(lines, u"N02"_s).size(), 5);
}

// Stored dates and times carry no zone. The writer has to add the offset of the configured zone
// without moving the clock time.
TEST_F(NfeTxtWriterTest, TimeStampsCarryTheWorkstationsOffset)
{
    nfe_text::NfeRunOptions options = fixture.options();
    // Manaus is one hour behind the offset expected elsewhere in this test program: 14:30:00-03:00
    // becomes 14:30:00-04:00, with the hour unchanged.
    options.zone = QTimeZone("America/Manaus");
    RecordingQuestions questions;
    QStringList lines = fixture.generate(options, questions);
    EXPECT_EQ(records(lines, u"B"_s).value(0).section(u'|', 7, 8), u"2024-03-05T14:30:00-04:00|2024-03-05T15:00:00-04:00"_s);

    // Brazilian summer time was in force in January 2018, so the fixture's usual -03:00 becomes
    // -02:00. The offset has to be worked out for the date being written and not taken once for
    // the whole run.
    fixture.set(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, 42, u"DATA_EMISSAO"_s, QDate(2018, 1, 15));
    fixture.set(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, 42, u"HORA_EMISSAO"_s, QTime(10, 0));
    // A null that still has the type of a date. Without a leaving date the field stays empty, so
    // the compared pair ends right after the separator.
    fixture.set(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, 42, u"DATA_SAIDA"_s, QVariant(QMetaType::fromType<QDate>()));
    lines = fixture.generate();
    EXPECT_EQ(records(lines, u"B"_s).value(0).section(u'|', 7, 8), u"2018-01-15T10:00:00-02:00|"_s);
}

} // namespace
