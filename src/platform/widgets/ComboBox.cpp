#include "platform/widgets/ComboBox.h"

#include "platform/text/FoldedText.h"
#include "platform/widgets/BoxLeaving.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListView>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

namespace platform {

namespace {

// The open list of a combo that finds folded: letters typed over it go to the first item whose
// folded text starts with them, "sao" reaching "São Paulo" past "Sabino".
class FoldedSearchList : public QListView {
public:
    using QListView::QListView;

    void keyboardSearch(const QString& search) override
    {
        if (search.isEmpty())
            return;
        if (!m_sinceLast.isValid() || m_sinceLast.elapsed() > QApplication::keyboardInputInterval())
            m_typed.clear();
        m_sinceLast.start();
        m_typed += search;
        const QString wanted = foldedText(m_typed);
        for (int row = 0; row < model()->rowCount(rootIndex()); ++row) {
            const QModelIndex index = model()->index(row, modelColumn(), rootIndex());
            if (foldedText(index.data().toString()).startsWith(wanted)) {
                setCurrentIndex(index);
                scrollTo(index);
                return;
            }
        }
    }

private:
    QString m_typed;
    QElapsedTimer m_sinceLast;
};

} // namespace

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
    // The room the value needs follows the value and the entries.
    connect(this, &QComboBox::currentTextChanged, this, &QWidget::updateGeometry);
    const auto entriesChanged = [this] {
        m_widestEntry = -1;
        updateGeometry();
    };
    connect(model(), &QAbstractItemModel::rowsInserted, this, entriesChanged);
    connect(model(), &QAbstractItemModel::rowsRemoved, this, entriesChanged);
    connect(model(), &QAbstractItemModel::modelReset, this, entriesChanged);
    connect(model(), &QAbstractItemModel::dataChanged, this, entriesChanged);
    if (lineEdit()) {
        connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) { m_typed = text; });
        // Qt picks the item whose text the box holds whenever its editor loses the focus, a text
        // the program showed included (a record loaded, whose click would then run as if the
        // clerk chose it, emptying the boxes that follow it): only the clerk's typing is picked
        // here, and only as the clerk leaves the box (pickTypedName).
        disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);
    }
    connect(this, &QComboBox::activated, this, [this] { m_typed = QString(); });
    // The pick first, so that the handlers of the leaving see the item it found.
    detail::watchLeaving(this, [this] {
        pickTypedName();
        emit left();
    });
}

QSize ComboBox::minimumSizeHint() const
{
    constexpr int kWhole = 20;
    const QSize hint = QComboBox::minimumSizeHint();
    const auto advance = [this](const QString& text) { return text.size() <= kWhole ? fontMetrics().horizontalAdvance(text) : 0; };
    if (m_widestEntry < 0) {
        m_widestEntry = 0;
        for (int i = 0; i < count(); ++i)
            m_widestEntry = std::max(m_widestEntry, advance(itemText(i)));
    }
    const int widest = std::max(m_widestEntry, advance(currentText()));
    if (widest == 0)
        return hint;
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The line edit keeps two pixels free on each side of its text, and a pixel of frame.
    const QSize contents(widest + 6, fontMetrics().height());
    const QSize whole = style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, this);
    return {std::max(hint.width(), whole.width()), hint.height()};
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

void ComboBox::setFindsFolded(bool folded)
{
    if (folded == m_findsFolded)
        return;
    m_findsFolded = folded;
    if (folded) {
        setView(new FoldedSearchList(this));
        // Enter where the window does not move on; leaving the box picks through its watch.
        if (lineEdit())
            connect(lineEdit(), &QLineEdit::returnPressed, this, &ComboBox::pickFolded);
    } else if (lineEdit()) {
        disconnect(lineEdit(), &QLineEdit::returnPressed, this, &ComboBox::pickFolded);
    }
}

int ComboBox::findFolded(const QString& text) const
{
    const QString wanted = foldedText(text);
    for (int i = 0; i < count(); ++i) {
        if (foldedText(itemText(i)) == wanted)
            return i;
    }
    return -1;
}

bool ComboBox::showsNoEntry() const
{
    const QString text = currentText();
    return !text.trimmed().isEmpty() && findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0;
}

QString unlistedEntryRefusal(const QString& caption, const QString& text)
{
    return QStringLiteral("%1: \"%2\" não está cadastrado. Escolha uma opção da lista.").arg(caption, text);
}

void ComboBox::pickTypedName()
{
    const QString text = currentText();
    int index = text.isEmpty() ? -1 : findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0) {
        // A text the program showed (a record loaded) stays as it was shown.
        if (!holdsTypedName() || index == currentIndex())
            return;
    } else if (m_findsFolded && !text.isEmpty()) {
        index = findFolded(text);
    }
    if (index < 0) {
        dropTypedChoice();
        return;
    }
    setCurrentIndex(index);
    emit activated(index);
    emit textActivated(itemText(index));
}

void ComboBox::dropTypedChoice()
{
    if (!m_findsFolded || !holdsTypedName())
        return;
    m_typed = QString();
    // The entry picked before is no longer the one shown: nothing is chosen, the text stays.
    const QString text = currentText();
    if (currentIndex() >= 0) {
        const QSignalBlocker blocker(this);
        setCurrentIndex(-1);
        setEditText(text);
    }
    emit clicked(-1);
}

void ComboBox::pickFolded()
{
    const QString text = currentText();
    if (text.isEmpty() || findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0)
        return;
    const int index = findFolded(text);
    if (index < 0)
        return;
    setCurrentIndex(index);
    emit activated(index);
    emit textActivated(itemText(index));
}

} // namespace platform
