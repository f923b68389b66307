#pragma once

#include "platform/data/Database.h"
#include "platform/text/Decimal.h"

#include <QString>
#include <QStringList>

namespace registers {

// What the users window writes beside its text boxes.

// The ten module rights and Master, in the order they are written.
[[nodiscard]] const QStringList& usuarioRightColumns();

// The approval limit as typed (pt-BR, "1.234,56"); a text that is no number, or an empty
// one, is 0.
[[nodiscard]] platform::Decimal parseValorAprovado(const QString& text);

// Valor_Aprovado from the limit text: without the approval right the limit is 0.
[[nodiscard]] platform::ColumnValues valorAprovadoColumns(bool aprovarCotacao, const QString& limitText);

// The password column to write: the Argon2id hash of a typed password, or nothing for an
// empty box (an edited user keeps the stored password; a new one has none and cannot log in).
[[nodiscard]] platform::ColumnValues passwordColumns(const QString& typedPassword);

} // namespace registers
