#pragma once

class QWidget;

namespace platform {

// A panel's own close (FECHAR, VOLTAR) over a part of a business window asks as leaving the
// window does: true when nothing was typed into the part since its work was saved, or the user
// chose to leave it ("Deseja sair sem salvar?", No the default); the typing there is then
// dropped. False keeps the panel open with what was typed.
[[nodiscard]] bool leavePart(QWidget* part);

} // namespace platform
