#pragma once

#include "platform/text/Decimal.h"

#include <QString>

#include <array>
#include <optional>

namespace fiscal {

// One of the ten ICMS parameters a state keeps (ESTADOS), with the box that edits it and
// the captions of the box and of its list column.
struct EstadoRate {
    QString column;
    QString box;
    QString caption;
    QString listCaption;
};

// The ten parameters in the order the window shows them and the list lists them.
[[nodiscard]] const std::array<EstadoRate, 10>& estadoRates();

// What a state row holds: its rates in the order of estadoRates() and the ST calculation
// type ("Convencional", "Convenio 52/17", or whatever was typed); nullopt for a null column.
struct EstadoAliquotas {
    std::array<std::optional<platform::Decimal>, 10> rates;
    std::optional<QString> tipoCalcSt;
};

// The state boxes as typed, in the order of estadoRates(), and the type combo's text.
struct EstadoAliquotasTexts {
    std::array<QString, 10> rates;
    QString tipoCalcSt;
};

// The values to write, or the message naming the first box that holds no rate. An empty
// box is 0, an empty type null; a type is kept as typed.
struct EstadoAliquotasCheck {
    QString message;
    std::optional<EstadoAliquotas> aliquotas;
};
[[nodiscard]] EstadoAliquotasCheck checkEstadoAliquotas(const EstadoAliquotasTexts& texts);

// The boxes' texts for a stored row: rates in their exact general form ("18", "4,5"), null
// left empty.
[[nodiscard]] EstadoAliquotasTexts estadoAliquotasTexts(const EstadoAliquotas& aliquotas);

} // namespace fiscal
