/*
 * Checks SelectionFormula, which turns a report's selection formula into SQL text with a question
 * mark for each value and a separate list of those values. One parameterized suite compares the
 * exact SQL and values, another feeds formulas that must be refused with a ReportError. Both share
 * kFields as the named formulas a text may refer to. The single tests at the end cover quoted
 * text, deep nesting and the list of columns.
 */
#include "platform/reports/SelectionFormula.h"
#include "platform/reports/ReportError.h"

#include <gtest/gtest.h>

#include <QDate>

using platform::reports::FormulaField;
using platform::reports::ReportError;
using platform::reports::SelectionFormula;

namespace {

// One case: the formula, the exact SQL expected, spaces and brackets included, and the values in
// the order of the question marks.
struct Translation {
    const char* formula;
    const char* sql;
    QVariantList values;
};

// Named formulas, reached from a text as {@Name} and expanded in place. Loop refers to itself, so
// expanding it without a check would never end; a case below expects its refusal.
const std::vector<FormulaField> kFields = {
    { QStringLiteral("Saldo_Entregar"),
        QStringLiteral(
            "{PEDIDO_VENDA_ITENS.Quantidade} - {PEDIDO_VENDA_ITENS.Quantidade_Entregue} - {PEDIDO_VENDA_ITENS.Baixado_Manualmente}") },
    { QStringLiteral("Loop"), QStringLiteral("{@Loop} + 1") },
};

// Besides dates, the cases fix these shapes: an OR is wrapped in brackets so that a neighbouring
// AND cannot split it, a list gets one question mark per item, and columns in a subtraction go
// through COALESCE, so a null quantity counts as 0 and does not make the whole difference null.
class FormulaTranslation : public ::testing::TestWithParam<Translation> { };

TEST_P(FormulaTranslation, BindsEveryValue)
{
    const auto& t = GetParam();
    const auto sql = SelectionFormula::toSql(QString::fromUtf8(t.formula), kFields);
    EXPECT_EQ(sql.sql.toStdString(), t.sql);
    // Must hold before the loop, which indexes both lists by the same position.
    ASSERT_EQ(sql.values.size(), t.values.size());
    for (qsizetype i = 0; i < t.values.size(); ++i)
        EXPECT_EQ(sql.values[i], t.values[i]) << "value " << i;
}

// A date stands for its whole day, so comparisons move to day borders: <= 31 January becomes < 1
// February, = becomes a pair from that day up to the next, <> the reverse of that pair, and > 28
// February 2024 becomes >= 29 February, as 2024 is a leap year. Plain >= and < keep their date.
// With the date on the left the operator is turned round: #01/10/2024#<={T.D} gives T.D >= ?.
INSTANTIATE_TEST_SUITE_P(Language, FormulaTranslation,
    ::testing::Values(
        // A range includes its last day also on columns that carry a time.
        Translation { "{NOTA_FISCAL_SAIDA.DATA_EMISSAO}>=#01/01/2024# AND {NOTA_FISCAL_SAIDA.DATA_EMISSAO}<=#01/31/2024#",
            "NOTA_FISCAL_SAIDA.DATA_EMISSAO >= ? AND NOTA_FISCAL_SAIDA.DATA_EMISSAO < ?", { QDate(2024, 1, 1), QDate(2024, 2, 1) } },
        Translation { "{T.D}=#03/04/2023#", "(T.D >= ? AND T.D < ?)", { QDate(2023, 3, 4), QDate(2023, 3, 5) } },
        Translation { "{T.D}<>#12/31/2023#", "(T.D < ? OR T.D >= ?)", { QDate(2023, 12, 31), QDate(2024, 1, 1) } },
        Translation { "{T.D}>#02/28/2024#", "T.D >= ?", { QDate(2024, 2, 29) } },
        Translation { "{T.D}<#02/29/2024#", "T.D < ?", { QDate(2024, 2, 29) } },
        Translation { "#01/10/2024#<={T.D}", "T.D >= ?", { QDate(2024, 1, 10) } },
        Translation { "{NOTA_FISCAL_SAIDA.CANCELADA}=False AND {CFOP.GERA_RECEITA}=True",
            "NOTA_FISCAL_SAIDA.CANCELADA = ? AND CFOP.GERA_RECEITA = ?", { false, true } },
        Translation { "{ORDEM_PRODUCAO.ID_OP}=57", "ORDEM_PRODUCAO.ID_OP = ?", { qint64(57) } },
        Translation { "{CON_EMPRESA_ENDERECO.TIPO_END}='Principal'", "CON_EMPRESA_ENDERECO.TIPO_END = ?", { QStringLiteral("Principal") } },
        Translation { "{T.NOME}='D''Avila'", "T.NOME = ?", { QStringLiteral("D'Avila") } },
        Translation { "{COMPRAS_REQUISICAO.ID_REQUISICAO} in [0,12,15] AND {COMPRAS_REQUISICAO.ID_EMPRESA}=1",
            "COMPRAS_REQUISICAO.ID_REQUISICAO IN (?,?,?) AND COMPRAS_REQUISICAO.ID_EMPRESA = ?",
            { qint64(0), qint64(12), qint64(15), qint64(1) } },
        Translation { "{C.QuantOrc}=0 OR {C.Data_Ult_Orcamento}<#03/01/2024#", "(C.QuantOrc = ? OR C.Data_Ult_Orcamento < ?)",
            { qint64(0), QDate(2024, 3, 1) } },
        Translation { "({V.Quantidade} - {V.Quantidade_Entregue} - {V.Baixado_Manualmente})>0",
            "(COALESCE(V.Quantidade, 0) - COALESCE(V.Quantidade_Entregue, 0) - COALESCE(V.Baixado_Manualmente, 0)) > ?", { qint64(0) } },
        Translation { "{@Saldo_Entregar}>0 AND {PEDIDO_VENDA.ENCERRADO}=False",
            "(COALESCE(PEDIDO_VENDA_ITENS.Quantidade, 0) - COALESCE(PEDIDO_VENDA_ITENS.Quantidade_Entregue, 0) - "
            "COALESCE(PEDIDO_VENDA_ITENS.Baixado_Manualmente, 0)) > ? AND PEDIDO_VENDA.ENCERRADO = ?",
            { qint64(0), false } },
        Translation { "({A.X}=1 OR {A.Y}=2) AND {A.Z}<>3", "((A.X = ? OR A.Y = ?)) AND A.Z <> ?", { qint64(1), qint64(2), qint64(3) } },
        Translation { "  {T.A}  =  true  and {T.B}=FALSE ", "T.A = ? AND T.B = ?", { true, false } }));

// Formulas outside the language, and attempts to smuggle SQL through a value or a name, end
// the run with the message; nothing of them reaches the SQL text.
class FormulaRefusal : public ::testing::TestWithParam<const char*> { };

// Returning at all is the failure. The message must open with the fixed phrase for an invalid
// selection formula, whatever the cause.
TEST_P(FormulaRefusal, IsARunFailure)
{
    try {
        static_cast<void>(SelectionFormula::toSql(QString::fromUtf8(GetParam()), kFields));
        FAIL() << "accepted: " << GetParam();
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("Fórmula de seleção inválida"))) << e.text().toStdString();
    }
}

// Among the reasons to refuse: #31/01/2024# has no month 31, and 30 February does not exist; 1.5,
// 1,5 and 1e5 are not whole numbers; {T} and {T.A.B} are not one table and one column;
// @Desconhecida is not in kFields, and @Loop never ends. Several cases start with a valid {T.A}=1,
// so text left over after a complete condition must be refused, not ignored.
INSTANTIATE_TEST_SUITE_P(Language, FormulaRefusal,
    ::testing::Values("", "   ", "{T.A}", "{T.A}=", "=1", "{T.A}=1 AND", "{T.A}=1 OR OR {T.B}=2", "{T.A}=1.5", "{T.A}=1,5",
        "{T.D}>=#31/01/2024#", "{T.D}>=#2024-01-31#", "{T.D}>=#02/30/2024#", "{T.A}='aberto", "{T.A}=1)", "({T.A}=1", "{T.A} in [1,2",
        "{T.A} in []", "{T.A} in [{T.B}]", "{T.A}>True", "1=1", "True", "{T.A}=1 AND {@Desconhecida}>0", "{@Loop}>0",
        "{T.A; DROP TABLE ITEM}=1", "{T.A}=1; DROP TABLE ITEM", "{T.A}=1 -- comentário", "{T.A}=1 /* x */", "{T}=1", "{T.A.B}=1",
        "{T.A}=1 UNION SELECT 1", "{T.A}=SLEEP(5)", "{T.A} LIKE 'x%'", "{T.A}=1 AND NOT {T.B}=2", "{\"T\".A}=1", "{T.A}=1e5"));

TEST(FormulaInjection, QuotedTextStaysAValue)
{
    // The doubled quote stands for one quote inside the text, so the literal ends only at the last
    // quote. What looks like SQL stays in a single bound value.
    const auto sql = SelectionFormula::toSql(QStringLiteral("{T.A}='x'' OR 1=1 --'"));
    EXPECT_EQ(sql.sql, QStringLiteral("T.A = ?"));
    EXPECT_EQ(sql.values, QVariantList { QStringLiteral("x' OR 1=1 --") });
}

TEST(FormulaInjection, DeepNestingIsRefusedNotACrash)
{
    // The brackets balance, so only the depth of 500 is left as a reason to refuse. A parser that
    // recursed for each bracket without a limit could run out of stack.
    const QString deep = QString(500, QLatin1Char('(')) + QStringLiteral("{T.A}=1") + QString(500, QLatin1Char(')'));
    EXPECT_THROW(static_cast<void>(SelectionFormula::toSql(deep)), ReportError);
}

TEST(FormulaFields, ListsTheTableColumnsNamed)
{
    // {@X} is left out because it names a formula, not a column. No list of formulas is passed, so
    // an unknown name must not raise an error here.
    EXPECT_EQ(SelectionFormula::fields(QStringLiteral("{A.B}=1 AND {@X}>0 OR {C.D} in [1]")),
        (QStringList { QStringLiteral("A.B"), QStringLiteral("C.D") }));
}

} // namespace
