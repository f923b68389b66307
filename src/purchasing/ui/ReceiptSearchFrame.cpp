/*
 * Lists received invoices by period, supplier and search text, and reports clicks on them as
 * signals carrying the invoice id. Each reload reads the filters from their widgets, except the
 * supplier, whose id is held in m_entidadeBusca. The constructor leaves the dates and suppliers
 * empty, so the owner calls IMPUT_DATA and reloadSuppliers before the first load. The selected...
 * getters read the current row of the list and not the database.
 */
#include "purchasing/ui/ReceiptSearchFrame.h"

#include "common/LookupKinds.h"
#include "purchasing/ReceiptInvoiceList.h"

#include "common/Session.h"
#include "common/ui/LookupCombosPartners.h"
#include "platform/data/DatabaseError.h"
#include "platform/text/DateText.h"
#include "platform/widgets/ActionButton.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/PanelLeaving.h"
#include "platform/widgets/ListView.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace purchasing {

using namespace Qt::StringLiterals;

namespace {

// Positions in the list counted from 0, with the hidden Id column as 0: name 1, CNPJ 2, number 3.
// They must follow any change in the column order.
constexpr int kNameColumn = 1;
constexpr int kNumberColumn = 3;

} // namespace

ReceiptSearchFrame::ReceiptSearchFrame(platform::Database& db, QWidget* parent)
    : QFrame(parent)
    , m_db(db)
{
    setObjectName(u"Frame_PesquisaNFe"_s);
    // Its period, supplier and text only choose what the list shows: no work of a save.
    platform::holdsNoWork(this);
    auto* layout = new QVBoxLayout(this);
    auto* filters = new QGridLayout;
    m_inicio = new QLineEdit(this);
    m_inicio->setObjectName(u"txt_Data_Inicio"_s);
    m_fim = new QLineEdit(this);
    m_fim->setObjectName(u"txt_Data_Fim"_s);
    m_fornecedor = new platform::ComboBox(this);
    m_fornecedor->setObjectName(u"cbo_Entidade_Busca"_s);
    m_pesquisa = new QLineEdit(this);
    m_pesquisa->setObjectName(u"txt_pesquisa"_s);
    m_byName = new QRadioButton(u"Pesquisar por Razão Social"_s, this);
    m_byName->setObjectName(u"opt_razaosocial"_s);
    m_byName->setChecked(true);
    m_byCnpj = new QRadioButton(u"Pesquisar por CNPJ (somente números)"_s, this);
    m_byCnpj->setObjectName(u"opt_cnpj"_s);
    auto* refresh = platform::makeActionButton(this, u"cmd_atualizar"_s, platform::ButtonAction::Refresh, u"ATUALIZAR"_s);
    filters->addWidget(new QLabel(u"Data Inicial"_s, this), 0, 0);
    filters->addWidget(m_inicio, 0, 1);
    filters->addWidget(new QLabel(u"Data Final"_s, this), 0, 2);
    filters->addWidget(m_fim, 0, 3);
    filters->addWidget(new QLabel(u"Fornecedor"_s, this), 0, 4);
    filters->addWidget(m_fornecedor, 0, 5);
    filters->addWidget(refresh, 0, 6);
    filters->addWidget(m_pesquisa, 1, 0, 1, 4);
    filters->addWidget(m_byName, 1, 4);
    filters->addWidget(m_byCnpj, 1, 5);
    filters->setColumnStretch(5, 1);
    layout->addLayout(filters);

    m_list = new platform::ListView(this);
    m_list->setObjectName(u"lstv_NFeRecebimento"_s);
    // The same order is used for the seven texts of a row in CARREGA_LISTVIEW_NOTA_FISCAL_ENTRADA.
    m_list->addColumn(u"Id"_s, 0);
    m_list->addColumn(u"Fornecedor / Cliente"_s, 380, Qt::AlignLeft);
    m_list->addColumn(u"CNPJ"_s, 140, Qt::AlignLeft);
    m_list->addColumn(u"N° NFe"_s, 90, Qt::AlignCenter);
    m_list->addColumn(u"Dt.Receb."_s, 90, Qt::AlignCenter);
    m_list->addColumn(u"Dt. Emissão"_s, 90, Qt::AlignCenter);
    m_list->addColumn(u"Valor NFe"_s, 100, Qt::AlignRight);
    m_list->setColumnHidden(0, true);
    layout->addWidget(m_list);

    // Each change of the search text reads the list again. The two date boxes have no such
    // handler, so a new date waits for the refresh button or another filter change.
    connect(m_pesquisa, &QLineEdit::textChanged, this, [this] { CARREGA_LISTVIEW_NOTA_FISCAL_ENTRADA(); });
    connect(m_byName, &QRadioButton::clicked, this, [this] { CARREGA_LISTVIEW_NOTA_FISCAL_ENTRADA(); });
    connect(m_byCnpj, &QRadioButton::clicked, this, [this] { CARREGA_LISTVIEW_NOTA_FISCAL_ENTRADA(); });
    connect(refresh, &QPushButton::clicked, this, [this] { CARREGA_LISTVIEW_NOTA_FISCAL_ENTRADA(); });
    // A pick sets the supplier filter and an emptied box removes it. Text typed without a pick
    // leaves the filter as it was.
    connect(m_fornecedor, &platform::ComboBox::clicked, this, [this](int index) {
        m_entidadeBusca = m_fornecedor->idAt(index);
        CARREGA_LISTVIEW_NOTA_FISCAL_ENTRADA();
    });
    connect(m_fornecedor, &platform::ComboBox::changed, this, [this](const QString& text) {
        if (!text.isEmpty())
            return;
        m_entidadeBusca = 0;
        CARREGA_LISTVIEW_NOTA_FISCAL_ENTRADA();
    });
    // Qt reports the first click of a double-click as well, so a receiver gets invoiceClicked
    // before invoiceOpened. The id here can be 0 when no row is current, while invoiceOpened is
    // sent for a real id alone.
    connect(m_list, &QAbstractItemView::clicked, this, [this] { emit invoiceClicked(m_list->currentKey()); });
    connect(m_list, &QAbstractItemView::doubleClicked, this, [this] {
        if (const qint64 id = m_list->currentKey(); id != 0)
            emit invoiceOpened(id);
    });
}

// Sets the dates without reading the list. With a server date of 10 January 2024, the period runs
// from 1 December 2023 to 10 January 2024.
void ReceiptSearchFrame::IMPUT_DATA()
{
    const QDate today = common::currentSession().DATA_SERVIDOR;
    m_inicio->setText(platform::formatDate(firstDayOfPreviousMonth(today)));
    m_fim->setText(platform::formatDate(today));
}

void ReceiptSearchFrame::reloadSuppliers()
{
    common::CARREGA_COMBO_ENTIDADES(*m_fornecedor, common::kRazaoSocial, common::kFornecedores);
    // The refill drops the supplier chosen before; text and id are cleared together so that the
    // box and the filter agree.
    m_fornecedor->setEditText(QString());
    m_entidadeBusca = 0;
}

void ReceiptSearchFrame::CARREGA_LISTVIEW_NOTA_FISCAL_ENTRADA()
{
    // Cleared before the read, so after an error the list is empty and shows no rows that belong
    // to other filters.
    m_list->clear();
    ReceiptListFilter filter;
    filter.from = platform::parseDate(m_inicio->text());
    filter.to = platform::parseDate(m_fim->text());
    // 0 stands for no chosen supplier.
    filter.idEntidade = m_entidadeBusca;
    filter.text = m_pesquisa->text();
    filter.byCnpj = m_byCnpj->isChecked();
    try {
        std::vector<platform::ListRow> rows;
        for (const ReceiptListRow& row : receiptListRows(m_db, common::currentSession().login.ID_EMPRESA_LOGADA, filter))
            rows.push_back(platform::ListRow::of(row.id, { QString::number(row.id), row.razaoSocial, row.cnpj, row.numero,
                row.dataEntrada, row.dataEmissao, row.valor }));
        m_list->appendRows(std::move(rows));
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"A lista de Notas Fiscais não foi carregada."_s, error.userText());
    }
}

qint64 ReceiptSearchFrame::selectedInvoice() const
{
    return m_list->currentKey();
}

// Without a current row the result is an empty string, as it is for selectedNumber.
QString ReceiptSearchFrame::selectedSupplier() const
{
    const int row = m_list->currentRow();
    return row < 0 ? QString() : m_list->listModel()->index(row, kNameColumn).data().toString();
}

QString ReceiptSearchFrame::selectedNumber() const
{
    const int row = m_list->currentRow();
    return row < 0 ? QString() : m_list->listModel()->index(row, kNumberColumn).data().toString();
}

} // namespace purchasing
