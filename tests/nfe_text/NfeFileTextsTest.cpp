// The texts of the NF-e text file's fields as clerks type and paste them: control characters,
// Unicode blanks, separators, invisible characters and characters outside the file's set, in
// optional and required fields, in both layouts.
#include "NfeFixture.h"

#include "HostileTexts.h"
#include "PastedTexts.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>

#include <functional>
#include <iterator>

using namespace Qt::StringLiterals;
using nfe_text::NfeLayout;
using nfe_text::NfeNotice;
using nfe_text::NfeOutcome;
using nfe_text_test::NfeFixture;
using nfe_text_test::RecordingQuestions;
using nfe_text_test::fileBytes;
using nfe_text_test::keepArtifact;
using nfe_text_test::records;

namespace {

// A name with a TAB, a LF and a CR between its words is written with one space between them,
// the emitter's name as stored and the customer's cleaned; a run of blanks around a control
// character is one space too, and a control character at an end leaves nothing.
TEST(FileTexts, NfeNamesKeepTheirWordsApart)
{
    const QStringList words {testing_support::randomLetters(7, 11), testing_support::randomLetters(5, 12),
        testing_support::randomLetters(9, 13), testing_support::randomLetters(4, 14)};
    const QString stored = u"\t"_s + words[0] + u"\t"_s + words[1] + u"\n"_s + words[2] + u" \r "_s + words[3] + u"\r"_s;
    const QString written = words.join(u' ');
    NfeFixture fixture;
    fixture.set(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, fixture.emitterId, u"RazaoSocial"_s, u"Metalúrgica\tExemplo\nLtda"_s);
    fixture.set(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, fixture.recipientId, u"RazaoSocial"_s, stored);
    for (const NfeLayout layout : {NfeLayout::Current, NfeLayout::Previous}) {
        RecordingQuestions questions;
        const QStringList lines = fixture.generate(fixture.options(layout), questions);
        keepArtifact(fixture.outputPath(), layout == NfeLayout::Current ? "textos_current.txt" : "textos_previous.txt");
        EXPECT_EQ(records(lines, u"C"_s).value(0).section(u'|', 1, 1), u"Metalúrgica Exemplo Ltda"_s);
        EXPECT_EQ(records(lines, u"E"_s).value(0).section(u'|', 1, 1), written.toUpper());
    }
}

// A note typed on two lines keeps its words apart; a name, a street and a product name with a
// blank at each end are written trimmed, which the NF-e schema's text pattern asks of every
// field. Every field of the file is checked, so one nobody listed is covered too.
TEST(FileTexts, NfeFieldsAreSingleSpacedAndTrimmed)
{
    const QStringList words {testing_support::randomLetters(6, 41), testing_support::randomLetters(4, 42),
        testing_support::randomLetters(7, 43), testing_support::randomLetters(5, 44), testing_support::randomLetters(8, 45),
        testing_support::randomLetters(6, 46)};
    NfeFixture fixture;
    fixture.set(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, NfeFixture::kInvoiceId, u"OBS"_s,
        words[0] + u" um\r\n"_s + words[1] + u" dois"_s);
    fixture.set(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, fixture.recipientId, u"RazaoSocial"_s, u" "_s + words[2] + u" Ltda "_s);
    fixture.set(u"ENTIDADE_ENDERECO"_s, u"ID_ENTIDADE_END"_s, fixture.recipientAddressId, u"Rua"_s, u" Rua "_s + words[3]);
    fixture.set(u"ENTIDADE_ENDERECO"_s, u"ID_ENTIDADE_END"_s, fixture.recipientAddressId, u"Complemento"_s, u"\t"_s);
    fixture.set(u"NOTA_FISCAL_SAIDA_ITENS"_s, u"ID_NOTA_FISCAL_SAIDA_ITEM"_s, fixture.itemIds[0], u"DESCRI_ITEM"_s,
        words[4] + u"  "_s + words[5] + u" "_s);
    for (const NfeLayout layout : {NfeLayout::Current, NfeLayout::Previous}) {
        SCOPED_TRACE(layout == NfeLayout::Current ? "current" : "previous");
        RecordingQuestions questions;
        const QStringList lines = fixture.generate(fixture.options(layout), questions);
        keepArtifact(fixture.outputPath(), layout == NfeLayout::Current ? "espacos_current.txt" : "espacos_previous.txt");
        EXPECT_EQ(records(lines, u"Z"_s).value(0).section(u'|', 2, 2), words[0] + u" um "_s + words[1] + u" dois"_s);
        EXPECT_EQ(records(lines, u"E"_s).value(0).section(u'|', 1, 1), (words[2] + u" Ltda"_s).toUpper());
        EXPECT_EQ(records(lines, u"E05"_s).value(0).section(u'|', 1, 1), (u"Rua "_s + words[3]).toUpper());
        EXPECT_EQ(records(lines, u"E05"_s).value(0).section(u'|', 3, 3), QString()) << "an optional field left empty";
        EXPECT_EQ(records(lines, u"I"_s).value(0).section(u'|', 3, 3), words[4] + u" "_s + words[5]);
        for (const QString& line : lines) {
            for (const QString& value : line.split(u'|')) {
                EXPECT_EQ(value, value.trimmed()) << line.toStdString();
                EXPECT_FALSE(value.contains(u"  "_s)) << line.toStdString();
            }
        }
    }
}

// Every field of a file is single-spaced and trimmed, and carries no blank but the space.
void expectOnlyPlainSpaces(const QStringList& lines)
{
    for (const QString& line : lines) {
        for (const QString& value : line.split(u'|')) {
            EXPECT_EQ(value, value.trimmed()) << line.toStdString();
            EXPECT_FALSE(value.contains(u"  "_s)) << line.toStdString();
            for (const QChar c : value)
                EXPECT_TRUE(!c.isSpace() || c == u' ') << line.toStdString() << " holds U+" << std::hex << int(c.unicode());
        }
    }
}

// Texts as clerks paste them from web pages, PDFs and spreadsheets: a no-break space or another
// Unicode blank at an edge or inside a value is a blank like the space, a value made of them
// alone leaves an optional field empty, and a "|" between two words is one blank between them
// (the emitter's name as stored, the customer's street cleaned), in both layouts.
TEST(FileTexts, NfeUnicodeBlanksAndSeparatorsAreBlanks)
{
    QStringList w;
    for (quint32 seed = 71; seed <= 80; ++seed)
        w << testing_support::randomLetters(4 + int(seed % 5), seed);
    const QChar nbsp = testing_support::kNoBreakSpace;
    NfeFixture fixture;
    fixture.set(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, fixture.emitterId, u"RazaoSocial"_s, nbsp + w[0] + u"|"_s + w[1] + QChar(0x2003));
    fixture.set(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, fixture.recipientId, u"RazaoSocial"_s,
        QChar(0x3000) + w[2] + nbsp + nbsp + w[3]);
    fixture.set(u"ENTIDADE_ENDERECO"_s, u"ID_ENTIDADE_END"_s, fixture.recipientAddressId, u"Rua"_s, w[4] + u" | "_s + w[5]);
    fixture.set(u"ENTIDADE_ENDERECO"_s, u"ID_ENTIDADE_END"_s, fixture.recipientAddressId, u"Complemento"_s,
        testing_support::unicodeBlanks(5, 81));
    fixture.set(u"NOTA_FISCAL_SAIDA_ITENS"_s, u"ID_NOTA_FISCAL_SAIDA_ITEM"_s, fixture.itemIds[0], u"DESCRI_ITEM"_s,
        w[6] + QChar(0x202F) + w[7] + nbsp);
    fixture.set(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, NfeFixture::kInvoiceId, u"OBS"_s,
        nbsp + w[8] + u"|"_s + w[9] + QChar(0x2009));
    const struct {
        const char* why;
        const char16_t* record;
        int field;
        QString written;
    } rows[] = {
        {"no-break space and em space at the edges, a | inside", u"C", 1, w[0] + u" "_s + w[1]},
        {"ideographic space at an edge, two no-break spaces inside", u"E", 1, (w[2] + u" "_s + w[3]).toUpper()},
        {"a | between two words of a cleaned text", u"E05", 1, (w[4] + u" "_s + w[5]).toUpper()},
        {"an optional field of Unicode blanks alone", u"E05", 3, QString()},
        {"narrow no-break space inside, no-break space at the end", u"I", 3, w[6] + u" "_s + w[7]},
        {"a note with a | between two words", u"Z", 2, w[8] + u" "_s + w[9]},
    };
    for (const NfeLayout layout : {NfeLayout::Current, NfeLayout::Previous}) {
        SCOPED_TRACE(layout == NfeLayout::Current ? "current" : "previous");
        RecordingQuestions questions;
        const QStringList lines = fixture.generate(fixture.options(layout), questions);
        keepArtifact(fixture.outputPath(), layout == NfeLayout::Current ? "brancos_current.txt" : "brancos_previous.txt");
        for (const auto& row : rows) {
            SCOPED_TRACE(row.why);
            EXPECT_EQ(records(lines, QString::fromUtf16(row.record)).value(0).section(u'|', row.field, row.field), row.written);
        }
        expectOnlyPlainSpaces(lines);
    }
}

// Blanks and control characters only, varied by seed: what a field cleans to nothing from.
QString blanksOnly(int count, quint32 seed)
{
    static const char16_t blanks[] = {u' ', u'\t', u'\r', u'\n', u'\x0B', u'\x0C', u'\x01', u'\x1F', u'\x7F'};
    QRandomGenerator random(seed);
    QString text;
    for (int i = 0; i < count; ++i)
        text += QChar(blanks[random.bounded(int(std::size(blanks)))]);
    return text;
}

// A required field that cleans to nothing — blanks and control characters alone, or nothing
// stored — stops the run after the save dialog with a message naming the party or the item
// and the field; no file is left, in either layout. A model 65 invoice may name no customer.
TEST(FileTexts, NfeRequiredFieldsThatCleanToNothingStopTheRun)
{
    const QString entity = u"ENTIDADE"_s;
    const QString address = u"ENTIDADE_ENDERECO"_s;
    const QString items = u"NOTA_FISCAL_SAIDA_ITENS"_s;
    struct Case {
        const char* why;
        std::function<void(NfeFixture&)> change;
        QString message; // empty: the file is written
    };
    const std::vector<Case> cases {
        {"customer name of blanks and control characters",
            [&](NfeFixture& f) { f.set(entity, u"ID_ENTIDADE"_s, f.recipientId, u"RazaoSocial"_s, blanksOnly(9, 61)); },
            u"Cliente sem Razão Social."_s},
        {"product description of blanks",
            [&](NfeFixture& f) { f.set(items, u"ID_NOTA_FISCAL_SAIDA_ITEM"_s, f.itemIds[1], u"DESCRI_ITEM"_s, u"    "_s); },
            u"Item 2 (código 1002) sem Descrição do produto."_s},
        {"product description of control characters",
            [&](NfeFixture& f) { f.set(items, u"ID_NOTA_FISCAL_SAIDA_ITEM"_s, f.itemIds[2], u"DESCRI_ITEM"_s, blanksOnly(5, 62)); },
            u"Item 3 (código 1003) sem Descrição do produto."_s},
        {"emitter name of blanks",
            [&](NfeFixture& f) { f.set(entity, u"ID_ENTIDADE"_s, f.emitterId, u"RazaoSocial"_s, blanksOnly(4, 63)); },
            u"Emitente sem Razão Social."_s},
        {"emitter street number of blanks",
            [&](NfeFixture& f) { f.set(address, u"ID_ENTIDADE_END"_s, f.emitterAddressId, u"Numero"_s, blanksOnly(3, 64)); },
            u"Endereço do Emitente sem Número."_s},
        {"customer street of blanks",
            [&](NfeFixture& f) { f.set(address, u"ID_ENTIDADE_END"_s, f.recipientAddressId, u"Rua"_s, blanksOnly(6, 65)); },
            u"Endereço do Cliente sem Logradouro."_s},
        {"customer district never stored",
            [&](NfeFixture& f) { f.set(address, u"ID_ENTIDADE_END"_s, f.recipientAddressId, u"Bairro"_s, QVariant()); },
            u"Endereço do Cliente sem Bairro."_s},
        {"customer name of Unicode blanks",
            [&](NfeFixture& f) {
                f.set(entity, u"ID_ENTIDADE"_s, f.recipientId, u"RazaoSocial"_s, testing_support::unicodeBlanks(6, 67));
            },
            u"Cliente sem Razão Social."_s},
        {"product description of no-break spaces around a separator",
            [&](NfeFixture& f) {
                const QChar nbsp = testing_support::kNoBreakSpace;
                f.set(items, u"ID_NOTA_FISCAL_SAIDA_ITEM"_s, f.itemIds[1], u"DESCRI_ITEM"_s, nbsp + u"|"_s + nbsp);
            },
            u"Item 2 (código 1002) sem Descrição do produto."_s},
        {"emitter district of Unicode blanks and spaces",
            [&](NfeFixture& f) {
                f.set(address, u"ID_ENTIDADE_END"_s, f.emitterAddressId, u"Bairro"_s,
                    u" "_s + testing_support::unicodeBlanks(3, 68) + u" "_s);
            },
            u"Endereço do Emitente sem Bairro."_s},
        {"model 65 names no customer",
            [&](NfeFixture& f) {
                f.set(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, NfeFixture::kInvoiceId, u"MODELO"_s, u"65"_s);
                f.set(entity, u"ID_ENTIDADE"_s, f.recipientId, u"RazaoSocial"_s, blanksOnly(7, 66));
            },
            QString()},
    };
    for (const NfeLayout layout : {NfeLayout::Current, NfeLayout::Previous}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.why) + (layout == NfeLayout::Current ? ", current" : ", previous"));
            NfeFixture f;
            c.change(f);
            RecordingQuestions questions;
            questions.answerFile(f.outputPath());
            nfe_text::NfeTxtWriter writer(f.db(), questions, f.options(layout));
            const nfe_text::NfeTxtResult result = writer.run(NfeFixture::kInvoiceId);
            ASSERT_EQ(questions.notices.size(), 1u);
            if (c.message.isEmpty()) {
                EXPECT_EQ(result.outcome, NfeOutcome::Written) << questions.notices[0].text.toStdString();
                EXPECT_TRUE(fileBytes(f.outputPath()).contains("\r\nE||")) << fileBytes(f.outputPath()).toStdString();
                continue;
            }
            EXPECT_EQ(result.outcome, NfeOutcome::Failed);
            EXPECT_EQ(questions.notices[0].text, c.message);
            EXPECT_EQ(questions.notices[0].title, u"Erro."_s);
            EXPECT_EQ(questions.notices[0].kind, NfeNotice::Error);
            // Only the proposed TXT folder the dialog opened on, and nothing in it.
            QDirIterator left(f.outputFolder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            EXPECT_FALSE(left.hasNext()) << left.next().toStdString();
            EXPECT_TRUE(QDir(f.desktopFolder()).isEmpty());
        }
    }
}

// Texts pasted from other programs into the customer's name (required, upper-cased without
// accents), a product's description (required, kept as typed) and the customer's complement
// (optional, kept as typed): invisible characters left out wherever they stand, accents
// composed, characters the file does not hold written plain or left out. A required field left
// empty stops the run with its message and no file; an optional one is written empty. In both
// layouts, every file checked as the readers take it.
TEST(FileTexts, NfePastedTextsKeepOnlyTheCharactersTheFileHolds)
{
    NfeFixture f;
    const auto setName = [&f](const QString& text) {
        f.set(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, f.recipientId, u"RazaoSocial"_s, text);
    };
    const auto setDescription = [&f](const QString& text) {
        f.set(u"NOTA_FISCAL_SAIDA_ITENS"_s, u"ID_NOTA_FISCAL_SAIDA_ITEM"_s, f.itemIds[1], u"DESCRI_ITEM"_s, text);
    };
    const auto setComplement = [&f](const QString& text) {
        f.set(u"ENTIDADE_ENDERECO"_s, u"ID_ENTIDADE_END"_s, f.recipientAddressId, u"Complemento"_s, text);
    };
    // The stop a run ends with; empty when it wrote the file.
    const auto stopOf = [&f](NfeLayout layout) {
        RecordingQuestions questions;
        questions.answerFile(f.outputPath());
        nfe_text::NfeTxtWriter writer(f.db(), questions, f.options(layout));
        const NfeOutcome outcome = writer.run(NfeFixture::kInvoiceId).outcome;
        EXPECT_EQ(questions.notices.size(), 1u);
        if (outcome == NfeOutcome::Written || questions.notices.empty())
            return QString();
        EXPECT_EQ(outcome, NfeOutcome::Failed);
        EXPECT_EQ(questions.notices[0].title, u"Erro."_s);
        EXPECT_FALSE(QFile::exists(f.outputPath()));
        return questions.notices[0].text;
    };
    for (const NfeLayout layout : {NfeLayout::Current, NfeLayout::Previous}) {
        for (const testing_support::PastedText& c : testing_support::pastedTexts()) {
            SCOPED_TRACE(c.why + (layout == NfeLayout::Current ? ", current" : ", previous"));
            setName(c.stored);
            setDescription(c.stored);
            setComplement(c.stored);
            QFile::remove(f.outputPath());
            if (c.cleaned.isEmpty()) {
                EXPECT_EQ(stopOf(layout), u"Cliente sem Razão Social."_s);
                setName(u"Alfa Beta"_s);
            }
            if (c.written.isEmpty()) {
                EXPECT_EQ(stopOf(layout), u"Item 2 (código 1002) sem Descrição do produto."_s);
                setDescription(u"Alfa Beta"_s);
            }
            RecordingQuestions questions;
            const QStringList lines = f.generate(f.options(layout), questions);
            ASSERT_FALSE(lines.isEmpty()) << (questions.notices.empty() ? std::string() : questions.notices[0].text.toStdString());
            if (!c.cleaned.isEmpty()) {
                EXPECT_EQ(records(lines, u"E"_s).value(0).section(u'|', 1, 1), c.cleaned);
            }
            if (!c.written.isEmpty()) {
                EXPECT_EQ(records(lines, u"I"_s).value(1).section(u'|', 3, 3), c.written);
            }
            EXPECT_EQ(records(lines, u"E05"_s).value(0).section(u'|', 3, 3), c.written);
        }
    }
    keepArtifact(f.outputPath(), "colados_previous.txt");
}

namespace cut_fields {

using Store = std::function<void(NfeFixture&, const QString&)>;

Store column(const QString& table, const QString& key, std::function<qint64(NfeFixture&)> id, const QString& name)
{
    return [=](NfeFixture& f, const QString& text) { f.set(table, key, id(f), name, text); };
}

Store cityName(const QString& code)
{
    return [=](NfeFixture& f, const QString& text) {
        f.db().execute(u"UPDATE CIDADES SET Cidade = ? WHERE Cod_Cidade = ?"_s, {text, code});
    };
}

// Where a cut field lands in the file, and whether the file upper-cases it.
struct Target {
    const char16_t* record;
    int field;
    bool upper;
    bool currentLayoutOnly = false;
};

struct CutField {
    const char* why;
    Store store;
    int max;
    std::vector<Target> targets;
};

} // namespace cut_fields

// Every field the file cuts, upper-cased or kept as typed, with the cut falling on a character
// whose plain form is two ("ß" is "ss") or whose capital Latin-1 lacks ("µ"): each keeps its
// length and the character's plain form, never one character more and never one dropped. A
// letter of its own per field, so that no two places read alike. Both layouts (the pick-up
// place and the product code the current one alone).
TEST(FileTexts, NfeCutFieldsKeepTheirLengthWhateverCharacterTheCutMeets)
{
    using namespace cut_fields;
    NfeFixture f;
    const QString invoices = u"NOTA_FISCAL_SAIDA"_s;
    const QString invoiceKey = u"ID_NOTA_FISCAL_SAIDA"_s;
    const QString parties = u"ENTIDADE"_s;
    const QString partyKey = u"ID_ENTIDADE"_s;
    const QString addresses = u"ENTIDADE_ENDERECO"_s;
    const QString addressKey = u"ID_ENTIDADE_END"_s;
    const qint64 delivery = f.address(f.recipientId, u"Entrega"_s, u"Rua Entrega"_s, u"9"_s, u"3106200"_s, u"MG"_s);
    const qint64 pickUp = f.address(f.emitterId, u"Retirada"_s, u"Rua Retirada"_s, u"8"_s, u"3550308"_s, u"SP"_s);
    f.set(invoices, invoiceKey, NfeFixture::kInvoiceId, u"ID_ENTIDADE_END"_s, delivery);
    f.set(invoices, invoiceKey, NfeFixture::kInvoiceId, u"ID_ENTIDADE_END_RETIRADA"_s, pickUp);
    const qint64 carrierAddress =
        f.db().scalar(u"SELECT MIN(ID_ENTIDADE_END) FROM ENTIDADE_ENDERECO WHERE ID_ENTIDADE = ?"_s, {f.carrierId}).toLongLong();
    const auto emitter = [](NfeFixture& x) { return x.emitterId; };
    const auto recipient = [](NfeFixture& x) { return x.recipientId; };
    const auto emitterAt = [](NfeFixture& x) { return x.emitterAddressId; };
    const auto recipientAt = [](NfeFixture& x) { return x.recipientAddressId; };
    const auto deliveryAt = [delivery](NfeFixture&) { return delivery; };
    const auto pickUpAt = [pickUp](NfeFixture&) { return pickUp; };
    const std::vector<CutField> fields {
        {"emitter's name", column(parties, partyKey, emitter, u"RazaoSocial"_s), 60, {{u"C", 1, false}, {u"F", 8, false, true}}},
        {"emitter's trade name", column(parties, partyKey, emitter, u"Fantasia"_s), 60, {{u"C", 2, false}}},
        {"emitter's street", column(addresses, addressKey, emitterAt, u"Rua"_s), 60, {{u"C05", 1, false}}},
        {"emitter's number", column(addresses, addressKey, emitterAt, u"Numero"_s), 60, {{u"C05", 2, false}}},
        {"emitter's district", column(addresses, addressKey, emitterAt, u"Bairro"_s), 60, {{u"C05", 4, false}}},
        {"emitter's and pick-up city", cityName(u"3550308"_s), 60, {{u"C05", 6, false}, {u"F", 6, true, true}}},
        {"customer's name", column(parties, partyKey, recipient, u"RazaoSocial"_s), 60, {{u"E", 1, true}, {u"G", 8, true}}},
        {"customer's street", column(addresses, addressKey, recipientAt, u"Rua"_s), 60, {{u"E05", 1, true}}},
        {"customer's number", column(addresses, addressKey, recipientAt, u"Numero"_s), 60, {{u"E05", 2, false}}},
        {"customer's complement", column(addresses, addressKey, recipientAt, u"Complemento"_s), 60, {{u"E05", 3, false}}},
        {"customer's district", column(addresses, addressKey, recipientAt, u"Bairro"_s), 60, {{u"E05", 4, true}}},
        {"customer's and delivery city", cityName(u"3106200"_s), 60, {{u"E05", 6, true}, {u"G", 6, true}}},
        {"delivery street", column(addresses, addressKey, deliveryAt, u"Rua"_s), 60, {{u"G", 1, true}}},
        {"delivery number", column(addresses, addressKey, deliveryAt, u"Numero"_s), 60, {{u"G", 2, false}}},
        {"delivery complement", column(addresses, addressKey, deliveryAt, u"Complemento"_s), 60, {{u"G", 3, false}}},
        {"delivery district", column(addresses, addressKey, deliveryAt, u"Bairro"_s), 60, {{u"G", 4, true}}},
        {"pick-up street", column(addresses, addressKey, pickUpAt, u"Rua"_s), 60, {{u"F", 1, true, true}}},
        {"pick-up number", column(addresses, addressKey, pickUpAt, u"Numero"_s), 60, {{u"F", 2, false, true}}},
        {"pick-up complement", column(addresses, addressKey, pickUpAt, u"Complemento"_s), 60, {{u"F", 3, false, true}}},
        {"pick-up district", column(addresses, addressKey, pickUpAt, u"Bairro"_s), 60, {{u"F", 4, true, true}}},
        {"nature of the operation", column(invoices, invoiceKey, [](NfeFixture&) { return NfeFixture::kInvoiceId; },
                                        u"NATUREZA_OPERACAO"_s), 60, {{u"B", 3, true}}},
        {"carrier's name", column(parties, partyKey, [](NfeFixture& x) { return x.carrierId; }, u"RazaoSocial"_s), 60,
            {{u"X03", 1, false}}},
        {"carrier's street", column(addresses, addressKey, [carrierAddress](NfeFixture&) { return carrierAddress; }, u"Rua"_s),
            60, {{u"X03", 3, false}}},
        {"product code", column(u"ITEM"_s, u"ID_ITEM"_s, [](NfeFixture&) { return qint64(1001); }, u"COD_EXT_ITEM"_s), 60,
            {{u"I", 1, false, true}}},
        {"product description", column(u"NOTA_FISCAL_SAIDA_ITENS"_s, u"ID_NOTA_FISCAL_SAIDA_ITEM"_s,
                                    [](NfeFixture& x) { return x.itemIds[0]; }, u"DESCRI_ITEM"_s), 120, {{u"I", 3, false}}},
    };
    for (const testing_support::CutCharacter& character : testing_support::cutCharacters()) {
        for (std::size_t i = 0; i < fields.size(); ++i)
            fields[i].store(f, QString(fields[i].max - 1, QChar(u'a' + int(i))) + character.stored);
        for (const NfeLayout layout : {NfeLayout::Current, NfeLayout::Previous}) {
            SCOPED_TRACE(character.why + (layout == NfeLayout::Current ? ", current" : ", previous"));
            RecordingQuestions questions;
            const QStringList lines = f.generate(f.options(layout), questions);
            ASSERT_FALSE(lines.isEmpty()) << (questions.notices.empty() ? std::string() : questions.notices[0].text.toStdString());
            for (std::size_t i = 0; i < fields.size(); ++i) {
                for (const Target& t : fields[i].targets) {
                    if (t.currentLayoutOnly && layout != NfeLayout::Current)
                        continue;
                    SCOPED_TRACE(std::string(fields[i].why) + " in " + QString::fromUtf16(t.record).toStdString());
                    const QString written = records(lines, QString::fromUtf16(t.record)).value(0).section(u'|', t.field, t.field);
                    const QString expected = QString(fields[i].max - 1, QChar(u'a' + int(i))) + character.kept;
                    EXPECT_EQ(written, t.upper ? expected.toUpper() : expected);
                    EXPECT_LE(written.size(), fields[i].max);
                }
            }
        }
    }
    keepArtifact(f.outputPath(), "cortes_previous.txt");
}

// A unit of micrometres beside the metre's two spellings: the product's units are "UM" and "M",
// never the micrometre written as the metre, in both layouts.
TEST(FileTexts, NfeUnitsKeepTheMicrometreApartFromTheMetre)
{
    NfeFixture f;
    const qint64 micrometre = f.code(u"UNIDADES"_s, u"ID_Unidade"_s, u"Unidade"_s, u"µm"_s);
    const qint64 metre = f.code(u"UNIDADES"_s, u"ID_Unidade"_s, u"Unidade"_s, u"m"_s);
    const QString lines = u"NOTA_FISCAL_SAIDA_ITENS"_s;
    const QString key = u"ID_NOTA_FISCAL_SAIDA_ITEM"_s;
    f.set(lines, key, f.itemIds[0], u"ID_Unidade"_s, micrometre);
    f.set(lines, key, f.itemIds[1], u"ID_Unidade"_s, metre);
    f.set(lines, key, f.itemIds[2], u"ID_Unidade"_s, f.code(u"UNIDADES"_s, u"ID_Unidade"_s, u"Unidade"_s, u"M"_s));
    for (const NfeLayout layout : {NfeLayout::Current, NfeLayout::Previous}) {
        SCOPED_TRACE(layout == NfeLayout::Current ? "current" : "previous");
        const QStringList items = records(f.generate(layout), u"I"_s);
        ASSERT_EQ(items.size(), 3);
        const char16_t* units[] = {u"UM", u"M", u"M"};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(items[i].section(u'|', 7, 7), QString::fromUtf16(units[i])) << "uCom of item " << i + 1;
            EXPECT_EQ(items[i].section(u'|', 12, 12), QString::fromUtf16(units[i])) << "uTrib of item " << i + 1;
        }
    }
}

} // namespace
