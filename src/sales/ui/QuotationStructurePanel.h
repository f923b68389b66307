#pragma once

#include "common/DocumentGuard.h"
#include "platform/text/Decimal.h"

#include <QWidget>

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace platform {
class WorkedOut;
class ComboBox;
class ListView;
}

namespace sales {

class QuotationLineEditor;

// The "Estrutura do Item" tab of the line frame: the line's priced components (ListEstrutura),
// the item's bill brought in ("Carregar Estrutura"), and the component frame
// Frame_EstruturaOrcamento. Every change that reprices the line saves it from the line
// editor's boxes in the same transaction and then raises lineSaved, so the frame reloads it.
class QuotationStructurePanel : public QWidget {
    Q_OBJECT
public:
    QuotationStructurePanel(QuotationLineEditor* editor, QWidget* parent = nullptr);

    void loadCombos();
    // The line now open (idLinha 0 for a new one): its components, stored total and what the
    // line frame loaded of it, which every line save of the panel compares.
    void setLine(qint64 idOrcamento, qint64 idLinha, const platform::Decimal& storedTotal, const common::LoadedRecord& loadedLine = {});
    // Asks "Deseja trazer a estrutura do Item : ..." and on Yes brings the item's bill in
    // (replacing the line's components when replace is set). Whether it was brought in.
    bool bringStructure(bool replace);
    void CARREGA_LISTVIEW_ORCAMENTOS_ITEM_ESTRUTURA();

signals:
    // The line was saved, or its save refused because another workstation changed it: either
    // way the line frame reloads it as stored.
    void lineSaved();

private:
    void cmd_Load_Estrutura_Click();
    void cmd_AddEstruturaOrcamento_Click();
    void ListEstrutura_DblClick();
    // Opens the component frame on the stored component; false when it is not there.
    bool openComponent(qint64 idComponente);
    // After a save another workstation got ahead of: the line and the component as stored, the
    // component frame still open.
    void reloadAfterChange();
    void cmd_excluir_Item_estrutura_Click();
    void cmd_Salvar_Item_Estrutura_Click();
    void CALCULA_VALOR_SUBTOTAL_ITEM_ESTRUTURA();
    void componentChosen(platform::ComboBox* combo, int kind);
    void CARREGA_DADOS_PRODUTO_ESTRUTURA();
    void LIMPA_TEXT_ORACAMENTO_ITENS_ESTRUTURA();
    void showTotal(const platform::Decimal& total);

    QuotationLineEditor* m_editor;
    platform::ListView* m_list;
    QLineEdit* m_subtotal;
    QGroupBox* m_frame;
    platform::ComboBox* m_descricao;
    platform::ComboBox* m_codigo;
    QLineEdit* m_quantidade;
    QLineEdit* m_unitario;
    QLineEdit* m_total;
    platform::WorkedOut* m_subtotalWorkedOut;

    qint64 m_idOrcamento = 0;
    qint64 m_idLinha = 0;
    qint64 m_idComponente = 0; // ID_ORCAMENTO_ITEM_ESTRUTURA_ATUAL, captured when the frame opens
    qint64 m_idItemComponente = 0;
    common::LoadedRecord m_loadedLine;      // what the line frame loaded of m_idLinha
    common::LoadedRecord m_loadedComponent; // what the component frame loaded of m_idComponente
};

} // namespace sales
