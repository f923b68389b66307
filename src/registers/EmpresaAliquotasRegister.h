#pragma once

#include "common/DocumentGuard.h"
#include "platform/data/Database.h"
#include "platform/text/Decimal.h"

#include <QString>

#include <optional>

namespace registers {

// A company's own tax rates (percent) and the path of its logo picture, kept in EMPRESAS.
// No credit rate (nullopt) means "not registered yet": the invoice then asks for it, while
// 0 is a registered rate.
struct EmpresaAliquotas {
    platform::Decimal aliqPis;
    platform::Decimal aliqCofins;
    platform::Decimal aliqPisSt;
    platform::Decimal aliqCofinsSt;
    QString caminhoLogo;
    std::optional<platform::Decimal> creditoIcmsSimples;
    // What load() read of the columns save() writes, for the panel's save to compare; empty
    // for rates read from the boxes.
    common::LoadedRecord loaded {};
};

// The six boxes of the rates panel as typed.
struct EmpresaAliquotasTexts {
    QString aliqPis{};
    QString aliqCofins{};
    QString aliqPisSt{};
    QString aliqCofinsSt{};
    QString caminhoLogo{};
    QString creditoIcmsSimples{};
};

// The rates, or the message naming the first box that holds no rate (empty when fine).
struct EmpresaAliquotasCheck {
    QString message;
    std::optional<EmpresaAliquotas> aliquotas;
};

// Reads the boxes: an empty PIS or COFINS box is 0, an empty credit box no rate, an empty
// logo box no path; every rate a number from 0 to 99999,9999, kept at four places.
[[nodiscard]] EmpresaAliquotasCheck checkEmpresaAliquotas(const EmpresaAliquotasTexts& texts);

// A rate as the boxes show it: decimal comma, no grouping, no trailing zeros ("1,65", "0").
[[nodiscard]] QString formatAliquota(const platform::Decimal& value);
// The boxes' texts for stored rates.
[[nodiscard]] EmpresaAliquotasTexts aliquotasTexts(const EmpresaAliquotas& aliquotas);

// Reads and writes the rate columns of one EMPRESAS row; no audit column is touched, as the
// rates panel never did. A save over rates another workstation saved since they were loaded is
// refused (DocumentRefused: "A Empresa foi alterada em outra estação."), as is one of a company
// gone; nothing is written then. Errors come as DatabaseError.
class EmpresaAliquotasRegister {
public:
    explicit EmpresaAliquotasRegister(platform::Database& db) : m_db(db) {}

    [[nodiscard]] std::optional<EmpresaAliquotas> load(qint64 idEmpresa);
    // Writes the rates into the company's row still holding `loaded` (load()'s).
    void save(qint64 idEmpresa, const EmpresaAliquotas& aliquotas, const common::LoadedRecord& loaded);

private:
    platform::Database& m_db;
};

} // namespace registers
