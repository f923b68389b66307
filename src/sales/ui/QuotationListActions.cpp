/*
 * Puts the clerk's questions in front of the routines that delete, copy and export a quotation,
 * and turns their results and failures into messages. The three that change data take the same
 * path: ESCOLHIDO refuses a missing choice, a dialog asks for consent, and for the export a base
 * date, then the routine runs with the session's audit stamp. A false from EXCLUIR or
 * EXPORTAR_PEDIDO_VENDA covers a cancelled dialog as well as a failure. IMPRIMIR and
 * OBSERVACAO_COM_TERMO ask nothing and pass their arguments on to shared routines.
 */
#include "sales/ui/QuotationListActions.h"

#include "common/AuditStamp.h"
#include "common/LookupKinds.h"
#include "common/LookupRoutinesFiscal.h"
#include "common/ui/AttemptStep.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/TypedValue.h"
#include "platform/text/DateText.h"
#include "platform/widgets/DialogService.h"
#include "sales/QuotationCopy.h"
#include "sales/QuotationHeaders.h"
#include "sales/QuotationMigration.h"
#include "sales/QuotationRowLock.h"
#include "sales/ui/SalesWindowSupport.h"
#include "common/ui/desk/Reports.h"

namespace sales::quotation_actions {

using namespace Qt::StringLiterals;
using namespace window_support;

bool ESCOLHIDO(qint64 idOrcamento)
{
    if (idOrcamento > 0)
        return true;
    platform::tellError(u"Selecione um Orçamento."_s);
    return false;
}

bool EXCLUIR(qint64 idOrcamento)
{
    if (!ESCOLHIDO(idOrcamento))
        return false;
    const QString question = u"Orçamento : "_s + QString::number(idOrcamento) + u"\n\nAtenção!! Deseja realmente Excluir esse Orçamento?"_s;
    if (platform::askYesNo(question, u"EXCLUINDO"_s) != platform::DialogAnswer::Yes)
        return false;
    try {
        // A false from the routine is told as a quotation deleted elsewhere, while a database
        // error is told with its own text. Both fall through to the final false, so the caller
        // cannot tell them apart.
        if (QuotationHeaders(database(), empresa()).EXCLUIR_ORCAMENTO(idOrcamento, common::AuditStamp::fromSession()))
            return true;
        platform::tell(orcamentoDocument(empresa(), idOrcamento).deletedElsewhere(), u"ATENÇÃO."_s, platform::MessageIcon::Exclamation);
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"O Orçamento não foi excluído."_s, error.userText());
    }
    return false;
}

void DUPLICAR(qint64 idOrcamento)
{
    if (!ESCOLHIDO(idOrcamento))
        return;
    const QString question = u"Deseja criar uma Cópia do Orçamento [%1] ?"_s.arg(idOrcamento);
    if (platform::askYesNo(question, u"Duplicando..."_s) != platform::DialogAnswer::Yes)
        return;
    // The success message depends on attempt returning true, so a failed copy gets only the
    // failure text. The routine's own result is discarded.
    if (common::attempt(u"O Orçamento não foi duplicado; nenhuma cópia foi gravada."_s,
            [&] { (void)DUPLICAR_ORCAMENTO(database(), common::AuditStamp::fromSession(), empresa(), idOrcamento); }))
        platform::tell(duplicatedMessage(idOrcamento), u"Duplicado."_s, platform::MessageIcon::Information);
}

bool EXPORTAR_PEDIDO_VENDA(qint64 idOrcamento)
{
    if (!ESCOLHIDO(idOrcamento))
        return false;
    qint64 nPedidoVendaLido = 0;
    try {
        // Checked before the date is asked, so the clerk does not fill in a dialog for a quotation
        // with nothing to export. The migration can still answer NothingApproved, as approvals may
        // change while the dialog is open.
        if (!VERIFICAR_ITENS_APROVADOS_ORCAMENTO_COM_IDITEM(database(), empresa(), idOrcamento)) {
            platform::tellError(nothingApprovedMessage());
            return false;
        }
        // What the export must still find when it marks the quotation, after the question.
        const auto header = QuotationHeaders(database(), empresa()).carregar(idOrcamento);
        if (!header) {
            platform::tell(orcamentoDocument(empresa(), idOrcamento).deletedElsewhere(), u"ATENÇÃO."_s, platform::MessageIcon::Exclamation);
            return false;
        }
        // The order number read here goes into the migration as the value it expects to find. If
        // it is 0 now and another station exports the quotation while the date dialog is open, the
        // stored number no longer matches and the outcome is ExportedMeanwhile.
        nPedidoVendaLido = header->int64(u"N_Pedido_Venda"_s);
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"O Orçamento não pôde ser lido."_s, error.userText());
        return false;
    }
    const auto answer = platform::dialogs().input({ u"Adicione uma Data Base para ser calculado o prazo de entrega."_s,
        u"Data Base para o Prazo de Entrega..."_s, session().dataServidorText() });
    // A cancelled dialog ends the export without a message; text that does not parse as a date is
    // refused with one.
    if (!answer)
        return false;
    const auto DATA_BASE_PRAZO = platform::parseDate(*answer);
    if (!DATA_BASE_PRAZO) {
        platform::tellError(u"Adicione uma data do tipo DD/MM/AAAA no Prazo de Entrega."_s);
        return false;
    }
    MigrationResult result;
    try {
        result = MIGRAR_ORCAMENTO_PARA_PEDIDO_VENDA(
            database(), common::AuditStamp::fromSession(), empresa(), idOrcamento, nPedidoVendaLido, *DATA_BASE_PRAZO);
    } catch (const platform::TypedValueRefusal& refused) {
        platform::tellError(refused.message());
        return false;
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"O Pedido de Venda não foi gerado; nada foi gravado."_s, error.userText());
        return false;
    }
    // Only Migrated gives true; the other outcomes tell their reason and break to the shared
    // false. Unregistered lines do not undo the order: with two of them the clerk sees two
    // messages and the result is still true.
    switch (result.outcome) {
    case MigrationOutcome::Migrated:
        for (const QString& descricao : result.linhasNaoCadastradas)
            platform::tellError(lineNotRegisteredMessage(descricao));
        return true;
    case MigrationOutcome::NothingApproved:
        platform::tellError(nothingApprovedMessage());
        break;
    case MigrationOutcome::NotFound:
        platform::tell(orcamentoDocument(empresa(), idOrcamento).deletedElsewhere(), u"ATENÇÃO."_s, platform::MessageIcon::Exclamation);
        break;
    case MigrationOutcome::ExportedMeanwhile:
        platform::tellError(u"Este Orçamento acabou de ser exportado para um Pedido de Venda em outra estação. "
                            u"Nada foi gravado: atualize a lista e confira antes de exportar de novo."_s);
        break;
    }
    return false;
}

void IMPRIMIR(const QString& key, qint64 idDocumento)
{
    // The id is handed over as a double, which holds whole numbers exactly up to 2^53.
    const auto id = static_cast<double>(idDocumento);
    desk::IMPRIMIR_RELATORIO(key, {}, {}, false, {}, id, 0, false, id, false);
}

QString OBSERVACAO_COM_TERMO(const QString& observacoes, const QString& termo)
{
    // The remark's name is first resolved to its id, and the id to its description. The separator
    // is added in any case, so empty observations give a text that begins with it.
    platform::Database& db = database();
    return observacoes + u" / "_s + common::RETORNA_TERMO_FISCAL(db, common::RETORNA_ID_TERMO_FISCAL(db, termo), common::kTermoFiscalDescricao);
}

} // namespace sales::quotation_actions
