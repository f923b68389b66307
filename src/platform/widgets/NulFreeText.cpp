/*
 * Strips NUL characters from text editors by listening to their change signal and writing the text
 * back without them. That write signals again, but the second pass finds no NUL and stops.
 */
#include "platform/widgets/NulFreeText.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace platform {

namespace {

constexpr char kSetUp[] = "quintaraDropsNul";

template <typename Editor> void cleanDocument(Editor* editor)
{
    const auto clean = [editor] {
        const QString text = editor->toPlainText();
        if (text.contains(QChar::Null))
            editor->setPlainText(QString(text).remove(QChar::Null));
    };
    QObject::connect(editor, &Editor::textChanged, editor, clean);
    // The signal tells only of later changes, so text already in the editor is cleaned here.
    clean();
}

void cleanLine(QLineEdit* line, const QString& text)
{
    if (!text.contains(QChar::Null))
        return;
    // Worked out before setText() moves the cursor to the end: cursor 3 with one NUL before it
    // becomes 2.
    const int cursor = line->cursorPosition() - int(text.left(line->cursorPosition()).count(QChar::Null));
    line->setText(QString(text).remove(QChar::Null));
    line->setCursorPosition(cursor);
}

} // namespace

void dropNulCharacters(QWidget* widget)
{
    if (!widget || widget->property(kSetUp).toBool())
        return;
    if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        QObject::connect(line, &QLineEdit::textChanged, line, [line](const QString& text) { cleanLine(line, text); });
        cleanLine(line, line->text());
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
        cleanDocument(plain);
    } else if (auto* rich = qobject_cast<QTextEdit*>(widget)) {
        cleanDocument(rich);
    } else {
        return;
    }
    // Only a supported editor gets this far; the mark keeps a second call from connecting again.
    widget->setProperty(kSetUp, true);
}

void dropNulCharactersBelow(QWidget* root)
{
    dropNulCharacters(root);
    const auto descendants = root->findChildren<QWidget*>();
    for (QWidget* child : descendants)
        dropNulCharacters(child);
}

} // namespace platform
