/*
 * Builds the bindings between a register window's edit boxes and its table columns, and tightens
 * each binding to what the column can hold. Each factory returns a RegisterFrameField whose
 * lambdas read, show and clear one control; decimal and date fields also get a check that refuses
 * unreadable text. The fitting functions then wrap that check in a further one, so refusals form a
 * chain in which the earliest link answers first. Fitting by table name needs a current session,
 * and without one the field stays as built.
 */
#include "common/ui/RegisterFrameField.h"

#include "common/NullableValues.h"
#include "common/Session.h"
#include "common/ui/ListAndComboRoutines.h"
#include "common/ui/PlainTextLimit.h"
#include "platform/data/ColumnCatalog.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/TypedValue.h"
#include "platform/text/DateText.h"
#include "platform/text/Decimal.h"
#include "platform/text/NumberFormat.h"
#include "platform/widgets/ComboBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>

namespace common {

namespace {

// The shared check of a typed box, before its column is known: a number or a date the box
// cannot be read as is refused naming the box (fitToColumn adds what the column holds).
QString typedRefusal(platform::BoxColumn::Type type, const QLineEdit* box, const QString& column)
{
    // Only the type is set, so this asks whether the text reads as that type at all; limits of the
    // real column are added later by wrapping.
    platform::BoxColumn any;
    any.type = type;
    return platform::typedValue(any, boxCaption(box, column), box->text()).refusal;
}

} // namespace

// The lambdas keep the bare box pointer, so the box must outlive the field. The empty fifth member
// means no check of its own, which the fitting functions test for before calling it.
RegisterFrameField textField(const QString& column, QLineEdit* box)
{
    return {column,
            [box]() -> QVariant { return textOrNull(box->text()); },
            [box](const QVariant& stored) { box->setText(stored.toString()); },
            [box] { box->clear(); },
            {},
            box};
}

RegisterFrameField plainTextField(const QString& column, QPlainTextEdit* box)
{
    return {column,
            [box]() -> QVariant { return textOrNull(box->toPlainText()); },
            [box](const QVariant& stored) { box->setPlainText(stored.toString()); },
            [box] { box->clear(); },
            {},
            box};
}

RegisterFrameField decimalField(const QString& column, QLineEdit* box, const QString& mask)
{
    return {column,
            [box]() -> QVariant {
                if (box->text().isEmpty())
                    return {};
                // Unreadable text gives null here, the same as an empty box. The field's problem
                // must therefore be asked before the value is written, or a typing error would be
                // stored as null.
                const auto value = platform::parseNumber(box->text());
                return value ? QVariant::fromValue(*value) : QVariant();
            },
            [box, mask](const QVariant& stored) {
                // A stored value that does not convert to a decimal leaves the box's present text
                // in place.
                if (const auto value = platform::Decimal::fromVariant(stored))
                    box->setText(platform::formatNumber(*value, mask));
            },
            [box] { box->clear(); },
            [box, column]() -> QString { return typedRefusal(platform::BoxColumn::Type::Decimal, box, column); },
            box};
}

RegisterFrameField dateField(const QString& column, QLineEdit* box)
{
    return {column,
            [box]() -> QVariant {
                if (box->text().isEmpty())
                    return {};
                // As with decimals, an unreadable date comes back as null and only the problem
                // check tells it from an empty box.
                const auto date = platform::parseDate(box->text());
                return date ? QVariant(*date) : QVariant();
            },
            [box](const QVariant& stored) { box->setText(platform::formatDate(stored.toDate())); },
            [box] { box->clear(); },
            [box, column]() -> QString { return typedRefusal(platform::BoxColumn::Type::Date, box, column); },
            box};
}

RegisterFrameField comboTextField(const QString& column, platform::ComboBox* combo)
{
    return {column,
            [combo]() -> QVariant { return textOrNull(combo->currentText()); },
            [combo](const QVariant& stored) { combo->setEditText(stored.toString()); },
            [combo] { clearCombo(combo); },
            {},
            combo};
}

RegisterFrameField checkField(const QString& column, QCheckBox* box)
{
    // The value is true or false, never null, so a row loaded with null in this column is written
    // back as false on its next save.
    return {column,
            [box]() -> QVariant { return box->isChecked(); },
            [box](const QVariant& stored) { box->setChecked(stored.toBool()); },
            [box] { box->setChecked(false); },
            {},
            box};
}

void fitToColumn(RegisterFrameField& field, const platform::ColumnCapacity& capacity, std::function<QString()> caption)
{
    using Kind = platform::ColumnCapacity::Kind;
    if (capacity.kind == Kind::Other)
        return;
    // A length of 0 sets no limit; passed on to setMaxLength it would stop all typing.
    if (capacity.kind == Kind::Text && capacity.length > 0) {
        QLineEdit* line = qobject_cast<QLineEdit*>(field.control);
        if (auto* combo = qobject_cast<QComboBox*>(field.control))
            line = combo->lineEdit();
        // The smaller limit wins: a box set to 10 over a column of 50 stays at 10, while one set
        // to 80 drops to 50.
        if (line)
            line->setMaxLength(std::min(line->maxLength(), capacity.length));
        else if (auto* lines = qobject_cast<QPlainTextEdit*>(field.control))
            new PlainTextLimit(lines, capacity.length,
                               [capacity, caption](const QString& text) { return platform::ColumnCatalog::refusal(capacity, caption(), text); });
    }
    // The former check moves into the new closure, since calling field.problem from inside it
    // would recurse without end. The value reader is copied, so replacing field.value afterwards
    // does not reach this check.
    field.problem = [own = std::move(field.problem), value = field.value, capacity, caption = std::move(caption)]() -> QString {
        if (own) {
            if (QString problem = own(); !problem.isEmpty())
                return problem;
        }
        // Reached only once the field's own check has passed; for text such as "abc" in a decimal
        // box the value is null and would hide the mistake.
        return platform::ColumnCatalog::refusal(capacity, caption(), value());
    };
}

std::optional<platform::ColumnCapacity> declaredCapacity(const QString& table, const QString& column)
{
    if (!hasCurrentSession())
        return std::nullopt;
    try {
        return currentSession().database().columnCapacity(table, column);
    } catch (const platform::DatabaseError&) {
        // A failed read counts as an undeclared column, so the window still opens, with the field
        // unfitted.
        return std::nullopt;
    }
}

QString boxCaption(const QWidget* box, const QString& fallback)
{
    if (!box)
        return fallback;
    // Searches the whole top-level window, so a label outside the box's own panel can name it too.
    const auto labels = box->window()->findChildren<QLabel*>();
    for (const QLabel* label : labels) {
        const QWidget* buddy = label->buddy();
        if (!buddy || (buddy != box && !buddy->isAncestorOf(box)))
            continue;
        QString caption = label->text();
        caption.remove(QLatin1Char('&'));
        caption = caption.trimmed();
        // "&Nome :" becomes "Nome :" and then "Nome ", hence the second trim below. A label
        // holding just ":" ends up empty and the search goes on.
        if (caption.endsWith(QLatin1Char(':')))
            caption.chop(1);
        if (!caption.trimmed().isEmpty())
            return caption.trimmed();
    }
    return fallback;
}

void fitToColumn(RegisterFrameField& field, const QString& table, std::function<QString()> caption)
{
    const auto capacity = declaredCapacity(table, field.column);
    if (!capacity)
        return;
    // The capacity overload ignores Other, so those columns go on to the whole-number check, which
    // looks up the column's type itself.
    if (capacity->kind == platform::ColumnCapacity::Kind::Other)
        fitToWholeColumn(field, table, std::move(caption));
    else
        fitToColumn(field, *capacity, std::move(caption));
}

void fitToWholeColumn(RegisterFrameField& field, const QString& table, std::function<QString()> caption)
{
    if (!hasCurrentSession() || !field.value)
        return;
    std::optional<platform::BoxColumn> column;
    try {
        column = platform::BoxColumn::of(currentSession().database(), table, field.column);
    } catch (const platform::DatabaseError&) {
        return;
    }
    if (!column || column->type != platform::BoxColumn::Type::Integer)
        return;
    // Only a box whose typed text is what it writes: a lookup writing its chosen key is not typed.
    field.problem = [own = std::move(field.problem), value = field.value, whole = *column, caption = std::move(caption)]() -> QString {
        if (own) {
            if (QString problem = own(); !problem.isEmpty())
                return problem;
        }
        const QVariant typed = value();
        // A null from an empty box, or a numeric key from a lookup, is not a string and passes
        // without a whole-number check.
        if (typed.typeId() != QMetaType::QString)
            return {};
        return platform::typedValue(whole, caption(), typed.toString()).refusal;
    };
}

} // namespace common
