// Two workstations on one sales order or quotation, on either engine: a write from a window
// opened before the other workstation deleted, cancelled or closed the document, deleted the
// line or took it into production planning is refused with the message naming what happened,
// and the order, its items and totals stay as the other workstation left them.
#include "ChangedMeanwhile.h"
#include "sales/Vouchers.h"
#include "FullSchema.h"
#include "TestDatabase.h"

#include "common/AuditStamp.h"
#include "common/DocumentGuard.h"
#include "platform/text/NumberFormat.h"
#include "sales/PedidoVendaItens.h"
#include "sales/PedidoVendaLock.h"
#include "sales/PedidosVenda.h"
#include "sales/PriceLists.h"
#include "sales/QuotationHeaders.h"
#include "sales/QuotationLines.h"
#include "sales/Trackers.h"

#include <gtest/gtest.h>

#include "DecimalText.h"
#include "platform/data/Transaction.h"

#include <functional>
#include <thread>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

using testing_support::dec;

// The two stamps differ in user as well as time, and orderState compares USUARIO_ULT_ALT, so a
// write that slipped past a refusal would show as ANA where BIA was left.
const common::AuditStamp kMine { QDate(2024, 3, 15), QTime(14, 5), u"ANA"_s };
const common::AuditStamp kTheirs { QDate(2024, 3, 15), QTime(14, 0), u"BIA"_s };

// What the other workstation did while this one's window was open.
enum class Meanwhile { OrderDeleted, OrderCancelled, OrderClosed, ItemDeleted, ItemPlanned };

// Feeds the trace text of a failing case, so each enumerator needs its own wording. The empty
// string after the switch is reached only by a value outside the enum.
const char* nameOf(Meanwhile what)
{
    switch (what) {
    case Meanwhile::OrderDeleted: return "order deleted";
    case Meanwhile::OrderCancelled: return "order cancelled";
    case Meanwhile::OrderClosed: return "order closed";
    case Meanwhile::ItemDeleted: return "item deleted";
    case Meanwhile::ItemPlanned: return "item taken into planning";
    }
    return "";
}

// Stands in for a message where a delete reports planning through its outcome instead of an
// exception, so both kinds of refusal can be compared as one QString.
const QString kInPlanning = u"in planning"_s;

// GoogleTest builds a new fixture for each test, so each one starts on its own TestDatabase with
// one company and one customer. The database member is initialised before the constructor body
// runs, which is what lets the constructor insert rows.
class StaleWindows : public ::testing::Test {
protected:
    StaleWindows()
    {
        // The company row refers to an entity, so its owner is inserted first and the returned key
        // passed on. The customer is a separate entity, marked by Tipo_Cliente.
        const qint64 owner = db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, { { u"RazaoSocial"_s, u"Quintara Indústria"_s } });
        m_empresa = db().insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, { { u"ID_ENTIDADE"_s, owner } });
        m_customer = db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, { { u"RazaoSocial"_s, u"Cliente Alfa"_s }, { u"Tipo_Cliente"_s, true } });
    }

    platform::Database& db() { return m_database.db(); }

    // Builds a line at a fixed unit price of 2 and works out its subtotal from the quantity, so
    // the two agree: "7" gives 14, "10" gives 20.
    sales::PedidoVendaItem item(const char* quantity) const
    {
        sales::PedidoVendaItem item;
        item.idItem = 1;
        item.quantidade = dec(quantity);
        item.valorUnitario = dec("2");
        item.valorSubTotal = item.quantidade * item.valorUnitario;
        return item;
    }

    // Everything the writes may touch, as text, to compare before and after a refusal.
    QStringList orderState(qint64 order)
    {
        // One string per header column, then one per item, so a failed comparison of two lists
        // points at the value that moved.
        QStringList rows;
        // The query has no filter on EXCLUIDO, so an order marked as deleted is still read and
        // compared.
        const auto header = db().selectOne(u"SELECT * FROM PEDIDO_VENDA WHERE ID_PEDIDO_VENDA = ?"_s, { order });
        for (const QString& column : { u"ID_ENTIDADE"_s, u"Tipo_Frete"_s, u"EXCLUIDO"_s, u"CANCELADO"_s, u"ENCERRADO"_s,
                 u"Valor_Total_Pedido"_s, u"Valor_Total_Saldo"_s, u"USUARIO_ULT_ALT"_s })
            rows << column + u"="_s + header->text(column);
        // The fixed order by key makes two calls comparable entry by entry. Deleted items are
        // included too, since their flag is part of what must stay put.
        platform::Query items = db().select(u"SELECT ID_PEDIDO_VENDA_ITEM, Quantidade, Baixado_Manualmente, Adicionado_PCP, EXCLUIDO, "
                                            u"USUARIO_ULT_ALT FROM PEDIDO_VENDA_ITENS WHERE ID_PEDIDO_VENDA = ? ORDER BY ID_PEDIDO_VENDA_ITEM"_s,
            { order });
        // The flags are written as numbers and the quantities as plain text, so equal rows give
        // equal strings.
        while (items.next())
            rows << u"item %1 %2 %3 %4 %5 %6"_s.arg(items.int64(u"ID_PEDIDO_VENDA_ITEM"_s))
                        .arg(platform::formatPlainNumber(items.decimal(u"Quantidade"_s)),
                            platform::formatPlainNumber(items.decimal(u"Baixado_Manualmente"_s)))
                        .arg(items.flag(u"Adicionado_PCP"_s))
                        .arg(items.flag(u"EXCLUIDO"_s))
                        .arg(items.text(u"USUARIO_ULT_ALT"_s));
        return rows;
    }

    // Plays the other workstation on its own connection. It returns void because the ASSERT macros
    // leave the function with a bare return.
    void act(platform::Database& other, Meanwhile what, qint64 order, qint64 line)
    {
        switch (what) {
        case Meanwhile::OrderDeleted:
            // Goes through the program's own delete, stamped BIA, and insists on Deleted: a case
            // where the order was not really deleted would prove nothing about the later write.
            ASSERT_EQ(sales::PedidosVenda(other, m_empresa).EXCLUIR_PEDIDO_VENDA(order, kTheirs).outcome, sales::PedidoDeleteOutcome::Deleted);
            break;
        case Meanwhile::OrderCancelled:
        // Both marks share one statement and differ just in the column set to true. A column name
        // can't be a bound parameter, so it is put into the text, while the values are bound.
        case Meanwhile::OrderClosed:
            // Marked outside this program: the order reports leave such orders out.
            (void)other.execute(u"UPDATE PEDIDO_VENDA SET %1 = ?, USUARIO_ULT_ALT = ? WHERE ID_PEDIDO_VENDA = ?"_s.arg(
                                    what == Meanwhile::OrderCancelled ? u"CANCELADO"_s : u"ENCERRADO"_s),
                { true, kTheirs.user, order });
            break;
        case Meanwhile::ItemDeleted:
            // The second item of the order is left alone, so the order itself stays open and just
            // this line is gone.
            ASSERT_EQ(sales::PedidoVendaItens(other, m_empresa).EXCLUIR_PEDIDO_VENDA_ITEM(order, line, kTheirs), sales::ItemDeleteOutcome::Deleted);
            break;
        case Meanwhile::ItemPlanned:
            // As production planning takes a line.
            ASSERT_EQ(other.execute(u"UPDATE PEDIDO_VENDA_ITENS SET Adicionado_PCP = ? WHERE ID_PEDIDO_VENDA_ITEM = ? AND Adicionado_PCP = ?"_s,
                          { true, line, false }),
                1);
            break;
        }
    }

    testing_support::TestDatabase m_database { testing_support::fullSchemaTemplate() };
    qint64 m_empresa = 0;
    qint64 m_customer = 0;
};

// What this workstation's write told: the refusal's message, kInPlanning, or empty when stored.
using OrderWrite = std::function<QString(qint64 order, qint64 line)>;

// Runs the write and turns a DocumentRefused into its message; an empty result means that none was
// thrown. Other exceptions pass through and fail the test, so a database error can't be mistaken
// for a refusal.
QString refusalOf(const std::function<void()>& write)
{
    try {
        write();
    } catch (const common::DocumentRefused& refused) {
        return refused.message();
    }
    return {};
}

// Crosses six writes with five events. Seven of the thirty pairs don't concern each other and are
// skipped, which leaves 23 cases, each on an order of its own.
TEST_F(StaleWindows, EverySalesOrderWriteIsRefusedAfterAnotherWorkstationGotThereFirst)
{
    // The messages are spelled out here instead of being fetched from the program, so a change of
    // wording fails the test.
    const QString deleted = u"O Pedido de Venda foi excluído em outra estação."_s;
    const QString cancelled = u"O Pedido de Venda foi cancelado em outra estação."_s;
    const QString closed = u"O Pedido de Venda foi encerrado em outra estação."_s;
    const QString itemGone = u"Este item do Pedido de Venda foi excluído em outra estação."_s;
    // Ties the literal to the message the program hands out for a missing line, so the two can't
    // drift apart.
    ASSERT_EQ(common::salesOrderLineGoneMessage(), itemGone);

    // An event on the whole order must stop each write with the same message, so the table holds
    // expectations just for the two events that hit a single line.
    struct Write {
        const char* name;
        OrderWrite write;
        std::optional<QString> afterItemDeleted; // nothing: the write does not concern that item
        std::optional<QString> afterItemPlanned;
    };
    sales::PedidosVenda pedidos(db(), m_empresa);
    sales::PedidoVendaItens itens(db(), m_empresa);
    // What the window loaded of the order and the item before the other workstation acted.
    common::LoadedRecord orderLoaded;
    // Filled anew for each case in the loop below. The new item, the deletes and the write-off
    // pass no loaded record, so their refusals have to come from the stored state alone.
    common::LoadedRecord itemLoaded;
    // The lambdas capture the loaded records by reference. That is why the table can be built
    // once, while they are still empty, and each case still sends what was loaded for its own
    // order.
    const std::vector<Write> writes {
        { "header save",
            [&](qint64 order, qint64) {
                // Changes the date and the freight, so a save that got through would show in
                // Tipo_Frete and in the user stamp.
                return refusalOf([&] {
                    (void)pedidos.SALVAR_PEDIDO_VENDA(order, { m_customer, 0, QDate(2024, 3, 16), u"qWz Fob"_s, 0 }, kMine, orderLoaded);
                });
            },
            std::nullopt, std::nullopt },
        { "item save",
            [&](qint64 order, qint64 line) {
                // Tries to bring the quantity from 10 down to 7. A line taken into planning has no
                // expectation here, so that pair is skipped.
                return refusalOf([&] { (void)itens.SALVAR_PEDIDO_VENDA_ITEM(order, line, item("7"), kMine, itemLoaded); });
            },
            itemGone, std::nullopt },
        { "new item",
            [&](qint64 order, qint64) { return refusalOf([&] { (void)itens.SALVAR_PEDIDO_VENDA_ITEM(order, 0, item("3"), kMine); }); },
            std::nullopt, std::nullopt },
        { "item delete",
            [&](qint64 order, qint64 line) {
                // An exception leaves outcome unassigned, so it starts as Deleted: the comparison
                // below then fails and the caught message is returned. Starting at InPlanning
                // would hide the message.
                sales::ItemDeleteOutcome outcome = sales::ItemDeleteOutcome::Deleted;
                const QString refusal = refusalOf([&] { outcome = itens.EXCLUIR_PEDIDO_VENDA_ITEM(order, line, kMine); });
                // A planned line is reported through the return value without an exception, hence
                // the two ways to a result.
                return outcome == sales::ItemDeleteOutcome::InPlanning ? kInPlanning : refusal;
            },
            itemGone, kInPlanning },
        { "write-off",
            [&](qint64 order, qint64 line) {
                // Starts as WrittenOff for the same reason as in the item delete: after an
                // exception the message has to come through.
                sales::WriteOffOutcome outcome = sales::WriteOffOutcome::WrittenOff;
                const QString refusal = refusalOf([&] { outcome = itens.BAIXA_ITEM_PEDIDO_MANUALMENTE(order, line, kMine); });
                // The write-off can tell of a missing line by its outcome, NotFound, which is
                // mapped to the message a save would give. Both routes thus meet one expectation.
                return outcome == sales::WriteOffOutcome::NotFound ? itemGone : refusal;
            },
            itemGone, std::nullopt },
        { "order delete",
            [&](qint64 order, qint64) {
                sales::PedidoDeleted result;
                const QString refusal = refusalOf([&] { result = pedidos.EXCLUIR_PEDIDO_VENDA(order, kMine); });
                // One planned line is enough to hold back the whole order: just the first of its
                // two items is marked, and the expected result is still kInPlanning.
                return result.outcome == sales::PedidoDeleteOutcome::InPlanning ? kInPlanning : refusal;
            },
            std::nullopt, kInPlanning },
    };

    // The event is the outer loop and the write the inner one, so all writes are tried against one
    // event before the next begins.
    for (const Meanwhile what : { Meanwhile::OrderDeleted, Meanwhile::OrderCancelled, Meanwhile::OrderClosed, Meanwhile::ItemDeleted,
             Meanwhile::ItemPlanned }) {
        for (const Write& w : writes) {
            // Left empty when the write has nothing to do with the event. The three order events
            // fill it for each write; the two item events copy what the table says, which may be
            // nothing.
            std::optional<QString> expected;
            switch (what) {
            case Meanwhile::OrderDeleted: expected = deleted; break;
            case Meanwhile::OrderCancelled: expected = cancelled; break;
            case Meanwhile::OrderClosed: expected = closed; break;
            case Meanwhile::ItemDeleted: expected = w.afterItemDeleted; break;
            case Meanwhile::ItemPlanned: expected = w.afterItemPlanned; break;
            }
            // Skips before any rows are created. "header save" after an item deletion, for
            // example, has no expected refusal to check.
            if (!expected)
                continue;
            // Names the pair in the failure output, such as "item save after the order closed";
            // without it a failure in this loop would not tell which case broke.
            SCOPED_TRACE(std::string(w.name) + " after the " + nameOf(what));
            // An order of 10 with 4 invoiced, and a second item that stays.
            const qint64 order = pedidos.SALVAR_PEDIDO_VENDA(0, { m_customer, 0, QDate(2024, 3, 15), {}, 0 }, kTheirs);
            // This is the line the event and the write both aim at. Its subtotal is 20 and that of
            // the second item 10.
            const qint64 line = sales::PedidoVendaItens(db(), m_empresa).SALVAR_PEDIDO_VENDA_ITEM(order, 0, item("10"), kTheirs);
            (void)sales::PedidoVendaItens(db(), m_empresa).SALVAR_PEDIDO_VENDA_ITEM(order, 0, item("5"), kTheirs);
            (void)db().execute(u"UPDATE PEDIDO_VENDA_ITENS SET Quantidade_Entregue = ? WHERE ID_PEDIDO_VENDA_ITEM = ?"_s,
                { QVariant::fromValue(dec("4")), line });
            // Loaded after the setup writes and before the event, so the other workstation's
            // action is the one change the window doesn't know of. Loading earlier would make the
            // delivered quantity a second difference.
            orderLoaded = sales::PedidosVenda::loadedOf(*pedidos.carregar(order));
            itemLoaded = sales::PedidoVendaItens::loadedOf(*itens.carregar(line));
            {
                // The inner block lets go of the second connection before this window writes, so
                // the write meets finished changes and not a lock.
                auto other = m_database.openAnother();
                act(*other, what, order, line);
            }
            // The baseline is taken after the event, since what must survive is the state the
            // other workstation left, not the one this window loaded.
            const QStringList theirs = orderState(order);
            EXPECT_EQ(w.write(order, line), *expected);
            // The message alone is not enough: a write could change rows first and refuse
            // afterwards. Comparing the full state catches that, down to the name of the last
            // user.
            EXPECT_EQ(orderState(order), theirs) << "nothing written";
        }
    }
}

// The other workstation holds its deletion uncommitted while this one saves: the save waits on
// the order's row and then finds it deleted.
TEST_F(StaleWindows, ASalesOrderItemSaveWaitsForTheOtherWorkstationsDeletion)
{
    sales::PedidosVenda pedidos(db(), m_empresa);
    const qint64 order = pedidos.SALVAR_PEDIDO_VENDA(0, { m_customer, 0, QDate(2024, 3, 15), {}, 0 }, kTheirs);
    const qint64 line = sales::PedidoVendaItens(db(), m_empresa).SALVAR_PEDIDO_VENDA_ITEM(order, 0, item("10"), kTheirs);
    // Read before the deletion begins, so the save carries the line as a window opened earlier
    // would have it.
    const common::LoadedRecord loaded = sales::PedidoVendaItens::loadedOf(*sales::PedidoVendaItens(db(), m_empresa).carregar(line));
    // Declared outside the block below, so the connection outlives the transaction that runs on
    // it.
    auto other = m_database.openAnother();
    QString told;
    {
        // Keeps the deletion uncommitted, and the order's row locked, until commit is called
        // further down.
        platform::Transaction held(*other);
        // This may leave the test early, which is fine here because no thread is running yet; held
        // then rolls back at the end of its scope.
        ASSERT_EQ(sales::PedidosVenda(*other, m_empresa).EXCLUIR_PEDIDO_VENDA(order, kTheirs).outcome, sales::PedidoDeleteOutcome::Deleted);
        // The save blocks, so it needs a thread of its own while this one keeps the lock. Until
        // the join, the main thread leaves db() and told alone.
        std::thread mine([&] {
            told = refusalOf([&] { (void)sales::PedidoVendaItens(db(), m_empresa).SALVAR_PEDIDO_VENDA_ITEM(order, line, item("7"), kMine, loaded); });
        });
        // Waits until the save is really stuck on the lock; committing sooner could let the
        // deletion finish first and the wait would go untested. It is an EXPECT because an early
        // return with a joinable thread would end the program.
        EXPECT_TRUE(m_database.waitForLockWaiter());
        // Releases the row, so the waiting save goes on and sees the order as deleted.
        held.commit();
        // The join makes told readable without a race.
        mine.join();
    }
    EXPECT_EQ(told, u"O Pedido de Venda foi excluído em outra estação."_s);
    // The stored quantity is still 10 and not the 7 the waiting save carried.
    EXPECT_EQ(db().selectOne(u"SELECT Quantidade FROM PEDIDO_VENDA_ITENS WHERE ID_PEDIDO_VENDA_ITEM = ?"_s, { line })->decimal(u"Quantidade"_s),
        dec("10"));
}

// The two rows an order window edits, and the price list header.
struct SalesRecords {
    // The keys stay 0 until the loop at the end of the test below fills them. Each editor receives
    // the whole set and picks the ones it needs.
    qint64 order = 0;
    qint64 line = 0;
    qint64 list = 0;
    qint64 voucher = 0;
    qint64 voucherLine = 0;
    qint64 tracker = 0;
};

// Each editor supplies a name, the expected message, a way to load, a way to save as first or
// second window, and the columns to read back. Both windows save with the stamp kMine, so user and
// time can't tell them apart; what was loaded has to.
TEST_F(StaleWindows, ChangedMeanwhileTheLaterSaveOfEveryOrderAndPriceListEditorIsRefused)
{
    const auto columns = &testing_support::storedColumns;
    // Copied into locals so that the lambdas can hold them by value. Those that call item()
    // capture the fixture as well.
    const qint64 empresa = m_empresa;
    const qint64 customer = m_customer;
    using Editor = testing_support::SavedBackEditor<SalesRecords>;
    const std::vector<Editor> editors {
        { "order header", u"O Pedido de Venda foi alterado em outra estação."_s,
            [empresa](platform::Database& db, const SalesRecords& r) {
                return sales::PedidosVenda::loadedOf(*sales::PedidosVenda(db, empresa).carregar(r.order));
            },
            [empresa, customer](platform::Database& db, const SalesRecords& r, const common::LoadedRecord& loaded, bool first) {
                // A types the freight, B the order date.
                const sales::PedidoVendaHeader header { customer, 0, first ? QDate(2024, 3, 15) : QDate(2024, 3, 20),
                    first ? u"FOB Jx"_s : u"CIF"_s, 0 };
                // The save takes a whole header. B's still carries the freight CIF the order was
                // created with, so storing it would silently undo A's "FOB Jx".
                return refusalOf([&] { (void)sales::PedidosVenda(db, empresa).SALVAR_PEDIDO_VENDA(r.order, header, kMine, loaded); });
            },
            [&](platform::Database& db, const SalesRecords& r) {
                return columns(db, u"PEDIDO_VENDA"_s, u"ID_PEDIDO_VENDA"_s, r.order, { u"Data_Pedido"_s, u"Tipo_Frete"_s });
            } },
        { "order item", u"Este item do Pedido de Venda foi alterado em outra estação."_s,
            [empresa](platform::Database& db, const SalesRecords& r) {
                return sales::PedidoVendaItens::loadedOf(*sales::PedidoVendaItens(db, empresa).carregar(r.line));
            },
            [&](platform::Database& db, const SalesRecords& r, const common::LoadedRecord& loaded, bool first) {
                // A stores 3, B stores 4.
                return refusalOf([&] {
                    (void)sales::PedidoVendaItens(db, empresa).SALVAR_PEDIDO_VENDA_ITEM(r.order, r.line, item(first ? "3" : "4"), kMine, loaded);
                });
            },
            [&](platform::Database& db, const SalesRecords& r) {
                // The order's total is read along with the quantity, since the two must stay in
                // step: A's line is worth 6 (3 at 2), B's would be worth 8.
                return columns(db, u"PEDIDO_VENDA_ITENS"_s, u"ID_PEDIDO_VENDA_ITEM"_s, r.line, { u"Quantidade"_s })
                    + columns(db, u"PEDIDO_VENDA"_s, u"ID_PEDIDO_VENDA"_s, r.order, { u"Valor_Total_Pedido"_s });
            } },
        { "price list", u"A Lista de Preço foi alterada em outra estação."_s,
            [empresa](platform::Database& db, const SalesRecords& r) {
                return sales::CARREGA_LISTA_PRECO_EDITANDO(db, empresa, r.list)->loaded;
            },
            [empresa](platform::Database& db, const SalesRecords& r, const common::LoadedRecord& loaded, bool first) {
                // The header is read again at this point, so once A has saved, B's copy holds A's
                // new name. Just loaded dates from before, and the refusal has to come from it.
                sales::PriceListHeader header = sales::CARREGA_LISTA_PRECO_EDITANDO(db, empresa, r.list)->header;
                if (first)
                    header.Nome_Lista = u"Tabela Varejo Sul"_s;
                else
                    header.OBS = u"Válida até o fim do mês, ZqK"_s;
                // With loaded left out, as in the setup below, the call has nothing to compare the
                // stored list with.
                return refusalOf([&] { (void)sales::SALVAR_LISTA_PRECO(db, kMine, empresa, r.list, header, loaded); });
            },
            [&](platform::Database& db, const SalesRecords& r) {
                return columns(db, u"LISTA_PRECO"_s, u"ID_LISTA_PRECO"_s, r.list, { u"Nome_Lista"_s, u"OBS"_s });
            } },
        { "voucher header", sales::voucherChangedMessage(),
            [empresa](platform::Database& db, const SalesRecords& r) { return sales::CARREGA_VALE_EDITANDO(db, empresa, r.voucher)->loaded; },
            [empresa](platform::Database& db, const SalesRecords& r, const common::LoadedRecord& loaded, bool first) {
                // A types the freight, B the notes.
                sales::VoucherHeader header = sales::CARREGA_VALE_EDITANDO(db, empresa, r.voucher)->header;
                if (first)
                    header.Valor_Frete = dec("12.5");
                else
                    header.OBS = u"Entregue na obra, vQk"_s;
                // Voucher refusals are caught as std::runtime_error; the refusalOf of this file
                // catches DocumentRefused alone.
                return testing_support::refusalOf<std::runtime_error>(
                    [&] { (void)sales::SALVAR_VALE(db, kMine, empresa, r.voucher, header, loaded); });
            },
            [&](platform::Database& db, const SalesRecords& r) {
                // The total is compared too, so a refused save that still moved it would be
                // noticed.
                return columns(db, u"VALES"_s, u"ID_VALE"_s, r.voucher, { u"Valor_Frete"_s, u"OBS"_s, u"Valor_Total_Vale"_s });
            } },
        { "voucher line", sales::voucherLineChangedMessage(),
            [empresa](platform::Database& db, const SalesRecords& r) {
                return sales::CARREGA_VALE_ITEM_EDITANDO(db, empresa, r.voucherLine)->loaded;
            },
            [empresa](platform::Database& db, const SalesRecords& r, const common::LoadedRecord& loaded, bool first) {
                // A types the quantity and subtotal, B the plate.
                sales::VoucherLine line = sales::CARREGA_VALE_ITEM_EDITANDO(db, empresa, r.voucherLine)->line;
                // Quantity and subtotal are changed together to stay consistent with the unit
                // price of 10 from the setup: 3 at 10 is 30.
                if (first) {
                    line.Quantidade = dec("3");
                    line.Valor_SubTotal = dec("30");
                } else {
                    line.Placa = u"QRX-4B71"_s;
                }
                return testing_support::refusalOf<std::runtime_error>(
                    [&] { (void)sales::SALVAR_VALE_ITEM(db, kMine, empresa, r.voucher, r.voucherLine, line, loaded); });
            },
            [&](platform::Database& db, const SalesRecords& r) {
                // A line's save can also reach the voucher above it, so the voucher's total
                // belongs to what must not move.
                return columns(db, u"VALES_ITENS"_s, u"ID_VALE_ITEM"_s, r.voucherLine, { u"Quantidade"_s, u"Valor_SubTotal"_s, u"Placa"_s })
                    + columns(db, u"VALES"_s, u"ID_VALE"_s, r.voucher, { u"Valor_Total_Vale"_s });
            } },
        { "tracker id", sales::trackerChangedMessage(),
            [](platform::Database& db, const SalesRecords& r) { return sales::loadTracker(db, r.tracker)->loaded; },
            [](platform::Database& db, const SalesRecords& r, const common::LoadedRecord& loaded, bool first) {
                // A and B type different descriptions.
                const QString typed = first ? u"Container MSKU 2231"_s : u"Lote aéreo, vRj'q"_s;
                // The description is the one value typed here, so both windows write the same
                // column. The apostrophe in B's text also has to get through as plain text.
                return refusalOf([&] { sales::SALVAR_RASTREIO(db, kMine, r.tracker, typed, loaded); });
            },
            [&](platform::Database& db, const SalesRecords& r) {
                return columns(db, u"RASTREIO"_s, u"ID_RASTREIO"_s, r.tracker, { u"DESCRICAO_RASTREIO"_s });
            } },
    };
    // Each editor gets new rows, so one editor's saves can't make the next one's loaded record
    // stale.
    for (const Editor& editor : editors) {
        SalesRecords records;
        records.tracker = sales::CRIAR_ID_RASTREIO_AUTOMATICAMENTE(db(), kMine);
        sales::VoucherHeader voucher;
        voucher.ID_ENTIDADE = m_customer;
        // A key of 0 creates the voucher, and the empty last argument says that nothing was
        // loaded. It must exist before its line, which needs the key.
        records.voucher = sales::SALVAR_VALE(db(), kMine, m_empresa, 0, voucher, {});
        records.voucherLine
            = sales::SALVAR_VALE_ITEM(db(), kMine, m_empresa, records.voucher, 0, { 0, 0, dec("1"), dec("10"), dec("10"), {} }, {}).ID_VALE_ITEM;
        // Starts with a date and freight from which both windows can depart: A sends a new
        // freight, B a new date.
        records.order = sales::PedidosVenda(db(), m_empresa).SALVAR_PEDIDO_VENDA(0, { m_customer, 0, QDate(2024, 3, 14), u"CIF"_s, 0 }, kMine);
        records.line = sales::PedidoVendaItens(db(), m_empresa).SALVAR_PEDIDO_VENDA_ITEM(records.order, 0, item("5"), kMine);
        records.list = sales::SALVAR_LISTA_PRECO(db(), kMine, m_empresa, 0, { u"Tabela Geral"_s, QDate(2024, 3, 1), u"Padrão"_s });
        // Opened after the setup is stored, so both connections can read the same records.
        auto other = m_database.openAnother();
        testing_support::expectTheLaterSaveRefused(db(), *other, editor, records);
    }
}

} // namespace
