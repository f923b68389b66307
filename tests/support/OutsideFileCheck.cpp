/*
 * Scans a file's bytes once, counting lines and columns, and gathers the faults as sentences.
 * Reading a file runs that scan first, reports its faults to the running test, then splits the
 * text into lines whatever the scan found. Building goes the other way, from lines to bytes that
 * either can take.
 */
#include "OutsideFileCheck.h"

#include "platform/text/Windows1252.h"

#include <gtest/gtest.h>

namespace testing_support {

namespace {

QString at(qsizetype line, qsizetype column)
{
    return QStringLiteral("line %1, column %2").arg(line).arg(column);
}

} // namespace

QStringList outsideFileFaults(const QByteArray& bytes, QuestionMarks questionMarks)
{
    QStringList faults;
    qsizetype line = 1;
    qsizetype column = 1;
    for (qsizetype i = 0; i < bytes.size(); ++i, ++column) {
        // Unsigned, since where char is signed a byte from 0x80 up would be negative and pass for
        // a control character.
        const auto byte = static_cast<unsigned char>(bytes[i]);
        // Only the pair ends a line: a CR or LF alone falls to the control character branch.
        if (byte == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            ++i;
            ++line;
            // The loop's own step makes it 1 for the next line's first byte.
            column = 0;
        } else if (byte < 0x20 || byte == 0x7F) {
            faults << QStringLiteral("control character 0x%1 at %2").arg(byte, 2, 16, QLatin1Char('0')).arg(at(line, column));
        } else if (byte >= 0x80 && byte <= 0x9F) {
            faults << QStringLiteral("byte 0x%1 at %2").arg(byte, 2, 16).arg(at(line, column));
        } else if (byte == 0xAD) {
            faults << QStringLiteral("soft hyphen (a format character) at %1").arg(at(line, column));
        } else if (byte == '?' && questionMarks == QuestionMarks::None) {
            faults << QStringLiteral("\"?\" standing for a character at %1").arg(at(line, column));
        }
    }
    if (!bytes.isEmpty() && !bytes.endsWith("\r\n"))
        faults << QStringLiteral("the last line is not ended by CR LF");
    return faults;
}

QStringList checkedOutsideFileLines(const QByteArray& bytes, QuestionMarks questionMarks)
{
    const QStringList faults = outsideFileFaults(bytes, questionMarks);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("; ")).toStdString() << "\n" << bytes.left(2000).toStdString();
    QString text = QString::fromLatin1(bytes);
    // One line end only, so that split gives no empty line after the last: "a\r\nb\r\n" gives "a"
    // and "b".
    if (text.endsWith(QStringLiteral("\r\n")))
        text.chop(2);
    return text.isEmpty() ? QStringList() : text.split(QStringLiteral("\r\n"));
}

QByteArray outsideFileBytes(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines) {
        platform::appendWindows1252(bytes, line);
        bytes += "\r\n";
    }
    return bytes;
}

} // namespace testing_support
