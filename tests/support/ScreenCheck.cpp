#include "ScreenCheck.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>

namespace testing_support {

using namespace Qt::StringLiterals;

namespace {

QString nameOf(const QWidget* control)
{
    const QString name = control->objectName();
    return name.isEmpty() ? QString::fromLatin1(control->metaObject()->className()) : name;
}

QString shown(const QString& text)
{
    QString plain = text;
    plain.remove(u'&');
    return plain.trimmed();
}

// The layout that holds the widget directly, searched from the root layout down.
QLayout* layoutHolding(QLayout* layout, const QWidget* control)
{
    if (!layout)
        return nullptr;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == control)
            return layout;
        if (QLayout* found = layoutHolding(item->layout(), control))
            return found;
    }
    return nullptr;
}

QString labelText(QLayoutItem* item)
{
    auto* label = item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
    return label && label->isVisible() ? shown(label->text()) : QString();
}

QString labelFromLayout(QWidget* control)
{
    QWidget* parent = control->parentWidget();
    QLayout* layout = parent ? layoutHolding(parent->layout(), control) : nullptr;
    if (!layout)
        return {};
    if (auto* form = qobject_cast<QFormLayout*>(layout)) {
        auto* label = qobject_cast<QLabel*>(form->labelForField(control));
        if (label && label->isVisible())
            return shown(label->text());
    }
    const int index = layout->indexOf(control);
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        if (column > 0) {
            if (QString text = labelText(grid->itemAtPosition(row, column - 1)); !text.isEmpty())
                return text;
        }
        if (row > 0)
            return labelText(grid->itemAtPosition(row - 1, column));
        return {};
    }
    if (qobject_cast<QBoxLayout*>(layout) && index > 0)
        return labelText(layout->itemAt(index - 1));
    return {};
}

QString ownText(QWidget* control)
{
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        const QString text = shown(button->text());
        return text.isEmpty() ? shown(button->toolTip()) : text;
    }
    return {};
}

bool isTextControl(const QWidget* control)
{
    return qobject_cast<const QLineEdit*>(control) || qobject_cast<const QComboBox*>(control)
        || qobject_cast<const QAbstractButton*>(control) || qobject_cast<const QAbstractSpinBox*>(control);
}

// Scrolls each scroll area holding the control so that the whole control shows, when it can.
void scrollInto(QWidget* control)
{
    QApplication::processEvents();
    for (QWidget* parent = control->parentWidget(); parent; parent = parent->parentWidget()) {
        auto* scroll = qobject_cast<QScrollArea*>(parent);
        if (!scroll || !scroll->widget() || !scroll->widget()->isAncestorOf(control))
            continue;
        const QRect inner(control->mapTo(scroll->widget(), QPoint(0, 0)), control->size());
        const QSize view = scroll->viewport()->size();
        const auto fit = [](QScrollBar* bar, int start, int length, int visible) {
            if (start < bar->value())
                bar->setValue(start - 4);
            else if (start + length > bar->value() + visible)
                bar->setValue(start + length - visible + 4);
        };
        fit(scroll->horizontalScrollBar(), inner.x(), inner.width(), view.width());
        fit(scroll->verticalScrollBar(), inner.y(), inner.height(), view.height());
    }
    QApplication::processEvents();
}

} // namespace

bool looksLikeInternalName(const QString& text)
{
    static const QRegularExpression internal(
        uR"(\b(txt|cbo|lstv|lst|chk|opt|cmd|lbl|frame|fra|msk|dtp|grd|tab|pic|img)_\w+)"_s, QRegularExpression::CaseInsensitiveOption);
    return internal.match(text).hasMatch();
}

QString labelOf(QWidget* control)
{
    if (!control)
        return {};
    if (QString text = ownText(control); !text.isEmpty())
        return text;
    for (QLabel* label : control->window()->findChildren<QLabel*>()) {
        QWidget* buddy = label->buddy();
        if (buddy && label->isVisible() && (buddy == control || buddy->isAncestorOf(control)))
            return shown(label->text());
    }
    if (QString text = labelFromLayout(control); !text.isEmpty())
        return text;
    if (auto* group = qobject_cast<QGroupBox*>(control->parentWidget()); group && !shown(group->title()).isEmpty())
        return shown(group->title());
    if (auto* edit = qobject_cast<QLineEdit*>(control); edit && !edit->placeholderText().isEmpty())
        return shown(edit->placeholderText());
    if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit() && !combo->lineEdit()->placeholderText().isEmpty())
        return shown(combo->lineEdit()->placeholderText());
    return {};
}

::testing::AssertionResult usableOnScreen(QWidget* control)
{
    if (!control)
        return ::testing::AssertionFailure() << "the control does not exist";
    const std::string name = nameOf(control).toStdString();
    if (!control->isVisible())
        return ::testing::AssertionFailure() << name << " is not shown";
    if (!control->isEnabled())
        return ::testing::AssertionFailure() << name << " is disabled";
    scrollInto(control);

    QWidget* top = control->window();
    const QRect own(control->mapTo(top, QPoint(0, 0)), control->size());
    for (QWidget* parent = control->parentWidget(); parent; parent = parent->parentWidget()) {
        const QRect clip(parent == top ? QPoint(0, 0) : parent->mapTo(top, QPoint(0, 0)), parent->size());
        if (!clip.contains(own))
            return ::testing::AssertionFailure() << name << " is cut off by " << nameOf(parent).toStdString() << " (at " << own.x() << ","
                                                 << own.y() << " size " << own.width() << "x" << own.height() << ")";
        if (parent == top)
            break;
    }
    if (!QRect(0, 0, kScreenWidth, kScreenHeight).contains(own))
        return ::testing::AssertionFailure() << name << " lies outside the 1366x768 screen (at " << own.x() << "," << own.y() << " size "
                                             << own.width() << "x" << own.height() << ")";
    if (isTextControl(control)) {
        const int textHeight = control->fontMetrics().height();
        if (control->height() < textHeight)
            return ::testing::AssertionFailure() << name << " is crushed to " << control->height() << " px, below its text's height of "
                                                 << textHeight;
        if (control->width() < textHeight)
            return ::testing::AssertionFailure() << name << " is crushed to a sliver of " << control->width() << " px";
    }
    if (!qobject_cast<QAbstractItemView*>(control) && !qobject_cast<QPlainTextEdit*>(control) && !qobject_cast<QTextEdit*>(control)) {
        const QString label = labelOf(control);
        if (label.isEmpty())
            return ::testing::AssertionFailure() << name << " carries no label a user can read";
        if (looksLikeInternalName(label))
            return ::testing::AssertionFailure() << name << " is labelled with an internal name (" << label.toStdString() << ")";
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult usableOnScreen(QWidget* window, const QString& name)
{
    QWidget* control = window ? window->findChild<QWidget*>(name) : nullptr;
    if (!control)
        return ::testing::AssertionFailure() << name.toStdString() << " does not exist";
    return usableOnScreen(control);
}

::testing::AssertionResult showsNoInternalNames(QWidget* window)
{
    if (!window)
        return ::testing::AssertionFailure() << "no window";
    QStringList wrong;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisible())
            continue;
        QString text;
        if (auto* label = qobject_cast<QLabel*>(widget))
            text = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            text = button->text();
        else if (auto* group = qobject_cast<QGroupBox*>(widget))
            text = group->title();
        if (looksLikeInternalName(text))
            wrong << nameOf(widget) + u" (\""_s + shown(text) + u"\")"_s;
    }
    if (!wrong.isEmpty())
        return ::testing::AssertionFailure() << "internal names shown: " << wrong.join(u", "_s).toStdString();
    return ::testing::AssertionSuccess();
}

} // namespace testing_support
