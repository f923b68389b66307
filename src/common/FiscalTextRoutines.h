#pragma once

#include <QString>

// Text rules of the fiscal files (NF-e text, bookkeeping exports): field cleaning and the
// taxpayer numbers as the files carry them. No database, no state.
namespace common {

// Writes the text's characters as the files hold them (platform::plainFileText: composed,
// "—" as "-", curly quotes straight, "µ" as "u", "ß" as "ss" …), deletes the punctuation the
// fiscal files refuse (apostrophe, ".", "-", "_", "/", "\\", ",", "*", "(", ")", "+", "º", "ª",
// the double quote, "$", "&", ":"), turns the files' separator "|" into a blank (so
// "Teta|Iota" keeps two words), folds the accented vowels and "ç", then upper-cases: "Av. São
// João, 12 - Sala 4/B" gives "AV SAO JOAO 12  SALA 4B", "5 µm" gives "5 UM". Blanks, digits,
// ";" and every other character stay; the result is never longer than the plain text.
[[nodiscard]] QString RETIRA_ACENTOS(const QString& text);

// A stored CPF or CNPJ as the files carry it: ".", "/", "-" and blanks removed, letters
// upper-cased ("11.222.333/0001-81" gives "11222333000181", "12.abc.345/01de-35" gives
// "12ABC34501DE35").
[[nodiscard]] QString normaliseTaxId(const QString& stored);

enum class TaxIdKind { Cnpj, Cpf, Other };

// What a normalised number is: twelve letters or digits followed by two digits is a CNPJ
// (the alphanumeric one included), eleven digits a CPF, anything else neither. No check digit
// is verified here.
[[nodiscard]] TaxIdKind taxIdKind(const QString& normalised);

} // namespace common
