#include "platform/config/IniFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <optional>
#include <vector>

namespace platform {

namespace {

struct Line {
    qsizetype start = 0;      // first byte of the line
    qsizetype contentEnd = 0; // first byte of its line break (or the end of the file)
    qsizetype end = 0;        // first byte after its line break
};

// A line ends at CR LF, LF or a lone CR, as files written on any system do.
std::vector<Line> splitLines(const QByteArray& bytes)
{
    std::vector<Line> lines;
    qsizetype start = 0;
    const qsizetype size = bytes.size();
    while (start < size) {
        qsizetype contentEnd = start;
        while (contentEnd < size && bytes.at(contentEnd) != '\n' && bytes.at(contentEnd) != '\r')
            ++contentEnd;
        qsizetype end = contentEnd;
        if (end < size)
            end += bytes.at(end) == '\r' && end + 1 < size && bytes.at(end + 1) == '\n' ? 2 : 1;
        lines.push_back({start, contentEnd, end});
        start = end;
    }
    return lines;
}

// The line break the file's lines end with (its first one); CR LF for a file without any.
QByteArray lineBreakOf(const QByteArray& bytes, const std::vector<Line>& lines)
{
    for (const Line& line : lines) {
        if (line.end > line.contentEnd)
            return bytes.mid(line.contentEnd, line.end - line.contentEnd);
    }
    return QByteArrayLiteral("\r\n");
}

// Files written on Windows workstations may be in the ANSI code page rather than UTF-8.
QString decode(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes);
}

std::optional<QString> sectionName(const QByteArray& content)
{
    const QByteArray trimmed = content.trimmed();
    if (trimmed.size() >= 2 && trimmed.startsWith('[') && trimmed.endsWith(']'))
        return decode(trimmed.mid(1, trimmed.size() - 2)).trimmed();
    return std::nullopt;
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The key of a "key=value" line, or nothing for comments and other lines.
std::optional<QString> keyName(const QByteArray& content)
{
    const QByteArray trimmed = content.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(';') || trimmed.startsWith('#'))
        return std::nullopt;
    const qsizetype eq = content.indexOf('=');
    if (eq < 0)
        return std::nullopt;
    return decode(content.left(eq)).trimmed();
}

struct Found {
    std::optional<size_t> section;  // header line of the section
    std::optional<size_t> key;      // line of the key inside it
    std::optional<size_t> lastLine; // last non-blank line of the section
};

Found locate(const QByteArray& bytes, const std::vector<Line>& lines, const QString& section, const QString& key)
{
    Found found;
    bool inSection = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const QByteArray content = bytes.mid(lines[i].start, lines[i].contentEnd - lines[i].start);
        if (const auto name = sectionName(content)) {
            if (found.section && inSection)
                break; // the section ended; a repeated section later is not read
            inSection = sameName(*name, section);
            if (inSection) {
                found.section = i;
                found.lastLine = i;
            }
            continue;
        }
        if (!inSection)
            continue;
        if (!content.trimmed().isEmpty())
            found.lastLine = i;
        if (!found.key) {
            if (const auto name = keyName(content); name && sameName(*name, key))
                found.key = i;
        }
    }
    return found;
}

} // namespace

QString IniFile::read(const QString& path, const QString& section, const QString& key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return readFrom(file.readAll(), section, key);
}

QString IniFile::readFrom(const QByteArray& bytes, const QString& section, const QString& key)
{
    const std::vector<Line> lines = splitLines(bytes);
    const Found found = locate(bytes, lines, section, key);
    if (!found.key)
        return {};
    const Line& line = lines[*found.key];
    const QByteArray content = bytes.mid(line.start, line.contentEnd - line.start);
    return decode(content.mid(content.indexOf('=') + 1));
}

std::optional<QByteArray> IniFile::withValue(const QByteArray& bytes, const QString& section, const QString& key, const QString& value)
{
    const auto breaksLines = [](const QString& text) { return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')); };
    if (breaksLines(value) || breaksLines(key) || breaksLines(section) || key.contains(QLatin1Char('='))
        || section.contains(QLatin1Char(']')))
        return std::nullopt;

    const std::vector<Line> lines = splitLines(bytes);
    const QByteArray eol = lineBreakOf(bytes, lines);
    const Found found = locate(bytes, lines, section, key);

    QByteArray result;
    if (found.key) {
        const Line& line = lines[*found.key];
        const QByteArray content = bytes.mid(line.start, line.contentEnd - line.start);
        const QByteArray keyPart = content.left(content.indexOf('='));
        result = bytes.left(line.start) + keyPart + '=' + value.toUtf8() + bytes.mid(line.contentEnd);
    } else if (found.section) {
        const Line& after = lines[*found.lastLine];
        QByteArray head = bytes.left(after.end);
        if (after.end == after.contentEnd) // the section's last line has no line break
            head += eol;
        result = head + key.toUtf8() + '=' + value.toUtf8() + eol + bytes.mid(after.end);
    } else {
        result = bytes;
        if (!lines.empty() && lines.back().end == lines.back().contentEnd)
            result += eol;
        result += '[' + section.toUtf8() + ']' + eol + key.toUtf8() + '=' + value.toUtf8() + eol;
    }
    // Whatever the file held, the write is good only when it reads back as given.
    if (readFrom(result, section, key) != value)
        return std::nullopt;
    return result;
}

bool IniFile::write(const QString& path, const QString& section, const QString& key, const QString& value)
{
    QByteArray bytes;
    QFile existing(path);
    if (existing.exists()) {
        if (!existing.open(QIODevice::ReadOnly))
            return false;
        bytes = existing.readAll();
        existing.close();
    }
    const std::optional<QByteArray> result = withValue(bytes, section, key, value);
    if (!result)
        return false;

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(*result) != result->size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit() && read(path, section, key) == value;
}

} // namespace platform
