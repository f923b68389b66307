#pragma once

#include <QPoint>
#include <QString>

#include <functional>
#include <optional>

class QLineEdit;
class QWidget;

namespace platform {
class ListView;
}

namespace common {

// Where CENTRALIZA_FORM puts a child: centred across, a quarter of the spare height down.
// Each difference is rounded to a whole number (halves to the even one) and divided with
// truncation toward zero. Nothing when a coordinate does not fit a 16-bit signed integer:
// the window then stays where it is.
[[nodiscard]] std::optional<QPoint> centredPosition(double parentWidth, double parentHeight, double childWidth,
                                                    double childHeight);

// Places child over parent with its size unchanged. A child shown in an MDI subwindow moves
// its subwindow inside the MDI area; a top-level child is placed relative to the parent's
// top-left corner on the screen.
void CENTRALIZA_FORM(QWidget* parent, QWidget* child);

// Places a window shown in an MDI subwindow as the windows are placed when they open: at the
// top left, then CENTRALIZA_FORM in the main window. Nothing for a window outside an MDI area.
void placeInMainWindow(QWidget* window);
// Runs activated each time the window's MDI subwindow becomes the active child again after
// another child was active; a message box closing or the program regaining the focus does not
// count. Call it once, when the window first shows in its subwindow; nothing outside an MDI area.
void onReactivation(QWidget* window, std::function<void()> activated);

// Grows the MDI frame of a window whose contents changed (another face shown) until it shows
// everything at its minimum size, within the main window's working area, and keeps the frame
// inside that area. Nothing for a window outside an MDI area.
void fitSubWindow(QWidget* window);
// Drops the apostrophes from a search box, as the search boxes always have; true when the
// box's text changed (a change handler then runs again with the cleaned text).
bool removeApostrophes(QLineEdit* box);

// Finds text in the list (criterion 0: the rows' own texts, 1: their sub-items, 2: their
// tags; the first row with such a text that begins with text as a whole word, ignoring case:
// "parafuso" finds "PARAFUSO SEXTAVADO", "NCM" does not find "NCMX 250"), shows and selects
// the row, or says that nothing was found. An empty text is searched as "0" and left so in the caller's variable. Always 0.
// A criterion outside 0..2 throws std::invalid_argument.
short LOCALIZA_NA_LISTA(platform::ListView* list, QString& text, int& criterion);

// Marks the caption of a window that is not finished.
void MARCA_TELA_EM_DESENVOLVIMENTO(QWidget* window, bool development, bool approval);

// Lets the user pick a picture file: its full path, or the empty text when cancelled.
[[nodiscard]] QString FILTRO_ARQUIVOS_IMAGEM();

} // namespace common
