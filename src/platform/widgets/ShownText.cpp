/*
 * Reads a control's text through Qt's property system, using a table that pairs each widget class
 * with the property to read.
 */
#include "platform/widgets/ShownText.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <utility>

namespace platform {

QString shownText(const QWidget* control)
{
    // Each kind shows its text through one of its properties.
    static const std::pair<const QMetaObject*, const char*> kinds[] {
        { &QLineEdit::staticMetaObject, "text" }, { &QComboBox::staticMetaObject, "currentText" },
        { &QAbstractSpinBox::staticMetaObject, "text" }, { &QPlainTextEdit::staticMetaObject, "plainText" },
        { &QTextEdit::staticMetaObject, "plainText" }, { &QLabel::staticMetaObject, "text" },
    };
    // Subclasses match through inherits(), and the first match wins. A null control matches
    // nothing and gives the empty text.
    for (const auto& [kind, property] : kinds)
        if (control && control->metaObject()->inherits(kind))
            return control->property(property).toString();
    return {};
}

} // namespace platform
