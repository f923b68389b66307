/*
 * Composes the message naming an owner and the field it lacks, and cuts one field out of a
 * separated line.
 */
#include "platform/text/RequiredFields.h"

namespace platform {

QString missingFieldMessage(const QString& owner, QStringView caption)
{
    QString message = owner;
    message += QStringView(u" sem ");
    message += caption;
    message += QLatin1Char('.');
    return message;
}

// The index counts from 0: "a;b;c" at 1 gives "b". Too few separators give an empty view. The
// result points into the line's own characters, which must outlive it.
QStringView writtenField(QStringView line, qsizetype index, QChar separator)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < index; ++i) {
        const qsizetype next = line.indexOf(separator, start);
        if (next < 0)
            return {};
        start = next + 1;
    }
    const qsizetype end = line.indexOf(separator, start);
    return line.mid(start, end < 0 ? line.size() - start : end - start);
}

} // namespace platform
