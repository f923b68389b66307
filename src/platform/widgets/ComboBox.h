#pragma once

#include <QComboBox>

namespace platform {

// Combo box of the business windows, editable unless told otherwise. It keeps apart a pick
// from the list (clicked) and any change of its text, typed or set by the program
// (changed). Items carry a 64-bit identifier; typing picks none until the clerk leaves the box
// (pickTypedName), and a text the program shows never: currentId() only answers for a text that
// is exactly an item's text. It tells when the clerk leaves it (left), which its own list taking
// the focus never is.
class ComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ComboBox(QWidget* parent = nullptr);

    void addItem(const QString& text, qint64 id);
    [[nodiscard]] qint64 idAt(int index) const;
    // The identifier of the item whose text is the current text, 0 when there is none.
    [[nodiscard]] qint64 currentId() const;

    // Names a reader looks up (places): a text typed without accents and in any case picks
    // the item it folds to (platform::foldedText) when the user leaves the box or presses
    // Enter, as a click on it does; typing over the open list finds the same way.
    void setFindsFolded(bool folded);
    [[nodiscard]] bool findsFolded() const { return m_findsFolded; }
    // The first item whose folded text is the text's, -1 when none.
    [[nodiscard]] int findFolded(const QString& text) const;
    // The pick leaving the box makes: an item's text the clerk typed exactly (or, where the box
    // finds folded, a name that folds to an item's), picked as a click on it does; a text the
    // program showed is never picked. A box that finds folded takes only its entries: a text the
    // clerk typed there that is none of them (an emptied box too) leaves no entry chosen, and
    // tells so by clicked(-1). A save made while a box that finds folded still holds the focus
    // makes it too (platform::workOutBeforeSave).
    void pickTypedName();
    // The clerk typed the text the box holds, and picked nothing since.
    [[nodiscard]] bool holdsTypedName() const { return !m_typed.isNull() && m_typed == currentText(); }
    // A box that takes only its entries (one that finds folded): the window stores the key of the
    // entry it shows, so a text that is none of them can only be refused (workOutBeforeSave).
    [[nodiscard]] bool takesOnlyEntries() const { return m_findsFolded; }
    // It shows a text that is none of its entries, exactly.
    [[nodiscard]] bool showsNoEntry() const;

    // Never narrower than its text or its widest entry when they are short (a code, a
    // nature, a unit: up to 20 characters), so that the layout gives the box the room to show
    // its value whole; longer texts scroll in the box as descriptions do.
    [[nodiscard]] QSize minimumSizeHint() const override;

signals:
    // An entry picked; -1 where a box that finds folded was left holding a typed text that is
    // none of its entries, so that the window forgets the entry it chose before.
    void clicked(int index);
    void changed(const QString& text);
    // The clerk left the box (platform::clerkLeaves and onClerkLeaving: another control, the menu
    // bar, another window): never for the focus the box's own list takes, its first opening
    // included, nor for the program's own moves of the focus. The lost-focus handlers of the
    // windows listen here.
    void left();

private:
    void pickFolded();
    void dropTypedChoice();

    bool m_findsFolded = false;
    // The text the clerk last typed, until a pick; null when nothing was typed since.
    QString m_typed;
    // The width of the widest short entry; -1 until measured after the entries changed.
    mutable int m_widestEntry = -1;
};

// The refusal of a text a chooser does not list, naming the box by its caption.
[[nodiscard]] QString unlistedEntryRefusal(const QString& caption, const QString& text);

} // namespace platform
