/*
 * Runs the machine register as one window with two faces: the list of machines, and a record area
 * with the machine's boxes above tabs for its maintenance history and pictures. Double-clicking a
 * row loads that machine, while the add button starts an empty one; both set m_idMaquina and hand
 * the same id to the two panels before the record area is shown. An id of 0 stands for a machine
 * not stored yet, so the first save gives it its id and only then do the panels receive it.
 * Closing the record clears the boxes, reads the list again and shows it.
 */
#include "production/ui/Form_MaquinasEquipamentos.h"

#include "common/AuditStamp.h"
#include "common/Session.h"
#include "common/ui/AttemptStep.h"
#include "common/ui/ListAndComboRoutines.h"
#include "common/ui/RegisterFrame.h"
#include "common/ui/WindowRoutines.h"
#include "platform/data/DatabaseError.h"
#include "platform/widgets/ActionButton.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"
#include "production/MachineRecords.h"
#include "production/ui/MachineHistoryPanel.h"
#include "production/ui/MachinePicturesPanel.h"
#include "production/ui/ProductionWidgets.h"

#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace production {

using namespace Qt::StringLiterals;

// The order matters here: the record area must exist before setRecordMode touches it and before
// its buttons are looked up for their connections. The list is filled last, once the window is
// complete.
Form_MaquinasEquipamentos::Form_MaquinasEquipamentos(QWidget* parent)
    : platform::FormBase(parent)
{
    setObjectName(u"Form_MaquinasEquipamentos"_s);
    setWindowTitle(u"   Máquinas e Equipamentos"_s);
    setClosesOnEscape(true);
    auto* layout = new QVBoxLayout(this);

    m_list = new platform::ListView(this);
    m_list->setObjectName(u"lstv_MaquinasEquipamentos"_s);
    // The cells built in CARREGA_LISTVIEW_MAQUINAS_EQUIPAMENTOS follow this column order, and the
    // delete question takes the description from column 1. Moving a column means changing both.
    addListColumns(m_list,
        { { u"id"_s }, { u"Equipamento / Máquina"_s, 360, Qt::AlignLeft }, { u"Vida Útil"_s, 90, Qt::AlignRight },
            { u"Prev.Peças"_s, 90, Qt::AlignRight }, { u"Prev.Dias"_s, 90, Qt::AlignRight }, { u"Status"_s, 100, Qt::AlignLeft },
            { u"Ultima Manut."_s, 100, Qt::AlignCenter } });
    layout->addWidget(m_list, 1);
    m_controles = new QFrame(this);
    m_controles->setObjectName(u"frame_Controles"_s);
    auto* buttons = new QHBoxLayout(m_controles);
    auto* novo = platform::makeActionButton(m_controles, u"cmd_NovoRegistro"_s, platform::ButtonAction::Add, u"adicionar maquina ou equipamento"_s);
    auto* excluir = platform::makeActionButton(m_controles, u"cmd_EXCLUIR"_s, platform::ButtonAction::Delete, u"excluir máquina ou equipamento"_s);
    buttons->addWidget(novo);
    buttons->addWidget(excluir);
    buttons->addStretch();
    layout->addWidget(m_controles);
    m_record = buildRecordArea();
    layout->addWidget(m_record, 1);
    setMinimumSize(1080, 640);
    setRecordMode(false);

    connect(novo, &QPushButton::clicked, this, &Form_MaquinasEquipamentos::cmd_NovoRegistro_Click);
    connect(excluir, &QPushButton::clicked, this, &Form_MaquinasEquipamentos::cmd_EXCLUIR_Click);
    connect(m_list, &QAbstractItemView::doubleClicked, this, &Form_MaquinasEquipamentos::lstv_MaquinasEquipamentos_DblClick);
    // The save and close buttons are local to buildRecordArea, so they are found by object name.
    // Renaming one there without changing it here would leave the button doing nothing, with no
    // compile error.
    connect(m_record->findChild<QPushButton*>(u"cmd_SalvarEquipamento"_s), &QPushButton::clicked, this,
        &Form_MaquinasEquipamentos::cmd_SalvarEquipamento_Click);
    connect(m_record->findChild<QPushButton*>(u"cmd_fechar_registro"_s), &QPushButton::clicked, this,
        &Form_MaquinasEquipamentos::cmd_fechar_registro_Click);
    // An editor opened in a tab (a maintenance, its parts, a picture) takes room from the lists
    // above it: the window grows, within the main window, until its boxes show whole.
    for (auto* panel : m_record->findChildren<common::RegisterFrame*>())
        connect(panel, &common::RegisterFrame::editingChanged, this, [this](bool editing) {
            // Only opening an editor resizes the window; when one closes, this handler leaves the
            // size as it is.
            if (editing)
                common::fitSubWindow(this);
        });

    CARREGA_LISTVIEW_MAQUINAS_EQUIPAMENTOS();
}

// Qt sends a show event each time the window is shown again, not just the first time. m_placed
// limits the placing to the first one, so a window the user has moved stays where it was put.
void Form_MaquinasEquipamentos::showEvent(QShowEvent* event)
{
    platform::FormBase::showEvent(event);
    if (!m_placed) {
        m_placed = true;
        common::placeInMainWindow(this);
    }
}

// Creates the boxes, fills the member pointers the other methods use, and returns the whole area
// as one widget, so that setRecordMode can show or hide it in one call. Area is the parent of each
// control, so Qt deletes them with it.
QWidget* Form_MaquinasEquipamentos::buildRecordArea()
{
    auto* area = new QWidget(this);
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* grid = new QGridLayout;
    const auto box = [area](const QString& name) {
        auto* edit = new QLineEdit(area);
        edit->setObjectName(name);
        return edit;
    };
    const auto combo = [area](const QString& name, const QStringList& items) {
        auto* c = new platform::ComboBox(area);
        c->setObjectName(name);
        c->addItems(items);
        return c;
    };
    m_txtDescricao = box(u"txt_DescricaoEquipaento"_s);
    m_txtVidaUtil = box(u"txt_VidaUtil"_s);
    m_txtPreventivaPecas = box(u"txt_PreventivaPecas"_s);
    m_txtPreventivaDias = box(u"txt_PreventivaDias"_s);
    m_cboAtivoRevenda = combo(u"cbo_AtivoRevenda"_s, { u"Revenda"_s, u"Ativo"_s });
    m_cboStatus = combo(u"cbo_Status"_s, { u"Ativo"_s, u"Inativo"_s });
    m_txtAnoFabricacao = box(u"txt_AnoFabricacao"_s);
    m_txtAltura = box(u"txt_Altura"_s);
    m_txtLargura = box(u"txt_Largura"_s);
    m_txtProfundidade = box(u"txt_Profundidade"_s);
    m_txtPeso = box(u"txt_Peso"_s);
    // Two rows of fields, in the order the focus takes them.
    const std::pair<QString, QWidget*> first[] = { { u"Descrição do Equipamento / Máquina"_s, m_txtDescricao },
        { u"Vida Útil  Horas"_s, m_txtVidaUtil }, { u"Periodicidade Manut. Preventiva por Ciclo\nde Peças"_s, m_txtPreventivaPecas },
        { u"Período Dias"_s, m_txtPreventivaDias } };
    const std::pair<QString, QWidget*> second[] = { { u"Ativo/Revanda"_s, m_cboAtivoRevenda }, { u"Status do Item"_s, m_cboStatus },
        { u"Ano Fabricação"_s, m_txtAnoFabricacao }, { u"Alt.mm"_s, m_txtAltura }, { u"Larg.mm"_s, m_txtLargura },
        { u"Prof.mm"_s, m_txtProfundidade }, { u"Peso"_s, m_txtPeso } };
    int column = 0;
    for (const auto& [label, control] : first) {
        auto* caption = new QLabel(label, area);
        caption->setBuddy(control);
        grid->addWidget(caption, 0, column);
        // The description spans four columns and the other boxes one each: it takes columns 0 to
        // 3, and the next three land in 4, 5 and 6. That lines the row up with the seven
        // single-column fields below it, which fill 0 to 6.
        grid->addWidget(control, 1, column, 1, column == 0 ? 4 : 1);
        column += column == 0 ? 4 : 1;
    }
    column = 0;
    for (const auto& [label, control] : second) {
        auto* caption = new QLabel(label, area);
        caption->setBuddy(control);
        grid->addWidget(caption, 2, column);
        grid->addWidget(control, 3, column);
        ++column;
    }
    // Rows 1 and 3 hold the boxes, rows 0 and 2 their captions, so each button stands level with a
    // row of boxes, to the right of the last one.
    grid->addWidget(platform::makeActionButton(area, u"cmd_SalvarEquipamento"_s, platform::ButtonAction::Save,
                        u"salvar cabeçalho do equipamento"_s),
        1, 8);
    grid->addWidget(platform::makeActionButton(area, u"cmd_fechar_registro"_s, platform::ButtonAction::Cancel, u"cancelar edição"_s), 3, 8);
    grid->setColumnStretch(0, 1);
    // Only these three are registered, under their column names, for the m_boxes.problem() test
    // that comes before a save. The number boxes take no part in that test.
    m_boxes.add(u"Descricaco_Maq_Equip"_s, m_txtDescricao);
    m_boxes.add(u"Ativo_Revenda"_s, m_cboAtivoRevenda);
    m_boxes.add(u"Status"_s, m_cboStatus);
    layout->addLayout(grid);

    // The tabs must stay a direct child of area: the save walks the direct children to mark them
    // saved and leaves out this one.
    m_tabs = new QTabWidget(area);
    m_tabs->setObjectName(u"SSTab1"_s);
    m_history = new MachineHistoryPanel(m_tabs);
    m_pictures = new MachinePicturesPanel(m_tabs);
    m_tabs->addTab(m_history, u"Histórico de Manutenções"_s);
    m_tabs->addTab(m_pictures, u"Imagens"_s);
    layout->addWidget(m_tabs, 1);
    return area;
}

// Changes visibility only. Callers load or clear the boxes and set the panels' machine first, so
// that a previous record's data doesn't appear.
void Form_MaquinasEquipamentos::setRecordMode(bool record)
{
    m_list->setVisible(!record);
    m_controles->setVisible(!record);
    m_record->setVisible(record);
}

// The list is emptied before the query, so a failed read leaves it empty rather than showing old
// rows. Rows are gathered first and appended together, so an error halfway through shows none of
// them.
void Form_MaquinasEquipamentos::CARREGA_LISTVIEW_MAQUINAS_EQUIPAMENTOS()
{
    m_list->clear();
    common::attempt(u"Não foi possível carregar as máquinas."_s, [this] {
        platform::Query rows = liveMachines(database());
        std::vector<platform::ListRow> list;
        while (rows.next()) {
            const qint64 id = rows.int64(u"ID_MAQUINA_EQUIPAMENTO"_s);
            // The id is both the row's key, which currentKey() gives back to the open and delete
            // actions, and the text of its first cell.
            list.push_back(platform::ListRow::of(id,
                { QString::number(id), rows.text(u"Descricaco_Maq_Equip"_s), quantityText(rows, u"Vida_Util"_s),
                    rows.text(u"Periodicidade_Manutencao"_s), rows.text(u"Preventiva_Periodo_Dia"_s), rows.text(u"Status"_s), QString() }));
        }
        m_list->appendRows(std::move(list));
    });
}

// Clears the boxes only; m_idMaquina and m_loaded keep their values. Both ways into the record
// area set the id anew, and m_loaded is not used while the id is 0.
void Form_MaquinasEquipamentos::LIMPA_TEXT()
{
    for (QLineEdit* box : { m_txtDescricao, m_txtVidaUtil, m_txtPreventivaPecas, m_txtPreventivaDias, m_txtAnoFabricacao, m_txtAltura,
             m_txtLargura, m_txtProfundidade, m_txtPeso })
        box->clear();
    for (platform::ComboBox* combo : { m_cboAtivoRevenda, m_cboStatus })
        common::clearCombo(combo);
}

// Returns false when the read fails or yields no machine, and in both cases the boxes are still
// untouched, because they are cleared only after the machine is in hand.
bool Form_MaquinasEquipamentos::CARREGA_MAQUINAS_EQUIPAMENTOS_EDITANDO(qint64 id)
{
    std::optional<MachineInput> machine;
    if (!common::attempt(u"Não foi possível carregar a máquina."_s, [&] { machine = loadMachine(database(), id); }) || !machine)
        return false;
    LIMPA_TEXT();
    // Kept to go back with the next save. Each load replaces it, including the one after a save,
    // so a second save starts from what the first one stored.
    m_loaded = machine->loaded;
    m_txtDescricao->setText(machine->descricao);
    m_txtVidaUtil->setText(machine->vidaUtil);
    m_txtPreventivaPecas->setText(machine->periodicidade);
    m_txtPreventivaDias->setText(machine->periodoDias);
    m_cboAtivoRevenda->setEditText(machine->ativoRevenda);
    m_cboStatus->setEditText(machine->status);
    m_txtAnoFabricacao->setText(machine->anoFabricacao);
    m_txtAltura->setText(machine->altura);
    m_txtLargura->setText(machine->largura);
    m_txtProfundidade->setText(machine->profundidade);
    m_txtPeso->setText(machine->peso);
    return true;
}

// A key of 0 means no row is selected. The id is taken over only after the load succeeded, so a
// failed one leaves the list on screen and m_idMaquina as it was.
void Form_MaquinasEquipamentos::lstv_MaquinasEquipamentos_DblClick()
{
    const qint64 id = m_list->currentKey();
    if (id == 0 || !CARREGA_MAQUINAS_EQUIPAMENTOS_EDITANDO(id))
        return;
    m_idMaquina = id;
    m_history->setMachine(id);
    m_pictures->setMachine(id);
    setRecordMode(true);
}

void Form_MaquinasEquipamentos::cmd_NovoRegistro_Click()
{
    m_idMaquina = 0;
    LIMPA_TEXT();
    m_history->setMachine(0);
    m_pictures->setMachine(0);
    setRecordMode(true);
    m_txtDescricao->setFocus();
}

void Form_MaquinasEquipamentos::cmd_SalvarEquipamento_Click()
{
    // The values go by position and eleven of them are text, so two swapped boxes would still
    // compile and be stored in each other's place. A new machine passes an empty LoadedRecord, as
    // m_loaded may still describe the one opened before it.
    const MachineInput input { m_txtDescricao->text(), m_txtVidaUtil->text(), m_txtPreventivaPecas->text(), m_txtPreventivaDias->text(),
        m_cboAtivoRevenda->currentText(), m_cboStatus->currentText(), m_txtAnoFabricacao->text(), m_txtAltura->text(),
        m_txtLargura->text(), m_txtProfundidade->text(), m_txtPeso->text(), m_idMaquina > 0 ? m_loaded : common::LoadedRecord() };
    if (const QString problem = m_boxes.problem(); !problem.isEmpty()) {
        platform::tellError(problem);
        return;
    }
    RecordSave saved;
    try {
        saved = saveMachine(database(), common::AuditStamp::fromSession(), common::currentSession().login.ID_EMPRESA_LOGADA, m_idMaquina, input);
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"A máquina não foi salva."_s, error.userText());
        return;
    }
    // Tested before refused() because this case also carries a refusal message but ends
    // differently: the record closes, whereas a plain refusal keeps the boxes as typed for
    // correction.
    if (saved.goneElsewhere) {
        // Nothing left to edit: back to the list as it is stored now.
        platform::tell(saved.refusal, saved.title, platform::MessageIcon::Exclamation);
        cmd_fechar_registro_Click();
        return;
    }
    if (saved.refused()) {
        platform::tellError(saved.refusal, saved.title);
        return;
    }
    // Must be read before m_idMaquina takes the saved id below; after that it would be false for a
    // new machine too.
    const bool inserted = m_idMaquina == 0;
    // The machine's boxes are stored; the tabs' editors save on their own.
    const auto parts = m_record->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* part : parts)
        if (part != m_tabs)
            markSaved(part);
    m_idMaquina = saved.id;
    CARREGA_MAQUINAS_EQUIPAMENTOS_EDITANDO(saved.id);
    // A new machine can now take history and pictures; an open editor of a stored one stays.
    if (inserted) {
        m_history->setMachine(saved.id);
        m_pictures->setMachine(saved.id);
    }
    platform::tell(u"Salvo com Sucesso"_s, u"SALVANDO"_s, platform::MessageIcon::Information);
}

// Also ends a save that found its machine gone. The list has to be read again here, since saving a
// machine does not refresh it.
void Form_MaquinasEquipamentos::cmd_fechar_registro_Click()
{
    // Leaving record mode drops what was typed there, the tabs' editors too.
    markSaved();
    LIMPA_TEXT();
    CARREGA_LISTVIEW_MAQUINAS_EQUIPAMENTOS();
    setRecordMode(false);
    m_history->closeEditors();
    m_pictures->closeEditor();
    m_pictures->clearPicture();
}

void Form_MaquinasEquipamentos::cmd_EXCLUIR_Click()
{
    // The question names the row the deletion marks: the one selected now.
    const int row = m_list->currentRow();
    const qint64 id = m_list->currentKey();
    if (row < 0 || id == 0)
        return;
    const QString descricao = m_list->listModel()->text(row, 1);
    // Any answer other than Yes leaves the machine alone.
    if (platform::askYesNo(u"Item: "_s + descricao + u"\r\n\r\nAtenção!! Deseja realmente Excluir essa Máquina/Equipamento ?"_s,
            u"EXCLUINDO"_s)
        != platform::DialogAnswer::Yes)
        return;
    bool deleted = false;
    if (!common::attempt(
            u"A máquina não foi excluída."_s, [&] { deleted = deleteMachine(database(), common::AuditStamp::fromSession(), id); }))
        return;
    // The list is read again even when nothing was deleted, so a machine removed at another
    // workstation leaves the list before the message explains why. After a failure the method has
    // already returned and the list stays as it was.
    CARREGA_LISTVIEW_MAQUINAS_EQUIPAMENTOS();
    if (!deleted)
        platform::tell(kMachineDeletedElsewhere, u"ATENÇÃO."_s, platform::MessageIcon::Exclamation);
}

} // namespace production
