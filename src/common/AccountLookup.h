#pragma once

#include <QtGlobal>

namespace platform {
class Database;
}

// The account map (PLANO_DE_CONTAS_MAPA): which account of the chart a company uses for a
// partner and a kind of posting.
namespace common {

// The kinds of posting, by the flags a map row must carry.
enum class AccountMapKind {
    FornecedorProvisaoCredito = 0,
    FornecedorProvisaoDebito = 1,
    FornecedorBaixaCredito = 2,
    FornecedorBaixaDebito = 3,
    ClienteProvisaoCredito = 4,
    ClienteProvisaoDebito = 5,
    ClienteBaixaCredito = 6,
    ClienteBaixaDebito = 7,
    DescontoCredito = 8, // discounts and surcharges serve suppliers and customers alike
    DescontoDebito = 9,
    AcrescimoCredito = 10,
    AcrescimoDebito = 11,
};

// ID_PLANO_DE_CONTA of the company's live map row for the partner whose flags of the kind
// are all set (the first by key when several are); 0 when there is none, when the company
// or the partner is 0, and for a kind outside 0 to 11.
[[nodiscard]] qint64 CONTA_CONTABIL_MAPA(platform::Database& db, qint64 idEmpresa, qint64 idEntidade, int kind);
[[nodiscard]] qint64 CONTA_CONTABIL_MAPA(platform::Database& db, qint64 idEmpresa, qint64 idEntidade, AccountMapKind kind);

} // namespace common
