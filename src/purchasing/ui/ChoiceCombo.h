#pragma once

#include <QString>

#include <functional>

namespace platform {
class ComboBox;
}

namespace purchasing {

// The choice fields of the receipt window: a pick from the list sets the value (the entry's
// key, or the lookup of its text when it carries none), a text emptied clears it, and other
// typing leaves it as it was. The value must outlive the combo.
void bindChoiceCombo(platform::ComboBox* combo, qint64& value, std::function<qint64(const QString&)> lookup);

// The list fields of the order and quotation entries: a pick sets the value to the lookup of
// the text shown, a text emptied clears it. The value must outlive the combo.
void followCombo(platform::ComboBox* combo, qint64& value, std::function<qint64(const QString&)> lookup);

} // namespace purchasing
