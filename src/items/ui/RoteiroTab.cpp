#include "items/ui/RoteiroTab.h"

#include "platform/widgets/ActionButton.h"
#include "common/LookupRoutinesItems.h"
#include "common/ui/LookupCombosItems.h"
#include "common/ui/RegisterFrame.h"
#include "items/RoteiroProducao.h"
#include "platform/data/DatabaseError.h"
#include "platform/text/NumberFormat.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"
#include "common/Session.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

namespace items {

using namespace Qt::StringLiterals;

namespace {

const QString kNumberMask = u"###,##0.00##"_s;

platform::ListView* makeList(QWidget* parent, const QString& name, const std::vector<std::pair<QString, int>>& columns)
{
    auto* list = new platform::ListView(parent);
    list->setObjectName(name);
    for (const auto& [caption, width] : columns) {
        list->addColumn(caption, width);
        if (width == 0)
            list->setColumnHidden(list->listModel()->columnCount() - 1, true);
    }
    return list;
}

template <typename T> T* named(T* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

QString shownNumber(const platform::RowReader& row, const QString& column)
{
    return row.isNull(column) ? QString() : platform::formatNumber(row.decimal(column), kNumberMask);
}

bool askDelete(const QString& question)
{
    return platform::askYesNo(question, u"EXCLUINDO"_s) == platform::DialogAnswer::Yes;
}

// The key of the entry the box shows: the picked entry's, else the row named exactly by the
// typed text; 0 for an empty box or an unknown text.
qint64 chosenId(const platform::ComboBox* combo, const std::function<qint64(const QString&)>& byText)
{
    const QString text = combo->currentText();
    if (text.isEmpty())
        return 0;
    if (const qint64 id = combo->currentId(); id != 0)
        return id;
    return byText(text);
}

} // namespace

RoteiroTab::RoteiroTab(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"tab_RoteirosOperacoes"_s);
    new QVBoxLayout(this);
    buildRoutingPart();
    buildStepPart();
    lockButtons();
}

RoteiroTab::~RoteiroTab() = default;

void RoteiroTab::buildRoutingPart()
{
    m_roteiros = makeList(this, u"ListV_RoteiroProducao"_s, { { u"ID_ROTEIRO"_s, 0 }, { u"Roteiro"_s, 300 }, { u"Observações"_s, 667 } });
    m_adicionarRoteiro = platform::makeActionButton(this, u"cmd_AdicionarRoteiro"_s, platform::ButtonAction::Add, u"ADICIONAR"_s, platform::ButtonText::Shown);
    m_excluirRoteiro = platform::makeActionButton(this, u"cmd_ExcluirRoteiro"_s, platform::ButtonAction::Delete, u"EXCLUIR"_s, platform::ButtonText::Shown);
    m_frameRoteiro = named(new QGroupBox(this), u"frame_RoteiroProducao"_s);
    m_roteiroNome = named(new QLineEdit(m_frameRoteiro), u"txt_Roteiro_Nome"_s);
    m_roteiroObs = named(new QLineEdit(m_frameRoteiro), u"txt_Roteiro_Obs"_s);
    auto* salvar = platform::makeActionButton(m_frameRoteiro, u"cmd_SalvarRoteiro"_s, platform::ButtonAction::Confirm, u"CONFIRMAR"_s, platform::ButtonText::Shown);
    auto* voltar = platform::makeActionButton(m_frameRoteiro, u"cmd_FecharFrame"_s, platform::ButtonAction::Back, u"VOLTAR"_s, platform::ButtonText::Shown);

    auto* frame = new QGridLayout(m_frameRoteiro);
    frame->addWidget(new QLabel(u"Nome do Roteiro"_s, m_frameRoteiro), 0, 0);
    frame->addWidget(m_roteiroNome, 1, 0);
    frame->addWidget(new QLabel(u"Observações do Roteiro"_s, m_frameRoteiro), 0, 1);
    frame->addWidget(m_roteiroObs, 1, 1);
    frame->addWidget(salvar, 1, 2);
    frame->addWidget(voltar, 1, 3);
    frame->setColumnStretch(1, 1);
    m_frameRoteiro->hide();

    auto* bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(m_adicionarRoteiro);
    bar->addWidget(m_excluirRoteiro);
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    layout->addWidget(m_roteiros, 1);
    layout->addLayout(bar);
    layout->addWidget(m_frameRoteiro);

    connect(m_roteiros, &QAbstractItemView::clicked, this, &RoteiroTab::ListV_RoteiroProducao_Click);
    connect(m_roteiros, &QAbstractItemView::doubleClicked, this, &RoteiroTab::ListV_RoteiroProducao_DblClick);
    m_roteiros->installEventFilter(this);
    connect(m_adicionarRoteiro, &QPushButton::clicked, this, &RoteiroTab::cmd_AdicionarRoteiro_Click);
    connect(m_excluirRoteiro, &QPushButton::clicked, this, &RoteiroTab::cmd_ExcluirRoteiro_Click);
    connect(salvar, &QPushButton::clicked, this, &RoteiroTab::cmd_SalvarRoteiro_Click);
    connect(voltar, &QPushButton::clicked, this, &RoteiroTab::cmd_FecharFrame_Click);
}

void RoteiroTab::buildStepPart()
{
    m_operacoes = makeList(this, u"lstv_Operacoes"_s,
        { { u"id"_s, 0 }, { u"Roteiro"_s, 96 }, { u"Sequência"_s, 96 }, { u"Operação"_s, 0 }, { u"Descrição da Operação"_s, 333 },
            { u"Valor"_s, 73 }, { u"Un."_s, 80 }, { u"Tol.Min."_s, 80 }, { u"Tol.Max"_s, 80 }, { u"T.Setup"_s, 80 }, { u"Pç/Hora"_s, 73 },
            { u"Características"_s, 600 } });
    m_adicionarOperacao = platform::makeActionButton(this, u"cmd_AdicionarOperacao"_s, platform::ButtonAction::Add, u"ADICIONAR"_s, platform::ButtonText::Shown);
    m_excluirOperacao = platform::makeActionButton(this, u"cmd_ExcluirOperacao"_s, platform::ButtonAction::Delete, u"EXCLUIR"_s, platform::ButtonText::Shown);

    m_frameOperacao = named(new QGroupBox(u"Operações e Caracteristicas"_s, this), u"Frame_Operacoes"_s);
    QWidget* f = m_frameOperacao;
    m_operacaoRoteiro = named(new QLineEdit(f), u"txt_operacao_roteiro"_s);
    m_operacaoRoteiro->setReadOnly(true);
    m_sequencia = named(new platform::ComboBox(f), u"cbo_Operacao_Sequencia"_s);
    for (int n = 1; n <= 50; ++n)
        m_sequencia->addItem(QString::number(n), 0);
    m_sequencia->setCurrentIndex(-1);
    m_operacaoNome = named(new platform::ComboBox(f), u"cbo_Operacao_nome"_s);
    m_valor = named(new QLineEdit(f), u"txt_Operacao_valor"_s);
    m_unidade = named(new platform::ComboBox(f), u"cbo_Operacao_Unidade"_s);
    m_valorMin = named(new QLineEdit(f), u"txt_Operacao_Valor_Min"_s);
    m_valorMax = named(new QLineEdit(f), u"txt_Operacao_Valor_Max"_s);
    m_setup = named(new QLineEdit(f), u"txt_Operacao_Setup"_s);
    m_pcHora = named(new QLineEdit(f), u"txt_Operacao_PC_Hora"_s);
    m_caracteristicas = named(new QPlainTextEdit(f), u"txt_CaracteristicasOperacoes"_s);
    m_caracteristicas->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_ultimaEtapa = named(new QCheckBox(u"Última Etapa"_s, f), u"chk_ultima_etapa"_s);
    auto* salvar = platform::makeActionButton(f, u"cmd_SalvarOperacao"_s, platform::ButtonAction::Confirm, u"CONFIRMAR"_s, platform::ButtonText::Shown);
    auto* voltar = platform::makeActionButton(f, u"cmd_fechar_operacoes"_s, platform::ButtonAction::Back, u"VOLTAR"_s, platform::ButtonText::Shown);

    auto* grid = new QGridLayout(f);
    const std::pair<QString, QWidget*> boxes[] = { { u"Roteiro"_s, m_operacaoRoteiro }, { u"Operação (Seq)"_s, m_sequencia },
        { u"Descrição da Operação"_s, m_operacaoNome }, { u"Valor"_s, m_valor }, { u"Unidade"_s, m_unidade }, { u"Tol. Min"_s, m_valorMin },
        { u"Tol.Max."_s, m_valorMax }, { u"T Setup (Min)"_s, m_setup }, { u"Pç/Hora"_s, m_pcHora } };
    int column = 0;
    for (const auto& [label, box] : boxes) {
        grid->addWidget(new QLabel(label, f), 0, column);
        grid->addWidget(box, 1, column++);
    }
    grid->addWidget(new QLabel(u"Características da Operação (Obs)"_s, f), 2, 0, 1, 3);
    grid->addWidget(m_caracteristicas, 3, 0, 1, column);
    grid->addWidget(m_ultimaEtapa, 4, 0, 1, 2);
    grid->addWidget(salvar, 4, column - 2);
    grid->addWidget(voltar, 4, column - 1);
    m_frameOperacao->hide();

    auto* bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(m_adicionarOperacao);
    bar->addWidget(m_excluirOperacao);
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    layout->addWidget(m_operacoes, 1);
    layout->addLayout(bar);
    layout->addWidget(m_frameOperacao);

    connect(m_operacoes, &QAbstractItemView::clicked, this, &RoteiroTab::lstv_Operacoes_Click);
    connect(m_operacoes, &QAbstractItemView::doubleClicked, this, &RoteiroTab::lstv_Operacoes_DblClick);
    connect(m_adicionarOperacao, &QPushButton::clicked, this, &RoteiroTab::cmd_AdicionarOperacao_Click);
    connect(m_excluirOperacao, &QPushButton::clicked, this, &RoteiroTab::cmd_ExcluirOperacao_Click);
    connect(salvar, &QPushButton::clicked, this, &RoteiroTab::cmd_SalvarOperacao_Click);
    connect(voltar, &QPushButton::clicked, this, &RoteiroTab::cmd_fechar_operacoes_Click);
}

RoteiroProducao RoteiroTab::data() const
{
    return RoteiroProducao(common::currentSession().database(), common::AuditStamp::fromSession());
}

void RoteiroTab::showError(const QString& what, const QString& detail)
{
    platform::tellFailure(what, detail);
}

void RoteiroTab::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_loaded)
        return;
    m_loaded = true;
    CARREGA_COMBOS();
}

// Moving through the routings with the keys shows each routing's steps.
bool RoteiroTab::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_roteiros && event->type() == QEvent::KeyRelease)
        ListV_RoteiroProducao_Click();
    return QWidget::eventFilter(watched, event);
}

void RoteiroTab::CARREGA_COMBOS()
{
    try {
        common::CARREGA_COMBO_OPERACOES(*m_operacaoNome);
        common::CARREGA_COMBO_UNIDADES(*m_unidade);
    } catch (const platform::DatabaseError& error) {
        showError(u"Não foi possível carregar as operações e unidades."_s, error.userText());
    }
}

void RoteiroTab::lockButtons()
{
    const bool stored = m_idItem > 0;
    for (QPushButton* button : { m_adicionarRoteiro, m_excluirRoteiro, m_adicionarOperacao, m_excluirOperacao })
        button->setEnabled(stored);
}

void RoteiroTab::setItem(qint64 idItem)
{
    LIMPA_TEXT_ROTEIRO();
    m_frameRoteiro->hide();
    closeStepFrame();
    m_roteiros->clear();
    m_operacoes->clear();
    m_idItem = idItem;
    m_idRoteiro = 0;
    m_idOperacao = 0;
    lockButtons();
    if (m_idItem > 0)
        CARREGA_LISTVIEW_ROTEIRO();
}

void RoteiroTab::CARREGA_LISTVIEW_ROTEIRO()
{
    m_roteiros->clear();
    try {
        platform::Query rows = data().roteiros(m_idItem);
        std::vector<platform::ListRow> lines;
        while (rows.next()) {
            platform::ListRow line;
            line.key = rows.int64(u"ID_ITEM_ROTEIRO"_s);
            line.texts << QString::number(line.key) << rows.text(u"Roteiro_Nome"_s) << rows.text(u"OBS"_s);
            lines.push_back(std::move(line));
        }
        m_roteiros->appendRows(std::move(lines));
    } catch (const platform::DatabaseError& error) {
        showError(u"Não foi possível carregar os roteiros."_s, error.userText());
    }
}

void RoteiroTab::ListV_RoteiroProducao_Click()
{
    m_idRoteiro = m_roteiros->currentKey();
    CARREGA_LISTVIEW_OPERACOES();
}

void RoteiroTab::ListV_RoteiroProducao_DblClick()
{
    if (m_idRoteiro == 0)
        return;
    ListV_RoteiroProducao_Click();
    if (m_idRoteiro == 0)
        return;
    m_roteiroEditado = m_idRoteiro;
    LIMPA_TEXT_ROTEIRO();
    try {
        if (const auto row = data().roteiro(m_idRoteiro)) {
            m_roteiroNome->setText(row->text(u"Roteiro_Nome"_s));
            m_roteiroObs->setText(row->text(u"OBS"_s));
        }
    } catch (const platform::DatabaseError& error) {
        showError(u"Não foi possível carregar o roteiro."_s, error.userText());
        return;
    }
    m_frameRoteiro->show();
}

void RoteiroTab::LIMPA_TEXT_ROTEIRO()
{
    m_roteiroNome->clear();
    m_roteiroObs->clear();
}

void RoteiroTab::cmd_AdicionarRoteiro_Click()
{
    m_roteiroEditado = 0;
    LIMPA_TEXT_ROTEIRO();
    m_frameRoteiro->show();
}

void RoteiroTab::cmd_SalvarRoteiro_Click()
{
    if (m_roteiroNome->text().isEmpty()) {
        platform::tellError(u"Nome do Roteiro em branco. Adicione um nome para o Roteiro."_s);
        return;
    }
    try {
        static_cast<void>(data().salvarRoteiro(m_roteiroEditado, m_idItem, m_roteiroNome->text(), m_roteiroObs->text()));
    } catch (const platform::DatabaseError& error) {
        showError(u"O roteiro não foi salvo."_s, error.userText());
        return;
    }
    m_roteiroEditado = 0;
    CARREGA_LISTVIEW_ROTEIRO();
    LIMPA_TEXT_ROTEIRO();
    m_frameRoteiro->hide();
}

void RoteiroTab::cmd_FecharFrame_Click()
{
    LIMPA_TEXT_ROTEIRO();
    m_frameRoteiro->hide();
}

void RoteiroTab::cmd_ExcluirRoteiro_Click()
{
    if (m_idRoteiro == 0 || m_idItem == 0)
        return;
    try {
        const QString nome = common::RETORNA_NOME_ROTEIRO_ITEM(common::currentSession().database(), m_idRoteiro);
        if (!askDelete(u"Roteiro: "_s + nome + u"\r\n\r\nAtenção!! Deseja realmente Excluir esse Roteiro ?"_s))
            return;
        data().excluirRoteiro(m_idRoteiro);
    } catch (const platform::DatabaseError& error) {
        showError(u"O roteiro não foi excluído."_s, error.userText());
        return;
    }
    // The deleted routing can no longer take steps.
    m_idRoteiro = 0;
    m_idOperacao = 0;
    CARREGA_LISTVIEW_ROTEIRO();
    m_operacoes->clear();
}

void RoteiroTab::CARREGA_LISTVIEW_OPERACOES()
{
    m_operacoes->clear();
    if (m_idRoteiro == 0)
        return;
    try {
        platform::Database& db = common::currentSession().database();
        std::vector<platform::Row> rows;
        {
            platform::Query query = data().operacoes(m_idRoteiro);
            while (query.next())
                rows.push_back(query.row());
        }
        QHash<qint64, QString> operacoes;
        QHash<qint64, QString> unidades;
        const QString roteiro = common::RETORNA_NOME_ROTEIRO_ITEM(db, m_idRoteiro);
        std::vector<platform::ListRow> lines;
        for (const platform::Row& row : rows) {
            const qint64 idOperacao = row.int64(u"ID_OPERACOES"_s);
            const qint64 idUnidade = row.int64(u"ID_Unidade"_s);
            if (!operacoes.contains(idOperacao))
                operacoes.insert(idOperacao, common::RETORNA_NOME_OPERACAO(db, idOperacao));
            if (!unidades.contains(idUnidade))
                unidades.insert(idUnidade, common::RETORNA_UNIDADE(db, idUnidade));
            platform::ListRow line;
            line.key = row.int64(u"ID_ITEM_ROTEIRO_OPERACAO"_s);
            line.texts << QString::number(line.key) << roteiro << row.text(u"Sequencia"_s) << QString::number(idOperacao)
                       << operacoes.value(idOperacao) << shownNumber(row, u"Valor"_s) << unidades.value(idUnidade)
                       << shownNumber(row, u"Valor_Min"_s) << shownNumber(row, u"Valor_Max"_s) << shownNumber(row, u"Setup"_s)
                       << shownNumber(row, u"PC_Hora"_s) << row.text(u"OBS"_s);
            lines.push_back(std::move(line));
        }
        m_operacoes->appendRows(std::move(lines));
    } catch (const platform::DatabaseError& error) {
        showError(u"Não foi possível carregar as operações."_s, error.userText());
    }
}

void RoteiroTab::lstv_Operacoes_Click()
{
    m_idOperacao = m_operacoes->currentKey();
}

void RoteiroTab::lstv_Operacoes_DblClick()
{
    if (m_idOperacao == 0)
        return;
    lstv_Operacoes_Click();
    if (m_idOperacao == 0)
        return;
    m_operacaoEditada = m_idOperacao;
    m_roteiros->setEnabled(false);
    LIMPA_TEXT_OPERACOES();
    CARREGA_OPERACOES_EDITANDO();
    m_frameOperacao->show();
}

void RoteiroTab::LIMPA_TEXT_OPERACOES()
{
    m_operacaoRoteiro->clear();
    for (platform::ComboBox* combo : { m_sequencia, m_operacaoNome, m_unidade }) {
        combo->setCurrentIndex(-1);
        combo->setEditText({});
    }
    for (QLineEdit* box : { m_valor, m_valorMin, m_valorMax, m_setup, m_pcHora })
        box->clear();
    m_caracteristicas->clear();
    m_ultimaEtapa->setChecked(false);
}

void RoteiroTab::CARREGA_OPERACOES_EDITANDO()
{
    try {
        platform::Database& db = common::currentSession().database();
        const auto row = data().operacao(m_operacaoEditada);
        if (!row)
            return;
        m_roteiroDaOperacao = row->int64(u"ID_ITEM_ROTEIRO"_s);
        m_operacaoRoteiro->setText(common::RETORNA_NOME_ROTEIRO_ITEM(db, m_roteiroDaOperacao));
        m_sequencia->setEditText(row->text(u"Sequencia"_s));
        m_operacaoNome->setEditText(common::RETORNA_NOME_OPERACAO(db, row->int64(u"ID_OPERACOES"_s)));
        m_unidade->setEditText(common::RETORNA_UNIDADE(db, row->int64(u"ID_Unidade"_s)));
        m_valor->setText(shownNumber(*row, u"Valor"_s));
        m_valorMin->setText(shownNumber(*row, u"Valor_Min"_s));
        m_valorMax->setText(shownNumber(*row, u"Valor_Max"_s));
        m_setup->setText(shownNumber(*row, u"Setup"_s));
        m_pcHora->setText(shownNumber(*row, u"PC_Hora"_s));
        m_caracteristicas->setPlainText(row->text(u"OBS"_s));
        m_ultimaEtapa->setChecked(row->flag(u"Ultima_Etapa"_s));
    } catch (const platform::DatabaseError& error) {
        showError(u"Não foi possível carregar a operação."_s, error.userText());
    }
}

void RoteiroTab::cmd_AdicionarOperacao_Click()
{
    if (m_idRoteiro == 0) {
        platform::tellError(u"SELECIONE UM ROTEIRO"_s, u"ROTEIRO"_s);
        return;
    }
    m_roteiros->setEnabled(false);
    m_operacaoEditada = 0;
    m_roteiroDaOperacao = m_idRoteiro;
    LIMPA_TEXT_OPERACOES();
    try {
        m_operacaoRoteiro->setText(common::RETORNA_NOME_ROTEIRO_ITEM(common::currentSession().database(), m_idRoteiro));
    } catch (const platform::DatabaseError& error) {
        showError(u"Não foi possível carregar o roteiro."_s, error.userText());
    }
    m_frameOperacao->show();
}

void RoteiroTab::cmd_SalvarOperacao_Click()
{
    RoteiroOperacao step;
    // The number boxes take pt-BR text; an empty box stores nothing.
    const std::pair<QLineEdit*, std::optional<platform::Decimal>*> numbers[] = { { m_valor, &step.valor }, { m_valorMin, &step.valorMin },
        { m_valorMax, &step.valorMax }, { m_setup, &step.setup }, { m_pcHora, &step.pcHora } };
    for (const auto& [box, value] : numbers) {
        if (box->text().trimmed().isEmpty())
            continue;
        *value = platform::parseNumber(box->text());
        if (!*value) {
            platform::tellError(u"Número inválido: \""_s + box->text() + u"\". Verifique."_s);
            box->setFocus();
            return;
        }
    }
    try {
        platform::Database& db = common::currentSession().database();
        step.idItem = m_idItem;
        step.idRoteiro = m_roteiroDaOperacao;
        step.sequencia = m_sequencia->currentText();
        step.idOperacao = chosenId(m_operacaoNome, [&db](const QString& text) { return common::RETORNA_ID_OPERACAO(db, text); });
        step.idUnidade = chosenId(m_unidade, [&db](const QString& text) { return common::RETORNA_ID_UNIDADE(db, text); });
        step.obs = m_caracteristicas->toPlainText();
        step.ultimaEtapa = m_ultimaEtapa->isChecked();
        static_cast<void>(data().salvarOperacao(m_operacaoEditada, step));
    } catch (const platform::DatabaseError& error) {
        showError(u"A operação não foi salva."_s, error.userText());
        return;
    }
    closeStepFrame();
    CARREGA_LISTVIEW_OPERACOES();
}

void RoteiroTab::cmd_fechar_operacoes_Click()
{
    closeStepFrame();
}

void RoteiroTab::closeStepFrame()
{
    LIMPA_TEXT_OPERACOES();
    m_operacaoEditada = 0;
    m_roteiros->setEnabled(true);
    m_frameOperacao->hide();
}

void RoteiroTab::cmd_ExcluirOperacao_Click()
{
    if (m_idOperacao == 0 || m_idItem == 0)
        return;
    if (!askDelete(u"Deseja realmente Excluir essa Operação ?"_s))
        return;
    try {
        data().excluirOperacao(m_idOperacao);
    } catch (const platform::DatabaseError& error) {
        showError(u"A operação não foi excluída."_s, error.userText());
        return;
    }
    m_idOperacao = 0;
    CARREGA_LISTVIEW_OPERACOES();
}

} // namespace items
