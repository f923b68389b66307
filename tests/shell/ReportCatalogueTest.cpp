/*
 * Pins what the report catalogue hands out: which keys and report files it holds, the selection
 * formula it builds for a key, a request and a company, and which reports span companies. Small
 * helpers fill one part of a request and turn the result into plain text, so that a table of cases
 * can compare whole formulas character by character. Further tests cover the rules a table of
 * formulas shows poorly: exact key lookup, refusal of a malformed identifier list, subreport order
 * and unchanged arguments. The tests share no state beyond the catalogue itself, so they can run
 * in any order.
 */
#include "shell/ReportCatalogue.h"

#include <gtest/gtest.h>

#include <QSet>

#include <optional>
#include <stdexcept>
#include <vector>

using shell::FormulaRule;
using shell::ReportCatalogue;
using desk::ReportRequest;

namespace {

// Flattens the two ways of getting no formula into distinct marker texts, so a table row can
// expect either one and a mistyped key is not taken for a report without a formula. `find` gives
// null for an unknown key; `formula` gives an empty optional when the report is to have no
// formula.
QString formulaOf(const QString& key, const ReportRequest& request, qint64 company = 1)
{
    const auto* entry = ReportCatalogue::find(key);
    if (!entry)
        return QStringLiteral("<no entry>");
    return ReportCatalogue::formula(*entry, request, company).value_or(QStringLiteral("<no formula>"));
}

// Only the dates and the payables flag are set; the rest of the request keeps its defaults. In the
// Movimentacao_Financeira_Atrasados cases the flag picks the clause: true gives C_PAGAR=True,
// false gives C_RECEBER=True.
ReportRequest period(QDate start, QDate end, bool payables = false)
{
    ReportRequest r;
    r.startDate = start;
    r.endDate = end;
    r.payables = payables;
    return r;
}

// The id is taken as a double, yet must appear in the formula as plain digits: 40000 gives
// "=40000", with no decimals or exponent.
ReportRequest record(double id)
{
    ReportRequest r;
    r.recordId = id;
    return r;
}

// Fills documentId and leaves recordId at its default. The two are separate fields, so a case has
// to use the helper for the one its key reads.
ReportRequest document(double id)
{
    ReportRequest r;
    r.documentId = id;
    return r;
}

TEST(ReportCatalogue, HasEveryKeyOnceAndKeysCompareExactly)
{
    const auto& entries = ReportCatalogue::entries();
    // An exact count, so adding or removing a report means changing this number and the file total
    // below.
    EXPECT_EQ(entries.size(), 117u);
    QSet<QString> keys;
    QSet<QString> files;
    for (const auto& e : entries) {
        // Checked before the insert, otherwise each key would find itself in the set.
        EXPECT_FALSE(keys.contains(e.key)) << e.key.toStdString();
        keys.insert(e.key);
        files.insert(e.file);
        EXPECT_TRUE(e.file.endsWith(QLatin1String(".rpt"))) << e.key.toStdString();
        // Three is reached by FichaTecnicaItemProcesso, whose subreports are listed in a later
        // test.
        EXPECT_LE(e.subreports.size(), 3);
        for (const QString& s : e.subreports)
            files.insert(s);
    }
    // The set mixes main reports and subreports, and a name used twice counts once. The total of
    // 127 therefore moves when a new report brings a new file, but not when a new key reuses a
    // file already counted.
    EXPECT_EQ(files.size(), 115 + 12);
    EXPECT_NE(ReportCatalogue::find(QStringLiteral("Cotacao_Cambial")), nullptr);
    // Each of these differs from the real key in one way: case, a blank for an underscore, a
    // trailing blank, or no text at all. Lookup must not trim or fold case.
    for (const char* outside : { "cotacao_cambial", "Cotacao Cambial", "Cotacao_Cambial ", "", "COTACAO_CAMBIAL" })
        EXPECT_EQ(ReportCatalogue::find(QString::fromUtf8(outside)), nullptr) << outside;
    // Two keys may lead to one file, so a file name does not identify an entry.
    EXPECT_EQ(ReportCatalogue::find(QStringLiteral("TESTE"))->file, ReportCatalogue::find(QStringLiteral("Centro_de_Custo"))->file);
}

// One row of the table. The rows are brace-initialised by position, so a field added or moved here
// shifts the meaning of each of them. The formula may also be one of the marker texts of
// `formulaOf`.
struct FormulaCase {
    const char* key;
    ReportRequest request;
    qint64 company;
    const char* formula;
};

class CatalogueFormula : public ::testing::TestWithParam<FormulaCase> { };

TEST_P(CatalogueFormula, IsTheTextTheReportReads)
{
    const FormulaCase& c = GetParam();
    // Converted to std::string so that the comparison is by content and a failure prints readable
    // text.
    EXPECT_EQ(formulaOf(QString::fromUtf8(c.key), c.request, c.company).toStdString(), c.formula);
}

// The rows show where keys differ. An id of 0 gives no formula for OF and VALES, drops the id
// clause for Etiqueta_Estoque, and is kept as "=0" for FichaTecnicaItem. Dates are written month
// first: 4 March 2023 becomes #03/04/2023#, and both ends of a period are included.
// Clients_Sem_Orcamento reads the start date alone, and Participantes ignores the period. Clause
// order is part of the expected text, so an equivalent formula with its clauses swapped fails.
INSTANTIATE_TEST_SUITE_P(
    Keys, CatalogueFormula,
    ::testing::Values(
        FormulaCase{"OF", record(57), 1, "{ORDEM_PRODUCAO.ID_OP}=57"},
        FormulaCase{"OF", record(0), 1, "<no formula>"},
        FormulaCase{"OF_INSPECAO", record(-3), 1, "<no formula>"},
        FormulaCase{"Etiqueta_Estoque", record(0), 1, "{ITEM.EXCLUIDO}=False"},
        FormulaCase{"Etiqueta_Estoque", record(12), 1, "{ITEM.ID_ITEM}=12 AND {ITEM.EXCLUIDO}=False"},
        FormulaCase{"FichaTecnicaItem", record(0), 1, "{ITEM.ID_ITEM}=0"},
        FormulaCase{"VALES", record(0), 1, "<no formula>"},
        FormulaCase{"VALES", record(40000), 1, "{VALES.ID_VALE}=40000"},
        FormulaCase{"FichaTecnicaCompostos", record(9), 1, "{Ficha_Tecnica.N_Ficha}=9"},
        FormulaCase{"Estoque_Movimentos_BETA_2", period(QDate(2023, 3, 4), QDate(2023, 3, 31)), 1,
                    "{ESTOQUE_MOVIMENTOS.DATA_LANCAMENTO}>=#03/04/2023# AND {ESTOQUE_MOVIMENTOS.DATA_LANCAMENTO}<=#03/31/2023# AND "
                    "{ESTOQUE_DEPOSITOS.EXCLUIDO}=False"},
        FormulaCase{"Faturamento_Detalhado_Agrupado_Produto_Nfe_Canceladas", period(QDate(2024, 1, 1), QDate(2024, 1, 31)), 3,
                    "{NOTA_FISCAL_SAIDA.DATA_EMISSAO}>=#01/01/2024# AND {NOTA_FISCAL_SAIDA.DATA_EMISSAO}<=#01/31/2024# AND "
                    "{NOTA_FISCAL_SAIDA.ID_EMPRESA}=3 AND {NOTA_FISCAL_SAIDA.CANCELADA}=True AND {NOTA_FISCAL_SAIDA_ITENS.EXCLUIDO}=False"},
        FormulaCase{"Faturamento_por_data_emissao", period(QDate(2024, 2, 1), QDate(2024, 2, 29)), 2,
                    "{NOTA_FISCAL_SAIDA.DATA_EMISSAO}>=#02/01/2024# AND {NOTA_FISCAL_SAIDA.DATA_EMISSAO}<=#02/29/2024# AND "
                    "{NOTA_FISCAL_SAIDA.ID_EMPRESA}=2 AND {NOTA_FISCAL_SAIDA.CANCELADA}=False AND {NOTA_FISCAL_SAIDA_ITENS.EXCLUIDO}=False AND "
                    "{CFOP.GERA_RECEITA}=True"},
        FormulaCase{"Movimentacao_Financeira_Atrasados", period(QDate(2024, 1, 1), QDate(2024, 12, 31), true), 1,
                    "{C_PAGAR_RECEBER.Data_Vencimento}>=#01/01/2024# AND {C_PAGAR_RECEBER.Data_Vencimento}<=#12/31/2024# AND "
                    "{C_PAGAR_RECEBER.C_PAGAR}=True AND {C_PAGAR_RECEBER.Valor_Saldo}>0 AND {C_PAGAR_RECEBER.ID_EMPRESA}=1 AND "
                    "{C_PAGAR_RECEBER.EXCLUIDO}=False"},
        FormulaCase{"Movimentacao_Financeira_Atrasados", period(QDate(2024, 1, 1), QDate(2024, 12, 31), false), 1,
                    "{C_PAGAR_RECEBER.Data_Vencimento}>=#01/01/2024# AND {C_PAGAR_RECEBER.Data_Vencimento}<=#12/31/2024# AND "
                    "{C_PAGAR_RECEBER.C_RECEBER}=True AND {C_PAGAR_RECEBER.Valor_Saldo}>0 AND {C_PAGAR_RECEBER.ID_EMPRESA}=1 AND "
                    "{C_PAGAR_RECEBER.EXCLUIDO}=False"},
        FormulaCase{"Movimentacao_Financeira_Agrupado_Participante", period(QDate(2024, 1, 1), QDate(2024, 1, 2)), 1,
                    "{C_PAGAR_RECEBER.Data_Vencimento}>=#01/01/2024# AND {C_PAGAR_RECEBER.Data_Vencimento}<=#01/02/2024# AND "
                    "{C_PAGAR_RECEBER.C_RECEBER}=True AND {C_PAGAR_RECEBER.Valor_Saldo}>0 AND {C_PAGAR_RECEBER.ID_EMPRESA}=1 AND "
                    "{C_PAGAR_RECEBER.EXCLUIDO}=False AND {C_PAGAR_RECEBER.CANCELADA}=False"},
        FormulaCase{"Movimentacao_Financeira_Consolidado", period(QDate(2024, 1, 1), QDate(2024, 1, 31)), 5,
                    "{C_PAGAR_RECEBER.Data_Vencimento}>=#01/01/2024# AND {C_PAGAR_RECEBER.Data_Vencimento}<=#01/31/2024# AND "
                    "{C_PAGAR_RECEBER.EXCLUIDO}=False"},
        FormulaCase{"Margem_Contribuicao", period(QDate(2024, 1, 1), QDate(2024, 1, 31)), 5,
                    "{NOTA_FISCAL_SAIDA.DATA_EMISSAO}>=#01/01/2024# AND {NOTA_FISCAL_SAIDA.DATA_EMISSAO}<=#01/31/2024# AND "
                    "{NOTA_FISCAL_SAIDA.CANCELADA}=False AND {NOTA_FISCAL_SAIDA_ITENS.EXCLUIDO}=False AND {CFOP.GERA_RECEITA}=True"},
        FormulaCase{"Clientes_Sem_Orcamento", period(QDate(2024, 5, 6), QDate(2030, 1, 1)), 1,
                    "{CON_ORCAMENTOS_ENTIDADES_ULTIMO.QuantOrc}=0 OR {CON_ORCAMENTOS_ENTIDADES_ULTIMO.Data_Ult_Orcamento}<#05/06/2024#"},
        FormulaCase{"Pedido_Vendas_Clientes", period(QDate(2024, 1, 1), QDate(2024, 1, 31)), 1,
                    "{PEDIDO_VENDA.ID_EMPRESA}=1 AND {@Saldo_Entregar}>0 AND {PEDIDO_VENDA.Data_Pedido}>=#01/01/2024# AND "
                    "{PEDIDO_VENDA.Data_Pedido}<=#01/31/2024# AND {PEDIDO_VENDA.EXCLUIDO}=False AND {PEDIDO_VENDA.CANCELADO}=False AND "
                    "{PEDIDO_VENDA.ENCERRADO}=False"},
        FormulaCase{"Pedido_Vendas_Pesquisa_Pedido_Cliente", period(QDate(2024, 1, 1), QDate(2024, 1, 31)), 1,
                    "{PEDIDO_VENDA.ID_EMPRESA}=1 AND {PEDIDO_VENDA.Data_Pedido}>=#01/01/2024# AND {PEDIDO_VENDA.Data_Pedido}<=#01/31/2024# AND "
                    "{PEDIDO_VENDA.EXCLUIDO}=False AND {PEDIDO_VENDA.CANCELADO}=False AND {PEDIDO_VENDA.ENCERRADO}=False"},
        FormulaCase{"Pedido_Vendas_Status", {}, 4,
                    "{PEDIDO_VENDA.ID_EMPRESA}=4 AND {@Saldo_Entregar}>0 AND {PEDIDO_VENDA.EXCLUIDO}=False AND "
                    "{PEDIDO_VENDA.CANCELADO}=False AND {PEDIDO_VENDA.ENCERRADO}=False"},
        // The open quantity is what was ordered less what was delivered and what was written off.
        FormulaCase{"Pedido_Vendas_Produto_MRP", {}, 1,
                    "({CON_PEDIDO_VENDA_ITENS_ESTRUTURA.Quantidade} - {CON_PEDIDO_VENDA_ITENS_ESTRUTURA.Quantidade_Entregue} - "
                    "{CON_PEDIDO_VENDA_ITENS_ESTRUTURA.Baixado_Manualmente})>0"},
        FormulaCase{"Pedido_Vendas_Faturados", period(QDate(2024, 1, 1), QDate(2024, 1, 31)), 1,
                    "{NOTA_FISCAL_SAIDA_ITENS.ID_PEDIDO_VENDA}>0 AND {NOTA_FISCAL_SAIDA.DATA_EMISSAO}>=#01/01/2024# AND "
                    "{NOTA_FISCAL_SAIDA.DATA_EMISSAO}<=#01/31/2024# AND {NOTA_FISCAL_SAIDA.ID_EMPRESA}=1 AND "
                    "{NOTA_FISCAL_SAIDA_ITENS.EXCLUIDO}=False"},
        FormulaCase{"Fluxo_De_Caixa", period(QDate(2024, 1, 1), QDate(2024, 1, 31)), 1,
                    "{C_PAGAR_RECEBER_MOV_SALDOS.DATA_SALDO}>=#01/01/2024# AND {C_PAGAR_RECEBER_MOV_SALDOS.DATA_SALDO}<=#01/31/2024# AND "
                    "{C_PAGAR_RECEBER_MOV_SALDOS.ID_EMPRESA}=1"},
        FormulaCase{"Itens_Cotacao", [] { ReportRequest r; r.identifiers = QStringLiteral("0,12,15"); return r; }(), 1,
                    "{COMPRAS_REQUISICAO.ID_REQUISICAO} in [0,12,15] AND {COMPRAS_REQUISICAO.ID_EMPRESA}=1"},
        FormulaCase{"Orcamento", document(77), 1, "{ORCAMENTO.ID_ORCAMENTO}=77"},
        FormulaCase{"OrcamentoSimples", document(8), 1,
                    "{ORCAMENTO_ITENS.EXCLUIDO}=False AND {ORCAMENTO.ID_ORCAMENTO}=8 AND {CON_EMPRESA_ENDERECO.TIPO_END}='Principal' AND "
                    "{CON_EMPRESA_ENDERECO.EXCLUIDO}=False"},
        FormulaCase{"Pedido_Compras", document(5), 1,
                    "{CON_COMPRAS_PEDIDO.ID_PEDIDO_COMPRA}=5 AND {CON_COMPRAS_PEDIDO.EXCLUIDO}=False AND {CON_COMPRAS_PEDIDO_ITENS.EXCLUIDO}=False"},
        FormulaCase{"Certificado_Qualidade", document(3), 1,
                    "{CERTIFICADO_MATERIAL.EXCLUIDO}=False AND {CERTIFICADO_MATERIAL_ITENS.EXCLUIDO}=False AND {CERTIFICADO_MATERIAL.ID_CERTIFICADO}=3"},
        FormulaCase{"Dash_Cliente_Vendas", document(70000), 1, "{ENTIDADE.ID_ENTIDADE}=70000"},
        FormulaCase{"Mapa_ContasContabeis_Clientes", {}, 1, "{PLANO_DE_CONTAS_MAPA.EXCLUIDO}=False"},
        FormulaCase{"Participantes", period(QDate(2024, 1, 1), QDate(2024, 1, 31)), 1, "<no formula>"}));

TEST(ReportCatalogue, SameArgumentsGiveTheSameFormulaAndChangeNothing)
{
    const ReportRequest request = period(QDate(2023, 3, 4), QDate(2023, 3, 31));
    // Taken before the first call, so the dates can be compared with what they were. Asking twice
    // also shows that nothing is carried over from one call to the next.
    const ReportRequest copy = request;
    const QString first = formulaOf(QStringLiteral("Estoque_Movimentos_BETA_2"), request);
    EXPECT_EQ(formulaOf(QStringLiteral("Estoque_Movimentos_BETA_2"), request), first);
    EXPECT_EQ(request.startDate, copy.startDate);
    EXPECT_EQ(request.endDate, copy.endDate);
}

// The identifier list goes into the formula as text, so only whole numbers and commas pass.
TEST(ReportCatalogue, TheIdentifierListIsWholeNumbersSeparatedByCommasOrTheRunFails)
{
    // Each text is paired with its cleaned form, or with nullopt when it must be refused. Blanks
    // around a number are dropped, but "1 2" is not read as two numbers, and an empty place
    // between or after commas is an error. The limit is the signed 64-bit range:
    // 9223372036854775807 passes, twenty nines do not. The text with "]" would close the list
    // early and add conditions of its own to the selection.
    const std::vector<std::pair<QString, std::optional<QString>>> lists {
        { QStringLiteral("0,12,15"), QStringLiteral("0,12,15") },
        { QStringLiteral(" 7 , 8,9 "), QStringLiteral("7,8,9") },
        { QStringLiteral("42"), QStringLiteral("42") },
        { QStringLiteral("9223372036854775807"), QStringLiteral("9223372036854775807") },
        { QStringLiteral("0] OR {COMPRAS_REQUISICAO.EXCLUIDO}=True OR {COMPRAS_REQUISICAO.ID_REQUISICAO} in [0"), std::nullopt },
        { QString(), std::nullopt },
        { QStringLiteral("1,,2"), std::nullopt },
        { QStringLiteral("1,2,"), std::nullopt },
        { QStringLiteral("-1"), std::nullopt },
        { QStringLiteral("+1"), std::nullopt },
        { QStringLiteral("1.5"), std::nullopt },
        { QStringLiteral("1;2"), std::nullopt },
        { QStringLiteral("'1'"), std::nullopt },
        { QStringLiteral("1 2"), std::nullopt },
        { QStringLiteral("\u0661"), std::nullopt }, // a digit of another script
        { QStringLiteral("99999999999999999999"), std::nullopt },
    };
    const auto* entry = ReportCatalogue::find(QStringLiteral("Itens_Cotacao"));
    // An assertion that ends the test, because the loop dereferences the entry.
    ASSERT_NE(entry, nullptr);
    for (const auto& [text, expected] : lists) {
        // Names the list in hand on any failure inside the loop.
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(ReportCatalogue::identifierList(text), expected);
        ReportRequest r;
        r.identifiers = text;
        if (expected) {
            // The formula must carry the cleaned list, not the text as given: " 7 , 8,9 " ends up
            // as "in [7,8,9]".
            EXPECT_EQ(ReportCatalogue::formula(*entry, r, 1),
                QStringLiteral("{COMPRAS_REQUISICAO.ID_REQUISICAO} in [%1] AND {COMPRAS_REQUISICAO.ID_EMPRESA}=1").arg(*expected));
        } else {
            // A bad list throws instead of giving an empty optional. An empty optional already
            // means a report without a formula, so a caller could not tell the two apart.
            EXPECT_THROW(static_cast<void>(ReportCatalogue::formula(*entry, r, 1)), std::invalid_argument);
        }
    }
    // The other keys do not read the list.
    ReportRequest other;
    // This text would be refused if it were read, so a call that does not throw shows that the key
    // ignores the list.
    other.identifiers = QStringLiteral("nada");
    EXPECT_NO_THROW(static_cast<void>(ReportCatalogue::formula(*ReportCatalogue::find(QStringLiteral("Requisicoes")), other, 1)));
}

TEST(ReportCatalogue, SubreportsInTheirOrder)
{
    // Returns the subreport names by value. The keys passed here must exist, as the found entry is
    // used without a check.
    const auto subs = [](const char* key) { return ReportCatalogue::find(QString::fromUtf8(key))->subreports; };
    // List comparison is by position, so the same names in another order fail.
    EXPECT_EQ(subs("FichaTecnicaItemProcesso"),
        (QStringList { QStringLiteral("Ficha_Tecnica_Produto_Estrutura.rpt"),
            QStringLiteral("Ficha_Tecnica_Produto_Roteiro_Etapas_Folha_Processo.rpt"),
            QStringLiteral("Ficha_Tecnica_Produto_Folha.rpt") }));
    EXPECT_EQ(subs("VALES"), (QStringList { QStringLiteral("Vale_Sub_Novo.rpt"), QStringLiteral("Vale_Sub_Novo_1.rpt") }));
    EXPECT_EQ(subs("Participantes"),
        (QStringList { QStringLiteral("Entidades_Completo_Enderecos.rpt"), QStringLiteral("Entidades_Completo_Contatos.rpt") }));
    EXPECT_TRUE(subs("OF_SR").isEmpty());
}

TEST(ReportCatalogue, OnlyConsolidatedReportsAndTheMarginSpanCompanies)
{
    QStringList spanning;
    for (const auto& e : ReportCatalogue::entries())
        if (e.spansCompanies())
            spanning << e.key;
    // The expected keys stand in the order of `entries()`, so moving one of these entries past
    // another fails too. A formula without a company clause is not enough to be listed here:
    // Estoque_Movimentos_BETA_2 has none either, yet does not count as spanning companies.
    EXPECT_EQ(spanning,
        (QStringList { QStringLiteral("Movimentacao_Financeira_Consolidado"),
            QStringLiteral("Movimentacao_Financeira_Agrupado_Data_CCusto_Consolidado"), QStringLiteral("Margem_Contribuicao") }));
}

} // namespace
