/*
 * Lists and edits the parts used in one maintenance, as a register nested in the maintenance
 * editor. setMaintenance supplies the maintenance as the frame's owner and keeps the machine apart
 * in m_idMaquina, because savePart takes both. Picking a product turns its text into m_idProduto
 * and proposes a value; writeRow then saves that key, not the combo's text. The key is shared by
 * the combo's handlers, afterLoad and writeRow, and 0 means that no item is chosen.
 */
#include "production/ui/MaintenancePartsFrame.h"

#include "common/AuditStamp.h"
#include "common/LookupKinds.h"
#include "common/LookupRoutinesItems.h"
#include "common/NullableValues.h"
#include "common/Session.h"
#include "common/ui/AttemptStep.h"
#include "common/ui/LookupCombosItems.h"
#include "platform/data/RowReader.h"
#include "platform/text/NumberFormat.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"
#include "production/MachineMaintenance.h"
#include "production/ui/ProductionWidgets.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace production {

using namespace Qt::StringLiterals;

namespace {

using common::kDescricaoExterna;
using common::kCodigoInterno;
using common::kSemFinalidade;

common::RegisterFrameOptions partOptions()
{
    common::RegisterFrameOptions o;
    o.table = u"MAQUINAS_EQUIPAMENTOS_MANUTENCAO_ITENS"_s;
    o.keyColumn = u"ID_MAQUINA_EQUIPAMENTO_MANUTENCAO_ITEM"_s;
    // The owner here is the maintenance record, not the machine, so owner() in this class is a
    // maintenance key.
    o.ownerColumn = u"ID_MAQUINA_EQUIPAMENTO_MANUTENCAO"_s;
    o.listName = u"LstV_Materiais"_s;
    o.buttonBarName = u"frame_ControlesMateriais"_s;
    o.editFrameName = u"Frame_AdicinandoProdutos"_s;
    o.editFrameCaption = u" Adicionando Produtos Usados na Manutenção "_s;
    o.addButtonName = u"cmd_AdicionarMateriais"_s;
    o.deleteButtonName = u"cmd_ExcluirMateriais"_s;
    o.saveButtonName = u"cmd_salvar_Itens"_s;
    o.backButtonName = u"cmd_Fechar_Add_Itens"_s;
    o.saveTooltip = u"SALVAR"_s;
    o.saveFailureText = u"O material não foi salvo."_s;
    o.emptyListClickMessage = u"Nada Para selecionar."_s;
    o.noRowChosenClickMessage = u"Nada Para selecionar."_s;
    o.offersDelete = false; // the parts used are kept for good
    o.clearBeforeLoad = true;
    o.editColumns = 2;
    return o;
}

} // namespace

MaintenancePartsFrame::MaintenancePartsFrame(QWidget* parent)
    : common::RegisterFrame(partOptions(), parent)
    , m_cboProduto(new platform::ComboBox(this))
    , m_txtDataUso(new QLineEdit(this))
    , m_txtQtde(new QLineEdit(this))
    , m_txtValor(new QLineEdit(this))
    , m_txtObs(new QPlainTextEdit(this))
{
    // The frame's own first column holds the line's key.
    addListColumn(u"Id_Manutencao"_s, 0, u"ID_MAQUINA_EQUIPAMENTO_MANUTENCAO"_s);
    // Width 0 carries the key in the row without showing it.
    addListColumn(u"Id_Maquina"_s, 0, u"ID_MAQUINA_EQUIPAMENTO"_s);
    addListColumn(u"ID_Item"_s, 0, u"ID_ITEM"_s);
    addListColumn(u"Produto"_s, 300, u"DESCRI_EXT_ITEM"_s, Qt::AlignLeft);
    addListColumn(
        u"Data"_s, 90, [](const platform::RowReader& row) { return common::dateTextOrEmpty(row, u"Data_Uso"_s); }, Qt::AlignCenter);
    addListColumn(
        u"Qtde."_s, 70, [](const platform::RowReader& row) { return quantityText(row, u"Quantidade"_s); }, Qt::AlignRight);
    addListColumn(
        u"Vl.Unitário"_s, 100, [](const platform::RowReader& row) { return platform::formatCurrency(row.decimal(u"Valor"_s)); },
        Qt::AlignRight);
    list()->setMinimumHeight(80);

    m_cboProduto->setObjectName(u"cbo_Produto"_s);
    m_txtDataUso->setObjectName(u"txt_Data_Uso_Item"_s);
    m_txtQtde->setObjectName(u"txt_Qtde_Item"_s);
    m_txtValor->setObjectName(u"txt_Valor"_s);
    m_txtObs->setObjectName(u"txt_ServicosObs"_s);
    m_txtObs->setMaximumHeight(48);
    // Two lines of notes show, whatever room the machine's window leaves.
    m_txtObs->setMinimumHeight(2 * m_txtObs->fontMetrics().lineSpacing() + 2 * m_txtObs->frameWidth() + 8);
    m_txtDataUso->setAlignment(Qt::AlignCenter);
    m_txtQtde->setAlignment(Qt::AlignRight);
    m_txtValor->setAlignment(Qt::AlignRight);
    addEditControl(u"Material Utilizado"_s, m_cboProduto);
    addEditControl(u"Qtde"_s, m_txtQtde);
    addEditControl(u"Data Uso"_s, m_txtDataUso);
    addEditControl(u"Valor"_s, m_txtValor);
    addEditControl(u"Observações e/ou Serviços Realizados"_s, m_txtObs);
    if (auto* add = findChild<QPushButton*>(u"cmd_AdicionarMateriais"_s))
        add->setToolTip(u"adicionar produtos e serviços"_s);
    if (auto* save = findChild<QPushButton*>(u"cmd_salvar_Itens"_s))
        save->setToolTip(u"salvar cadastro"_s);

    // savePart writes the line; the fields only empty the boxes and fit the notes to their column.
    addField(clearedKeyCombo(u"ID_ITEM"_s, m_cboProduto, m_idProduto));
    addField(clearedBox(u"Data_Uso"_s, m_txtDataUso));
    addField(clearedBox(u"Quantidade"_s, m_txtQtde));
    addField(clearedBox(u"Valor"_s, m_txtValor));
    addField(common::plainTextField(u"OBS"_s, m_txtObs));

    common::attempt(u"Não foi possível carregar os produtos."_s,
                    [this] { common::CARREGA_COMBO_ITENS(*m_cboProduto, kDescricaoExterna, kSemFinalidade); });
    // Without this a product could show while m_idProduto is still 0. It comes before the
    // connections below, so it does not run their handlers.
    m_cboProduto->setCurrentIndex(-1);

    connect(m_cboProduto, &platform::ComboBox::clicked, this, &MaintenancePartsFrame::cbo_Produto_Click);
    // Only an emptied box drops the key. Other text leaves it alone, which lets afterLoad put an
    // internal code in the box without losing the item.
    connect(m_cboProduto, &platform::ComboBox::changed, this, [this](const QString& text) {
        if (text.isEmpty())
            m_idProduto = 0;
    });
}

void MaintenancePartsFrame::setMaintenance(qint64 idMaquina, qint64 idManutencao)
{
    // Stored before the early return, so a new machine is noted even when the maintenance stays
    // the same: with owner 0, a call with 12 and 0 keeps 12 and reads nothing.
    m_idMaquina = idMaquina;
    if (idManutencao == owner())
        return;
    // The owner must be set before loadList, because listRows asks for the parts of owner().
    setOwner(idManutencao);
    loadList();
}

std::vector<platform::ListRow> MaintenancePartsFrame::listRows()
{
    platform::Query rows = maintenanceParts(database(), owner());
    return rowsOf(rows);
}

void MaintenancePartsFrame::ownerMissing()
{
    platform::tellError(u"Manutenção não Encontrada. Salve primeiramente o Cabeçalho"_s);
}

// The stored item shows by its internal code; its key stands until another pick.
void MaintenancePartsFrame::afterLoad(const platform::RowReader& row)
{
    const PartInput line = partOf(row);
    QString codigo;
    // An item key of 0 skips the lookup. If the lookup fails, codigo also stays empty, but the key
    // is kept: item 35 then shows an empty box and is still saved as 35.
    common::attempt(u"Não foi possível ler o produto."_s,
        [&] { codigo = line.idItem > 0 ? common::RETORNA_CODIGO_DESCRICAO_ITEM(database(), line.idItem, kCodigoInterno) : QString(); });
    m_cboProduto->setEditText(codigo);
    // Must follow setEditText: an empty code can fire the changed handler, which sets the key to
    // 0.
    m_idProduto = line.idItem;
    m_txtDataUso->setText(line.dataUso);
    m_txtQtde->setText(line.quantidade);
    m_txtValor->setText(line.valor);
    m_txtObs->setPlainText(line.obs);
}

// Works from the boxes and m_idProduto and ignores the column values offered by the frame. nullopt
// means the line was refused and the user has been told.
std::optional<qint64> MaintenancePartsFrame::writeRow(qint64 key, platform::ColumnValues)
{
    const PartInput input { m_idProduto, m_txtDataUso->text(), m_txtQtde->text(), m_txtValor->text(), m_txtObs->toPlainText(), loaded() };
    // Machine, maintenance and line key follow one another in this order; all are plain numbers,
    // so a swap would still compile.
    const RecordSave saved = savePart(
        database(), common::AuditStamp::fromSession(), common::currentSession().login.ID_EMPRESA_LOGADA, m_idMaquina, owner(), key, input);
    // Another workstation saved or deleted the row since it was loaded: the frame says so and
    // shows what is stored.
    if (saved.goneElsewhere)
        throw common::DocumentRefused(saved.refusal);
    if (saved.refused()) {
        platform::tellError(saved.refusal, saved.title);
        return std::nullopt;
    }
    return saved.id;
}

// Key and value are emptied first, so a failed or fruitless lookup leaves nothing of the previous
// product behind. If only the purchase value cannot be read, the new key stays and the value box
// is empty. Each pick replaces a value typed before it.
void MaintenancePartsFrame::cbo_Produto_Click()
{
    m_idProduto = 0;
    m_txtValor->clear();
    common::attempt(u"Não foi possível ler o produto."_s, [this] {
        // Searches by kDescricaoExterna, as the list was filled. The internal code that afterLoad
        // shows is never resolved this way unless the combo is clicked.
        m_idProduto = common::RETORNA_ID_ITEM(database(), m_cboProduto->currentText(), kDescricaoExterna);
        if (m_idProduto > 0)
            m_txtValor->setText(lastPurchaseValue(database(), m_idProduto));
    });
}

} // namespace production
