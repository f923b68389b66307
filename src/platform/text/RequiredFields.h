#pragma once

#include <QString>
#include <QStringView>

#include <span>

namespace platform {

// One field a file's outside reader refuses empty: the record (or key) it is written in, its
// place among that record's fields (from 0, after the identifier), whose it is in the file's
// own terms, and the caption a stop names it by. Each file keeps one table of them, checked
// where each of its record lines is written, so no record group has to remember them.
struct RequiredField {
    QStringView record;
    int position;
    int owner;
    QStringView caption;
    unsigned waivedBy = 0; // the file's waivers any of which makes the field optional
};

// The first field of the table that `record` requires and leaves empty as the file writes it,
// `written(position)` giving that text; nullptr when every one holds a value. A field waived by
// one of `waivers` is not asked for.
template <class Written>
[[nodiscard]] const RequiredField* firstMissingField(std::span<const RequiredField> table, QStringView record,
    const Written& written, unsigned waivers = 0)
{
    for (const RequiredField& field : table) {
        if (field.record != record || (field.waivedBy & waivers) != 0)
            continue;
        if (QStringView(written(field.position)).isEmpty())
            return &field;
    }
    return nullptr;
}

// The stop of every file for an outside reader: "<owner> sem <caption>." ("Cliente sem Razão
// Social.", "Item i1001 sem Descrição do produto.").
[[nodiscard]] QString missingFieldMessage(const QString& owner, QStringView caption);

// The field at `index` of a record line as written, its fields closed by `separator`: index 0
// is the text before the first separator. Empty past the line's end.
[[nodiscard]] QStringView writtenField(QStringView line, qsizetype index, QChar separator);

} // namespace platform
