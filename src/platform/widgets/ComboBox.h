#pragma once

#include <QComboBox>

namespace platform {

// Combo box of the business windows, editable unless told otherwise. It keeps apart a pick
// from the list (clicked) and any change of its text, typed or set by the program
// (changed). Items carry a 64-bit identifier; typing never picks one: currentId() only
// answers for a text that is exactly an item's text.
class ComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ComboBox(QWidget* parent = nullptr);

    void addItem(const QString& text, qint64 id);
    [[nodiscard]] qint64 idAt(int index) const;
    // The identifier of the item whose text is the current text, 0 when there is none.
    [[nodiscard]] qint64 currentId() const;

signals:
    void clicked(int index);
    void changed(const QString& text);
};

} // namespace platform
