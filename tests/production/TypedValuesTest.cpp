// The machine editor's, the manufacturing order's and the production posting's saves against
// every hostile text, on either engine.
#include "ProductionFixture.h"
#include "TypedValueTable.h"

#include "production/MachineRecords.h"
#include "production/ManufacturingOrders.h"
#include "production/ProductionPostings.h"

namespace {

using namespace production_test;
using namespace testing_support;
using production::MachineInput;

// Adds nothing to the base fixture; it gives these tests a suite name of their own, while the
// database, the audit stamp and the row-adding helpers come from the fixture and its namespaces.
class TypedValues : public ProductionFixture { };

TEST_F(TypedValues, MachineBoxesStoreExactlyOrRefuseNamingTheBox)
{
    // A row ties a box to the input member that receives the typed text and to the column read
    // back after the save. Whole-number boxes differ from number boxes in one letter, the
    // eleventh.
    const std::vector<RecordBox<MachineInput>> table {
        // The description (an indexed text) waits for its declared length: PostgreSQL's index
        // cannot hold 10,000 letters, so its table row comes with that length.
        { { "Vida Útil  Horas", "Vida_Util", BoxKind::Number, "SRRRRRSRRRSRRRR", true }, &MachineInput::vidaUtil },
        { { "Periodicidade Manut. Preventiva por Ciclo de Peças", "Periodicidade_Manutencao", BoxKind::Whole, "SRRRRRSRRRRRRRR", true },
            &MachineInput::periodicidade },
        { { "Período Dias", "Preventiva_Periodo_Dia", BoxKind::Whole, "SRRRRRSRRRRRRRR", true }, &MachineInput::periodoDias },
        { { "Ativo/Revanda", "Ativo_Revenda", BoxKind::Text, "SSSSSSSSSSSSSRS" }, &MachineInput::ativoRevenda },
        { { "Status do Item", "Status", BoxKind::Text, "SSSSSSSSSSSSSRS" }, &MachineInput::status },
        { { "Ano Fabricação", "Ano_Fabricacao", BoxKind::Whole, "SRRRRRSRRRRRRRR" }, &MachineInput::anoFabricacao },
        { { "Alt.mm", "Altura", BoxKind::Number, "SRRRRRSRRRSRRRR", true }, &MachineInput::altura },
        { { "Peso", "Peso", BoxKind::Number, "SRRRRRSRRRSRRRR", true }, &MachineInput::peso },
    };
    // The runner is handed two callbacks, one that saves with a single text typed and one that
    // reads the stored column by id, so table names and SQL stay in the test.
    runTypedRecordTable<MachineInput>(
        table,
        [&](const TypedBox& box, QString MachineInput::*member, const QString& typed) {
            // The input is built anew on each call, so a hostile text cannot leak into the next
            // attempt. Besides the box under test, the description is the one member filled.
            MachineInput input;
            input.descricao = u"Torno"_s;
            input.*member = typed;
            // Counted right before the save and compared again on a refusal: a refused machine
            // must leave no row behind, not even a partial one.
            const qint64 before = db().scalar(u"SELECT COUNT(*) FROM MAQUINAS_EQUIPAMENTOS"_s).toLongLong();
            const production::RecordSave saved = production::saveMachine(db(), stamp, 1, 0, input);
            if (saved.refused()) {
                EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM MAQUINAS_EQUIPAMENTOS"_s).toLongLong(), before) << box.caption;
            }
            return SaveOutcome { saved.id, saved.refusal };
        },
        [&](const TypedBox& box, qint64 id) {
            // A column name cannot be bound as a parameter, so it is pasted in from the constant
            // table above; the id is bound.
            return db().scalar(
                u"SELECT %1 FROM MAQUINAS_EQUIPAMENTOS WHERE ID_MAQUINA_EQUIPAMENTO = ?"_s.arg(QString::fromUtf8(box.column)), { id });
        });
}

// The order frame of the planning window: the deadline is required (its own message calls it
// "LEAD TIME PROD."), the quantity to produce zero or more.
TEST_F(TypedValues, ManufacturingOrderBoxesStoreExactlyOrRefuseNamingTheBox)
{
    using production::OrderBoxes;
    // The two date boxes differ in their first letter alone: R for the required deadline, S for
    // the start date.
    const std::vector<RecordBox<OrderBoxes>> table {
        { { "Prazo Final Prod.", "Prazo_Entrega", BoxKind::Date, "RRRRRRRRRRRRRRR", false, "LEAD TIME PROD." }, &OrderBoxes::prazoEntrega },
        { { "Qtde. OP", "Quantidade_OP", BoxKind::Number, "SRRRRRSRRRSRRRR", true }, &OrderBoxes::qtdeOp },
        { { "Dt.Inicio Prod.", "Data_Inicio_Producao", BoxKind::Date, "SRRRRRRRRRRRRRR" }, &OrderBoxes::dataInicio },
        { { "Observações", "OBS", BoxKind::Text, "SSSSSSSSSSSSSRS" }, &OrderBoxes::obs },
    };
    const qint64 product = addItem(u"EIXO"_s);
    runTypedRecordTable<OrderBoxes>(
        table,
        [&](const TypedBox& box, QString OrderBoxes::*member, const QString& typed) {
            // A quantity of 10 and the date 20/04/2026 are in place before the box under test is
            // overwritten, so the other boxes cannot cause the refusal.
            OrderBoxes boxes { u"10"_s, {}, u"20/04/2026"_s, {} };
            boxes.*member = typed;
            // A new planning line per attempt, so that an order created earlier has no say in what
            // happens to this one.
            const qint64 line = addPlanningLine(product, "10");
            production::NewOrder order { .idItem = product, .quantidade = dec("10") };
            order.idsPcp = { line };
            order.idsPcpConsulta = u"0,%1"_s.arg(line);
            const qint64 before = db().scalar(u"SELECT COUNT(*) FROM ORDEM_PRODUCAO"_s).toLongLong();
            // Saving has two stages. The texts are first read into the order, and creation runs
            // only if that gives no refusal; a refusal ends the attempt with id 0 and an unchanged
            // number of orders.
            if (QString refusal = production::readOrderBoxes(db(), boxes, order); !refusal.isEmpty()) {
                EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM ORDEM_PRODUCAO"_s).toLongLong(), before) << box.caption;
                return SaveOutcome { 0, refusal };
            }
            const production::OrderCreation created = production::createManufacturingOrder(db(), stamp, order);
            return SaveOutcome { created.idOp, created.refusal };
        },
        [&](const TypedBox& box, qint64 id) {
            return db().scalar(u"SELECT %1 FROM ORDEM_PRODUCAO WHERE ID_OP = ?"_s.arg(QString::fromUtf8(box.column)), { id });
        });
}

// A posting of the order window: each quantity typed while the other holds 0, so that the first
// check (a quantity in either box) passes and the box itself is what is checked.
TEST_F(TypedValues, ProductionPostingBoxesStoreExactlyOrRefuseNamingTheBox)
{
    using production::PostingInput;
    const std::vector<RecordBox<PostingInput>> table {
        { { "Qtde. Aprov", "Quantidade_Aprovada", BoxKind::Number, "SRRRRRSRRRSRRRR", true }, &PostingInput::qtdeAprovada },
        { { "Qtde. Refugo", "Quantidade_Refugo", BoxKind::Number, "SRRRRRSRRRSRRRR", true }, &PostingInput::qtdeRefugo },
        { { "Observações", "OBS", BoxKind::Text, "SSSSSSSSSSSSSRS" }, &PostingInput::obs },
    };
    // Product, order, worker and reason are added once, outside the callback, so accepted postings
    // pile up on the same order of 95.
    const qint64 product = addItem(u"EIXO"_s);
    const qint64 order = addOrder(product, "95");
    const qint64 worker = addPartner(u"Operador"_s, true);
    const qint64 reason = add(u"MOTIVO_REFUGO"_s, u"ID_MOTIVO_REFUGO"_s, { { u"Motivo_Refugo"_s, u"Rebarba"_s } });
    runTypedRecordTable<PostingInput>(
        table,
        [&](const TypedBox& box, QString PostingInput::*member, const QString& typed) {
            // The scrap reason is set even while scrap is 0, so that a typed scrap quantity cannot
            // be refused for want of one.
            PostingInput input;
            input.idOp = order;
            input.idColaborador = worker;
            input.idMotivo = reason;
            input.qtdeAprovada = u"0"_s;
            input.qtdeRefugo = u"0"_s;
            input.*member = typed;
            const qint64 before = db().scalar(u"SELECT COUNT(*) FROM ORDEM_PRODUCAO_LANCAMENTO"_s).toLongLong();
            const production::PostingOutcome saved = production::savePosting(db(), stamp, input);
            if (saved.refusal.refused()) {
                EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM ORDEM_PRODUCAO_LANCAMENTO"_s).toLongLong(), before) << box.caption;
            }
            // SaveOutcome takes the refusal as text, so the posting's refusal object is unpacked
            // here.
            return SaveOutcome { saved.idLancamento, saved.refusal.text };
        },
        [&](const TypedBox& box, qint64 id) {
            return db().scalar(
                u"SELECT %1 FROM ORDEM_PRODUCAO_LANCAMENTO WHERE ID_OP_LANCAMENTO = ?"_s.arg(QString::fromUtf8(box.column)), { id });
        });
}

} // namespace
