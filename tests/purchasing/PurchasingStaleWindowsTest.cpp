// A purchase order open on this workstation while another one (a second connection) deletes it,
// returns it to quotation or deletes the line being edited: every write is refused with the
// message naming what happened, and the order, its lines, quotations and requisitions stay as
// the other workstation left them.
#include "PurchaseOrderFixture.h"
#include "ReceiptFixture.h"

#include "ChangedMeanwhile.h"

#include "common/DocumentGuard.h"
#include "platform/text/NumberFormat.h"
#include "purchasing/PurchaseOrderGeneration.h"
#include "purchasing/PurchaseOrderLines.h"
#include "purchasing/PurchaseOrders.h"
#include "purchasing/PurchasingRefusal.h"
#include "purchasing/PurchasingWrites.h"
#include "purchasing/ReceiptHeaders.h"
#include "purchasing/ReceiptTitles.h"
#include "finance/TitleWriter.h"
#include "purchasing/Requisitions.h"
#include "purchasing/SupplierQuotations.h"

#include "common/LiveRows.h"

#include <functional>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// What the second connection does between this window's load and its write. The refusal test
// crosses each value with its list of writes, and the value alone decides which message is
// expected.
enum class Meanwhile { OrderDeleted, OrderReturned, LineDeleted };

// Adds a typed order line and a text snapshot to the purchase-order fixture. The tests share one
// pattern: load a record here, change it through a second connection, snapshot what that left, try
// the late write, then compare with the snapshot.
class StaleWindows : public PurchaseOrderFixture {
protected:
    // The quantity is fixed at 1, so unit price and subtotal are the same number: typedLine("40")
    // is 1 x 40 = 40. Tests can therefore tell lines apart by the subtotal alone.
    purchasing::PurchaseOrderLine typedLine(const char* subTotal)
    {
        purchasing::PurchaseOrderLine line;
        line.ID_ITEM = m_item;
        line.ID_ENTIDADE = m_lowSupplier;
        line.Quantidade = dec("1");
        line.Valor_Unitario = dec(subTotal);
        line.SubTotal = dec(subTotal);
        line.Prazo_Entrega = QDate(2026, 3, 1);
        return line;
    }

    // Flattens an order, its lines, and the quotations and requisitions into text rows, so that
    // one list comparison covers them together and a failure prints the differing row. The order's
    // row must still exist, deleted or not, because the header is dereferenced without a check.
    QStringList state(qint64 pedido)
    {
        QStringList rows;
        const auto header = db().selectOne(u"SELECT * FROM COMPRAS_PEDIDO WHERE ID_PEDIDO_COMPRA = ?"_s, { pedido });
        // The last user is part of the snapshot, so a write that repeats the stored values but
        // leaves another user's name still shows up as a difference.
        for (const QString& column : { u"ID_ENTIDADE"_s, u"OBS"_s, u"EXCLUIDO"_s, u"Total_Pedido"_s, u"USUARIO_ULT_ALT"_s })
            rows << column + u"="_s + header->text(column);
        // Deleted lines are listed too, with their flag, so a late write that revived one or
        // deleted another would change the text. The fixed order keeps the comparison about
        // content, not about the order in which rows come back.
        platform::Query lines = db().select(u"SELECT ID_PEDIDO_COMPRA_ITEM, SubTotal, EXCLUIDO, USUARIO_ULT_ALT FROM COMPRAS_PEDIDO_ITENS "
                                            u"WHERE ID_PEDIDO_COMPRA = ? ORDER BY 1"_s,
            { pedido });
        while (lines.next())
            rows << u"line %1 %2 %3 %4"_s.arg(lines.int64(u"ID_PEDIDO_COMPRA_ITEM"_s))
                        .arg(platform::formatPlainNumber(lines.decimal(u"SubTotal"_s)))
                        .arg(lines.flag(u"EXCLUIDO"_s))
                        .arg(lines.text(u"USUARIO_ULT_ALT"_s));
        // There is no filter by order here: after a return to quotation or a deletion the link in
        // ID_PEDIDO_COMPRA may no longer lead back to the order. The quotations of earlier passes
        // are listed as well, which does no harm because both snapshots contain them.
        platform::Query quotations = db().select(
            u"SELECT ID_COTACAO, Pedido_Gerado, Gerar_Pedido, ID_PEDIDO_COMPRA FROM COMPRAS_COTACAO ORDER BY ID_COTACAO"_s);
        while (quotations.next())
            rows << u"quotation %1 %2 %3 %4"_s.arg(quotations.int64(u"ID_COTACAO"_s))
                        .arg(quotations.flag(u"Pedido_Gerado"_s))
                        .arg(quotations.flag(u"Gerar_Pedido"_s))
                        .arg(quotations.int64(u"ID_PEDIDO_COMPRA"_s));
        // Requisitions are also read whole. Pedido_Gerado is the one column compared, as it says
        // whether the requisition counts as ordered.
        platform::Query requisitions = db().select(u"SELECT ID_REQUISICAO, Pedido_Gerado FROM COMPRAS_REQUISICAO ORDER BY 1"_s);
        while (requisitions.next())
            rows << u"requisition %1 %2"_s.arg(requisitions.int64(u"ID_REQUISICAO"_s)).arg(requisitions.flag(u"Pedido_Gerado"_s));
        return rows;
    }
};

// A line open on this workstation while another one takes it into a supplier invoice: what the
// receipt copied from it (item, cost centre, quantity, price, rates, subtotal) can no longer
// change, so that order and receipt agree; the rest of the line can.
TEST_F(StaleWindows, LeanedOnReceiptAReceivedPurchaseOrderLineKeepsWhatTheReceiptCopied)
{
    // Reads whatever columns the table has, by position, instead of a chosen few. A refused save
    // that touched a column nobody thought of still fails the comparison.
    const auto lineRow = [&](qint64 id) {
        QStringList values;
        platform::Query q = db().select(u"SELECT * FROM COMPRAS_PEDIDO_ITENS WHERE ID_PEDIDO_COMPRA_ITEM = ?"_s, { id });
        while (q.next()) {
            for (int column = 0; column < q.columnCount(); ++column)
                values << q.textAt(column);
        }
        return values;
    };
    // The numbers agree with each other: 10 x 3.5 = 35. Both rates are set to something other than
    // zero, so that changing IPI to 0 further down is a real change.
    purchasing::PurchaseOrderLine typed = typedLine("35");
    typed.Quantidade = dec("10");
    typed.Valor_Unitario = dec("3.5");
    typed.IPI = dec("5");
    typed.ICMS = dec("12");
    typed.OBS = u"kRv entrega parcial"_s;
    const qint64 pedido = order(m_lowSupplier);
    (void)purchasing::SALVAR_PEDIDO_COMPRA_ITEM(db(), m_stamp, m_empresa, pedido, 0, typed);
    // The save's result is not used, so the key is read back. The query has no ordering and counts
    // on this being the order's single line.
    const qint64 idLinha
        = scalarInt(u"SELECT ID_PEDIDO_COMPRA_ITEM FROM COMPRAS_PEDIDO_ITENS WHERE ID_PEDIDO_COMPRA = ?"_s, { pedido });
    // Must come before the update of RECEBIDO: the window has to hold the line as it was while not
    // yet received, so that the save itself discovers the receipt.
    const auto loaded = purchasing::loadPurchaseOrderLine(db(), m_empresa, idLinha);
    ASSERT_TRUE(loaded);
    // Another workstation takes the line into a supplier invoice while the window holds it.
    db().execute(u"UPDATE COMPRAS_PEDIDO_ITENS SET RECEBIDO = ? WHERE ID_PEDIDO_COMPRA_ITEM = ?"_s, { true, idLinha });
    // Taken after the flag was set, so the expected row already has RECEBIDO on. A refused save
    // must leave that as well as the typed values.
    const QStringList before = lineRow(idLinha);
    const qint64 otherItem = item(u"PARAFUSO M8"_s);
    const qint64 costCentre = db().insert(u"CCUSTO"_s, u"ID_CCusto"_s, { { u"Descricao"_s, u"Usinagem"_s } });

    // Each attempt starts from a new copy of the line as loaded, so one attempt's change never
    // leaks into the next. The result is the refusal's text, or "written" when nothing was thrown;
    // an exception of another type is not caught and fails the test.
    const auto save = [&](const std::function<void(purchasing::PurchaseOrderLine&)>& change) -> QString {
        purchasing::PurchaseOrderLine line = loaded->line;
        change(line);
        try {
            (void)purchasing::SALVAR_PEDIDO_COMPRA_ITEM(db(), m_stamp, m_empresa, pedido, idLinha, line, loaded->loaded);
        } catch (const purchasing::PurchasingRefusal& refused) {
            return refused.message();
        }
        return u"written"_s;
    };
    // One field is changed per entry, so a refusal can be put down to that field. The other
    // figures are deliberately not recalculated: quantity 25 keeps subtotal 35, and subtotal 87.5
    // (which would be 25 x 3.5) keeps quantity 10.
    const struct {
        const char* column;
        std::function<void(purchasing::PurchaseOrderLine&)> change;
    } copied[] = {
        { "Quantidade (10 to 25)", [](auto& l) { l.Quantidade = dec("25"); } },
        { "ID_ITEM", [&](auto& l) { l.ID_ITEM = otherItem; } },
        { "ID_CCusto", [&](auto& l) { l.ID_CCusto = costCentre; } },
        { "Valor_Unitario", [](auto& l) { l.Valor_Unitario = dec("3.75"); } },
        { "IPI", [](auto& l) { l.IPI = dec("0"); } },
        { "ICMS", [](auto& l) { l.ICMS = dec("18"); } },
        { "SubTotal", [](auto& l) { l.SubTotal = dec("87.5"); } },
    };
    // The refusals are also cumulative evidence: the same snapshot is used throughout, so a write
    // that slipped through in one pass would make the later passes fail too.
    for (const auto& c : copied) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(save(c.change), u"Item já recebido."_s);
        EXPECT_EQ(lineRow(idLinha), before) << "nothing written";
    }

    // What the receipt never reads stays editable; the same copied values saved again pass too.
    EXPECT_EQ(save([](auto& l) {
        // Three fields change in one save while the copied ones go back exactly as loaded. This
        // shows that the refusal depends on a difference in the copied fields and not merely on
        // the line being received.
        l.OBS = u"Entregar na doca 3 pZq"_s;
        l.Prazo_Entrega = QDate(2026, 3, 20);
        l.Valor_Frete = dec("12.4");
    }),
        u"written"_s);
    // The quantity must still be 10 and RECEBIDO still set. The window loaded the line before it
    // was received, so a save that wrote back its old copy of the flag would reopen the line.
    const auto row = db().selectOne(u"SELECT Quantidade, OBS, Prazo_Entrega, Valor_Frete, RECEBIDO FROM COMPRAS_PEDIDO_ITENS "
                                    u"WHERE ID_PEDIDO_COMPRA_ITEM = ?"_s,
        { idLinha });
    EXPECT_EQ(row->decimal(u"Quantidade"_s), dec("10"));
    EXPECT_EQ(row->text(u"OBS"_s), u"Entregar na doca 3 pZq"_s);
    EXPECT_EQ(row->date(u"Prazo_Entrega"_s), QDate(2026, 3, 20));
    EXPECT_EQ(row->decimal(u"Valor_Frete"_s), dec("12.4"));
    EXPECT_TRUE(row->flag(u"RECEBIDO"_s));
}

TEST_F(StaleWindows, EveryPurchaseOrderWriteIsRefusedAfterAnotherWorkstationGotThereFirst)
{
    // The texts are written out here instead of being taken from the code under test, so a change
    // of wording is noticed.
    const QString orderGone = u"O Pedido de Compra foi excluído em outra estação."_s;
    const QString lineGone = u"Este item do Pedido de Compra foi excluído em outra estação."_s;
    // These two checks stop the test before the loops if the wording differs, instead of repeating
    // the same mismatch for each combination of event and write.
    ASSERT_EQ(purchasing::purchaseOrderLineGoneMessage(), lineGone);
    ASSERT_EQ(purchasing::purchaseOrderDocument(m_empresa, 1).deletedElsewhere(), orderGone);
    // The other workstation signs with its own user name, which ends up in the snapshots through
    // USUARIO_ULT_ALT.
    const common::AuditStamp theirs { QDate(2026, 2, 15), QTime(10, 0), u"OUTRA"_s };
    // What the write told: the refusal's message, or the one the window shows when a delete found nothing.
    const auto told = [&](const std::function<bool()>& write) {
        // There are three outcomes: true gives an empty text, false gives the order's message, and
        // a refusal gives its own message. An empty text equals neither expected message, so a
        // write that goes through fails the check.
        try {
            return write() ? QString() : orderGone;
        } catch (const common::DocumentRefused& refused) {
            return refused.message();
        }
    };
    // One write the open window can attempt. The keys are passed at the call because each pass
    // works on a new order, while the table is built only once.
    struct Write {
        const char* name;
        std::function<QString(qint64 pedido, qint64 line)> write;
        bool concernsTheLine; // refused too when only the line went
    };
    // What the window loaded of the order and the line before the other workstation acted.
    common::LoadedRecord orderLoaded;
    // Both records are declared ahead of the table because its lambdas capture them by reference.
    // Each pass assigns them again before the write runs, so the lambdas see the record of the
    // current order.
    common::LoadedRecord lineLoaded;
    const std::vector<Write> writes {
        { "header save",
            [&](qint64 pedido, qint64) {
                return told([&] {
                    // Supplier and notes both differ from what the order holds, so a save that got
                    // through would show in two places of the snapshot. A saved order returns its
                    // key, hence the comparison with zero.
                    return purchasing::SALVAR_PEDIDO_COMPRA(db(), m_stamp, m_empresa, pedido, m_highSupplier, u"vRq'Lm"_s, orderLoaded) > 0;
                });
            },
            false },
        { "line save",
            [&](qint64 pedido, qint64 line) {
                // 77 differs from the 40 stored for the line, so an accepted save would be visible
                // in its SubTotal.
                return told([&] {
                    (void)purchasing::SALVAR_PEDIDO_COMPRA_ITEM(db(), m_stamp, m_empresa, pedido, line, typedLine("77"), lineLoaded);
                    // The call's result says nothing here; a refusal arrives as an exception.
                    // Reaching this line means the write was accepted, which the caller then
                    // reports as an empty text.
                    return true;
                });
            },
            true },
        { "new line",
            [&](qint64 pedido, qint64) {
                // Line key 0 asks for a new line, and there is no loaded record to compare. The
                // refusal can therefore come only from the state of the order itself.
                return told([&] {
                    (void)purchasing::SALVAR_PEDIDO_COMPRA_ITEM(db(), m_stamp, m_empresa, pedido, 0, typedLine("5"));
                    return true;
                });
            },
            false },
        { "line delete",
            [&](qint64 pedido, qint64 line) {
                // A delete hands over no loaded record either, so it has to find out from the
                // stored rows that the order or the line is gone.
                return told([&] {
                    (void)purchasing::EXCLUIR_PEDIDO_ITEM(db(), m_stamp, m_empresa, pedido, line);
                    return true;
                });
            },
            true },
        { "return to quotation",
            [&](qint64 pedido, qint64) { return told([&] { return purchasing::returnPurchaseOrderToQuotation(db(), m_stamp, m_empresa, pedido); }); },
            false },
        { "delete", [&](qint64 pedido, qint64) { return told([&] { return purchasing::deletePurchaseOrder(db(), m_stamp, m_empresa, pedido); }); },
            false },
    };
    // Six writes against three events, less the four that the line's deletion does not concern,
    // make 6 + 6 + 2 = 14 combinations.
    for (const Meanwhile what : { Meanwhile::OrderDeleted, Meanwhile::OrderReturned, Meanwhile::LineDeleted }) {
        for (const Write& w : writes) {
            // With only the line gone the order is still open, so saving its header, adding a
            // line, returning it or deleting it remains legitimate and there is no refusal to
            // expect.
            if (what == Meanwhile::LineDeleted && !w.concernsTheLine)
                continue;
            SCOPED_TRACE(std::string(w.name) + (what == Meanwhile::OrderDeleted ? " after a deletion"
                                                    : what == Meanwhile::OrderReturned ? " after a return to quotation"
                                                                                       : " after the line's deletion"));
            // An order generated from one requisition's quotation, with a typed line besides.
            const qint64 requisicao = requisition();
            (void)quotation(requisicao, m_lowSupplier, "10.00");
            // A new order is built in each pass because the other workstation's action uses it up.
            // Generating it from a quotation matters: it gives the return and the deletion a
            // quotation and a requisition to release, which the snapshot then watches.
            const auto generated = purchasing::generatePurchaseOrders(db(), m_empresa, m_stamp, { requisicao });
            // Stops here if generation produced anything but one order, since front() on an empty
            // list would be undefined.
            ASSERT_EQ(generated.orders.size(), 1u);
            const qint64 pedido = generated.orders.front();
            (void)purchasing::SALVAR_PEDIDO_COMPRA_ITEM(db(), m_stamp, m_empresa, pedido, 0, typedLine("40"));
            // The order already has the line that generation made, so the highest key picks the
            // one typed just now. Deleting that one still leaves the generated line in the order.
            const qint64 line = scalarInt(u"SELECT MAX(ID_PEDIDO_COMPRA_ITEM) FROM COMPRAS_PEDIDO_ITENS WHERE ID_PEDIDO_COMPRA = ?"_s, { pedido });
            // Loading belongs between the setup and the second connection's action. Loaded any
            // later, the records would already describe the changed order and the windows would
            // not be stale.
            orderLoaded = purchasing::loadPurchaseOrder(db(), m_empresa, pedido)->loaded;
            lineLoaded = purchasing::loadPurchaseOrderLine(db(), m_empresa, line)->loaded;
            {
                // The second connection lives only in this block and is gone before the late
                // write, so what follows meets its stored result and not a connection still at
                // work.
                auto other = m_database.openAnother();
                switch (what) {
                case Meanwhile::OrderDeleted:
                    // Checks that the deletion really took place; otherwise the later refusal
                    // would be tested against an order that is still open.
                    ASSERT_TRUE(purchasing::deletePurchaseOrder(*other, theirs, m_empresa, pedido));
                    break;
                case Meanwhile::OrderReturned:
                    ASSERT_TRUE(purchasing::returnPurchaseOrderToQuotation(*other, theirs, m_empresa, pedido));
                    break;
                case Meanwhile::LineDeleted:
                    (void)purchasing::EXCLUIR_PEDIDO_ITEM(*other, theirs, m_empresa, pedido, line);
                    break;
                }
            }
            // Taken after the other workstation's action and not before it: what must survive is
            // that workstation's result, including its user name.
            const QStringList left = state(pedido);
            // The expected text follows the event, not the write. A line save or line delete on an
            // order that is gone must name the order, although its line may be gone as well; the
            // line's message is for an order that is still there.
            EXPECT_EQ(w.write(pedido, line), what == Meanwhile::LineDeleted ? lineGone : orderGone);
            EXPECT_EQ(state(pedido), left) << "nothing written";
        }
    }
}

// A requisition or a supplier quotation open on this workstation while another one deletes it.
TEST_F(StaleWindows, ARequisitionOrSupplierQuotationDeletedElsewhereTakesNoWrite)
{
    const common::AuditStamp theirs { QDate(2026, 2, 15), QTime(10, 0), u"OUTRA"_s };
    // Requisition and quotation writes are both expected to refuse with this one exception type.
    // An accepted write returns an empty text, which matches neither message.
    const auto told = [](const std::function<void()>& write) {
        try {
            write();
        } catch (const purchasing::RequisitionRefusal& refused) {
            return refused.message();
        }
        return QString();
    };
    // A complete entry typed from scratch instead of a loaded one. If the late save were accepted,
    // its notes would replace the stored ones and the comparison of OBS would catch it.
    purchasing::RequisitionEntry entry;
    entry.ID_ITEM = m_item;
    entry.QUANTIDADE = dec("7");
    entry.PRAZO_REQUISICAO = QDate(2026, 3, 2);
    entry.OBS = u"pX'q Zr"_s;
    purchasing::QuotationEntry offer;
    offer.ID_ENTIDADE = m_lowSupplier;
    offer.Quantidade = dec("3");
    offer.Valor_Original = dec("12");
    offer.Prazo_Entrega = QDate(2026, 3, 10);
    const purchasing::QuotationApprover approver { true, 0 };
    // Pairs a late write with the row the other workstation deletes and the message that deletion
    // must produce. The write receives both keys and uses those it needs.
    struct Case {
        const char* what;
        bool quotation; // the other workstation deletes the supplier quotation, not the requisition
        std::function<QString(qint64 requisicao, qint64 cotacao)> write;
        QString expected;
    };
    const QString requisitionGone = u"A Requisição foi excluída em outra estação."_s;
    // Captured by reference in the table below and assigned again in each pass, so a save hands
    // over the record belonging to that pass's own row.
    common::LoadedRecord loadedBefore; // what the entry loaded before the other workstation acted
    common::LoadedRecord offerBefore;  // the same of the supplier quotation
    const QString quotationGone = u"A Cotação foi excluída em outra estação."_s;
    const Case cases[] = {
        { "requisition save", false,
            [&](qint64 requisicao, qint64) {
                return told([&] { (void)purchasing::SALVAR_REQUISICAO(db(), m_stamp, m_empresa, requisicao, entry, loadedBefore); });
            },
            requisitionGone },
        { "requisition delete", false,
            [&](qint64 requisicao, qint64) { return told([&] { purchasing::EXCLUIR_REQUISICAO(db(), m_stamp, m_empresa, requisicao); }); },
            requisitionGone },
        { "quotation save", true,
            [&](qint64 requisicao, qint64 cotacao) {
                return told([&] { (void)purchasing::SALVAR_COTACAO(db(), m_stamp, m_empresa, requisicao, cotacao, offer, approver, offerBefore); });
            },
            quotationGone },
        { "quotation marked fit to buy", true,
            [&](qint64, qint64 cotacao) {
                return told([&] { purchasing::SALVAR_COTACAO_PARA_COMPRAR(db(), m_stamp, m_empresa, cotacao, approver); });
            },
            quotationGone },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Pending for the requisition's own writes; under quotation for the quotation's.
        const qint64 requisicao = requisition();
        if (!c.quotation)
            (void)db().execute(u"UPDATE COMPRAS_REQUISICAO SET APROVADA = ? WHERE ID_REQUISICAO = ?"_s, { false, requisicao });
        const qint64 cotacao = quotation(requisicao, m_lowSupplier, "10.00", false);
        // Both records are loaded whichever row is about to be deleted; the case's write picks the
        // one it needs. This has to precede the deletion.
        loadedBefore = purchasing::CARREGA_REQUSISICAO_EDITANDO(db(), m_empresa, requisicao)->loaded;
        offerBefore = purchasing::CARREGAR_COTACAO_EDITANDO(db(), m_empresa, cotacao)->loaded;
        {
            auto other = m_database.openAnother();
            // The quotation is marked deleted directly, and the count of 1 proves that the row was
            // found live. The requisition goes through its own delete, where a refusal would
            // escape as an exception and end the test.
            if (c.quotation)
                ASSERT_EQ(common::softDelete(*other, common::LiveRows::byKey(u"COMPRAS_COTACAO"_s, u"ID_COTACAO"_s, cotacao), theirs), 1);
            else
                purchasing::EXCLUIR_REQUISICAO(*other, theirs, m_empresa, requisicao);
        }
        // Four values stand for the two rows: the requisition's last user and notes, and the
        // quotation's subtotal and its Gerar_Pedido flag. The rows are still read after their
        // deletion, so they must remain in the tables.
        const auto stateOf = [&] {
            return QStringList { db().selectOne(u"SELECT QUANTIDADE, OBS, EXCLUIDO, USUARIO_ULT_ALT FROM COMPRAS_REQUISICAO WHERE ID_REQUISICAO = ?"_s,
                                         { requisicao })
                                     ->text(u"USUARIO_ULT_ALT"_s),
                db().selectOne(u"SELECT SubTotal, Gerar_Pedido, USUARIO_ULT_ALT FROM COMPRAS_COTACAO WHERE ID_COTACAO = ?"_s, { cotacao })
                    ->text(u"SubTotal"_s),
                db().selectOne(u"SELECT Gerar_Pedido FROM COMPRAS_COTACAO WHERE ID_COTACAO = ?"_s, { cotacao })->text(u"Gerar_Pedido"_s),
                db().selectOne(u"SELECT OBS FROM COMPRAS_REQUISICAO WHERE ID_REQUISICAO = ?"_s, { requisicao })->text(u"OBS"_s) };
        };
        const QStringList left = stateOf();
        // The deletion has already happened when this runs, so even the repeated delete of a
        // requisition must be refused instead of passing as done.
        EXPECT_EQ(c.write(requisicao, cotacao), c.expected);
        EXPECT_EQ(stateOf(), left) << "nothing written";
    }
}

// The rows the purchase-order window and the supplier-invoice window edit.
struct PurchasingRecords {
    // The keys start at zero and are filled in anew for each editor, so a save made for one editor
    // does not disturb the order, invoice or title of the next.
    qint64 pedido = 0;
    qint64 pedidoLine = 0;
    // The supplier of the invoice and its title. The purchase order and the quotation use the
    // fixture's own low supplier instead.
    qint64 supplier = 0;
    qint64 invoice = 0;
    qint64 invoiceLine = 0;
    // The item of the invoice line and also of the order line to be imported; the purchase order's
    // own line uses the fixture's item.
    qint64 product = 0;
    qint64 warehouse = 0;
    qint64 requisition = 0;
    qint64 importLine = 0; // an open line of the company's order, for the invoice's import
    qint64 offer = 0;      // a supplier's quotation for a requisition under quotation
    qint64 payable = 0;    // a payable title of the supplier invoice
};

// The supplier invoice's header as its window shows it: what it loaded, boxes and all.
purchasing::ReceiptHeaderInput shownHeader(platform::Database& db, qint64 invoice)
{
    // Reads the stored header at the moment of the call, and the invoice must exist because the
    // result is dereferenced. The record that comes with it is current, so a caller imitating a
    // stale window has to replace it.
    const purchasing::ReceiptHeaderRecord shown = *purchasing::loadReceiptHeader(db, receipt_fixture::ReceiptData::kCompany, invoice);
    purchasing::ReceiptHeaderInput input;
    input.id = invoice;
    input.choice = shown.choice;
    input.texts = shown.texts;
    input.loaded = shown.loaded;
    return input;
}

// A payable title of the supplier invoice, as its payables generation stores one.
qint64 payableOf(platform::Database& db, qint64 invoice, qint64 supplier)
{
    finance::TitleRow title;
    title.pagar = true;
    title.idEntidade = supplier;
    title.idMoeda = 1;
    title.titulo = u"512-1"_s;
    title.dataVencimento = QDate(2026, 4, 10);
    title.valor = *platform::Decimal::fromSql(u"100"_s);
    // Ties the title to the invoice as its source document. The insert receives a pointer to this
    // local, which stays valid for the whole call.
    const finance::TitleDocument document { finance::TitleDocumentKind::NotaFiscalEntrada, invoice };
    return finance::insertTitleRow(db, receipt_fixture::ReceiptData::author().titleAuthor(), title, &document);
}

// Each table entry describes one editor: its name, the expected message, how it loads its record,
// how it saves, and which stored columns are compared. The shared helper runs it over two
// connections. In the save, first is true for A, whose change must stay, and false for B, whose
// later save must be refused.
TEST_F(StaleWindows, ChangedMeanwhileTheLaterSaveOfEveryOrderAndSupplierInvoiceEditorIsRefused)
{
    using receipt_fixture::ReceiptData;
    const auto columns = &testing_support::storedColumns;
    // Every refusal of these writes is a runtime_error whose what() is the message.
    const auto refusal = [](const std::function<void()>& write) { return testing_support::refusalOf<std::runtime_error>(write); };
    // Local copies let the loading lambdas capture just this value instead of the whole fixture.
    const qint64 empresa = m_empresa;
    const common::AuditStamp stamp = m_stamp;
    using Editor = testing_support::SavedBackEditor<PurchasingRecords>;
    // Many of the lambdas refer to locals of this test by reference, so the table must not outlive
    // it. Where A and B change different columns, the refusal has to come from the record as a
    // whole and not from a clash over one field.
    const std::vector<Editor> editors {
        { "purchase order header", u"O Pedido de Compra foi alterado em outra estação."_s,
            [empresa](platform::Database& db, const PurchasingRecords& r) { return purchasing::loadPurchaseOrder(db, empresa, r.pedido)->loaded; },
            [&](platform::Database& db, const PurchasingRecords& r, const common::LoadedRecord& loaded, bool first) {
                // The header is read again at save time, so the field a writer does not change
                // carries the currently stored value. Only the record in loaded is old: A changes
                // the notes, B the supplier.
                const purchasing::PurchaseOrderHeader shown = *purchasing::loadPurchaseOrder(db, empresa, r.pedido);
                const qint64 supplier = first ? shown.ID_ENTIDADE : m_highSupplier;
                const QString obs = first ? u"Entregar na portaria 2, kWq"_s : shown.OBS;
                return refusal([&] { (void)purchasing::SALVAR_PEDIDO_COMPRA(db, stamp, empresa, r.pedido, supplier, obs, loaded); });
            },
            [&](platform::Database& db, const PurchasingRecords& r) {
                // One column for each writer: the notes must show A's text, and the supplier must
                // not have become B's.
                return columns(db, u"COMPRAS_PEDIDO"_s, u"ID_PEDIDO_COMPRA"_s, r.pedido, { u"ID_ENTIDADE"_s, u"OBS"_s });
            } },
        { "purchase order line", u"Este item do Pedido de Compra foi alterado em outra estação."_s,
            [empresa](platform::Database& db, const PurchasingRecords& r) {
                return purchasing::loadPurchaseOrderLine(db, empresa, r.pedidoLine)->loaded;
            },
            [&](platform::Database& db, const PurchasingRecords& r, const common::LoadedRecord& loaded, bool first) {
                // A stores 30, B stores 40.
                return refusal([&] {
                    (void)purchasing::SALVAR_PEDIDO_COMPRA_ITEM(db, stamp, empresa, r.pedido, r.pedidoLine, typedLine(first ? "30" : "40"), loaded);
                });
            },
            [&](platform::Database& db, const PurchasingRecords& r) {
                // Both writers aim at the same column here, so the stored subtotal must be A's 30
                // and not B's 40.
                return columns(db, u"COMPRAS_PEDIDO_ITENS"_s, u"ID_PEDIDO_COMPRA_ITEM"_s, r.pedidoLine, { u"SubTotal"_s });
            } },
        { "supplier invoice header", u"A Nota Fiscal de Entrada foi alterada em outra estação."_s,
            [](platform::Database& db, const PurchasingRecords& r) {
                return purchasing::loadReceiptHeader(db, ReceiptData::kCompany, r.invoice)->loaded;
            },
            [&](platform::Database& db, const PurchasingRecords& r, const common::LoadedRecord& loaded, bool first) {
                // A types the gross weight, B the series.
                purchasing::ReceiptHeaderInput input = ReceiptData::headerInput(r.supplier, u"512"_s);
                // Giving the key makes this an edit of the existing invoice. The rest of the input
                // comes from the fixture's standard header, and the numbers are typed as text with
                // a decimal comma, as in 81,5.
                input.id = r.invoice;
                (first ? input.texts.pesoBruto : input.texts.serie) = first ? u"81,5"_s : u"2"_s;
                input.loaded = loaded;
                return refusal([&] { (void)purchasing::SALVAR_RECEBIMENTO_NOTA(db, ReceiptData::author(), input); });
            },
            [&](platform::Database& db, const PurchasingRecords& r) {
                return columns(db, u"NOTA_FISCAL_ENTRADA"_s, u"ID_NOTA_FISCAL_ENTRADA"_s, r.invoice, { u"PESO_BRUTO"_s, u"SERIE"_s });
            } },
        { "supplier invoice freight and insurance", u"A Nota Fiscal de Entrada foi alterada em outra estação."_s,
            [](platform::Database& db, const PurchasingRecords& r) {
                return purchasing::loadReceiptHeader(db, ReceiptData::kCompany, r.invoice)->loaded;
            },
            [&](platform::Database& db, const PurchasingRecords& r, const common::LoadedRecord& loaded, bool first) {
                // A types the freight 25,00 and the insurance 7,00; B, still showing 0,00 in both, the series.
                purchasing::ReceiptHeaderInput input = shownHeader(db, r.invoice);
                if (first) {
                    input.texts.valorFrete = u"25,00"_s;
                    input.texts.valorSeguro = u"7,00"_s;
                } else {
                    input.texts.serie = u"7"_s;
                }
                input.loaded = loaded;
                return refusal([&] { (void)purchasing::SALVAR_RECEBIMENTO_NOTA(db, ReceiptData::author(), input); });
            },
            [&](platform::Database& db, const PurchasingRecords& r) {
                // Freight and insurance must keep A's 25,00 and 7,00, and the series must not
                // become B's 7.
                return columns(db, u"NOTA_FISCAL_ENTRADA"_s, u"ID_NOTA_FISCAL_ENTRADA"_s, r.invoice,
                    { u"TT_VALOR_FRETE"_s, u"TT_VALOR_SEGURO"_s, u"SERIE"_s });
            } },
        { "supplier invoice title editor", u"O Título foi alterado em outra estação."_s,
            [](platform::Database& db, const PurchasingRecords& r) {
                return purchasing::CARREGA_DADOS_MOVIMENTO(db, ReceiptData::kCompany, r.payable)->loaded;
            },
            [&](platform::Database& db, const PurchasingRecords& r, const common::LoadedRecord& loaded, bool first) {
                // A types the value, B the due date.
                purchasing::PayableEditorTexts texts = *purchasing::CARREGA_DADOS_MOVIMENTO(db, ReceiptData::kCompany, r.payable);
                (first ? texts.valor : texts.vencimento) = first ? u"31,70"_s : u"22/04/2026"_s;
                // The texts just read bring a current record with them. Putting the older one in
                // its place is what makes the save late; without this line B would save against
                // the row as it now stands and nothing would be refused.
                texts.loaded = loaded;
                return refusal([&] { purchasing::SALVAR_DADOS_MOVIMENTO(db, ReceiptData::author(), r.payable, texts); });
            },
            [&](platform::Database& db, const PurchasingRecords& r) {
                // The final value and the balance are compared along with the value, so a refused
                // save that had already adjusted one of them would be noticed.
                return columns(db, u"C_PAGAR_RECEBER"_s, u"ID_C_PAGAR_RECEBER"_s, r.payable,
                    { u"Data_Vencimento"_s, u"Valor"_s, u"Valor_Final"_s, u"Valor_Saldo"_s });
            } },
        { "supplier invoice line", u"Este item da Nota Fiscal de Entrada foi alterado em outra estação."_s,
            [](platform::Database& db, const PurchasingRecords& r) {
                return purchasing::loadReceiptLine(db, ReceiptData::kCompany, r.invoiceLine)->loaded;
            },
            [&](platform::Database& db, const PurchasingRecords& r, const common::LoadedRecord& loaded, bool first) {
                // A stores 3, B stores 4.
                purchasing::ReceiptLineInput input;
                // The input is built from nothing, so the line, its invoice, the item and the
                // warehouse must all be given; the two writers differ only in the quantity.
                input.idLinha = r.invoiceLine;
                input.idNotaFiscalEntrada = r.invoice;
                input.choice.idItem = r.product;
                input.choice.idDeposito = r.warehouse;
                input.texts.quantidade = first ? u"3"_s : u"4"_s;
                input.texts.valorUnitario = u"10"_s;
                input.loaded = loaded;
                return refusal([&] { (void)purchasing::SALVAR_RECEBIMENTO_NOTA_ITEM(db, ReceiptData::author(), input); });
            },
            [&](platform::Database& db, const PurchasingRecords& r) {
                ReceiptData data(db);
                // The stock of the item is added to the compared text. A refused save must neither
                // change the line's quantity nor leave a stock movement behind.
                return columns(db, u"NOTA_FISCAL_ENTRADA_ITENS"_s, u"ID_NOTA_FISCAL_ENTRADA_ITEM"_s, r.invoiceLine, { u"QUANTIDADE"_s })
                    + u"; stock "_s + platform::formatPlainNumber(data.stock(r.warehouse, r.product));
            } },
        { "requisition", u"A Requisição foi alterada em outra estação."_s,
            [empresa](platform::Database& db, const PurchasingRecords& r) {
                return purchasing::CARREGA_REQUSISICAO_EDITANDO(db, empresa, r.requisition)->loaded;
            },
            [&](platform::Database& db, const PurchasingRecords& r, const common::LoadedRecord& loaded, bool first) {
                // A types the quantity, B the notes.
                purchasing::RequisitionEntry entry = purchasing::CARREGA_REQUSISICAO_EDITANDO(db, empresa, r.requisition)->entry;
                // The entry was read again just above, so B sends the quantity as stored and
                // changes only the notes. The refusal must come even though the two changes do not
                // overlap.
                if (first)
                    entry.QUANTIDADE = dec("11");
                else
                    entry.OBS = u"Urgente, bQx'z"_s;
                return refusal([&] { (void)purchasing::SALVAR_REQUISICAO(db, stamp, empresa, r.requisition, entry, loaded); });
            },
            [&](platform::Database& db, const PurchasingRecords& r) {
                return columns(db, u"COMPRAS_REQUISICAO"_s, u"ID_REQUISICAO"_s, r.requisition, { u"QUANTIDADE"_s, u"OBS"_s });
            } },
        { "supplier quotation", u"A Cotação foi alterada em outra estação."_s,
            [empresa](platform::Database& db, const PurchasingRecords& r) {
                return purchasing::CARREGAR_COTACAO_EDITANDO(db, empresa, r.offer)->loaded;
            },
            [&](platform::Database& db, const PurchasingRecords& r, const common::LoadedRecord& loaded, bool first) {
                // A types the quantity, B the notes.
                const purchasing::QuotationRecord shown = *purchasing::CARREGAR_COTACAO_EDITANDO(db, empresa, r.offer);
                purchasing::QuotationEntry entry = shown.entry;
                // Both writers send the same delivery date, so quantity and notes remain the only
                // difference between them.
                entry.Prazo_Entrega = QDate(2026, 3, 10);
                if (first)
                    entry.Quantidade = dec("6");
                else
                    entry.OBS = u"Frete incluso, Jvq'k"_s;
                return refusal([&] {
                    (void)purchasing::SALVAR_COTACAO(db, stamp, empresa, shown.ID_REQUISICAO, r.offer, entry, {}, loaded);
                });
            },
            [&](platform::Database& db, const PurchasingRecords& r) {
                return columns(db, u"COMPRAS_COTACAO"_s, u"ID_COTACAO"_s, r.offer, { u"Quantidade"_s, u"SubTotal"_s, u"OBS"_s });
            } },
        { "receipt import of an order line", u"Este item do Pedido de Compra foi alterado em outra estação."_s,
            [](platform::Database& db, const PurchasingRecords& r) { return ReceiptData(db).asListed({ r.importLine }).front().loaded; },
            [&](platform::Database& db, const PurchasingRecords& r, const common::LoadedRecord& loaded, bool first) {
                // A is not an import but a plain change of the order line, made while B's import
                // question is open. The two turns are therefore different operations, unlike in
                // the other entries.
                if (first) {
                    // A retypes the line: 25 x 10 = 250,00 where the question listed 100,00.
                    return refusal([&] {
                        (void)db.execute(u"UPDATE COMPRAS_PEDIDO_ITENS SET Quantidade = ?, Valor_Unitario = ?, SubTotal = ? "
                                         u"WHERE ID_PEDIDO_COMPRA_ITEM = ?"_s,
                            { receipt_fixture::decValue("25"), receipt_fixture::decValue("10"), receipt_fixture::decValue("250"), r.importLine });
                    });
                }
                // The line is listed again with its current figures and then given the old record,
                // so the import must refuse because of the record and not because of a wrong
                // amount.
                purchasing::OpenOrderLine listed = ReceiptData(db).asListed({ r.importLine }).front();
                listed.loaded = loaded;
                return refusal([&] { (void)purchasing::IMPORTAR_ITENS_DO_PEDIDO_DE_COMPRA(db, ReceiptData::author(), r.invoice, 0, { listed }); });
            },
            [&](platform::Database& db, const PurchasingRecords& r) {
                // An import could leave traces in two places: the RECEBIDO flag of the order line
                // and an invoice line pointing to it. Both are compared, so half an import would
                // also be seen.
                return columns(db, u"COMPRAS_PEDIDO_ITENS"_s, u"ID_PEDIDO_COMPRA_ITEM"_s, r.importLine,
                           { u"Quantidade"_s, u"SubTotal"_s, u"RECEBIDO"_s })
                    + u"; imported "_s
                    + db.scalar(u"SELECT COUNT(*) FROM NOTA_FISCAL_ENTRADA_ITENS WHERE ID_PEDIDO_COMPRA_ITEM = ?"_s, { r.importLine }).toString();
            } },
    };
    ReceiptData receipts(db());
    for (const Editor& editor : editors) {
        // The full set of rows is built for each editor although it uses only some of them, which
        // keeps the setup the same and the passes independent.
        PurchasingRecords r;
        r.pedido = purchasing::SALVAR_PEDIDO_COMPRA(db(), m_stamp, m_empresa, 0, m_lowSupplier, u"Padrão"_s);
        (void)purchasing::SALVAR_PEDIDO_COMPRA_ITEM(db(), m_stamp, m_empresa, r.pedido, 0, typedLine("20"));
        // The order was created just above with one line, so the highest key within it is that
        // line's.
        r.pedidoLine = db().scalar(u"SELECT MAX(ID_PEDIDO_COMPRA_ITEM) FROM COMPRAS_PEDIDO_ITENS WHERE ID_PEDIDO_COMPRA = ?"_s, { r.pedido })
                           .toLongLong();
        r.supplier = receipts.supplier();
        // The order's key is new in each pass and makes the item's code unique, as in P-17 for
        // order 17. The stock compared for the invoice line therefore belongs to this pass alone.
        r.product = receipts.product(u"P-%1"_s.arg(r.pedido));
        r.warehouse = receipts.warehouse();
        r.invoice = receipts.invoice(r.supplier);
        r.invoiceLine = receipts.line(r.invoice, r.product, u"5"_s, r.warehouse);
        purchasing::RequisitionEntry asked;
        asked.ID_ITEM = m_item;
        asked.QUANTIDADE = dec("7");
        asked.PRAZO_REQUISICAO = QDate(2026, 3, 2);
        // Key 0 creates the requisition, and the empty record goes with it: a new row has no
        // earlier state to compare.
        r.requisition = purchasing::SALVAR_REQUISICAO(db(), m_stamp, m_empresa, 0, asked, {});
        // This line sits in an order of its own, apart from r.pedido, so importing it does not
        // touch the order used by the purchase order editors.
        r.importLine = receipts.orderLine(receipts.order(), 1, r.product, "10", "100");
        // The quotation gets a second requisition, which leaves r.requisition without one and open
        // to editing on its own.
        r.offer = quotation(requisition(), m_lowSupplier, "10.00", false);
        r.payable = payableOf(db(), r.invoice, r.supplier);
        // Opened once the rows exist, so that both connections start from the same stored state.
        auto other = m_database.openAnother();
        testing_support::expectTheLaterSaveRefused(db(), *other, editor, r);
    }
}

// The title editor of the supplier invoice opened on a title another workstation then cancels
// or deletes: the save is refused with what happened and the title stays as that workstation
// left it.
TEST_F(StaleWindows, ChangedMeanwhileTheSupplierInvoiceTitleEditorRefusesATitleCancelledOrDeleted)
{
    using receipt_fixture::ReceiptData;
    // Pairs what the other workstation does to the title with the text the editor must show.
    // Unlike in the previous test, the title is withdrawn and not edited, and the message has to
    // say in which way.
    struct Case {
        const char* name;
        std::function<void(platform::Database& other, qint64 title)> meanwhile;
        QString message;
    };
    const std::vector<Case> cases {
        { "cancelled",
            [](platform::Database& other, qint64 title) {
                (void)other.execute(u"UPDATE C_PAGAR_RECEBER SET CANCELADA = ? WHERE ID_C_PAGAR_RECEBER = ?"_s, { true, title });
            },
            u"O Título foi cancelado em outra estação."_s },
        { "deleted",
            [](platform::Database& other, qint64 title) {
                // A failed assertion inside a lambda leaves only the lambda, not the test. The
                // test would be marked as failed and go on to the save.
                ASSERT_TRUE(finance::deleteTitleRow(other, ReceiptData::author().titleAuthor(), title));
            },
            u"O Título foi excluído em outra estação."_s },
    };
    ReceiptData receipts(db());
    const qint64 supplier = receipts.supplier();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own invoice and title because the first one leaves its title
        // cancelled; the supplier can be shared.
        const qint64 invoice = receipts.invoice(supplier);
        const qint64 title = payableOf(db(), invoice, supplier);
        // The texts carry the record of the title while it was still open, so they have to be read
        // before the other workstation acts.
        purchasing::PayableEditorTexts texts = *purchasing::CARREGA_DADOS_MOVIMENTO(db(), ReceiptData::kCompany, title);
        auto other = m_database.openAnother();
        c.meanwhile(*other, title);
        // Besides the amounts this includes both state flags and the last user, so a late save
        // that cleared the cancellation or signed the row would be caught.
        const QString left = testing_support::storedColumns(db(), u"C_PAGAR_RECEBER"_s, u"ID_C_PAGAR_RECEBER"_s, title,
            { u"Data_Vencimento"_s, u"Valor"_s, u"Valor_Saldo"_s, u"CANCELADA"_s, u"EXCLUIDO"_s, u"USUARIO_ULT_ALT"_s });
        // Value and due date both move away from the stored 100 and 10 April, so either one would
        // betray a save that was written.
        texts.valor = u"44,90"_s;
        texts.vencimento = u"30/04/2026"_s;
        // The exact exception type is asked for here, where the previous test accepted any
        // runtime_error.
        EXPECT_EQ(testing_support::refusalOf<finance::TitleChangedElsewhere>(
                      [&] { purchasing::SALVAR_DADOS_MOVIMENTO(db(), ReceiptData::author(), title, texts); }),
            c.message);
        EXPECT_EQ(testing_support::storedColumns(db(), u"C_PAGAR_RECEBER"_s, u"ID_C_PAGAR_RECEBER"_s, title,
                      { u"Data_Vencimento"_s, u"Valor"_s, u"Valor_Saldo"_s, u"CANCELADA"_s, u"EXCLUIDO"_s, u"USUARIO_ULT_ALT"_s }),
            left);
    }
}

// The title editor of the supplier invoice left open while another workstation generates the
// invoice's titles again, the same instalment: the new title is a new row, so the save finds no
// title to write into and the new title stays as it was made, on either engine.
TEST_F(StaleWindows, ChangedMeanwhileTheSupplierInvoiceTitleEditorsSaveOverRegeneratedTitlesIsRefused)
{
    using receipt_fixture::ReceiptData;
    ReceiptData receipts(db());
    const qint64 supplier = receipts.supplier();
    const qint64 invoice = receipts.invoice(supplier);
    const qint64 title = payableOf(db(), invoice, supplier);
    // Loaded from the first title, whose key the editor keeps using after the titles have been
    // generated again.
    purchasing::PayableEditorTexts texts = *purchasing::CARREGA_DADOS_MOVIMENTO(db(), ReceiptData::kCompany, title);

    // The base holds only what the instalments share. Number, value and due date come from the
    // instalment list: one instalment of 100 due on 10 April 2026, the same amount and date as the
    // title it replaces.
    finance::TitleRow base;
    base.pagar = true;
    base.idEntidade = supplier;
    base.idMoeda = 1;
    // The second connection is a temporary that lasts until the end of this statement, so it is
    // gone before the late save begins.
    const std::vector<qint64> regenerated = finance::regenerateDocumentTitles(*m_database.openAnother(),
        ReceiptData::author().titleAuthor(), { finance::TitleDocumentKind::NotaFiscalEntrada, invoice }, base, u"512"_s,
        { { 1, *platform::Decimal::fromSql(u"100"_s), QDate(2026, 4, 10) } });
    ASSERT_EQ(regenerated.size(), 1U);
    // The new title must have a higher key than the old one. If an engine handed out the freed key
    // again, the open editor's key would lead to the new title and its save would meet a row it
    // never loaded.
    EXPECT_GT(regenerated.front(), title) << "the deleted title's key given again";
    const QStringList columns { u"Titulo"_s, u"Data_Vencimento"_s, u"Valor"_s, u"Valor_Saldo"_s, u"USUARIO_ULT_ALT"_s };
    // Read from the new title's key and not the editor's, because the new row is the one at risk
    // of being overwritten.
    const QString made = testing_support::storedColumns(db(), u"C_PAGAR_RECEBER"_s, u"ID_C_PAGAR_RECEBER"_s, regenerated.front(), columns);

    texts.valor = u"40,00"_s;
    // The text says that the title was not found, where the previous test's deleted title is
    // reported as deleted elsewhere: the editor's key no longer leads to a title at all.
    EXPECT_EQ(testing_support::refusalOf<finance::TitleChangedElsewhere>(
                  [&] { purchasing::SALVAR_DADOS_MOVIMENTO(db(), ReceiptData::author(), title, texts); }),
        u"O Título não foi encontrado."_s);
    // Value and balance must still be those of the regenerated title and not the 40,00 typed in
    // the old window.
    EXPECT_EQ(testing_support::storedColumns(db(), u"C_PAGAR_RECEBER"_s, u"ID_C_PAGAR_RECEBER"_s, regenerated.front(), columns), made);
}

} // namespace
