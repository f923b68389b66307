#pragma once

class QWidget;

namespace platform {

// A panel's own close (FECHAR, VOLTAR) over a part of a business window asks as leaving the
// window does: true when nothing was typed into the part since its work was saved, or the user
// chose to leave it ("Deseja sair sem salvar?", No the default); the typing there is then
// dropped. False keeps the panel open with what was typed.
[[nodiscard]] bool leavePart(QWidget* part);

// A box, or every box of a panel, made before or after (a search, a list's filter bar or period,
// a face that only looks at a list), whose typing no save stores: it is no work a close could
// lose, and no way out asks about it. The window's own FormBase::ignoreTypingIn() marks the same.
void holdsNoWork(QWidget* boxOrPanel);

// The part's boxes show what is stored again (a save refused because another workstation saved
// first, then the record read afresh): what was typed there is gone, and leaving asks nothing.
void partLoadedAfresh(QWidget* part);

} // namespace platform
