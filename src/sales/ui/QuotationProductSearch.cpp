/*
 * Finds an item in one price list and hands it to the quotation line with that list's price. All
 * reloads go through CARREGA_LISTVIEW_PRODUTOS_LISTA_PRECO, which reads m_idLista and the search
 * text; the combo's handlers only set m_idLista and call it. While m_idLista is 0 the product list
 * stays empty. A double-click hides the frame and emits productChosen.
 */
#include "sales/ui/QuotationProductSearch.h"

#include "common/LookupKinds.h"
#include "sales/QuotationPriceListImport.h"
#include "sales/ui/OrderWidgets.h"

#include "common/LookupRoutinesTrade.h"
#include "common/Session.h"
#include "common/ui/AttemptStep.h"
#include "common/ui/ListAndComboRoutines.h"
#include "common/ui/LookupCombosTrade.h"
#include "platform/text/NumberFormat.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/PanelLeaving.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace sales {

using namespace Qt::StringLiterals;

QuotationProductSearch::QuotationProductSearch(QWidget* parent)
    : QGroupBox(u"Pesquisa de Produtos"_s, parent)
{
    setObjectName(u"frm_Lista_Precos"_s);
    // The list and text searched only find a product for the line: no work of a save.
    platform::holdsNoWork(this);
    auto* grid = new QGridLayout(this);
    m_lists = new platform::ComboBox;
    m_lists->setObjectName(u"cbo_Nome_lista"_s);
    m_search = new QLineEdit;
    m_search->setObjectName(u"txt_PesquisaItem"_s);
    grid->addWidget(new QLabel(u"Lista de Preço"_s), 0, 0);
    grid->addWidget(m_lists, 1, 0);
    grid->addWidget(new QLabel(u"Pesquisar Item"_s), 0, 1);
    grid->addWidget(m_search, 1, 1);
    m_products = makeOrderList(u"lstv_Produtos_Lista_Preco"_s,
        { { u"ID_Item"_s, 0, {} }, { u"Lista Numero"_s, 90, Qt::AlignHCenter }, { u"Nome da Lista"_s, 160, Qt::AlignLeft },
            { u"Desc Inter"_s, 240, Qt::AlignLeft }, { u"Cod Inter"_s, 120, Qt::AlignLeft }, { u"Valor Unitário"_s, 110, Qt::AlignRight } });
    grid->addWidget(m_products, 2, 0, 1, 2);
    auto* back = makeOrderButton(u"cmd_FECHAR_lista_precos"_s, u"VOLTAR"_s);
    grid->addWidget(back, 3, 1, Qt::AlignRight);
    hide();

    connect(back, &QPushButton::clicked, this, &QWidget::hide);
    connect(m_lists, &platform::ComboBox::clicked, this, [this] {
        // The entry carries its list; a name typed is looked up among the entries, which are
        // the logged company's live lists.
        m_idLista = m_lists->currentId();
        // An id of 0 means the text was typed and not picked. The match ignores case but needs the
        // whole name, so " tabela a " finds "Tabela A" while "tabela" does not. With no match the
        // id stays 0 and the list is emptied.
        if (m_idLista == 0) {
            const int entry = m_lists->findText(m_lists->currentText().trimmed(), Qt::MatchFixedString);
            m_idLista = entry >= 0 ? m_lists->idAt(entry) : 0;
        }
        CARREGA_LISTVIEW_PRODUTOS_LISTA_PRECO();
    });
    connect(m_lists, &platform::ComboBox::changed, this, [this](const QString& text) {
        // Only an emptied box is handled here. Text still being typed leaves the former list in
        // place until the clicked signal settles the choice.
        if (text.isEmpty()) {
            m_idLista = 0;
            CARREGA_LISTVIEW_PRODUTOS_LISTA_PRECO();
        }
    });
    // Each change of the text runs the query again, provided a list is chosen.
    connect(m_search, &QLineEdit::textChanged, this, &QuotationProductSearch::CARREGA_LISTVIEW_PRODUTOS_LISTA_PRECO);
    connect(m_products, &QAbstractItemView::doubleClicked, this, [this] {
        const int row = m_products->currentRow();
        if (row < 0)
            return;
        // The price comes from the row's tag and not from the currency text on screen, so no
        // displayed rounding or symbol reaches the line. A tag that cannot be read gives a default
        // Decimal.
        const auto price = platform::Decimal::fromSql(m_products->listModel()->tag(row));
        hide();
        emit productChosen(m_products->key(row), price.value_or(platform::Decimal()));
    });
}

void QuotationProductSearch::open()
{
    m_idLista = 0;
    {
        // Filling and clearing the combo would otherwise set off the handlers above. The blocker
        // ends with the braces, and the list is then reloaded once, by hand. The search text is
        // not cleared, so it also narrows the next list chosen.
        const QSignalBlocker block(m_lists);
        common::CARREGA_COMBO_LISTAS_PRECO(*m_lists, common::kListasPorNome);
        common::clearCombo(m_lists);
    }
    CARREGA_LISTVIEW_PRODUTOS_LISTA_PRECO();
    show();
}

void QuotationProductSearch::CARREGA_LISTVIEW_PRODUTOS_LISTA_PRECO()
{
    // Clearing comes before the check, so that losing the list also removes its items from view.
    m_products->clear();
    if (m_idLista == 0)
        return;
    (void)common::attempt(u"Os itens da lista de preço não foram carregados."_s, [this] {
        common::Session& session = common::currentSession();
        platform::Query rows = sales::CARREGA_LISTVIEW_PRODUTOS_LISTA_PRECO(session.database(), session.login.ID_EMPRESA_LOGADA,
            m_idLista, m_search->text());
        // Rows reach the view only after the whole result has been read; an error on the way shows
        // none.
        std::vector<platform::ListRow> listed;
        while (rows.next()) {
            platform::ListRow row = platform::ListRow::of(rows.int64(u"ID_ITEM"_s),
                { rows.text(u"ID_ITEM"_s), rows.text(u"ID_LISTA_PRECO"_s), rows.text(u"Nome_Lista"_s), rows.text(u"DESCRI_INT_ITEM"_s),
                    rows.text(u"COD_INT_ITEM"_s), platform::formatCurrency(rows.decimal(u"Valor_Unitario"_s)) });
            row.tag = rows.decimal(u"Valor_Unitario"_s).toSql(); // the exact price the line takes
            listed.push_back(std::move(row));
        }
        m_products->appendRows(std::move(listed));
    });
}

} // namespace sales
