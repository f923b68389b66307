// The ledger's title routines on a throwaway database: checks of the frame, monthly copies
// in one transaction, load and delete within the company, status, and the list with totals.
#include "FullSchema.h"
#include "TestDatabase.h"
#include "FaultInjection.h"

#include "finance/TitleList.h"
#include "finance/TitleRoutines.h"
#include "platform/data/DatabaseError.h"
#include "platform/text/DateText.h"
#include "platform/text/NumberFormat.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using finance::TitleFormRefusal;
using finance::TitleFormTexts;
using platform::Decimal;

namespace {

// The pattern is written with a comma for groups and a point for decimals, but the text comes out
// the other way round, as in 1.196,91. Tests compare amounts through this text, so a wrong
// separator fails them as well as a wrong value.
QString moneyText(const Decimal& value)
{
    return platform::formatNumber(value, u"###,##0.00");
}

// A form that passes checkTitleForm as it stands. Tests change single boxes from here, so a
// refusal can be traced to the box that was changed. Making one of these values invalid would
// break nearly every test of this fixture.
TitleFormTexts filled()
{
    TitleFormTexts t;
    t.receber = true;
    t.titulo = u"77-1"_s;
    // The last day of January matters to the monthly copies test, which needs a due day that
    // February lacks.
    t.vencimento = u"31/01/2024"_s;
    t.valor = u"100,00"_s;
    t.parcelaAtual = u"1"_s;
    t.idEntidade = 5;
    return t;
}

class TitleRoutinesTest : public ::testing::Test {
protected:
    platform::Database& db() { return m_database.db(); }
    finance::TitleAuthor author(qint64 company = 1) const
    {
        return { company, common::AuditStamp { QDate(2024, 3, 15), QTime(9, 0), u"demo"_s } };
    }
    // Turns form texts into a row by the same check the form uses. ASSERT macros need a void
    // function, so a refusal is recorded with EXPECT and an empty row is returned, which lets the
    // test go on but marks it failed.
    finance::TitleRow rowOf(const TitleFormTexts& texts)
    {
        const auto checked = finance::checkTitleForm(db(), texts);
        EXPECT_TRUE(std::holds_alternative<finance::TitleRow>(checked));
        return std::holds_alternative<finance::TitleRow>(checked) ? std::get<finance::TitleRow>(checked) : finance::TitleRow {};
    }
    // Stores one title through the check and the save, so the list tests work on rows written the
    // normal way. The key 0 passed to the save asks for a new title. The two kind flags are set as
    // opposites, because the form is refused when neither is chosen.
    qint64 addTitle(bool receivable, const char* balance, QDate due, bool cancelled = false, const char* number = "T", qint64 company = 1)
    {
        TitleFormTexts t = filled();
        t.receber = receivable;
        t.pagar = !receivable;
        t.valor = QString::fromUtf8(balance);
        t.vencimento = platform::formatDate(due);
        t.titulo = QString::fromUtf8(number);
        const qint64 id = finance::SALVAR_FINANCEIRO(db(), author(company), 0, rowOf(t), 1, false);
        // The cancelled flag is set directly in the table after the save, so that only this flag
        // sets the title apart from the others.
        if (cancelled)
            db().execute(u"UPDATE C_PAGAR_RECEBER SET CANCELADA = ? WHERE ID_C_PAGAR_RECEBER = ?"_s, { true, id });
        return id;
    }
    // The server date is fixed at 15 March 2024, so what counts as overdue does not depend on the
    // day the tests run. The remaining criteria keep their defaults, and tests narrow them one at
    // a time.
    finance::TitleListFilter filter() const
    {
        finance::TitleListFilter f;
        f.company = 1;
        f.serverDate = QDate(2024, 3, 15);
        return f;
    }
    // Returns the title numbers in the order the list gives them. Comparisons with a QStringList
    // therefore check the order too, not just which titles are present.
    QStringList listedTitles(const finance::TitleListFilter& f)
    {
        QStringList titles;
        for (const auto& line : finance::titleListPage(db(), f, 0, 100))
            titles << line.titulo;
        return titles;
    }

    // GoogleTest builds a new fixture object for each test, so rows and failure rules left by one
    // test do not reach the next.
    testing_support::TestDatabase m_database { testing_support::fullSchemaTemplate() };
};

using TitleFormChecks = TitleRoutinesTest;

TEST_F(TitleFormChecks, RefusalsInTheFramesOrder)
{
    struct Case {
        const char* name;
        std::function<void(TitleFormTexts&)> change;
        const char* message;
    };
    // Each case makes one change to a valid form. The first gives 100,00 - 100,01 = -0,01, which
    // is refused for its balance although both amounts are valid by themselves. A blank title and
    // a blank due date share one message that lists all the required boxes.
    const std::vector<Case> cases {
        { "negative balance", [](TitleFormTexts& t) { t.desconto = u"100,01"_s; },
            "Valor incorreto:\nSaldo a Baixar negativo. Corriga os Valores do Título." },
        { "no kind", [](TitleFormTexts& t) { t.receber = false; }, "Selecione uma Opção:\n- A Pagar\n- A Receber" },
        { "no title", [](TitleFormTexts& t) { t.titulo.clear(); }, "Verifique, campos em branco:\n- Título\n- Valor do Título\n- Vencimento" },
        { "no due date", [](TitleFormTexts& t) { t.vencimento = u"  "_s; }, "Verifique, campos em branco:\n- Título\n- Valor do Título\n- Vencimento" },
        { "no date", [](TitleFormTexts& t) { t.vencimento = u"31/02/2024"_s; }, "A data informada em Vencimento não é válida (use dd/mm/aaaa)." },
        { "bad issue date", [](TitleFormTexts& t) { t.dataEmissao = u"ontem"_s; }, "A data informada em Dt. Emissão não é válida (use dd/mm/aaaa)." },
        { "not a number", [](TitleFormTexts& t) { t.acrescimo = u"12,3,4"_s; },
            "O valor informado em Acréscimo (+) não é um número (use só algarismos, com vírgula antes dos decimais)." },
        { "bad instalment", [](TitleFormTexts& t) { t.parcelaAtual = u"x"_s; },
            "O valor informado em Parcela não é um número (use só algarismos, com vírgula antes dos decimais)." },
        { "negative discount", [](TitleFormTexts& t) { t.desconto = u"-1,00"_s; }, "Desconto (-): o valor não pode ser negativo." },
        { "negative addition", [](TitleFormTexts& t) { t.acrescimo = u"-0,01"_s; }, "Acréscimo (+): o valor não pode ser negativo." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The form is built again for each case, so a change from one case is not carried into the
        // next.
        TitleFormTexts texts = filled();
        c.change(texts);
        const auto checked = finance::checkTitleForm(db(), texts);
        // The assertion has to come before std::get, which would throw if the form had been
        // accepted.
        ASSERT_TRUE(std::holds_alternative<TitleFormRefusal>(checked));
        EXPECT_EQ(std::get<TitleFormRefusal>(checked).text.toStdString(), c.message);
    }
}

TEST_F(TitleFormChecks, DatesTypedWithoutSeparatorsAndExactFinalValues)
{
    TitleFormTexts texts = filled();
    // Eight digits are read as day, month and year: 01022024 is 1 February 2024, not 2 January.
    texts.vencimento = u"01022024"_s;
    texts.valor = u"1.234.567,89"_s;
    const auto checked = finance::checkTitleForm(db(), texts);
    ASSERT_TRUE(std::holds_alternative<finance::TitleRow>(checked));
    EXPECT_EQ(std::get<finance::TitleRow>(checked).dataVencimento, QDate(2024, 2, 1));
    EXPECT_EQ(moneyText(std::get<finance::TitleRow>(checked).valorFinal()), u"1.234.567,89"_s);

    // The boxes are value, discount, addition and amount paid: 1.234,56 - 50,00 + 12,35 =
    // 1.196,91.
    const auto amounts = finance::CALCULAR_VALOR_FINAL(u"1.234,56"_s, u"50,00"_s, u"12,35"_s, u"0,00"_s);
    EXPECT_EQ(moneyText(amounts.valorFinal), u"1.196,91"_s);
    // Text that is not a number counts as 0, and so does an empty box: 0 - 0 + 1,00 - 2,01 =
    // -1,01. The balance is not cut off at zero, here or in the next check, so the window can show
    // that the amounts do not fit.
    EXPECT_EQ(moneyText(finance::CALCULAR_VALOR_FINAL(u"abc"_s, u""_s, u"1,00"_s, u"2,01"_s).saldo), u"-1,01"_s);
    EXPECT_EQ(moneyText(finance::CALCULAR_VALOR_FINAL(u"10,00"_s, u"10,01"_s, u""_s, u""_s).saldo), u"-0,01"_s);
    // Two amounts whose sum leaves the exact range show 0 instead of failing when a box is left.
    const QString huge(38, u'9');
    EXPECT_EQ(moneyText(finance::CALCULAR_VALOR_FINAL(huge, u""_s, huge, u""_s).valorFinal), u"0,00"_s);
}

TEST_F(TitleFormChecks, CopiesAndStatus)
{
    // Empty, unreadable, zero and negative texts fall back to one copy, so a save still stores a
    // title.
    for (const auto& [text, copies] : std::vector<std::pair<QString, int>> {
             { u""_s, 1 }, { u"abc"_s, 1 }, { u"0"_s, 1 }, { u"-5"_s, 1 }, { u"3"_s, 3 }, { u"99"_s, 99 } })
        EXPECT_EQ(finance::copiesFromText(text), copies) << text.toStdString();
    const QDate original(2024, 3, 10);
    // The original due date comes first and the current one second. A later current date means
    // PRORROGADO and an earlier one ANTECIPADO, so swapping the arguments would swap the two
    // results.
    EXPECT_EQ(finance::STATUS_TITULO(original, original).text, u"REGULAR"_s);
    EXPECT_EQ(finance::STATUS_TITULO(original, QDate(2024, 3, 20)).text, u"PRORROGADO"_s);
    EXPECT_EQ(finance::STATUS_TITULO(original, QDate(2024, 3, 5)).text, u"ANTECIPADO"_s);
}

TEST_F(TitleRoutinesTest, MonthlyCopiesFollowThePreviousCopy)
{
    const qint64 last = finance::SALVAR_FINANCEIRO(db(), author(), 0, rowOf(filled()), 3, true);
    platform::Query q = db().select(u"SELECT * FROM C_PAGAR_RECEBER ORDER BY ID_C_PAGAR_RECEBER"_s);
    QStringList dues;
    QList<qint64> parcels;
    qint64 lastKey = 0;
    while (q.next()) {
        dues << platform::formatDate(q.date(u"Data_Vencimento"_s));
        // Each copy starts with its own due date as its initial one, so STATUS_TITULO would call
        // it REGULAR, not postponed from the first copy.
        EXPECT_EQ(q.date(u"Data_Vencimento_Inicial"_s), q.date(u"Data_Vencimento"_s));
        EXPECT_EQ(q.text(u"Titulo"_s), u"77-1"_s);
        EXPECT_EQ(q.decimal(u"Valor_Saldo"_s), Decimal::fromCents(10000));
        parcels << q.int64(u"Parcela_Atual"_s);
        lastKey = q.int64(u"ID_C_PAGAR_RECEBER"_s);
    }
    // Each due date is one month after the previous copy, not after the first. 31 January becomes
    // 29 February, as 2024 is a leap year, and the next copy keeps day 29, giving 29 March instead
    // of 31 March.
    EXPECT_EQ(dues, (QStringList { u"31/01/2024"_s, u"29/02/2024"_s, u"29/03/2024"_s }));
    EXPECT_EQ(parcels, (QList<qint64> { 1, 2, 3 }));
    // The save returns the key of the last copy, not of the first.
    EXPECT_EQ(last, lastKey);
}

TEST_F(TitleRoutinesTest, AFailedCopyStoresNone)
{
    // The condition becomes true once the table holds two rows, so the failure comes in the middle
    // of the save and not at its first insert. The count of 0 below then shows that the copies
    // already written were undone.
    testing_support::failWritesOf(db(), u"C_PAGAR_RECEBER"_s, u"INSERT"_s, u"(SELECT COUNT(*) FROM C_PAGAR_RECEBER) >= 2"_s);
    EXPECT_THROW(finance::SALVAR_FINANCEIRO(db(), author(), 0, rowOf(filled()), 3, true), platform::DatabaseError);
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM C_PAGAR_RECEBER"_s).toLongLong(), 0);
}

TEST_F(TitleRoutinesTest, LoadAndDeleteReachTheCompanysTitlesOnly)
{
    const qint64 other = addTitle(true, "10,00", QDate(2024, 3, 1), false, "X", 2);
    EXPECT_FALSE(finance::CARREGA_FINANCEIRO_EDITANDO(db(), 1, other));
    EXPECT_FALSE(finance::EXCLUIR_TITULOS_MANUALMENTE(db(), author(1), other));
    // The refused delete must also have left the title as it was, which is read back here through
    // its own company.
    EXPECT_FALSE(finance::CARREGA_FINANCEIRO_EDITANDO(db(), 2, other)->excluido);
    EXPECT_TRUE(finance::EXCLUIR_TITULOS_MANUALMENTE(db(), author(2), other));
    // Deleting only marks the title: the row can still be loaded afterwards, with excluido set.
    EXPECT_TRUE(finance::CARREGA_FINANCEIRO_EDITANDO(db(), 2, other)->excluido);
}

TEST_F(TitleRoutinesTest, TotalsSkipCancelledTitlesAndStayExact)
{
    addTitle(true, "300,00", QDate(2024, 3, 10));
    addTitle(false, "120,00", QDate(2024, 3, 11));
    addTitle(true, "50,00", QDate(2024, 3, 12), true);
    auto f = filter();
    // Totals leave out the cancelled 50,00, but the count below still includes that title: 300,00
    // to receive, 120,00 to pay and three lines in the list.
    auto totals = finance::titleListTotals(db(), f);
    EXPECT_EQ(moneyText(totals.receber), u"300,00"_s);
    EXPECT_EQ(moneyText(totals.pagar), u"120,00"_s);
    EXPECT_EQ(finance::countTitleList(db(), f), 3);
    // With receivables switched off, both the 300,00 and the cancelled title leave the list, so
    // only the payable one is counted.
    f.receber = false;
    EXPECT_EQ(moneyText(finance::titleListTotals(db(), f).receber), u"0,00"_s);
    EXPECT_EQ(finance::countTitleList(db(), f), 1);

    addTitle(true, "9.999.999,99", QDate(2024, 4, 1), false, "BIG");
    // A new filter brings receivables back. The prefix then leaves the 300,00 title out of the
    // sum, so the total must equal the single large amount to the cent.
    f = filter();
    f.tituloPrefix = u"BIG"_s;
    EXPECT_EQ(moneyText(finance::titleListTotals(db(), f).receber), u"9.999.999,99"_s);
}

TEST_F(TitleRoutinesTest, FiltersByNumberPrefixStatusAndPeriod)
{
    // The number 312-1 contains 12 but does not start with it, so it tells a prefix match from a
    // search anywhere in the text. The quotes and the percent sign used below have to match as
    // ordinary characters.
    for (const char* number : { "123-1", "12-4", "312-1", "1' OR '1'='1x", "nf-9" })
        addTitle(true, "1,00", QDate(2024, 3, 14), false, number);
    addTitle(true, "1,00", QDate(2024, 3, 15), false, "HOJE");
    auto f = filter();
    f.tituloPrefix = u"12"_s;
    EXPECT_EQ(listedTitles(f), (QStringList { u"123-1"_s, u"12-4"_s }));
    f.tituloPrefix = u"1' OR '1'='1"_s;
    EXPECT_EQ(listedTitles(f), (QStringList { u"1' OR '1'='1x"_s }));
    // No title number starts with a percent sign. If it worked as a wildcard, all six titles would
    // be listed.
    f.tituloPrefix = u"%"_s;
    EXPECT_TRUE(listedTitles(f).isEmpty());
    f.tituloPrefix = u"NF"_s; // letter case does not matter, on either engine
    EXPECT_EQ(listedTitles(f), (QStringList { u"nf-9"_s }));

    f = filter();
    // A title is overdue only when its due date lies before the server date. The five due on 14
    // March are listed, and the one due on the 15th itself is not.
    f.status = finance::TitleListStatus::Atrasados;
    EXPECT_FALSE(listedTitles(f).contains(u"HOJE"_s));
    EXPECT_EQ(listedTitles(f).size(), 5);
    f.status = finance::TitleListStatus::Baixados;
    EXPECT_TRUE(listedTitles(f).isEmpty());
    f.status = finance::TitleListStatus::Todos;
    // The start of the period is inclusive: HOJE falls due on exactly this date and is listed,
    // while the titles of the day before are not.
    f.from = QDate(2024, 3, 15);
    f.to = QDate(2024, 3, 31);
    EXPECT_EQ(listedTitles(f), (QStringList { u"HOJE"_s }));
}

} // namespace
