#include "platform/widgets/ComboBox.h"

#include <QLineEdit>

namespace platform {

ComboBox::ComboBox(QWidget* parent)
    : QComboBox(parent)
{
    setEditable(true);
    // The old boxes neither completed nor collected what was typed; the windows search
    // with exactly the typed text.
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, &QComboBox::activated, this, &ComboBox::clicked);
    connect(this, &QComboBox::currentTextChanged, this, &ComboBox::changed);
}

void ComboBox::addItem(const QString& text, qint64 id)
{
    QComboBox::addItem(text, QVariant::fromValue(id));
}

qint64 ComboBox::idAt(int index) const
{
    return itemData(index).toLongLong();
}

qint64 ComboBox::currentId() const
{
    const QString text = currentText();
    if (text.isEmpty())
        return 0;
    // Among items of the same text, the one picked wins.
    if (currentIndex() >= 0 && itemText(currentIndex()) == text)
        return idAt(currentIndex());
    const int index = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    return index >= 0 ? idAt(index) : 0;
}

} // namespace platform
