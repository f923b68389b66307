#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace platform {
class ComboBox;
struct ColumnCapacity;
}

namespace common {

// One record column of a register window and the control that edits it, mapped by column
// name. A register window lists its fields in the order its save and load routines use.
struct RegisterFrameField {
    QString column;
    // The value to write; a null QVariant writes database null. Left empty where the window
    // decides itself whether the column is written (RegisterFrame::addColumns).
    std::function<QVariant()> value;
    // Shows a stored value; called only for values that are neither null nor empty text, so
    // the control otherwise keeps what it holds.
    std::function<void(const QVariant&)> show;
    std::function<void()> clear;
    // Why the control's content cannot be written (empty when it can), checked before a save.
    std::function<QString()> problem;
    // The box that edits the column, limited to what the column holds and named by its
    // caption when its value is refused; none for a value the window keeps itself.
    QWidget* control = nullptr;
};

// Text as typed (no trimming); an empty box writes null.
[[nodiscard]] RegisterFrameField textField(const QString& column, QLineEdit* box);
// Several lines of text as typed; empty writes null.
[[nodiscard]] RegisterFrameField plainTextField(const QString& column, QPlainTextEdit* box);
// An exact decimal typed in pt-BR ("1.234,56"), shown with the mask; empty writes null.
[[nodiscard]] RegisterFrameField decimalField(const QString& column, QLineEdit* box, const QString& mask);
// A date typed "dd/mm/yyyy"; empty writes null.
[[nodiscard]] RegisterFrameField dateField(const QString& column, QLineEdit* box);
// The text of an editable combo box as typed; empty writes null.
[[nodiscard]] RegisterFrameField comboTextField(const QString& column, platform::ComboBox* combo);
// A check box over a flag; null loads as unchecked.
[[nodiscard]] RegisterFrameField checkField(const QString& column, QCheckBox* box);

// Fits the field to its column, so that what the box takes is what the column keeps on both
// engines: a one-line box takes the column's length as its maximum, a multi-line box cuts
// what goes beyond it and says so, and the field's problem refuses, before anything is
// written, a value the column cannot hold exactly (a text too long, a number beyond the
// column's precision or scale or beyond 15 significant digits), naming the box by caption().
void fitToColumn(RegisterFrameField& field, const platform::ColumnCapacity& capacity, std::function<QString()> caption);
// What the session's database declares for the column of the table; nothing for a column
// it does not declare or when it cannot be read (the layer still checks every write).
[[nodiscard]] std::optional<platform::ColumnCapacity> declaredCapacity(const QString& table, const QString& column);
// The caption of the label whose buddy is the box (or a panel holding it), without its
// mnemonic and colon; fallback when the box has no such label.
[[nodiscard]] QString boxCaption(const QWidget* box, const QString& fallback);
// The same with what the session's database declares for the field's column of the table;
// a column it does not declare leaves the field as it is.
void fitToColumn(RegisterFrameField& field, const QString& table, std::function<QString()> caption);
// For an integer column of the table: a box that writes its typed text is refused, naming the
// box, unless the text is a whole number the column holds (SQLite would keep "2,5" as text).
void fitToWholeColumn(RegisterFrameField& field, const QString& table, std::function<QString()> caption);

} // namespace common
