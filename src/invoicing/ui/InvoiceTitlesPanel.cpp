/*
 * Shows the receivable titles of one invoice, raises them again on request and edits one title at
 * a time. showInvoice picks the invoice, while setPaymentChoice and setInvoiceClosed supply the
 * client, the payment form and the lock that later actions read. A successful generation or save
 * reloads the list, which also compares the titles with the invoice's bill, and then emits
 * titlesChanged. A stale refusal takes the same reload through showStored, so the panel ends up
 * showing what is stored.
 */
#include "invoicing/ui/InvoiceTitlesPanel.h"

#include "invoicing/InvoiceTitles.h"

#include "finance/TitleWriter.h"

#include "common/AuditStamp.h"
#include "common/InvoiceBill.h"
#include "common/Session.h"
#include "platform/data/DatabaseError.h"
#include "platform/text/DateText.h"
#include "platform/text/NumberFormat.h"
#include "platform/widgets/ActionButton.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"

#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace invoicing {

using namespace Qt::StringLiterals;

namespace {

// Built anew for each write, so the company and audit stamp are those of the session at that
// moment.
finance::TitleAuthor sessionAuthor()
{
    return { common::currentSession().login.ID_EMPRESA_LOGADA, common::AuditStamp::fromSession() };
}

qint64 company()
{
    return common::currentSession().login.ID_EMPRESA_LOGADA;
}

QLineEdit* addBox(QWidget* parent, QFormLayout* form, const QString& name, const QString& caption)
{
    // The form joins the editor's layout only after its rows are added, so the box gets its parent
    // here.
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    form->addRow(caption, box);
    return box;
}

} // namespace

InvoiceTitlesPanel::InvoiceTitlesPanel(platform::Database& db, QWidget* parent)
    : QWidget(parent)
    , m_db(db)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(u"Contas a Receber"_s, this));
    top->addStretch();
    m_generate = platform::makeActionButton(this, u"cmd_Gerar_Contas"_s, platform::ButtonAction::Edit, u"EDITAR"_s);
    top->addWidget(m_generate);
    layout->addLayout(top);

    m_list = new platform::ListView(this);
    m_list->setObjectName(u"LstV_CReceber"_s);
    // Hidden column that repeats the title's id. The click handlers do not read its text: they use
    // the row key set in CARREGA_LISTVIEW_FATURAS_FINANCEIRO.
    m_list->addColumn(u"ID_C_PAGAR_RECEBER"_s, 0);
    m_list->addColumn(u"Título"_s, 120, Qt::AlignLeft);
    m_list->addColumn(u"Vencimento"_s, 90, Qt::AlignLeft);
    m_list->addColumn(u"Valor"_s, 100, Qt::AlignRight);
    m_list->setColumnHidden(0, true);
    layout->addWidget(m_list);

    m_againstBill = new QLabel(this);
    m_againstBill->setObjectName(u"lbl_Titulos_Fatura"_s);
    m_againstBill->setWordWrap(true);
    m_againstBill->setStyleSheet(u"color: red; font-weight: bold"_s);
    m_againstBill->hide();
    layout->addWidget(m_againstBill);

    m_editor = new QFrame(this);
    m_editor->setObjectName(u"Frame_CReceber"_s);
    m_editor->setFrameShape(QFrame::StyledPanel);
    auto* editorLayout = new QHBoxLayout(m_editor);
    auto* form = new QFormLayout;
    m_titulo = addBox(m_editor, form, u"txt_titulo_CReceber"_s, u"Título"_s);
    m_vencimento = addBox(m_editor, form, u"txt_VencimentoCReceber"_s, u"Vencimento"_s);
    m_valor = addBox(m_editor, form, u"txt_ValorCReceber"_s, u"Valor"_s);
    editorLayout->addLayout(form);
    auto* confirm = platform::makeSaveButton(m_editor, u"cmd_ConfirmaCReceber"_s, u"CONFIRMAR"_s, platform::ButtonAction::Confirm);
    auto* back = platform::makeActionButton(m_editor, u"cmd_fechar_Mov_CReceber"_s, platform::ButtonAction::Back, u"VOLTAR"_s);
    editorLayout->addWidget(confirm);
    editorLayout->addWidget(back);
    m_editor->hide();
    layout->addWidget(m_editor);

    connect(m_generate, &QPushButton::clicked, this, [this] { generateTitles(); });
    connect(m_list, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        // A single click only remembers the title; the double click below also opens it. An
        // invalid index gives 0, which openEditor turns away.
        m_selectedTitle = index.isValid() ? m_list->key(index.row()) : 0;
    });
    connect(m_list, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        m_selectedTitle = index.isValid() ? m_list->key(index.row()) : 0;
        openEditor();
    });
    connect(confirm, &QPushButton::clicked, this, &InvoiceTitlesPanel::saveEditor);
    connect(back, &QPushButton::clicked, this, [this] {
        m_selectedTitle = 0;
        closeEditor();
    });
    // Comes last because it enables the button and the list, which must exist by now.
    setInvoiceClosed(false);
}

void InvoiceTitlesPanel::showInvoice(qint64 idNotaFiscalSaida)
{
    // Another invoice's titles are only shown; the same one's again are followed.
    if (idNotaFiscalSaida != m_invoice)
        m_checkedInvoice = 0;
    // Set before the reload, which reads m_invoice. The selection goes back to 0 because it may
    // belong to the invoice shown before.
    m_invoice = idNotaFiscalSaida;
    m_selectedTitle = 0;
    closeEditor();
    CARREGA_LISTVIEW_FATURAS_FINANCEIRO();
}

// Only stores the choice; titles already raised do not change. generateTitles passes on whatever
// was set last, so call this before it when the client or payment form changes.
void InvoiceTitlesPanel::setPaymentChoice(qint64 idFormaPgto, qint64 idCliente)
{
    m_formaPgto = idFormaPgto;
    m_cliente = idCliente;
}

void InvoiceTitlesPanel::setInvoiceClosed(bool closed)
{
    m_closed = closed;
    m_generate->setEnabled(!closed);
    m_list->setEnabled(!closed);
    // Closing the invoice discards whatever was typed in an open title.
    if (closed)
        closeEditor();
}

// Returns Kept when the user declines, Refused for a closed invoice or a rule that says no, and
// Failed for a database error. The button drops the result, as the user has been told by then.
TitleRunOutcome InvoiceTitlesPanel::generateTitles()
{
    // The button is disabled on a closed invoice, but the method can also be called directly.
    if (m_closed)
        return TitleRunOutcome::Refused;
    try {
        const InvoiceTitlesState state = invoiceTitlesState(m_db, company(), m_invoice);
        if (state.handEdited)
            platform::tell(u"As Contas a Receber foram personalizadas."_s, u"ATENÇÃO"_s, platform::MessageIcon::Information);
        // The question is put only when live titles exist, and any answer but Yes keeps them. The
        // notice about hand-edited titles comes first, so the user knows what recreating would
        // replace.
        if (state.liveTitles && platform::askYesNo(u"Deseja recriar os Títulos?"_s, u"RECRIANDO TÍTULOS"_s) != platform::DialogAnswer::Yes)
            return TitleRunOutcome::Kept;
        const auto keys = GERAR_CONTAS_RECEBER(m_db, sessionAuthor(),
            { m_invoice, m_cliente, m_formaPgto, QDate::currentDate() });
        // The list is reloaded before the signal, so whoever receives it finds the new titles and
        // the new comparison already on the panel.
        CARREGA_LISTVIEW_FATURAS_FINANCEIRO();
        emit titlesChanged(m_invoice);
        // A run that raises no title still counts as Generated and still emits the signal; only
        // the message is left out.
        if (!keys.empty())
            platform::tell(QString::fromUtf8(kTitlesGeneratedMessage), u"Contas a Receber"_s, platform::MessageIcon::Information);
        return TitleRunOutcome::Generated;
    } catch (const StaleTitleError& refusal) {
        platform::tellError(QString::fromUtf8(refusal.what()), u"ERRO"_s);
        // Of the refusals, only this one reloads: the stored titles are no longer the ones shown.
        // The other handlers leave the list as it is.
        showStored();
        return TitleRunOutcome::Refused;
    } catch (const finance::TitleError& refusal) {
        platform::tellError(QString::fromUtf8(refusal.what()), u"ERRO"_s);
        return TitleRunOutcome::Refused;
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"Os Títulos não foram gerados."_s, error.userText());
        return TitleRunOutcome::Failed;
    }
}

void InvoiceTitlesPanel::CARREGA_LISTVIEW_FATURAS_FINANCEIRO()
{
    // Cleared before reading, so an invoice with id 0 or a failed read leaves an empty list and
    // not another invoice's titles.
    m_list->clear();
    if (m_invoice == 0) {
        m_againstBill->hide();
        return;
    }
    try {
        std::vector<platform::ListRow> rows;
        // The first argument is the row's key, which the click handlers read back as the title to
        // open.
        for (const InvoiceTitleLine& line : invoiceTitleLines(m_db, company(), m_invoice))
            rows.push_back(platform::ListRow::of(line.id, { QString::number(line.id), line.titulo, platform::formatDate(line.vencimento),
                platform::formatNumber(line.valor, u"###,##0.00") }));
        m_list->appendRows(std::move(rows));
        showAgainstBill();
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"Os Títulos da Nota Fiscal não foram carregados."_s, error.userText());
    }
}

// The titles against the bill the NF-e carries; told once when a change on the invoice shown (an
// item, the header, a title by hand) makes them stop adding up, and kept on the page until they
// are raised again.
void InvoiceTitlesPanel::showAgainstBill()
{
    // A closed invoice is not compared and counts as adding up. This runs only when the list
    // loads, so setInvoiceClosed should come before showInvoice for the label to match.
    const QString disagreement = m_invoice > 0 && !m_closed ? common::titlesAgainstBill(m_db, company(), m_invoice).disagreement() : QString();
    const bool addsUp = disagreement.isEmpty();
    const QString text = addsUp ? QString() : disagreement + u" Recrie os Títulos (EDITAR) antes de gerar a NF-e."_s;
    m_againstBill->setText(text);
    m_againstBill->setVisible(!addsUp);
    // Say invoice 7 is opened: m_checkedInvoice is 0, so even a disagreement only shows the label.
    // If it adds up, and an item change then breaks that, the next load sees 7 == 7 with m_addedUp
    // true and tells the user. The load after that finds m_addedUp false and stays quiet.
    const bool stoppedAddingUp = m_checkedInvoice == m_invoice && m_addedUp && !addsUp;
    m_checkedInvoice = m_invoice;
    m_addedUp = addsUp;
    if (stoppedAddingUp)
        platform::tell(text, u"ATENÇÃO"_s, platform::MessageIcon::Exclamation);
}

void InvoiceTitlesPanel::openEditor()
{
    if (m_selectedTitle == 0 || m_closed)
        return;
    // Emptied before the read, so a failed one leaves no texts of an earlier title in the boxes.
    LIMPA_TEXT_MOVIEMNTO_FATURA();
    try {
        const auto texts = CARREGA_MOVIEMNTO_CRECEBER_EDITANDO(m_db, company(), m_selectedTitle);
        if (!texts) {
            platform::tellError(QString::fromUtf8(finance::kTitleNotFoundMessage));
            return;
        }
        m_titulo->setText(texts->titulo);
        m_vencimento->setText(texts->vencimento);
        m_valor->setText(texts->valor);
        // The title as it was read, handed back by saveEditor so that the save can refuse if the
        // stored one has changed since.
        m_loadedTitle = texts->loaded;
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"O Título não foi lido."_s, error.userText());
        return;
    }
    // Set only once the read has succeeded. saveEditor writes this id and not the selection, and
    // does nothing while it is 0.
    m_editingTitle = m_selectedTitle;
    // The list stays locked while a title is open, so the save writes the title that was opened.
    m_list->setEnabled(false);
    m_generate->setEnabled(false);
    m_editor->show();
    m_titulo->setFocus();
}

void InvoiceTitlesPanel::saveEditor()
{
    if (m_editingTitle == 0)
        return;
    try {
        // The texts go over as typed, and what is wrong with them comes back as an exception.
        SALVAR_MOVIMENTO_CRECEBER(m_db, sessionAuthor(), m_editingTitle,
                                  { m_titulo->text(), m_vencimento->text(), m_valor->text(), m_loadedTitle });
    } catch (const StaleTitleError& refusal) {
        platform::tellError(QString::fromUtf8(refusal.what()));
        showStored();
        return;
    } catch (const finance::TitleError& refusal) {
        platform::tellError(QString::fromUtf8(refusal.what()));
        // The editor stays open with the typed texts, so the user can correct them and confirm
        // again. The database failure below does the same, while the stale case above closes it.
        return;
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"O Título não foi salvo."_s, error.userText());
        return;
    }
    // Reached only after a successful save. Closing first unlocks the list and the button before
    // the reload.
    closeEditor();
    CARREGA_LISTVIEW_FATURAS_FINANCEIRO();
    emit titlesChanged(m_invoice);
}

// Another workstation got there first: the editor closes and the window shows what it left.
void InvoiceTitlesPanel::showStored()
{
    closeEditor();
    CARREGA_LISTVIEW_FATURAS_FINANCEIRO();
    emit titlesChanged(m_invoice);
}

// Can be called with no title open, as showInvoice does. The list and button come back only if the
// invoice is not closed, and the selection is left to the caller.
void InvoiceTitlesPanel::closeEditor()
{
    LIMPA_TEXT_MOVIEMNTO_FATURA();
    m_editingTitle = 0;
    m_editor->hide();
    m_list->setEnabled(!m_closed);
    m_generate->setEnabled(!m_closed);
}

// Empties the three boxes only; m_editingTitle and m_loadedTitle keep their values.
void InvoiceTitlesPanel::LIMPA_TEXT_MOVIEMNTO_FATURA()
{
    m_titulo->clear();
    m_vencimento->clear();
    m_valor->clear();
}

} // namespace invoicing
