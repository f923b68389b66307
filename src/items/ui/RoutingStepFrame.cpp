/*
 * Edits and lists the ordered steps of one routing, on top of the generic register frame. The
 * constructor pairs each control with a field that reads, loads and clears its column; after a row
 * is loaded, afterLoad adds the texts that need a lookup. The frame's owner is the routing, while
 * the item id is held apart and added at save. RoteiroTab therefore has to supply both, and it
 * sets the owner before it asks for the list.
 */
#include "items/ui/RoutingStepFrame.h"

#include "common/LookupRoutinesItems.h"
#include "common/NumberCells.h"
#include "common/Session.h"
#include "common/ui/ListAndComboRoutines.h"
#include "common/ui/LookupCombosItems.h"
#include "items/RoteiroProducao.h"
#include "platform/data/DatabaseError.h"
#include "platform/text/NumberFormat.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <memory>

namespace items {

using namespace Qt::StringLiterals;

namespace {

// Shared by the list cells and the edit boxes, so a number reads the same in both.
const QString kNumberMask = u"###,##0.00##"_s;

common::RegisterFrameOptions stepOptions()
{
    common::RegisterFrameOptions o;
    o.table = u"ITEM_ROTEIROS_OPERACOES"_s;
    o.keyColumn = u"ID_ITEM_ROTEIRO_OPERACAO"_s;
    // This is the key column of ITEM_ROTEIROS, so a step hangs off a routing and not directly off
    // the item.
    o.ownerColumn = u"ID_ITEM_ROTEIRO"_s;
    o.listName = u"lstv_Operacoes"_s;
    o.buttonBarName = u"frame_ControlesOperacoes"_s;
    o.editFrameName = u"Frame_Operacoes"_s;
    o.editFrameCaption = u"Operações e Caracteristicas"_s;
    o.addButtonName = u"cmd_AdicionarOperacao"_s;
    o.deleteButtonName = u"cmd_ExcluirOperacao"_s;
    o.saveButtonName = u"cmd_SalvarOperacao"_s;
    o.backButtonName = u"cmd_fechar_operacoes"_s;
    o.deleteQuestion = u"Deseja realmente Excluir essa Operação ?"_s;
    o.clearBeforeLoad = true;
    o.editColumns = 3;
    o.recordName = RoteiroProducao::nomeOperacao();
    return o;
}

QString routingNumber(const platform::RowReader& row, const QString& column)
{
    return common::numberOrEmpty(row, column, kNumberMask);
}

// A combo of a lookup list: the key of the entry its text names, 0 when emptied. A text that
// names no entry keeps the key the step was loaded with (a deleted operation or unit stays),
// as typing alone never picks one. The text is shown by afterLoad.
common::RegisterFrameField comboKeyField(const QString& column, platform::ComboBox* combo)
{
    // Shared by the three functions below, which outlive this call. With a loaded key of 7,
    // picking entry 12 saves 12, an unknown text saves 7 and an empty box saves 0. A null column
    // loads as 0, and clearing resets the key so that the next new step does not inherit it.
    auto loaded = std::make_shared<qint64>(0);
    return { column,
        [combo, loaded]() -> QVariant {
            // Tested before the fallback, as otherwise an emptied box would return the loaded key
            // and the reference could not be removed.
            if (combo->currentText().isEmpty())
                return 0;
            const qint64 picked = combo->currentId();
            return picked != 0 ? picked : *loaded;
        },
        [loaded](const QVariant& stored) { *loaded = stored.toLongLong(); },
        [combo, loaded] {
            *loaded = 0;
            common::clearCombo(combo);
        },
        {} };
}

} // namespace

RoutingStepFrame::RoutingStepFrame(QWidget* parent)
    : common::RegisterFrame(stepOptions(), parent)
    , m_roteiro(new QLineEdit(this))
    , m_sequencia(new platform::ComboBox(this))
    , m_operacao(new platform::ComboBox(this))
    , m_unidade(new platform::ComboBox(this))
{
    addListColumn(u"Roteiro"_s, 96, u"Roteiro_Nome"_s);
    addListColumn(u"Sequência"_s, 96, u"Sequencia"_s);
    // Width 0 keeps the operation's key in the list without giving it visible room; the name
    // stands in the next column.
    addListColumn(u"Operação"_s, 0, u"ID_OPERACOES"_s);
    addListColumn(u"Descrição da Operação"_s, 333, u"Operacao_Nome"_s);
    // The number columns go through a function because they need the mask, while the text columns
    // just name their source.
    addListColumn(u"Valor"_s, 73, [](const platform::RowReader& row) { return routingNumber(row, u"Valor"_s); });
    addListColumn(u"Un."_s, 80, u"Unidade"_s);
    addListColumn(u"Tol.Min."_s, 80, [](const platform::RowReader& row) { return routingNumber(row, u"Valor_Min"_s); });
    addListColumn(u"Tol.Max"_s, 80, [](const platform::RowReader& row) { return routingNumber(row, u"Valor_Max"_s); });
    addListColumn(u"T.Setup"_s, 80, [](const platform::RowReader& row) { return routingNumber(row, u"Setup"_s); });
    addListColumn(u"Pç/Hora"_s, 73, [](const platform::RowReader& row) { return routingNumber(row, u"PC_Hora"_s); });
    addListColumn(u"Características"_s, 600, u"OBS"_s);

    m_roteiro->setObjectName(u"txt_operacao_roteiro"_s);
    m_roteiro->setReadOnly(true);
    m_sequencia->setObjectName(u"cbo_Operacao_Sequencia"_s);
    // Every entry has key 0 because the sequence is saved by its text, through comboTextField, and
    // not by a key.
    for (int n = 1; n <= 50; ++n)
        m_sequencia->addItem(QString::number(n), 0);
    // Leaves the box without a choice, so sequence 1 is not proposed by itself.
    m_sequencia->setCurrentIndex(-1);
    m_operacao->setObjectName(u"cbo_Operacao_nome"_s);
    m_unidade->setObjectName(u"cbo_Operacao_Unidade"_s);
    // Gets a control but no field: the routing's name is shown for reference and is not saved with
    // the step.
    addEditControl(u"Roteiro"_s, m_roteiro);
    addEditControl(u"Operação (Seq)"_s, m_sequencia);
    addEditControl(u"Descrição da Operação"_s, m_operacao);
    addField(common::comboTextField(u"Sequencia"_s, m_sequencia));
    addField(comboKeyField(u"ID_OPERACOES"_s, m_operacao));

    // Column and box names run parallel to labels by index: entry 3 joins Setup,
    // txt_Operacao_Setup and "T Setup (Min)". A new number needs an entry in both arrays and a
    // higher loop bound.
    const std::pair<const char16_t*, const char16_t*> numbers[] = { { u"Valor", u"txt_Operacao_valor" },
        { u"Valor_Min", u"txt_Operacao_Valor_Min" }, { u"Valor_Max", u"txt_Operacao_Valor_Max" }, { u"Setup", u"txt_Operacao_Setup" },
        { u"PC_Hora", u"txt_Operacao_PC_Hora" } };
    const QString labels[] = { u"Valor"_s, u"Tol. Min"_s, u"Tol.Max."_s, u"T Setup (Min)"_s, u"Pç/Hora"_s };
    for (int i = 0; i < 5; ++i) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QString::fromUtf16(numbers[i].second));
        addEditControl(labels[i], box);
        addField(common::decimalField(QString::fromUtf16(numbers[i].first), box, kNumberMask));
        // The unit is added inside the loop so that it follows Valor directly and comes before the
        // tolerances.
        if (i == 0) {
            addEditControl(u"Unidade"_s, m_unidade);
            addField(comboKeyField(u"ID_Unidade"_s, m_unidade));
        }
    }
    auto* ultima = new QCheckBox(u"Última Etapa"_s, this);
    ultima->setObjectName(u"chk_ultima_etapa"_s);
    // The label is empty because the check box carries its own caption.
    addEditControl({}, ultima);
    addField(common::checkField(u"Ultima_Etapa"_s, ultima));
    auto* caracteristicas = new QPlainTextEdit(this);
    caracteristicas->setObjectName(u"txt_CaracteristicasOperacoes"_s);
    caracteristicas->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    addEditControl(u"Características da Operação (Obs)"_s, caracteristicas);
    addField(common::plainTextField(u"OBS"_s, caracteristicas));
}

// Database errors are not caught here; RoteiroTab::CARREGA_COMBOS catches them and tells the user.
// The sequence box is not refilled, as its numbers are fixed in the constructor.
void RoutingStepFrame::fillCombos()
{
    common::CARREGA_COMBO_OPERACOES(*m_operacao);
    common::CARREGA_COMBO_UNIDADES(*m_unidade);
}

std::vector<platform::ListRow> RoutingStepFrame::listRows()
{
    // Reads the steps of the current owner, so setOwner must come before loadList, as in
    // RoteiroTab::routingChosen.
    platform::Query rows = RoteiroProducao(common::currentSession().database(), common::AuditStamp::fromSession()).operacoes(owner());
    return rowsOf(rows);
}

void RoutingStepFrame::ownerMissing()
{
    platform::tellError(u"SELECIONE UM ROTEIRO"_s, u"ROTEIRO"_s);
}

// The step is saved into the routing its "Roteiro" box shows: the frame's owner.
void RoutingStepFrame::showRoutingName()
{
    // A failed lookup is reported here and goes no further, so the routing's box keeps its
    // previous text. The same lookup in afterLoad has no handler and passes the error to its
    // caller.
    try {
        m_roteiro->setText(common::RETORNA_NOME_ROTEIRO_ITEM(common::currentSession().database(), owner()));
    } catch (const platform::DatabaseError& error) {
        showError(u"Não foi possível carregar o roteiro."_s, error.userText());
    }
}

void RoutingStepFrame::prepareNew()
{
    // A new step has no row to load, so the routing's name is fetched from the owner instead.
    showRoutingName();
}

void RoutingStepFrame::afterLoad(const platform::RowReader& row)
{
    platform::Database& db = common::currentSession().database();
    m_roteiro->setText(common::RETORNA_NOME_ROTEIRO_ITEM(db, owner()));
    // The key field stores only the key, so the text is looked up here. If the operation is no
    // longer in the combo's list, its name is still shown and the save returns the loaded key.
    m_operacao->setEditText(common::RETORNA_NOME_OPERACAO(db, row.int64(u"ID_OPERACOES"_s)));
    m_unidade->setEditText(common::RETORNA_UNIDADE(db, row.int64(u"ID_Unidade"_s)));
}

void RoutingStepFrame::addColumns(platform::ColumnValues& values, bool)
{
    // The item is not the frame's owner, so its id is added by hand from the value given to
    // setItem. The flag is ignored: the column is written on every call.
    values.emplace_back(u"ID_ITEM"_s, m_idItem);
}

} // namespace items
