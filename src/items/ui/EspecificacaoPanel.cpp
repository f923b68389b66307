#include "items/ui/EspecificacaoPanel.h"

#include "platform/widgets/ActionButton.h"
#include "common/NullableValues.h"
#include "common/LookupRoutinesPartners.h"
#include "common/RegisterFrameData.h"
#include "common/ui/RegisterFrame.h"
#include "items/EspecificacaoRows.h"
#include "platform/data/DatabaseError.h"
#include "platform/text/DateText.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"
#include "common/Session.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <QtDebug>

namespace items {

using namespace Qt::StringLiterals;

namespace {

const QString kTable = u"ITEM_ESPECIFICACOES"_s;
const QString kKey = u"ID_ITEM_ESPECIFICACOES"_s;

platform::Database& database()
{
    return common::currentSession().database();
}

} // namespace

EspecificacaoPanel::EspecificacaoPanel(QWidget* parent)
    : ItemTabPanel(parent)
    , m_list(new platform::ListView(this))
    , m_cmdAdicionar(platform::makeActionButton(this, u"cmd_AdicionarPadroes"_s, platform::ButtonAction::Add, u"ADICIONAR"_s))
    , m_cmdExcluir(platform::makeActionButton(this, u"cmd_ExcluirPadroes"_s, platform::ButtonAction::Delete, u"EXCLUIR"_s))
    , m_frame(new QGroupBox(this))
    , m_txtNumero(new QLineEdit(m_frame))
    , m_txtRevisao(new QLineEdit(m_frame))
    , m_cboElaborado(new platform::ComboBox(m_frame))
    , m_txtDtElaborado(new QLineEdit(m_frame))
    , m_cboRevisado(new platform::ComboBox(m_frame))
    , m_txtDtRevisado(new QLineEdit(m_frame))
    , m_chkAtual(new QCheckBox(u"Em uso"_s, m_frame))
    , m_txtEspecificacoes(new QPlainTextEdit(m_frame))
{
    m_list->setObjectName(u"lstv_Especificacoes"_s);
    m_list->addColumn(u"id_FolhadeProcessos"_s, 0);
    m_list->addColumn(u"ID_Item"_s, 0);
    m_list->addColumn(u"Nº"_s, 60);
    m_list->addColumn(u"Rev."_s, 60);
    m_list->addColumn(u"Detalhes da Folha de Processos"_s, 420);
    m_list->addColumn(u"Em uso"_s, 70);
    m_frame->setObjectName(u"frame_PadroesVisuais"_s);
    m_txtNumero->setObjectName(u"txt_Num_Especificacao"_s);
    m_txtRevisao->setObjectName(u"txt_Revisao"_s);
    m_cboElaborado->setObjectName(u"cbo_Entidade_Elaborado"_s);
    m_txtDtElaborado->setObjectName(u"txt_Dt_Elaborado"_s);
    m_cboRevisado->setObjectName(u"cbo_Entidade_Revisado"_s);
    m_txtDtRevisado->setObjectName(u"txt_Dt_Revisado"_s);
    m_chkAtual->setObjectName(u"chk_Atual"_s);
    m_txtEspecificacoes->setObjectName(u"txt_Especificacoes"_s);
    auto* caminho = platform::makeActionButton(m_frame, u"cmd_AdicionarCaminho"_s, platform::ButtonAction::Open,
                                               u"Adicionar Caminho"_s, platform::ButtonText::Shown);
    caminho->setEnabled(false);
    auto* salvar = platform::makeActionButton(m_frame, u"cmd_SalvarPadraoVisual"_s, platform::ButtonAction::Confirm, u"CONFIRMAR"_s);
    auto* fechar = platform::makeActionButton(m_frame, u"cmd_FecharEspecificacao"_s, platform::ButtonAction::Back, u"VOLTAR"_s);

    auto* grid = new QGridLayout(m_frame);
    grid->addWidget(new QLabel(u"N°"_s, m_frame), 0, 0);
    grid->addWidget(m_txtNumero, 0, 1);
    grid->addWidget(new QLabel(u"Rev"_s, m_frame), 0, 2);
    grid->addWidget(m_txtRevisao, 0, 3);
    grid->addWidget(m_chkAtual, 0, 4);
    grid->addWidget(new QLabel(u"Elaborado por"_s, m_frame), 1, 0);
    grid->addWidget(m_cboElaborado, 1, 1, 1, 2);
    grid->addWidget(new QLabel(u"Data Elaboração"_s, m_frame), 1, 3);
    grid->addWidget(m_txtDtElaborado, 1, 4);
    grid->addWidget(new QLabel(u"Revisado por"_s, m_frame), 2, 0);
    grid->addWidget(m_cboRevisado, 2, 1, 1, 2);
    grid->addWidget(new QLabel(u"Data Revisão"_s, m_frame), 2, 3);
    grid->addWidget(m_txtDtRevisado, 2, 4);
    grid->addWidget(new QLabel(u"Observações"_s, m_frame), 3, 0);
    grid->addWidget(m_txtEspecificacoes, 4, 0, 1, 5);
    grid->addWidget(caminho, 5, 0);
    grid->addWidget(salvar, 5, 3);
    grid->addWidget(fechar, 5, 4);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_cmdAdicionar);
    buttons->addWidget(m_cmdExcluir);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    layout->addWidget(m_frame);
    m_frame->hide();

    connect(m_cmdAdicionar, &QPushButton::clicked, this, &EspecificacaoPanel::cmd_AdicionarPadroes_Click);
    connect(m_cmdExcluir, &QPushButton::clicked, this, &EspecificacaoPanel::cmd_ExcluirPadroes_Click);
    connect(salvar, &QPushButton::clicked, this, &EspecificacaoPanel::cmd_SalvarPadraoVisual_Click);
    connect(fechar, &QPushButton::clicked, this, &EspecificacaoPanel::cmd_FecharEspecificacao_Click);
    connect(m_list, &platform::ListView::clicked, this, &EspecificacaoPanel::lstv_Especificacoes_Click);
    connect(m_list, &platform::ListView::doubleClicked, this, &EspecificacaoPanel::lstv_Especificacoes_DblClick);
}

void EspecificacaoPanel::lockButtons(bool enabled)
{
    m_cmdAdicionar->setEnabled(enabled);
    m_cmdExcluir->setEnabled(enabled);
}

void EspecificacaoPanel::clearList()
{
    m_list->clear();
}

void EspecificacaoPanel::loadList()
{
    m_list->clear();
    try {
        for (const EspecificacaoRow& row : especificacaoRows(database(), currentItem())) {
            m_list->appendRow(platform::ListRow::of(row.idEspecificacao,
                { QString::number(row.idEspecificacao), QString::number(row.idItem), row.numero, row.revisao, row.obs,
                    row.atual ? u"SIM"_s : u"NÃO"_s }));
        }
    } catch (const platform::DatabaseError& error) {
        qWarning().noquote() << "CARREGA_LISTVIEW_ITENS_ESPECIFICACOES:" << error.userText();
    }
}

void EspecificacaoPanel::closeFrames()
{
    m_frame->hide();
}

void EspecificacaoPanel::LIMPA_TEXT_ITENS_ESPECIFICACOES()
{
    const QString today = common::currentSession().dataServidorText();
    m_idElaboradoSel = 0;
    m_idRevisadoSel = 0;
    m_txtNumero->clear();
    m_txtRevisao->clear();
    m_cboElaborado->setEditText({});
    m_txtDtElaborado->setText(today);
    m_cboRevisado->setEditText({});
    m_txtDtRevisado->setText(today);
    m_txtEspecificacoes->clear();
    m_chkAtual->setChecked(false);
}

void EspecificacaoPanel::CARREGA_ITENS_ESPECIFICACOES_EDITANDO()
{
    platform::Database& db = database();
    const auto row = common::RegisterFrameData(db, kTable, kKey).row(m_idEspecificacaoAtual);
    if (!row)
        return;
    if (const qint64 id = row->int64(u"ID_ENTIDADE_ELABORADO"_s); id > 0)
        m_idElaboradoSel = id;
    if (const qint64 id = row->int64(u"ID_ENTIDADE_REVISADO"_s); id > 0)
        m_idRevisadoSel = id;
    m_txtNumero->setText(row->text(u"Numero"_s));
    m_txtRevisao->setText(row->text(u"Revisao"_s));
    m_cboElaborado->setEditText(common::RETORNA_NOME_ENTIDADE(db, m_idElaboradoSel, 0));
    if (!row->isNull(u"Data_Elaboracao"_s))
        m_txtDtElaborado->setText(platform::formatDate(row->date(u"Data_Elaboracao"_s)));
    m_cboRevisado->setEditText(common::RETORNA_NOME_ENTIDADE(db, m_idRevisadoSel, 0));
    if (!row->isNull(u"Data_Revisao"_s))
        m_txtDtRevisado->setText(platform::formatDate(row->date(u"Data_Revisao"_s)));
    m_txtEspecificacoes->setPlainText(row->text(u"OBS"_s));
    m_chkAtual->setChecked(row->flag(u"Especificacao_Atual"_s));
}

bool EspecificacaoPanel::SALVAR_ITENS_ESPECIFICACOES()
{
    const auto date = [](QLineEdit* box) -> std::optional<QVariant> {
        if (box->text().isEmpty())
            return QVariant();
        const auto parsed = platform::parseDate(box->text());
        return parsed ? std::optional<QVariant>(QVariant(*parsed)) : std::nullopt;
    };
    const auto elaborado = date(m_txtDtElaborado);
    const auto revisado = date(m_txtDtRevisado);
    if (!elaborado || !revisado) {
        platform::tellError(u"Data inválida: %1"_s.arg(!elaborado ? m_txtDtElaborado->text() : m_txtDtRevisado->text()), u"ERRO"_s);
        return false;
    }
    const auto text = common::textOrNull;
    const bool atual = m_chkAtual->isChecked();
    const bool inserting = !m_alterandoEspecificacao;
    platform::ColumnValues values;
    if (inserting)
        values.emplace_back(u"ID_ITEM"_s, currentItem());
    values.emplace_back(u"ID_ENTIDADE_ELABORADO"_s, m_idElaboradoSel > 0 ? m_idElaboradoSel : 0);
    values.emplace_back(u"ID_ENTIDADE_REVISADO"_s, m_idRevisadoSel > 0 ? m_idRevisadoSel : 0);
    values.emplace_back(u"Numero"_s, text(m_txtNumero->text()));
    values.emplace_back(u"Revisao"_s, text(m_txtRevisao->text()));
    values.emplace_back(u"Data_Elaboracao"_s, *elaborado);
    values.emplace_back(u"Data_Revisao"_s, *revisado);
    values.emplace_back(u"OBS"_s, text(m_txtEspecificacoes->toPlainText()));
    values.emplace_back(u"Especificacao_Atual"_s, atual);
    const qint64 idItem = currentItem();
    try {
        common::RegisterFrameData data(database(), kTable, kKey);
        // The mark moves in the same transaction as the row, so exactly one stays in force.
        (void)data.save(inserting ? 0 : m_idEspecificacaoAtual, std::move(values), common::AuditStamp::fromSession(),
            [atual, idItem](platform::Database& db, qint64 key, bool) {
                if (atual)
                    clearOtherCurrentMarks(db, idItem, key);
            });
    } catch (const platform::DatabaseError& error) {
        platform::tellError(error.userText(), u"ERRO"_s);
        return false;
    }
    m_alterandoEspecificacao = false;
    return true;
}

void EspecificacaoPanel::cmd_AdicionarPadroes_Click()
{
    m_alterandoEspecificacao = false;
    m_idEspecificacaoAtual = 0;
    LIMPA_TEXT_ITENS_ESPECIFICACOES();
    m_frame->show();
}

// An especificação is only marked deleted, after the question.
void EspecificacaoPanel::cmd_ExcluirPadroes_Click()
{
    if (m_idEspecificacaoAtual == 0)
        return;
    const auto answer = platform::askYesNo(u"Deseja realmente Excluir essa Especificação?"_s, u"EXCLUINDO"_s);
    if (answer != platform::DialogAnswer::Yes)
        return;
    try {
        common::RegisterFrameData(database(), kTable, kKey).softDelete(m_idEspecificacaoAtual, common::AuditStamp::fromSession());
    } catch (const platform::DatabaseError& error) {
        platform::tellError(error.userText(), u"ERRO"_s);
    }
    m_idEspecificacaoAtual = 0;
    m_frame->hide();
    loadList();
}

void EspecificacaoPanel::cmd_SalvarPadraoVisual_Click()
{
    if (!SALVAR_ITENS_ESPECIFICACOES())
        return;
    LIMPA_TEXT_ITENS_ESPECIFICACOES();
    loadList();
    m_frame->hide();
}

void EspecificacaoPanel::cmd_FecharEspecificacao_Click()
{
    LIMPA_TEXT_ITENS_ESPECIFICACOES();
    m_frame->hide();
}

void EspecificacaoPanel::lstv_Especificacoes_Click()
{
    m_idEspecificacaoAtual = 0;
    m_idEspecificacaoAtual = m_list->currentKey();
}

void EspecificacaoPanel::lstv_Especificacoes_DblClick()
{
    lstv_Especificacoes_Click();
    if (m_idEspecificacaoAtual == 0)
        return;
    m_alterandoEspecificacao = true;
    LIMPA_TEXT_ITENS_ESPECIFICACOES();
    try {
        CARREGA_ITENS_ESPECIFICACOES_EDITANDO();
    } catch (const platform::DatabaseError& error) {
        platform::tellError(error.userText(), u"ERRO"_s);
        return;
    }
    m_frame->show();
}

} // namespace items
