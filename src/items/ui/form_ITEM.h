#pragma once

#include "common/DocumentGuard.h"
#include "platform/widgets/FormBase.h"

#include <functional>
#include <vector>

class QFrame;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace platform {
class ComboBox;
class ListView;
}

namespace items {

class EspecificacaoPanel;
class EstruturaPanel;
class ItemBoxes;
class ItemTabPanel;

// The item register and technical sheet ("  Cadastro / Ficha Técnica do Produto"): the list
// of the live items with its search, and one item at a time with its own boxes and the tabs
// that hang off it (routings, bill of materials, process sheets, commercial data for Master
// users only, notes). It saves, deletes (marks EXCLUIDO) and prints the item's label and
// technical sheets.
class form_ITEM : public platform::FormBase {
    Q_OBJECT
public:
    // Prints a report key for one item (0: every live item).
    using ReportRunner = std::function<void(const QString& key, qint64 idItem)>;

    explicit form_ITEM(QWidget* parent = nullptr);
    ~form_ITEM() override;

    // Where the prints go; by default the report launcher's IMPRIMIR_RELATORIO in preview.
    void setReportRunner(ReportRunner runner);

    // New item (also F2, and the supplier-invoice receipt for an unregistered item).
    void cmd_NovoRegistro_Click();

    void CARREGA_LISTVIEW_ITEM();
    [[nodiscard]] qint64 ID_ITEM_ATUAL() const { return m_idItemAtual; }
    [[nodiscard]] bool Alterando() const { return m_alterando; }
    [[nodiscard]] bool hasUnsavedChanges() const override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildListFrame();
    void buildButtonBar();
    void buildPrintFrame();
    void buildItemFrame();
    void Form_Load();
    void Form_Activate();
    void showListMode(bool list);
    void TRAVA_BOTOES();
    void LIMPA_LIST_ADICIONAIS();
    void FECHAR_FRAMES_ADICIONAIS();
    void openCurrentItem();
    void showStoredItem(const platform::Row& row);
    [[nodiscard]] bool itemLive();
    void lstv_Item_Click();
    void lstv_Item_DblClick();
    void txt_PesquisaItem_Change();
    void cmd_SalvarProduto_Click();
    void cmd_fechar_registro_Click();
    void cmd_EXCLUIR_Click();
    void printSheet(const QString& key);
    void cmd_ImprimirBarcode_Click();

    QFrame* m_frameItemList;
    platform::ListView* m_list;
    QLineEdit* m_txtPesquisa;
    QRadioButton* m_optDescricaoInterna;
    QRadioButton* m_optDescricaoComercial;
    QRadioButton* m_optCodigo;
    platform::ComboBox* m_cboFinalidadePesquisa;
    QFrame* m_frameControles;
    QLineEdit* m_txtQtdeListV;
    QLineEdit* m_txtTotal;
    QWidget* m_frameOptPrint;
    QWidget* m_frameItem;
    QTabWidget* m_tabs;
    ItemBoxes* m_boxes;
    EstruturaPanel* m_estrutura;
    EspecificacaoPanel* m_especificacao;
    std::vector<ItemTabPanel*> m_panels;
    ReportRunner m_reportRunner;

    qint64 m_idItemAtual = 0;
    bool m_alterando = false;
    std::optional<platform::Row> m_loadedRow; // the item as the window loaded it, for the save to compare
    QString m_pesquisaItem;
    qint64 m_idFinalidadePesquisa = 0;
};

} // namespace items
