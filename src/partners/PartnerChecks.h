#pragma once

#include <QString>

// The checks of a partner before it is saved and of its document number (CNPJ or CPF).
namespace partners {

// The first of the three checks of the save that fails, as the message the window shows
// (title "Atenção!"); empty when the partner may be saved. A name or number of blanks
// counts as filled.
[[nodiscard]] QString partnerSaveProblem(const QString& razaoSocial, const QString& cnpj, bool cliente, bool fornecedor,
    bool colaborador);

enum class DocumentKind { Cpf, Cnpj, Invalid };

// An 11-character text is a CPF when its check digits are right; a 14-character text a CNPJ
// (digits, or letters and digits) when its check digits are right; anything else is invalid.
[[nodiscard]] DocumentKind documentKind(const QString& number);

// The number as the partner lists show it: a CPF in the CPF mask, a CNPJ in the CNPJ mask
// (common::formatCpfCnpj).
[[nodiscard]] QString documentForList(const QString& number);

} // namespace partners
