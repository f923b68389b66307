#pragma once

#include <QString>
#include <QStringList>

namespace nfe_text {

// The item a record line belongs to, as a stop names it: its number (H) and its code (I).
struct NfeItemInView {
    QString number;
    QString code;
};

// What keeps one record line out of the file: a field the emitter program requires that is
// empty once cleaned (fieldText), a value of blanks (no-break and other Unicode spaces), control
// characters and "|" alone included. The table and its check are the files' shared ones
// (platform::RequiredField).
// The message names the party or the item and the field ("Cliente sem Razão Social.",
// "Item 2 (código 1002) sem Descrição do produto."); empty when every required field holds
// a value. `consumerInvoice` is a model 65 invoice, whose customer may go unnamed.
[[nodiscard]] QString missingRequiredField(const QString& identifier, const QStringList& fields,
    const NfeItemInView& item, bool consumerInvoice);

} // namespace nfe_text
