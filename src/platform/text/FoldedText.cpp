/*
 * Builds a comparison key by splitting letters from their accents, dropping the marks and folding
 * case; the ordering compares these keys first.
 */
#include "platform/text/FoldedText.h"

namespace platform {

QString foldedText(const QString& text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (!c.isMark())
            folded += c;
    }
    return folded.toCaseFolded();
}

bool foldedLess(const QString& left, const QString& right)
{
    const int byKey = foldedText(left).compare(foldedText(right));
    // On equal keys the raw texts decide, so only identical texts count as equivalent in a sort.
    return byKey != 0 ? byKey < 0 : left < right;
}

} // namespace platform
