/*
 * Ties hand-made input boxes to the declared capacity of their columns. add() looks the column up,
 * wraps the widget in a field of the matching kind and has the fitting helpers limit it; problem()
 * later asks the kept fields in the order they were added and stops at the first complaint. The
 * closures hold plain pointers to the boxes, so the boxes must still exist when problem() runs.
 */
#include "common/ui/ColumnBoxes.h"

#include "platform/data/ColumnCatalog.h"
#include "platform/widgets/ComboBox.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace common {

ColumnBoxes::ColumnBoxes(QString table)
    : m_table(std::move(table))
{
}

void ColumnBoxes::add(const QString& column, QWidget* box)
{
    const std::optional<platform::ColumnCapacity> capacity = declaredCapacity(m_table, column);
    // A column without a declared capacity leaves its box unlimited and unchecked.
    if (!capacity)
        return;
    if (capacity->kind == platform::ColumnCapacity::Kind::Other) {
        if (auto* line = qobject_cast<QLineEdit*>(box)) {
            RegisterFrameField field = textField(column, line);
            fitToWholeColumn(field, m_table, [box, column] { return boxCaption(box, column); });
            // problem() calls the check without testing it, so a field that got none must not be
            // kept.
            if (field.problem)
                m_fields.push_back(std::move(field));
        }
        return;
    }
    RegisterFrameField field;
    if (auto* lines = qobject_cast<QPlainTextEdit*>(box)) {
        field = plainTextField(column, lines);
    } else if (auto* combo = qobject_cast<platform::ComboBox*>(box)) {
        field = comboTextField(column, combo);
    } else if (auto* line = qobject_cast<QLineEdit*>(box)) {
        field = capacity->kind == platform::ColumnCapacity::Kind::Decimal ? decimalField(column, line, {}) : textField(column, line);
        // Drops the check the field was built with before the fitting below.
        field.problem = {};
    } else {
        return;
    }
    fitToColumn(field, *capacity, [box, column] { return boxCaption(box, column); });
    m_fields.push_back(std::move(field));
}

void limitToColumn(QWidget* box, const QString& table, const QString& column)
{
    // The temporary and its fields vanish here; only limits set on the box itself remain.
    ColumnBoxes(table).add(column, box);
}

QString ColumnBoxes::problem() const
{
    for (const RegisterFrameField& field : m_fields) {
        if (QString problem = field.problem(); !problem.isEmpty())
            return problem;
    }
    return {};
}

} // namespace common
