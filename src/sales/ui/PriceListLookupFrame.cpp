/*
 * Offers a price list for consultation inside another window, as a group box that starts hidden.
 * Opening it reads the prices afresh for the logged company and the session's date, then brings
 * the frame to the front; its button hides it again without destroying it.
 */
#include "sales/ui/PriceListLookupFrame.h"

#include "common/Session.h"
#include "platform/data/DatabaseError.h"
#include "platform/text/DateText.h"
#include "platform/text/NumberFormat.h"
#include "platform/widgets/ActionButton.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"
#include "sales/PriceListItems.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace sales {

using namespace Qt::StringLiterals;

PriceListLookupFrame::PriceListLookupFrame(QWidget* parent)
    : QGroupBox(parent)
    , m_list(new platform::ListView(this))
{
    setObjectName(u"frm_Lista_Precos"_s);
    m_list->setObjectName(u"lstv_Produtos_Lista_Preco"_s);
    m_list->addColumn(u"ID_Item"_s, 0);
    m_list->addColumn(u"ID_Lista_Preco"_s, 0);
    // The two ids stay in the model but out of sight. The cells built in the fill follow this
    // column order, so both must change together.
    m_list->setColumnHidden(0, true);
    m_list->setColumnHidden(1, true);
    m_list->addColumn(u"Produto"_s, 420, Qt::AlignLeft | Qt::AlignVCenter);
    m_list->addColumn(u"Valor Unitário"_s, 130, Qt::AlignRight | Qt::AlignVCenter);
    m_list->addColumn(u"Data Vigencia"_s, 100, Qt::AlignCenter);

    auto* fechar = platform::makeActionButton(this, u"cmd_FECHAR_lista_precos"_s, platform::ButtonAction::Back, u"VOLTAR"_s);
    connect(fechar, &QPushButton::clicked, this, &QWidget::hide);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fechar, 0, Qt::AlignRight);
    layout->addWidget(m_list);
    hide();
}

void PriceListLookupFrame::open()
{
    // Filled before it is shown. A failed read is told first, and the frame then opens all the
    // same.
    CARREGA_LISTVIEW_PRODUTOS_LISTA_PRECO();
    show();
    // Siblings in the same parent could otherwise cover the frame.
    raise();
    setTitle(u"Lista de Preços.      Produtos e Preços com data de vigência até o dia de: "_s
             + common::currentSession().dataServidorText());
}

void PriceListLookupFrame::CARREGA_LISTVIEW_PRODUTOS_LISTA_PRECO()
{
    m_list->clear();
    common::Session& session = common::currentSession();
    try {
        // The sales:: prefix is needed: the bare name would find this method, which takes no
        // arguments.
        const auto rows = sales::CARREGA_LISTVIEW_PRODUTOS_LISTA_PRECO(session.database(), session.login.ID_EMPRESA_LOGADA,
                                                                       session.DATA_SERVIDOR);
        std::vector<platform::ListRow> listed;
        listed.reserve(rows.size());
        // A row without a price gets an empty cell, not a zero. The rows are gathered first and
        // appended in one call, so an exception during the read leaves the list empty.
        for (const PriceLookupRow& row : rows)
            listed.push_back(platform::ListRow::of(
                row.ID_ITEM, { QString::number(row.ID_ITEM), QString::number(row.ID_LISTA_PRECO), row.DESCRI_EXT_ITEM,
                               row.Valor_Unitario ? platform::formatCurrency(*row.Valor_Unitario) : QString(),
                               platform::formatDate(row.Dt_Vigencia) }));
        m_list->appendRows(std::move(listed));
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"A lista de preços não pôde ser lida."_s, error.userText());
    }
}

} // namespace sales
