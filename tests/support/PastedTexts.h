#pragma once

#include <QString>

#include <string>
#include <vector>

// Texts as clerks paste them from other programs into the boxes that reach a file for an outside
// reader, with what the file writes for each: the one table every file's test walks.
namespace testing_support {

struct PastedText {
    std::string why;
    QString stored;
    QString written; // in a field kept as typed (case, accents, punctuation)
    QString cleaned; // in a field upper-cased without accents and punctuation (RETIRA_ACENTOS)
};

// Each invisible character at the edges, inside a word and beside a blank, and alone; accents
// pasted as marks after their letters; the characters the files do not hold, written plain or
// left out. An empty `written` or `cleaned` is a value a required field stops the run on.
inline std::vector<PastedText> pastedTexts()
{
    using namespace Qt::StringLiterals;
    const struct {
        const char* name;
        QChar character;
    } invisible[] = {
        {"zero-width space", QChar(0x200B)},
        {"zero-width non-joiner", QChar(0x200C)},
        {"zero-width joiner", QChar(0x200D)},
        {"word joiner", QChar(0x2060)},
        {"byte-order mark", QChar(0xFEFF)},
        {"soft hyphen", QChar(0x00AD)},
    };
    std::vector<PastedText> texts;
    for (const auto& [name, x] : invisible) {
        const std::string n(name);
        texts.push_back({n + " at both edges", x + u"Alfa Beta"_s + x, u"Alfa Beta"_s, u"ALFA BETA"_s});
        texts.push_back({n + " inside a word and beside a blank", u"Al"_s + x + u"fa "_s + x + u"Beta"_s, u"Alfa Beta"_s,
            u"ALFA BETA"_s});
        texts.push_back({n + " alone", QString(x), QString(), QString()});
    }
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // U+1F600, outside the basic plane
    texts.push_back({"decomposed accents", u"Conceic\u0327a\u0303o"_s, u"Conceição"_s, u"CONCEICAO"_s});
    texts.push_back({"capital OE ligature", u"Œuvre Alfa"_s, u"OEuvre Alfa"_s, u"OEUVRE ALFA"_s});
    texts.push_back({"small oe ligature", u"Cœur Alfa"_s, u"Coeur Alfa"_s, u"COEUR ALFA"_s});
    texts.push_back({"euro sign", u"Preço 10 €"_s, u"Preço 10 EUR"_s, u"PRECO 10 EUR"_s});
    texts.push_back({"em dash", u"Alfa — Beta"_s, u"Alfa - Beta"_s, u"ALFA BETA"_s});
    texts.push_back({"en dash", u"Alfa 10–20"_s, u"Alfa 10-20"_s, u"ALFA 1020"_s});
    texts.push_back({"curly quotes", u"‘Alfa’ “Beta”"_s, u"'Alfa' \"Beta\""_s, u"ALFA BETA"_s});
    texts.push_back({"ellipsis", u"Alfa Beta…"_s, u"Alfa Beta..."_s, u"ALFA BETA"_s});
    texts.push_back({"emoji between two words", u"Alfa "_s + emoji + u" Beta"_s, u"Alfa Beta"_s, u"ALFA BETA"_s});
    texts.push_back({"emoji alone", emoji, QString(), QString()});
    // Latin-1 letters whose capital is not one Latin-1 letter: written plain before any upper
    // case, never dropped, and never a unit merged with another.
    texts.push_back({"micro sign alone", u"µ"_s, u"u"_s, u"U"_s});
    texts.push_back({"micro sign in a unit", u"Alfa 5 µm"_s, u"Alfa 5 um"_s, u"ALFA 5 UM"_s});
    texts.push_back({"micro sign beside the metre", u"µm m M"_s, u"um m M"_s, u"UM M M"_s});
    texts.push_back({"sharp s", u"Straße Alfa"_s, u"Strasse Alfa"_s, u"STRASSE ALFA"_s});
    return texts;
}

// Characters a field's cut may fall on: one whose plain form is two characters ("ß" is "ss")
// and one whose capital Latin-1 lacks ("µ"). Each as stored where the cut falls, and the one
// character of its plain form the cut keeps (upper-cased where the field is).
struct CutCharacter {
    std::string why;
    QString stored;
    QString kept;
};

inline std::vector<CutCharacter> cutCharacters()
{
    using namespace Qt::StringLiterals;
    return {{"sharp s", u"ßb"_s, u"s"_s}, {"micro sign", u"µm"_s, u"u"_s}};
}

} // namespace testing_support
