#include "production/ui/PostingFrame.h"

#include "common/AuditStamp.h"
#include "common/LookupRoutinesItems.h"
#include "common/LookupRoutinesPartners.h"
#include "common/Session.h"
#include "common/ui/AttemptStep.h"
#include "common/ui/LookupCombosItems.h"
#include "common/ui/LookupCombosPartners.h"
#include "platform/data/Database.h"
#include "platform/widgets/ActionButton.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/DialogService.h"
#include "production/ui/ProductionWidgets.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace production {

using namespace Qt::StringLiterals;

namespace {

constexpr int kDescricaoExterna = 3;
constexpr int kRazaoSocial = 0;
constexpr int kFuncionarios = 3;

// A reference box: a pick sets the key from the lookup, emptying the text clears it.
template <typename Lookup>
void keepKey(platform::ComboBox* combo, qint64& key, QObject* context, Lookup lookup)
{
    QObject::connect(combo, &platform::ComboBox::clicked, context, [combo, &key, lookup] {
        key = 0;
        common::attempt(u"Não foi possível encontrar o registro escolhido."_s, [&] { key = lookup(combo->currentText()); });
    });
    QObject::connect(combo, &platform::ComboBox::changed, context, [&key](const QString& text) {
        if (text.isEmpty())
            key = 0;
    });
}

} // namespace

PostingFrame::PostingFrame(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(u"frame_ApontamentoOP"_s);
    setFrameShape(QFrame::Box);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u"Adicionando Apontamentos"_s));
    auto* columns = new QHBoxLayout;
    auto* left = new QFormLayout;
    auto* right = new QFormLayout;
    auto box = [this](QFormLayout* form, const QString& name, const QString& label) { return addBox(this, form, name, label); };
    auto combo = [this](QFormLayout* form, const QString& name, const QString& label) { return addCombo(this, form, name, label); };
    m_txtOF = box(left, u"txt_OF"_s, u"Nº O.P."_s);
    m_txtProduto = box(left, u"txt_ProdutoApontamento"_s, u"Produto"_s);
    m_txtDataLancamento = box(left, u"txt_DataLancamento"_s, u"Dt.  Lanç"_s);
    m_cboRoteiro = combo(left, u"cbo_roteiro"_s, u"Roteiro"_s);
    m_cboEtapa = combo(left, u"cbo_Etapa"_s, u"Etapa"_s);
    m_txtQtdeAprovada = box(right, u"txt_QtdeAprovada"_s, u"Qtde. Aprov"_s);
    m_txtQtdeRefugo = box(right, u"txt_QtdeRefugo"_s, u"Qtde. Refugo"_s);
    m_cboMotivoRefugo = combo(right, u"cbo_MotivoRefugo"_s, u"Motivo do Refugo"_s);
    m_cboColaborador = combo(right, u"cbo_Colaborador"_s, u"Colaborador"_s);
    m_cboMaquina = combo(right, u"cbo_Maquina_Equipamento"_s, u"Máquina"_s);
    for (QLineEdit* readOnly : { m_txtOF, m_txtProduto, m_txtDataLancamento })
        readOnly->setReadOnly(true);
    m_txtOF->setAlignment(Qt::AlignCenter);
    m_txtDataLancamento->setAlignment(Qt::AlignCenter);
    m_txtQtdeAprovada->setAlignment(Qt::AlignRight);
    m_txtQtdeRefugo->setAlignment(Qt::AlignRight);
    columns->addLayout(left);
    columns->addLayout(right);
    layout->addLayout(columns);
    m_txtObservacoes = addNotesBox(this, layout, u"txt_Observacoes"_s);
    m_boxes.add(u"Quantidade_Aprovada"_s, m_txtQtdeAprovada);
    m_boxes.add(u"Quantidade_Refugo"_s, m_txtQtdeRefugo);
    m_boxes.add(u"OBS"_s, m_txtObservacoes);
    addFrameButtons(this, layout, u"cmd_SalvarApontamento"_s, platform::ButtonAction::Save, u"Salvar Cadastro"_s, u"cmd_FecharFrame"_s);

    connect(m_cboRoteiro, &platform::ComboBox::clicked, this, &PostingFrame::cbo_roteiro_Click);
    connect(m_cboRoteiro, &platform::ComboBox::changed, this, [this](const QString& text) {
        if (!text.isEmpty())
            return;
        m_idRoteiro = 0;
        m_cboEtapa->clear();
        m_idEtapa = 0;
    });
    keepKey(m_cboEtapa, m_idEtapa, this,
        [this](const QString& text) { return common::RETORNA_ID_OPERACAO_ROTEIRO(database(), m_idRoteiro, text); });
    keepKey(m_cboMotivoRefugo, m_idMotivo, this, [](const QString& text) { return common::RETORNA_ID_MOTIVO_REFUGO(database(), text); });
    keepKey(m_cboColaborador, m_idColaborador, this,
        [](const QString& text) { return common::RETORNA_ID_ENTIDADE(database(), text, kRazaoSocial); });
    keepKey(m_cboMaquina, m_idMaquina, this, [](const QString& text) { return common::RETORNA_ID_MAQUINA_EQUIPAMENTO(database(), text); });

    common::attempt(u"Não foi possível carregar os motivos de refugo, os colaboradores e as máquinas."_s, [this] {
        common::CARREGA_COMBO_MOTIVO_REFUGO(*m_cboMotivoRefugo);
        common::CARREGA_COMBO_ENTIDADES(*m_cboColaborador, kRazaoSocial, kFuncionarios);
        common::CARREGA_COMBO_MAQUINAS(*m_cboMaquina);
    });
    for (platform::ComboBox* c : { m_cboMotivoRefugo, m_cboColaborador, m_cboMaquina })
        c->setCurrentIndex(-1);
}

void PostingFrame::LIMPA_TEXT_OP_LANCAMENTO()
{
    m_idRoteiro = 0;
    for (QLineEdit* edit : { m_txtOF, m_txtProduto, m_txtDataLancamento })
        edit->clear();
    for (platform::ComboBox* c : { m_cboRoteiro, m_cboEtapa }) {
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    }
    m_txtQtdeAprovada->clear();
    m_txtQtdeRefugo->clear();
    for (platform::ComboBox* c : { m_cboMotivoRefugo, m_cboColaborador }) {
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    }
    m_txtObservacoes->clear();
    m_idEtapa = 0;
    m_idMotivo = 0;
    m_idColaborador = 0;
}

void PostingFrame::cbo_roteiro_Click()
{
    // Another routing's steps never go with this one: the step is chosen again.
    m_idRoteiro = 0;
    m_idEtapa = 0;
    common::attempt(u"Não foi possível encontrar o roteiro."_s,
        [this] { m_idRoteiro = common::RETORNA_ID_ROTEIRO_ITEM(database(), m_cboRoteiro->currentText(), m_idItemOp); });
    fillSteps();
}

void PostingFrame::fillSteps()
{
    m_cboEtapa->clear();
    m_idEtapa = 0;
    if (m_idRoteiro > 0)
        common::attempt(u"Não foi possível carregar as etapas do roteiro."_s,
            [this] { common::CARREGA_COMBO_OPERACOES_ROTEIRO(*m_cboEtapa, m_idRoteiro); });
    m_cboEtapa->setCurrentIndex(-1);
}

bool PostingFrame::loadOrder(qint64 idOp)
{
    std::optional<platform::Row> order;
    if (!common::attempt(u"Não foi possível carregar a OP."_s, [&] {
            order = database().selectOne(u"SELECT ID_ITEM, ID_ITEM_ROTEIRO FROM ORDEM_PRODUCAO WHERE ID_OP = ?"_s, { idOp });
        }))
        return false;
    if (!order) {
        platform::tellError(u"Ordem de Produção não encontrada."_s);
        return false;
    }
    m_idOp = idOp;
    m_idItemOp = order->int64(u"ID_ITEM"_s);
    common::attempt(u"Não foi possível carregar os roteiros do produto."_s, [this] {
        common::CARREGA_COMBO_ROTEIROS_ITEM(*m_cboRoteiro, m_idItemOp);
        m_txtProduto->setText(common::RETORNA_CODIGO_DESCRICAO_ITEM(database(), m_idItemOp, kDescricaoExterna));
    });
    m_cboRoteiro->setCurrentIndex(-1);
    m_txtOF->setText(QString::number(idOp));
    m_txtDataLancamento->setText(common::currentSession().dataServidorText());
    const qint64 idRoteiro = order->int64(u"ID_ITEM_ROTEIRO"_s);
    if (idRoteiro > 0) {
        common::attempt(u"Não foi possível carregar o roteiro da OP."_s,
            [&] { m_cboRoteiro->setEditText(common::RETORNA_NOME_ROTEIRO_ITEM(database(), idRoteiro)); });
        m_idRoteiro = idRoteiro;
    }
    fillSteps();
    return true;
}

std::optional<PostingOutcome> PostingFrame::save()
{
    PostingInput input;
    input.idOp = m_idOp;
    input.idRoteiro = m_idRoteiro;
    input.idEtapa = m_idEtapa;
    input.idMotivo = m_idMotivo;
    input.idColaborador = m_idColaborador;
    input.qtdeAprovada = m_txtQtdeAprovada->text();
    input.qtdeRefugo = m_txtQtdeRefugo->text();
    input.obs = m_txtObservacoes->toPlainText();
    if (const PostingRefusal refusal = checkPosting(input); refusal.refused()) {
        platform::tellError(refusal.text, refusal.title);
        return std::nullopt;
    }
    if (const QString problem = m_boxes.problem(); !problem.isEmpty()) {
        platform::tellError(problem);
        return std::nullopt;
    }
    std::optional<PostingOutcome> outcome;
    if (!common::attempt(u"Não foi possível salvar o apontamento."_s,
            [&] { outcome = savePosting(database(), common::AuditStamp::fromSession(), input); }))
        return std::nullopt;
    if (outcome->refusal.refused()) {
        platform::tell(outcome->refusal.text, outcome->refusal.title,
            outcome->refusal.warning ? platform::MessageIcon::Exclamation : platform::MessageIcon::Critical);
        return std::nullopt;
    }
    return outcome;
}

} // namespace production
