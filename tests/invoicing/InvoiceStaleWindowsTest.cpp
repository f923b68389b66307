// Two workstations on one invoice, on either engine: a write from a window opened before the
// other workstation deleted or cancelled the invoice is refused with the message naming what
// happened, and stock, order balances and titles stay as the other workstation left them.
// Also the invoice numbers of eight workstations saving the same proposal at once, and the
// orders add-all may take.
#include "InvoiceHeaderFixture.h"
#include "InvoiceMoneyFixture.h"

#include "ChangedMeanwhile.h"

#include "common/LiveRows.h"
#include "finance/TitleRoutines.h"
#include "finance/TitleWriter.h"
#include "invoicing/InvoiceCancellation.h"
#include "invoicing/InvoiceHeaderRecord.h"
#include "invoicing/InvoiceItemStore.h"
#include "invoicing/InvoiceNumbering.h"
#include "invoicing/InvoiceTitles.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Transaction.h"
#include "platform/text/NumberFormat.h"

#include <functional>
#include <thread>

using namespace Qt::StringLiterals;
using namespace invoice_money;

namespace {

// The refusals are compared word for word, so a change to these texts in the program has to be
// repeated here.
const QString kDeleted = u"A Nota Fiscal foi excluída em outra estação."_s;
const QString kCancelled = u"A Nota Fiscal foi cancelada em outra estação."_s;
const QString kDuplicateReason = u"Pedido digitado em duplicidade"_s;

// What the invoice window loaded of the header, as its save compares it.
common::LoadedRecord headerLoaded(platform::Database& db, qint64 invoice)
{
    // The invoice must exist for this company, because the loaded row is used without a check.
    return invoicing::InvoiceHeaderRecord::loadedOf(*invoicing::InvoiceHeaderRecord(db, InvoiceMoneyData::kCompany).load(invoice));
}

// What the other workstation does while this one's window is open.
enum class Meanwhile { Deleted, Cancelled };

// One invoice with an item taken from an order line (5 of the 20 in stock) and two titles.
struct Scene {
    qint64 product = 0;
    qint64 order = 0;
    qint64 line = 0;
    qint64 invoice = 0;
    qint64 item = 0;
    // In the order of the instalments: the front is due on 10 April and the back on 10 May.
    std::vector<qint64> titles;
};

// Gives each test a customer, a warehouse and one complete invoice, and lets a test make more. The
// tests act through the same routines the windows use and judge the outcome by comparing the text
// lists that state() returns.
class StaleWindows : public InvoiceMoneyTest {
protected:
    StaleWindows()
    {
        m_customer = customer();
        m_warehouse = warehouse();
        // Comes last, because building a scene uses the customer and the warehouse set just above.
        m_scene = newScene();
    }

    Scene newScene()
    {
        // Static, so the count runs on through all tests of the process. Product names and invoice
        // numbers (101, 102 and so on) stay distinct even when one test builds many scenes.
        static int next = 0;
        ++next;
        Scene scene;
        scene.product = product(u"P-%1"_s.arg(next));
        scene.order = order(m_customer);
        // Ten ordered and none delivered yet; saving the item below raises the delivered quantity
        // to 5.
        scene.line = orderLine(scene.order, 1, "10", "0");
        setStock(m_warehouse, scene.product, "20");
        scene.invoice = invoice(100 + next, { { u"ID_ENTIDADE_CLIENTE"_s, m_customer }, { u"DATA_SAIDA"_s, QDate(2024, 3, 10) }, { u"SERIE"_s, 1 } });
        // Identifier 0 makes this a new item. It takes 5 from stock, so each scene starts at 20 -
        // 5 = 15 with one movement and 5 delivered on the order line.
        const auto saved = saveOpenedItem(db(), kCompany, orderItem(scene, 0, u"5"_s), stamp());
        EXPECT_TRUE(saved.ok) << saved.message.toStdString();
        scene.item = saved.idNotaFiscalSaidaItem;
        // Two instalments of 25 add up to the item's total of 50,00.
        scene.titles = finance::regenerateDocumentTitles(db(), author(), { finance::TitleDocumentKind::NotaFiscalSaida, scene.invoice },
            titleBase(), QString::number(100 + next), { { 1, invoice_money::dec("25"), QDate(2024, 4, 10) }, { 2, invoice_money::dec("25"), QDate(2024, 5, 10) } });
        return scene;
    }

    // The item as the window's boxes would hold it, with numbers as text in the local format.
    // Identifier 0 adds an item and any other value changes that one. The total stays at 50,00
    // whatever the quantity, so tests that vary the quantity look at the quantity and the stock.
    invoicing::InvoiceItemRecord orderItem(const Scene& scene, qint64 id, const QString& quantity) const
    {
        invoicing::InvoiceItemRecord r;
        r.ID_NF_Saida = scene.invoice;
        r.ID_NF_Saida_Item = id;
        r.ID_Item_Sel = scene.product;
        r.cbo_Produtos = u"Produto"_s;
        r.txt_Qtde = quantity;
        r.txt_ValorUnitario = u"10,00"_s;
        r.txt_ValorTotal = u"50,00"_s;
        r.ID_Deposito_Sel = m_warehouse;
        r.ID_Pedido_Venda_Sel = scene.order;
        r.ID_Pedido_Venda_Item_Sel = scene.line;
        r.cbo_Item_pedido = u"1"_s;
        return r;
    }

    // Holds what all titles of the invoice share. Number, due date and value are added by the
    // instalments or by the test that uses it.
    finance::TitleRow titleBase() const
    {
        finance::TitleRow row;
        row.receber = true;
        row.idEntidade = m_customer;
        row.idMoeda = 1;
        return row;
    }

    // Everything the writes may touch, as text, to compare before and after a refusal.
    QStringList state(const Scene& scene)
    {
        QStringList rows;
        // This line must stay first in the list, because several tests take it with first() to
        // check stock, movements and delivered quantity together.
        rows << u"stock %1, %2 movements, delivered %3"_s.arg(platform::formatPlainNumber(stock(m_warehouse, scene.product)))
                    .arg(movementCount(m_warehouse, scene.product))
                    .arg(platform::formatPlainNumber(delivered(scene.line)));
        const auto header = db().selectOne(u"SELECT * FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, { scene.invoice });
        // The last two columns record who changed the row and when, so a refused write that
        // touched nothing but those would still be seen.
        for (const QString& column : { u"EXCLUIDO"_s, u"CANCELADA"_s, u"MOTIVO_CANCELAMENTO"_s, u"OBS"_s, u"TT_VALOR_NOTA"_s,
                 u"USUARIO_ULT_ALT"_s, u"HORA_ULT_ALT"_s })
            rows << column + u"="_s + header->text(column);
        // Deleted items are listed along with their flag, and the fixed order lets two lists be
        // compared line by line.
        platform::Query items = db().select(u"SELECT ID_NOTA_FISCAL_SAIDA_ITEM, QUANTIDADE, EXCLUIDO FROM NOTA_FISCAL_SAIDA_ITENS "
                                            u"WHERE ID_NOTA_FISCAL_SAIDA = ? ORDER BY ID_NOTA_FISCAL_SAIDA_ITEM"_s,
            { scene.invoice });
        while (items.next())
            rows << u"item %1 %2 %3"_s.arg(items.int64(u"ID_NOTA_FISCAL_SAIDA_ITEM"_s))
                        .arg(platform::formatPlainNumber(items.decimal(u"QUANTIDADE"_s)))
                        .arg(items.flag(u"EXCLUIDO"_s));
        // Each line ends with the cancelled and deleted flags, so a title with both set ends in 1
        // 1. A test below searches for exactly that.
        platform::Query titles = db().select(u"SELECT ID_C_PAGAR_RECEBER, Titulo, Valor, Data_Vencimento, CANCELADA, EXCLUIDO "
                                             u"FROM C_PAGAR_RECEBER WHERE ID_NOTA_FISCAL_SAIDA = ? ORDER BY ID_C_PAGAR_RECEBER"_s,
            { scene.invoice });
        while (titles.next())
            rows << u"title %1 %2 %3 %4 %5 %6"_s.arg(titles.int64(u"ID_C_PAGAR_RECEBER"_s))
                        .arg(titles.text(u"Titulo"_s), platform::formatPlainNumber(titles.decimal(u"Valor"_s)),
                            titles.date(u"Data_Vencimento"_s).toString(Qt::ISODate))
                        .arg(titles.flag(u"CANCELADA"_s))
                        .arg(titles.flag(u"EXCLUIDO"_s));
        return rows;
    }

    // The other workstation's deletion or cancellation, inside its open transaction.
    static void act(platform::Database& other, Meanwhile what, qint64 invoiceId)
    {
        // The two actions reach differently far. The deletion marks the invoice's own row and
        // leaves stock and titles alone, while the cancellation also returns the stock and closes
        // the titles. The expected figures in the tests follow from this.
        if (what == Meanwhile::Deleted)
            (void)common::softDelete(other, common::LiveRows::byKey(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, invoiceId),
                stamp());
        else
            invoicing::CANCELAR_NOTA_FISCAL(other, author(), invoiceId, kDuplicateReason);
    }

    qint64 m_customer = 0;
    qint64 m_warehouse = 0;
    Scene m_scene;
};

// What the write of this workstation's window said; empty when it stored.
using StaleWrite = std::function<QString(platform::Database& db, const Scene& scene)>;

// Runs each write against each of the two events in a real overlap of two connections. A write
// passes if it waits for the other one, returns the right message and leaves no trace of its own.
TEST_F(StaleWindows, EveryInvoiceWriteIsRefusedAfterAnotherWorkstationDeletedOrCancelledTheInvoice)
{
    // Terms for three instalments against the two titles of the scene, so a generation that got
    // through would change the title lines.
    const qint64 terms = paymentTerms(3);
    // This workstation's window, opened before the other one acted.
    const auto headerOf = [&](const Scene& scene) {
        invoicing::InvoiceHeader header
            = invoicing::InvoiceHeaderRecord::fromRow(*invoicing::InvoiceHeaderRecord(db(), kCompany).load(scene.invoice));
        // A note that is found nowhere else; the end of the test checks that it never reached the
        // row.
        header.OBS = u"qXe7 vbLm"_s;
        return header;
    };
    struct Write {
        const char* name;
        // Receives its connection and scene as arguments, so the same write can be run on a new
        // invoice for each event.
        StaleWrite write;
        QString ifCancelled; // the refusal after a cancellation; after a deletion it is kDeleted
    };
    const std::vector<Write> writes {
        { "header save",
            [&](platform::Database& db, const Scene& scene) {
                const invoicing::InvoiceHeader header = headerOf(scene);
                const auto outcome = invoicing::InvoiceHeaderRecord(db, kCompany).SALVAR_NF(scene.invoice, header, stamp(), headerLoaded(db, scene.invoice));
                // The stale flag and the refusal must go together here, because the window decides
                // from the flag how to react.
                EXPECT_EQ(outcome.stale, !outcome.stored());
                return outcome.refusal;
            },
            kCancelled },
        { "item save",
            [&](platform::Database& db, const Scene& scene) {
                // Six where five are stored, so a save that slipped through would take one more
                // from stock.
                const auto result = saveOpenedItem(db, kCompany, orderItem(scene, scene.item, u"6"_s), stamp());
                EXPECT_EQ(result.stale, !result.ok);
                return result.message;
            },
            kCancelled },
        { "new item",
            [&](platform::Database& db, const Scene& scene) {
                // A new item has no stored row that could be out of date. It is refused because
                // the invoice it belongs to is checked as well.
                return saveOpenedItem(db, kCompany, orderItem(scene, 0, u"1"_s), stamp()).message;
            },
            kCancelled },
        { "item delete",
            [&](platform::Database& db, const Scene& scene) {
                return invoicing::deleteInvoiceItem(db, kCompany, scene.item, stamp(), listedItem(db, scene.invoice, scene.item)).message;
            },
            kCancelled },
        { "title change",
            [&](platform::Database& db, const Scene& scene) {
                // This routine reports a refusal by throwing, so the message is taken from the
                // exception and an empty text stands for a completed save.
                try {
                    invoicing::SALVAR_MOVIMENTO_CRECEBER(db, author(), scene.titles.front(),
                        typedOverTitle(db, kCompany, scene.titles.front(), { u"9-1"_s, u"20/04/2024"_s, u"30,00"_s }));
                } catch (const invoicing::StaleTitleError& refused) {
                    return QString::fromUtf8(refused.what());
                }
                return QString();
            },
            kCancelled },
        { "title editor save",
            [&](platform::Database& db, const Scene& scene) {
                // The ledger's title window, opened on one of the invoice's titles.
                finance::TitleRow row = titleBase();
                // Number, due date and value all differ from the stored title, so a save that went
                // through would show in the title lines.
                row.titulo = u"9-1"_s;
                row.dataVencimento = QDate(2024, 4, 20);
                row.valor = invoice_money::dec("30");
                try {
                    (void)finance::SALVAR_FINANCEIRO(db, author(), scene.titles.front(), row, 1, false);
                } catch (const finance::TitleError& refused) {
                    return QString::fromUtf8(refused.what());
                }
                return QString();
            },
            kCancelled },
        { "title editor delete",
            [&](platform::Database& db, const Scene& scene) {
                try {
                    // A refusal leaves this call by exception. If the call does return, it must at
                    // least say that nothing was deleted.
                    EXPECT_FALSE(finance::EXCLUIR_TITULOS_MANUALMENTE(db, author(), scene.titles.front())) << "deleted";
                } catch (const finance::TitleError& refused) {
                    return QString::fromUtf8(refused.what());
                }
                return QString();
            },
            kCancelled },
        { "title generation",
            [&](platform::Database& db, const Scene& scene) {
                // After a cancellation this write gives the general message for a closed invoice,
                // not the one about another workstation, hence its own expected text.
                try {
                    (void)invoicing::GERAR_CONTAS_RECEBER(db, author(), { scene.invoice, m_customer, terms, QDate(2024, 3, 10) });
                } catch (const invoicing::StaleTitleError& refused) {
                    return QString::fromUtf8(refused.what());
                }
                return QString();
            },
            QString::fromUtf8(invoicing::kInvoiceClosedMessage) },
        { "cancellation",
            [&](platform::Database& db, const Scene& scene) {
                try {
                    // A second cancellation has a message of its own as well, and its error must
                    // be marked as stale so that it can be told apart from a wrong entry.
                    invoicing::CANCELAR_NOTA_FISCAL(db, author(), scene.invoice, kDuplicateReason);
                } catch (const invoicing::CancellationError& refused) {
                    EXPECT_TRUE(refused.stale());
                    return QString::fromUtf8(refused.what());
                }
                return QString();
            },
            QString::fromUtf8(invoicing::kAlreadyCancelledMessage) },
    };

    // Nine writes against two events make 18 runs.
    for (const Meanwhile what : { Meanwhile::Deleted, Meanwhile::Cancelled }) {
        for (const Write& w : writes) {
            SCOPED_TRACE(std::string(w.name) + (what == Meanwhile::Deleted ? " after a deletion" : " after a cancellation"));
            // A new scene for each run, because the other workstation's change is committed and
            // would spoil the invoice for the next write.
            const Scene scene = newScene();
            const QStringList start = state(scene);

            // The other workstation holds its change uncommitted while this one writes: the
            // write waits on the invoice's row and then finds the change.
            auto other = database().openAnother();
            // Both texts are filled in by the thread below and read only after join(), so they
            // need no lock.
            QString refusal;
            QString failure;
            {
                // The transaction keeps the invoice's row locked until the commit further down.
                platform::Transaction held(*other);
                act(*other, what, scene.invoice);
                // The write needs a thread of its own, since it blocks on the lock that this
                // thread is holding. Exceptions are caught inside, because one that leaves a
                // thread ends the whole process.
                std::thread mine([&] {
                    try {
                        refusal = w.write(db(), scene);
                    } catch (const std::exception& error) {
                        failure = QString::fromUtf8(error.what());
                    }
                });
                // Without this wait the commit could come before the write has started, and the
                // test would pass without any overlap.
                EXPECT_TRUE(database().waitForLockWaiter());
                // The commit has to come before the join. The other way round, this thread would
                // wait for a write that is itself waiting for the commit.
                held.commit();
                mine.join();
            }
            // Holds errors the write did not turn into a refusal, such as a failed lock, and is
            // checked first because it explains a missing refusal.
            EXPECT_EQ(failure, QString());
            EXPECT_EQ(refusal, what == Meanwhile::Deleted ? kDeleted : w.ifCancelled);
            // Exactly as the other workstation left it: the cancellation put the 5 back once.
            const QStringList left = state(scene);
            // After a deletion the figures are those of the scene: 20 - 5 = 15, one movement, 5
            // delivered. The cancellation adds a movement of 5 back, which gives 20, two movements
            // and 0 delivered. A second return would show as 25.
            EXPECT_EQ(left.first(), what == Meanwhile::Deleted ? u"stock 15, 1 movements, delivered 5"_s
                                                              : u"stock 20, 2 movements, delivered 0"_s);
            // Holds for the cancellation too: it returns the stock but leaves quantity and deleted
            // flag of the item as they were.
            EXPECT_EQ(left.filter(u"item "_s), start.filter(u"item "_s)) << "no item changed";
            if (what == Meanwhile::Deleted)
                EXPECT_EQ(left.filter(u"title "_s), start.filter(u"title "_s)) << "the titles as they were";
            else
                EXPECT_EQ(left.filter(u"title "_s).filter(u" 1 1"_s).size(), 2) << "both titles cancelled, once";
            // The list is searched for the complete entry, so this matches only while the notes
            // are still empty.
            EXPECT_TRUE(left.contains(u"OBS="_s)) << "the stale header was not stored";
        }
    }
}

// Every save back of the invoice window (header, item, item delete, title) hands over what it
// loaded; one that hands over nothing is a usage error and writes nothing, so no later caller
// can save over another workstation's save by leaving the compare out.
TEST_F(StaleWindows, ChangedMeanwhileAnInvoiceSaveBackWithoutWhatTheWindowLoadedWritesNothing)
{
    // One snapshot serves all four saves, because none of them may change anything.
    const QStringList start = state(m_scene);
    invoicing::InvoiceHeader header = invoicing::InvoiceHeaderRecord::fromRow(*invoicing::InvoiceHeaderRecord(db(), kCompany).load(m_scene.invoice));
    header.OBS = u"hT3k Wpz"_s;
    // Brings both ways of failing to one text: some saves return their refusal, while a usage
    // error arrives as a database error with a text for the user.
    const auto refusalOf = [](const std::function<QString()>& save) {
        try {
            return save();
        } catch (const platform::DatabaseError& error) {
            return error.userText();
        }
    };
    // Each save leaves out the loaded record in its own way: by omitting the last argument, by
    // passing an empty one, or by filling in just the three texts of the title.
    const std::vector<std::pair<const char*, std::function<QString()>>> saves {
        { "header save",
            [&] { return invoicing::InvoiceHeaderRecord(db(), kCompany).SALVAR_NF(m_scene.invoice, header, stamp()).refusal; } },
        { "item save", [&] { return invoicing::saveInvoiceItem(db(), kCompany, orderItem(m_scene, m_scene.item, u"6"_s), stamp()).message; } },
        { "item delete", [&] { return invoicing::deleteInvoiceItem(db(), kCompany, m_scene.item, stamp(), {}).message; } },
        { "title editor save",
            [&] {
                invoicing::SALVAR_MOVIMENTO_CRECEBER(db(), author(), m_scene.titles.front(), { u"9-1"_s, u"20/04/2024"_s, u"30,00"_s });
                return QString();
            } },
    };
    for (const auto& [what, save] : saves) {
        SCOPED_TRACE(what);
        // Only the part of the message that the saves have in common is looked for, so the rest
        // may name the record concerned.
        EXPECT_TRUE(refusalOf(save).contains(u"sem o que a janela carregou"_s));
        EXPECT_EQ(state(m_scene), start);
    }
}

// The header record carries the state flags because they are loaded with the row, but a save must
// not write them. Otherwise a window with old flags could revive a cancelled invoice or cancel one
// without returning its stock.
TEST_F(StaleWindows, AHeaderSaveNeverWritesTheInvoicesState)
{
    invoicing::InvoiceHeader header = invoicing::InvoiceHeaderRecord::fromRow(*invoicing::InvoiceHeaderRecord(db(), kCompany).load(m_scene.invoice));
    header.CANCELADA = true;
    // Both flags are set in the record although the stored invoice has neither, and the save must
    // succeed while ignoring them.
    header.DEVOLUCAO = true;
    header.MOTIVO_CANCELAMENTO = u"mTq4 wyZr"_s;
    header.OBS = u"pKo2 Hsx"_s;
    const auto outcome = invoicing::InvoiceHeaderRecord(db(), kCompany).SALVAR_NF(m_scene.invoice, header, stamp(), headerLoaded(db(), m_scene.invoice));
    ASSERT_TRUE(outcome.stored()) << outcome.refusal.toStdString();
    const auto row = db().selectOne(u"SELECT CANCELADA, DEVOLUCAO, MOTIVO_CANCELAMENTO, OBS FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ?"_s,
        { m_scene.invoice });
    EXPECT_FALSE(row->flag(u"CANCELADA"_s));
    EXPECT_FALSE(row->flag(u"DEVOLUCAO"_s));
    // The reason is a box of the header: the save stores what it holds.
    EXPECT_EQ(row->text(u"MOTIVO_CANCELAMENTO"_s), u"mTq4 wyZr"_s);
    EXPECT_EQ(row->text(u"OBS"_s), u"pKo2 Hsx"_s);

    // A cancelled invoice stays cancelled, and a second cancellation puts nothing back again.
    invoicing::CANCELAR_NOTA_FISCAL(db(), author(), m_scene.invoice, kDuplicateReason);
    // The reverse attempt: a record that says the invoice is not cancelled is refused, even though
    // the loaded row handed over is current.
    header.CANCELADA = false;
    EXPECT_EQ(invoicing::InvoiceHeaderRecord(db(), kCompany).SALVAR_NF(m_scene.invoice, header, stamp(), headerLoaded(db(), m_scene.invoice)).refusal,
        kCancelled);
    EXPECT_THROW(invoicing::CANCELAR_NOTA_FISCAL(db(), author(), m_scene.invoice, kDuplicateReason), invoicing::CancellationError);
    // Five went out with the item and five came back with the first cancellation. Had the second
    // one acted as well, there would be 25 in stock and three movements.
    EXPECT_EQ(stock(m_warehouse, m_scene.product), invoice_money::dec("20"));
    EXPECT_EQ(movementCount(m_warehouse, m_scene.product), 2);
}

// An order may be taken when both its company and its customer are those of the invoice. Two cases
// break one condition each, and the third meets both.
TEST_F(StaleWindows, AddAllTakesOnlyTheCompanysOrderOfTheInvoicesCustomer)
{
    const qint64 stranger = customer(u"Outro Cliente"_s);
    struct Case {
        const char* name;
        qint64 order;
        bool taken;
    };
    const qint64 own = order(m_customer);
    const Case cases[] = {
        { "another company's order", order(m_customer, kOtherCompany), false },
        { "another customer's order", order(stranger), false },
        { "the invoice customer's order", own, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each order gets its own line with 4 still open, so quantity is no reason for a refusal
        // and only the order's company and customer differ.
        const qint64 line = orderLine(c.order, 1, "4", "0");
        invoicing::InvoiceItemRecord item = orderItem(m_scene, 0, u"4"_s);
        item.ID_Deposito_Sel = 0;
        item.ID_Pedido_Venda_Sel = c.order;
        item.ID_Pedido_Venda_Item_Sel = line;
        const qint64 before = count(u"NOTA_FISCAL_SAIDA_ITENS"_s);
        // The question is put to the check alone and then to the save itself, so the rule holds
        // even for a caller that does not ask first.
        const QString refusal = invoicing::orderForInvoiceRefusal(db(), kCompany, m_scene.invoice, c.order);
        const auto result = invoicing::addOrderLineItems(db(), kCompany, m_scene.invoice, { item }, stamp());
        if (c.taken) {
            EXPECT_EQ(refusal, QString());
            EXPECT_TRUE(result.ok) << result.message.toStdString();
            // Counted over the whole table, so an item added to some other invoice would be
            // noticed too.
            EXPECT_EQ(count(u"NOTA_FISCAL_SAIDA_ITENS"_s), before + 1);
        } else {
            EXPECT_EQ(refusal, invoicing::orderNotForInvoiceMessage(c.order));
            EXPECT_FALSE(result.ok);
            EXPECT_EQ(result.message, invoicing::orderNotForInvoiceMessage(c.order));
            EXPECT_EQ(count(u"NOTA_FISCAL_SAIDA_ITENS"_s), before);
        }
    }
}

// For each editor, two workstations load the same record, A saves and then B tries to. In most
// entries the two change different fields, which shows that the comparison covers the record as it
// was loaded and that changes are not merged.
TEST_F(StaleWindows, ChangedMeanwhileTheLaterSaveOfEveryInvoiceEditorIsRefused)
{
    // Gives the named columns of one row as a single text. The row must exist, since it is read
    // without a check.
    const auto columns = [](platform::Database& db, const QString& sql, qint64 key, const QStringList& names) {
        const auto row = db.selectOne(sql, {key});
        QStringList texts;
        for (const QString& name : names)
            texts << name + u"="_s + row->text(name);
        return texts.join(u"; "_s);
    };
    using Editor = testing_support::SavedBackEditor<Scene>;
    // An entry consists of a label, the expected refusal, a function that returns what the window
    // loaded, one that saves with it for A or B, and one that reads back what is stored.
    const std::vector<Editor> editors {
        { "header", u"A Nota Fiscal foi alterada em outra estação."_s,
            [](platform::Database& db, const Scene& scene) {
                return invoicing::InvoiceHeaderRecord::loadedOf(*invoicing::InvoiceHeaderRecord(db, kCompany).load(scene.invoice));
            },
            [](platform::Database& db, const Scene& scene, const common::LoadedRecord& loaded, bool first) {
                // A types notes and a gross weight; B, still showing the old header, a plate.
                invoicing::InvoiceHeaderRecord record(db, kCompany);
                // The texts come from the row as it is at this moment, and only the loaded record
                // passed in is old. The refusal therefore rests on that record alone.
                invoicing::InvoiceHeader header = invoicing::InvoiceHeaderRecord::fromRow(*record.load(scene.invoice));
                if (first) {
                    header.OBS = u"Entregar pela manhã, doca Rq7"_s;
                    header.PESO_BRUTO = u"125,5"_s;
                } else {
                    // B leaves notes and weight alone, and is still refused although nothing that
                    // A typed would be contradicted.
                    header.PLACA_VEICULO = u"QWX4B21"_s;
                    header.SIGLA_UF_PLACA = u"SP"_s;
                }
                const auto outcome = record.SALVAR_NF(scene.invoice, header, stamp(), loaded);
                EXPECT_EQ(outcome.stale, !outcome.stored());
                return outcome.refusal;
            },
            [&](platform::Database& db, const Scene& scene) {
                // Covers the fields of both workstations, so it shows that A's values stayed and
                // that none of B's arrived.
                return columns(db, u"SELECT * FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, scene.invoice,
                    { u"OBS"_s, u"PESO_BRUTO"_s, u"PLACA_VEICULO"_s, u"SIGLA_UF_PLACA"_s });
            } },
        { "item", u"O Item da Nota Fiscal foi alterado em outra estação."_s,
            [](platform::Database& db, const Scene& scene) { return invoicing::loadInvoiceItem(db, kCompany, scene.item, u"1"_s)->loaded; },
            [&](platform::Database& db, const Scene& scene, const common::LoadedRecord& loaded, bool first) {
                // A stores 3, B stores 4.
                const auto result = invoicing::saveInvoiceItem(db, kCompany, orderItem(scene, scene.item, first ? u"3"_s : u"4"_s), stamp(),
                                                               loaded, invoicing::loadInvoiceItem(db, kCompany, scene.item, u"1"_s)->imports);
                // The import rows handed over above are freshly loaded, so a stale result can come
                // only from the item's own row.
                EXPECT_EQ(result.stale, !result.ok);
                return result.message;
            },
            [&](platform::Database& db, const Scene& scene) {
                // The stock line is added because a changed quantity moves stock: A's 3 leaves 20
                // - 3 = 17, and a save by B would make it 16.
                return columns(db, u"SELECT * FROM NOTA_FISCAL_SAIDA_ITENS WHERE ID_NOTA_FISCAL_SAIDA_ITEM = ?"_s, scene.item,
                           { u"QUANTIDADE"_s })
                    + u"; "_s + state(scene).first();
            } },
        { "item's DI", u"A DI do Item da Nota Fiscal foi alterada em outra estação."_s,
            [](platform::Database& db, const Scene& scene) {
                return invoicing::loadInvoiceItem(db, kCompany, scene.item, u"1"_s)->imports.declaration;
            },
            [&](platform::Database& db, const Scene& scene, const common::LoadedRecord& loaded, bool first) {
                // A types the DI's number, B (still showing the DI as it was) the exporter's code.
                invoicing::InvoiceItemRecord typed = orderItem(scene, scene.item, u"5"_s);
                (first ? typed.txt_N_DI : typed.txt_Cod_Exportador_DI) = first ? u"24/0918273-6"_s : u"EXP-Qz7"_s;
                const auto opened = invoicing::loadInvoiceItem(db, kCompany, scene.item, u"1"_s);
                invoicing::LoadedImportRows imports = opened->imports;
                // Only the declaration is replaced by the old one. Item and addition are current,
                // so the message must be the one about the DI.
                imports.declaration = loaded;
                const auto result = invoicing::saveInvoiceItem(db, kCompany, typed, stamp(), opened->loaded, imports);
                EXPECT_EQ(result.stale, !result.ok);
                return result.message;
            },
            [&](platform::Database& db, const Scene& scene) {
                // Looked up by the item's key, because the test does not keep the key of the
                // declaration.
                return testing_support::storedColumns(db, u"NOTA_FISCAL_SAIDA_ITENS_DI"_s, u"ID_NOTA_FISCAL_SAIDA_ITEM"_s, scene.item,
                           { u"N_DI"_s, u"COD_EXPORTADOR"_s })
                    + u"; "_s + state(scene).first();
            } },
        { "item's addition", u"A Adição do Item da Nota Fiscal foi alterada em outra estação."_s,
            [](platform::Database& db, const Scene& scene) {
                return invoicing::loadInvoiceItem(db, kCompany, scene.item, u"1"_s)->imports.addition;
            },
            [&](platform::Database& db, const Scene& scene, const common::LoadedRecord& loaded, bool first) {
                // A types the addition's number, B (still showing the addition as it was) the maker's code.
                invoicing::InvoiceItemRecord typed = orderItem(scene, scene.item, u"5"_s);
                (first ? typed.txt_N_ADICAO_DI : typed.txt_Cod_Fabricante_Ad) = first ? u"3"_s : u"FAB-wK2"_s;
                const auto opened = invoicing::loadInvoiceItem(db, kCompany, scene.item, u"1"_s);
                invoicing::LoadedImportRows imports = opened->imports;
                // The mirror image of the DI entry: now the addition is the one old part, which
                // shows that the three comparisons are separate and each has its own message.
                imports.addition = loaded;
                const auto result = invoicing::saveInvoiceItem(db, kCompany, typed, stamp(), opened->loaded, imports);
                EXPECT_EQ(result.stale, !result.ok);
                return result.message;
            },
            [&](platform::Database& db, const Scene& scene) {
                return testing_support::storedColumns(db, u"NOTA_FISCAL_SAIDA_ITENS_DI_ADICAO"_s, u"ID_NOTA_FISCAL_SAIDA_ITEM"_s, scene.item,
                           { u"N_ADICAO"_s, u"COD_FABRICANTE"_s })
                    + u"; "_s + state(scene).first();
            } },
        { "item delete", u"O Item da Nota Fiscal foi alterado em outra estação."_s,
            [](platform::Database& db, const Scene& scene) {
                // A deletion starts from the list and not from an opened item, so the record to
                // compare is the one the list row carries.
                for (const invoicing::InvoiceItemListRow& row : invoicing::listInvoiceItems(db, scene.invoice))
                    if (row.idNotaFiscalSaidaItem == scene.item)
                        return row.loaded;
                // Reached only if the item is not listed. An empty record is refused as a usage
                // error with a different text, so the test would fail and not pass by accident.
                return common::LoadedRecord();
            },
            [&](platform::Database& db, const Scene& scene, const common::LoadedRecord& loaded, bool first) {
                // A stores 3; B, still listing the item as it was, deletes it.
                if (first)
                    return invoicing::saveInvoiceItem(db, kCompany, orderItem(scene, scene.item, u"3"_s), stamp(),
                                                      invoicing::loadInvoiceItem(db, kCompany, scene.item, u"1"_s)->loaded,
                                                      invoicing::loadInvoiceItem(db, kCompany, scene.item, u"1"_s)->imports)
                        .message;
                // B changes no value at all, yet the deletion is refused, because it was decided
                // on while looking at the old quantity.
                const auto result = invoicing::deleteInvoiceItem(db, kCompany, scene.item, stamp(), loaded);
                EXPECT_EQ(result.stale, !result.ok);
                return result.message;
            },
            [&](platform::Database& db, const Scene& scene) {
                // The deleted flag is read along with the quantity, so a deletion that went
                // through would be seen.
                return columns(db, u"SELECT * FROM NOTA_FISCAL_SAIDA_ITENS WHERE ID_NOTA_FISCAL_SAIDA_ITEM = ?"_s, scene.item,
                           { u"QUANTIDADE"_s, u"EXCLUIDO"_s })
                    + u"; "_s + state(scene).first();
            } },
        { "title editor", u"O Título foi alterado em outra estação."_s,
            [](platform::Database& db, const Scene& scene) {
                return invoicing::CARREGA_MOVIEMNTO_CRECEBER_EDITANDO(db, kCompany, scene.titles.front())->loaded;
            },
            [](platform::Database& db, const Scene& scene, const common::LoadedRecord& loaded, bool first) {
                invoicing::TitleEditorTexts texts = *invoicing::CARREGA_MOVIEMNTO_CRECEBER_EDITANDO(db, kCompany, scene.titles.front());
                if (first)
                    texts.valor = u"31,70"_s;
                else
                    texts.vencimento = u"22/04/2024"_s;
                // Has to come after the texts are read, since they bring a current record of their
                // own. Leaving it in place would make B's save look up to date.
                texts.loaded = loaded;
                return testing_support::refusalOf<invoicing::StaleTitleError>(
                    [&] { invoicing::SALVAR_MOVIMENTO_CRECEBER(db, author(), scene.titles.front(), texts); });
            },
            [&](platform::Database& db, const Scene& scene) {
                // The balance is read together with the value, so a save that changed only one of
                // them would also be noticed.
                return columns(db, u"SELECT * FROM C_PAGAR_RECEBER WHERE ID_C_PAGAR_RECEBER = ?"_s, scene.titles.front(),
                    { u"Titulo"_s, u"Data_Vencimento"_s, u"Valor"_s, u"Valor_Saldo"_s });
            } },
    };
    for (const Editor& editor : editors) {
        auto other = database().openAnother();
        // Each editor gets a new invoice and a new second connection, so no entry starts from what
        // an earlier one left behind.
        testing_support::expectTheLaterSaveRefused(db(), *other, editor, newScene());
    }
}

// The invoice's title editor left open, on the first title or the last, while another
// workstation generates the invoice's titles again with the same instalments: the titles are new
// rows, so the save finds no title to write into and the new titles stay as they were made, on
// either engine.
TEST_F(StaleWindows, ChangedMeanwhileTheTitleEditorsSaveOverRegeneratedTitlesIsRefused)
{
    // Both ends are tried because a database that reuses freed keys could give either of them to a
    // new title.
    for (const bool last : { false, true }) {
        SCOPED_TRACE(last ? "the last title" : "the first title");
        const Scene scene = newScene();
        const qint64 opened = last ? scene.titles.back() : scene.titles.front();
        // Read before the titles are generated again, so the texts and the loaded record belong to
        // a title that is about to disappear.
        invoicing::TitleEditorTexts texts = *invoicing::CARREGA_MOVIEMNTO_CRECEBER_EDITANDO(db(), kCompany, opened);
        // Takes the part of the title's number before the first dash, such as 101 from 101-1, so
        // that the new titles get the same numbers as the old.
        const QString number = texts.titulo.section(u'-', 0, 0);

        // Values and dates repeat those of the scene. A comparison of contents alone could
        // therefore not tell the old titles from the new ones; only the key can.
        const std::vector<qint64> regenerated = finance::regenerateDocumentTitles(*database().openAnother(), author(),
            { finance::TitleDocumentKind::NotaFiscalSaida, scene.invoice }, titleBase(), number,
            { { 1, invoice_money::dec("25"), QDate(2024, 4, 10) }, { 2, invoice_money::dec("25"), QDate(2024, 5, 10) } });
        ASSERT_EQ(regenerated.size(), 2U);
        // If an old key were given to a new title, the save would find a row with the same
        // contents and overwrite it. New keys must therefore lie above the highest old one.
        EXPECT_GT(regenerated.front(), scene.titles.back()) << "a deleted title's key given again";
        // Taken after the second generation, because the new titles are what must remain
        // untouched.
        const QStringList left = state(scene);

        texts.valor = u"40,00"_s;
        EXPECT_EQ(testing_support::refusalOf<invoicing::StaleTitleError>(
                      [&] { invoicing::SALVAR_MOVIMENTO_CRECEBER(db(), author(), opened, texts); }),
            u"O Título não foi encontrado."_s);
        EXPECT_EQ(state(scene), left) << "the new titles as they were made";
    }
}

// Eight workstations saving a new invoice with the same proposed number at once.
class EightWorkstations : public invoicing_test::InvoiceHeaderFixture {};

// Extends the case of two workstations to real concurrency: the saves run in threads and compete
// for the same next number. None may fail, none may be refused, and together they must fill the
// range without gaps or duplicates.
TEST_F(EightWorkstations, SavingTheSameProposedInvoiceNumberStoreEightConsecutiveNumbers)
{
    constexpr int kWorkstations = 8;
    const qint64 owner = db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, { { u"RazaoSocial"_s, u"Dona"_s } });
    // A company of its own has 41 as its only number, so the eight results can be stated in
    // advance.
    const qint64 company = db().insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, { { u"ID_ENTIDADE"_s, owner } });
    storedInvoice(company, 41);
    invoicing::InvoiceHeader header = filledHeader(u"42"_s);
    header.proposedNumber = invoicing::InvoiceNumbering(db(), company).GERA_NOVO_COD_NF();
    ASSERT_EQ(header.proposedNumber, 42);

    // Each thread works on its own connection, opened here before any thread starts.
    std::vector<std::unique_ptr<platform::Database>> stations;
    for (int i = 0; i < kWorkstations; ++i)
        stations.push_back(m_database.openAnother());
    // Both vectors have their full size from the start and each thread writes only to its own
    // index, so no lock is needed. Growing them inside the threads would not be safe.
    std::vector<invoicing::InvoiceSaveOutcome> outcomes(kWorkstations);
    std::vector<QString> failures(kWorkstations);
    {
        std::vector<std::thread> threads;
        for (int i = 0; i < kWorkstations; ++i) {
            // The index is captured by value, because the loop goes on changing its variable while
            // the thread is running.
            threads.emplace_back([&, i] {
                try {
                    outcomes[i] = invoicing::InvoiceHeaderRecord(*stations[i], company).SALVAR_NF(0, header, m_stamp);
                } catch (const platform::DatabaseError& error) {
                    // An exception that leaves a thread ends the process, so a database error is
                    // kept as text and checked after the join.
                    failures[i] = error.userText();
                }
            });
        }
        // All threads are joined before their results are read, and before the vector goes out of
        // scope, since destroying a running thread ends the process.
        for (std::thread& t : threads)
            t.join();
    }
    std::vector<qint64> numbers;
    for (int i = 0; i < kWorkstations; ++i) {
        EXPECT_EQ(failures[i], QString());
        EXPECT_TRUE(outcomes[i].stored()) << outcomes[i].refusal.toStdString();
        // A save without a number counts as 0, which sorts to the front and makes the sequence
        // check below fail.
        numbers.push_back(outcomes[i].number.value_or(0));
    }
    // The threads finish in no fixed order, so it is the set of numbers that counts and not which
    // workstation got which.
    std::sort(numbers.begin(), numbers.end());
    // From 42 to 42 + 7 = 49, which also rules out duplicates.
    for (int i = 0; i < kWorkstations; ++i)
        EXPECT_EQ(numbers[i], 42 + i);
    // Counts the stored rows as well, because the numbers checked so far are only what the saves
    // reported.
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM NOTA_FISCAL_SAIDA WHERE ID_EMPRESA = ? AND NUMERO_NFe BETWEEN 42 AND 49"_s, { company })
                  .toInt(),
        kWorkstations);
}

} // namespace
