/*
 * Lets the user cancel the invoice on screen from one row: a reason box, a button that unlocks it
 * and a button that cancels. showInvoice loads the id, the two state flags and the reason, and
 * from then on each change of the text decides whether the cancel button is enabled. cancelInvoice
 * asks, runs the header check and hands the reason and the header save to CANCELAR_NOTA_FISCAL;
 * the outcome reaches the window through signals. Until showInvoice gives an id above 0, nothing
 * can be cancelled.
 */
#include "invoicing/ui/InvoiceCancellationPanel.h"

#include "platform/widgets/AwaitedOutcome.h"
#include "invoicing/InvoiceCancellation.h"

#include "common/Session.h"
#include "platform/data/DatabaseError.h"
#include "platform/widgets/ActionButton.h"
#include "platform/widgets/DialogService.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace invoicing {

using namespace Qt::StringLiterals;

InvoiceCancellationPanel::InvoiceCancellationPanel(platform::Database& db, QWidget* parent)
    : QWidget(parent)
    , m_db(db)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QString::fromUtf8(kReasonCaption), this));
    m_reason = new QLineEdit(this);
    m_reason->setObjectName(u"txt_Motivo_Cancelamento"_s);
    m_reason->setEnabled(false);
    layout->addWidget(m_reason, 1);
    m_unlock = platform::makeActionButton(this, u"cmd_HabilitarCancelamento"_s, platform::ButtonAction::Edit,
        u"EDITAR - PERMITIR O CANCELAMENTO"_s);
    m_cancel = platform::makeActionButton(this, u"Cmd_CancelarNFe"_s, platform::ButtonAction::Cancel, u"CANCELAR"_s);
    m_cancel->setEnabled(false);
    layout->addWidget(m_unlock);
    layout->addWidget(m_cancel);

    connect(m_unlock, &QPushButton::clicked, this, [this] {
        m_reason->setEnabled(true);
        m_reason->setFocus();
    });
    connect(m_reason, &QLineEdit::textChanged, this, &InvoiceCancellationPanel::applyReasonRule);
    connect(m_cancel, &QPushButton::clicked, this, &InvoiceCancellationPanel::cancelInvoice);
}

void InvoiceCancellationPanel::showInvoice(qint64 idNotaFiscalSaida, bool cancelada, bool devolucao, const QString& motivo)
{
    // The id and both flags are stored before the text is set, because setText can fire
    // applyReasonRule at once and that rule reads all three.
    m_invoice = idNotaFiscalSaida;
    m_cancelada = cancelada;
    m_devolucao = devolucao;
    m_reason->setEnabled(false);
    m_cancel->setEnabled(false);
    m_unlock->setEnabled(idNotaFiscalSaida > 0 && !cancelada);
    m_reason->setText(motivo);
    // QLineEdit emits textChanged only when the text differs, so two invoices with the same reason
    // would skip the rule without this direct call.
    applyReasonRule();
    if (cancelada || devolucao)
        m_cancel->setEnabled(false);
}

void InvoiceCancellationPanel::setHeaderCheck(std::function<bool()> check)
{
    m_headerCheck = std::move(check);
}

void InvoiceCancellationPanel::setHeaderWrite(std::function<void()> write)
{
    m_headerWrite = std::move(write);
}

void InvoiceCancellationPanel::applyReasonRule()
{
    // Leaves the button as showInvoice or cancelInvoice set it, which is disabled, so a change of
    // text cannot bring it back.
    if (m_cancelada || m_devolucao)
        return;
    m_cancel->setEnabled(m_invoice > 0 && reasonAllowsCancellation(m_reason->text()));
}

void InvoiceCancellationPanel::cancelInvoice()
{
    if (platform::dialogs().message({ QString::fromUtf8(kCancelQuestion), QString::fromUtf8(kCancelQuestionTitle),
            platform::MessageIcon::Question, platform::MessageButtons::YesNo, 2 })
        != platform::DialogAnswer::Yes)
        return;
    // The header is checked before anything is put back; a refusal leaves the invoice live.
    if (m_headerCheck && !m_headerCheck())
        return;
    const common::Session& session = common::currentSession();
    try {
        CANCELAR_NOTA_FISCAL(m_db, { session.login.ID_EMPRESA_LOGADA, common::AuditStamp::fromSession() }, m_invoice,
            m_reason->text(), m_headerWrite);
    } catch (const CancellationError& refusal) {
        // m_cancelada is untouched on a refusal, so the panel still offers the cancellation; only
        // a stale refusal is also signalled to the window.
        platform::tellError(QString::fromUtf8(refusal.what()));
        if (refusal.stale())
            emit staleRefusal(m_invoice);
        return;
    } catch (const platform::DatabaseError& error) {
        // The callback below takes its own copy of the id, so it names the invoice that was sent
        // even if showInvoice has replaced m_invoice by the time it runs.
        platform::tellFailure(u"A Nota Fiscal não foi cancelada; nada foi alterado."_s, error.userText());
        // Whether the invoice was cancelled is not known where it was sent: the window shows it
        // as stored once the server says.
        if (error.failure() == platform::DatabaseFailure::OutcomeUnknown)
            platform::showWhatIsStored(this, [this, invoice = m_invoice] { emit staleRefusal(invoice); });
        return;
    }
    // Reached only when the call threw nothing. The flag and the buttons are settled before the
    // signal, so a receiver that asks isCancelled gets true.
    m_cancelada = true;
    m_reason->setEnabled(false);
    m_cancel->setEnabled(false);
    m_unlock->setEnabled(false);
    platform::tell(u"Salvo com Sucesso!"_s, u"SALVANDO"_s, platform::MessageIcon::Information);
    emit invoiceCancelled(m_invoice);
}

} // namespace invoicing
