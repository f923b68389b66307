// The account search's fill and count on a throwaway database, on both engines.
#include "TestSession.h"

#include "finance/ChartOfAccountsSearch.h"
#include "platform/data/Database.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using finance::AccountSearch;
using finance::AccountSearchColumn;

namespace {

// Each test gets its own session and adds the accounts it needs, so the expected lists are
// complete: an account that should not be there fails the comparison as surely as a missing one.
class ChartOfAccountsSearchTest : public ::testing::Test {
protected:
    // An omitted reduced code is written as NULL and not as an empty text. The defaults give a
    // live account of company 1, so a test spells out only what differs.
    qint64 account(const QString& code, const QString& name, const QString& reduced = {}, qint64 company = 1, bool deleted = false)
    {
        return db().insert(u"PLANO_DE_CONTAS"_s, u"ID_PLANO_DE_CONTA"_s,
            {{u"Conta_Contabil"_s, code}, {u"DESCRICAO"_s, name}, {u"CONTA_REDUZIDA"_s, reduced.isEmpty() ? QVariant() : reduced},
                {u"ID_EMPRESA"_s, company}, {u"EXCLUIDO"_s, deleted}});
    }
    // Keeps the order in which the search returned the rows, so comparing with a list checks the
    // sorting as well as the matches.
    QStringList names(const AccountSearch& search)
    {
        QStringList found;
        for (const auto& row : finance::PLANO_CONTAS_PESQUISA(db(), search))
            found << row.descricao;
        return found;
    }
    platform::Database& db() { return m_run.db(); }

    testing_support::TestSession m_run;
};

TEST_F(ChartOfAccountsSearchTest, ListsTheCompanysLiveAccountsByNameUpToTheLimitAndCountsThemAll)
{
    // Inserted neither in name order nor in code order: by code 1.10 would not come last, yet by
    // name Bancos, Caixa, Fornecedores is the only right answer.
    account(u"1.2"_s, u"Caixa"_s);
    account(u"1.10"_s, u"Bancos"_s);
    account(u"2.1"_s, u"Fornecedores"_s);
    account(u"9.9"_s, u"Apagada"_s, {}, 1, true);
    account(u"1.1"_s, u"Outra empresa"_s, {}, 2);

    EXPECT_EQ(names({.idEmpresa = 1}), QStringList({u"Bancos"_s, u"Caixa"_s, u"Fornecedores"_s}));
    // The limit cuts the sorted list, so Bancos is kept although Caixa was inserted first.
    EXPECT_EQ(names({.idEmpresa = 1, .limit = 2}), QStringList({u"Bancos"_s, u"Caixa"_s}));
    EXPECT_EQ(names({.idEmpresa = 2}), QStringList({u"Outra empresa"_s}));
    // The count takes no limit and no search text. It leaves out the deleted account and the other
    // company's, hence 3 of the 5 rows, and a company without accounts gives 0.
    EXPECT_EQ(finance::MOSTRAR_QTDE_REGISTROS(db(), 1), 3);
    EXPECT_EQ(finance::MOSTRAR_QTDE_REGISTROS(db(), 2), 1);
    EXPECT_EQ(finance::MOSTRAR_QTDE_REGISTROS(db(), 3), 0);
}

TEST_F(ChartOfAccountsSearchTest, MatchesNamesAndCodesAnywhereAndReducedCodesAtTheStart)
{
    // The reduced codes tell a prefix match from a match anywhere: "12" must find 12 and 123 but
    // not 312.
    account(u"1.1.01"_s, u"Caixa Geral"_s, u"12"_s);
    account(u"1.1.02"_s, u"Banco do Brasil"_s, u"123"_s);
    account(u"2.1.12"_s, u"Fornecedores"_s, u"312"_s);
    // This pair differs only where the wildcards would matter. Were % and _ taken as wildcards,
    // the text "100%_" would match both names.
    account(u"3.1"_s, u"Receita 100%_total"_s);
    account(u"3.2"_s, u"Receita 100 total"_s);

    struct Case {
        AccountSearchColumn column;
        QString text;
        QStringList expected;
    };
    // The expected order is that of the searched column. For the reduced code "12" Caixa Geral
    // (12) comes before Banco do Brasil (123), the reverse of their order by name. In the last
    // case the quotes are part of the text looked for, and no name contains it.
    const Case cases[] = {
        {AccountSearchColumn::Descricao, u"CAIXA"_s, {u"Caixa Geral"_s}},
        {AccountSearchColumn::Descricao, u"brasil"_s, {u"Banco do Brasil"_s}},
        {AccountSearchColumn::ContaContabil, u"1.1.0"_s, {u"Caixa Geral"_s, u"Banco do Brasil"_s}},
        {AccountSearchColumn::ContaContabil, u".12"_s, {u"Fornecedores"_s}},
        {AccountSearchColumn::ContaReduzida, u"12"_s, {u"Caixa Geral"_s, u"Banco do Brasil"_s}},
        // Typed % and _ are characters, not wildcards.
        {AccountSearchColumn::Descricao, u"100%_"_s, {u"Receita 100%_total"_s}},
        {AccountSearchColumn::Descricao, u"1' OR '1'='1"_s, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(names({.idEmpresa = 1, .column = c.column, .text = c.text}), c.expected) << c.text.toStdString();
}

TEST_F(ChartOfAccountsSearchTest, ATextOrdersByTheSearchedColumnAndNoTextByName)
{
    // Name order and code order are opposites here, so each result shows which of the two was
    // used.
    account(u"2.0"_s, u"A conta"_s, u"10"_s);
    account(u"1.0"_s, u"B conta"_s, u"20"_s);
    const QStringList byName{u"A conta"_s, u"B conta"_s};
    const QStringList byCode{u"B conta"_s, u"A conta"_s};
    EXPECT_EQ(names({.idEmpresa = 1, .column = AccountSearchColumn::ContaContabil}), byName);
    // Both codes contain a dot, so the text filters nothing out and only the order changes.
    EXPECT_EQ(names({.idEmpresa = 1, .column = AccountSearchColumn::ContaContabil, .text = u"."_s}), byCode);
    // With a limit of one, the row kept is the first by code, so sorting by the searched column
    // also comes before the cut.
    EXPECT_EQ(names({.idEmpresa = 1, .column = AccountSearchColumn::ContaContabil, .text = u"."_s, .limit = 1}),
        QStringList({u"B conta"_s}));
}

} // namespace
