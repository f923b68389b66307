// Valid values of the kinds of box a save checks (a date, a time, an NF-e access key), for the
// every-control walk: where the "7" it types at a box's end gives a value the save refuses, it
// types a valid other value of the box's kind, so that the save runs and its outcome decides.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace testing_support {

// Whether the box takes a date, by the name the window gives it (a date, a term, a due day) or its
// caption ("Data Previsão Chegada").
[[nodiscard]] bool takesADate(const QWidget* box);

// The digits followed by their check digit, modulo 11 with the weights 2, 3, … from the right,
// back to 2 after `lastWeight` (9 for a CNPJ and an NF-e key; a CPF's never come back).
[[nodiscard]] QString withCheckDigit(const QString& digits, int lastWeight);

// A valid NF-e access key (44 digits, its check digit last) no record of the run holds yet.
[[nodiscard]] QString freshAccessKey();

// Valid values of the box's kind other than `shown` (what it showed before the walk typed), the
// likeliest first: the day before and after a date shown (today and a week on for an empty date
// box), a minute before a time shown (or half past ten), another key for a key shown or a fresh
// one; none for a box of no kind the walk knows.
[[nodiscard]] QStringList valuesOfItsKind(const QWidget* box, const QString& shown);

} // namespace testing_support
