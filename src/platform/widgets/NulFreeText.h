#pragma once

class QWidget;

namespace platform {

// Makes a text box (line edit, combo box editor, plain or rich text editor) drop every NUL
// character it receives, typed, pasted or set by the program, so that no stored text is cut
// short or refused because of one. Any other widget is left alone; a box is set up once
// however often it is passed.
void dropNulCharacters(QWidget* widget);

// The same for the widget and every widget below it now.
void dropNulCharactersBelow(QWidget* root);

} // namespace platform
