#include "common/ui/PlainTextLimit.h"

#include "platform/widgets/DialogService.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace common {

PlainTextLimit::PlainTextLimit(QPlainTextEdit* box, int length, std::function<QString(const QString&)> refusal)
    : QObject(box)
    , m_box(box)
    , m_length(length)
    , m_refusal(std::move(refusal))
{
    // The document may not be changed while it reports a change, so the place of the last
    // insertion is noted there and the cut made once the box says its text changed.
    connect(box->document(), &QTextDocument::contentsChange, this, &PlainTextLimit::noteChange);
    connect(box, &QPlainTextEdit::textChanged, this, &PlainTextLimit::enforce);
}

void PlainTextLimit::noteChange(int position, int, int added)
{
    if (!m_cutting)
        m_insertedEnd = added > 0 ? position + added : -1;
}

void PlainTextLimit::enforce()
{
    if (m_cutting)
        return;
    const QString text = m_box->toPlainText();
    const int excess = int(text.size()) - m_length;
    if (excess <= 0)
        return;
    // The characters just inserted go first; a text that was longer before loses its end.
    const int end = m_insertedEnd >= excess && m_insertedEnd <= text.size() ? m_insertedEnd : int(text.size());
    m_cutting = true;
    QTextCursor cursor(m_box->document());
    cursor.setPosition(end - excess);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    m_box->setTextCursor(cursor);
    m_cutting = false;
    m_insertedEnd = -1;
    platform::tellError(m_refusal(text));
}

} // namespace common
