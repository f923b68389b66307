#pragma once

#include "platform/data/ResultColumns.h"
#include "platform/text/Decimal.h"

#include <QDate>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <optional>

namespace platform {

// One prepared statement of a connection and the result of its last run. A connection keeps
// its statements to run them again; one caller at a time uses each.
class Statement {
public:
    virtual ~Statement() = default;

    // Binds the values in order and runs the statement; throws DatabaseError.
    virtual void run(const QVariantList& params) = 0;
    // Moves to the next row of the result; throws DatabaseError.
    virtual bool next() = 0;
    virtual int rowsAffected() const = 0;
    // The row id of the row the last run inserted, where the engine keeps one; 0 elsewhere.
    virtual qint64 insertedRowId() const { return 0; }
    virtual std::shared_ptr<const ResultColumns> columns() const = 0;
    // Ends the run: the result is dropped and the statement can run again.
    virtual void finish() = 0;

    // The current row's values; the typed readers spare the engines that can a QVariant.
    virtual QVariant value(int index) const = 0;
    virtual bool isNull(int index) const { return value(index).isNull(); }
    virtual qint64 int64(int index) const;
    virtual QString text(int index) const { return value(index).toString(); }
    virtual std::optional<Decimal> decimal(int index) const;
    virtual QDate date(int index) const;
};

} // namespace platform
