// The TX2 file of one bank slip, read from the database: the golden file and the edges.
#include "HostileTexts.h"
#include "OutsideFileCheck.h"
#include "PastedTexts.h"
#include "SlipFixture.h"
#include "TestSession.h"

#include "finance/BoletoTx2.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// Builds the lines of a slip file from database rows and checks them as text, as encoded bytes and
// as a refusal with messages. A test stores the golden slip, changes the rows it is about, and
// only then calls build, which works from what is stored at that moment. The result carries lines,
// messages and a stopped flag. Reading bytes() back through checkedOutsideFileLines and comparing
// with lines ties the encoded file to the text the other checks look at. The FileTexts tests do
// the same with a session of their own.
class BoletoTx2File : public ::testing::Test {
protected:
    finance::BoletoTx2 build(qint64 id, qint64 empresa = 1) { return finance::BoletoTx2::build(run.db(), empresa, id); }
    // The pattern is anchored at the line's start and ends with the equals sign, so
    // TituloSacadorAvalista does not also pick up TituloSacadorAvalistaCidade. All matching lines
    // are returned: comparing with a list of one proves the key is there and not repeated. The key
    // goes into the pattern unescaped, so it has to be plain letters.
    QStringList keyLines(const finance::BoletoTx2& tx2, const QString& key)
    {
        return tx2.lines.filter(QRegularExpression(u"^"_s + key + u"="_s));
    }

    testing_support::TestSession run;
};

TEST_F(BoletoTx2File, Slip17MatchesTheGoldenFile)
{
    finance_tests::addGoldenSlip(run.db());
    const finance::BoletoTx2 tx2 = build(17);
    ASSERT_FALSE(tx2.stopped);
    EXPECT_EQ(testing_support::checkedOutsideFileLines(tx2.bytes()), tx2.lines);
    EXPECT_EQ(tx2.messages, QStringList({u"Sacado Avalista não encontrado."_s, u"Endereço Principal do Sacado Avalista não encontrado."_s}));
    const QByteArray bytes = tx2.bytes();
    // The macro has to expand to a string literal, as QStringLiteral accepts nothing else.
    const QString artifacts = QStringLiteral(QUINTARA_TEST_ARTIFACTS);
    QDir().mkpath(artifacts);
    // Written before the comparison, so that a failure leaves a file to set beside the golden one.
    // The dialect's name keeps the output of different database engines apart.
    QFile out(artifacts + u"/Boleto_17_"_s + run.db().dialect().name + u".tx2"_s);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();

    const QByteArray golden = finance_tests::goldenBytes();
    // Without this, an unreadable golden file would show up below as a difference in the slip.
    ASSERT_FALSE(golden.isEmpty());
    EXPECT_EQ(bytes, golden) << "written to " << out.fileName().toStdString();
    EXPECT_TRUE(bytes.contains("SacadoEnderecoCidade=S\xe3o Paulo\r\n"));
    // A payer in São Paulo: the state by its letters, as the slip prints the address.
    EXPECT_EQ(keyLines(tx2, u"SacadoEnderecoUF"_s), QStringList{u"SacadoEnderecoUF=SP"_s});
    // Qt holds a null string equal to an empty one, so this counts the blank lines between the
    // file's sections.
    EXPECT_EQ(tx2.lines.count(QString()), 12);
    // Equal counts mean that each line feed has its carriage return before it.
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
    EXPECT_TRUE(bytes.endsWith("SALVARBOLETO\r\n"));
}

TEST_F(BoletoTx2File, LongNamesAreCutOnlyWhereTheFileSaysAndNoValueBreaksItsLine)
{
    const finance_tests::GoldenSlip slip = finance_tests::addGoldenSlip(run.db());
    // Different letters for guarantor and payer, so a value written under the wrong key would
    // show.
    const qint64 avalista = finance_tests::addPayer(run.db(), QString(250, u'G'));
    run.db().update(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, slip.idSacado, {{u"RazaoSocial"_s, QString(250, u'P')}});
    // The document number carries a line break followed by what looks like a key of the file.
    // Written as stored, it would start a second TituloValor line with the value 0.
    run.db().update(u"BOLETOS"_s, u"ID_BOLETO"_s, slip.idBoleto,
                    {{u"ID_ENTIDADE_AVALISTA"_s, avalista}, {u"NUMERO_DOCUMENTO"_s, u"NF 1\r\nTituloValor=0"_s}});
    const finance::BoletoTx2 tx2 = build(slip.idBoleto);
    ASSERT_FALSE(tx2.stopped);
    EXPECT_EQ(testing_support::checkedOutsideFileLines(tx2.bytes()), tx2.lines);
    // This slip has a guarantor with an address, so the two warnings of the golden slip are gone.
    EXPECT_TRUE(tx2.messages.isEmpty()) << tx2.messages.join(u" | "_s).toStdString();
    // The payer's 250 letters are cut to 200, while the guarantor's 250 below stay whole: the
    // limit belongs to the key, not to names in general.
    EXPECT_EQ(keyLines(tx2, u"SacadoNome"_s), QStringList{u"SacadoNome="_s + QString(200, u'P')});
    EXPECT_EQ(keyLines(tx2, u"TituloSacadorAvalista"_s), QStringList{u"TituloSacadorAvalista="_s + QString(250, u'G')});
    EXPECT_EQ(keyLines(tx2, u"TituloSacadorAvalistaEndereco"_s), QStringList{u"TituloSacadorAvalistaEndereco=Rua das Flores, 100"_s});
    EXPECT_EQ(keyLines(tx2, u"TituloSacadorAvalistaCidade"_s), QStringList{u"TituloSacadorAvalistaCidade=São Paulo"_s});
    EXPECT_EQ(keyLines(tx2, u"TituloSacadorAvalistaUF"_s), QStringList{u"TituloSacadorAvalistaUF=SP"_s});
    // The amount has a decimal comma and no zero filling up the cents. A single line here also
    // shows that the forged key did not become one.
    EXPECT_EQ(keyLines(tx2, u"TituloValor"_s), QStringList{u"TituloValor=150,5"_s}) << "the document's text added no key";
    // The carriage return and line feed together become one blank, not two, and the rest of the
    // text stays on the same line.
    EXPECT_EQ(keyLines(tx2, u"TituloNumeroDocumento"_s), QStringList{u"TituloNumeroDocumento=NF 1 TituloValor=0"_s});
}

TEST_F(BoletoTx2File, ASlipThatIsNotALiveSlipOfTheCompanyOrHasNoPayerStopsTheRun)
{
    const finance_tests::GoldenSlip slip = finance_tests::addGoldenSlip(run.db());
    const qint64 semSacado = run.db().insert(u"BOLETOS"_s, u"ID_BOLETO"_s, {{u"ID_EMPRESA"_s, 1}, {u"ID_ENTIDADE_SACADO"_s, 0}, {u"EXCLUIDO"_s, false}});
    // This slip has a valid payer and the right company, so the deletion mark alone can be what
    // refuses it.
    const qint64 excluido = run.db().insert(u"BOLETOS"_s, u"ID_BOLETO"_s,
                                            {{u"ID_EMPRESA"_s, 1}, {u"ID_ENTIDADE_SACADO"_s, slip.idSacado}, {u"EXCLUIDO"_s, true}});
    const struct {
        qint64 id;
        qint64 empresa;
        // A deleted slip and another company's slip give the same message as an id that does not
        // exist, so the answer does not reveal that they are stored.
        QString message;
    } cases[] = {{0, 1, u"Boleto não encontrado."_s}, {slip.idBoleto, 2, u"Boleto não encontrado."_s},
                 {excluido, 1, u"Boleto não encontrado."_s}, {semSacado, 1, u"Sacado não encontrado."_s}};
    for (const auto& c : cases) {
        const finance::BoletoTx2 tx2 = build(c.id, c.empresa);
        EXPECT_TRUE(tx2.stopped) << c.id;
        EXPECT_EQ(tx2.messages, QStringList{c.message}) << c.id;
        // A stopped build holds no lines at all, not the part put together before the refusal.
        EXPECT_TRUE(tx2.lines.isEmpty()) << c.id;
    }
}

// A name with a TAB, a LF and a CR between its words, and a place of payment on two lines:
// the file keeps the words apart with single spaces, in the file's own bytes too.
TEST(FileTexts, SlipNamesKeepTheirWordsApart)
{
    testing_support::TestSession run;
    const finance_tests::GoldenSlip slip = finance_tests::addGoldenSlip(run.db());
    const QStringList words {testing_support::randomLetters(6, 31), testing_support::randomLetters(9, 32),
                             testing_support::randomLetters(5, 33), testing_support::randomLetters(7, 34)};
    // Each of the three control characters stands alone between two words and has to become a
    // blank. Simply dropping them would run the words together. The name has 30 characters, well
    // below the cut at 200.
    run.db().update(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, slip.idSacado,
                    {{u"RazaoSocial"_s, words[0] + u"\t"_s + words[1] + u"\n"_s + words[2] + u"\r"_s + words[3]}});
    run.db().update(u"BOLETOS"_s, u"ID_BOLETO"_s, slip.idBoleto, {{u"LOCAL_PAGAMENTO"_s, u"Pagável\nem qualquer banco"_s}});
    const finance::BoletoTx2 tx2 = finance::BoletoTx2::build(run.db(), slip.idEmpresa, slip.idBoleto);
    ASSERT_FALSE(tx2.stopped);
    EXPECT_EQ(testing_support::checkedOutsideFileLines(tx2.bytes()), tx2.lines);
    EXPECT_TRUE(tx2.lines.contains(u"SacadoNome="_s + words.join(u' ')));
    EXPECT_TRUE(tx2.lines.contains(u"TituloLocalPagamento=Pagável em qualquer banco"_s));
    // Checked again in the bytes, where á is the single Latin-1 byte E1.
    EXPECT_TRUE(tx2.bytes().contains("TituloLocalPagamento=Pag\xe1vel em qualquer banco\r\n"));
}

// A payer's name and street with a blank at each end are written trimmed, and a message stored
// as a lone TAB leaves its key out, as every empty value does.
TEST(FileTexts, SlipValuesAreTrimmedAndABlankMessageLeavesItsKeyOut)
{
    testing_support::TestSession run;
    const finance_tests::GoldenSlip slip = finance_tests::addGoldenSlip(run.db());
    const QString name = testing_support::randomLetters(8, 35);
    const QString street = testing_support::randomLetters(6, 36);
    // Besides the blanks at the ends there are two before Ltda; the check below expects one there,
    // so runs of blanks inside a value shrink as well.
    run.db().update(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, slip.idSacado, {{u"RazaoSocial"_s, u" "_s + name + u"  Ltda "_s}});
    // The values fill the question marks in order: the street first, then the payer's id.
    run.db().execute(u"UPDATE ENTIDADE_ENDERECO SET Rua = ? WHERE ID_ENTIDADE = ?"_s, {u" Rua "_s + street + u" "_s, slip.idSacado});
    // Two kinds of blank message: a lone tab, and blanks around a line break. Both have to count
    // as empty.
    run.db().update(u"BOLETOS"_s, u"ID_BOLETO"_s, slip.idBoleto, {{u"MENSAGEM_02"_s, u"\t"_s}, {u"MENSAGEM_03"_s, u" \r\n "_s}});
    const finance::BoletoTx2 tx2 = finance::BoletoTx2::build(run.db(), slip.idEmpresa, slip.idBoleto);
    ASSERT_FALSE(tx2.stopped);
    EXPECT_EQ(testing_support::checkedOutsideFileLines(tx2.bytes()), tx2.lines);
    EXPECT_TRUE(tx2.lines.contains(u"SacadoNome="_s + name + u" Ltda"_s)) << tx2.lines.join(u'\n').toStdString();
    EXPECT_TRUE(tx2.lines.contains(u"SacadoEnderecoLogradouro=Rua "_s + street)) << tx2.lines.join(u'\n').toStdString();
    for (const QString& line : tx2.lines) {
        EXPECT_FALSE(line.startsWith(u"TituloMensagem02"_s) || line.startsWith(u"TituloMensagem03"_s)) << line.toStdString();
        // Goes over the entire file, so any other key written without a value is caught too.
        EXPECT_FALSE(line.endsWith(u'=')) << line.toStdString();
        // Takes everything after the first equals sign, so a value with another one in it is
        // checked in full. A line without one gives an empty text, which passes the checks below.
        const QString value = line.section(u'=', 1);
        EXPECT_EQ(value, value.trimmed()) << line.toStdString();
        EXPECT_FALSE(value.contains(u"  "_s)) << line.toStdString();
    }
}

// Texts as clerks paste them: a no-break space or another Unicode blank at an edge or inside a
// value is a blank like the space, in the values the file cuts and in the others; a message of
// them alone leaves its key out; a "|" between two words is one blank between them.
TEST(FileTexts, SlipUnicodeBlanksAndSeparatorsAreBlanks)
{
    testing_support::TestSession run;
    const finance_tests::GoldenSlip slip = finance_tests::addGoldenSlip(run.db());
    QStringList w;
    // Eight words of four to eight letters; seed 111 gives five letters, seed 114 eight and seed
    // 115 four.
    for (quint32 seed = 111; seed <= 118; ++seed)
        w << testing_support::randomLetters(4 + int(seed % 5), seed);
    const QChar nbsp = testing_support::kNoBreakSpace;
    // No-break spaces at both ends and an em space as the only thing between the words: the ends
    // have to go, the middle has to become a plain blank.
    run.db().update(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, slip.idSacado, {{u"RazaoSocial"_s, nbsp + w[0] + QChar(0x2003) + w[1] + nbsp}});
    // The bar has no blanks beside it, so dropping it would join the two words. In the complement,
    // two no-break spaces in a row have to shrink to one blank.
    run.db().execute(u"UPDATE ENTIDADE_ENDERECO SET Rua = ?, Complemento = ? WHERE ID_ENTIDADE = ?"_s,
                     {w[2] + u"|"_s + w[3], QChar(0x3000) + w[4] + QString(nbsp) + nbsp + w[5], slip.idSacado});
    run.db().update(u"BOLETOS"_s, u"ID_BOLETO"_s, slip.idBoleto,
                    {{u"LOCAL_PAGAMENTO"_s, QChar(0x202F) + w[6] + u" | "_s + w[7] + QChar(0x2009)},
                     {u"MENSAGEM_04"_s, testing_support::unicodeBlanks(6, 119)}});
    const finance::BoletoTx2 tx2 = finance::BoletoTx2::build(run.db(), slip.idEmpresa, slip.idBoleto);
    ASSERT_FALSE(tx2.stopped) << tx2.messages.join(u" / "_s).toStdString();
    EXPECT_EQ(testing_support::checkedOutsideFileLines(tx2.bytes()), tx2.lines);
    // The rows pair values the file cuts with values it writes whole, so the cleaning is shown for
    // both kinds.
    const struct {
        const char* why;
        QString line;
    } rows[] = {
        {"a cut value with no-break spaces at the edges, an em space inside", u"SacadoNome="_s + w[0] + u" "_s + w[1]},
        {"a cut value with a | between two words", u"SacadoEnderecoLogradouro="_s + w[2] + u" "_s + w[3]},
        {"a whole value with an ideographic space at an edge, no-break spaces inside",
         u"SacadoEnderecoComplemento="_s + w[4] + u" "_s + w[5]},
        {"a whole value with a | and Unicode blanks", u"TituloLocalPagamento="_s + w[6] + u" "_s + w[7]},
    };
    for (const auto& row : rows)
        EXPECT_TRUE(tx2.lines.contains(row.line)) << row.why << "\n" << tx2.lines.join(u'\n').toStdString();
    for (const QString& line : tx2.lines) {
        EXPECT_FALSE(line.startsWith(u"TituloMensagem04"_s)) << line.toStdString();
        const QString value = line.section(u'=', 1);
        // trimmed() in Qt removes Unicode blanks as well, so a no-break space left at an end would
        // make the two sides differ.
        EXPECT_EQ(value, value.trimmed()) << line.toStdString();
        EXPECT_FALSE(value.contains(u"  "_s)) << line.toStdString();
        // Looks inside the values too: of all the characters Qt counts as space, only the plain
        // blank may be in a line.
        for (const QChar c : line)
            EXPECT_TRUE(!c.isSpace() || c == u' ') << line.toStdString();
    }
    // A0 is the no-break space in Latin-1. The lines are clear of it above; this makes sure the
    // encoded file is as well.
    EXPECT_FALSE(tx2.bytes().contains('\xA0'));
}

// Texts pasted from other programs into the payer's name (required) and complement (optional),
// both kept as typed: invisible characters left out wherever they stand, accents composed,
// characters the file does not hold written plain or left out. A name left empty stops the run
// with its message and no file; a complement left empty leaves its key out.
TEST(FileTexts, SlipPastedTextsKeepOnlyTheCharactersTheFileHolds)
{
    testing_support::TestSession run;
    const finance_tests::GoldenSlip slip = finance_tests::addGoldenSlip(run.db());
    const auto setName = [&](const QString& text) {
        run.db().update(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, slip.idSacado, {{u"RazaoSocial"_s, text}});
    };
    // Each case gives a stored text and the text expected in the file; an empty expectation means
    // that nothing of the stored text survives.
    for (const testing_support::PastedText& c : testing_support::pastedTexts()) {
        SCOPED_TRACE(c.why);
        setName(c.stored);
        // The same text goes into the required and the optional field, so each case shows both
        // outcomes.
        run.db().execute(u"UPDATE ENTIDADE_ENDERECO SET Complemento = ? WHERE ID_ENTIDADE = ?"_s, {c.stored, slip.idSacado});
        // An empty name stops the build before there are lines to look at. The refusal is checked
        // first, then a plain name is stored so that the build below succeeds and the complement
        // can be checked.
        if (c.written.isEmpty()) {
            const finance::BoletoTx2 stopped = finance::BoletoTx2::build(run.db(), slip.idEmpresa, slip.idBoleto);
            EXPECT_TRUE(stopped.stopped);
            EXPECT_TRUE(stopped.messages.contains(u"Sacado sem Razão Social."_s)) << stopped.messages.join(u" / "_s).toStdString();
            EXPECT_TRUE(stopped.lines.isEmpty());
            setName(u"Alfa Beta"_s);
        }
        const finance::BoletoTx2 tx2 = finance::BoletoTx2::build(run.db(), slip.idEmpresa, slip.idBoleto);
        ASSERT_FALSE(tx2.stopped) << tx2.messages.join(u" / "_s).toStdString();
        // The checks that follow use the lines read back from the bytes, so they speak of what the
        // file holds after encoding and not only of the text before it.
        const QStringList lines = testing_support::checkedOutsideFileLines(tx2.bytes());
        EXPECT_EQ(lines, tx2.lines) << "the file holds the lines as built";
        const QStringList complement = lines.filter(QRegularExpression(u"^SacadoEnderecoComplemento="_s));
        if (c.written.isEmpty()) {
            EXPECT_TRUE(complement.isEmpty()) << complement.join(u' ').toStdString();
            continue;
        }
        EXPECT_TRUE(lines.contains(u"SacadoNome="_s + c.written)) << lines.join(u'\n').toStdString();
        // Comparing the filtered list, not searching it, also shows that the key is written once.
        EXPECT_EQ(complement, QStringList {u"SacadoEnderecoComplemento="_s + c.written});
    }
}

} // namespace
