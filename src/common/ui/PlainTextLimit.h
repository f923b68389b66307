#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QPlainTextEdit;

namespace common {

// Keeps a multi-line box within its column's length, which a QPlainTextEdit cannot do by
// itself: whatever goes beyond the length (typed, pasted or set by the program) is cut from
// what was just inserted, and the user is told why with the text refusal() gives for the
// over-long text. Owned by the box.
class PlainTextLimit : public QObject {
    Q_OBJECT
public:
    PlainTextLimit(QPlainTextEdit* box, int length, std::function<QString(const QString&)> refusal);

private:
    void noteChange(int position, int removed, int added);
    void enforce();

    QPlainTextEdit* m_box;
    int m_length;
    std::function<QString(const QString&)> m_refusal;
    int m_insertedEnd = -1;
    bool m_cutting = false;
};

} // namespace common
