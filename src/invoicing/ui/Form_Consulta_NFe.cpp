/*
 * Lists the logged company's issued invoices and leads from the list into the invoice window.
 * Typing updates m_pesquisaNFe and reloads the list; clicking a search option reloads it with the
 * text already held. A double-click checks the row against the database before the invoice is
 * opened by its key, because the list may be older than the data. Both ways into the invoice
 * window go through invoiceWindow(), which needs this form to sit in an MDI sub-window.
 */
#include "invoicing/ui/Form_Consulta_NFe.h"

#include "common/Session.h"
#include "common/ui/WindowRoutines.h"
#include "invoicing/IssuedInvoices.h"
#include "invoicing/ui/IssuedInvoiceRows.h"
#include "invoicing/ui/InvoiceWindowHandle.h"
#include "platform/data/DatabaseError.h"
#include "platform/widgets/ActionButton.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/PanelLeaving.h"
#include "common/ui/desk/WindowRegistry.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace invoicing {

using namespace Qt::StringLiterals;

namespace {

// Must match the name the invoice window is registered under in the WindowRegistry.
const QString kInvoiceWindow = u"Form_FATURAMENTO"_s;
const QString kNaoEncontrada = u"Nota Fiscal não encontrada"_s;
// Position of "Nº NFe" in kColumns, counting the two hidden columns before it. Moving that column
// means changing this number too.
constexpr int kNumberColumn = 2;

} // namespace

// The registry is held by reference, so one passed in must outlive this window.
Form_Consulta_NFe::Form_Consulta_NFe(QWidget* parent, desk::WindowRegistry* registry)
    : platform::FormBase(parent)
    , m_registry(registry ? *registry : desk::windowRegistry())
    , m_pesquisa(new QLineEdit(this))
    , m_optRazaoSocial(new QRadioButton(u"Pesquisar por Razão Social"_s, this))
    , m_optCnpj(new QRadioButton(u"Pesquisar por CNPJ"_s, this))
    , m_emitir(platform::makeActionButton(this, u"cmd_Emitir_NFe"_s, platform::ButtonAction::Add,
                                          u"EMITIR NOVA NOTA FISCAL"_s, platform::ButtonText::Shown))
    , m_lista(new platform::ListView(this))
{
    setObjectName(u"Form_Consulta_NFe"_s);
    setWindowTitle(u"Consulta NFe Emitidas"_s);
    setClosesOnEscape(true);

    m_pesquisa->setObjectName(u"txt_pesquisa"_s);
    // A search holds no work a close could lose.
    platform::holdsNoWork(m_pesquisa);
    m_optRazaoSocial->setObjectName(u"opt_razaosocial"_s);
    m_optCnpj->setObjectName(u"opt_cnpj"_s);
    m_optRazaoSocial->setChecked(true);
    m_lista->setObjectName(u"lstv_NFe_Emitidas"_s);

    struct Column {
        const char16_t* caption;
        int width;
        Qt::Alignment alignment;
    };
    static constexpr Qt::Alignment kCentred = Qt::AlignCenter;
    static constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
    static constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
    // A width of 0 marks a column that carries data but is hidden: here positions 0, 1 and 7. The
    // cells are addressed by position, so the order must agree with the rows issuedInvoiceRows
    // delivers.
    static constexpr Column kColumns[] = {
        {u"ID_NFe", 0, kLeft}, {u"ID_EMPRESA", 0, kLeft}, {u"Nº NFe", 80, kCentred}, {u"Dt. Emissão", 90, kCentred},
        {u"Dt. Saída", 90, kCentred}, {u"Cliente", 330, kLeft}, {u"CNPJ", 140, kLeft}, {u"Destino", 0, kLeft},
        {u"Qtd.Itens", 70, kCentred}, {u"Valor NFe", 110, kRight}, {u"Valor Fatura", 110, kRight},
    };
    for (int i = 0; i < static_cast<int>(std::size(kColumns)); ++i) {
        m_lista->addColumn(QString::fromUtf16(kColumns[i].caption), kColumns[i].width, kColumns[i].alignment);
        if (kColumns[i].width == 0)
            m_lista->setColumnHidden(i, true);
    }

    auto* bar = new QHBoxLayout;
    bar->addWidget(m_pesquisa, 1);
    bar->addWidget(m_optRazaoSocial);
    bar->addWidget(m_optCnpj);
    bar->addSpacing(12);
    bar->addWidget(m_emitir);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_lista, 1);

    connect(m_pesquisa, &QLineEdit::textChanged, this, &Form_Consulta_NFe::txt_pesquisa_Change);
    // clicked is used rather than toggled: switching options toggles two buttons, one off and one
    // on, which would read the list twice.
    connect(m_optRazaoSocial, &QRadioButton::clicked, this, &Form_Consulta_NFe::CARREGA_LISTVIEW_NOTASEMITIDAS);
    connect(m_optCnpj, &QRadioButton::clicked, this, &Form_Consulta_NFe::CARREGA_LISTVIEW_NOTASEMITIDAS);
    connect(m_lista, &QAbstractItemView::doubleClicked, this, &Form_Consulta_NFe::lstv_NFe_Emitidas_DblClick);
    connect(m_emitir, &QPushButton::clicked, this, &Form_Consulta_NFe::cmd_Emitir_NFe_Click);

    // The first listing comes last, when the columns exist and an option is checked; m_pesquisaNFe
    // is still empty.
    CARREGA_LISTVIEW_NOTASEMITIDAS();
}

// The visible columns add up to 1020 (80 + 90 + 90 + 330 + 140 + 70 + 110 + 110), which leaves 40
// of the width for margins, frame and scroll bar.
QSize Form_Consulta_NFe::sizeHint() const
{
    return {1060, 520};
}

void Form_Consulta_NFe::CARREGA_LISTVIEW_NOTASEMITIDAS()
{
    // The two options share a parent, so Qt keeps them exclusive, and one is checked from the
    // start. None is the fallback for neither being checked.
    const IssuedInvoiceSearch search = m_optRazaoSocial->isChecked() ? IssuedInvoiceSearch::RazaoSocial
                                       : m_optCnpj->isChecked()       ? IssuedInvoiceSearch::Cnpj
                                                                      : IssuedInvoiceSearch::None;
    try {
        // The first screenful shows at once; the rest is read as it is shown, up to the
        // invoices stored when the listing began.
        m_lista->setSource(issuedInvoiceRows({.company = common::currentSession().login.ID_EMPRESA_LOGADA,
                                              .text = m_pesquisaNFe,
                                              .search = search,
                                              .upToKey = std::nullopt}));
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"Não foi possível listar as Notas Fiscais emitidas."_s, error.userText());
    }
}

// Typing the apostrophe of "D'A" makes removeApostrophes rewrite the box to "DA"; that change
// calls this slot again, which stores "DA" and lists. The outer call then returns, so the list is
// read once.
void Form_Consulta_NFe::txt_pesquisa_Change()
{
    // An apostrophe is dropped at once; the box's own change then lists.
    if (common::removeApostrophes(m_pesquisa))
        return;
    m_pesquisaNFe = m_pesquisa->text();
    CARREGA_LISTVIEW_NOTASEMITIDAS();
}

void Form_Consulta_NFe::lstv_NFe_Emitidas_DblClick()
{
    const int row = m_lista->currentRow();
    if (row < 0)
        return;
    const qint64 id = m_lista->key(row);
    // Taken as listed, to be compared as text with the number stored now: listed as 1025 and since
    // renumbered 1030, the user gets the message and the invoice opens all the same.
    const QString listedNumber = m_lista->listModel()->text(row, kNumberColumn);
    // Two kinds of absence are kept apart: an empty optional means no live invoice of this company
    // has the key, while an invoice that is there may still carry a null QVariant as its number.
    std::optional<QVariant> number;
    try {
        number = liveInvoiceNumber(common::currentSession().database(), common::currentSession().login.ID_EMPRESA_LOGADA, id);
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"Não foi possível abrir a Nota Fiscal."_s, error.userText());
        return;
    }
    // Gone (or no longer the company's): nothing to open.
    if (!number) {
        platform::tell(kNaoEncontrada, u"ERRO"_s, platform::MessageIcon::Critical);
        return;
    }
    // Renumbered since it was listed: said, and opened all the same by its key.
    if (issuedNumberText(*number) != listedNumber)
        platform::tell(kNaoEncontrada, u"ERRO"_s, platform::MessageIcon::Critical);
    if (InvoiceWindowHandle* invoices = invoiceWindow())
        invoices->showInvoiceFromList(id);
}

void Form_Consulta_NFe::cmd_Emitir_NFe_Click()
{
    if (InvoiceWindowHandle* invoices = invoiceWindow())
        invoices->startNewInvoice();
}

// A missing link at any step (no sub-window, no area, no window opened, a window of another kind)
// passes on as nullptr, so the one test at the end covers them and the user gets a single message.
InvoiceWindowHandle* Form_Consulta_NFe::invoiceWindow()
{
    auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    QMdiArea* area = frame ? frame->mdiArea() : nullptr;
    QWidget* window = area ? m_registry.open(kInvoiceWindow, area) : nullptr;
    // A dynamic_cast from QWidget reaches the interface without this form knowing the concrete
    // window class; given nullptr it yields nullptr.
    auto* handle = dynamic_cast<InvoiceWindowHandle*>(window);
    if (!handle)
        platform::tellError(u"A janela de Faturamento (NF-e) não pôde ser aberta."_s, u"ERRO"_s);
    return handle;
}

} // namespace invoicing
