// The quotation window's "Itens" and "Follow-Up" pages: the line frame and the follow-up frame
// follow the open quotation, the line frame takes the header's defaults for new lines, and the
// header's totals follow every change of lines. The header's bulk actions (general discount,
// default term, approve or decline all) run here, and the follow-up agenda opens a quotation.
#include "sales/ui/Form_Orcamento.h"

#include "common/AuditStamp.h"
#include "platform/data/DatabaseError.h"
#include "platform/widgets/DialogService.h"
#include "sales/QuotationLinePrice.h"
#include "sales/QuotationTotals.h"
#include "sales/ui/Frame_FollowUp.h"
#include "sales/ui/Frame_ItemCotacao.h"
#include "sales/ui/SalesWindowSupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>

namespace sales {

using namespace Qt::StringLiterals;
using namespace window_support;

void Form_Orcamento::connectLines()
{
    m_lines = new Frame_ItemCotacao;
    m_itensHost->layout()->addWidget(m_lines);
    m_followUps = new Frame_FollowUp;
    m_followUpHost->layout()->addWidget(m_followUps);
    connect(this, &Form_Orcamento::orcamentoAberto, m_followUps, &Frame_FollowUp::setQuotation);

    connect(this, &Form_Orcamento::orcamentoAberto, m_lines, [this](qint64 id) {
        m_lines->setLineDefaults(m_txtDescontoGeral->text(), m_txtPrazoEntregaPadrao->text(), m_chkDiasUteisPadrao->isChecked());
        m_lines->setQuotation(id);
    });
    connect(m_lines, &Frame_ItemCotacao::linesChanged, this, &Form_Orcamento::CARREGA_TOTAIS_CABECALHO);
    // A line stored (or the lines reloaded) leaves nothing typed to lose in the line panel.
    connect(m_lines, &Frame_ItemCotacao::linesChanged, this, [this] { markSaved(m_lines); });
    // While a line is open the header stays as it is.
    connect(m_lines, &Frame_ItemCotacao::editingChanged, this, [this](bool editing) {
        for (const QString& name : { u"cmd_SalvarOrcamento"_s, u"cmd_fechar_registro"_s })
            findChild<QPushButton*>(name)->setEnabled(!editing);
        // A line closed was saved or dropped with its own buttons.
        if (editing)
            return;
        markSaved(m_lines);
        for (QWidget* total : std::initializer_list<QWidget*> { m_lblValorTotal, m_txtTotalOrcamento, m_lblValores })
            total->show();
        CARREGA_TOTAIS_CABECALHO();
    });
    // The quotation's total is out of date while a line is edited: hidden meanwhile.
    connect(m_lines, &Frame_ItemCotacao::lineOpened, this, [this](bool stored) {
        m_lblValorTotal->hide();
        m_txtTotalOrcamento->hide();
        if (!stored)
            m_lblValores->hide();
    });

    connect(this, &Form_Orcamento::descontoGeralConfirmado, this,
        [this](qint64 id) { runOnLines(u"O desconto não foi aplicado aos itens."_s, [&](const common::AuditStamp& stamp) {
            ATUALIZAR_VALORES_COM_BASE_DESCONTO(database(), empresa(), id, stamp);
        }); });
    connect(this, &Form_Orcamento::prazoPadraoAlterado, this, [this](qint64 id) {
        const auto dias = parsePrazoEntrega(m_txtPrazoEntregaPadrao->text());
        if (!dias)
            return; // the header save refused it already
        runOnLines(u"O prazo de entrega não foi levado aos itens."_s, [&](const common::AuditStamp& stamp) {
            PROPAGAR_PRAZO_ENTREGA_TODOS_OS_ITENS(database(), empresa(), id, *dias, m_chkDiasUteisPadrao->isChecked(), stamp);
        });
    });
    connect(this, &Form_Orcamento::aprovarTodosItens, this, [this](qint64 id) {
        runOnLines(u"Os itens não foram aprovados."_s,
            [&](const common::AuditStamp& stamp) { APROVAR_TODOS_ITENS_ORCAMENTO(database(), empresa(), id, stamp); });
    });
    connect(this, &Form_Orcamento::declinarTodosItens, this, [this](qint64 id) {
        runOnLines(u"Os itens não foram declinados."_s,
            [&](const common::AuditStamp& stamp) { DECLINAR_TODOS_ITENS_ORCAMENTO(database(), empresa(), id, stamp); });
    });
}

void Form_Orcamento::runOnLines(const QString& failure, const std::function<void(const common::AuditStamp&)>& work)
{
    if (ID_ORCAMENTO_ATUAL <= 0)
        return;
    try {
        work(common::AuditStamp::fromSession());
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(failure, error.userText());
    }
    m_lines->CARREGA_LISTVIEW_ORCAMENTOS_ITEM();
    CARREGA_TOTAIS_CABECALHO();
}

void Form_Orcamento::openQuotation(qint64 idOrcamento)
{
    ABRIR_ORCAMENTO(idOrcamento);
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        frame->showNormal();
        frame->raise();
        frame->setFocus();
    }
    raise();
    activateWindow();
}

} // namespace sales
