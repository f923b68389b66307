#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

// One row of a list: the hidden key, a tag text, the text of each column (the first is the
// row's own text, the others its sub-items) and optional colours per column (an invalid
// colour keeps the list's own).
struct ListRow {
    // A plain row: its hidden key and the texts of its columns.
    static ListRow of(qint64 key, QStringList texts)
    {
        ListRow row;
        row.key = key;
        row.texts = std::move(texts);
        return row;
    }

    qint64 key = 0;
    QString tag;
    QStringList texts;
    bool checked = false;
    QList<QColor> foreground;
    QList<QColor> background;
};

} // namespace platform
