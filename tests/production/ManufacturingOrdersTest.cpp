/*
 * Checks how marked planning lines become a manufacturing order, how orders are listed, and how
 * deleting one hands its lines back. Creation runs in three steps: gatherMarkedLines() sums the
 * lines, readOrderBoxes() adds the typed values, and createManufacturingOrder() writes the result.
 * The shared state is in the PCP rows, where OP_Gerada and Numero_OP tell which order holds a line
 * and EXCLUIDO tells that it was returned. The order keeps its own list of line keys as text in
 * IDs_PCP_Consulta. Tests play another workstation by changing those columns directly between the
 * steps.
 */
#include "ProductionFixture.h"

#include "FaultInjection.h"

#include "platform/data/DatabaseError.h"
#include "production/ManufacturingOrders.h"

namespace {

using namespace production_test;
using production::NewOrder;
using production::OrderBoxes;

class ManufacturingOrders : public ProductionFixture {
protected:
    void SetUp() override { product = addItem(u"EIXO"_s); }

    // Reads the columns that tell who holds a line. Callers dereference the result directly, so
    // the key must exist; a returned line is still found because EXCLUIDO is not filtered.
    std::optional<platform::Row> line(qint64 idPcp)
    {
        return db().selectOne(u"SELECT OP_Gerada, Numero_OP, EXCLUIDO FROM PCP WHERE ID_PCP = ?"_s, { idPcp });
    }

    // Performs the first two steps of creation and returns an order that is a snapshot: later
    // changes to the lines do not reach it. Pass lines of one product only, since mixedProducts is
    // not looked at here. An empty text from readOrderBoxes() means that all boxes were accepted.
    NewOrder orderOf(const QList<qint64>& lines, const OrderBoxes& boxes)
    {
        QList<production::MarkedLine> marked;
        for (const qint64 idPcp : lines) {
            const auto row = db().selectOne(u"SELECT ID_ITEM, Quantidade FROM PCP WHERE ID_PCP = ?"_s, { idPcp });
            marked.push_back({ idPcp, row->int64(u"ID_ITEM"_s), row->decimal(u"Quantidade"_s) });
        }
        const production::GatheredLines gathered = production::gatherMarkedLines(marked);
        NewOrder order { .idItem = gathered.idItem, .quantidade = gathered.quantidade };
        order.idsPcp = gathered.idsPcp;
        order.idsPcpConsulta = gathered.idsPcpConsulta;
        EXPECT_EQ(production::readOrderBoxes(db(), boxes, order), QString());
        return order;
    }

    // Keeps the keys in the order the query delivers them, so comparing lists checks the sorting
    // as well as the filter.
    QList<qint64> listed(const production::OrderFilter& filter)
    {
        QList<qint64> keys;
        platform::Query rows = production::manufacturingOrders(db(), filter);
        while (rows.next())
            keys << rows.int64(u"ID_OP"_s);
        return keys;
    }

    qint64 product = 0;
};

TEST_F(ManufacturingOrders, GatheringSumsOneProductsLinesAndListsTheirKeys)
{
    // Each entry is line key, product, quantity. The three quantities add up to 17.5, and the keys
    // are joined behind a leading 0.
    const production::GatheredLines gathered
        = production::gatherMarkedLines({ { 15, 7, dec("10") }, { 16, 7, dec("5") }, { 21, 7, dec("2.5") } });
    EXPECT_FALSE(gathered.mixedProducts);
    EXPECT_EQ(gathered.idItem, 7);
    EXPECT_EQ(gathered.quantidade, dec("17.5"));
    EXPECT_EQ(gathered.idsPcpConsulta, u"0,15,16,21"_s);
    EXPECT_TRUE(production::gatherMarkedLines({ { 15, 7, dec("1") }, { 16, 8, dec("1") } }).mixedProducts);
    // Nothing marked gives product 0, which a caller can use to tell that there is nothing to
    // order.
    EXPECT_EQ(production::gatherMarkedLines({}).idItem, 0);
}

TEST_F(ManufacturingOrders, BoxesAreReadStrictly)
{
    struct Case {
        OrderBoxes boxes;
        QString message;
    };
    const QString badDeadline = u"Adicione uma data válida no campo LEAD TIME PROD."_s;
    // The boxes are quantity, start, deadline and notes. The first two cases pass, so the start
    // and the quantity may each be empty, while an empty deadline is refused. The year 0024 makes
    // a real date, so it gets past the date check and is stopped by the lower limit of 1900 with a
    // message of its own.
    const Case cases[] = {
        { { u"17,5"_s, {}, u"20/04/2026"_s, {} }, {} },
        { { {}, u"01/04/2026"_s, u"20/04/2026"_s, {} }, {} },
        { { u"1"_s, {}, {}, {} }, badDeadline },
        { { u"1"_s, {}, u"31/02/2026"_s, {} }, badDeadline },
        { { u"1"_s, {}, u"01/01/0024"_s, {} }, u"A data informada em Prazo Final Prod. é anterior a 01/01/1900."_s },
        { { u"abc"_s, {}, u"20/04/2026"_s, {} },
            u"O valor informado em Qtde. OP não é um número (use só algarismos, com vírgula antes dos decimais)."_s },
        { { u"-1"_s, {}, u"20/04/2026"_s, {} }, u"Qtde. OP: o valor não pode ser negativo."_s },
        { { u"1"_s, u"31/02/2026"_s, u"20/04/2026"_s, {} }, u"A data informada em Dt.Inicio Prod. não é válida (use dd/mm/aaaa)."_s },
    };
    for (const Case& c : cases) {
        // A fresh order for each case, so values read by one case cannot leak into the next.
        NewOrder order;
        EXPECT_EQ(production::readOrderBoxes(db(), c.boxes, order), c.message) << c.boxes.qtdeOp.toStdString();
    }
}

TEST_F(ManufacturingOrders, CreatingStoresTheOrderAndTakesItsLines)
{
    const qint64 a = addPlanningLine(product, "10");
    const qint64 b = addPlanningLine(product, "5");
    const qint64 c = addPlanningLine(product, "2.5");

    const NewOrder order = orderOf({ a, b, c }, { {}, {}, u"20/04/2026"_s, {} });
    const production::OrderCreation created = production::createManufacturingOrder(db(), stamp, order);
    EXPECT_EQ(created.refusal, QString());
    const qint64 idOp = created.idOp;
    const auto row = db().selectOne(u"SELECT * FROM ORDEM_PRODUCAO WHERE ID_OP = ?"_s, { idOp });
    ASSERT_TRUE(row);
    EXPECT_EQ(row->decimal(u"Quantidade"_s), dec("17.5"));
    // The quantity box was left empty and is stored as 0. Only Quantidade carries the gathered
    // 17.5.
    EXPECT_EQ(row->decimal(u"Quantidade_OP"_s), dec("0"));
    EXPECT_EQ(row->date(u"Prazo_Entrega"_s), QDate(2026, 4, 20));
    // An empty start date and empty notes become NULL, whereas a routing that was not chosen
    // becomes 0.
    EXPECT_TRUE(row->isNull(u"Data_Inicio_Producao"_s));
    EXPECT_TRUE(row->isNull(u"OBS"_s));
    EXPECT_EQ(row->int64(u"ID_ITEM_ROTEIRO"_s), 0);
    EXPECT_EQ(row->text(u"IDs_PCP_Consulta"_s), u"0,%1,%2,%3"_s.arg(a).arg(b).arg(c));
    EXPECT_FALSE(row->flag(u"ENCERRADA"_s));
    // Each line must point to the new order, since deleting the order later relies on that number
    // to know which lines to hand back.
    for (const qint64 taken : { a, b, c })
        EXPECT_EQ(line(taken)->int64(u"Numero_OP"_s), idOp);
    EXPECT_TRUE(line(a)->flag(u"OP_Gerada"_s));
}

// Another workstation acted on the gathered lines between "Parametrizar OP" and "Gerar OP".
TEST_F(ManufacturingOrders, LinesTakenOrReturnedMeanwhileAreNeverPutIntoASecondOrder)
{
    const qint64 a = addPlanningLine(product, "10");
    const qint64 b = addPlanningLine(product, "5");
    const qint64 c = addPlanningLine(product, "2.5");
    const NewOrder order = orderOf({ a, b, c }, { {}, {}, u"20/04/2026"_s, {} });

    // Line C went into another workstation's order: no order at all, every line as it was.
    db().execute(u"UPDATE PCP SET OP_Gerada = ?, Numero_OP = ? WHERE ID_PCP = ?"_s, { true, 900, c });
    const production::OrderCreation refused = production::createManufacturingOrder(db(), stamp, order);
    EXPECT_EQ(refused.idOp, 0);
    EXPECT_EQ(refused.refusal, u"Uma das linhas desta OP foi incluída em outra OP por outra estação. Nenhuma OP foi gerada."_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ORDEM_PRODUCAO"_s), 0);
    // Lines A and B were free, yet A must not stay taken: one lost line cancels the whole
    // creation.
    EXPECT_FALSE(line(a)->flag(u"OP_Gerada"_s));
    EXPECT_EQ(line(c)->int64(u"Numero_OP"_s), 900);

    // Line B was returned instead: the order takes A and C and counts their quantities only.
    db().execute(u"UPDATE PCP SET OP_Gerada = ?, Numero_OP = ? WHERE ID_PCP = ?"_s, { false, 0, c });
    db().execute(u"UPDATE PCP SET EXCLUIDO = ? WHERE ID_PCP = ?"_s, { true, b });
    const production::OrderCreation created = production::createManufacturingOrder(db(), stamp, order);
    ASSERT_GT(created.idOp, 0);
    const auto row = db().selectOne(u"SELECT Quantidade, IDs_PCP_Consulta FROM ORDEM_PRODUCAO WHERE ID_OP = ?"_s, { created.idOp });
    // The snapshot still says 17.5. Getting 10 + 2.5 = 12.5 shows that creation reads the lines
    // again and does not trust the earlier sum.
    EXPECT_EQ(row->decimal(u"Quantidade"_s), dec("12.5"));
    // The key list is rebuilt as well. If B stayed in it, the order would name a line it does not
    // hold.
    EXPECT_EQ(row->text(u"IDs_PCP_Consulta"_s), u"0,%1,%2"_s.arg(a).arg(c));
    EXPECT_EQ(line(b)->int64(u"Numero_OP"_s), 0);

    // Every line returned: nothing to make an order of.
    const qint64 d = addPlanningLine(product, "1");
    const NewOrder returned = orderOf({ d }, { {}, {}, u"20/04/2026"_s, {} });
    db().execute(u"UPDATE PCP SET EXCLUIDO = ? WHERE ID_PCP = ?"_s, { true, d });
    EXPECT_EQ(production::createManufacturingOrder(db(), stamp, returned).refusal,
        u"As linhas desta OP foram devolvidas por outra estação. Nenhuma OP foi gerada."_s);
    // The one order is from the second scenario; the attempt with every line returned added none.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ORDEM_PRODUCAO"_s), 1);
}

TEST_F(ManufacturingOrders, HostileNotesRoundTrip)
{
    const QString notes = u"D'Ávila'; DROP TABLE ORDEM_PRODUCAO; --"_s;
    NewOrder order = orderOf({ addPlanningLine(product, "1") }, { u"1"_s, u"01/04/2026"_s, u"20/04/2026"_s, notes });
    const qint64 idOp = production::createManufacturingOrder(db(), stamp, order).idOp;
    EXPECT_EQ(db().scalar(u"SELECT OBS FROM ORDEM_PRODUCAO WHERE ID_OP = ?"_s, { idOp }).toString(), notes);
    // Each ç takes two bytes in UTF-8, so 10000 characters make 20000 bytes. A limit counted in
    // bytes or a short column would cut the text.
    const QString longNotes(10000, u'ç');
    order = orderOf({ addPlanningLine(product, "1") }, { u"1"_s, u"01/04/2026"_s, u"20/04/2026"_s, notes });
    // Replaces the notes after the boxes were read, so this part tests storage alone and not the
    // reading of the box.
    order.obs = longNotes;
    const qint64 longOne = production::createManufacturingOrder(db(), stamp, order).idOp;
    EXPECT_EQ(db().scalar(u"SELECT OBS FROM ORDEM_PRODUCAO WHERE ID_OP = ?"_s, { longOne }).toString(), longNotes);
    EXPECT_EQ(db().selectOne(u"SELECT Data_Inicio_Producao FROM ORDEM_PRODUCAO WHERE ID_OP = ?"_s, { idOp })->date(u"Data_Inicio_Producao"_s),
        QDate(2026, 4, 1));
}

TEST_F(ManufacturingOrders, AFailureAfterTheOrderRowLeavesNothing)
{
    const qint64 a = addPlanningLine(product, "1");
    const NewOrder order = orderOf({ a }, { u"1"_s, {}, u"20/04/2026"_s, {} });
    // The order row is inserted before the PCP rows are updated, so this failure comes when the
    // order is already written.
    testing_support::failWritesOf(db(), u"PCP"_s, u"UPDATE"_s);
    EXPECT_THROW((void)production::createManufacturingOrder(db(), stamp, order), platform::DatabaseError);
    testing_support::stopFailingWritesOf(db(), u"PCP"_s);
    // No order and no taken line: the insert was rolled back together with the failed update.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ORDEM_PRODUCAO"_s), 0);
    EXPECT_FALSE(line(a)->flag(u"OP_Gerada"_s));
}

TEST_F(ManufacturingOrders, TheListFiltersByClosedStateDueDatesAndProduct)
{
    const qint64 other = addItem(u"POLIA"_s);
    const qint64 march = addOrder(product, "1", QDate(2026, 3, 1));
    const qint64 closed = addOrder(product, "1", QDate(2026, 3, 15));
    const qint64 april = addOrder(other, "1", QDate(2026, 4, 1));
    // Its deadline lies inside the ranges used below, so a filter that forgot EXCLUIDO would show
    // it.
    const qint64 deleted = addOrder(product, "1", QDate(2026, 3, 10));
    db().execute(u"UPDATE ORDEM_PRODUCAO SET ENCERRADA = ? WHERE ID_OP = ?"_s, { true, closed });
    db().execute(u"UPDATE ORDEM_PRODUCAO SET EXCLUIDO = ? WHERE ID_OP = ?"_s, { true, deleted });

    using production::OrderFilter;
    // By default closed orders are hidden, and the latest deadline comes first.
    EXPECT_EQ(listed({}), (QList<qint64> { april, march }));
    EXPECT_EQ(listed({ .mostrarEncerrados = true }), (QList<qint64> { april, closed, march }));
    // Both limits are included: the two orders fall exactly on 1 and 15 March.
    EXPECT_EQ(listed({ .prazoInicial = QDate(2026, 3, 1), .prazoFinal = QDate(2026, 3, 15), .mostrarEncerrados = true }), (QList<qint64> { closed, march }));
    // A null QDate leaves that end open, so April is listed although only a start is given.
    // Starting on 2 March would drop the order of 1 March, which has to be absent unless the limit
    // applies to complete ranges only; the expected list shows the latter.
    EXPECT_EQ(listed({ .prazoInicial = QDate(2026, 3, 2), .prazoFinal = QDate(), .mostrarEncerrados = true }), (QList<qint64> { april, closed, march }));
    EXPECT_EQ(listed({ .idProduto = other, .mostrarEncerrados = true }), QList<qint64> { april });
    platform::Query rows = production::manufacturingOrders(db(), { .idProduto = other });
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.text(u"DESCRI_EXT_ITEM"_s), u"POLIA"_s);
}

TEST_F(ManufacturingOrders, SplittingKeepsWholeNumbersOnly)
{
    EXPECT_EQ(production::splitPlanningLineIds(u"0,15,16"_s), (QList<qint64> { 15, 16 }));
    // The text is cut at commas and a piece counts only if all of it is a number. "16); DELETE
    // FROM PCP; --" is therefore dropped whole and not shortened to 16.
    EXPECT_EQ(production::splitPlanningLineIds(u"0,15,16); DELETE FROM PCP; --"_s), QList<qint64> { 15 });
    EXPECT_EQ(production::splitPlanningLineIds(QString()), QList<qint64> {});
    // Blanks around a number are allowed, and the leading 0 is left out. 1e3 is rejected although
    // it could be read as 1000, and 40000000000 needs more than 32 bits.
    EXPECT_EQ(production::splitPlanningLineIds(u"0, 9 ,x,1e3,40000000000"_s), (QList<qint64> { 9, 40000000000 }));
}

TEST_F(ManufacturingOrders, DeletingHandsBackOnlyTheLinesStillInTheOrder)
{
    const qint64 mine = addPlanningLine(product, "1");
    const qint64 theirs = addPlanningLine(product, "1");
    const qint64 untouched = addPlanningLine(product, "1");
    // The tail clings to the key of theirs, so that piece is not a whole number and the split
    // drops it. Only mine can be handed back from this list.
    const qint64 idOp = addOrder(product, "2", QDate(2026, 4, 1), u"0,%1,%2); DELETE FROM PCP; --"_s.arg(mine).arg(theirs));
    db().execute(u"UPDATE PCP SET OP_Gerada = ?, Numero_OP = ? WHERE ID_PCP = ?"_s, { true, idOp, mine });
    // Both lines belong to order 555. One appears in the text of the deleted order and the other
    // does not, and neither may change.
    db().execute(u"UPDATE PCP SET OP_Gerada = ?, Numero_OP = ? WHERE ID_PCP IN (?, ?)"_s, { true, 555, theirs, untouched });

    EXPECT_EQ(production::deleteManufacturingOrder(db(), idOp), production::OrderDeletion::Deleted);
    EXPECT_FALSE(line(mine)->flag(u"OP_Gerada"_s));
    EXPECT_EQ(line(mine)->int64(u"Numero_OP"_s), 0);
    EXPECT_EQ(line(theirs)->int64(u"Numero_OP"_s), 555);
    EXPECT_TRUE(line(untouched)->flag(u"OP_Gerada"_s));
    // All three lines still exist, so the SQL inside the key list was not run.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM PCP"_s), 3);
    // A deleted order counts as absent, so a repeated call cannot hand lines back a second time.
    EXPECT_EQ(production::deleteManufacturingOrder(db(), idOp), production::OrderDeletion::NotFound);
}

TEST_F(ManufacturingOrders, AnOrderWithALivePostingStays)
{
    const qint64 idOp = addOrder(product, "2");
    const qint64 posting = add(u"ORDEM_PRODUCAO_LANCAMENTO"_s, u"ID_OP_LANCAMENTO"_s,
        { { u"ID_OP"_s, idOp }, { u"ID_ITEM"_s, product }, { u"ID_ENTIDADE_COLABORADOR"_s, 1 } });
    // A posting that is not deleted blocks the deletion, and the helper reports the same state the
    // deletion checks.
    EXPECT_TRUE(production::CHK_LANCAMENTOS_OP(db(), idOp));
    EXPECT_EQ(production::deleteManufacturingOrder(db(), idOp), production::OrderDeletion::HasPostings);
    // Flagging the posting as deleted is enough to release the order; its row stays in the table.
    db().execute(u"UPDATE ORDEM_PRODUCAO_LANCAMENTO SET EXCLUIDO = ? WHERE ID_OP_LANCAMENTO = ?"_s, { true, posting });
    EXPECT_EQ(production::deleteManufacturingOrder(db(), idOp), production::OrderDeletion::Deleted);
}

TEST_F(ManufacturingOrders, AFailureAtTheHandBackLeavesTheOrderLive)
{
    const qint64 mine = addPlanningLine(product, "1");
    const qint64 idOp = addOrder(product, "1", QDate(2026, 4, 1), u"0,%1"_s.arg(mine));
    db().execute(u"UPDATE PCP SET OP_Gerada = ?, Numero_OP = ? WHERE ID_PCP = ?"_s, { true, idOp, mine });
    // Deleting flags the order and updates the lines. With PCP updates failing, the hand-back
    // cannot finish and the whole deletion must be undone.
    testing_support::failWritesOf(db(), u"PCP"_s, u"UPDATE"_s);
    EXPECT_THROW((void)production::deleteManufacturingOrder(db(), idOp), platform::DatabaseError);
    testing_support::stopFailingWritesOf(db(), u"PCP"_s);
    EXPECT_FALSE(db().selectOne(u"SELECT EXCLUIDO FROM ORDEM_PRODUCAO WHERE ID_OP = ?"_s, { idOp })->flag(u"EXCLUIDO"_s));
    // Order and line still agree: the order is live and the line carries its number, so the
    // deletion can be tried again.
    EXPECT_EQ(line(mine)->int64(u"Numero_OP"_s), idOp);
}

} // namespace
