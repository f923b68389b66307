/*
 * Places and resizes windows that sit in MDI subwindows, tells them when they become active again,
 * and offers small helpers for list search, captions, picture picking and search boxes. Placement
 * runs from placeInMainWindow through CENTRALIZA_FORM to centredPosition, which works on plain
 * numbers and returns nothing when a result does not fit. The MDI routines take the window's
 * direct parent widget as its frame, so they have an effect only once the window is inside its
 * subwindow.
 */
#include "common/ui/WindowRoutines.h"

#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>

namespace common {

namespace {

// Rounds to the nearest whole number, halves to the even one, within 32 bits.
std::optional<std::int32_t> roundHalfEven(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    double whole = std::floor(value);
    const double fraction = value - whole;
    // floor leaves a fraction from 0 up to 1 for negative values too, so one test serves both
    // signs: 2.5 stays 2, 3.5 becomes 4, and -2.5 (floor -3, odd) becomes -2.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0))
        whole += 1.0;
    // Compared while still a double, because casting a value outside the 32-bit range is
    // undefined.
    if (whole < std::numeric_limits<std::int32_t>::min() || whole > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(whole);
}

std::optional<int> spareShare(double parentSize, double childSize, std::int32_t divisor)
{
    const auto difference = roundHalfEven(parentSize - childSize);
    if (!difference)
        return std::nullopt;
    const std::int32_t quotient = *difference / divisor;
    if (quotient < std::numeric_limits<std::int16_t>::min() || quotient > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return quotient;
}

} // namespace

std::optional<QPoint> centredPosition(double parentWidth, double parentHeight, double childWidth, double childHeight)
{
    // A 400 x 301 child in an 800 x 600 parent gets top 299 / 4 = 74 and left 400 / 2 = 200. A
    // child larger than its parent gets negative coordinates.
    const auto top = spareShare(parentHeight, childHeight, 4);
    if (!top)
        return std::nullopt;
    const auto left = spareShare(parentWidth, childWidth, 2);
    if (!left)
        return std::nullopt;
    return QPoint(*left, *top);
}

void CENTRALIZA_FORM(QWidget* parent, QWidget* child)
{
    if (!parent || !child)
        return;
    QWidget* moved = child;
    // Moving the child itself would only shift it inside its frame, so the subwindow is moved and
    // its size, frame included, is the one measured below.
    if (auto* subWindow = qobject_cast<QMdiSubWindow*>(child->parentWidget()); subWindow && !child->isWindow())
        moved = subWindow;
    const auto position = centredPosition(parent->width(), parent->height(), moved->width(), moved->height());
    if (!position)
        return;
    // A top-level window moves in screen coordinates, so the parent's origin is mapped to the
    // screen first; other widgets move in the coordinates of the widget that holds them.
    if (moved->isWindow() && moved != parent->window())
        moved->move(parent->mapToGlobal(QPoint(0, 0)) + *position);
    else
        moved->move(*position);
}

short LOCALIZA_NA_LISTA(platform::ListView* list, QString& text, int& criterion)
{
    if (text.isEmpty())
        text = QStringLiteral("0");
    // Checked before the cast to FindCriterion below. An empty text has already become "0" by the
    // time this throws.
    if (criterion < 0 || criterion > 2)
        throw std::invalid_argument("LOCALIZA_NA_LISTA: critério de busca inválido");
    const int row = list->findRow(text, static_cast<platform::FindCriterion>(criterion),
                                  platform::FindMatch::LeadingWord);
    if (row < 0) {
        (void)platform::dialogs().message({.text = QStringLiteral("Nenhum Registro Encontrado"),
                                           .title = QStringLiteral(" "),
                                           .icon = platform::MessageIcon::Exclamation,
                                           .buttons = platform::MessageButtons::Ok});
    } else {
        list->scrollToAndSelect(row);
    }
    return 0;
}

void MARCA_TELA_EM_DESENVOLVIMENTO(QWidget* window, bool development, bool approval)
{
    // The marks are appended to the current title, so a second call repeats them; with both flags
    // set, both appear.
    if (development)
        window->setWindowTitle(window->windowTitle() + QStringLiteral(" <<< EM DESENVOLVIMENTO >>> "));
    if (approval)
        window->setWindowTitle(window->windowTitle() + QStringLiteral(" <<< EM HOMOLOGAÇÃO >>> "));
}

QString FILTRO_ARQUIVOS_IMAGEM()
{
    return platform::dialogs().openFile(
        {.filter = QStringLiteral("All Picture Files|*.bmp;*.jpg;*.gif;*.png|JPEG (*.jpg)|*.jpg|Bitmap (*.bmp)|*.bmp|"
                                  "Graphics Interchange Format (*.gif)|*.gif|Portable Network Graphic (*.png)|*.png"),
         .fileName = QString()});
}

void onReactivation(QWidget* window, std::function<void()> activated)
{
    auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    if (!frame || !frame->mdiArea())
        return;
    // Shared because the lambda's captures are const: the flag it points to can still change
    // between signals.
    auto wasInactive = std::make_shared<bool>(false);
    QObject::connect(frame->mdiArea(), &QMdiArea::subWindowActivated, window,
                     [frame, wasInactive, activated = std::move(activated)](QMdiSubWindow* active) {
                         // A null active, signalled when no subwindow is active, matches neither
                         // branch and leaves the flag alone. The flag is cleared before activated
                         // runs, so a repeated signal for this frame during the call does not run
                         // it again.
                         if (active && active != frame) {
                             *wasInactive = true;
                         } else if (active == frame && *wasInactive) {
                             *wasInactive = false;
                             activated();
                         }
                     });
}

void placeInMainWindow(QWidget* window)
{
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget()); frame && frame->mdiArea()) {
        // Leaves the frame at the top left if centredPosition then gives no position.
        frame->move(0, 0);
        CENTRALIZA_FORM(frame->mdiArea(), window);
    }
}

void fitSubWindow(QWidget* window)
{
    auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    if (!frame || !frame->mdiArea())
        return;
    // The nested layouts take in a panel just shown before the window is measured: each level
    // hears of it only through a posted request.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (window->layout())
        window->layout()->activate();
    const QSize area = frame->mdiArea()->viewport()->size();
    const QSize chrome = frame->size() - window->size();
    // With a 600 x 400 frame around a 590 x 370 window, chrome is 10 x 30; a minimum hint of 500 x
    // 500 makes wanted 600 x 530. In a 1000 x 700 area the frame takes that size, and a y of 300
    // is pulled up to 170.
    const QSize wanted = window->size().expandedTo(window->minimumSizeHint()) + chrome;
    const QSize size = wanted.boundedTo(area).expandedTo(frame->size().boundedTo(area));
    frame->resize(size);
    frame->move(std::clamp(frame->x(), 0, std::max(0, area.width() - size.width())),
                std::clamp(frame->y(), 0, std::max(0, area.height() - size.height())));
}

bool removeApostrophes(QLineEdit* box)
{
    if (!box->text().contains(u'\''))
        return false;
    // setText emits textChanged, so a handler that calls this routine is re-entered here; it then
    // finds no apostrophe and gets false, which ends the recursion.
    box->setText(box->text().remove(u'\''));
    return true;
}

} // namespace common
