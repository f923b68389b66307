#pragma once

#include "common/DocumentGuard.h"
#include "invoicing/InvoiceItemCfopState.h"
#include "invoicing/InvoiceItemRecord.h"
#include "invoicing/InvoiceItemStore.h"
#include "invoicing/InvoiceItemTaxBoxes.h"
#include "invoicing/InvoiceItemTaxRules.h"
#include "invoicing/SalesOrderBalances.h"

#include <QColor>
#include <QHash>
#include <QSet>
#include <QWidget>

#include <map>
#include <optional>

#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QTreeWidget;

namespace platform {
class ComboBox;
class Database;
} // namespace platform

namespace invoicing {

class InvoiceItemStDatabaseLookups;

// The item half of the invoice window: the item list LstV_NFItens and the item frame
// frame_AdicionarItens, in which one item at a time is entered. A value or rate box left
// showing other than the chain last worked out runs its steps of the tax rules over the
// frame's texts and shows what they return; those writes start no further run. A base or a
// tax the clerk typed stays through a run started by a box it is not worked out from, its own
// box's run included, and what is worked out from it (a final consumer's ICMS base from the IPI,
// the substitution from the own ICMS, a tax from its base) is worked out from it.
class InvoiceItemFrame : public QWidget {
    Q_OBJECT
public:
    explicit InvoiceItemFrame(platform::Database& db, QWidget* parent = nullptr);
    ~InvoiceItemFrame() override;

    // The invoice on screen (0: none, or a header not saved yet) and its customer.
    void setInvoice(qint64 idNfSaida, qint64 idCliente);
    // The row becomes the entry's first (the sales-order combos, made by the window): shown with
    // the entry, read and tabbed through before its groups, its typing asked about and dropped
    // with the entry's.
    void addRowAtTop(QWidget* row);

    void cmd_AdicionarItens_Click();
    void cmd_SalvarItem_Click();
    void cmd_FecharAdicionarItem_Click();
    // Closes the entry, dropping what it holds, without a question.
    void closeEntry();
    // A stored item is open for change in the entry.
    [[nodiscard]] bool editingStoredItem() const;
    void cmd_excluir_item_Click();
    void LstV_NFItens_DblClick();
    void LIMPA_TEXT_NOTA_FISCAL_SAIDA_ITEM();
    // The item search's call-back, and the load of the chosen product.
    void RECEBE_ID_PESQUISA_ITEM(qint64 idItem);
    void CARREGA_DADOS_PRODUTO();
    // The CFOP picked (its codes, imposed rates and the chain), the model's default CFOP
    // for a new item, and the evaluation of the ICMS-ST situation.
    void cbo_CFOP_Item_Click(std::optional<qint64> idCfop);
    void ADICIONANDO_CFOP_PADRAO_PELO_MODELO();
    void cmd_Avaliar_ICMS_Click();
    void LIMPAR_COR_ALIQUOTAS_ICMS_SITUACOES();
    // The background of a box, as the evaluation and the imposed rates paint it.
    [[nodiscard]] QColor background(const QString& name) const;
    // A sales-order line picked for the item: its product and values, then the whole chain,
    // then the customer's purchase order appended to the additional information.
    void takeOrderLine(const OrderLineEntry& line, const QString& quantityText);
    // The order and line the sales-order combos hold now (a line dropped there is dropped here).
    void setOrderSelection(qint64 idPedidoVenda, qint64 idPedidoVendaItem);
    // Empties the product part of the entry (the order combos changed).
    void LIMPA_DADOS_PRODUTO();
    // Adds the order's open lines not yet on the invoice as new items, each filled as a line
    // pick fills it (the company's PIS and COFINS rates, the model's CFOP), and stores them
    // with the totals in one transaction. They carry no warehouse, so no stock and no order
    // balance moves: the run says so when it ends.
    void ADD_TODOS_ITENS_DO_PED_VENDA(qint64 idPedidoVenda);

    void CARREGA_LISTVIEW_ITENS_NOTA();
    // The key of the list's selected row; 0 without one.
    [[nodiscard]] qint64 selectedItem() const;
    [[nodiscard]] bool isOpen() const;
    // The frame's texts as the tax rules read them, with the window's own variables.
    [[nodiscard]] InvoiceItemTaxBoxes taxBoxes() const;
    // Runs the steps on the frame and writes back the boxes they changed.
    // The steps run after the clerk changed that box (none: the line or the item as a whole
    // changed, and no typed figure is kept).
    void runTaxSteps(const std::vector<InvoiceItemTaxStep>& steps, const QString& changed = {});

signals:
    // The frame opened (true) or closed (false): the window locks its other tabs.
    void frameOpened(bool open);
    // A save or a delete changed the invoice: the header is shown again, by its identifier.
    void headerReloadRequested(qint64 idNfSaida);
    // A stored item is open for change (the window then refuses to close).
    void editingChanged(bool editing);
    // The frame was cleared for a new item.
    void newItemStarted();
    // txt_Qtde was left with this text (the window checks it against the order line).
    void quantityLeft(const QString& quantityText);

private:
    // After a refusal because another workstation changed the invoice or the item.
    void reloadAfterStaleRefusal();
    void loadCompanyPisCofins();
    QWidget* buildFrame();
    void showTaxBoxes(const InvoiceItemTaxBoxes& boxes);
    void connectProduct();
    void connectCfop();
    void applyCfop(const InvoiceItemTaxBoxes& boxes);
    void paint(const QString& name, qint64 bgr);
    void showMessages(const std::vector<InvoiceItemMessage>& messages);
    void showNotices(const QStringList& notices);
    [[nodiscard]] InvoiceItemRecord record() const;
    void showRecord(const InvoiceItemRecord& item);
    bool loadItem(qint64 idItem);
    void saveChecked();
    void pickProduct(const QString& comboName, int kind);
    void showStock();
    void cbo_NCM_LostFocus();
    void connectCodes();
    void showStoredCodes(const InvoiceItemRecord& item);
    void fillFromOrderLine(const OrderLineEntry& line, const QString& quantityText);
    void txt_PedidoCliente_LostFocus();
    void txt_ItemPedidoCliente_LostFocus();
    void leftBox(const QString& name);
    // The box's leaving runs boxLeft (its steps), as the clerk leaves it and at the save.
    void watchLeaving(QWidget* box);
    void boxLeft(const QString& name);
    // Every tax box as it stands is worked out: the item loaded or cleared, or the whole chain run.
    void markWorkedOut();
    // The item loaded, cleared or its CFOP picked: no figure the clerk typed is kept either.
    void markItemWorkedOut();
    void appendToInfAdProd(const QString& text);
    QWidget* control(const QString& name) const;
    platform::ComboBox* combo(const QString& name) const;
    QString text(const QString& name) const;

    platform::Database& m_db;
    QTreeWidget* m_list;
    QGroupBox* m_frame;
    std::unique_ptr<InvoiceItemStDatabaseLookups> m_lookups;
    // The window variables the rules carry between runs (Base_Calculo_Bruta …).
    InvoiceItemTaxBoxes m_variables;
    qint64 ID_NF_Saida = 0;
    qint64 ID_CLIENTE = 0;
    bool Cliente_Contribuinte_ICMS = false;
    qint64 ID_Item_Sel = 0;
    qint64 ID_Deposito_Sel = 0;
    qint64 ID_NF_Saida_Item = 0;
    qint64 ID_Pedido_Venda_Sel = 0;
    qint64 ID_Pedido_Venda_Item_Sel = 0;
    bool Editando_Item = false;
    common::LoadedRecord m_loaded; // what loadItem read of the edited item, for its save to compare
    LoadedImportRows m_loadedImports; // what loadItem read of its import rows, for their save to compare
    std::map<qint64, common::LoadedRecord> m_listed; // what the item list shows of each item, for a delete to compare
    // The customer's purchase order, and its item, were appended to txt_InfAdProd.
    bool PedCli_Inserido = false;
    // The order number the question about it was asked for, in this entry.
    std::optional<QString> m_pedCliAsked;
    bool ItemPedCli_Inserido = false;
    bool m_writing = false;
    // The text each tax box showed when the chain last worked it out (the chain's own write, the
    // box's own steps run, the item loaded or cleared): leaving a box that still shows it works
    // nothing out again, so a base or a tax the clerk typed stays while nothing it is worked out
    // from changed.
    QHash<QString, QString> m_workedOut;
    // The bases and taxes the clerk typed over worked-out ones (a stored item's: those its chain
    // does not give from its other boxes), until something they are worked out from changes, the
    // box is emptied, the item is cleared, or the CFOP or the order's line is picked.
    QSet<QString> m_typed;
    // The item's CFOP: its codes, imposed rates and flags (a product pick keeps an imposed rate).
    InvoiceItemCfopState m_cfop;
};

} // namespace invoicing
