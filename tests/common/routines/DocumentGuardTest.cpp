/*
 * Checks the guard a write goes through when another workstation may have changed the same
 * document. A test inserts a row, describes it with a GuardedDocument and locks it inside an open
 * transaction; the GuardedRow that comes back holds either the columns asked for or a refusal text
 * for the user. The notCancelled callback adds a reason of its own to the general ones, deleted or
 * not found. One test runs two connections on two threads to show the wait on the lock, and
 * another compares the locked row with the values a window loaded earlier.
 */
#include "FullSchema.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include "common/DocumentGuard.h"
#include "common/LiveRows.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Transaction.h"
#include "platform/text/Decimal.h"

#include <thread>

namespace {

using namespace Qt::StringLiterals;
using common::GuardedDocument;

// Extra test run on the locked row: an empty string lets the document pass and any text becomes
// the refusal. It reads CANCELADA, so each call here that passes it also lists that column.
QString notCancelled(const platform::Row& invoice)
{
    return invoice.flag(u"CANCELADA"_s) ? u"A Nota Fiscal foi cancelada em outra estação."_s : QString();
}

// Googletest builds a new fixture object for each test, so m_database is also set up anew each
// time, from the full schema template.
class DocumentGuardTest : public testing::Test {
protected:
    platform::Database& db() { return m_database.db(); }
    qint64 add(const QString& table, const QString& key, const platform::ColumnValues& values) { return db().insert(table, key, values); }

    testing_support::TestDatabase m_database {testing_support::fullSchemaTemplate()};

    // OBS gets a marker text, so a test can tell that the locked row's columns were really read.
    qint64 addInvoice(qint64 company, bool deleted = false, bool cancelled = false)
    {
        return add(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s,
                   {{u"ID_EMPRESA"_s, company}, {u"EXCLUIDO"_s, deleted}, {u"CANCELADA"_s, cancelled}, {u"OBS"_s, u"qzv"_s}});
    }
    // The default company is the one the tests give to addInvoice; passing 3 for the same key
    // describes the row as seen from another company.
    static GuardedDocument invoice(qint64 id, qint64 company = 2)
    {
        return {u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, id, u"A Nota Fiscal"_s, company};
    }
};

TEST_F(DocumentGuardTest, TheLockedRowIsReadOrTheRefusalNamesWhatHappened)
{
    const qint64 live = addInvoice(2);
    struct Case {
        const char* what;
        GuardedDocument document;
        QString refusal;
    };
    // A row of another company gives the same text as a missing one, so the two cannot be told
    // apart from the message. The key live + 100 lies past the rows inserted here.
    const std::vector<Case> cases {
        {"live", invoice(live), {}},
        {"deleted", invoice(addInvoice(2, true)), u"A Nota Fiscal foi excluída em outra estação."_s},
        {"cancelled", invoice(addInvoice(2, false, true)), u"A Nota Fiscal foi cancelada em outra estação."_s},
        {"another company's", invoice(live, 3), u"A Nota Fiscal não foi encontrada."_s},
        {"missing", invoice(live + 100), u"A Nota Fiscal não foi encontrada."_s},
    };
    for (const Case& c : cases) {
        // The lock is only allowed inside a transaction. Nothing is written, so each case leaves
        // its own without a commit.
        platform::Transaction transaction(db());
        const common::GuardedRow guarded = common::lockLiveDocument(db(), c.document, {u"CANCELADA"_s, u"OBS"_s}, notCancelled);
        EXPECT_EQ(guarded.refusal, c.refusal) << c.what;
        EXPECT_EQ(static_cast<bool>(guarded), c.refusal.isEmpty()) << c.what;
        if (guarded) {
            EXPECT_EQ(guarded.row->text(u"OBS"_s), u"qzv"_s);
        } else {
            // The same refusals leave requireLiveDocument as a DocumentRefused exception, for
            // callers that have no use for a refused row.
            EXPECT_THROW((void)common::requireLiveDocument(db(), c.document, {u"CANCELADA"_s}, notCancelled), common::DocumentRefused)
                << c.what;
        }
    }
    // No company check (as for a table without ID_EMPRESA), and a masculine name.
    const qint64 order = add(u"PEDIDO_VENDA"_s, u"ID_PEDIDO_VENDA"_s, {{u"ID_EMPRESA"_s, 2}, {u"EXCLUIDO"_s, true}});
    platform::Transaction transaction(db());
    // The participle follows the article in the document's name: "O Pedido de Venda" gives
    // "excluído" where "A Nota Fiscal" gives "excluída".
    EXPECT_EQ(common::lockLiveDocument(db(), {u"PEDIDO_VENDA"_s, u"ID_PEDIDO_VENDA"_s, order, u"O Pedido de Venda"_s, std::nullopt}).refusal,
              u"O Pedido de Venda foi excluído em outra estação."_s);
}

TEST_F(DocumentGuardTest, AWriteThatChangedNoRowIsRefused)
{
    const GuardedDocument document = invoice(addInvoice(2, true));
    // A count above zero comes back as it is, so the call can be wrapped round a write without
    // losing the number of rows.
    EXPECT_EQ(common::requireChanged(2, document), 2);
    // The invoice is deleted, so updateLiveRows matches no row and returns 0, and requireChanged
    // then finds out why and throws. The catch block is there because the message is compared as
    // well as the type.
    try {
        (void)common::requireChanged(common::updateLiveRows(db(), common::LiveRows::byKey(document.table, document.keyColumn, document.key),
                                                            {{u"OBS"_s, u"wkr"_s}}),
                                     document);
        FAIL() << "no row changed, and no refusal";
    } catch (const common::DocumentRefused& refused) {
        EXPECT_EQ(refused.message(), u"A Nota Fiscal foi excluída em outra estação."_s);
    }
    // This overload takes the refusal text ready-made, where no GuardedDocument describes the row.
    EXPECT_THROW((void)common::requireChanged(0, u"A Duplicata foi baixada em outra estação."_s), common::DocumentRefused);
}

TEST_F(DocumentGuardTest, OutsideATransactionTheLockIsAUsageError)
{
    EXPECT_THROW((void)common::lockLiveDocument(db(), invoice(addInvoice(2))), platform::DatabaseError);
}

// Two workstations: the second waits on the locked row and then sees what the first stored.
TEST_F(DocumentGuardTest, TheSecondWorkstationWaitsAndFindsWhatTheFirstLeft)
{
    struct Case {
        const char* what;
        platform::ColumnValues firstWrites;
        QString refusal;
    };
    const std::vector<Case> cases {
        {"deleted", {{u"EXCLUIDO"_s, true}}, u"A Nota Fiscal foi excluída em outra estação."_s},
        {"cancelled", {{u"CANCELADA"_s, true}}, u"A Nota Fiscal foi cancelada em outra estação."_s},
        {"left live", {{u"OBS"_s, u"hbtpe"_s}}, {}},
    };
    for (const Case& c : cases) {
        const GuardedDocument document = invoice(addInvoice(2));
        auto first = m_database.openAnother();
        auto second = m_database.openAnother();
        // The second thread writes seen and failure, and this thread reads them only after join(),
        // so they need no lock of their own.
        common::GuardedRow seen;
        QString failure;
        {
            platform::Transaction held(*first);
            // A failed ASSERT returns from the test, which is harmless here because the thread has
            // not started. Once it runs, leaving before join() would destroy a joinable
            // std::thread and end the process, so the checks below use EXPECT.
            ASSERT_TRUE(common::lockLiveDocument(*first, document));
            std::thread other([&] {
                // An exception that left the thread function would end the whole process, so its
                // text is kept and checked after the join.
                try {
                    platform::Transaction transaction(*second);
                    seen = common::lockLiveDocument(*second, document, {u"OBS"_s, u"CANCELADA"_s}, notCancelled);
                    transaction.commit();
                } catch (const std::exception& error) {
                    failure = QString::fromUtf8(error.what());
                }
            });
            // Goes on only once the second connection is blocked on the row. Writing earlier could
            // let the first one commit before the second asks, and the test would then pass
            // without any wait.
            EXPECT_TRUE(m_database.waitForLockWaiter()) << c.what;
            EXPECT_EQ(first->update(document.table, document.keyColumn, document.key, c.firstWrites), 1);
            // The commit has to come before the join: the other thread is waiting for this lock,
            // and joining first would leave both waiting for ever.
            held.commit();
            other.join();
        }
        EXPECT_EQ(failure, QString()) << c.what;
        EXPECT_EQ(seen.refusal, c.refusal) << c.what;
        // Only the "left live" case gets here. The row was inserted with "qzv", so reading "hbtpe"
        // proves it was read after the wait, not before.
        if (seen) {
            EXPECT_EQ(seen.row->text(u"OBS"_s), u"hbtpe"_s) << "the row as the first workstation left it";
        }
    }
}

// What a window loaded of the row, compared on the locked row: any column it loaded that another
// workstation changed refuses, in whatever type the engine hands it back; columns it did not
// load, and a row saved back unchanged, do not.
TEST_F(DocumentGuardTest, ChangedMeanwhileAColumnTheWindowLoadedRefusesTheWrite)
{
    // Only these columns are compared, so the case that changes TT_VALOR_NOTA passes.
    // PLACA_VEICULO is not set by the insert below and starts as null for the "null to a value"
    // case.
    const QStringList loadedColumns {u"OBS"_s, u"PESO_BRUTO"_s, u"DATA_SAIDA"_s, u"ID_ENTIDADE_CLIENTE"_s, u"PLACA_VEICULO"_s};
    struct Case {
        const char* what;
        platform::ColumnValues meanwhile;
        bool refused;
    };
    // Values are compared, not the fact of a write: storing 12.5 over 12.5 passes, while 12.51
    // refuses. Text is compared with its case, so "Rq7 vbLM" differs from "Rq7 vbLm".
    const std::vector<Case> cases {
        {"nothing", {}, false},
        {"the same values written again", {{u"OBS"_s, u"Rq7 vbLm"_s}, {u"PESO_BRUTO"_s, QVariant::fromValue(*platform::Decimal::fromSql(u"12.5"_s))}}, false},
        {"a column not loaded", {{u"TT_VALOR_NOTA"_s, QVariant::fromValue(*platform::Decimal::fromSql(u"99.1"_s))}}, false},
        {"a text", {{u"OBS"_s, u"Rq7 vbLM"_s}}, true},
        {"a number", {{u"PESO_BRUTO"_s, QVariant::fromValue(*platform::Decimal::fromSql(u"12.51"_s))}}, true},
        {"a date", {{u"DATA_SAIDA"_s, QDate(2024, 3, 11)}}, true},
        {"a key", {{u"ID_ENTIDADE_CLIENTE"_s, 8}}, true},
        {"null to a value", {{u"PLACA_VEICULO"_s, u"QWX4B21"_s}}, true},
        {"a value to null", {{u"OBS"_s, QVariant()}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 id = add(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s,
                              {{u"ID_EMPRESA"_s, 2}, {u"EXCLUIDO"_s, false}, {u"CANCELADA"_s, false}, {u"OBS"_s, u"Rq7 vbLm"_s},
                               {u"PESO_BRUTO"_s, QVariant::fromValue(*platform::Decimal::fromSql(u"12.5"_s))},
                               {u"DATA_SAIDA"_s, QDate(2024, 3, 10)}, {u"ID_ENTIDADE_CLIENTE"_s, 7}});
        GuardedDocument document = invoice(id);
        // The window's copy has to be taken before the other change is written, or there would be
        // no difference to find.
        document.loaded = common::LoadedRecord::of(
            *db().selectOne(u"SELECT * FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, {id}), loadedColumns);
        ASSERT_FALSE(document.loaded.empty());
        if (!c.meanwhile.empty())
            db().update(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, id, c.meanwhile);

        platform::Transaction transaction(db());
        const common::GuardedRow guarded = common::lockLoadedRecord(db(), document, {u"CANCELADA"_s}, notCancelled);
        EXPECT_EQ(guarded.refusal, c.refused ? u"A Nota Fiscal foi alterada em outra estação."_s : QString());
        // Read again as stored now, it is what the next save compares.
        document.loaded = common::loadedRecord(db(), document, loadedColumns);
        // After the reload the lock passes in every case, also in those refused a moment ago. It
        // runs in the same transaction, which already holds the row.
        EXPECT_EQ(common::lockLoadedRecord(db(), document, {u"CANCELADA"_s}, notCancelled).refusal, QString());
    }
}

} // namespace
