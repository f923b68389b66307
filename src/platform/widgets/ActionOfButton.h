#pragma once

#include "platform/widgets/ActionButton.h"

class QAbstractButton;

namespace platform {

// Whether the button was made for the action by makeActionButton: what it does, known by how it
// was made rather than by its caption.
[[nodiscard]] bool madeFor(const QAbstractButton* button, ButtonAction action);

// A button made by hand (a caption such as ">>" in place of the action's icon) tells what it
// does as makeActionButton's do.
void tellMadeFor(QAbstractButton* button, ButtonAction action);

} // namespace platform
