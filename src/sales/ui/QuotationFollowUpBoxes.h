#pragma once

#include "sales/QuotationFollowUps.h"

#include <QString>

#include <optional>

class QGridLayout;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace platform {
class ComboBox;
}

// Small pieces shared by the follow-up frame of the quotation window and the agenda.
namespace sales {

// The logged company's follow-ups on the session's database.
[[nodiscard]] QuotationFollowUps sessionFollowUps();

// A one-line box limited to the column's length.
QLineEdit* followUpLineBox(QWidget* parent, const QString& name, int maxLength);

// The multi-line note box txt_FollowUp; Enter keeps its new line there.
QPlainTextEdit* followUpNoteBox(QWidget* parent);

// A box under its label in a grid of label rows and box rows: row n takes grid rows 2n, 2n+1.
void placeFollowUpBox(QGridLayout* grid, int row, int column, const QString& label, QWidget* box, int span = 1);

// A live note of the logged company; nothing, the user told why, when it cannot be read.
[[nodiscard]] std::optional<FollowUpRecord> loadFollowUp(qint64 idFollowUp);

// A note as a list cell shows it: on one line, so that a long note does not make every row of
// the list as tall as itself. The note itself keeps its line breaks.
[[nodiscard]] QString followUpListLine(const QString& note);

// Shows a partner in a combo of partners: its entry when listed, otherwise its legal name
// (a partner deleted or no longer of the listed kind still reads by name).
void showFollowUpPartner(platform::ComboBox* combo, qint64 idEntidade);

} // namespace sales
