#pragma once

#include <QString>

namespace platform {
class Database;
}

// Checks of Brazilian taxpayer numbers and NF-e access keys, as typed (no punctuation is stripped).
namespace common {

// An 11-digit CPF with both check digits right. Other characters, other lengths and eleven
// equal digits are invalid.
[[nodiscard]] bool VALIDA_CPF(const QString& text);

// A 14-character CNPJ with both check digits right, or an 8-digit number whose last digit is
// its Luhn check digit. The CNPJ may be alphanumeric: upper-case letters or digits in the
// first 12 places, each worth its character code minus 48, and two digits at the end.
// Fourteen equal characters, and the 8-digit "00000000", are invalid.
[[nodiscard]] bool VALIDA_CNPJ(const QString& text);

// A stored CPF or CNPJ as lists and combos show it: 11 digits in the CPF mask
// "000.000.000-00"; 14 digits, or the alphanumeric CNPJ, in the CNPJ mask "00.000.000/0000-00";
// 12 or 13 digits in the CNPJ mask with the leading zeros a number column lost. Anything else
// (already punctuated, too short, too long) is shown as stored.
[[nodiscard]] QString formatCpfCnpj(const QString& stored);

// What keeps the text from being an NF-e access key, as a clause to follow the key ("tem 43
// dígitos, não 44", "é de um CT-e (modelo 57), …"); empty when it is one: 44 digits whose last
// is the modulo-11 check digit of the other 43, of an NF-e or an NFC-e (models 55 and 65), with
// an emission type the NF-e has (1 to 7 or 9).
[[nodiscard]] QString accessKeyFault(const QString& key);

// Whether a live partner other than idEntidade (0 for a partner not stored yet) already
// uses exactly this number. An empty number is never taken.
[[nodiscard]] bool CNPJ_JA_CADASTRADO(platform::Database& db, const QString& number, qint64 idEntidade);

} // namespace common
