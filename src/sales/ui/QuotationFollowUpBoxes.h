#pragma once

#include "sales/QuotationFollowUps.h"

#include <QString>

class QLineEdit;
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

// Empties a look-up combo's text, which also zeroes the identifier its change handler keeps.
void clearFollowUpCombo(platform::ComboBox* combo);

// Shows a partner in a combo of partners: its entry when listed, otherwise its legal name
// (a partner deleted or no longer of the listed kind still reads by name).
void showFollowUpPartner(platform::ComboBox* combo, qint64 idEntidade);

} // namespace sales
