#pragma once

#include "common/DocumentGuard.h"
#include "sales/ui/QuotationLineEditor.h"

#include <QWidget>

class QGroupBox;
class QTabWidget;

namespace platform {
class ListView;
}

namespace sales {

class QuotationPriceListPanel;
class QuotationProductSearch;
class QuotationStructurePanel;

// The lines of the open quotation, for the quotation window's "Itens" tab: the line list
// lstv_Orcamento_Itens with its add, delete and price-list import buttons, and the line frame
// Frame_ItemCotacao (tabs "Item", "CALCULO de ST" switched off, "Estrutura do Item") over it
// while a line is edited. The window hands it the quotation and the header's line defaults,
// and reloads its header totals on linesChanged.
class Frame_ItemCotacao : public QWidget {
    Q_OBJECT
public:
    explicit Frame_ItemCotacao(QWidget* parent = nullptr);

    // ID_ORCAMENTO_ATUAL (0 while the header is not saved): closes the line frame and refills
    // the line list.
    void setQuotation(qint64 idOrcamento);
    [[nodiscard]] qint64 quotation() const { return m_idOrcamento; }
    // The header's general discount, default term and working-days choice, as its boxes hold
    // them, for the next new line.
    void setLineDefaults(const QString& descontoGeral, const QString& prazoPadrao, bool diasUteisPadrao);
    void CARREGA_LISTVIEW_ORCAMENTOS_ITEM();
    // Opens that line of the list in the line frame, as its double-click does.
    void openLine(qint64 idLinha);

signals:
    // The quotation's lines or totals changed: the window reloads its header totals.
    void linesChanged();
    // The line frame opened (true) or closed: the window locks its header buttons meanwhile.
    void editingChanged(bool editing);
    // The line frame opened on a new line (false) or a stored one (true).
    void lineOpened(bool stored);

private:
    void cmd_AdicionarItem_Click();
    void lstv_Orcamento_Itens_DblClick();
    void cmd_SalvarItemCotacao_Click();
    void cmd_FecharItem_Click();
    void cmd_excluir_item_Click();
    void importList(qint64 idLista);
    void CARREGA_ORCAMENTO_ITEM_EDITANDO();
    void openFrame();

    platform::ListView* m_list;
    QGroupBox* m_frame;
    QTabWidget* m_tabs;
    QuotationLineEditor* m_editor;
    QuotationStructurePanel* m_structure;
    QuotationPriceListPanel* m_priceLists;
    QuotationProductSearch* m_productSearch;

    qint64 m_idOrcamento = 0;
    qint64 m_idLinha = 0;    // ID_ORCAMENTO_ITEM_ATUAL, captured when the line frame opens
    bool m_editando = false; // EDITANDO_ITEM: the next confirm updates m_idLinha
    common::LoadedRecord m_loaded; // what the frame loaded of m_idLinha, for its save to compare
    QString m_descontoGeral;
    QString m_prazoPadrao;
    bool m_diasUteisPadrao = true;
    qint64 m_idOrcamentoDadosGuardados = 0;
    QuotationKeptSeller m_kept;
};

} // namespace sales
