#include "production/ui/MachineHistoryPanel.h"

#include "common/AuditStamp.h"
#include "common/LookupRoutinesPartners.h"
#include "common/Session.h"
#include "common/ui/AttemptStep.h"
#include "common/ui/LookupCombosPartners.h"
#include "platform/data/DatabaseError.h"
#include "platform/widgets/ActionButton.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"
#include "production/MachineMaintenance.h"
#include "production/ui/MaintenancePartsFrame.h"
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

constexpr int kRazaoSocial = 0;
constexpr int kTodos = 0;
constexpr int kFuncionarios = 3;

} // namespace

MachineHistoryPanel::MachineHistoryPanel(QWidget* parent)
    : QWidget(parent)
    , m_list(new platform::ListView(this))
    , m_editor(new QGroupBox(u"Adicionando Histórico / Manutenções"_s, this))
{
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    m_list->setObjectName(u"LstV_Historico"_s);
    addListColumns(m_list,
        { { u"ID_manutencao"_s }, { u"ID_Maquina"_s }, { u"Dt.Parada"_s, 90, Qt::AlignCenter }, { u"Tipo da Manutenção"_s, 150, Qt::AlignLeft },
            { u"Dt.Retorno"_s, 90, Qt::AlignCenter }, { u"Hrs Parada"_s, 80, Qt::AlignRight }, { u"Motivo da Manutenção"_s, 400, Qt::AlignLeft } });
    top->addWidget(m_list, 1);
    auto* add = platform::makeActionButton(this, u"cmd_AdicionarHistorico"_s, platform::ButtonAction::Add, u"adicionar histórico de manutenção"_s);
    top->addWidget(add, 0, Qt::AlignTop);
    layout->addLayout(top, 1);

    m_editor->setObjectName(u"frm_AdicionandoHistorico"_s);
    auto* editorLayout = new QVBoxLayout(m_editor);
    auto* row = new QHBoxLayout;
    auto* first = new QFormLayout;
    auto* second = new QFormLayout;
    auto* third = new QFormLayout;
    m_cboTipo = addCombo(m_editor, first, u"cbo_TipoManutencao"_s, u"Tipo de Manutenção"_s);
    m_cboTipo->addItems({ u"Preventiva"_s, u"Corretiva"_s, u"Preditiva"_s });
    m_txtDataParada = addBox(m_editor, first, u"txt_DataParada"_s, u"Data Parada"_s);
    m_txtDataRetorno = addBox(m_editor, second, u"txt_DataRetorno"_s, u"Dt.Liberação"_s);
    m_txtHoras = addBox(m_editor, second, u"txt_HorasTotaisParada"_s, u"Hrs. Paradas"_s);
    m_cboTurno = addCombo(m_editor, first, u"cbo_Turno"_s, u"Turno"_s);
    m_cboTurno->addItems({ u"1"_s, u"2"_s, u"3"_s });
    m_cboColaborador = addCombo(m_editor, third, u"cbo_Colaborador"_s, u"Colaborador"_s);
    m_cboResponsavel = addCombo(m_editor, third, u"cbo_ResponsavelManutencao"_s, u"Responsável pela Manutenção"_s);
    for (QLineEdit* box : { m_txtDataParada, m_txtDataRetorno, m_txtHoras })
        box->setAlignment(Qt::AlignCenter);
    row->addLayout(first);
    row->addLayout(second);
    row->addLayout(third, 1);
    editorLayout->addLayout(row);
    auto* motivo = new QFormLayout;
    m_txtMotivo = new QPlainTextEdit(m_editor);
    m_txtMotivo->setObjectName(u"txt_Motivo"_s);
    m_txtMotivo->setMaximumHeight(48);
    motivo->addRow(u"Descrição do Problema Apresentado"_s, m_txtMotivo);
    editorLayout->addLayout(motivo);
    addFrameButtons(m_editor, editorLayout, u"cmd_Salvar_Manutencao"_s, platform::ButtonAction::Save, u"salvar cadastro"_s,
        u"cmd_Voltar_Manutencao"_s);
    m_parts = new MaintenancePartsFrame(m_editor);
    editorLayout->addWidget(m_parts);
    m_boxes.add(u"Tipo_Manutencao"_s, m_cboTipo);
    m_boxes.add(u"Turno"_s, m_cboTurno);
    m_boxes.add(u"Motivo"_s, m_txtMotivo);
    layout->addWidget(m_editor, 2);
    m_editor->hide();

    common::attempt(u"Não foi possível carregar os colaboradores."_s, [this] {
        common::CARREGA_COMBO_ENTIDADES(*m_cboColaborador, kRazaoSocial, kFuncionarios);
        common::CARREGA_COMBO_ENTIDADES(*m_cboResponsavel, kRazaoSocial, kTodos);
    });
    LIMPA_TEXT_MANUTENCAO();

    connect(add, &QPushButton::clicked, this, &MachineHistoryPanel::cmd_AdicionarHistorico_Click);
    connect(m_editor->findChild<QPushButton*>(u"cmd_Salvar_Manutencao"_s), &QPushButton::clicked, this,
        &MachineHistoryPanel::cmd_Salvar_Manutencao_Click);
    connect(m_editor->findChild<QPushButton*>(u"cmd_Voltar_Manutencao"_s), &QPushButton::clicked, this,
        &MachineHistoryPanel::cmd_Voltar_Manutencao_Click);
    connect(m_list, &QAbstractItemView::clicked, this, &MachineHistoryPanel::LstV_Historico_Click);
    connect(m_list, &QAbstractItemView::doubleClicked, this, &MachineHistoryPanel::LstV_Historico_DblClick);
    onClickOutsideRows(m_list, [this] { LstV_Historico_Click(); });
    followPartner(m_cboColaborador, m_idColaborador);
    followPartner(m_cboResponsavel, m_idResponsavel);
}

void MachineHistoryPanel::followPartner(platform::ComboBox* combo, qint64& key)
{
    connect(combo, &platform::ComboBox::clicked, this, [combo, &key] {
        key = 0;
        common::attempt(u"Não foi possível ler o parceiro."_s,
            [&] { key = common::RETORNA_ID_ENTIDADE(database(), combo->currentText(), kRazaoSocial); });
    });
    connect(combo, &platform::ComboBox::changed, this, [&key](const QString& text) {
        if (text.isEmpty())
            key = 0;
    });
}

// The partner's name; its key stays even when the partner is no longer live (empty name).
void MachineHistoryPanel::showPartner(platform::ComboBox* combo, qint64 key)
{
    QString name;
    common::attempt(u"Não foi possível ler o parceiro."_s,
        [&] { name = common::RETORNA_NOME_ENTIDADE(database(), key, kRazaoSocial); });
    combo->setEditText(name);
}

void MachineHistoryPanel::setMachine(qint64 idMaquina)
{
    closeEditors();
    m_idMaquina = idMaquina;
    m_idSelecionado = 0;
    CARREGA_LISTVIEW_MAQUINAS_EQUIPAMENTOS_MANUTENCAO();
}

void MachineHistoryPanel::closeEditors()
{
    m_parts->setMaintenance(m_idMaquina, 0);
    LIMPA_TEXT_MANUTENCAO();
    m_editor->hide();
    m_list->setEnabled(true);
}

void MachineHistoryPanel::CARREGA_LISTVIEW_MAQUINAS_EQUIPAMENTOS_MANUTENCAO()
{
    m_list->clear();
    if (m_idMaquina == 0)
        return;
    common::attempt(u"Não foi possível carregar o histórico."_s, [this] {
        platform::Query rows = machineMaintenances(database(), m_idMaquina);
        std::vector<platform::ListRow> list;
        while (rows.next()) {
            const qint64 id = rows.int64(u"ID_MAQUINA_EQUIPAMENTO_MANUTENCAO"_s);
            list.push_back(platform::ListRow::of(id,
                { QString::number(id), rows.text(u"ID_MAQUINA_EQUIPAMENTO"_s), dateText(rows, u"Data_Parada"_s),
                    rows.text(u"Tipo_Manutencao"_s), dateText(rows, u"Data_Liberacao"_s),
                    rows.isNull(u"Horas_Paradas"_s) ? QString() : quantityText(rows, u"Horas_Paradas"_s), rows.text(u"Motivo"_s) }));
        }
        m_list->appendRows(std::move(list));
    });
}

void MachineHistoryPanel::LIMPA_TEXT_MANUTENCAO()
{
    for (platform::ComboBox* combo : { m_cboTipo, m_cboTurno, m_cboColaborador, m_cboResponsavel }) {
        combo->setCurrentIndex(-1);
        combo->setEditText(QString());
    }
    m_idColaborador = 0;
    m_idResponsavel = 0;
    m_txtDataParada->clear();
    m_txtDataRetorno->clear();
    m_txtHoras->clear();
    m_txtMotivo->clear();
}

bool MachineHistoryPanel::loadRecord(qint64 id)
{
    std::optional<MaintenanceInput> record;
    if (!common::attempt(u"Não foi possível carregar a manutenção."_s, [&] { record = loadMaintenance(database(), m_idMaquina, id); })
        || !record)
        return false;
    LIMPA_TEXT_MANUTENCAO();
    m_cboTipo->setEditText(record->tipo);
    m_txtDataParada->setText(record->dataParada);
    showPartner(m_cboColaborador, record->idColaborador);
    m_cboTurno->setEditText(record->turno);
    showPartner(m_cboResponsavel, record->idResponsavel);
    m_txtDataRetorno->setText(record->dataLiberacao);
    m_txtHoras->setText(record->horas);
    m_txtMotivo->setPlainText(record->motivo);
    m_idColaborador = record->idColaborador;
    m_idResponsavel = record->idResponsavel;
    m_idEditando = id;
    return true;
}

void MachineHistoryPanel::cmd_AdicionarHistorico_Click()
{
    if (m_idMaquina == 0) {
        platform::tellError(u"Máquina / Equipamento não Encontrado. Salve primeiramente o Cabeçalho"_s);
        return;
    }
    LIMPA_TEXT_MANUTENCAO();
    m_idEditando = 0;
    m_parts->setMaintenance(m_idMaquina, 0);
    m_list->setEnabled(false);
    m_editor->show();
}

void MachineHistoryPanel::cmd_Salvar_Manutencao_Click()
{
    const MaintenanceInput input { m_cboTipo->currentText(), m_txtDataParada->text(), m_txtDataRetorno->text(), m_txtHoras->text(),
        m_cboTurno->currentText(), m_txtMotivo->toPlainText(), m_idColaborador, m_idResponsavel };
    if (const QString problem = m_boxes.problem(); !problem.isEmpty()) {
        platform::tellError(problem);
        return;
    }
    RecordSave saved;
    try {
        saved = saveMaintenance(database(), common::AuditStamp::fromSession(), common::currentSession().login.ID_EMPRESA_LOGADA,
            m_idMaquina, m_idEditando, input);
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"A manutenção não foi salva."_s, error.userText());
        return;
    }
    if (saved.refused()) {
        platform::tellError(saved.refusal, saved.title);
        return;
    }
    const bool inserted = m_idEditando == 0;
    loadRecord(saved.id);
    m_idEditando = saved.id;
    if (inserted)
        m_parts->setMaintenance(m_idMaquina, saved.id);
    platform::tell(u"Salvo com Sucesso"_s, u"SALVANDO"_s, platform::MessageIcon::Information);
}

void MachineHistoryPanel::cmd_Voltar_Manutencao_Click()
{
    closeEditors();
    CARREGA_LISTVIEW_MAQUINAS_EQUIPAMENTOS_MANUTENCAO();
}

void MachineHistoryPanel::LstV_Historico_Click()
{
    m_idSelecionado = m_list->currentKey();
    if (m_idSelecionado == 0)
        platform::tellError(u"Nada Para selecionar."_s);
}

void MachineHistoryPanel::LstV_Historico_DblClick()
{
    const qint64 id = m_list->currentKey();
    if (id == 0 || !loadRecord(id))
        return;
    m_parts->setMaintenance(m_idMaquina, id);
    m_list->setEnabled(false);
    m_editor->show();
}

} // namespace production
