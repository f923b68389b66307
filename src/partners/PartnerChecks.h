#pragma once

#include <QString>

namespace platform {
class Database;
}

// The checks of a partner before it is saved and of its document number (CNPJ or CPF).
namespace partners {

struct PartnerRecord;

// The first of the three checks of the save that fails, as the message the window shows
// (title "Atenção!"); empty when the partner may be saved. A name or number of blanks
// counts as filled.
[[nodiscard]] QString partnerSaveProblem(const QString& razaoSocial, const QString& cnpj, bool cliente, bool fornecedor,
    bool colaborador);

// The partner window's typed boxes, by caption.
struct PartnerTexts {
    QString razaoSocial;   // "Razão Social"
    QString fantasia;      // "Nome Fantasia"
    QString cnpj;          // "CNPJ  (apenas números)"
    QString ie;            // "I.E."
    QString ieSt;          // "I.E.-ST"
    QString im;            // "Inscr.Municipal"
    QString suframa;       // "SUFRAMA"
    QString cnae;          // "CNAE"
    QString abertura;      // "DT.Abertura"
    QString site;          // "Site"
    QString emailNfe;      // "Email NFe"
    QString email;         // "Email Principal"
    QString telefone;      // "Telefone"
    QString fax;           // "FAX Principal"
    QString obs;           // "Observações"
    QString limite;        // "Limite Pré Aprovado R$"
    QString comissao;      // "% Comissão"
    QString obsComerciais; // the "Observações Comerciais" page
};

// The boxes checked against their columns of ENTIDADE into the record (identifiers and flags
// left as they are): the amounts are 0 when empty. The refusal names the first box that does
// not fit; empty when every box does.
[[nodiscard]] QString readPartnerTexts(platform::Database& db, const PartnerTexts& texts, PartnerRecord& record);

enum class DocumentKind { Cpf, Cnpj, Invalid };

// An 11-character text is a CPF when its check digits are right; a 14-character text a CNPJ
// (digits, or letters and digits) when its check digits are right; anything else is invalid.
[[nodiscard]] DocumentKind documentKind(const QString& number);

// The number as the partner lists show it: a CPF in the CPF mask, a CNPJ in the CNPJ mask
// (common::formatCpfCnpj).
[[nodiscard]] QString documentForList(const QString& number);

} // namespace partners
