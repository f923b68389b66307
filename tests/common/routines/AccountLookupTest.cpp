/*
 * Checks how CONTA_CONTABIL_MAPA picks an account from the mapping rows of one company and
 * partner. Each test writes its rows with addRow() and then asks for a kind, expecting the account
 * of the fitting live row or 0 when there is none. Accounts differ from row to row, so the answer
 * tells which row was used.
 */
#include "RoutinesDatabase.h"

#include "common/AccountLookup.h"

namespace {

using Kind = common::AccountMapKind;

class AccountMap : public RoutinesDatabase {
protected:
    // Each name in flags is a column set to true. Flags not named are left out of the insert, so
    // they keep whatever the table gives them.
    qint64 addRow(qint64 company, qint64 partner, qint64 account, const QStringList& flags, bool deleted = false)
    {
        platform::ColumnValues values { { QStringLiteral("ID_EMPRESA"), company }, { QStringLiteral("ID_ENTIDADE"), partner },
            { QStringLiteral("ID_PLANO_DE_CONTA"), account }, { QStringLiteral("EXCLUIDO"), deleted } };
        for (const QString& flag : flags)
            values.emplace_back(flag, true);
        return add(QStringLiteral("PLANO_DE_CONTAS_MAPA"), QStringLiteral("ID_MAPA_CONTAS"), values);
    }
};

// All rows are in place before the first question, so a flag the lookup ignores would bring back a
// neighbour's account.
TEST_F(AccountMap, EachKindNeedsItsFlags)
{
    addRow(1, 10, 101, { QStringLiteral("Fornecedor"), QStringLiteral("Provisao"), QStringLiteral("Credito") });
    addRow(1, 10, 102, { QStringLiteral("Fornecedor"), QStringLiteral("Provisao"), QStringLiteral("Debito") });
    addRow(1, 10, 103, { QStringLiteral("Fornecedor"), QStringLiteral("Baixa"), QStringLiteral("Credito"), QStringLiteral("Debito") });
    addRow(1, 10, 105, { QStringLiteral("Cliente"), QStringLiteral("Provisao"), QStringLiteral("Credito") });
    addRow(1, 10, 107, { QStringLiteral("Cliente"), QStringLiteral("Baixa"), QStringLiteral("Debito") }, true);
    addRow(1, 10, 108, { QStringLiteral("Desconto"), QStringLiteral("Credito") });
    addRow(1, 10, 111, { QStringLiteral("Acrescimento"), QStringLiteral("Debito") });
    // Same partner and flags as account 101, so only the company separates the two.
    addRow(2, 10, 201, { QStringLiteral("Fornecedor"), QStringLiteral("Provisao"), QStringLiteral("Credito") });

    const std::pair<Kind, qint64> cases[] = {
        { Kind::FornecedorProvisaoCredito, 101 },
        { Kind::FornecedorProvisaoDebito, 102 },
        { Kind::FornecedorBaixaCredito, 103 }, // one row flagged credit and debit answers both
        { Kind::FornecedorBaixaDebito, 103 },
        { Kind::ClienteProvisaoCredito, 105 },
        { Kind::ClienteProvisaoDebito, 0 },
        { Kind::ClienteBaixaCredito, 0 },
        { Kind::ClienteBaixaDebito, 0 }, // deleted row
        { Kind::DescontoCredito, 108 },
        { Kind::DescontoDebito, 0 },
        { Kind::AcrescimoCredito, 0 },
        { Kind::AcrescimoDebito, 111 },
    };
    for (const auto& [kind, account] : cases)
        EXPECT_EQ(common::CONTA_CONTABIL_MAPA(db(), 1, 10, kind), account) << static_cast<int>(kind);

    // A plain 0 answers like FornecedorProvisaoCredito, whose flags row 201 carries.
    EXPECT_EQ(common::CONTA_CONTABIL_MAPA(db(), 2, 10, 0), 201);
    EXPECT_EQ(common::CONTA_CONTABIL_MAPA(db(), 1, 11, 0), 0); // partner without rows
    EXPECT_EQ(common::CONTA_CONTABIL_MAPA(db(), 0, 10, 0), 0);
    EXPECT_EQ(common::CONTA_CONTABIL_MAPA(db(), 1, 0, 0), 0);
    // Numbers outside the kinds give 0, not an error.
    EXPECT_EQ(common::CONTA_CONTABIL_MAPA(db(), 1, 10, 12), 0);
    EXPECT_EQ(common::CONTA_CONTABIL_MAPA(db(), 1, 10, -1), 0);
}

// Both rows fit, because a discount kind does not look at the client or supplier flag. The row
// added first answers, so 300 is expected and not 301.
TEST_F(AccountMap, DiscountRowsServeBothSidesAndTheFirstRowWins)
{
    addRow(1, 10, 300, { QStringLiteral("Desconto"), QStringLiteral("Debito"), QStringLiteral("Cliente") });
    addRow(1, 10, 301, { QStringLiteral("Desconto"), QStringLiteral("Debito"), QStringLiteral("Fornecedor") });
    EXPECT_EQ(common::CONTA_CONTABIL_MAPA(db(), 1, 10, Kind::DescontoDebito), 300);
}

} // namespace
