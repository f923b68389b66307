/*
 * Lists the payable titles of one invoice, has new ones generated, and edits the due date and
 * value of one title at a time. The owning window hands in the invoice through showInvoice and the
 * supplier and payment terms through setPaymentChoice; the panel holds these ids until the
 * generate button needs them. A click loads the current row into the boxes of the hidden frame,
 * and a double click also shows that frame. While it is open, m_editingTitle is nonzero and the
 * list and generate button are disabled; closeFrame ends that state.
 */
#include "purchasing/ui/ReceiptTitlesPanel.h"

#include "purchasing/ReceiptTitles.h"
#include "purchasing/ui/PurchasingWindowSupport.h"

#include "finance/TitleWriter.h"
#include "platform/data/DatabaseError.h"
#include "platform/text/DateText.h"
#include "platform/text/NumberFormat.h"
#include "platform/widgets/ActionButton.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"

#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace purchasing {

using namespace Qt::StringLiterals;

ReceiptTitlesPanel::ReceiptTitlesPanel(platform::Database& db, QWidget* parent)
    : QWidget(parent)
    , m_db(db)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_generate = platform::makeActionButton(this, u"cmd_gerar_financeiro"_s, platform::ButtonAction::Edit,
        u"Gerar Movimento Financeiro"_s, platform::ButtonText::Shown);
    layout->addWidget(m_generate, 0, Qt::AlignLeft);

    m_list = new platform::ListView(this);
    m_list->setObjectName(u"lstv_Financeiro"_s);
    m_list->addColumn(u"ID"_s, 0);
    m_list->addColumn(u"Vencimento"_s, 110, Qt::AlignLeft);
    m_list->addColumn(u"Valor"_s, 120, Qt::AlignRight);
    m_list->setColumnHidden(0, true);
    layout->addWidget(m_list);

    m_frame = new QFrame(this);
    m_frame->setObjectName(u"Frame_Financeiro"_s);
    m_frame->setFrameShape(QFrame::StyledPanel);
    auto* frameLayout = new QHBoxLayout(m_frame);
    auto* form = new QFormLayout;
    m_vencimento = new QLineEdit(m_frame);
    m_vencimento->setObjectName(u"txt_Vencimento"_s);
    form->addRow(u"Vencimento"_s, m_vencimento);
    m_valor = new QLineEdit(m_frame);
    m_valor->setObjectName(u"txt_ValorParcela"_s);
    form->addRow(u"Valor"_s, m_valor);
    frameLayout->addLayout(form);
    auto* confirm = platform::makeSaveButton(m_frame, u"cmd_AlteracaoTitulo"_s, u"CONFIRMAR"_s, platform::ButtonAction::Confirm);
    frameLayout->addWidget(confirm);
    m_frame->hide();
    layout->addWidget(m_frame);

    connect(m_generate, &QPushButton::clicked, this, &ReceiptTitlesPanel::cmd_gerar_financeiro_Click);
    // Qt sends clicked before doubleClicked, so a double click loads the title twice. The second
    // load means openFrame works from the row that is current at that moment.
    connect(m_list, &QAbstractItemView::clicked, this, [this] { selectTitle(); });
    connect(m_list, &QAbstractItemView::doubleClicked, this, [this] {
        selectTitle();
        openFrame();
    });
    connect(confirm, &QPushButton::clicked, this, &ReceiptTitlesPanel::cmd_AlteracaoTitulo_Click);
}

void ReceiptTitlesPanel::showInvoice(qint64 idNotaFiscalEntrada)
{
    m_invoice = idNotaFiscalEntrada;
    // Drops an edit still open on the previous invoice, so its title can't be confirmed while
    // another invoice is listed.
    closeFrame();
    CARREGA_LISTVIEW_FATURAS_FINANCEIRO();
}

void ReceiptTitlesPanel::setPaymentChoice(qint64 idFormaPgto, qint64 idFornecedor)
{
    m_formaPgto = idFormaPgto;
    m_fornecedor = idFornecedor;
}

void ReceiptTitlesPanel::cmd_gerar_financeiro_Click()
{
    try {
        // An empty result means no title was made, and nothingToBillMessage then supplies the
        // reason. If the call throws, the reload is skipped and the list stays as it was.
        const auto keys
            = GERAR_CONTAS_PAGAR(m_db, window_support::receiptAuthor(), { m_invoice, m_fornecedor, m_formaPgto, QDate::currentDate() });
        CARREGA_LISTVIEW_FATURAS_FINANCEIRO();
        if (!keys.empty())
            platform::tell(QString::fromUtf8(kPayablesGeneratedMessage), u"Contas a Receber"_s, platform::MessageIcon::Information);
        else
            platform::tell(nothingToBillMessage(m_db, window_support::empresa(), m_invoice), u"Atenção"_s, platform::MessageIcon::Exclamation);
    } catch (const finance::TitleError& refusal) {
        platform::tellError(QString::fromUtf8(refusal.what()), u"ERRO"_s);
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"Os Títulos não foram gerados."_s, error.userText());
    }
}

void ReceiptTitlesPanel::CARREGA_LISTVIEW_FATURAS_FINANCEIRO()
{
    // Emptied first, so that with no invoice (0) or after a failed read no titles of an earlier
    // invoice remain. Rows are appended after the loop, so an exception in it adds none.
    m_list->clear();
    if (m_invoice == 0)
        return;
    try {
        std::vector<platform::ListRow> rows;
        // The id is also the row's key, which selectTitle gets back through currentKey.
        for (const PayableLine& line : payableLines(m_db, window_support::empresa(), m_invoice))
            rows.push_back(platform::ListRow::of(line.id, { QString::number(line.id), platform::formatDate(line.vencimento),
                platform::formatNumber(line.valor, u"###,##0.00") }));
        m_list->appendRows(std::move(rows));
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"Os Títulos da Nota Fiscal não foram carregados."_s, error.userText());
    }
}

void ReceiptTitlesPanel::selectTitle()
{
    m_selectedTitle = m_list->currentKey();
    // An open frame keeps what was typed: loading here would replace the boxes and m_loadedTitle
    // in the middle of an edit.
    if (m_editingTitle != 0)
        return;
    // Cleared before the read, so that no selection, a title not found or a failed read leaves
    // nothing of the title shown before.
    m_vencimento->clear();
    m_valor->clear();
    m_loadedTitle = {};
    if (m_selectedTitle == 0)
        return;
    try {
        if (const auto texts = CARREGA_DADOS_MOVIMENTO(m_db, window_support::empresa(), m_selectedTitle)) {
            m_vencimento->setText(texts->vencimento);
            m_valor->setText(texts->valor);
            m_loadedTitle = texts->loaded;
        }
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"O Título não foi lido."_s, error.userText());
    }
}

void ReceiptTitlesPanel::openFrame()
{
    if (m_selectedTitle == 0)
        return;
    // The save uses this copy and not m_selectedTitle, which selectTitle updates even while the
    // frame is open.
    m_editingTitle = m_selectedTitle;
    m_list->setEnabled(false);
    m_generate->setEnabled(false);
    m_frame->show();
    m_vencimento->setFocus();
}

void ReceiptTitlesPanel::cmd_AlteracaoTitulo_Click()
{
    if (m_editingTitle == 0)
        return;
    try {
        // m_loadedTitle is the record as selectTitle read it, passed along for the comparison.
        // Only TitleChangedElsewhere closes the frame; the other failures return with
        // m_editingTitle and the typed text in place, so the user can correct them and confirm
        // again.
        SALVAR_DADOS_MOVIMENTO(m_db, window_support::receiptAuthor(), m_editingTitle,
                               { m_vencimento->text(), m_valor->text(), m_loadedTitle });
    } catch (const finance::TitleChangedElsewhere& refusal) {
        platform::tellError(QString::fromUtf8(refusal.what()));
        showStored();
        return;
    } catch (const finance::TitleError& refusal) {
        platform::tellError(QString::fromUtf8(refusal.what()));
        return;
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"O Título não foi salvo."_s, error.userText());
        return;
    }
    closeFrame();
    CARREGA_LISTVIEW_FATURAS_FINANCEIRO();
}

// Another workstation got there first: the frame closes and the list shows what it left.
void ReceiptTitlesPanel::showStored()
{
    // Has to come first: selectTitle returns early while m_editingTitle is nonzero, and the boxes
    // and m_loadedTitle would not be read again.
    closeFrame();
    CARREGA_LISTVIEW_FATURAS_FINANCEIRO();
    selectTitle();
}

// Undoes openFrame however the edit ended. It may run with no frame open, as showInvoice calls it
// each time.
void ReceiptTitlesPanel::closeFrame()
{
    m_editingTitle = 0;
    m_vencimento->clear();
    m_valor->clear();
    m_frame->hide();
    m_list->setEnabled(true);
    m_generate->setEnabled(true);
}

} // namespace purchasing
