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

} // namespace
