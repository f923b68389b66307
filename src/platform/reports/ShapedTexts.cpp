/*
 * Shapes one-line texts for a paint and reuses the work at two levels: whole texts met again, and
 * single characters of a font. A request goes through shaped to setText, which first tries to set
 * the text from glyphs known per font and shapes it whole when that is refused. The per-font
 * tables fill as characters, pairs and kerned triples first turn up, each answer being found by
 * shaping once and comparing exactly. Fonts are told apart by address alone and the device is in
 * no key, so each font must stay alive and unchanged, and the device the same, while one object is
 * used.
 */
#include "platform/reports/ShapedTexts.h"

#include <QFont>
#include <QGuiApplication>
#include <QTextLayout>
#include <QVarLengthArray>

#include <algorithm>
#include <limits>

namespace platform::reports {

namespace {

// Letters whose shaping alone can stand for their shaping in a text: Latin-1 but for the
// controls, the no-break space and the soft hyphen, which a line treats apart.
bool standsAlone(char16_t c)
{
    // Codes that pass are below 0x100, which the 256 pieces of a font and the eight bits per
    // letter in the pair and triple keys rely on.
    return (c >= 0x20 && c <= 0x7E) || (c >= 0xA1 && c <= 0xFF && c != 0xAD);
}

// Exactly (QPointF's own comparison is fuzzy): a place off by 1/64 of a point changes the page.
bool samePlaces(const QList<QPointF>& a, const QList<QPointF>& b)
{
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(), [](const QPointF& p, const QPointF& q) { return p.x() == q.x() && p.y() == q.y(); });
}

// The order of the runs counts too, as does the raw font, so a glyph taken from another font never
// compares equal.
bool sameRuns(const QList<QGlyphRun>& a, const QList<QGlyphRun>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].rawFont() != b[i].rawFont() || a[i].flags() != b[i].flags() || a[i].glyphIndexes() != b[i].glyphIndexes()
            || !samePlaces(a[i].positions(), b[i].positions()))
            return false;
    }
    return true;
}

// The layout is left out: both sides come from pieces or from Keep::Runs and have none. Sizes are
// compared exactly, and a rounding difference merely costs a whole shaping.
bool sameShape(const ShapedText& a, const ShapedText& b)
{
    return a.width == b.width && a.advance == b.advance && a.height == b.height && a.exactHeight == b.exactHeight
        && a.leading == b.leading && sameRuns(a.runs, b.runs);
}

} // namespace

// Use the returned reference before the next call: a text seen for the first time sits in m_once,
// which the next such text overwrites, and a kept one can be moved or dropped by a later insert or
// clear.
const ShapedText& ShapedTexts::shaped(const QFont& font, const QString& text, QPaintDevice* device)
{
    const Key key { &font, text };
    if (const auto kept = m_kept.constFind(key); kept != m_kept.cend())
        return *kept;
    const size_t hash = qHash(key);
    // Two texts with one hash do no harm: the second is merely kept at its first sighting, since
    // m_kept compares the whole key.
    if (!m_seen.contains(hash)) {
        if (m_seen.size() >= kSeenLimit)
            m_seen.clear();
        m_seen.insert(hash);
        setText(font, text, device, m_once);
        return m_once;
    }
    if (m_kept.size() >= kKeptLimit)
        m_kept.clear();
    ShapedText kept;
    setText(font, text, device, kept);
    return *m_kept.insert(key, std::move(kept));
}

void ShapedTexts::setText(const QFont& font, const QString& text, QPaintDevice* device, ShapedText& out)
{
    if (!setFromPieces(font, text, device, out))
        out = shape(text, font, device, Keep::Layout);
}

ShapedText ShapedTexts::shape(const QString& text, const QFont& font, QPaintDevice* device, Keep keep)
{
    auto layout = std::make_shared<QTextLayout>(text, font, device);
    layout->setCacheEnabled(true); // else the glyphs are dropped at endLayout and shaped again to draw
    layout->beginLayout();
    QTextLine line = layout->createLine();
    // A line this wide never wraps, so the first line holds the whole text.
    line.setLineWidth(std::numeric_limits<float>::max());
    layout->endLayout();
    ShapedText shaped { {}, {}, line.naturalTextWidth(), line.horizontalAdvance(), line.height(), line.ascent() + line.descent(),
        line.leading() };
    // The glyph runs are values of their own and outlive the layout, which ends on return when it
    // is not handed over.
    if (keep == Keep::Layout)
        shaped.layout = std::move(layout);
    else
        shaped.runs = line.glyphRuns(); // one per item and font (the layout's own list merges them)
    return shaped;
}

// Writes to out only once every character and pair has passed, so a refusal leaves it to be shaped
// whole. What was learnt before the refusal stays in the tables.
bool ShapedTexts::setFromPieces(const QFont& font, const QString& text, QPaintDevice* device, ShapedText& out)
{
    // Long texts are split into several items by the layout; right-to-left screens order
    // neutral characters otherwise.
    if (text.size() < 2 || text.size() > 256 || QGuiApplication::layoutDirection() != Qt::LeftToRight)
        return false;
    for (const QChar c : text) {
        if (!standsAlone(c.unicode()))
            return false;
    }
    std::shared_ptr<FontPieces>& slot = m_fonts[&font];
    if (!slot)
        slot = std::make_shared<FontPieces>();
    FontPieces& pieces = *slot;
    // The first kern stays 0, so at the second character the triple check below is skipped and
    // mid(i - 2, 3) never starts before the text.
    QVarLengthArray<double, 64> kerns(text.size(), 0.0);
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Must come before pairKern, which sets both pieces side by side without asking whether
        // they are usable.
        if (!piece(pieces, font, text[i].unicode(), device).usable)
            return false;
        if (i == 0)
            continue;
        const std::optional<double> kern = pairKern(pieces, font, text[i - 1].unicode(), text[i].unicode(), device);
        if (!kern)
            return false;
        kerns[i] = *kern;
        // Two kerned pairs in a row: a font may kern the middle glyph once only.
        if (kerns[i] != 0 && kerns[i - 1] != 0 && !kernedTwice(pieces, font, text.mid(i - 2, 3), kerns[i - 1], kerns[i], device))
            return false;
    }
    setSideBySide(pieces, text, kerns.constData(), out);
    return true;
}

const ShapedTexts::Piece& ShapedTexts::piece(FontPieces& pieces, const QFont& font, char16_t c, QPaintDevice* device)
{
    Piece& p = pieces.pieces[c];
    if (p.known)
        return p;
    // Set before the checks, so a character refused by any of them is not shaped again.
    p.known = true;
    const ShapedText alone = shape(QString(QChar(c)), font, device, Keep::Runs);
    if (alone.runs.size() > 1)
        return p;
    if (pieces.blank.runs.isEmpty()) {
        if (alone.runs.isEmpty()) {
            p.known = false; // a space: decided once the font's first glyph is known
            return p;
        }
        pieces.blank = alone;
        pieces.blank.runs.first().setGlyphIndexes({});
        pieces.blank.runs.first().setPositions({});
        pieces.blank.width = pieces.blank.advance = 0;
    }
    const ShapedText& blank = pieces.blank;
    // A text set from pieces gets one height and one run, so a character with other line metrics,
    // font or flags cannot take part.
    if (alone.height != blank.height || alone.exactHeight != blank.exactHeight || alone.leading != blank.leading)
        return p;
    if (!alone.runs.isEmpty()) {
        const QGlyphRun& run = alone.runs.first();
        if (run.rawFont() != blank.runs.first().rawFont() || run.flags() != blank.runs.first().flags())
            return p;
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        p.glyphs.assign(glyphs.cbegin(), glyphs.cend());
        p.positions.assign(positions.cbegin(), positions.cend());
    }
    p.advance = alone.advance;
    // A line's width reaches past its last glyph's advance by what that glyph's ink overhangs.
    p.overhang = alone.width - alone.advance;
    p.usable = true;
    return p;
}

std::optional<double> ShapedTexts::pairKern(FontPieces& pieces, const QFont& font, char16_t first, char16_t second, QPaintDevice* device)
{
    const quint32 key = (static_cast<quint32>(first) << 8) | second;
    quint8& state = pieces.pairs[key];
    if (state == 0) {
        const QChar letters[] = { QChar(first), QChar(second) };
        const QString pair(letters, 2);
        const ShapedText together = shape(pair, font, device, Keep::Runs);
        const double none[] = { 0, 0 };
        ShapedText apart;
        setSideBySide(pieces, pair, none, apart);
        // Negative when the font draws the pair closer: pieces advancing 7 and 8 against a pair
        // advancing 14 give -1. The difference alone proves nothing, so the pieces are set again
        // with it and must match the pair exactly.
        const double kerned[] = { 0, together.advance - apart.advance };
        setSideBySide(pieces, pair, kerned, apart);
        state = sameShape(apart, together) ? (kerned[1] == 0 ? kApart : kKerned) : kJoined;
        if (state == kKerned)
            pieces.kerns.insert(key, kerned[1]);
    }
    if (state == kApart)
        return 0.0;
    if (state == kKerned)
        return pieces.kerns.value(key);
    return std::nullopt;
}

bool ShapedTexts::kernedTwice(FontPieces& pieces, const QFont& font, const QString& three, double first, double second, QPaintDevice* device)
{
    // The kerns need no place in the key, being fixed by the font and the letters: "AVA" is
    // 0x415641.
    const quint32 key = (static_cast<quint32>(three[0].unicode()) << 16) | (static_cast<quint32>(three[1].unicode()) << 8) | three[2].unicode();
    const auto known = pieces.kernedTwice.constFind(key);
    if (known != pieces.kernedTwice.cend())
        return *known;
    const double kerns[] = { 0, first, second };
    ShapedText apart;
    setSideBySide(pieces, three, kerns, apart);
    return *pieces.kernedTwice.insert(key, sameShape(apart, shape(three, font, device, Keep::Runs)));
}

void ShapedTexts::setSideBySide(const FontPieces& pieces, const QString& text, const double* kerns, ShapedText& out)
{
    QList<quint32> glyphs;
    QList<QPointF> positions;
    glyphs.reserve(text.size());
    positions.reserve(text.size());
    double x = 0;
    double overhang = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const Piece& p = pieces.pieces[text[i].unicode()];
        // The kern goes in before the glyphs are placed, so it moves this character and all that
        // follow.
        x += kerns[i];
        for (std::size_t g = 0; g < p.glyphs.size(); ++g) {
            glyphs.append(p.glyphs[g]);
            positions.append(p.positions[g] + QPointF(x, 0));
        }
        x += p.advance;
        overhang = p.overhang;
    }
    // Only the last character's overhang counts; a final space has a negative one, which takes it
    // out of the width but not out of the advance.
    out.width = x + overhang;
    out.advance = x;
    out.height = pieces.blank.height;
    out.exactHeight = pieces.blank.exactHeight;
    out.leading = pieces.blank.leading;
    // The target may be m_once, still holding the previous text's runs or layout.
    out.runs.clear();
    out.layout.reset();
    if (!glyphs.isEmpty()) {
        QGlyphRun run;
        run.setRawFont(pieces.blank.runs.first().rawFont());
        run.setFlags(pieces.blank.runs.first().flags());
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        out.runs.append(run);
    }
}

} // namespace platform::reports
