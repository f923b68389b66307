/*
 * Shows the company's price lists and reports the one picked for import.
 * CARREGA_LISTVIEW_LISTA_PRECO fills the list, which the constructor leaves empty, so it has to be
 * called before there is anything to choose. A double-click emits listChosen with the row's key;
 * the panel neither imports nor closes itself then, and only the VOLTAR button hides it here.
 */
#include "sales/ui/QuotationPriceListPanel.h"

#include "sales/PriceLists.h"
#include "sales/ui/OrderWidgets.h"

#include "platform/widgets/PanelLeaving.h"

#include "common/Session.h"
#include "common/ui/AttemptStep.h"
#include "platform/text/DateText.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace sales {

using namespace Qt::StringLiterals;

QuotationPriceListPanel::QuotationPriceListPanel(QWidget* parent)
    : QGroupBox(u"Importando Itens da Lista de Preço"_s, parent)
{
    setObjectName(u"frame_Lista_Precos"_s);
    // The name searched only finds a list to import: no work of a save.
    platform::holdsNoWork(this);
    auto* layout = new QVBoxLayout(this);
    auto* name = new QLineEdit;
    name->setObjectName(u"txt_pesquisa_Nome_lista"_s);
    layout->addWidget(new QLabel(u"Nome da Lista"_s));
    layout->addWidget(name);
    m_list = makeOrderList(u"listview_ListaPrecos"_s,
        { { u"ID_Lista_Preco"_s, 0, {} }, { u"Lista Numero"_s, 100, Qt::AlignHCenter }, { u"Nome da Lista"_s, 200, Qt::AlignLeft },
            { u"Data Abertura"_s, 100, Qt::AlignLeft }, { u"Qtd Itens"_s, 100, Qt::AlignLeft } });
    layout->addWidget(m_list, 1);
    auto* back = makeOrderButton(u"cmd_fecharBusca_LP"_s, u"VOLTAR"_s);
    layout->addWidget(back, 0, Qt::AlignRight);
    connect(back, &QPushButton::clicked, this, &QWidget::hide);
    // Ids start above 0, so a double-click with no current row behind it emits nothing.
    connect(m_list, &QAbstractItemView::doubleClicked, this, [this] {
        if (const qint64 id = m_list->currentKey(); id > 0)
            emit listChosen(id);
    });
}

void QuotationPriceListPanel::CARREGA_LISTVIEW_LISTA_PRECO()
{
    m_list->clear();
    (void)common::attempt(u"As listas de preço não foram carregadas."_s, [this] {
        common::Session& session = common::currentSession();
        // The rows are gathered first and added in one go. An error halfway through leaves the
        // cleared list empty instead of partly filled.
        std::vector<platform::ListRow> rows;
        for (const PriceListSummary& list : sales::CARREGA_LISTVIEW_LISTA_PRECO(session.database(), session.login.ID_EMPRESA_LOGADA)) {
            const QString id = QString::number(list.ID_LISTA_PRECO);
            // The id appears three times: as the row's key, which the double-click reads, in the
            // zero-width id column and as the visible list number.
            rows.push_back(platform::ListRow::of(list.ID_LISTA_PRECO,
                { id, id, list.Nome_Lista, platform::formatDate(list.Data_Abertura), QString::number(list.itemCount) }));
        }
        m_list->appendRows(std::move(rows));
    });
}

} // namespace sales
