#include "production/ui/MaintenancePartsFrame.h"

#include "common/AuditStamp.h"
#include "common/LookupRoutinesItems.h"
#include "common/Session.h"
#include "common/ui/AttemptStep.h"
#include "common/ui/LookupCombosItems.h"
#include "platform/data/DatabaseError.h"
#include "platform/text/NumberFormat.h"
#include "platform/widgets/ActionButton.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"
#include "production/MachineMaintenance.h"
#include "production/ui/ProductionWidgets.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace production {

using namespace Qt::StringLiterals;

namespace {

constexpr int kDescricaoExterna = 3;
constexpr int kCodigoInterno = 0;

} // namespace

MaintenancePartsFrame::MaintenancePartsFrame(QWidget* parent)
    : QWidget(parent)
    , m_list(new platform::ListView(this))
    , m_editor(new QGroupBox(u" Adicionando Produtos Usados na Manutenção "_s, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    m_list->setObjectName(u"LstV_Materiais"_s);
    addListColumns(m_list,
        { { u"Id_Peca_Manutencao"_s }, { u"Id_Manutencao"_s }, { u"Id_Maquina"_s }, { u"ID_Item"_s }, { u"Produto"_s, 300, Qt::AlignLeft },
            { u"Data"_s, 90, Qt::AlignCenter }, { u"Qtde."_s, 70, Qt::AlignRight }, { u"Vl.Unitário"_s, 100, Qt::AlignRight } });
    m_list->setMinimumHeight(80);
    top->addWidget(m_list, 1);
    auto* add = platform::makeActionButton(this, u"cmd_AdicionarMateriais"_s, platform::ButtonAction::Add, u"adicionar produtos e serviços"_s);
    top->addWidget(add, 0, Qt::AlignTop);
    layout->addLayout(top);

    m_editor->setObjectName(u"Frame_AdicinandoProdutos"_s);
    auto* editorLayout = new QVBoxLayout(m_editor);
    auto* row = new QHBoxLayout;
    auto* left = new QFormLayout;
    auto* right = new QFormLayout;
    m_cboProduto = addCombo(m_editor, left, u"cbo_Produto"_s, u"Material Utilizado"_s);
    m_txtDataUso = addBox(m_editor, left, u"txt_Data_Uso_Item"_s, u"Data Uso"_s);
    m_txtQtde = addBox(m_editor, right, u"txt_Qtde_Item"_s, u"Qtde"_s);
    m_txtValor = addBox(m_editor, right, u"txt_Valor"_s, u"Valor"_s);
    m_txtDataUso->setAlignment(Qt::AlignCenter);
    m_txtQtde->setAlignment(Qt::AlignRight);
    m_txtValor->setAlignment(Qt::AlignRight);
    row->addLayout(left, 2);
    row->addLayout(right, 1);
    editorLayout->addLayout(row);
    auto* obs = new QFormLayout;
    m_txtObs = new QPlainTextEdit(m_editor);
    m_txtObs->setObjectName(u"txt_ServicosObs"_s);
    m_txtObs->setMaximumHeight(48);
    obs->addRow(u"Observações e/ou Serviços Realizados"_s, m_txtObs);
    editorLayout->addLayout(obs);
    addFrameButtons(m_editor, editorLayout, u"cmd_salvar_Itens"_s, platform::ButtonAction::Save, u"salvar cadastro"_s,
        u"cmd_Fechar_Add_Itens"_s);
    m_boxes.add(u"OBS"_s, m_txtObs);
    layout->addWidget(m_editor);
    m_editor->hide();

    common::attempt(u"Não foi possível carregar os produtos."_s,
        [this] { common::CARREGA_COMBO_ITENS(*m_cboProduto, kDescricaoExterna, 0); });
    m_cboProduto->setCurrentIndex(-1);

    connect(add, &QPushButton::clicked, this, &MaintenancePartsFrame::cmd_AdicionarMateriais_Click);
    connect(m_editor->findChild<QPushButton*>(u"cmd_salvar_Itens"_s), &QPushButton::clicked, this,
        &MaintenancePartsFrame::cmd_salvar_Itens_Click);
    connect(m_editor->findChild<QPushButton*>(u"cmd_Fechar_Add_Itens"_s), &QPushButton::clicked, this, &MaintenancePartsFrame::closeEditor);
    connect(m_list, &QAbstractItemView::clicked, this, &MaintenancePartsFrame::LstV_Materiais_Click);
    connect(m_list, &QAbstractItemView::doubleClicked, this, &MaintenancePartsFrame::LstV_Materiais_DblClick);
    onClickOutsideRows(m_list, [this] { LstV_Materiais_Click(); });
    connect(m_cboProduto, &platform::ComboBox::clicked, this, &MaintenancePartsFrame::cbo_Produto_Click);
    connect(m_cboProduto, &platform::ComboBox::changed, this, [this](const QString& text) {
        if (text.isEmpty())
            m_idProduto = 0;
    });
}

void MaintenancePartsFrame::setMaintenance(qint64 idMaquina, qint64 idManutencao)
{
    closeEditor();
    m_idMaquina = idMaquina;
    m_idManutencao = idManutencao;
    m_idSelecionado = 0;
    CARREGA_LISTVIEW_MAQUINAS_EQUIPAMENTOS_MANUTENCAO_ITENS();
}

void MaintenancePartsFrame::closeEditor()
{
    LIMPA_TEXT_MANUTENCAO_ITENS();
    m_editor->hide();
    m_list->setEnabled(true);
}

void MaintenancePartsFrame::CARREGA_LISTVIEW_MAQUINAS_EQUIPAMENTOS_MANUTENCAO_ITENS()
{
    m_list->clear();
    if (m_idManutencao == 0)
        return;
    common::attempt(u"Não foi possível carregar os materiais."_s, [this] {
        platform::Query rows = maintenanceParts(database(), m_idManutencao);
        std::vector<platform::ListRow> list;
        while (rows.next()) {
            const qint64 id = rows.int64(u"ID_MAQUINA_EQUIPAMENTO_MANUTENCAO_ITEM"_s);
            list.push_back(platform::ListRow::of(id,
                { QString::number(id), rows.text(u"ID_MAQUINA_EQUIPAMENTO_MANUTENCAO"_s), rows.text(u"ID_MAQUINA_EQUIPAMENTO"_s),
                    rows.text(u"ID_ITEM"_s), rows.text(u"DESCRI_EXT_ITEM"_s), dateText(rows, u"Data_Uso"_s),
                    quantityText(rows, u"Quantidade"_s), platform::formatCurrency(rows.decimal(u"Valor"_s)) }));
        }
        m_list->appendRows(std::move(list));
    });
}

void MaintenancePartsFrame::LIMPA_TEXT_MANUTENCAO_ITENS()
{
    m_cboProduto->setCurrentIndex(-1);
    m_cboProduto->setEditText(QString());
    m_idProduto = 0;
    m_txtDataUso->clear();
    m_txtQtde->clear();
    m_txtValor->clear();
    m_txtObs->clear();
}

void MaintenancePartsFrame::cmd_AdicionarMateriais_Click()
{
    if (m_idManutencao == 0) {
        platform::tellError(u"Manutenção não Encontrada. Salve primeiramente o Cabeçalho"_s);
        return;
    }
    LIMPA_TEXT_MANUTENCAO_ITENS();
    m_idEditando = 0;
    m_list->setEnabled(false);
    m_editor->show();
}

void MaintenancePartsFrame::cmd_salvar_Itens_Click()
{
    if (const QString problem = m_boxes.problem(); !problem.isEmpty()) {
        platform::tellError(problem);
        return;
    }
    const PartInput input { m_idProduto, m_txtDataUso->text(), m_txtQtde->text(), m_txtValor->text(), m_txtObs->toPlainText() };
    try {
        const RecordSave saved = savePart(database(), common::AuditStamp::fromSession(),
            common::currentSession().login.ID_EMPRESA_LOGADA, m_idMaquina, m_idManutencao, m_idEditando, input);
        if (saved.refused()) {
            platform::tellError(saved.refusal, saved.title);
            return;
        }
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"O material não foi salvo."_s, error.userText());
        return;
    }
    closeEditor();
    CARREGA_LISTVIEW_MAQUINAS_EQUIPAMENTOS_MANUTENCAO_ITENS();
}

void MaintenancePartsFrame::LstV_Materiais_Click()
{
    m_idSelecionado = m_list->currentKey();
    if (m_idSelecionado == 0)
        platform::tellError(u"Nada Para selecionar."_s);
}

void MaintenancePartsFrame::LstV_Materiais_DblClick()
{
    const qint64 id = m_list->currentKey();
    if (id == 0)
        return;
    std::optional<PartInput> line;
    if (!common::attempt(u"Não foi possível carregar o material."_s, [&] { line = loadPart(database(), m_idManutencao, id); }) || !line)
        return;
    LIMPA_TEXT_MANUTENCAO_ITENS();
    // The stored item shows by its internal code; its key stands until another pick.
    QString codigo;
    common::attempt(u"Não foi possível ler o produto."_s,
        [&] { codigo = line->idItem > 0 ? common::RETORNA_CODIGO_DESCRICAO_ITEM(database(), line->idItem, kCodigoInterno) : QString(); });
    m_cboProduto->setEditText(codigo);
    m_idProduto = line->idItem;
    m_txtDataUso->setText(line->dataUso);
    m_txtQtde->setText(line->quantidade);
    m_txtValor->setText(line->valor);
    m_txtObs->setPlainText(line->obs);
    m_idEditando = id;
    m_list->setEnabled(false);
    m_editor->show();
}

void MaintenancePartsFrame::cbo_Produto_Click()
{
    m_idProduto = 0;
    m_txtValor->clear();
    common::attempt(u"Não foi possível ler o produto."_s, [this] {
        m_idProduto = common::RETORNA_ID_ITEM(database(), m_cboProduto->currentText(), kDescricaoExterna);
        if (m_idProduto > 0)
            m_txtValor->setText(lastPurchaseValue(database(), m_idProduto));
    });
}

} // namespace production
