/*
 * Decides which dates a report or export menu entry asks for and turns the answers into one
 * period. A fixed table links entry names to prompts and titles, while a single cut-off entry is
 * handled apart from it. The questions method builds the list from these, and ask puts each one to
 * the user through callbacks, repeating it until the answer is a date or is cancelled. The stored
 * pair of dates changes only at the very end of ask, after the order of the two has been checked,
 * so each earlier exit leaves the previous period in force.
 */
#include "shell/ReportMenuDates.h"

#include "platform/text/DateText.h"

#include <array>

namespace shell {

namespace {

// The two prompts of a period: the first fills the start date, the second the end date.
struct QuestionPair {
    // Read back with QString::fromUtf8, as the titles are, so this source must stay in UTF-8 for
    // the accented letters to show correctly.
    const char* first;
    const char* second;
};

// The pairs are shared: table rows point to them, so editing one prompt changes it for each entry
// that uses the pair.
constexpr QuestionPair kEmission { "Digite a data de EMISSÃO Inicial", "Digite a data de EMISSÃO Final" };
constexpr QuestionPair kPlain { "Digite a data Inicial", "Digite a data Final" };
constexpr QuestionPair kDue { "Digite a data de VENCIMENTO Inicial", "Digite a data de VENCIMENTO Final" };
// Differs from kDue only in the capital "DE". Rows choose between the two, so merging them would
// change the prompts of some entries.
constexpr QuestionPair kDueCapitals { "Digite a data DE VENCIMENTO Inicial", "Digite a data DE VENCIMENTO Final" };
constexpr QuestionPair kPosting { "Digite a data de LANÇAMENTO Inicial", "Digite a data de LANÇAMENTO Final" };
// The double blank of the second prompt is the caption as the users know it.
constexpr QuestionPair kSalesOrder { "Digite a data Inicial do Pedido de Venda", "Digite a data Final  do Pedido de Venda" };
constexpr QuestionPair kProductionPosting { "Digite a data de Lançamento de OP Inicial", "Digite a data de Lançamento de OP Final" };
constexpr QuestionPair kSupplierInvoice { "Digite a data de EMISSÃO INICIAL da Nota do Fornecedor",
    "Digite a data de EMISSÂO FINAL da Nota do Fornecedor" };
constexpr QuestionPair kEntry { "Digite a data de Entrada Inicial", "Digite a data de Entrada Final" };
constexpr QuestionPair kSettlement { "Digite a data da BAIXA Inicial", "Digite a data da BAIXA Final" };
// Both prompts are the same text; the first answer is still taken as the start and the second as
// the end.
constexpr QuestionPair kOrderDate { "Digite a data do Pedido", "Digite a data do Pedido" };
constexpr QuestionPair kNFeEmission { "Digite a data de Emissão da NFe Inicial", "Digite a data de Emissão da NFe Final" };
constexpr QuestionPair kSettlementCapitals { "Digite a data DE BAIXA Inicial", "Digite a data DE BAIXA Final" };
constexpr QuestionPair kStoppage { "Digite a data de PARADA inicial", "Digite a data de PARADA final" };
constexpr QuestionPair kExportFile { "Digite a Data Inicial do Arquivo", "Digite a Data Final do Arquivo" };

// A menu entry that asks a period. An empty title leaves the input box the program's own title;
// secondTitle nullptr repeats the first.
struct PeriodEntry {
    // Must equal the menu entry's name byte for byte, accents and capitals included, or the entry
    // is treated as undated.
    const char* entry;
    // Points to one of the constants above, which live as long as the program; questions()
    // dereferences it without a null test.
    const QuestionPair* questions;
    const char* title;
    // The default lets a row stop after three values. Rows such as "pedidosfaturadosnfe" give a
    // fourth, so the start and end boxes carry different titles.
    const char* secondTitle = nullptr;
};

// Every dated report entry in menu order, then the two bookkeeping exports.
constexpr auto kPeriodEntries = std::to_array<PeriodEntry>({
    { "relatorioprodutoscompradosprodutos", &kSupplierInvoice, "" },
    { "relatorioprodutoscompradorfornecedor", &kSupplierInvoice, "" },
    { "relatorioprodutoscompradorvalor", &kSupplierInvoice, "" },
    { "relatorioprodutoscentrocusto", &kSupplierInvoice, "" },
    { "ImpostosNFeRecebidas", &kEmission, "ORDENADO POR DATA DE EMISSÃO" },
    { "nf_entrada_agrupada_data_entrada", &kEntry, "ORDENADO POR DATA DE ENTRADA" },
    { "nf_entrada_agrupada_data_entrada_ped_compra", &kEntry, "ORDENADO POR DATA DE ENTRADA" },
    { "estoque_diario", &kPosting, "ORDENADO POR DATA DE LANÇAMENTO" },
    { "relatoriostatusrequisicao", &kPlain, "ORDENADO POR DATA DA REQUISIÇÃO" },
    { "PedidosFornecedor", &kPlain, "ORDENADO POR DATA DO PEDIDO DE COMPRAS" },
    { "PedidoProduto", &kPlain, "ORDENADO POR DATA DO PEDIDO DE COMPRAS" },
    { "produtosvendidos", &kEmission, "ORDENADO POR DATA DE EMISSÃO" },
    { "relatoriocomissões", &kNFeEmission, "ORDENADO POR DATA DE EMISSÃO" },
    { "pedidoscarteiracliente", &kSalesOrder, "ORDENADO POR DATA DO PEDIDO VENDA" },
    { "pedidoscarteiraproduto", &kSalesOrder, "ORDENADO POR DATA DO PEDIDO VENDA" },
    { "pedidoscarteiravalor", &kSalesOrder, "ORDENADO POR DATA DO PEDIDO VENDA" },
    { "PedidosPedidoCliente", &kSalesOrder, "ORDENADO POR DATA DO PEDIDO VENDA" },
    { "pedidosfaturadosnfe", &kEmission, "DATA INICIAL DE EMISSÃO DA NFE", "DATA FINAL DE EMISSÃO DA NFE" },
    { "listaprodutos", &kSalesOrder, "ORDENADO POR DATA DO PEDIDO VENDA" },
    { "statusorcamento", &kPlain, "DATA DE EMISSÃO INICIAL", "DATA DE EMISSÃO FINAL" },
    { "Status_OR_Item", &kPlain, "DATA DE EMISSÃO INICIAL", "DATA DE EMISSÃO FINAL" },
    { "orcamentovendedor", &kPlain, "DATA DE EMISSÃO INICIAL", "DATA DE EMISSÃO FINAL" },
    { "orcamentosstatus", &kPlain, "DATA DE EMISSÃO INICIAL", "DATA DE EMISSÃO FINAL" },
    { "vales_cliente_mes_produto", &kEmission, "Vales - Por Cliente" },
    { "vales_cliente_produto", &kEmission, "Vales - Por Produto" },
    { "valespocidade", &kEmission, "Vales - Por Produto" },
    { "valesproduto", &kEmission, "Vales - Por Produto" },
    { "vales_emitidos_listaCorrida", &kEmission, "Vales Emitidos" },
    { "total_nfe", &kEmission, "ORDENADO POR DATA DE EMISSÃO" },
    { "relatorionfescanceladas", &kEmission, "ORDENADO POR DATA DE EMISSÃO" },
    { "Nfe_emitidas_Grupo_Pedido_Cliente", &kPlain, "ORDENADO POR DATA DE EMISSÃO" },
    { "faturamentocliente", &kEmission, "ORDENADO POR DATA DE EMISSÃO" },
    { "faturamentoporproduto", &kEmission, "ORDENADO POR DATA DE EMISSÃO" },
    { "faturamentopordata", &kEmission, "ORDENADO POR DATA DE EMISSÃO" },
    { "faturamentoCFOP", &kEmission, "ORDENADO POR CFOP" },
    { "movimentofinanceiro", &kDueCapitals, "ORDENADO POR DATA DE VENCIMENTO" },
    { "movfinaconsolidado", &kDueCapitals, "ORDENADO POR DATA DE VENCIMENTO" },
    { "Mnu_Rel_Mov_Finan_Baixa", &kSettlementCapitals, "ORDENADO POR DATA DE BAIXA" },
    { "recebervencimento", &kDueCapitals, "ORDENADO POR DATA DE VENCIMENTO" },
    { "receberlancamento", &kPosting, "ORDENADO POR DATA DE LANÇAMENTO" },
    { "sinteticoCliente", &kPosting, "ORDENADO POR DATA DE LANÇAMENTO" },
    { "recebercliente", &kDue, "ORDENADO POR PARTICIPANTE" },
    { "ContasReceberBaixas", &kSettlement, "ORDENADO POR PARTICIPANTE" },
    { "ContasReceberBaixas_Parcial", &kSettlement, "ORDENADO POR PARTICIPANTE" },
    { "receberbanco", &kDue, "ORDENADO POR BANCO" },
    { "recebercentrodecusto", &kDue, "ORDENADO POR CENTRO DE CUSTO" },
    { "receberatrasado", &kDue, "TÍTULOS EM ATRASO" },
    { "TitulosAtrasoCliente", &kDueCapitals, "ORDENADO POR DATA DE VENCIMENTO" },
    { "pagarvencimento", &kDueCapitals, "ORDENADO POR DATA DE VENCIMENTO" },
    { "pagarlançamento", &kPosting, "ORDENADO POR DATA DE LANÇAMENTO" },
    { "pagarfornecedor", &kDue, "ORDENADO POR PARTICIPANTE" },
    { "ContasPagarBaixas", &kSettlement, "ORDENADO POR PARTICIPANTE" },
    { "ContasPagarBaixas_Parcial", &kSettlement, "ORDENADO POR PARTICIPANTE" },
    { "pagarbanco", &kDue, "ORDENADO POR BANCO" },
    { "pagarcentrodecusto", &kDue, "ORDENADO POR CENTRO DE CUSTO" },
    { "centodecustoconsolidado", &kDue, "ORDENADO POR CENTRO DE CUSTO" },
    { "pagaratrasodo", &kDue, "TÍTULOS EM ATRASO" },
    { "ApagarAtrasadoFornecedor", &kDueCapitals, "ORDENADO POR DATA DE VENCIMENTO" },
    { "producaodia", &kProductionPosting, "ORDEM DE PRODUÇÃO" },
    { "producaoproduto", &kProductionPosting, "ORDEM DE PRODUÇÃO" },
    { "producaocolaborador", &kProductionPosting, "ORDEM DE PRODUÇÃO" },
    { "prodcolbasintetico", &kProductionPosting, "ORDEM DE PRODUÇÃO" },
    { "historicomanutencoes", &kStoppage, "DATA DE EMISSÃO INICIAL", "DATA DE EMISSÃO FINAL" },
    { "indicadormotivorefugo", &kProductionPosting, "ORDEM DE PRODUÇÃO" },
    { "indicadorclientesatendidos", &kEmission, "ORDENADO POR DATA DE EMISSÃO" },
    { "evolucaofaturamento", &kPosting, "ORDENADO POR DATA DE LANÇAMENTO" },
    { "LucratividadeMensal", &kPlain, "ORDENADO POR DATA DE VENCIMENTO" },
    { "MargemContribuicao", &kPlain, "ORDENADO POR DATA DE EMISSÃO NFe" },
    { "SaidasCentroCusto", &kPlain, "ORDENADO POR DATA DE VENCIMENTO" },
    { "pedidosvendafaturamentoproduto", &kOrderDate, "PEDIDO DE VENDA" },
    { "PedidosFaturamentoValor", &kOrderDate, "PEDIDO DE VENDA" },
    { "NFeImpostos", &kEmission, "ORDENADO POR DATA DE EMISSÃO" },
    { "Mnu_Exportar_Bloco_C_Saida", &kExportFile, "Ordenado por Data de Emissão" },
    { "Mnu_Exportar_Bloco_C_Entrada", &kExportFile, "Ordenado por Data de Emissão" },
});

// The one entry that asks a single cut-off date; its period ends on the server's date.
constexpr const char* kCutOffEntry = "mnu_rel_Clientes_Sem_Orcamentos";

// Scans the table from the top and returns the first match, so a second row with the same name
// would never be reached. The pointer leads into the constant table and stays valid; nullptr means
// the entry has no period.
const PeriodEntry* findPeriodEntry(const MainMenuEntry& entry)
{
    for (const PeriodEntry& p : kPeriodEntries) {
        if (qstrcmp(p.entry, entry.name) == 0)
            return &p;
    }
    return nullptr;
}

// Kept out of the table because a row there always stands for two questions, while this entry asks
// one.
bool isCutOff(const MainMenuEntry& entry)
{
    return qstrcmp(entry.name, kCutOffEntry) == 0;
}

} // namespace

std::vector<DateQuestion> ReportMenuDates::questions(const MainMenuEntry& entry, const QDate& serverDate)
{
    // The kind is tested before the name, so an entry of another kind asks nothing even if its
    // name is in the table.
    if (entry.kind != MenuKind::Report && entry.kind != MenuKind::Export)
        return {};
    // The last text is the proposed answer: the cut-off box opens empty, unlike the period
    // questions, which propose the server's date.
    if (isCutOff(entry))
        return { { QStringLiteral("Digite a Data de Corte"), QStringLiteral("DATA DE CORTE"), QString() } };
    const PeriodEntry* p = findPeriodEntry(entry);
    // An empty list is how ask() learns that the entry is undated.
    if (!p)
        return {};
    // Both questions propose the same day, so confirming them unchanged gives a period of one day.
    const QString proposed = platform::formatDate(serverDate);
    const QString title = QString::fromUtf8(p->title);
    // The pointer is tested, not the text: nullptr repeats the first title, while an explicit ""
    // would be a title of its own. A row whose title is "" and that has no second one thus leaves
    // both boxes with the program's title.
    const QString secondTitle = p->secondTitle ? QString::fromUtf8(p->secondTitle) : title;
    return { { QString::fromUtf8(p->questions->first), title, proposed },
        { QString::fromUtf8(p->questions->second), secondTitle, proposed } };
}

AskedPeriod ReportMenuDates::ask(const MainMenuEntry& entry, const QDate& serverDate, const Ask& askUser, const TellInvalid& tellInvalid)
{
    const std::vector<DateQuestion> asked = questions(entry, serverDate);
    // A default AskedPeriod carries the outcome Undated, and the stored dates stay as they are.
    if (asked.empty())
        return {};
    // Answers collect here and not in the members, so cancelling the second question also discards
    // the first answer.
    std::vector<QDate> dates;
    // Taken by copy because a rejected answer changes the proposed text for the next attempt.
    for (DateQuestion question : asked) {
        // Ends only with a valid date or a cancelled question, so after the outer loop there is
        // exactly one date for each question.
        for (;;) {
            const std::optional<QString> answer = askUser(question);
            // No value means cancelled. An empty text is still an answer and goes to parseDate
            // like any other.
            if (!answer)
                return { PeriodOutcome::Abandoned, {}, {} };
            if (const std::optional<QDate> date = platform::parseDate(*answer)) {
                dates.push_back(*date);
                break;
            }
            // Called before the proposal changes, so the callback receives the question as it was
            // put, not the rejected text.
            tellInvalid(question);
            // The user can correct what was typed instead of starting again from the server's
            // date.
            question.proposed = *answer;
        }
    }
    // The list of questions was not empty, so a first date exists.
    const QDate start = dates.front();
    // The cut-off entry gives one date and its period runs to the server's day: a cut-off on the
    // 10th with the server on the 15th covers the 10th to the 15th.
    const QDate end = dates.size() > 1 ? dates[1] : serverDate;
    // Equal dates pass as a period of one day. A cut-off later than the server's date is refused
    // here as well, and the rejected pair is returned so the caller can show it.
    if (start > end)
        return { PeriodOutcome::StartAfterEnd, start, end };
    // The two members are written only here, together, once nothing can refuse the period any
    // more.
    m_start = start;
    m_end = end;
    return { PeriodOutcome::Accepted, start, end };
}

} // namespace shell
