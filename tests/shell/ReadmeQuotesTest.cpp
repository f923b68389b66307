#include "shell/MainMenuEntries.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>

// The README is the newcomer's only guide: every text it gives in double quotes as the
// program's own (a caption, a tooltip, a menu entry, a message) is one the program shows, so a
// clerk who reads it finds it on the screen.
//
// Which quotes count: every double-quoted text outside code (fenced blocks and `code` spans) of
// four characters or more once its blanks are collapsed; shorter ones are single letters, signs
// or codes ("B", "UF", "001") that any source holds by chance. A quote nested inside another is
// part of it and may stand for a value the program puts in a placeholder (the database name
// "empresa" for "%1"). A menu path ("A › B") is checked entry by entry. A leading or trailing
// "…" marks text left out. The quoted text is then looked for in the program's sources: the C++
// string literals of src/ (adjacent literals joined, escapes read) and the report definitions
// of reports/, their blanks collapsed as the README's are. A quote the program composes from
// stored values (a list's code and description) is in kComposedQuotes, with why, and only
// while the README still gives it.

namespace {

using namespace Qt::StringLiterals;

bool isIdentifierChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

int skipSpacesAndComments(const QString& text, int at)
{
    while (at < text.size()) {
        if (text[at].isSpace()) {
            ++at;
        } else if (text.mid(at, 2) == u"//") {
            const int end = text.indexOf(u'\n', at);
            at = end < 0 ? text.size() : end + 1;
        } else if (text.mid(at, 2) == u"/*") {
            const int end = text.indexOf(u"*/", at + 2);
            at = end < 0 ? text.size() : end + 2;
        } else {
            break;
        }
    }
    return at;
}

// One escape sequence of a C++ literal, read from `at` (just past the backslash).
QString readEscape(const QString& text, int& at)
{
    const QChar kind = at < text.size() ? text[at] : QChar();
    ++at;
    const auto digits = [&](int most, int base) {
        QString taken;
        while (taken.size() < most && at < text.size()) {
            bool ok = false;
            QString(text[at]).toInt(&ok, base);
            if (!ok)
                break;
            taken += text[at++];
        }
        return taken.toUInt(nullptr, base);
    };
    switch (kind.unicode()) {
    case u'n':
        return QStringLiteral("\n");
    case u't':
        return QStringLiteral("\t");
    case u'r':
        return QStringLiteral("\r");
    case u'x':
        return QString(QChar(char16_t(digits(8, 16))));
    case u'u':
        return QString(QChar(char16_t(digits(4, 16))));
    case u'U': {
        const char32_t code = digits(8, 16);
        return QString::fromUcs4(&code, 1);
    }
    default:
        if (kind >= u'0' && kind <= u'7') {
            --at;
            return QString(QChar(char16_t(digits(3, 8))));
        }
        return QString(kind); // \" \\ \' \?
    }
}

// The string literals of a C++ source as the program holds them: prefixes (u, u8, L, R …) and
// suffixes (_s) dropped, escapes read, raw strings as written, and literals that follow each
// other with only blanks or comments between joined into one.
QStringList literalsOfSource(const QString& text)
{
    QStringList literals;
    bool joinsPrevious = false;
    int at = 0;
    while ((at = skipSpacesAndComments(text, at)) < text.size()) {
        const QChar c = text[at];
        int quote = -1;
        bool raw = false;
        if (isIdentifierChar(c)) {
            const int start = at;
            // A number keeps its digit separators (10'000), which are no character literal.
            const bool number = c.isDigit();
            while (at < text.size() && (isIdentifierChar(text[at]) || (number && text[at] == u'\'')))
                ++at;
            const QString word = text.mid(start, at - start);
            static const QStringList prefixes { u"u8"_s, u"u"_s, u"U"_s, u"L"_s, u"R"_s, u"u8R"_s, u"uR"_s, u"UR"_s, u"LR"_s };
            if (at < text.size() && text[at] == u'"' && prefixes.contains(word)) {
                quote = at;
                raw = word.endsWith(u'R');
            } else {
                joinsPrevious = false;
                continue;
            }
        } else if (c == u'"') {
            quote = at;
        } else if (c == u'\'') {
            for (++at; at < text.size() && text[at] != u'\''; ++at) {
                if (text[at] == u'\\')
                    ++at;
            }
            ++at;
            joinsPrevious = false;
            continue;
        } else {
            ++at;
            joinsPrevious = false;
            continue;
        }

        QString body;
        at = quote + 1;
        if (raw) {
            const int open = text.indexOf(u'(', at);
            const QString close = u')' + text.mid(at, open - at) + u'"';
            const int end = text.indexOf(close, open);
            body = text.mid(open + 1, end - open - 1);
            at = end + close.size();
        } else {
            while (at < text.size() && text[at] != u'"') {
                if (text[at] == u'\\') {
                    ++at;
                    body += readEscape(text, at);
                } else {
                    body += text[at++];
                }
            }
            ++at;
        }
        while (at < text.size() && isIdentifierChar(text[at]))
            ++at; // a user-defined literal's suffix
        if (joinsPrevious)
            literals.back() += body;
        else
            literals << body;
        joinsPrevious = true;
    }
    return literals;
}

QString collapsedBlanks(const QString& text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return QString(text).replace(blanks, QStringLiteral(" ")).trimmed();
}

// The double-quoted texts of a Markdown page outside its code, each with the quotes nested in
// it. A quote opens after a blank or an opening bracket and before a letter; it closes after a
// letter and before a blank or punctuation. A quote that does neither, or is never closed, is
// reported in `unpaired`.
QStringList quotesOfMarkdown(QString page, QStringList* unpaired = nullptr)
{
    static const QRegularExpression fenced(QStringLiteral("^```.*?^```"),
        QRegularExpression::MultilineOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression span(QStringLiteral("`[^`]*`"));
    page.replace(fenced, QString()).replace(span, QStringLiteral("§"));
    QStringList quotes;
    QList<int> open;
    for (int at = 0; at < page.size(); ++at) {
        if (page[at] != u'"')
            continue;
        const QChar before = at > 0 ? page[at - 1] : QChar(u' ');
        const QChar after = at + 1 < page.size() ? page[at + 1] : QChar(u' ');
        const bool closes = !before.isSpace() && (after.isSpace() || QStringLiteral(".,;:)]}!?").contains(after));
        const bool opens = (before.isSpace() || QStringLiteral("([{").contains(before)) && !after.isSpace();
        if (!open.isEmpty() && closes) {
            const int start = open.takeLast();
            if (open.isEmpty())
                quotes << page.mid(start + 1, at - start - 1);
        } else if (opens) {
            open << at;
        } else if (unpaired) {
            *unpaired << page.mid(qMax(0, at - 30), 60);
        }
    }
    if (unpaired) {
        for (const int start : std::as_const(open))
            *unpaired << page.mid(start, 60);
    }
    return quotes;
}

// What of a README quote is looked for: its menu entries one by one, without the marks of
// text left out; short texts are none.
QStringList checkedPartsOfQuote(const QString& quote)
{
    QStringList parts;
    for (QString part : collapsedBlanks(quote).split(QStringLiteral(" › "))) {
        for (const QString& elision : { QStringLiteral("…"), QStringLiteral("...") }) {
            if (part.startsWith(elision))
                part = part.mid(elision.size());
            if (part.endsWith(elision))
                part.chop(elision.size());
        }
        part = part.trimmed();
        if (part.size() >= 4)
            parts << part;
    }
    return parts;
}

// Every text the program shows, its blanks collapsed, one per line.
struct ProgramTexts {
    QString joined;

    void add(const QString& text) { joined += collapsedBlanks(text) + u'\n'; }

    bool holds(const QString& part) const
    {
        if (!part.contains(u'"'))
            return joined.contains(part);
        // A nested quote stands for itself or for the placeholder the program fills.
        static const QRegularExpression nested(QStringLiteral("\"([^\"]*)\""));
        QString pattern;
        int from = 0;
        for (const QRegularExpressionMatch& m : nested.globalMatch(part)) {
            pattern += QRegularExpression::escape(part.mid(from, m.capturedStart() - from));
            pattern += QStringLiteral("\"(?:%1|%\\d)\"").arg(QRegularExpression::escape(m.captured(1)));
            from = m.capturedEnd();
        }
        pattern += QRegularExpression::escape(part.mid(from));
        return QRegularExpression(pattern).match(joined).hasMatch();
    }
};

QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString xmlText(QString text)
{
    static const QRegularExpression numeric(QStringLiteral("&#(x?)([0-9A-Fa-f]+);"));
    for (QRegularExpressionMatch m = numeric.match(text); m.hasMatch(); m = numeric.match(text))
        text.replace(m.capturedStart(), m.capturedLength(), QChar(char16_t(m.captured(2).toUInt(nullptr, m.captured(1).isEmpty() ? 10 : 16))));
    return text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&apos;"), QStringLiteral("'"))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

const ProgramTexts& programTexts()
{
    static const ProgramTexts texts = [] {
        ProgramTexts all;
        const QString root = QStringLiteral(QUINTARA_SOURCE_DIR);
        QDirIterator sources(root + QStringLiteral("/src"), { QStringLiteral("*.cpp"), QStringLiteral("*.h") }, QDir::Files,
            QDirIterator::Subdirectories);
        while (sources.hasNext()) {
            for (const QString& literal : literalsOfSource(readText(sources.next())))
                all.add(literal);
        }
        QDirIterator reports(root + QStringLiteral("/reports"), { QStringLiteral("*.rpt") }, QDir::Files);
        while (reports.hasNext())
            all.add(xmlText(readText(reports.next())));
        return all;
    }();
    return texts;
}

// Quotes the README gives that are not one text of the sources, each with why it is the
// program's all the same.
struct ComposedQuote {
    const char* quote;
    const char* why;
};
const ComposedQuote kComposedQuotes[] = {
    { "55 - Nota Fiscal Eletrônica - NF-e",
        "the fiscal document types' list shows each stored code and description joined by \" - \"" },
};

bool isComposed(const QString& quote)
{
    return std::ranges::any_of(kComposedQuotes, [&](const ComposedQuote& c) { return collapsedBlanks(quote) == QString::fromUtf8(c.quote); });
}

QString readme()
{
    return readText(QStringLiteral(QUINTARA_SOURCE_DIR "/README.md"));
}

TEST(ReadmeQuotes, EveryQuotedTextIsOneTheProgramShows)
{
    const QString page = readme();
    ASSERT_FALSE(page.isEmpty());
    QStringList unpaired;
    const QStringList quotes = quotesOfMarkdown(page, &unpaired);
    EXPECT_TRUE(unpaired.isEmpty()) << "quote marks that open or close nothing:\n" << unpaired.join(u"\n---\n"_s).toStdString();
    ASSERT_GT(quotes.size(), 100) << "the README's quotes were not read";

    QStringList missing;
    int checked = 0;
    for (const QString& quote : quotes) {
        if (isComposed(quote))
            continue;
        for (const QString& part : checkedPartsOfQuote(quote)) {
            ++checked;
            if (!programTexts().holds(part))
                missing << part;
        }
    }
    EXPECT_GT(checked, 100);
    EXPECT_TRUE(missing.isEmpty()) << "quoted in the README but shown nowhere by the program:\n" << missing.join(u"\n"_s).toStdString();

    // A quote taken off the README leaves the list of composed ones too.
    for (const ComposedQuote& composed : kComposedQuotes)
        EXPECT_TRUE(std::ranges::any_of(quotes, [&](const QString& q) { return collapsedBlanks(q) == QString::fromUtf8(composed.quote); }))
            << composed.quote << " (" << composed.why << ") is no longer quoted";
}

// A menu path the README quotes ("Financeiro › Relatórios › Contas a Receber", or its last steps
// alone, "Contas a Receber › Agrupado por Cliente") is one a clerk can follow in the main menu:
// the captions of an entry and of the submenus above it, in their order.
TEST(ReadmeQuotes, EveryMenuPathIsOneOfTheMainMenu)
{
    QStringList menuPaths;
    for (const shell::MainMenuEntry& entry : shell::mainMenuEntries()) {
        QStringList captions;
        for (const shell::MainMenuEntry* step = &entry; step; step = step->isTopLevel() ? nullptr : shell::findMainMenuEntry(step->parentText()))
            captions.prepend(collapsedBlanks(step->captionText()));
        menuPaths << captions.join(u" › "_s);
    }
    QStringList unknown;
    int paths = 0;
    for (const QString& quote : quotesOfMarkdown(readme())) {
        const QString path = collapsedBlanks(quote);
        if (!path.contains(u" › "_s))
            continue;
        ++paths;
        if (!std::ranges::any_of(menuPaths, [&](const QString& menu) { return menu == path || menu.endsWith(u" › "_s + path); }))
            unknown << path;
    }
    EXPECT_GT(paths, 20);
    EXPECT_TRUE(unknown.isEmpty()) << "menu paths the main menu does not have:\n" << unknown.join(u"\n"_s).toStdString();
}

// Where the README says which of two like sentences a situation is told, the sentence is the one
// of the code that tells it: a start refused at the server's limit is told the start's sentence
// (the configuration's key named), a connection made again the session's. Each entry is the
// README's words before the quote and the source that holds it.
TEST(ReadmeQuotes, ASituationIsToldTheSentenceOfTheCodeThatTellsIt)
{
    const struct {
        const char* leadIn;
        const char* source;
    } cases[] = {
        { "A start the server refuses at its limit", "src/common/Configuration.cpp" },
        { "A start the server (or a pooler in front of it) refuses is told as", "src/common/Configuration.cpp" },
        { "a workstation that must connect again while the server is at its limit", "src/platform/data/DatabaseError.cpp" },
    };
    const QString page = collapsedBlanks(readme());
    for (const auto& c : cases) {
        const qsizetype at = page.indexOf(QString::fromUtf8(c.leadIn));
        const QStringList quotes = at < 0 ? QStringList() : quotesOfMarkdown(page.mid(at));
        if (quotes.isEmpty()) {
            ADD_FAILURE() << "the README no longer says: " << c.leadIn;
            continue;
        }
        ProgramTexts texts;
        for (const QString& literal : literalsOfSource(readText(QStringLiteral(QUINTARA_SOURCE_DIR "/") + QString::fromUtf8(c.source))))
            texts.add(literal);
        for (const QString& part : checkedPartsOfQuote(quotes.front()))
            EXPECT_TRUE(texts.holds(part)) << c.leadIn << ": \"" << part.toStdString() << "\" is not what " << c.source << " tells";
    }
}

// The reading of the README: code left out, nested quotes kept, menu paths split, marks of text
// left out dropped, short quotes and stray marks told.
TEST(ReadmeQuotes, TheReadmeIsReadAsItsReaderReadsIt)
{
    const struct {
        const char* markdown;
        QStringList parts;
        int unpaired;
    } cases[] = {
        { "click \"CONFIRMAR\", then", { u"CONFIRMAR"_s }, 0 },
        { "it says \"Não foi possível\nabrir.\" and", { u"Não foi possível abrir."_s }, 0 },
        { "told \"O banco \"empresa\" não existe.\" at once", { u"O banco \"empresa\" não existe."_s }, 0 },
        { "(\"Gestão de Cadastros ›\n Produtos e Ficha Técnica\")", { u"Gestão de Cadastros"_s, u"Produtos e Ficha Técnica"_s }, 0 },
        { "answered Sim to \"… Deseja realmente Impotar?\"", { u"Deseja realmente Impotar?"_s }, 0 },
        { "the sign \"B\" and the code \"001\"", {}, 0 },
        { "`\"login\" \"password\"` in code\n```sh\necho \"no\"\n```\n", {}, 0 },
        { "a stray \" mark", {}, 1 },
        { "one \"never closed", {}, 1 },
    };
    for (const auto& c : cases) {
        QStringList unpaired;
        QStringList parts;
        for (const QString& quote : quotesOfMarkdown(QString::fromUtf8(c.markdown), &unpaired))
            parts << checkedPartsOfQuote(quote);
        EXPECT_EQ(parts, c.parts) << c.markdown;
        EXPECT_EQ(unpaired.size(), c.unpaired) << c.markdown;
    }
}

// The reading of the sources: literals as the program holds them.
TEST(ReadmeQuotes, TheSourcesAreReadAsTheCompilerReadsThem)
{
    const struct {
        const char* source;
        QStringList literals;
    } cases[] = {
        { R"(tell(u"Salvo com "_s "Sucesso"_s);)", { u"Salvo com Sucesso"_s } },
        { "QStringLiteral(\"O servidor \"\n    // why\n    \"não respondeu.\")", { u"O servidor não respondeu."_s } },
        { R"(ask(u"Quantidade\n\nDeseja \"Encerrar\"?"_s, u"EXCLUINDO"_s);)", { u"Quantidade\n\nDeseja \"Encerrar\"?"_s, u"EXCLUINDO"_s } },
        { R"(text.arg(u"A"_s) + u"B"_s)", { u"A"_s, u"B"_s } },
        { "const auto q = uR\"(SELECT \"x\" FROM T)\";", { u"SELECT \"x\" FROM T"_s } },
        { R"(if (c == '"') return u8"aspas";)", { u"aspas"_s } },
        { R"(int n = 10'000; s = L"dez mil";)", { u"dez mil"_s } },
        { R"(/* "not this" */ // nor "this"
            x = "\x41\101\u00e7";)",
            { u"AAç"_s } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(literalsOfSource(QString::fromUtf8(c.source)), c.literals) << c.source;
}

// A quote the program never shows is found out, a nested one matches its placeholder.
TEST(ReadmeQuotes, AQuoteIsFoundOnlyWhereTheProgramHoldsIt)
{
    ProgramTexts texts;
    texts.add(u"Não foi possível abrir o banco de dados \"%1\"."_s);
    texts.add(u"O servidor do banco de dados não aceita mais conexões agora, todas as que ele\npermite estão em uso"_s);
    const struct {
        const char* part;
        bool found;
    } cases[] = {
        { "Não foi possível abrir o banco de dados \"empresa\".", true },
        { "Não foi possível abrir o banco de dados \"%1\".", true },
        { "Não foi possível abrir o banco \"empresa\".", false },
        { "todas as que ele permite estão em uso", true },
        { "O servidor do banco de dados não aceita mais conexões agora: chegou ao seu limite", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(texts.holds(QString::fromUtf8(c.part)), c.found) << c.part;
}

} // namespace
