/*
 * Keeps the maintenance history of one machine as a register built on common::RegisterFrame: the
 * constructor hands the base its columns, edit controls and fields, and the overrides supply the
 * rows, fill the editor and write the record. A machine arrives through setMachine; a loaded row
 * passes through maintenanceOf into the boxes, and a save gathers the boxes into a
 * MaintenanceInput for saveMaintenance. The partner combos show names, but the keys in
 * m_idColaborador and m_idResponsavel are what is saved. The nested parts frame follows the open
 * record: afterLoad gives it the key, and closing the editor sets it to 0.
 */
#include "production/ui/MachineHistoryPanel.h"

#include "common/AuditStamp.h"
#include "common/LookupKinds.h"
#include "common/LookupRoutinesPartners.h"
#include "common/NullableValues.h"
#include "common/NumberCells.h"
#include "common/Session.h"
#include "common/ui/AttemptStep.h"
#include "common/ui/LookupCombosPartners.h"
#include "platform/data/RowReader.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"
#include "production/MachineMaintenance.h"
#include "production/ui/MaintenancePartsFrame.h"
#include "production/ui/ProductionWidgets.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace production {

using namespace Qt::StringLiterals;

namespace {

using common::kRazaoSocial;
using common::kTodasEntidades;
using common::kFuncionarios;

common::RegisterFrameOptions historyOptions()
{
    common::RegisterFrameOptions o;
    o.table = u"MAQUINAS_EQUIPAMENTOS_MANUTENCAO"_s;
    // afterLoad reads this column again through options().keyColumn to attach the parts to the
    // record.
    o.keyColumn = u"ID_MAQUINA_EQUIPAMENTO_MANUTENCAO"_s;
    o.ownerColumn = u"ID_MAQUINA_EQUIPAMENTO"_s;
    o.listName = u"LstV_Historico"_s;
    o.buttonBarName = u"frame_ControlesHistorico"_s;
    o.editFrameName = u"frm_AdicionandoHistorico"_s;
    o.editFrameCaption = u"Adicionando Histórico / Manutenções"_s;
    o.addButtonName = u"cmd_AdicionarHistorico"_s;
    o.deleteButtonName = u"cmd_ExcluirHistorico"_s;
    o.saveButtonName = u"cmd_Salvar_Manutencao"_s;
    o.backButtonName = u"cmd_Voltar_Manutencao"_s;
    o.saveTooltip = u"SALVAR"_s;
    o.saveFailureText = u"A manutenção não foi salva."_s;
    o.emptyListClickMessage = u"Nada Para selecionar."_s;
    o.noRowChosenClickMessage = u"Nada Para selecionar."_s;
    o.clearBeforeLoad = true;
    o.keepEditingAfterSave = true;
    o.offersDelete = false; // the history is kept for good
    o.editColumns = 3;
    return o;
}

} // namespace

MachineHistoryPanel::MachineHistoryPanel(QWidget* parent)
    : common::RegisterFrame(historyOptions(), parent)
    , m_cboTipo(new platform::ComboBox(this))
    , m_txtDataParada(new QLineEdit(this))
    , m_txtDataRetorno(new QLineEdit(this))
    , m_txtHoras(new QLineEdit(this))
    , m_cboTurno(new platform::ComboBox(this))
    , m_cboColaborador(new platform::ComboBox(this))
    , m_cboResponsavel(new platform::ComboBox(this))
    , m_txtMotivo(new QPlainTextEdit(this))
    , m_parts(new MaintenancePartsFrame(this))
{
    // The frame's own first column holds the record's key.
    addListColumn(u"ID_Maquina"_s, 0, u"ID_MAQUINA_EQUIPAMENTO"_s);
    // The date and hours columns take a function instead of a column name, so their cells hold
    // formatted text rather than the raw value.
    addListColumn(
        u"Dt.Parada"_s, 90, [](const platform::RowReader& row) { return common::dateTextOrEmpty(row, u"Data_Parada"_s); }, Qt::AlignCenter);
    addListColumn(u"Tipo da Manutenção"_s, 150, u"Tipo_Manutencao"_s, Qt::AlignLeft);
    addListColumn(
        u"Dt.Retorno"_s, 90, [](const platform::RowReader& row) { return common::dateTextOrEmpty(row, u"Data_Liberacao"_s); },
        Qt::AlignCenter);
    addListColumn(
        u"Hrs Parada"_s, 80,
        [](const platform::RowReader& row) { return common::plainNumberOrEmpty(row, u"Horas_Paradas"_s); },
        Qt::AlignRight);
    addListColumn(u"Motivo da Manutenção"_s, 400, u"Motivo"_s, Qt::AlignLeft);

    m_cboTipo->setObjectName(u"cbo_TipoManutencao"_s);
    // The entry's text itself is what writeRow passes on, so rewording an entry here does not
    // change records saved under the old wording.
    m_cboTipo->addItems({ u"Preventiva"_s, u"Corretiva"_s, u"Preditiva"_s });
    m_txtDataParada->setObjectName(u"txt_DataParada"_s);
    m_txtDataRetorno->setObjectName(u"txt_DataRetorno"_s);
    m_txtHoras->setObjectName(u"txt_HorasTotaisParada"_s);
    m_cboTurno->setObjectName(u"cbo_Turno"_s);
    // The shift travels as text, not as an index: choosing "2", at index 1, puts "2" into the
    // input.
    m_cboTurno->addItems({ u"1"_s, u"2"_s, u"3"_s });
    m_cboColaborador->setObjectName(u"cbo_Colaborador"_s);
    m_cboResponsavel->setObjectName(u"cbo_ResponsavelManutencao"_s);
    m_txtMotivo->setObjectName(u"txt_Motivo"_s);
    m_txtMotivo->setMaximumHeight(48);
    for (QLineEdit* box : { m_txtDataParada, m_txtDataRetorno, m_txtHoras })
        box->setAlignment(Qt::AlignCenter);
    // Three columns, as the editor always showed them: type, stop and shift; release and
    // hours; the two partners.
    addEditControl(u"Tipo de Manutenção"_s, m_cboTipo);
    // Controls fill the grid row by row, so one column's entries are three calls apart: type, stop
    // and shift are calls one, four and seven. A control inserted in between moves the later ones
    // to other columns.
    addEditControl(u"Dt.Liberação"_s, m_txtDataRetorno);
    addEditControl(u"Colaborador"_s, m_cboColaborador);
    addEditControl(u"Data Parada"_s, m_txtDataParada);
    addEditControl(u"Hrs. Paradas"_s, m_txtHoras);
    addEditControl(u"Responsável pela Manutenção"_s, m_cboResponsavel);
    addEditControl(u"Turno"_s, m_cboTurno);
    addEditControl(u"Descrição do Problema Apresentado"_s, m_txtMotivo);
    // The parts frame sits in the editor like a box, but no field is added for it: its lines are
    // written by its own save button, not by this record's.
    addEditControl({}, m_parts);
    // The names must match those in historyOptions; otherwise findChild gives null and the tooltip
    // is left as it was. The search also reaches into the nested parts frame, so the two frames
    // need different button names.
    if (auto* add = findChild<QPushButton*>(u"cmd_AdicionarHistorico"_s))
        add->setToolTip(u"adicionar histórico de manutenção"_s);
    if (auto* save = findChild<QPushButton*>(u"cmd_Salvar_Manutencao"_s))
        save->setToolTip(u"salvar cadastro"_s);

    // saveMaintenance writes the record; the fields only empty the boxes and fit the texts to
    // their columns.
    addField(common::comboTextField(u"Tipo_Manutencao"_s, m_cboTipo));
    addField(clearedBox(u"Data_Parada"_s, m_txtDataParada));
    addField(clearedBox(u"Data_Liberacao"_s, m_txtDataRetorno));
    addField(clearedBox(u"Horas_Paradas"_s, m_txtHoras));
    addField(common::comboTextField(u"Turno"_s, m_cboTurno));
    // writeRow takes the partner from the key member and not from the visible name, so combo and
    // member are registered together.
    addField(clearedKeyCombo(u"ID_ENTIDADE_COLABORADOR"_s, m_cboColaborador, m_idColaborador));
    addField(clearedKeyCombo(u"ID_ENTIDADE_RESPONSAVEL"_s, m_cboResponsavel, m_idResponsavel));
    addField(common::plainTextField(u"Motivo"_s, m_txtMotivo));

    // Both lists load in one step, so an exception in the first skips the second too. The
    // collaborator is chosen among kFuncionarios, the person responsible among kTodasEntidades.
    common::attempt(u"Não foi possível carregar os colaboradores."_s, [this] {
        common::CARREGA_COMBO_ENTIDADES(*m_cboColaborador, kRazaoSocial, kFuncionarios);
        common::CARREGA_COMBO_ENTIDADES(*m_cboResponsavel, kRazaoSocial, kTodasEntidades);
    });
    // Runs after the lists are filled, so that no choice left by the filling remains in the boxes.
    clearFields();

    // Searches by kRazaoSocial, the same kind that fills the combos and that showPartner reads.
    // The three must agree, or a listed name would not lead back to its key.
    const auto partner = [](const QString& text) { return common::RETORNA_ID_ENTIDADE(database(), text, kRazaoSocial); };
    followKey(m_cboColaborador, m_idColaborador, this, u"Não foi possível ler o parceiro."_s, partner);
    followKey(m_cboResponsavel, m_idResponsavel, this, u"Não foi possível ler o parceiro."_s, partner);
    // The parts hang off the record open in the editor: none while it is closed.
    connect(this, &RegisterFrame::editingChanged, this, [this](bool editing) {
        // Opening needs nothing here, because the record's key is known only in afterLoad, which
        // attaches the parts.
        if (!editing)
            m_parts->setMaintenance(owner(), 0);
    });
}

// The partner's name; its key stays even when the partner is no longer live (empty name).
void MachineHistoryPanel::showPartner(platform::ComboBox* combo, qint64 key)
{
    // Stays empty if the reading fails; the combo then shows nothing, while afterLoad still keeps
    // the stored key.
    QString name;
    common::attempt(u"Não foi possível ler o parceiro."_s, [&] { name = common::RETORNA_NOME_ENTIDADE(database(), key, kRazaoSocial); });
    combo->setEditText(name);
}

// The editor closes while the old machine is still the owner, so an open record cannot end up
// under the new one. loadList comes last because listRows queries with owner().
void MachineHistoryPanel::setMachine(qint64 idMaquina)
{
    closeEditors();
    setOwner(idMaquina);
    loadList();
}

void MachineHistoryPanel::closeEditors()
{
    back();
}

std::vector<platform::ListRow> MachineHistoryPanel::listRows()
{
    platform::Query rows = machineMaintenances(database(), owner());
    return rowsOf(rows);
}

void MachineHistoryPanel::ownerMissing()
{
    platform::tellError(u"Máquina / Equipamento não Encontrado. Salve primeiramente o Cabeçalho"_s);
}

void MachineHistoryPanel::afterLoad(const platform::RowReader& row)
{
    // The frame read the record of this machine already.
    const MaintenanceInput record = maintenanceOf(row);
    m_cboTipo->setEditText(record.tipo);
    m_txtDataParada->setText(record.dataParada);
    showPartner(m_cboColaborador, record.idColaborador);
    m_cboTurno->setEditText(record.turno);
    showPartner(m_cboResponsavel, record.idResponsavel);
    m_txtDataRetorno->setText(record.dataLiberacao);
    m_txtHoras->setText(record.horas);
    m_txtMotivo->setPlainText(record.motivo);
    // Assigned after the combo texts, since setting a text may set off the followKey handlers. A
    // partner with key 7 and no live name shows an empty combo, yet 7 stays here and goes into the
    // next save.
    m_idColaborador = record.idColaborador;
    m_idResponsavel = record.idResponsavel;
    m_parts->setMaintenance(owner(), row.int64(options().keyColumn));
}

// The column values the frame offers are ignored; the boxes are read directly. Returns the
// record's id, or nullopt when nothing was saved.
std::optional<qint64> MachineHistoryPanel::writeRow(qint64 key, platform::ColumnValues)
{
    // Values are matched by position: six texts, then the two partner keys and the row as loaded.
    // Two swapped texts would still compile and reach the wrong columns.
    const MaintenanceInput input { m_cboTipo->currentText(), m_txtDataParada->text(), m_txtDataRetorno->text(), m_txtHoras->text(),
        m_cboTurno->currentText(), m_txtMotivo->toPlainText(), m_idColaborador, m_idResponsavel, loaded() };
    const RecordSave saved = saveMaintenance(
        database(), common::AuditStamp::fromSession(), common::currentSession().login.ID_EMPRESA_LOGADA, owner(), key, input);
    // Another workstation saved or deleted the row since it was loaded: the frame says so and
    // shows what is stored.
    if (saved.goneElsewhere)
        throw common::DocumentRefused(saved.refusal);
    // An ordinary refusal is told here under its own title. The row gone elsewhere is tested
    // before it because that case must leave by the exception.
    if (saved.refused()) {
        platform::tellError(saved.refusal, saved.title);
        return std::nullopt;
    }
    // The id comes from the save and not from key, which cannot name a record that did not exist
    // before the call.
    return saved.id;
}

// Both arguments are ignored: a new record and an update get the same message.
void MachineHistoryPanel::afterSave(qint64, bool)
{
    platform::tell(u"Salvo com Sucesso"_s, u"SALVANDO"_s, platform::MessageIcon::Information);
}

} // namespace production
