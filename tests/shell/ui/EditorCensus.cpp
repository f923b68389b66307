/*
 * Turns a list of window names into a map from editor to its save buttons. Each window is made,
 * its buttons are scanned for the save action, and it is closed before the next one is made. The
 * key joins the window's name to the panel found by climbing from the button, so two saves in one
 * panel share an entry.
 */
#include "EditorCensus.h"

#include "platform/widgets/ActionOfButton.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace testing_support {

using namespace Qt::StringLiterals;

namespace {

bool ownName(const QWidget* widget)
{
    // Qt gives its own inner widgets names such as qt_scrollarea_viewport; those do not name a
    // panel.
    return !widget->objectName().isEmpty() && !widget->objectName().startsWith(u"qt_"_s);
}

bool isBox(const QWidget* widget)
{
    // A combo's inner line edit is left out here, as the combo itself counts as the box.
    if (const auto* box = qobject_cast<const QLineEdit*>(widget))
        return !qobject_cast<const QComboBox*>(box->parentWidget());
    return qobject_cast<const QComboBox*>(widget) || qobject_cast<const QPlainTextEdit*>(widget)
        || qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget);
}

// The panel the save stores, as the click path finds it: the nearest one around it holding a box,
// shown or not; by its name, or its nearest named parent's.
QString panelOf(const QWidget* window, const QAbstractButton* save)
{
    // Stays the window when no parent below it holds a box.
    const QWidget* panel = window;
    for (const QWidget* w = save->parentWidget(); w && w != window; w = w->parentWidget()) {
        const QList<QWidget*> inside = w->findChildren<QWidget*>();
        if (std::any_of(inside.begin(), inside.end(), isBox)) {
            panel = w;
            break;
        }
    }
    // Starts at the panel itself, so an unnamed panel takes the name of its nearest named parent.
    for (const QWidget* w = panel; w; w = w->parentWidget())
        if (ownName(w))
            return w->objectName();
    return u"?"_s;
}

} // namespace

QString editorOf(const QString& windowName, const QWidget* window, const QAbstractButton* save)
{
    return windowName + u": "_s + panelOf(window, save);
}

std::map<QString, QString> editorsOfWindows(
    const QStringList& windows, const std::function<QWidget*(const QString&)>& make, const std::function<void()>& close)
{
    std::map<QString, QString> editors;
    for (const QString& name : windows) {
        QWidget* window = make(name);
        // Nothing was made, so close() is skipped too.
        if (!window)
            continue;
        for (const QAbstractButton* button : window->findChildren<QAbstractButton*>())
            if (platform::madeFor(button, platform::ButtonAction::Save)) {
                // The first save creates an empty entry; a second one is joined as "a, b".
                QString& saves = editors[editorOf(name, window, button)];
                saves += (saves.isEmpty() ? QString() : u", "_s) + button->objectName();
            }
        close();
    }
    return editors;
}

} // namespace testing_support
