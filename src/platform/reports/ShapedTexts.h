#pragma once

#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class QFont;
class QPaintDevice;
class QTextLayout;

namespace platform::reports {

// A one-line text as shaped once, and its size: the text's layout when it was shaped whole (its
// line draws each item, even one without glyphs), else its glyphs placed from the line's top left.
struct ShapedText {
    std::shared_ptr<QTextLayout> layout;
    QList<QGlyphRun> runs;
    double width = 0; // without trailing spaces, as QTextLine::naturalTextWidth
    double advance = 0; // with them
    double height = 0; // rounded up, as QTextLine gives it
    double exactHeight = 0; // ascent and descent as they are
    double leading = 0;
};

// The shaped texts of one paint, each as QTextLayout shapes it on one unbounded line. A text seen
// a second time (a date, a quantity, a caption) is kept, so it is shaped once however often it
// prints; texts seen once are only remembered by their hash, and both sets are bounded.
//
// Most texts (numbers, codes, descriptions) are set from glyphs already shaped: a text of Latin-1
// letters whose every neighbouring pair the font shapes as the two characters apart, at most
// moved closer or further by kerning (no ligature, no mark; checked once per pair by shaping the
// pair), is its characters' glyphs side by side, and is not shaped again. Others are shaped whole.
class ShapedTexts {
public:
    const ShapedText& shaped(const QFont& font, const QString& text, QPaintDevice* device);

private:
    enum PairState : quint8 { kUnknown, kApart, kKerned, kJoined };
    // One character of a font as shaped alone, and what is known of the pairs it begins.
    struct Piece {
        bool known = false;
        bool usable = false;
        std::vector<quint32> glyphs;
        std::vector<QPointF> positions;
        double advance = 0;
        double overhang = 0;
    };
    struct FontPieces {
        ShapedText blank; // the font's run and line metrics, from its first usable piece
        std::array<Piece, 256> pieces;
        std::vector<quint8> pairs = std::vector<quint8>(256 * 256, kUnknown);
        QHash<quint32, double> kerns; // of the kerned pairs
        QHash<quint32, bool> kernedTwice; // whether three letters whose both pairs kern are their pieces kerned twice
    };

    enum class Keep { Layout, Runs };
    static ShapedText shape(const QString& text, const QFont& font, QPaintDevice* device, Keep keep);
    // From its letters' pieces where it can be, else shaped whole.
    void setText(const QFont& font, const QString& text, QPaintDevice* device, ShapedText& out);
    bool setFromPieces(const QFont& font, const QString& text, QPaintDevice* device, ShapedText& out);
    const Piece& piece(FontPieces& pieces, const QFont& font, char16_t c, QPaintDevice* device);
    // How far the font moves the second character of a pair towards the first (0 when not at
    // all); none when it shapes the pair otherwise than its two pieces.
    std::optional<double> pairKern(FontPieces& pieces, const QFont& font, char16_t first, char16_t second, QPaintDevice* device);
    bool kernedTwice(FontPieces& pieces, const QFont& font, const QString& three, double first, double second, QPaintDevice* device);
    // The pieces side by side, each moved by its kern from the one before it.
    static void setSideBySide(const FontPieces& pieces, const QString& text, const double* kerns, ShapedText& out);

    using Key = std::pair<const QFont*, QString>;
    static constexpr qsizetype kKeptLimit = 4096;
    static constexpr qsizetype kSeenLimit = 65536;
    QHash<Key, ShapedText> m_kept;
    QSet<size_t> m_seen;
    ShapedText m_once;
    QHash<const QFont*, std::shared_ptr<FontPieces>> m_fonts;
};

} // namespace platform::reports
