#pragma once

#include <QString>
#include <QVariant>

#include <functional>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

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
};

// Text as typed (no trimming); an empty box writes null.
[[nodiscard]] RegisterFrameField textField(const QString& column, QLineEdit* box);
// Several lines of text as typed; empty writes null.
[[nodiscard]] RegisterFrameField plainTextField(const QString& column, QPlainTextEdit* box);
// An exact decimal typed in pt-BR ("1.234,56"), shown with the mask; empty writes null.
[[nodiscard]] RegisterFrameField decimalField(const QString& column, QLineEdit* box, const QString& mask);
// A date typed "dd/mm/yyyy"; empty writes null.
[[nodiscard]] RegisterFrameField dateField(const QString& column, QLineEdit* box);
// A check box over a flag; null loads as unchecked.
[[nodiscard]] RegisterFrameField checkField(const QString& column, QCheckBox* box);

} // namespace common
