// Production windows opened before another workstation (a second connection) changed what they
// show: each write is refused with its message, or takes only what is still there, and writes
// nothing else.
#include "ChangedMeanwhile.h"
#include "TestSession.h"
#include "WindowDriver.h"

#include "common/AuditStamp.h"
#include "common/LiveRows.h"
#include "platform/data/Database.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/ScopedDialogs.h"
#include "platform/widgets/ScriptedDialogs.h"
#include "production/MachineMaintenance.h"
#include "production/MachinePictures.h"
#include "production/MachineRecords.h"
#include "production/ManufacturingOrders.h"
#include "production/PlanningLines.h"
#include "production/ui/Form_MaquinasEquipamentos.h"
#include "production/ui/Form_PCP.h"
#include "items/RoteiroProducao.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using testing_support::find;

namespace {

// This workstation works as ANA and the other one stamps its writes as OUTRA, so the user stored
// in a row tells which of the two wrote it last.
class StaleWindows : public ::testing::Test {
protected:
    StaleWindows()
    {
        common::Session& session = m_session.session();
        // The same day as in the other workstation's stamp, so the user name is what separates the
        // two.
        session.DATA_SERVIDOR = QDate(2026, 3, 2);
        session.login.USUARIO_LOGADO = u"ANA"_s;
        session.login.ID_EMPRESA_LOGADA = 1;
    }

    platform::Database& db() { return m_session.db(); }
    // Reads any single integer, not just a COUNT: the tests also fetch Numero_OP through it. A
    // null or missing value comes out as 0.
    qint64 count(const QString& sql, const QVariantList& params = {}) { return db().scalar(sql, params).toLongLong(); }
    QStringList messages() { return testing_support::messageTexts(m_dialogs); }
    // Replaces the text through insert(), which applies the box's validator and input mask,
    // whereas setText() does not validate.
    void type(QWidget& w, const QString& name, const QString& text)
    {
        auto* box = find<QLineEdit>(w, name);
        box->clear();
        box->insert(text);
    }

    // Stores a customer, a sales order and its item, then plans that item and returns the id of
    // the planning line. Each call makes a new order, so two lines for one product never share a
    // sales-order item, which the schema would refuse while both are live.
    qint64 plannedLine(qint64 product, const char* quantity)
    {
        const qint64 customer = db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, { { u"RazaoSocial"_s, u"Cliente"_s } });
        const qint64 order = db().insert(u"PEDIDO_VENDA"_s, u"ID_PEDIDO_VENDA"_s, { { u"ID_EMPRESA"_s, 1 }, { u"ID_ENTIDADE"_s, customer } });
        const qint64 item = db().insert(u"PEDIDO_VENDA_ITENS"_s, u"ID_PEDIDO_VENDA_ITEM"_s,
            { { u"ID_PEDIDO_VENDA"_s, order }, { u"NUM_ITEM"_s, 1 }, { u"ID_ITEM"_s, product },
                { u"Quantidade"_s, QVariant::fromValue(*platform::Decimal::fromSql(QString::fromLatin1(quantity))) } });
        return production::planSalesOrderItem(db(), common::AuditStamp::fromSession(), item);
    }

    // The windows are locals of the tests, so they are gone before the dialogs and the session's
    // database are destroyed.
    testing_support::TestSession m_session;
    platform::ScopedDialogs m_dialogs;
    const common::AuditStamp elsewhere { QDate(2026, 3, 2), QTime(9, 0), u"OUTRA"_s };
};

// "Gerar OP" after another workstation ordered or returned one of the gathered lines.
TEST_F(StaleWindows, GerarOpTakesOnlyTheLinesStillFree)
{
    struct Case {
        const char* what;
        // Receives the second connection and the id of the line to change. It runs after this
        // window has gathered its lines.
        std::function<void(platform::Database& other, qint64 line)> meanwhile;
        QStringList told; // after the frame's own messages
        qint64 ordersMade; // by this window
    };
    const QString taken = u"Uma das linhas desta OP foi incluída em outra OP por outra estação. Nenhuma OP foi gerada."_s;
    const Case cases[] = {
        { "line put into an order elsewhere",
            [this](platform::Database& other, qint64 line) {
                // The item is read from the line itself, so the order elsewhere is for the same
                // product. It holds only the changed line and leaves the other one free.
                production::NewOrder order { .idItem = 0, .quantidade = {}, .quantidadeOp = {}, .prazoEntrega = QDate(2026, 5, 1) };
                order.idItem = other.scalar(u"SELECT ID_ITEM FROM PCP WHERE ID_PCP = ?"_s, { line }).toLongLong();
                order.idsPcp = { line };
                // An ASSERT inside a lambda leaves the lambda, not the test; the test goes on,
                // with the failure recorded.
                ASSERT_GT(production::createManufacturingOrder(other, elsewhere, order).idOp, 0);
            },
            { taken }, 0 },
        { "line returned elsewhere",
            [](platform::Database& other, qint64 line) { ASSERT_EQ(production::returnPlanningLines(other, { line }), 1); },
            { u"OP Lançada com Sucesso."_s }, 1 },
    };
    // The cases share one database and one list of messages, so orders and messages are compared
    // with what was there when the case began.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 product = db().insert(u"ITEM"_s, u"ID_ITEM"_s, { { u"DESCRI_EXT_ITEM"_s, u"EIXO"_s } });
        const qint64 kept = plannedLine(product, "10");
        const qint64 changed = plannedLine(product, "5");
        const qint64 ordersBefore = count(u"SELECT COUNT(*) FROM ORDEM_PRODUCAO"_s);
        const qsizetype seen = messages().size();

        auto window = std::make_unique<production::Form_PCP>();
        window->show();
        auto* lines = find<platform::ListView>(*window, u"LstV_PCP_OP"_s);
        // Sets each row explicitly, on or off. The first case makes no order, so its kept line is
        // still listed when the second case opens its window and must stay unchecked.
        for (int row = 0; row < lines->rowCount(); ++row)
            lines->setChecked(row, lines->key(row) == kept || lines->key(row) == changed);
        testing_support::click(window.get(), u"cmd_itens"_s);
        // The order frame being open means that the lines are gathered; from here on the window
        // works with what it read before the change.
        ASSERT_TRUE(find<QWidget>(*window, u"frm_AddOF"_s)->isVisible());
        type(*window, u"txt_PrazoEntrega"_s, u"20/04/2026"_s);

        c.meanwhile(*m_session.openAnother(), changed);
        // Orders made by the other workstation: 1 in the first case, 0 in the second. Taken before
        // the click, so that this window's own orders can be told apart.
        const qint64 ordersElsewhere = count(u"SELECT COUNT(*) FROM ORDEM_PRODUCAO"_s) - ordersBefore;
        testing_support::click(window.get(), u"cmd_CriarOF"_s);

        // Only the messages raised since the case began. The comparison is of the whole list, so
        // an extra message fails it too.
        EXPECT_EQ(messages().mid(seen), c.told);
        // The frame closes in both cases, after a refused order as after a stored one.
        EXPECT_FALSE(find<QWidget>(*window, u"frm_AddOF"_s)->isVisible());
        // Total growth less the orders made elsewhere. In the first case this is 1 - 1 = 0, in the
        // second 1 - 0 = 1.
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM ORDEM_PRODUCAO"_s) - ordersBefore - ordersElsewhere, c.ordersMade);
        // The line another workstation ordered or returned is where it left it; the other one is
        // in this window's order, or still free (and listed) when no order was made.
        const qint64 keptOrder = count(u"SELECT Numero_OP FROM PCP WHERE ID_PCP = ?"_s, { kept });
        EXPECT_EQ(keptOrder > 0, c.ordersMade == 1);
        if (keptOrder > 0) {
            // The returned line must not be pulled into the order made from the remaining one.
            EXPECT_NE(count(u"SELECT Numero_OP FROM PCP WHERE ID_PCP = ?"_s, { changed }), keptOrder);
        }
        // Both sides are booleans: the kept line is listed exactly when no order took it. Column 1
        // shows the line id, and a negative row means not found.
        EXPECT_EQ(testing_support::rowWith(lines, 1, QString::number(kept)) >= 0, c.ordersMade == 0);
        // The changed line is gone from the list in both cases, so the window reloads it after a
        // refusal as well.
        EXPECT_LT(testing_support::rowWith(lines, 1, QString::number(changed)), 0);
    }
}

// The machines window showing a machine another workstation deleted.
TEST_F(StaleWindows, AMachineDeletedElsewhereIsNeitherSavedNorDeletedAgain)
{
    struct Case {
        const char* what;
        const char* button;
        bool opened; // the record open in the window, or only selected in the list
    };
    // The two ways in differ: a save needs the record open, while a delete works on the row
    // selected in the list.
    const Case cases[] = { { "header save", "cmd_SalvarEquipamento", true }, { "delete", "cmd_EXCLUIR", false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case name is part of the description, because the machine of the first case stays in
        // the table and the row is looked up by its text.
        const qint64 id = db().insert(u"MAQUINAS_EQUIPAMENTOS"_s, u"ID_MAQUINA_EQUIPAMENTO"_s,
            { { u"ID_EMPRESA"_s, 1 }, { u"Descricaco_Maq_Equip"_s, u"PRENSA %1"_s.arg(QString::fromLatin1(c.what)) } });
        const QString description = u"PRENSA %1"_s.arg(QString::fromLatin1(c.what));
        production::Form_MaquinasEquipamentos window;
        window.resize(1200, 760);
        window.show();
        auto* machines = find<platform::ListView>(window, u"lstv_MaquinasEquipamentos"_s);
        const int row = testing_support::rowWith(machines, 1, description);
        ASSERT_GE(row, 0);
        testing_support::clickRow(machines, row);
        if (c.opened) {
            testing_support::doubleClickRow(machines, row);
            // A text found nowhere else: if the refused save wrote anything, the description read
            // below would no longer be the inserted one.
            type(window, u"txt_DescricaoEquipaento"_s, u"Xq'wPzr Lmt"_s);
        }

        ASSERT_TRUE(production::deleteMachine(*m_session.openAnother(), elsewhere, id));
        // Only the delete asks for confirmation. The answer is queued before the click, and even
        // after a Yes the delete must be refused.
        if (!c.opened)
            m_dialogs->answerMessage(platform::DialogAnswer::Yes); // "Deseja realmente Excluir ...?"
        testing_support::click(&window, QString::fromLatin1(c.button));

        // Saving and deleting give the same refusal, since both meet a machine that is no longer
        // live.
        EXPECT_EQ(messages().back(), production::kMachineDeletedElsewhere);
        EXPECT_FALSE(messages().contains(u"Salvo com Sucesso"_s));
        const auto stored = db().selectOne(
            u"SELECT Descricaco_Maq_Equip, USUARIO_ULT_ALT FROM MAQUINAS_EQUIPAMENTOS WHERE ID_MAQUINA_EQUIPAMENTO = ?"_s, { id });
        EXPECT_EQ(stored->text(u"Descricaco_Maq_Equip"_s), description);
        // Still the other workstation's stamp. A second delete from this window would have left
        // ANA here.
        EXPECT_EQ(stored->text(u"USUARIO_ULT_ALT"_s), u"OUTRA"_s);
        // After the refusal the list no longer shows the machine, so the user cannot pick it
        // again.
        EXPECT_LT(testing_support::rowWith(machines, 1, description), 0);
    }
}

// The machines window showing a machine another workstation saved since it was opened.
TEST_F(StaleWindows, ChangedMeanwhileTheMachineWindowsLaterSaveIsRefused)
{
    const QString description = u"TORNO CNC 3"_s;
    const qint64 id = db().insert(u"MAQUINAS_EQUIPAMENTOS"_s, u"ID_MAQUINA_EQUIPAMENTO"_s,
        { { u"ID_EMPRESA"_s, 1 }, { u"Descricaco_Maq_Equip"_s, description } });
    production::Form_MaquinasEquipamentos window;
    window.resize(1200, 760);
    window.show();
    auto* machines = find<platform::ListView>(window, u"lstv_MaquinasEquipamentos"_s);
    const int row = testing_support::rowWith(machines, 1, description);
    ASSERT_GE(row, 0);
    testing_support::clickRow(machines, row);
    testing_support::doubleClickRow(machines, row);
    // Typed but not saved yet, so the window holds a copy that is older than what the other
    // workstation stores next.
    type(window, u"txt_DescricaoEquipaento"_s, u"TORNO CNC 3 - Bancada Kx"_s);

    // The other workstation's window, opened and saved on the same machine.
    {
        const auto other = m_session.openAnother();
        // Changes the status while this window edits the description. The two edits touch
        // different columns and the later save is refused all the same: the check covers the
        // record, not the single field.
        production::MachineInput theirs = *production::loadMachine(*other, id);
        theirs.status = u"Inativo"_s;
        ASSERT_FALSE(production::saveMachine(*other, elsewhere, 1, id, theirs).refused());
    }
    testing_support::click(&window, u"cmd_SalvarEquipamento"_s);

    EXPECT_EQ(messages().back(), u"Esta Máquina / Equipamento foi alterada em outra estação."_s);
    EXPECT_FALSE(messages().contains(u"Salvo com Sucesso"_s));
    const auto stored
        = db().selectOne(u"SELECT Descricaco_Maq_Equip, Status FROM MAQUINAS_EQUIPAMENTOS WHERE ID_MAQUINA_EQUIPAMENTO = ?"_s, { id });
    // Neither edit is merged into the other: the description is the one first inserted, and the
    // status is the other workstation's.
    EXPECT_EQ(stored->text(u"Descricaco_Maq_Equip"_s), description);
    EXPECT_EQ(stored->text(u"Status"_s), u"Inativo"_s);
}

// A row of one of the machine window's subframes (the history, the parts used in a
// maintenance, the pictures): how this window opens it, and how the other workstation saves it.
struct MachineSubframe {
    const char* what;
    QString table;
    QString keyColumn;
    QString column; // the stored text both workstations edit
    QString box; // its box, a plain text edit
    QString saveButton;
    QString changed; // the refusal of a save over the other workstation's
    QString deleted; // the refusal of a save of a row deleted meanwhile
    // Opens the row in the machines window showing the machine.
    std::function<void(QWidget& window)> open;
    // The other workstation's save of the row, the text typed into the column's box.
    std::function<void(platform::Database& other, qint64 row, const QString& text)> saveElsewhere;
};

// The rows of the subframes of one machine, stored on this workstation's connection.
struct MachineSubframes {
    // A reference to the fixture's connection, so this object must not outlive the fixture.
    platform::Database& db;
    common::AuditStamp theirs; // the other workstation's saves

    // The ids of one machine and of the rows below it. The zero defaults let a test ask for the
    // list of subframes before anything is stored.
    struct Rows {
        qint64 machine = 0;
        qint64 maintenance = 0;
        qint64 part = 0;
        qint64 picture = 0;
    };

    // A machine with one maintenance, one part used in it and one picture, each with its text.
    Rows storedRows(const QString& description)
    {
        Rows rows;
        rows.machine = db.insert(u"MAQUINAS_EQUIPAMENTOS"_s, u"ID_MAQUINA_EQUIPAMENTO"_s,
            { { u"ID_EMPRESA"_s, 1 }, { u"Descricaco_Maq_Equip"_s, description } });
        // Parents go first, as the foreign keys demand: machine, then maintenance, then part. All
        // three editable texts start as "Rolamento", so one test body can check any of the
        // subframes.
        rows.maintenance = db.insert(u"MAQUINAS_EQUIPAMENTOS_MANUTENCAO"_s, u"ID_MAQUINA_EQUIPAMENTO_MANUTENCAO"_s,
            { { u"ID_EMPRESA"_s, 1 }, { u"ID_MAQUINA_EQUIPAMENTO"_s, rows.machine }, { u"Tipo_Manutencao"_s, u"Corretiva"_s },
                { u"Data_Parada"_s, QDate(2026, 2, 10) }, { u"Motivo"_s, u"Rolamento"_s } });
        rows.part = db.insert(u"MAQUINAS_EQUIPAMENTOS_MANUTENCAO_ITENS"_s, u"ID_MAQUINA_EQUIPAMENTO_MANUTENCAO_ITEM"_s,
            { { u"ID_EMPRESA"_s, 1 }, { u"ID_MAQUINA_EQUIPAMENTO_MANUTENCAO"_s, rows.maintenance },
                { u"ID_MAQUINA_EQUIPAMENTO"_s, rows.machine }, { u"Quantidade"_s, 2 }, { u"OBS"_s, u"Rolamento"_s } });
        rows.picture = db.insert(u"MAQUINAS_EQUIPAMENTOS_IMAGENS"_s, u"ID_MAQUINA_EQUIPAMENTO_IMAGEM"_s,
            { { u"ID_EMPRESA"_s, 1 }, { u"ID_MAQUINA_EQUIPAMENTO"_s, rows.machine }, { u"Descricaco_Imagem"_s, u"frente"_s },
                { u"Caminho_Imagem"_s, u"frente-nao-existe.jpg"_s }, { u"OBS"_s, u"Rolamento"_s } });
        return rows;
    }

    // Insists on a single row, which makes row 0 the one just stored. On a mismatch it returns
    // early and its caller carries on, so the test's own check of the box is what stops it.
    static void openFirstRow(QWidget& window, const QString& listName)
    {
        auto* list = find<platform::ListView>(window, listName);
        ASSERT_EQ(list->rowCount(), 1) << listName.toStdString();
        testing_support::clickRow(list, 0);
        testing_support::doubleClickRow(list, 0);
    }

    // Describes the three subframes for one machine. Their order is the same on each call, which
    // lets the test pick one by index.
    std::vector<MachineSubframe> subframes(const Rows& rows)
    {
        // Copied into locals so that the lambdas capture values. They are called after this
        // function has returned and must not depend on the rows passed in.
        const qint64 machine = rows.machine;
        const qint64 maintenance = rows.maintenance;
        const common::AuditStamp theirs = this->theirs;
        return {
            { "maintenance history", u"MAQUINAS_EQUIPAMENTOS_MANUTENCAO"_s, u"ID_MAQUINA_EQUIPAMENTO_MANUTENCAO"_s, u"Motivo"_s,
                u"txt_Motivo"_s, u"cmd_Salvar_Manutencao"_s,
                u"A manutenção não foi salva.\n\nEsta manutenção foi alterada em outra estação."_s,
                u"A manutenção não foi salva.\n\nEsta manutenção foi excluída em outra estação."_s,
                [](QWidget& window) { openFirstRow(window, u"LstV_Historico"_s); },
                [machine, theirs](platform::Database& other, qint64 row, const QString& text) {
                    // Loads the row afresh on the other connection and changes one text, so this
                    // save starts from the current state and is not refused.
                    production::MaintenanceInput input = *production::loadMaintenance(other, machine, row);
                    input.motivo = text;
                    ASSERT_FALSE(production::saveMaintenance(other, theirs, 1, machine, row, input).refused());
                } },
            { "part used in a maintenance", u"MAQUINAS_EQUIPAMENTOS_MANUTENCAO_ITENS"_s, u"ID_MAQUINA_EQUIPAMENTO_MANUTENCAO_ITEM"_s,
                u"OBS"_s, u"txt_ServicosObs"_s, u"cmd_salvar_Itens"_s,
                u"O material não foi salvo.\n\nEste material foi alterado em outra estação."_s,
                u"O material não foi salvo.\n\nEste material foi excluído em outra estação."_s,
                [](QWidget& window) {
                    // The parts listed are those of the open maintenance, so its history row has
                    // to be opened before a part can be.
                    openFirstRow(window, u"LstV_Historico"_s);
                    openFirstRow(window, u"LstV_Materiais"_s);
                },
                [machine, maintenance, theirs](platform::Database& other, qint64 row, const QString& text) {
                    production::PartInput input = *production::loadPart(other, maintenance, row);
                    input.obs = text;
                    ASSERT_FALSE(production::savePart(other, theirs, 1, machine, maintenance, row, input).refused());
                } },
            { "picture", u"MAQUINAS_EQUIPAMENTOS_IMAGENS"_s, u"ID_MAQUINA_EQUIPAMENTO_IMAGEM"_s, u"OBS"_s, u"txt_ObsPadroVisual"_s,
                u"cmd_SalvarPadraoVisual"_s, u"A imagem não foi salva.\n\nEsta imagem foi alterada em outra estação."_s,
                u"A imagem não foi salva.\n\nEsta imagem foi excluída em outra estação."_s,
                [](QWidget& window) {
                    // The pictures are on a tab of their own, which must be in front before the
                    // list can be clicked.
                    ASSERT_TRUE(testing_support::clickTab(&window, u"SSTab1"_s, u"Imagens"_s));
                    openFirstRow(window, u"lstv_PadroesVisuais"_s);
                },
                [machine, theirs](platform::Database& other, qint64 row, const QString& text) {
                    production::PictureInput input = *production::loadPicture(other, machine, row);
                    input.obs = text;
                    ASSERT_FALSE(production::savePicture(other, theirs, 1, machine, row, input).refused());
                } },
        };
    }

    // Chooses the id by the ending of the table name: _ITENS gives the part, _IMAGENS the picture.
    // The maintenance table has neither ending and takes what is left. A new subframe needs its
    // own branch here, or it would get the maintenance id.
    static qint64 rowOf(const MachineSubframe& subframe, const Rows& rows)
    {
        if (subframe.table.endsWith(u"_ITENS"_s))
            return rows.part;
        return subframe.table.endsWith(u"_IMAGENS"_s) ? rows.picture : rows.maintenance;
    }

    // Folds text, deleted flag and last user into one string, such as "Rolamento | deleted |
    // OUTRA", so a single comparison shows whether anything was written. Table and column names
    // cannot be bound as parameters, so they are put into the text; the id is bound.
    QString stored(const MachineSubframe& subframe, qint64 row)
    {
        const auto stored = db.selectOne(u"SELECT %1, EXCLUIDO, USUARIO_ULT_ALT FROM %2 WHERE %3 = ?"_s.arg(
                                               subframe.column, subframe.table, subframe.keyColumn),
            { row });
        return stored->text(subframe.column) + (stored->flag(u"EXCLUIDO"_s) ? u" | deleted | "_s : u" | live | "_s)
            + stored->text(u"USUARIO_ULT_ALT"_s);
    }

    // The machines window open on the machine, the row open in its subframe.
    std::unique_ptr<production::Form_MaquinasEquipamentos> openOn(const QString& description, const MachineSubframe& subframe)
    {
        auto window = std::make_unique<production::Form_MaquinasEquipamentos>();
        window->resize(1200, 760);
        window->show();
        auto* machines = find<platform::ListView>(*window, u"lstv_MaquinasEquipamentos"_s);
        const int row = testing_support::rowWith(machines, 1, description);
        // EXPECT because this function returns a value: the ASSERT macros return nothing and
        // compile only in void functions.
        EXPECT_GE(row, 0);
        testing_support::clickRow(machines, row);
        testing_support::doubleClickRow(machines, row);
        subframe.open(*window);
        return window;
    }
    static QPlainTextEdit* box(QWidget& window, const MachineSubframe& subframe) { return find<QPlainTextEdit>(window, subframe.box); }
};

using Rows = MachineSubframes::Rows;

// What another workstation does meanwhile to the row a machine subframe holds open, and what
// this workstation's save then meets.
struct SubframeMeanwhile {
    const char* what;
    std::function<void(platform::Database& other, const MachineSubframe& subframe, qint64 row, const common::AuditStamp& theirs)> act;
    // A pointer to member, because each subframe words its refusal differently: the case says
    // which kind of message applies, the subframe supplies the text.
    QString MachineSubframe::*refusal; // the subframe's message for it
    QString stored;                    // the row as the other workstation left it
    bool reloads;                      // the frame then shows what is stored (a save), or keeps the typing (a delete)
};

// A subframe row open on this workstation while another one saved or deleted it: this save is
// refused and writes nothing. A row saved meanwhile stays open as stored and, saved again from
// there, is stored; a row deleted meanwhile is never revived, and the frame keeps the typing.
TEST_F(StaleWindows, ChangedMeanwhileAMachineSubframeRefusesTheLaterSaveOfARowSavedOrDeleted)
{
    const SubframeMeanwhile cases[] = {
        { "saved elsewhere",
            [](platform::Database& other, const MachineSubframe& subframe, qint64 row, const common::AuditStamp&) {
                subframe.saveElsewhere(other, row, u"Correia Zx trocada"_s);
            },
            &MachineSubframe::changed, u"Correia Zx trocada | live | OUTRA"_s, true },
        { "deleted elsewhere",
            [](platform::Database& other, const MachineSubframe& subframe, qint64 row, const common::AuditStamp& theirs) {
                // The result is the number of rows marked, so 1 confirms that the row was live
                // until now. The text is left alone, hence "Rolamento" in the expected state.
                ASSERT_EQ(common::softDelete(other, common::LiveRows::byKey(subframe.table, subframe.keyColumn, row), theirs), 1);
            },
            &MachineSubframe::deleted, u"Rolamento | deleted | OUTRA"_s, false },
    };
    MachineSubframes scene { db(), elsewhere };
    // Called with zero ids just to learn how many subframes there are; none of the functions in
    // that list is run.
    const std::size_t kinds = scene.subframes({}).size();
    int machine = 0;
    for (const SubframeMeanwhile& meanwhile : cases) {
        SCOPED_TRACE(meanwhile.what);
        for (std::size_t kind = 0; kind < kinds; ++kind) {
            // The number grows across both loops, giving PRENSA 1 to PRENSA 6 for two cases of
            // three subframes. openOn finds the machine by this text, so it must not repeat.
            const QString description = u"PRENSA %1"_s.arg(++machine);
            const Rows rows = scene.storedRows(description);
            // Built again for each machine, since its functions hold that machine's ids.
            const MachineSubframe subframe = scene.subframes(rows)[kind];
            SCOPED_TRACE(subframe.what);
            const qint64 row = scene.rowOf(subframe, rows);
            const auto window = scene.openOn(description, subframe);
            QPlainTextEdit* typed = scene.box(*window, subframe);
            ASSERT_TRUE(typed->isVisible());
            // Makes sure the right row was loaded before the test types over it; otherwise a
            // refusal further down could have another cause.
            ASSERT_EQ(typed->toPlainText(), u"Rolamento"_s);
            typed->setPlainText(u"Troca do rolamento, folga Kq"_s);

            meanwhile.act(*m_session.openAnother(), subframe, row, elsewhere);
            // Fixes the state just before this window's save. The same comparison after the click
            // then proves that the refused save wrote nothing, not even a stamp.
            ASSERT_EQ(scene.stored(subframe, row), meanwhile.stored);
            const qsizetype seen = messages().size();
            testing_support::click(window.get(), subframe.saveButton);

            // The whole list of new messages is compared, so a success message next to the refusal
            // would fail too.
            EXPECT_EQ(messages().mid(seen), QStringList { subframe.*meanwhile.refusal });
            EXPECT_EQ(scene.stored(subframe, row), meanwhile.stored);
            ASSERT_TRUE(typed->isVisible()) << "the row stays open";
            if (!meanwhile.reloads) {
                EXPECT_EQ(typed->toPlainText(), u"Troca do rolamento, folga Kq"_s);
                // Saved again, it is refused again: a deleted row is not revived.
                testing_support::click(window.get(), subframe.saveButton);
                // Both refusals since the start of the case, in order. The outer parentheses are
                // needed because the preprocessor would otherwise split the macro's arguments at
                // the comma inside the braces.
                EXPECT_EQ(messages().mid(seen), (QStringList { subframe.deleted, subframe.deleted }));
                EXPECT_EQ(scene.stored(subframe, row), meanwhile.stored);
                EXPECT_EQ(typed->toPlainText(), u"Troca do rolamento, folga Kq"_s);
                // What follows applies to a reloaded row only; a deleted one has nothing to show
                // or save.
                continue;
            }
            // The window has replaced the typing with the other workstation's text, so the user
            // sees what the next save would overwrite.
            EXPECT_EQ(typed->toPlainText(), u"Correia Zx trocada"_s) << "shown as stored";
            // Saved again from what it now shows, the edit is stored.
            typed->setPlainText(u"Correia Zx trocada, polia Wm"_s);
            testing_support::click(window.get(), subframe.saveButton);
            // The refusal also renewed what the window compares against. Had it kept the first
            // loaded state, this save would be refused as well. The stamp is now ANA's.
            EXPECT_EQ(scene.stored(subframe, row), u"Correia Zx trocada, polia Wm | live | ANA"_s);
        }
    }
}

// An item's production routing and one of its steps, saved back by the routing window.
struct RoutingRows {
    qint64 item = 0;
    qint64 routing = 0;
    qint64 step = 0;
};

// Each routing editor, its row opened on two workstations: the later save is refused with its
// message and writes nothing; reloaded, it saves.
TEST_F(StaleWindows, ChangedMeanwhileTheRoutingAndItsStepRefuseTheLaterSave)
{
    using Editor = testing_support::SavedBackEditor<RoutingRows>;
    // Makes the routing object anew on whichever connection it is given, so the same editor code
    // serves both workstations. Both stamp as ANA here, so the test tells the saves apart by their
    // texts and not by the user.
    const auto routings = [](platform::Database& db) {
        return items::RoteiroProducao(db, common::AuditStamp { QDate(2026, 3, 2), QTime(9, 0), u"ANA"_s });
    };
    // Fixes the exception type to DocumentRefused, so both editors report a refused save in the
    // same way.
    const auto refusal = [](const std::function<void()>& save) { return testing_support::refusalOf<common::DocumentRefused>(save); };
    // Each editor gives its name, the expected refusal, and how to load, save and read back its
    // row, in that order.
    const Editor editors[] = {
        { "routing", u"Este roteiro foi alterado em outra estação."_s,
            [routings](platform::Database& db, const RoutingRows& rows) {
                // Remembers the values of the columns that the routing class itself lists, as they
                // were at load time. They are handed back on saving for comparison with what is
                // then stored. The row must exist, as the result is dereferenced unchecked.
                return common::LoadedRecord::of(*routings(db).roteiro(rows.routing), items::RoteiroProducao::colunasRoteiro());
            },
            [routings, refusal](platform::Database& db, const RoutingRows& rows, const common::LoadedRecord& loaded, bool first) {
                // The flag picks one of two sets of texts with nothing in common, so the columns
                // read back show whose save is stored. The returned id is dropped because the row
                // already exists.
                return refusal([&] {
                    (void)routings(db).salvarRoteiro(rows.routing, rows.item, first ? u"Usinagem Kw"_s : u"Usinagem Tb"_s,
                        first ? u"torno Hq"_s : u"fresa Zn"_s, loaded);
                });
            },
            [](platform::Database& db, const RoutingRows& rows) {
                // The deleted flag is read with the texts, so a save that altered it would be
                // noticed as well.
                return testing_support::storedColumns(db, u"ITEM_ROTEIROS"_s, u"ID_ITEM_ROTEIRO"_s, rows.routing,
                    { u"Roteiro_Nome"_s, u"OBS"_s, u"EXCLUIDO"_s });
            } },
        { "routing step", u"Esta operação foi alterada em outra estação."_s,
            [routings](platform::Database& db, const RoutingRows& rows) {
                return common::LoadedRecord::of(*routings(db).operacao(rows.step), items::RoteiroProducao::colunasOperacao());
            },
            [routings, refusal](platform::Database& db, const RoutingRows& rows, const common::LoadedRecord& loaded, bool first) {
                // The step carries its item and routing along with the edited fields, because the
                // save takes the whole step and not single columns.
                items::RoteiroOperacao step { .idItem = rows.item, .idRoteiro = rows.routing };
                step.sequencia = first ? u"20"_s : u"30"_s;
                step.obs = first ? u"passe Vr"_s : u"passe Mj"_s;
                return refusal([&] { (void)routings(db).salvarOperacao(rows.step, step, loaded); });
            },
            [](platform::Database& db, const RoutingRows& rows) {
                return testing_support::storedColumns(db, u"ITEM_ROTEIROS_OPERACOES"_s, u"ID_ITEM_ROTEIRO_OPERACAO"_s, rows.step,
                    { u"Sequencia"_s, u"OBS"_s, u"EXCLUIDO"_s });
            } },
    };
    // One second connection serves both editors; each of them gets its own item, routing and step.
    const auto other = m_session.openAnother();
    for (const Editor& editor : editors) {
        RoutingRows rows;
        rows.item = db().insert(u"ITEM"_s, u"ID_ITEM"_s, { { u"DESCRI_EXT_ITEM"_s, u"EIXO"_s } });
        // Id 0 stores a new routing and returns its id. The last argument is empty because nothing
        // was loaded that could have changed meanwhile.
        rows.routing = routings(db()).salvarRoteiro(0, rows.item, u"Usinagem"_s, {}, {});
        // Comes after the routing, whose new id the step has to carry.
        rows.step = routings(db()).salvarOperacao(0, { .idItem = rows.item, .idRoteiro = rows.routing, .sequencia = u"10"_s }, {});
        testing_support::expectTheLaterSaveRefused(db(), *other, editor, rows);
    }
}

} // namespace
