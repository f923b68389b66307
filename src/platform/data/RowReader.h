#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>

#include "platform/text/Decimal.h"

namespace platform {

// Typed access to the columns of one result row, by column name. Names are matched
// without regard to case, since PostgreSQL folds unquoted names to lower case; a result
// matches each name once and then reads by position. A name given as character text must be
// a literal in the code. A null value reads as 0, the empty text, false or an invalid date.
// A DATE column reads back as a QDate on both engines.
class RowReader {
public:
    virtual ~RowReader() = default;

    QVariant value(const QString& column) const { return valueAt(indexOf(column)); }
    bool isNull(const QString& column) const { return isNullAt(indexOf(column)); }
    qint64 int64(const QString& column) const { return int64At(indexOf(column)); }
    QString text(const QString& column) const { return textAt(indexOf(column)); }
    bool flag(const QString& column) const { return flagAt(indexOf(column)); }
    Decimal decimal(const QString& column) const { return decimalAt(indexOf(column)); }
    QDate date(const QString& column) const { return dateAt(indexOf(column)); }
    QTime time(const QString& column) const { return timeAt(indexOf(column)); }
    QByteArray blob(const QString& column) const { return valueAt(indexOf(column)).toByteArray(); }

    // A name written in the code as a literal: its address stays the column's name, so only a
    // character array binds here; a pointer to text built at run time reads through QString.
    template <size_t N> QVariant value(const char (&column)[N]) const { return valueAt(indexOfLiteral(column)); }
    template <size_t N> bool isNull(const char (&column)[N]) const { return isNullAt(indexOfLiteral(column)); }
    template <size_t N> qint64 int64(const char (&column)[N]) const { return int64At(indexOfLiteral(column)); }
    template <size_t N> QString text(const char (&column)[N]) const { return textAt(indexOfLiteral(column)); }
    template <size_t N> bool flag(const char (&column)[N]) const { return flagAt(indexOfLiteral(column)); }
    template <size_t N> Decimal decimal(const char (&column)[N]) const { return decimalAt(indexOfLiteral(column)); }
    template <size_t N> QDate date(const char (&column)[N]) const { return dateAt(indexOfLiteral(column)); }
    template <size_t N> QTime time(const char (&column)[N]) const { return timeAt(indexOfLiteral(column)); }
    template <size_t N> QByteArray blob(const char (&column)[N]) const { return valueAt(indexOfLiteral(column)).toByteArray(); }

    // The column's position, or a DatabaseError naming the unknown column.
    virtual int indexOf(const QString& column) const = 0;
    virtual int indexOfLiteral(const char* column) const { return indexOf(QString::fromUtf8(column)); }
    virtual QVariant valueAt(int index) const = 0;
    // Typed readers by position; a reader that holds the engine's own values reads them
    // without the detour through QVariant.
    virtual bool isNullAt(int index) const { return valueAt(index).isNull(); }
    virtual qint64 int64At(int index) const;
    virtual QString textAt(int index) const { return valueAt(index).toString(); }
    virtual Decimal decimalAt(int index) const;
    virtual QDate dateAt(int index) const;
    bool flagAt(int index) const;
    QTime timeAt(int index) const;
};

} // namespace platform
