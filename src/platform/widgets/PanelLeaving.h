#pragma once

class QAbstractButton;
class QWidget;

namespace platform {

// A button that leaves a panel or the window (VOLTAR, FECHAR, ←, ✕), known by its caption: its
// text, or its tip where it shows only a picture.
[[nodiscard]] bool isWayOut(const QAbstractButton* button);

// A panel's own close (FECHAR, VOLTAR) over a panel of a business window asks as leaving the
// window does: true when its record boxes show what the window last loaded or saved there, or the
// user chose to leave them ("Deseja sair sem salvar?", No the default); what they show is then
// taken as left behind. False keeps the panel open with its changes.
[[nodiscard]] bool leavePanel(QWidget* panel);

// The one mark of a box, or of a panel and every box it holds made before or after, that holds
// no work: a search, a list's filter bar or period, a face that only looks at a list or chooses
// what it shows. No save stores what it shows, so no way out asks about it.
void holdsNoWork(QWidget* boxOrPanel);
// Whether the box is so marked, or sits in a panel so marked.
[[nodiscard]] bool marksNoWork(const QWidget* box);

// The panel's boxes show a record loaded (a line opened, or read afresh after a save refused
// because another workstation saved first) or cleared for a new one: leaving asks nothing until
// they change.
void panelLoadedAfresh(QWidget* panel);

} // namespace platform
