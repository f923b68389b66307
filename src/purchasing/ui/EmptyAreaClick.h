#pragma once

#include <QObject>

#include <functional>

class QAbstractItemView;

namespace purchasing {

// Calls back when a list is clicked where it has no row, as the old lists told "Nada para
// selecionar." then; a click on a row goes to the list's own clicked signal.
class EmptyAreaClick : public QObject {
public:
    EmptyAreaClick(QAbstractItemView* view, std::function<void()> clicked);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractItemView* m_view;
    std::function<void()> m_clicked;
};

} // namespace purchasing
