#pragma once

#include <QIcon>
#include <QString>

class QPushButton;
class QWidget;

namespace platform {

// What a button does. Each action has one icon across the program, so the same action looks
// the same in every window and no button shows a picture of something else.
enum class ButtonAction { Add, Delete, Save, Confirm, Back, Close, Cancel, Refresh, Print, Search, Edit, Open, Download, Enter };

// Whether the caption is the button's text too, or only its tooltip (a picture button).
enum class ButtonText { TooltipOnly, Shown };

// The action's icon: the desktop theme's where it has one, otherwise Qt's own or one drawn
// here, never empty.
[[nodiscard]] QIcon actionIcon(ButtonAction action);

// A push button named objectName (tests and code find it by that name) showing the action's
// icon, with the caption as tooltip and, where asked, as text.
QPushButton* makeActionButton(QWidget* parent, const QString& objectName, ButtonAction action, const QString& caption,
                              ButtonText text = ButtonText::TooltipOnly);

// The button that stores the panel it sits in (SALVAR, CONFIRMAR, GRAVAR): whatever it shows
// (a disk, the tick of a CONFIRMAR), madeFor(button, ButtonAction::Save) knows it, and with it
// the one click path that works out and takes the panel as saved, and the tests.
QPushButton* makeSaveButton(QWidget* parent, const QString& objectName, const QString& caption, ButtonAction picture = ButtonAction::Save,
                            ButtonText text = ButtonText::TooltipOnly);

} // namespace platform
