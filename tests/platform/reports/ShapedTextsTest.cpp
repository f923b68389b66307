#include "platform/reports/ShapedTexts.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QPdfWriter>
#include <QSet>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <limits>
#include <random>

using platform::reports::ShapedText;
using platform::reports::ShapedTexts;

namespace {

// The text shaped whole on one unbounded line, as the painter would.
ShapedText shapedWhole(const QString& text, const QFont& font, QPaintDevice* device)
{
    QTextLayout layout(text, font, device);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(std::numeric_limits<float>::max());
    layout.endLayout();
    return { {}, line.glyphRuns(), line.naturalTextWidth(), line.horizontalAdvance(), line.height(), line.ascent() + line.descent(),
        line.leading() };
}

// Exact, glyph by glyph: a place off by 1/64 of a point changes the file.
::testing::AssertionResult sameShape(const ShapedText& got, const ShapedText& whole)
{
    if (got.width != whole.width || got.advance != whole.advance || got.height != whole.height || got.exactHeight != whole.exactHeight
        || got.leading != whole.leading)
        return ::testing::AssertionFailure() << "width " << got.width << " / " << whole.width << ", advance " << got.advance << " / "
                                             << whole.advance << ", height " << got.height << " / " << whole.height;
    const QList<QGlyphRun> runs = got.layout ? got.layout->lineAt(0).glyphRuns() : got.runs;
    if (runs.size() != whole.runs.size())
        return ::testing::AssertionFailure() << runs.size() << " runs, shaped whole " << whole.runs.size();
    for (qsizetype r = 0; r < runs.size(); ++r) {
        const QGlyphRun& a = runs[r];
        const QGlyphRun& b = whole.runs[r];
        if (a.rawFont() != b.rawFont() || a.flags() != b.flags() || a.glyphIndexes() != b.glyphIndexes())
            return ::testing::AssertionFailure() << "run " << r << ": other font, flags or glyphs";
        const QList<QPointF> pa = a.positions();
        const QList<QPointF> pb = b.positions();
        for (qsizetype g = 0; g < pa.size(); ++g) {
            if (pa[g].x() != pb[g].x() || pa[g].y() != pb[g].y())
                return ::testing::AssertionFailure()
                    << "glyph " << g << " at " << pa[g].x() << "," << pa[g].y() << ", shaped whole " << pb[g].x() << "," << pb[g].y();
        }
    }
    return ::testing::AssertionSuccess();
}

// Random texts leaning on what a font kerns, joins or places apart: capitals that kern, "f"
// before "i" and "l", accents, marks, spaces in runs, digits and punctuation, now and then
// any Latin-1 letter and letters from beyond it.
QString randomText(std::mt19937& random)
{
    static const QString common = QStringLiteral("AVTYWLPFKRfilrtyoaevw.,-/:;'\"()&%$ 0123456789çãéõüÁÇÉºª°");
    const int length = std::uniform_int_distribution<int>(1, 40)(random);
    QString text;
    for (int i = 0; i < length; ++i) {
        const int kind = std::uniform_int_distribution<int>(0, 99)(random);
        if (kind < 75)
            text += common[std::uniform_int_distribution<qsizetype>(0, common.size() - 1)(random)];
        else if (kind < 97)
            text += QChar(static_cast<char16_t>(std::uniform_int_distribution<int>(0x20, 0xFF)(random)));
        else
            text += QChar(static_cast<char16_t>(std::uniform_int_distribution<int>(0x100, 0x24F)(random)));
    }
    return text;
}

} // namespace

// Texts set from their letters' glyphs are the texts shaped whole: the same glyphs, at the same
// places, measuring the same, in the report's fonts on a PDF page and on a screen.
TEST(ShapedTexts, ATextSetFromItsLettersIsTheTextShapedWhole)
{
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&file);
    pdf.setResolution(600);
    QImage screen(8, 8, QImage::Format_ARGB32);
    struct Style {
        double points;
        bool bold;
        bool italic;
    };
    const Style styles[] = { { 7.5, false, false }, { 7.5, true, false }, { 14, true, false }, { 7, false, true }, { 11, false, false } };
    std::mt19937 random(20261214);
    for (QPaintDevice* device : { static_cast<QPaintDevice*>(&pdf), static_cast<QPaintDevice*>(&screen) }) {
        for (const Style& style : styles) {
            QFont base(QStringLiteral("DejaVu Sans"));
            base.setStyleHint(QFont::SansSerif);
            base.setPointSizeF(style.points);
            base.setBold(style.bold);
            base.setItalic(style.italic);
            const QFont font(base, device);
            ShapedTexts shaped;
            QSet<QString> seen;
            // Texts a column may hold as they are: spaces before, between and after, alone.
            const QStringList edges = { QStringLiteral("ab  "), QStringLiteral("ab "), QStringLiteral("  "), QStringLiteral("   ab"),
                QStringLiteral("a  b"), QStringLiteral("12,50   "), QStringLiteral("AV "), QStringLiteral(" AV  T ") };
            for (int i = 0; i < 600 + edges.size(); ++i) {
                const QString text = i < edges.size() ? edges[i] : randomText(random);
                if (seen.contains(text))
                    continue; // a text seen twice is shaped whole anyway
                seen.insert(text);
                EXPECT_TRUE(sameShape(shaped.shaped(font, text, device), shapedWhole(text, font, device)))
                    << "[" << text.toStdString() << "] at " << style.points << " points" << (style.bold ? ", bold" : "")
                    << (style.italic ? ", italic" : "") << (device == &pdf ? ", PDF" : ", screen");
            }
        }
    }
}
