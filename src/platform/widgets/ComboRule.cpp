#include "platform/widgets/ComboRule.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>

namespace platform {

namespace {

// The width the open list needs to show its widest entry whole: the entry, the list's frame and
// the popup's, and the scroll bar where the list scrolls.
int wholeListWidth(const QComboBox* combo, QAbstractItemView* view)
{
    int widest = 0;
    for (int row = 0; row < combo->count(); ++row) {
        const QModelIndex index = combo->model()->index(row, combo->modelColumn(), combo->rootModelIndex());
        widest = std::max(widest, view->sizeHintForIndex(index).width());
    }
    const QWidget* popup = view->window();
    int extra = 2 * view->frameWidth();
    if (const auto* frame = qobject_cast<const QFrame*>(popup))
        extra += 2 * frame->frameWidth();
    if (const QLayout* layout = popup->layout())
        extra += layout->contentsMargins().left() + layout->contentsMargins().right();
    if (combo->count() > combo->maxVisibleItems())
        extra += view->verticalScrollBar()->sizeHint().width();
    return widest + extra;
}

// Widens the combo's open list to its widest entry, kept on the screen.
void widenList(QComboBox* combo, QWidget* popup)
{
    QAbstractItemView* view = combo->view();
    if (!view || view->window() != popup)
        return;
    const QScreen* screen = popup->screen() ? popup->screen() : QGuiApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect();
    int width = std::max(popup->width(), wholeListWidth(combo, view));
    if (room.isValid())
        width = std::min(width, room.width());
    if (width == popup->width())
        return;
    QRect placed = popup->geometry();
    placed.setWidth(width);
    if (room.isValid() && placed.right() > room.right())
        placed.moveRight(room.right());
    if (room.isValid() && placed.left() < room.left())
        placed.moveLeft(room.left());
    popup->setGeometry(placed);
}

// The combo whose editor the widget is; nullptr for any other widget.
QComboBox* comboEdited(QObject* object)
{
    auto* box = qobject_cast<QLineEdit*>(object);
    auto* combo = box ? qobject_cast<QComboBox*>(box->parentWidget()) : nullptr;
    return combo && combo->lineEdit() == box ? combo : nullptr;
}

// A text the program set (not one being typed) shows from its start.
void showStart(QLineEdit* box)
{
    if (!box->hasFocus() && !box->isModified())
        box->setCursorPosition(0);
}

class ComboRule : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            // The open list is a window of its own, made by the combo, placed just before it shows.
            if (auto* popup = qobject_cast<QWidget*>(watched); popup && popup->isWindow())
                if (auto* combo = qobject_cast<QComboBox*>(popup->parentWidget()))
                    widenList(combo, popup);
            break;
        case QEvent::Polish:
            if (comboEdited(watched)) {
                auto* box = static_cast<QLineEdit*>(watched);
                showStart(box);
                // Set by the program (a record loaded, an entry picked) while the user is elsewhere.
                connect(box, &QLineEdit::textChanged, box, [guard = QPointer<QLineEdit>(box)] {
                    if (guard)
                        showStart(guard);
                });
            }
            break;
        case QEvent::FocusOut:
            // The combo holds the focus for its editor.
            if (auto* combo = qobject_cast<QComboBox*>(watched); combo && combo->lineEdit())
                combo->lineEdit()->setCursorPosition(0);
            break;
        default:
            break;
        }
        return false;
    }
};

} // namespace

void showCombosWhole()
{
    static QPointer<QObject> rule;
    if (rule || !qApp)
        return;
    rule = new ComboRule(qApp);
    qApp->installEventFilter(rule);
}

} // namespace platform
