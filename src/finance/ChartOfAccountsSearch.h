#pragma once

#include <QString>
#include <QtGlobal>

#include <vector>

namespace platform {
class Database;
}

namespace finance {

// The column the account search matches its text against.
enum class AccountSearchColumn { Descricao, ContaContabil, ContaReduzida };

// One fill of the account search: a company's live accounts whose column holds the text
// (names and codes anywhere, reduced codes at the start; letter case never matters; % and _
// are plain characters), ordered by that column, or by name without text; at most limit
// rows, 0 for all.
struct AccountSearch {
    qint64 idEmpresa = 0;
    AccountSearchColumn column = AccountSearchColumn::Descricao;
    QString text {};
    qint64 limit = 0;
};

struct AccountSearchRow {
    qint64 id = 0;
    QString descricao {};
    QString contaContabil {};
    QString contaReduzida {};
};

[[nodiscard]] std::vector<AccountSearchRow> PLANO_CONTAS_PESQUISA(platform::Database& db, const AccountSearch& search);

// The company's live accounts, all of them, whatever a search finds.
[[nodiscard]] qint64 MOSTRAR_QTDE_REGISTROS(platform::Database& db, qint64 idEmpresa);

} // namespace finance
