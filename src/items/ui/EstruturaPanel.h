#pragma once

#include "common/ui/RegisterFrame.h"
#include "items/ItemCaptions.h"
#include "items/ui/ItemTabPanel.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace platform {
class ComboBox;
}

namespace items {

// The tab "Estrutura do Produto": the bill of materials of the item open in the item window
// (one line per component, with quantity, unit, note and three characteristic values) and
// the editor of the three characteristic captions shared by every item. A child register of
// the item: a save writes the line that was opened, into the item it belongs to.
class EstruturaPanel : public common::RegisterFrame, public ItemTabPanel {
    Q_OBJECT
public:
    explicit EstruturaPanel(QWidget* parent = nullptr);

    // The combo lists, once when the item window loads.
    void fillCombos();

    void lockButtons(bool enabled) override;
    void clearList() override;
    void loadList() override;
    void closeFrames() override;
    void itemSaved() override;

    // CARREGA_LBL_CARAC: the captions above the characteristic boxes.
    void CARREGA_LBL_CARAC();

protected:
    void currentItemChanged() override;
    std::vector<platform::ListRow> listRows() override;
    bool validate() override;
    void prepareNew() override;
    void ownerMissing() override;
    void afterLoad(const platform::RowReader& row) override;

private:
    void LIMPA_DADOS_PRODUTO_ESTRUTURA();
    void LOAD_COMBO_ITEM_ESTRUTURA();
    void descriptionKindChosen();
    void CARREGA_DADOS_PRODUTO_ESTRUTURA();
    void componentPicked(platform::ComboBox* combo, int kind);
    void componentTextChanged(const QString& text);
    void unitPicked();
    void cmd_EDITAR_Carac_Click();
    // CARREGA_TXT_CARAC_EDITANDO: the editor's boxes from the stored captions (a null one keeps
    // its box), and what the save compares.
    void CARREGA_TXT_CARAC_EDITANDO();
    void cmd_CONFIRMAR_carac_Click();
    void cmd_FECHAR_carac_Click();
    void buildEditFrame();
    void buildCaptionEditor();

    QRadioButton* m_optExterna;
    QRadioButton* m_optInterna;
    platform::ComboBox* m_cboProduto;
    platform::ComboBox* m_cboCodigo;
    QLineEdit* m_txtQtde;
    platform::ComboBox* m_cboUnidade;
    QLineEdit* m_txtObs;
    QLineEdit* m_txtCarac[3];
    QLabel* m_lblCarac[3];
    QPushButton* m_cmdEditarCarac;
    QGroupBox* m_frmCarac;
    QLineEdit* m_txtCaracEdit[3];
    LoadedCaptions m_loadedCaptions; // what the caption editor loaded, for its save to compare

    qint64 m_idProdutoSel = 0;
    qint64 m_idUnidadeSel = 0;
    bool m_clearingComponent = false;
};

} // namespace items
