/*
 * Lists the postings of one production order and lets the user add or delete them through the
 * posting routines. A pick in a combo sets a key member; input() gathers those keys and the text
 * boxes into one PostingInput, which validate() checks and writeRow() saves. The outcome of a save
 * or delete waits in m_outcome until the matching after-hook emits it with posted. The steps
 * depend on the routing, so m_idRoteiro has to be settled before fillSteps() runs, and a change of
 * routing drops the step key.
 */
#include "production/ui/PostingFrame.h"

#include "common/AuditStamp.h"
#include "common/LookupKinds.h"
#include "common/LookupRoutinesItems.h"
#include "common/LookupRoutinesPartners.h"
#include "common/NullableValues.h"
#include "common/Session.h"
#include "common/ui/AttemptStep.h"
#include "common/ui/ListAndComboRoutines.h"
#include "common/ui/LookupCombosItems.h"
#include "common/ui/LookupCombosPartners.h"
#include "platform/data/Database.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/RowReader.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"
#include "production/ui/ProductionWidgets.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace production {

using namespace Qt::StringLiterals;

namespace {

using common::kDescricaoExterna;
using common::kRazaoSocial;
using common::kFuncionarios;

common::RegisterFrameOptions postingOptions()
{
    common::RegisterFrameOptions o;
    o.table = u"ORDEM_PRODUCAO_LANCAMENTO"_s;
    o.keyColumn = u"ID_OP_LANCAMENTO"_s;
    o.ownerColumn = u"ID_OP"_s;
    o.listName = u"LstV_OP_Apontamentos"_s;
    o.buttonBarName = u"frame_Controles_Apontamentos"_s;
    o.editFrameName = u"frame_ApontamentoOP"_s;
    o.editFrameCaption = u"Adicionando Apontamentos"_s;
    o.addButtonName = u"cmd_AdicionarApontamento"_s;
    o.deleteButtonName = u"cmd_Excluir_Apontamento"_s;
    o.saveButtonName = u"cmd_SalvarApontamento"_s;
    o.backButtonName = u"cmd_FecharFrame"_s;
    o.saveTooltip = u"SALVAR"_s;
    o.deleteQuestion = u"Atenção!! Deseja realmente Excluir esse Lançamento ?"_s;
    o.saveFailureText = u"Não foi possível salvar o apontamento."_s;
    o.rowsEditable = false;
    o.editColumns = 2;
    return o;
}

// For refusals that come back from the save and delete routines: the refusal brings its own text
// and title, and its warning flag chooses between the two icons.
void tellRefusal(const PostingRefusal& refusal)
{
    platform::tell(refusal.text, refusal.title, refusal.warning ? platform::MessageIcon::Exclamation : platform::MessageIcon::Critical);
}

} // namespace

PostingFrame::PostingFrame(QWidget* parent)
    : common::RegisterFrame(postingOptions(), parent)
    , m_txtOF(new QLineEdit(this))
    , m_txtProduto(new QLineEdit(this))
    , m_txtDataLancamento(new QLineEdit(this))
    , m_cboRoteiro(new platform::ComboBox(this))
    , m_cboEtapa(new platform::ComboBox(this))
    , m_txtQtdeAprovada(new QLineEdit(this))
    , m_txtQtdeRefugo(new QLineEdit(this))
    , m_cboMotivoRefugo(new platform::ComboBox(this))
    , m_cboColaborador(new platform::ComboBox(this))
    , m_cboMaquina(new platform::ComboBox(this))
    , m_txtObservacoes(new QPlainTextEdit(this))
{
    setObjectName(u"frame_Apontamentos"_s);
    addListColumn(u"O.P."_s, 60, u"ID_OP"_s, Qt::AlignCenter);
    addListColumn(
        u"Dt.Lançamento"_s, 90, [](const platform::RowReader& row) { return common::dateTextOrEmpty(row, u"DATA_CADASTRO"_s); },
        Qt::AlignCenter);
    addListColumn(u"Qtde.Aprovada"_s, 90, [](const platform::RowReader& row) { return quantityText(row, u"Quantidade_Aprovada"_s); },
        Qt::AlignRight);
    addListColumn(u"Qtde.Refugo"_s, 90, [](const platform::RowReader& row) { return quantityText(row, u"Quantidade_Refugo"_s); },
        Qt::AlignRight);
    // Zero width: the reason's key travels with the row, while the next column shows its text.
    addListColumn(u"ID_Mot_Refugo"_s, 0, u"ID_MOTIVO_REFUGO"_s);
    addListColumn(u"Motivo do Refugo / Re-Trabalho"_s, 180, u"Motivo_Refugo"_s, Qt::AlignLeft);
    addListColumn(u"Colaborador"_s, 160, u"RazaoSocial"_s, Qt::AlignLeft);
    addListColumn(u"Roteiro "_s, 120, u"Roteiro_Nome"_s, Qt::AlignLeft);
    // A posting without a sequence gets an empty cell instead of a bare separator; sequence 10
    // with operation Corte reads "10 / Corte".
    addListColumn(u"Etapa "_s, 120,
        [](const platform::RowReader& row) {
            return row.isNull(u"Sequencia"_s) ? QString() : row.text(u"Sequencia"_s) + u" / "_s + row.text(u"Operacao_Nome"_s);
        },
        Qt::AlignLeft);
    addListColumn(u"Observações"_s, 200, u"OBS"_s, Qt::AlignLeft);

    // Two columns of boxes: the order and where it stands on the left, what was made on the right.
    const struct {
        const char16_t* label;
        const char16_t* name;
        QWidget* box;
    } boxes[] = { { u"Nº O.P.", u"txt_OF", m_txtOF }, { u"Qtde. Aprov", u"txt_QtdeAprovada", m_txtQtdeAprovada },
        { u"Produto", u"txt_ProdutoApontamento", m_txtProduto }, { u"Qtde. Refugo", u"txt_QtdeRefugo", m_txtQtdeRefugo },
        { u"Dt.  Lanç", u"txt_DataLancamento", m_txtDataLancamento }, { u"Motivo do Refugo", u"cbo_MotivoRefugo", m_cboMotivoRefugo },
        { u"Roteiro", u"cbo_roteiro", m_cboRoteiro }, { u"Colaborador", u"cbo_Colaborador", m_cboColaborador },
        { u"Etapa", u"cbo_Etapa", m_cboEtapa }, { u"Máquina", u"cbo_Maquina_Equipamento", m_cboMaquina },
        { u"Observações", u"txt_Observacoes", m_txtObservacoes } };
    // The frame has two edit columns and the array alternates between left and right, so an entry
    // inserted in the middle moves the later ones to the other side.
    for (const auto& [label, name, box] : boxes) {
        box->setObjectName(QString::fromUtf16(name));
        addEditControl(QString::fromUtf16(label), box);
    }
    // loadOrder fills these three for reference only. input() does not read them back: the order's
    // key comes from owner(), not from the text of txt_OF.
    for (QLineEdit* readOnly : { m_txtOF, m_txtProduto, m_txtDataLancamento })
        readOnly->setReadOnly(true);
    m_txtOF->setAlignment(Qt::AlignCenter);
    m_txtDataLancamento->setAlignment(Qt::AlignCenter);
    m_txtQtdeAprovada->setAlignment(Qt::AlignRight);
    m_txtQtdeRefugo->setAlignment(Qt::AlignRight);
    m_txtObservacoes->setMaximumHeight(64);
    // The posting routine writes what the boxes hold and a posting is never loaded back (rows
    // are only added and deleted): the frame's one field is its clear routine.
    addField({ u"ID_OP"_s, {}, [](const QVariant&) { }, [this] { LIMPA_TEXT_OP_LANCAMENTO(); }, {}, nullptr });

    // The routing is wired by hand instead of through followKey because its pick must also refill
    // the steps, and emptying it must also clear them.
    connect(m_cboRoteiro, &platform::ComboBox::clicked, this, &PostingFrame::cbo_roteiro_Click);
    connect(m_cboRoteiro, &platform::ComboBox::changed, this, [this](const QString& text) {
        // Text that is not empty leaves the keys alone, so half-typed names do not disturb the
        // last pick. Emptying the box drops the routing together with its steps, which mean
        // nothing without it.
        if (!text.isEmpty())
            return;
        m_idRoteiro = 0;
        m_cboEtapa->clear();
        m_idEtapa = 0;
    });
    const QString notFound = u"Não foi possível encontrar o registro escolhido."_s;
    // The lookup reads m_idRoteiro when the step is picked, not when this connection is made, so
    // the name is searched in the routing chosen by then.
    followKey(m_cboEtapa, m_idEtapa, this, notFound,
        [this](const QString& text) { return common::RETORNA_ID_OPERACAO_ROTEIRO(database(), m_idRoteiro, text); });
    followKey(m_cboMotivoRefugo, m_idMotivo, this, notFound,
        [](const QString& text) { return common::RETORNA_ID_MOTIVO_REFUGO(database(), text); });
    followKey(m_cboColaborador, m_idColaborador, this, notFound,
        [](const QString& text) { return common::RETORNA_ID_ENTIDADE(database(), text, kRazaoSocial); });
    followKey(m_cboMaquina, m_idMaquina, this, notFound,
        [](const QString& text) { return common::RETORNA_ID_MAQUINA_EQUIPAMENTO(database(), text); });

    // The three loads share one attempt: a failure in one skips those after it and is told in a
    // single message.
    common::attempt(u"Não foi possível carregar os motivos de refugo, os colaboradores e as máquinas."_s, [this] {
        common::CARREGA_COMBO_MOTIVO_REFUGO(*m_cboMotivoRefugo);
        common::CARREGA_COMBO_ENTIDADES(*m_cboColaborador, kRazaoSocial, kFuncionarios);
        common::CARREGA_COMBO_MAQUINAS(*m_cboMaquina);
    });
    // Index -1 shows nothing as chosen, which agrees with the keys still being 0.
    for (platform::ComboBox* c : { m_cboMotivoRefugo, m_cboColaborador, m_cboMaquina })
        c->setCurrentIndex(-1);
}

// Each key goes back to 0 along with its box; a key left behind would still be sent by input()
// under an empty box. The machine's combo and m_idMaquina are left alone together, so they keep
// agreeing. m_idItemOp is not reset here either: loadOrder replaces it when it reads an order.
void PostingFrame::LIMPA_TEXT_OP_LANCAMENTO()
{
    m_idRoteiro = 0;
    for (QLineEdit* edit : { m_txtOF, m_txtProduto, m_txtDataLancamento })
        edit->clear();
    for (platform::ComboBox* c : { m_cboRoteiro, m_cboEtapa, m_cboMotivoRefugo, m_cboColaborador })
        common::clearCombo(c);
    m_txtQtdeAprovada->clear();
    m_txtQtdeRefugo->clear();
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
    // The name is searched among the routings of the order's item, so loadOrder must have set
    // m_idItemOp before. If the lookup fails, m_idRoteiro stays at the 0 set above and fillSteps
    // leaves the step box empty.
    common::attempt(u"Não foi possível encontrar o roteiro."_s,
        [this] { m_idRoteiro = common::RETORNA_ID_ROTEIRO_ITEM(database(), m_cboRoteiro->currentText(), m_idItemOp); });
    fillSteps();
}

// Rebuilds the step box from m_idRoteiro. The old steps and the step key go first, so a routing of
// 0 or a failed load ends with an empty box and key 0, not with the steps of the routing before.
void PostingFrame::fillSteps()
{
    m_cboEtapa->clear();
    m_idEtapa = 0;
    if (m_idRoteiro > 0)
        common::attempt(u"Não foi possível carregar as etapas do roteiro."_s,
            [this] { common::CARREGA_COMBO_OPERACOES_ROTEIRO(*m_cboEtapa, m_idRoteiro); });
    m_cboEtapa->setCurrentIndex(-1);
}

// Works in order of dependency: the order's item, then that item's routings, then the order's own
// routing, then its steps. A failed read or an unknown order returns false before any box is
// touched. Failures further down are told but still return true, leaving the editor open with that
// part unfilled.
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
    // Kept beyond this call because cbo_roteiro_Click needs the item to find a routing by its
    // name.
    m_idItemOp = order->int64(u"ID_ITEM"_s);
    common::attempt(u"Não foi possível carregar os roteiros do produto."_s, [this] {
        common::CARREGA_COMBO_ROTEIROS_ITEM(*m_cboRoteiro, m_idItemOp);
        m_txtProduto->setText(common::RETORNA_CODIGO_DESCRICAO_ITEM(database(), m_idItemOp, kDescricaoExterna));
    });
    // No routing may look chosen just because the list was loaded; the preset below is the only
    // one made here.
    m_cboRoteiro->setCurrentIndex(-1);
    m_txtOF->setText(QString::number(idOp));
    m_txtDataLancamento->setText(common::currentSession().dataServidorText());
    const qint64 idRoteiro = order->int64(u"ID_ITEM_ROTEIRO"_s);
    if (idRoteiro > 0) {
        common::attempt(u"Não foi possível carregar o roteiro da OP."_s,
            [&] { m_cboRoteiro->setEditText(common::RETORNA_NOME_ROTEIRO_ITEM(database(), idRoteiro)); });
        // The key comes from the order itself, so it holds even when the name could not be read.
        // It is set after the text because an empty text reaching the changed handler would put it
        // back to 0.
        m_idRoteiro = idRoteiro;
    }
    // Must come after the preset, since it loads the steps of whatever m_idRoteiro holds now.
    fillSteps();
    return true;
}

std::vector<platform::ListRow> PostingFrame::listRows()
{
    std::vector<platform::ListRow> rows;
    // The rows are read inside the attempt too, as fetching can fail as well as the query. After a
    // failure the list returned is empty.
    common::attempt(u"Não foi possível listar os apontamentos."_s, [&] {
        platform::Query postings = orderPostings(database(), owner());
        rows = rowsOf(postings);
    });
    return rows;
}

void PostingFrame::ownerMissing()
{
    platform::tellError(u"Selecione uma OP."_s);
}

// The editor opens on the order its list shows; an order that cannot be read opens nothing.
void PostingFrame::prepareNew()
{
    // loadOrder has already told the reason, so leaving the editor needs no message of its own.
    if (!loadOrder(owner()))
        back();
}

// A snapshot of the editor, taken anew by validate() and by writeRow(). The quantities go as typed
// text, so reading them as numbers is up to the posting routines. The machine's key is not passed
// on.
PostingInput PostingFrame::input() const
{
    PostingInput input;
    input.idOp = owner();
    input.idRoteiro = m_idRoteiro;
    input.idEtapa = m_idEtapa;
    input.idMotivo = m_idMotivo;
    input.idColaborador = m_idColaborador;
    input.qtdeAprovada = m_txtQtdeAprovada->text();
    input.qtdeRefugo = m_txtQtdeRefugo->text();
    input.obs = m_txtObservacoes->toPlainText();
    return input;
}

bool PostingFrame::validate()
{
    PostingRefusal refusal;
    // Two different failures end here: an error while checking is told by the attempt, a broken
    // rule by the refusal's own text. Both return false.
    if (!common::attempt(u"O apontamento não foi salvo."_s, [&] { refusal = checkPosting(database(), input()); }))
        return false;
    if (refusal.refused()) {
        platform::tellError(refusal.text, refusal.title);
        return false;
    }
    return true;
}

// Always a new posting: rows are never opened for editing.
std::optional<qint64> PostingFrame::writeRow(qint64, platform::ColumnValues)
{
    // The key and the column values handed in are ignored; everything written comes from input()
    // and the session's audit stamp.
    const PostingOutcome outcome = savePosting(database(), common::AuditStamp::fromSession(), input());
    // The save can refuse even after validate() passed, so the answer is checked again. Returning
    // no key reports that nothing was written.
    if (outcome.refusal.refused()) {
        tellRefusal(outcome.refusal);
        return std::nullopt;
    }
    // Stored only past the refusal check, so afterSave emits the outcome of a posting that was
    // written.
    m_outcome = outcome;
    return outcome.idLancamento;
}

// Deletes through the posting routine, not as a plain row. A refusal returns false and leaves
// m_outcome untouched; otherwise the outcome is stored for afterDelete to emit.
bool PostingFrame::removeRow(qint64 key)
{
    const PostingOutcome outcome = deletePosting(database(), common::AuditStamp::fromSession(), key);
    if (outcome.refusal.refused()) {
        tellRefusal(outcome.refusal);
        return false;
    }
    m_outcome = outcome;
    return true;
}

bool PostingFrame::explainFailedDelete(qint64, const platform::DatabaseError& error)
{
    showError(u"Não foi possível excluir o apontamento."_s, error.userText());
    return true;
}

// Neither argument is needed: listeners get the order's key and the outcome that writeRow stored.
void PostingFrame::afterSave(qint64, bool)
{
    emit posted(owner(), m_outcome);
}

void PostingFrame::afterDelete(qint64)
{
    emit posted(owner(), m_outcome);
}

} // namespace production
