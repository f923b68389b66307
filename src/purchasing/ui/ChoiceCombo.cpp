/*
 * Ties a combo box to a caller's qint64 through signal connections: a pick writes a key, emptied
 * text writes 0.
 */
#include "purchasing/ui/ChoiceCombo.h"

#include "platform/widgets/ComboBox.h"

namespace purchasing {

namespace {

void clearWhenEmptied(platform::ComboBox* combo, qint64& value)
{
    QObject::connect(combo, &platform::ComboBox::changed, combo, [&value](const QString& text) {
        if (text.isEmpty())
            value = 0;
    });
}

} // namespace

void bindChoiceCombo(platform::ComboBox* combo, qint64& value, std::function<qint64(const QString&)> lookup)
{
    QObject::connect(combo, &platform::ComboBox::clicked, combo, [combo, &value, lookup = std::move(lookup)](int index) {
        // Cleared first, so a lookup that throws does not leave the previous pick's key behind.
        value = 0;
        const qint64 id = combo->idAt(index);
        // An entry with key 7 gives 7 without a lookup; key 0 falls back to the lookup, or stays 0
        // without one.
        value = id != 0 ? id : (lookup ? lookup(combo->itemText(index)) : 0);
    });
    clearWhenEmptied(combo, value);
}

void followCombo(platform::ComboBox* combo, qint64& value, std::function<qint64(const QString&)> lookup)
{
    QObject::connect(combo, &platform::ComboBox::clicked, combo, [combo, &value, lookup = std::move(lookup)] {
        value = 0;
        // Unlike in bindChoiceCombo, lookup must be callable here.
        value = lookup(combo->currentText());
    });
    clearWhenEmptied(combo, value);
}

} // namespace purchasing
