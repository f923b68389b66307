#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>

#include "platform/text/Decimal.h"

namespace platform {

// Typed access to the columns of one result row, by column name. Names are matched
// without regard to case, since PostgreSQL folds unquoted names to lower case.
// A null value reads as 0, the empty text, false or an invalid date.
class RowReader {
public:
    virtual ~RowReader() = default;

    QVariant value(const QString& column) const { return valueAt(indexOf(column)); }
    bool isNull(const QString& column) const;
    qint64 int64(const QString& column) const;
    QString text(const QString& column) const;
    bool flag(const QString& column) const;
    Decimal decimal(const QString& column) const;
    QDate date(const QString& column) const;
    QTime time(const QString& column) const;
    QByteArray blob(const QString& column) const;

    // The column's position, or a DatabaseError naming the unknown column.
    virtual int indexOf(const QString& column) const = 0;
    virtual QVariant valueAt(int index) const = 0;
};

} // namespace platform
