/*
 * Drives the main menu's report and export entries and checks which questions they ask, which
 * period they accept and what they finally run. ReportMenuTest connects a ReportMenu to a real MDI
 * but swaps the print routine for a recorder, so a chosen entry travels from its QAction through
 * the report runner to runReport and ends as a Printed record. ReportMenuProgramTest starts the
 * whole Application instead and looks at the previews the launcher opens over inserted rows. In
 * both, answers must be queued in m_dialogs before an entry is triggered, since the questions are
 * asked while the trigger runs. Both fixtures also set the login kind, which is global state, and
 * put it back to None in TearDown.
 */
#include "TestSession.h"

#include "platform/reports/ui/ReportPreview.h"
#include "platform/widgets/ScopedDialogs.h"
#include "common/LoginAccess.h"
#include "shell/MainMenuEntries.h"
#include "shell/ui/Application.h"
#include "shell/ui/Form_LOGIN.h"
#include "shell/ui/MDI.h"
#include "shell/ui/ReportLauncher.h"
#include "shell/ui/ReportMenu.h"
#include "common/ui/desk/SearchWindowRegistry.h"
#include "common/ui/desk/WindowRegistry.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using platform::InputRequest;
using shell::MainMenuEntry;
using shell::MenuKind;

// The day falls inside March on purpose: it differs from the 1st and the 31st that the tests type
// in, so a proposed date cannot pass for an answered one. The cut-off test also needs it to lie
// after 01/01/2024 and just before 15/03/2024.
const QDate kServerDate(2024, 3, 14);
// The same day as kServerDate in the day/month/year form the questions propose; change the two
// together.
const QString kServerText = QStringLiteral("14/03/2024");

// One call of the print routine, every argument as it came.
struct Printed {
    QString key;
    QDate start;
    QDate end;
    bool payables = false;
    QString identifiers;
    // The defaults of the numbers, print and spare differ from what a menu preview passes (0 and
    // false), so a value that was not filled in fails the checks instead of matching by luck.
    double recordId = -1;
    double zoom = -1;
    bool print = true;
    double documentId = -1;
    bool spare = true;
};

// Every Report entry reportReachable as designed (enabled itself and under enabled submenus).
bool reportReachable(const MainMenuEntry& entry)
{
    // Climbs from the entry to its top-level menu through the parent's text and stops at the first
    // disabled level. A top-level entry ends the walk, and so does a parent lookup that yields
    // null; both give true if nothing disabled was met.
    for (const MainMenuEntry* e = &entry; e; e = e->isTopLevel() ? nullptr : shell::findMainMenuEntry(e->parentText())) {
        if (!e->enabled)
            return false;
    }
    return true;
}

// Each test gets a new fixture, so the stored report dates, recorded questions and recorded prints
// start afresh. Within one test they pile up, which is why the tests compare against sizes taken
// beforehand.
class ReportMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The session is filled before the window and the menu are built, so both find the server
        // date, the company and the login kind in place.
        m_run.session().DATA_SERVIDOR = kServerDate;
        m_run.session().login.ID_EMPRESA_LOGADA = 7;
        common::setLoginKind(common::LoginKind::Support);
        m_mdi = std::make_unique<shell::MDI>(m_windows, m_searches);
        // The second argument is the print routine. Recording its arguments here keeps reports
        // from being rendered and makes all ten values checkable.
        m_menu = new shell::ReportMenu(m_mdi.get(),
            [this](const QString& key, const QDate& start, const QDate& end, bool payables, const QString& identifiers, double recordId,
                double zoom, bool print, double documentId, bool spare) {
                // The braces fill Printed by position. Several neighbours share a type (recordId
                // and zoom, start and end), so a swapped order would still compile and only show
                // up as wrong values.
                m_printed.push_back({ key, start, end, payables, identifiers, recordId, zoom, print, documentId, spare });
            });
        // Joins the window to the menu: without this runner a triggered report entry would not
        // arrive at runReport. m_menu is read when the lambda runs, through the captured fixture.
        m_mdi->setReportRunner([this](const MainMenuEntry& entry) { m_menu->runReport(entry); });
    }

    void TearDown() override { common::setLoginKind(common::LoginKind::None); }

    // A missing name is reported here but does not stop the caller, which receives null and has to
    // check before using it.
    QAction* action(const QString& name)
    {
        auto* found = m_mdi->findChild<QAction*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    // Chooses a menu entry as the user does, with the answers to its questions.
    void choose(const QString& name, const std::vector<std::optional<QString>>& answers = {})
    {
        // All answers are queued first because trigger() below does not return until the entry has
        // asked its questions. A nullopt stands for a cancelled question, while an empty string is
        // an answer that was given.
        for (const auto& answer : answers)
            m_dialogs->answerInput(answer);
        QAction* entry = action(name);
        // A fatal assertion in a helper leaves only the helper. The calling test carries on, so
        // its own checks on counts still matter.
        ASSERT_NE(entry, nullptr);
        ASSERT_TRUE(entry->isEnabled()) << name.toStdString();
        entry->trigger();
        // An answer left over would be taken by the next entry's first question and shift every
        // later answer by one.
        EXPECT_EQ(m_dialogs->pendingAnswers(), 0u) << name.toStdString() << ": fewer questions than answers";
    }

    testing_support::TestSession m_run;
    // Stands in for the dialogs: it hands out the queued answers and keeps every question and
    // message for inspection. inputs() and messages() only grow during a test.
    platform::ScopedDialogs m_dialogs;
    desk::WindowRegistry m_windows;
    desk::SearchWindowRegistry m_searches;
    // Declared after the two registries it was built with, so it is destroyed before them.
    std::unique_ptr<shell::MDI> m_mdi;
    // Created in SetUp with the MDI as its first argument; the fixture itself never deletes it.
    shell::ReportMenu* m_menu = nullptr;
    std::vector<Printed> m_printed;
};

// What a dated entry asks and what it prints: the questions in order (prompt, title, proposed
// answer), the key and the payables flag.
struct DatedCase {
    const char* entry;
    const char* firstPrompt;
    const char* firstTitle;
    const char* secondPrompt;
    const char* secondTitle;
    const char* key;
    bool payables;
};

// The texts are compared character by character, including accents and doubled spaces, so tidying
// one here breaks the match. A key alone does not identify an entry: recebercliente and
// pagarfornecedor share Movimentacao_Financeira_Agrupado_Participante and differ in the payables
// flag, false for the first and true for the second.
const DatedCase kDatedCases[] = {
    { "relatorioprodutoscompradosprodutos", "Digite a data de EMISSÃO INICIAL da Nota do Fornecedor", "",
        "Digite a data de EMISSÂO FINAL da Nota do Fornecedor", "", "Produtos_Comprados_Ordenado_Produtos", false },
    { "relatorioprodutoscentrocusto", "Digite a data de EMISSÃO INICIAL da Nota do Fornecedor", "",
        "Digite a data de EMISSÂO FINAL da Nota do Fornecedor", "", "Produtos_Comprados_Ordenado_CentroCusto", false },
    { "ImpostosNFeRecebidas", "Digite a data de EMISSÃO Inicial", "ORDENADO POR DATA DE EMISSÃO", "Digite a data de EMISSÃO Final",
        "ORDENADO POR DATA DE EMISSÃO", "NFes_Recebidas_IMPOSTOS", false },
    { "nf_entrada_agrupada_data_entrada_ped_compra", "Digite a data de Entrada Inicial", "ORDENADO POR DATA DE ENTRADA",
        "Digite a data de Entrada Final", "ORDENADO POR DATA DE ENTRADA", "NFes_Recebidas_Agrupadas_Data_Entrada_PedCompra", false },
    { "estoque_diario", "Digite a data de LANÇAMENTO Inicial", "ORDENADO POR DATA DE LANÇAMENTO", "Digite a data de LANÇAMENTO Final",
        "ORDENADO POR DATA DE LANÇAMENTO", "Estoque_Movimentos_BETA_2", false },
    { "relatoriostatusrequisicao", "Digite a data Inicial", "ORDENADO POR DATA DA REQUISIÇÃO", "Digite a data Final",
        "ORDENADO POR DATA DA REQUISIÇÃO", "Requisicoes", false },
    { "relatoriocomissões", "Digite a data de Emissão da NFe Inicial", "ORDENADO POR DATA DE EMISSÃO",
        "Digite a data de Emissão da NFe Final", "ORDENADO POR DATA DE EMISSÃO", "Comissao", false },
    { "pedidoscarteiracliente", "Digite a data Inicial do Pedido de Venda", "ORDENADO POR DATA DO PEDIDO VENDA",
        "Digite a data Final  do Pedido de Venda", "ORDENADO POR DATA DO PEDIDO VENDA", "Pedido_Vendas_Clientes", false },
    { "listaprodutos", "Digite a data Inicial do Pedido de Venda", "ORDENADO POR DATA DO PEDIDO VENDA",
        "Digite a data Final  do Pedido de Venda", "ORDENADO POR DATA DO PEDIDO VENDA", "Romaneio_Producao_Expedicao", false },
    { "statusorcamento", "Digite a data Inicial", "DATA DE EMISSÃO INICIAL", "Digite a data Final", "DATA DE EMISSÃO FINAL",
        "Orcamento_Status", false },
    { "vales_cliente_mes_produto", "Digite a data de EMISSÃO Inicial", "Vales - Por Cliente", "Digite a data de EMISSÃO Final",
        "Vales - Por Cliente", "Vales_Por_Cliente_Mes_Produto", false },
    { "vales_emitidos_listaCorrida", "Digite a data de EMISSÃO Inicial", "Vales Emitidos", "Digite a data de EMISSÃO Final",
        "Vales Emitidos", "Vales_Lista_Corrida_NumVale", false },
    { "faturamentoCFOP", "Digite a data de EMISSÃO Inicial", "ORDENADO POR CFOP", "Digite a data de EMISSÃO Final", "ORDENADO POR CFOP",
        "Faturamento_Detalhado_Agrupado_CFOP_Cliente", false },
    { "movimentofinanceiro", "Digite a data DE VENCIMENTO Inicial", "ORDENADO POR DATA DE VENCIMENTO", "Digite a data DE VENCIMENTO Final",
        "ORDENADO POR DATA DE VENCIMENTO", "Movimentacao_Financeira", false },
    { "recebercliente", "Digite a data de VENCIMENTO Inicial", "ORDENADO POR PARTICIPANTE", "Digite a data de VENCIMENTO Final",
        "ORDENADO POR PARTICIPANTE", "Movimentacao_Financeira_Agrupado_Participante", false },
    { "pagarfornecedor", "Digite a data de VENCIMENTO Inicial", "ORDENADO POR PARTICIPANTE", "Digite a data de VENCIMENTO Final",
        "ORDENADO POR PARTICIPANTE", "Movimentacao_Financeira_Agrupado_Participante", true },
    { "ContasPagarBaixas_Parcial", "Digite a data da BAIXA Inicial", "ORDENADO POR PARTICIPANTE", "Digite a data da BAIXA Final",
        "ORDENADO POR PARTICIPANTE", "Movimentacao_Financeira_Agrupado_Participante_Baixas_Parcial", true },
    { "pagaratrasodo", "Digite a data de VENCIMENTO Inicial", "TÍTULOS EM ATRASO", "Digite a data de VENCIMENTO Final", "TÍTULOS EM ATRASO",
        "Movimentacao_Financeira_Atrasados", true },
    { "centodecustoconsolidado", "Digite a data de VENCIMENTO Inicial", "ORDENADO POR CENTRO DE CUSTO", "Digite a data de VENCIMENTO Final",
        "ORDENADO POR CENTRO DE CUSTO", "Movimentacao_Financeira_Agrupado_Data_CCusto_Consolidado", true },
    { "prodcolbasintetico", "Digite a data de Lançamento de OP Inicial", "ORDEM DE PRODUÇÃO", "Digite a data de Lançamento de OP Final",
        "ORDEM DE PRODUÇÃO", "OP_LANCAMENTOS_PRODUTO_OPERADOR_SINTETICO", false },
    { "historicomanutencoes", "Digite a data de PARADA inicial", "DATA DE EMISSÃO INICIAL", "Digite a data de PARADA final",
        "DATA DE EMISSÃO FINAL", "Cadastro_Maquinas_Paradas", false },
    { "MargemContribuicao", "Digite a data Inicial", "ORDENADO POR DATA DE EMISSÃO NFe", "Digite a data Final",
        "ORDENADO POR DATA DE EMISSÃO NFe", "Margem_Contribuicao", false },
    { "PedidosFaturamentoValor", "Digite a data do Pedido", "PEDIDO DE VENDA", "Digite a data do Pedido", "PEDIDO DE VENDA",
        "BI_Vendas_Clientes_Valor", false },
};

// Runs all table rows through one menu, so each later row also shows that a period already stored
// does not change what is proposed: the server date is expected every time, not the last answer.
TEST_F(ReportMenuTest, EachDatedEntryAsksItsTwoQuestionsThenShowsItsKeyForThePeriod)
{
    for (const DatedCase& c : kDatedCases) {
        SCOPED_TRACE(c.entry);
        // Questions are never cleared, so this row's two sit at asked and asked + 1. The third
        // row, for instance, starts with asked at 4 and reads positions 4 and 5.
        const std::size_t asked = m_dialogs->inputs().size();
        m_printed.clear();
        // The second answer carries blanks on both sides and must still be read as 31 March, so
        // surrounding spaces are tolerated.
        choose(QString::fromUtf8(c.entry), { QStringLiteral("01/03/2024"), QStringLiteral(" 31/03/2024 ") });

        // Fatal, because the lines below index the recorded questions and would read past the end
        // if one were missing.
        ASSERT_EQ(m_dialogs->inputs().size(), asked + 2);
        const InputRequest first { QString::fromUtf8(c.firstPrompt), QString::fromUtf8(c.firstTitle), kServerText };
        const InputRequest second { QString::fromUtf8(c.secondPrompt), QString::fromUtf8(c.secondTitle), kServerText };
        EXPECT_EQ(m_dialogs->inputs()[asked], first) << m_dialogs->inputs()[asked].prompt.toStdString();
        EXPECT_EQ(m_dialogs->inputs()[asked + 1], second) << m_dialogs->inputs()[asked + 1].prompt.toStdString();

        ASSERT_EQ(m_printed.size(), 1u);
        const Printed& p = m_printed.front();
        EXPECT_EQ(p.key, QString::fromUtf8(c.key));
        EXPECT_EQ(p.start, QDate(2024, 3, 1));
        EXPECT_EQ(p.end, QDate(2024, 3, 31));
        EXPECT_EQ(p.payables, c.payables);
        // Always a preview of the whole report.
        EXPECT_TRUE(p.identifiers.isEmpty());
        EXPECT_EQ(p.recordId, 0);
        EXPECT_EQ(p.zoom, 0);
        EXPECT_FALSE(p.print);
        EXPECT_EQ(p.documentId, 0);
        EXPECT_FALSE(p.spare);
    }
    // The accepted period is also kept in the menu's dates, not just handed to the print routine.
    EXPECT_EQ(m_menu->dates().DATA_INICIAL_RELATORIO(), QDate(2024, 3, 1));
    EXPECT_EQ(m_menu->dates().DATA_FINAL_RELATORIO(), QDate(2024, 3, 31));
    EXPECT_TRUE(m_dialogs->messages().empty());
}

// Over the whole menu: 73 report entries ask their dates (every one proposing the server's date
// but the cut-off), 25 run at once, and each prints its own key with its own payables flag.
TEST_F(ReportMenuTest, EveryReportEntryOfTheMenuRunsItsKeyAskingAtMostTwoDates)
{
    int dated = 0;
    int undated = 0;
    for (const MainMenuEntry& e : shell::mainMenuEntries()) {
        if (e.kind != MenuKind::Report)
            continue;
        SCOPED_TRACE(e.name);
        // The action's state has to agree with the menu table, where a disabled submenu also
        // disables the entries under it.
        EXPECT_EQ(action(e.nameText())->isEnabled(), reportReachable(e));
        // Two answers are queued for every entry, because how many it will ask for is not known
        // until it has run.
        m_dialogs->answerInput(QStringLiteral("01/01/2024"));
        m_dialogs->answerInput(QStringLiteral("29/02/2024"));
        const std::size_t asked = m_dialogs->inputs().size();
        m_printed.clear();
        // Calls runReport directly rather than triggering the action, so entries that are disabled
        // in the menu are covered as well.
        m_menu->runReport(e);
        // Must be counted before the loop below, since draining calls input() too and could add to
        // the recorded questions. An undated entry leaves two answers to drain, the cut-off entry
        // one, the others none.
        const std::size_t questions = m_dialogs->inputs().size() - asked;
        for (std::size_t left = m_dialogs->pendingAnswers(); left > 0; --left)
            static_cast<void>(m_dialogs->input({})); // drop the answers an entry did not ask for

        ASSERT_EQ(m_printed.size(), 1u);
        EXPECT_EQ(m_printed.front().key, e.targetText());
        EXPECT_EQ(m_printed.front().payables, e.payables);
        // Without questions there is no period, and the print routine receives invalid dates
        // rather than the stored ones or today's.
        if (questions == 0) {
            ++undated;
            EXPECT_FALSE(m_printed.front().start.isValid());
            EXPECT_FALSE(m_printed.front().end.isValid());
            continue;
        }
        ++dated;
        EXPECT_EQ(m_printed.front().start, QDate(2024, 1, 1));
        for (std::size_t q = asked; q < asked + questions; ++q) {
            EXPECT_FALSE(m_dialogs->inputs()[q].prompt.isEmpty());
            // An entry that asks once is the cut-off, which proposes nothing, so only pairs of
            // questions are held to the server date.
            if (questions == 2) {
                EXPECT_EQ(m_dialogs->inputs()[q].proposed, kServerText);
            }
        }
        // With two questions the end is the second answer, 29/02/2024, which exists because 2024
        // is a leap year. With one, the end is the server date, 14/03/2024.
        EXPECT_EQ(m_printed.front().end, questions == 2 ? QDate(2024, 2, 29) : kServerDate);
    }
    // Adding or removing a report entry, or changing whether it asks for dates, moves one of these
    // totals; together they make 98 entries.
    EXPECT_EQ(dated, 73);
    EXPECT_EQ(undated, 25);
}

// A cut-off entry takes only the start from the user. The dated report chosen first stores
// 31/03/2024 as the end, so an entry that reused the stored end would be caught.
TEST_F(ReportMenuTest, TheCutOffEntryProposesNothingAndEndsOnTheServerDate)
{
    choose(QStringLiteral("relatoriostatusrequisicao"), { QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024") });
    choose(QStringLiteral("mnu_rel_Clientes_Sem_Orcamentos"), { QStringLiteral("01/01/2024") });
    // Two questions from the dated entry plus one from the cut-off entry.
    ASSERT_EQ(m_dialogs->inputs().size(), 3u);
    EXPECT_EQ(m_dialogs->inputs().back(), (InputRequest { QStringLiteral("Digite a Data de Corte"), QStringLiteral("DATA DE CORTE"), {} }));
    ASSERT_EQ(m_printed.size(), 2u);
    EXPECT_EQ(m_printed.back().key, QStringLiteral("Clientes_Sem_Orcamento"));
    EXPECT_EQ(m_printed.back().start, QDate(2024, 1, 1));
    EXPECT_EQ(m_printed.back().end, kServerDate) << "not the end stored before";

    // A cut-off after the server's date is a start after the end.
    choose(QStringLiteral("mnu_rel_Clientes_Sem_Orcamentos"), { QStringLiteral("15/03/2024") });
    EXPECT_EQ(m_printed.size(), 2u);
    ASSERT_EQ(m_dialogs->messages().size(), 1u);
    EXPECT_EQ(m_dialogs->messages().front().text, QStringLiteral("A data inicial (15/03/2024) é posterior à data final (14/03/2024)."));
}

// A cancelled question runs nothing, says nothing, asks no more and leaves the stored dates as
// they were.
TEST_F(ReportMenuTest, ACancelledQuestionRunsNothing)
{
    // Stores a known period first, so that the checks at the end can tell untouched dates from
    // overwritten ones.
    choose(QStringLiteral("faturamentopordata"), { QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024") });
    ASSERT_EQ(m_printed.size(), 1u);
    const std::size_t asked = m_dialogs->inputs().size();
    choose(QStringLiteral("faturamentocliente"), { std::nullopt });
    EXPECT_EQ(m_dialogs->inputs().size(), asked + 1) << "the second question is not asked";
    // The first answer is a valid date but the second question is cancelled, so 01/01/2024 must
    // not reach the stored dates. The period is stored as a whole or not at all.
    choose(QStringLiteral("faturamentocliente"), { QStringLiteral("01/01/2024"), std::nullopt });
    // One question from the first attempt and two from this one.
    EXPECT_EQ(m_dialogs->inputs().size(), asked + 3);
    EXPECT_EQ(m_printed.size(), 1u);
    EXPECT_TRUE(m_dialogs->messages().empty());
    EXPECT_EQ(m_menu->dates().DATA_INICIAL_RELATORIO(), QDate(2024, 3, 1));
    EXPECT_EQ(m_menu->dates().DATA_FINAL_RELATORIO(), QDate(2024, 3, 31));
}

// An answer that is not a date is never dropped in silence: "Data inválida." and the same
// question again, proposing what was typed.
TEST_F(ReportMenuTest, AnAnswerThatIsNotADateIsToldAndAskedAgain)
{
    // An empty answer, two days that do not exist (2023 is not a leap year), a day and month
    // without leading zeros, year-first order and a plain word. None of them may be taken as a
    // date or guessed at.
    const QString wrong[] = { QString(), QStringLiteral("31/02/2024"), QStringLiteral("29/02/2023"), QStringLiteral("1/3/2024"),
        QStringLiteral("2024-03-01"), QStringLiteral("hoje") };
    const platform::MessageRequest invalid { QStringLiteral("Data inválida."), QStringLiteral("ATENÇÃO."),
        platform::MessageIcon::Exclamation };
    for (const QString& answer : wrong) {
        SCOPED_TRACE(answer.toStdString());
        const std::size_t asked = m_dialogs->inputs().size();
        const std::size_t told = m_dialogs->messages().size();
        // The closing nullopt is needed to get out: the bad answer brings the same question back,
        // and cancelling is what ends the repetition. That makes three questions for each wrong
        // value.
        choose(QStringLiteral("faturamentocliente"), { QStringLiteral("01/01/2024"), answer, std::nullopt });
        ASSERT_EQ(m_dialogs->inputs().size(), asked + 3);
        EXPECT_EQ(m_dialogs->inputs()[asked + 2].prompt, m_dialogs->inputs()[asked + 1].prompt);
        EXPECT_EQ(m_dialogs->inputs()[asked + 2].proposed, answer);
        ASSERT_EQ(m_dialogs->messages().size(), told + 1);
        EXPECT_EQ(m_dialogs->messages().back(), invalid);
    }
    EXPECT_TRUE(m_printed.empty());

    // The first question repeats in the same way, and after a corrected answer the entry goes on
    // normally to the second question and prints.
    choose(QStringLiteral("faturamentocliente"), { QStringLiteral("hoje"), QStringLiteral("01/01/2024"), QStringLiteral("31/01/2024") });
    ASSERT_EQ(m_printed.size(), 1u);
    EXPECT_EQ(m_printed.front().start, QDate(2024, 1, 1));
    EXPECT_EQ(m_printed.front().end, QDate(2024, 1, 31));
}

// The order of the two dates is checked only after both have been answered, and a refusal ends the
// entry with a message instead of asking again.
TEST_F(ReportMenuTest, AStartAfterTheEndIsRefusedWithAMessage)
{
    choose(QStringLiteral("pagarbanco"), { QStringLiteral("01/04/2024"), QStringLiteral("31/03/2024") });
    EXPECT_TRUE(m_printed.empty());
    ASSERT_EQ(m_dialogs->messages().size(), 1u);
    EXPECT_EQ(m_dialogs->messages().front(),
        (platform::MessageRequest { QStringLiteral("A data inicial (01/04/2024) é posterior à data final (31/03/2024)."),
            QStringLiteral("ATENÇÃO."), platform::MessageIcon::Exclamation }));
    // 30/12/1899 is what both dates hold before any period has been accepted, so finding it here
    // shows that the refused one left no trace.
    EXPECT_EQ(m_menu->dates().DATA_INICIAL_RELATORIO(), QDate(1899, 12, 30)) << "a refused period is not stored";
    EXPECT_EQ(m_menu->dates().DATA_FINAL_RELATORIO(), QDate(1899, 12, 30));

    // One day is a period.
    choose(QStringLiteral("pagarbanco"), { QStringLiteral("31/03/2024"), QStringLiteral("31/03/2024") });
    ASSERT_EQ(m_printed.size(), 1u);
    EXPECT_EQ(m_printed.front().start, QDate(2024, 3, 31));
    EXPECT_EQ(m_printed.front().end, QDate(2024, 3, 31));
    EXPECT_TRUE(m_printed.front().payables);
}

// The dated entry runs first to leave a period behind. The undated one must neither print with
// that period nor clear it.
TEST_F(ReportMenuTest, AnUndatedEntryRunsAtOnceAndLeavesTheStoredDates)
{
    choose(QStringLiteral("PedidosFornecedor"), { QStringLiteral("05/02/2024"), QStringLiteral("06/02/2024") });
    choose(QStringLiteral("ParticipantesPorCidade"));
    EXPECT_EQ(m_dialogs->inputs().size(), 2u);
    ASSERT_EQ(m_printed.size(), 2u);
    EXPECT_EQ(m_printed.back().key, QStringLiteral("Entidades_Ordenado_Cidade"));
    EXPECT_FALSE(m_printed.back().start.isValid());
    EXPECT_FALSE(m_printed.back().end.isValid());
    EXPECT_FALSE(m_printed.back().print);
    EXPECT_EQ(m_menu->dates().DATA_INICIAL_RELATORIO(), QDate(2024, 2, 5));
    EXPECT_EQ(m_menu->dates().DATA_FINAL_RELATORIO(), QDate(2024, 2, 6));
}

// Exports are run by routines registered from outside, and the two entries are enabled together
// once both are present. They ask for their period as the reports do, but call their routine with
// the company and skip the print routine.
TEST_F(ReportMenuTest, TheExportEntriesWaitForBothRoutinesThenGetTheirPeriodAndTheCompany)
{
    const QString out = QStringLiteral("Mnu_Exportar_Bloco_C_Saida");
    const QString in = QStringLiteral("Mnu_Exportar_Bloco_C_Entrada");
    EXPECT_FALSE(action(out)->isEnabled());
    EXPECT_FALSE(action(in)->isEnabled());

    struct Exported {
        QString routine;
        QDate start;
        QDate end;
        double company;
    };
    std::vector<Exported> exported;
    const auto routine = [&exported](const QString& name) {
        // The list is captured by reference, so these routines may run only while this test's body
        // does. The name is copied because the outer parameter is gone by the time the routine is
        // called.
        return [&exported, name](const QDate& start, const QDate& end, double company) {
            exported.push_back({ name, start, end, company });
            return QStringLiteral("arquivo");
        };
    };
    m_menu->setExportRoutine(QStringLiteral("GERAR_TXT_BLOCO_C_SAIDAS"), routine(QStringLiteral("saídas")));
    EXPECT_FALSE(action(out)->isEnabled()) << "both entries wait for both routines";
    EXPECT_FALSE(action(in)->isEnabled());
    m_menu->setExportRoutine(QStringLiteral("GERAR_TXT_BLOCO_C_ENTRADAS"), routine(QStringLiteral("entradas")));
    EXPECT_TRUE(action(out)->isEnabled());
    EXPECT_TRUE(action(in)->isEnabled());

    choose(in, { QStringLiteral("01/02/2024"), QStringLiteral("29/02/2024") });
    const QString title = QStringLiteral("Ordenado por Data de Emissão");
    ASSERT_EQ(m_dialogs->inputs().size(), 2u);
    EXPECT_EQ(m_dialogs->inputs()[0], (InputRequest { QStringLiteral("Digite a Data Inicial do Arquivo"), title, kServerText }));
    EXPECT_EQ(m_dialogs->inputs()[1], (InputRequest { QStringLiteral("Digite a Data Final do Arquivo"), title, kServerText }));
    ASSERT_EQ(exported.size(), 1u);
    EXPECT_EQ(exported[0].routine, QStringLiteral("entradas"));
    EXPECT_EQ(exported[0].start, QDate(2024, 2, 1));
    EXPECT_EQ(exported[0].end, QDate(2024, 2, 29));
    // The company the session is logged in to, as set in SetUp.
    EXPECT_EQ(exported[0].company, 7.0);

    // Cancelled, not a date, or backwards: nothing is exported.
    choose(out, { QStringLiteral("01/02/2024"), std::nullopt });
    // The impossible date brings the question back, and nullopt then cancels it, so no third
    // answer is needed.
    choose(out, { QStringLiteral("31/02/2024"), std::nullopt });
    choose(out, { QStringLiteral("02/02/2024"), QStringLiteral("01/02/2024") });
    EXPECT_EQ(exported.size(), 1u);
    // One message for the impossible date and one for the backwards period; cancelling says
    // nothing.
    EXPECT_EQ(m_dialogs->messages().size(), 2u);

    choose(out, { QStringLiteral("01/03/2024"), QStringLiteral("14/03/2024") });
    ASSERT_EQ(exported.size(), 2u);
    EXPECT_EQ(exported[1].routine, QStringLiteral("saídas"));
    EXPECT_EQ(m_printed.size(), 0u) << "an export prints no report";
    EXPECT_EQ(m_menu->dates().DATA_INICIAL_RELATORIO(), QDate(2024, 3, 1)) << "the exports share the report dates";
}

// The program's own wiring: the report entries run through the launcher and show a preview of
// the period's rows; the export entries stay disabled while no export is registered.
class ReportMenuProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // If this fails, googletest skips the test body but still calls TearDown, which copes with
        // an empty connection and an empty list.
        ASSERT_TRUE(m_run.installReportDefinitions());
        m_run.session().DATA_SERVIDOR = kServerDate;
        // The new row's id serves both as the logged-in company and as the company of the inserted
        // requisitions, so the report is run for the company that owns them.
        m_company = m_run.db().insert(QStringLiteral("EMPRESAS"), QStringLiteral("ID_EMPRESA"), { { QStringLiteral("EXCLUIDO"), false } });
        m_run.session().login.ID_EMPRESA_LOGADA = m_company;
        common::setLoginKind(common::LoginKind::Support);
        // Connected before the first window is shown, so no preview can open unrecorded.
        m_connection = QObject::connect(&shell::ReportLauncher::instance(), &shell::ReportLauncher::previewShown,
            [this](platform::reports::ReportPreview* p) { m_previews << QPointer<platform::reports::ReportPreview>(p); });
        m_application.showFirstWindow();
    }

    void TearDown() override
    {
        // The launcher is a shared instance that outlives the fixture, and the lambda captures
        // this fixture. Left connected, it would be called for a later test's preview with a dead
        // pointer.
        QObject::disconnect(m_connection);
        // A preview that was already destroyed has turned its QPointer null, and deleting null
        // does nothing, so this also works after the log-off test.
        for (const QPointer<platform::reports::ReportPreview>& p : m_previews)
            delete p.data();
        common::setLoginKind(common::LoginKind::None);
    }

    // Inserts a requisition that is not marked as deleted. The marker goes into the requester
    // column, whose text the tests look for among the preview's rows.
    void requisition(const QDate& date, const QString& marker)
    {
        static_cast<void>(m_run.db().insert(QStringLiteral("COMPRAS_REQUISICAO"), QStringLiteral("ID_REQUISICAO"),
            { { QStringLiteral("ID_EMPRESA"), m_company }, { QStringLiteral("DATA_CADASTRO"), date },
                { QStringLiteral("SOLICITANTE"), marker }, { QStringLiteral("EXCLUIDO"), false } }));
    }

    QAction* action(const char* name) { return m_application.mainWindow()->findChild<QAction*>(QString::fromUtf8(name)); }

    testing_support::TestSession m_run;
    platform::ScopedDialogs m_dialogs;
    // Built with the fixture, before SetUp fills the session, and after m_run and m_dialogs, so it
    // is also destroyed before them.
    shell::Application m_application { QString(), {} };
    qint64 m_company = 0;
    // QPointer rather than a plain pointer, so a test can see that a preview has been destroyed.
    QList<QPointer<platform::reports::ReportPreview>> m_previews;
    QMetaObject::Connection m_connection;
};

// The four rows sit on both sides of each limit of March: 29 February and 1 April must stay out, 1
// and 31 March must be in. Both ends of a period are inclusive.
TEST_F(ReportMenuProgramTest, AChosenReportShowsThePeriodsRowsAndACancelledOneShowsNothing)
{
    requisition(QDate(2024, 2, 29), QStringLiteral("ANTES"));
    requisition(QDate(2024, 3, 1), QStringLiteral("PRIMEIRO DIA"));
    requisition(QDate(2024, 3, 31), QStringLiteral("ULTIMO DIA"));
    requisition(QDate(2024, 4, 1), QStringLiteral("DEPOIS"));

    QAction* entry = action("relatoriostatusrequisicao");
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->isEnabled());
    m_dialogs->answerInput(QStringLiteral("01/03/2024"));
    m_dialogs->answerInput(QStringLiteral("31/03/2024"));
    entry->trigger();
    ASSERT_EQ(m_previews.size(), 1);
    ASSERT_FALSE(m_previews.front().isNull());
    QStringList shown;
    // Joins the texts of all rows into one flat list, so a marker is found whichever row or column
    // shows it.
    for (const auto& row : m_previews.front()->content().rows)
        shown << row.texts;
    EXPECT_TRUE(shown.contains(QStringLiteral("PRIMEIRO DIA")));
    EXPECT_TRUE(shown.contains(QStringLiteral("ULTIMO DIA")));
    EXPECT_FALSE(shown.contains(QStringLiteral("ANTES")));
    EXPECT_FALSE(shown.contains(QStringLiteral("DEPOIS")));

    // One nullopt is enough, because a cancelled first question means the second is not asked. The
    // preview already open stays the only one.
    m_dialogs->answerInput(std::nullopt);
    entry->trigger();
    EXPECT_EQ(m_previews.size(), 1);

    // An undated report opens its preview without a question.
    const std::size_t asked = m_dialogs->inputs().size();
    action("relatoriocotacaocambial")->trigger();
    EXPECT_EQ(m_previews.size(), 2);
    EXPECT_EQ(m_dialogs->inputs().size(), asked);
    EXPECT_TRUE(m_dialogs->messages().empty());
}

// A preview shows company data: it belongs to the main window and is gone after log-off, so the
// next person at the login window sees nothing of it.
TEST_F(ReportMenuProgramTest, LogOffClosesEveryReportPreview)
{
    requisition(QDate(2024, 3, 1), QStringLiteral("PRIMEIRO DIA"));
    // Opened before any answer is queued, as an undated report asks nothing. The two dates queued
    // next are therefore left for the dated report.
    action("relatoriocotacaocambial")->trigger();
    m_dialogs->answerInput(QStringLiteral("01/03/2024"));
    m_dialogs->answerInput(QStringLiteral("31/03/2024"));
    action("relatoriostatusrequisicao")->trigger();
    ASSERT_EQ(m_previews.size(), 2);
    for (const QPointer<platform::reports::ReportPreview>& preview : m_previews) {
        ASSERT_FALSE(preview.isNull());
        // Having the main window as parent while still being a window of its own gives a preview
        // its own frame and ties its lifetime to that window.
        EXPECT_EQ(preview->parentWidget(), m_application.mainWindow());
        EXPECT_TRUE(preview->isWindow());
        EXPECT_TRUE(preview->isVisible());
    }

    action("Login")->trigger();
    EXPECT_TRUE(m_application.loginWindow()->isVisible());
    // Checked before deferred deletions are processed: the previews must already be hidden when
    // the login window appears, not merely due to be deleted.
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->isVisible() && window->objectName() == QStringLiteral("form_Preview_Relat"));
    // No event loop runs between these lines, so objects released with deleteLater() would still
    // exist. Sending the deferred deletions now lets the QPointers show whether the previews are
    // really destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QPointer<platform::reports::ReportPreview>& preview : m_previews)
        EXPECT_TRUE(preview.isNull());
}

// Nothing registers an export routine here, so both the state of the export entries and the effect
// of triggering them are checked.
TEST_F(ReportMenuProgramTest, TheExportEntriesStayDisabledWhileNoExportIsRegistered)
{
    int reports = 0;
    for (const MainMenuEntry& e : shell::mainMenuEntries()) {
        if (e.kind == MenuKind::Export) {
            EXPECT_FALSE(action(e.name)->isEnabled()) << e.name;
            // Triggered although disabled; the check on inputs() at the end proves that no
            // question came of it. The report entries are only inspected, so any question would
            // have come from an export.
            action(e.name)->trigger();
        }
        if (e.kind == MenuKind::Report && reportReachable(e)) {
            EXPECT_TRUE(action(e.name)->isEnabled()) << e.name;
            ++reports;
        }
    }
    // A lower bound that keeps the loop from passing on an empty or largely disabled menu, without
    // fixing the exact number of reachable reports.
    EXPECT_GT(reports, 80);
    EXPECT_TRUE(m_dialogs->inputs().empty());
}

} // namespace
