#pragma once

#include <QString>

namespace testing_support {

// The 43 digits of an NF-e access key followed by their check digit, worked out here on its own:
// modulo 11 with the weights 2 to 9 from the right, a remainder below 2 giving 0.
inline QString withAccessKeyCheckDigit(const QString& digits)
{
    int sum = 0;
    int weight = 2;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        sum += digits.at(i).digitValue() * weight;
        weight = weight == 9 ? 2 : weight + 1;
    }
    const int remainder = sum % 11;
    return digits + QString::number(remainder < 2 ? 0 : 11 - remainder);
}

} // namespace testing_support
