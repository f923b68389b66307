// Tracker ids and their movements on a throwaway database, on both engines.
#include "FaultInjection.h"
#include "FullSchema.h"
#include "TestDatabase.h"
#include "ChangedMeanwhile.h"

#include "common/AuditStamp.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Transaction.h"
#include "sales/Trackers.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QTime>

#include <set>
#include <thread>

using platform::Database;
using platform::DatabaseError;
using platform::Decimal;
using namespace Qt::StringLiterals;

namespace {

// Each test gets a database of its own, so tracker keys start at 1 and the tests can count rows
// and predict keys.
class TrackersTest : public ::testing::Test {
protected:
    Database& db() { return m_database.db(); }

    // Creates a tracker with its automatic description and then replaces that through the normal
    // save. What was loaded is read right before the save, so it can't be refused as stale.
    qint64 tracker(const QString& description, bool deleted = false)
    {
        const qint64 id = sales::CRIAR_ID_RASTREIO_AUTOMATICAMENTE(db(), m_stamp);
        sales::SALVAR_RASTREIO(db(), m_stamp, id, description, sales::loadTracker(db(), id)->loaded);
        if (deleted) {
            EXPECT_TRUE(sales::EXCLUINDO_RASTREIO(db(), m_stamp, id));
        }
        return id;
    }

    // The column name is put into the text because identifiers can't be bound; it must come from
    // the test itself. The key is bound.
    QVariant column(qint64 movement, const QString& name)
    {
        return db().scalar(u"SELECT %1 FROM RASTREIO_MOVIMENTOS WHERE ID_RASTREIO_MOVIMENTO = ?"_s.arg(name), { movement });
    }

    qint64 count(const QString& sql, const QVariantList& params = {}) { return db().scalar(sql, params).toLongLong(); }

    // The conversion gives either a movement or a message. The EXPECT records a wrong result but
    // goes on, and std::get then throws, which ends the test.
    sales::TrackerMovement movement(const sales::TrackerMovementTexts& texts)
    {
        const auto parsed = sales::trackerMovementFromTexts(texts);
        EXPECT_TRUE(std::holds_alternative<sales::TrackerMovement>(parsed));
        return std::get<sales::TrackerMovement>(parsed);
    }

    testing_support::TestDatabase m_database { testing_support::fullSchemaTemplate() };
    // A fixed date keeps the automatic descriptions predictable, as they begin with it.
    common::AuditStamp m_stamp { QDate(2024, 3, 15), QTime(14, 5), u"demo"_s };
};

TEST_F(TrackersTest, AutomaticDescriptionCarriesTheDateAndTheNewRowsKey)
{
    const qint64 first = sales::CRIAR_ID_RASTREIO_AUTOMATICAMENTE(db(), m_stamp);
    EXPECT_EQ(first, 1);
    // The description is the stamp's date, the word RASTREIO and the row's own key: day 2024-03-15
    // and key 1 give "2024-03-15-RASTREIO-1".
    EXPECT_EQ(sales::CARREGA_RASTREIO_EDITANDO(db(), first), u"2024-03-15-RASTREIO-1"_s);
    const auto row = db().selectOne(u"SELECT * FROM RASTREIO WHERE ID_RASTREIO = ?"_s, { first });
    ASSERT_TRUE(row);
    EXPECT_EQ(row->date(u"DATA_CADASTRO"_s), QDate(2024, 3, 15));
    EXPECT_EQ(row->text(u"USUARIO_CADASTRO"_s), u"demo"_s);
    // Creating a tracker fills the last-change user as well as the creating one.
    EXPECT_EQ(row->text(u"USUARIO_ULT_ALT"_s), u"demo"_s);
    EXPECT_FALSE(row->flag(u"EXCLUIDO"_s));
}

TEST_F(TrackersTest, DeletedRowsStillCountForTheNextNumber)
{
    // Forty automatic trackers and the deleted one make 41 keys. The next must be 42; numbering
    // from live rows would give 41 again and repeat a number.
    for (int i = 0; i < 40; ++i)
        (void)sales::CRIAR_ID_RASTREIO_AUTOMATICAMENTE(db(), m_stamp);
    const qint64 last = tracker(u"ULTIMO"_s, true);
    ASSERT_EQ(last, 41);
    const qint64 next = sales::CRIAR_ID_RASTREIO_AUTOMATICAMENTE(db(), m_stamp);
    EXPECT_EQ(sales::CARREGA_RASTREIO_EDITANDO(db(), next), u"2024-03-15-RASTREIO-42"_s);
}

TEST_F(TrackersTest, AfterARolledBackInsertTheDescriptionNamesTheRowItWasWrittenTo)
{
    (void)sales::CRIAR_ID_RASTREIO_AUTOMATICAMENTE(db(), m_stamp);
    {
        // Nothing commits this transaction, so leaving the block undoes the insert, although the
        // key may already be spent.
        platform::Transaction abandoned(db());
        (void)db().insert(u"RASTREIO"_s, u"ID_RASTREIO"_s, m_stamp.columns(common::AuditWrite::Insert));
    } // rolled back; PostgreSQL keeps the key it handed out
    const qint64 id = sales::CRIAR_ID_RASTREIO_AUTOMATICAMENTE(db(), m_stamp);
    // The expectation is built from the returned id because the engines may differ: after key 1
    // and the abandoned 2, PostgreSQL goes on with 3, while an engine that reuses keys gives 2.
    EXPECT_EQ(sales::CARREGA_RASTREIO_EDITANDO(db(), id), sales::automaticTrackerDescription(m_stamp.date, id));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM RASTREIO"_s), 2);
}

// The description contains the row's key, which isn't known before the insert. Two creators at
// once must therefore each end up with the key of their own row.
TEST_F(TrackersTest, TwoWorkstationsCreatingAtOnceNeverShareADescription)
{
    constexpr int kEach = 15;
    // Runs in a thread, on a connection opened there. A DatabaseError is turned into text, since
    // an exception leaving a thread would end the whole program.
    auto create = [this](std::vector<qint64>& keys, QString& failure) {
        try {
            auto connection = m_database.openAnother();
            for (int i = 0; i < kEach; ++i)
                keys.push_back(sales::CRIAR_ID_RASTREIO_AUTOMATICAMENTE(*connection, m_stamp));
        } catch (const DatabaseError& error) {
            failure = error.userText();
        }
    };
    std::vector<qint64> firstKeys;
    std::vector<qint64> secondKeys;
    QString firstFailure;
    QString secondFailure;
    // std::thread copies its arguments, so std::ref is needed for the results to reach these
    // variables. Each thread has its own pair, which makes a lock unnecessary.
    std::thread first(create, std::ref(firstKeys), std::ref(firstFailure));
    std::thread second(create, std::ref(secondKeys), std::ref(secondFailure));
    first.join();
    second.join();
    // Checked after both joins; an error in one thread would also leave fewer than 15 rows from
    // it.
    EXPECT_EQ(firstFailure, QString());
    EXPECT_EQ(secondFailure, QString());
    std::set<QString> descriptions;
    for (const auto& row : sales::CARREGA_LISTVIEW_RASTREIO(db())) {
        EXPECT_EQ(row.DESCRICAO_RASTREIO, sales::automaticTrackerDescription(m_stamp.date, row.ID_RASTREIO));
        descriptions.insert(row.DESCRICAO_RASTREIO);
    }
    // A set drops duplicates, so 30 entries from two runs of 15 prove that no description was used
    // twice.
    EXPECT_EQ(descriptions.size(), 2u * kEach);
}

TEST_F(TrackersTest, DescriptionIsStoredAsTypedAndEmptyAsNull)
{
    const qint64 id = sales::CRIAR_ID_RASTREIO_AUTOMATICAMENTE(db(), m_stamp);
    // Quotes and SQL in the text have to stay plain text: it must read back unchanged, and the
    // table it names must still exist.
    const QString hostile = u"D'Ávila'; DROP TABLE VALES; --"_s;
    sales::SALVAR_RASTREIO(db(), m_stamp, id, hostile, sales::loadTracker(db(), id)->loaded);
    EXPECT_EQ(sales::CARREGA_RASTREIO_EDITANDO(db(), id), hostile);
    EXPECT_TRUE(db().tableExists(u"VALES"_s));
    // Leading and trailing spaces are kept; the save doesn't trim.
    sales::SALVAR_RASTREIO(db(), m_stamp, id, u" com brancos "_s, sales::loadTracker(db(), id)->loaded);
    EXPECT_EQ(sales::CARREGA_RASTREIO_EDITANDO(db(), id), u" com brancos "_s);
    // An empty description is stored as NULL but reads back as an empty string, while an unknown
    // key gives nullopt. Callers can thus tell a blank tracker from a missing one.
    sales::SALVAR_RASTREIO(db(), m_stamp, id, QString(), sales::loadTracker(db(), id)->loaded);
    EXPECT_TRUE(db().scalar(u"SELECT DESCRICAO_RASTREIO FROM RASTREIO WHERE ID_RASTREIO = ?"_s, { id }).isNull());
    EXPECT_EQ(sales::CARREGA_RASTREIO_EDITANDO(db(), id), QString());
    EXPECT_EQ(sales::CARREGA_RASTREIO_EDITANDO(db(), id + 100), std::nullopt);
}

TEST_F(TrackersTest, DeletedTrackerIsNeitherListedCountedNorWritten)
{
    const qint64 kept = tracker(u"FICA"_s);
    const qint64 gone = tracker(u"SAI"_s);
    // The first delete succeeds; the second finds the tracker already deleted and returns false
    // without an error.
    EXPECT_TRUE(sales::EXCLUINDO_RASTREIO(db(), m_stamp, gone));
    EXPECT_FALSE(sales::EXCLUINDO_RASTREIO(db(), m_stamp, gone));
    EXPECT_EQ(sales::countLiveTrackers(db()), 1);
    const auto rows = sales::CARREGA_LISTVIEW_RASTREIO(db());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].ID_RASTREIO, kept);

    // What was loaded is read after the deletion, so it is up to date and the refusal comes from
    // the deleted state itself.
    EXPECT_EQ(testing_support::refusalOf<common::DocumentRefused>(
                  [&] { sales::SALVAR_RASTREIO(db(), m_stamp, gone, u"NOVO"_s, sales::loadTracker(db(), gone)->loaded); }),
        u"O Rastreio foi excluído em outra estação."_s);
    // Loading by key still finds a deleted tracker, which shows here that its old description was
    // not overwritten.
    EXPECT_EQ(sales::CARREGA_RASTREIO_EDITANDO(db(), gone), u"SAI"_s);
    // Adding a movement to a deleted tracker throws, and the count below checks that no row was
    // left behind.
    EXPECT_THROW((void)sales::SALVAR_RASTREIO_MOVIEMNTOS(db(), m_stamp, gone, {}), DatabaseError);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM RASTREIO_MOVIMENTOS"_s), 0);
}

TEST_F(TrackersTest, ListIsNewestFirstAndTheLimitKeepsTheNewest)
{
    std::vector<qint64> ids;
    // The trackers share one stamp, so the date can't order them. The newest is the one created
    // last.
    for (int i = 0; i < 31; ++i)
        ids.push_back(tracker(u"R%1"_s.arg(i)));
    (void)tracker(u"EXCLUIDO"_s, true);
    // Of 31 live trackers the limit drops the oldest, ids[0], so the list runs from ids[30] down
    // to ids[1]. The deleted one is newer than all of them and must not take a place.
    const auto limited = sales::CARREGA_LISTVIEW_RASTREIO(db(), 30);
    ASSERT_EQ(limited.size(), 30u);
    EXPECT_EQ(limited.front().ID_RASTREIO, ids.back());
    EXPECT_EQ(limited.back().ID_RASTREIO, ids[1]);
    // Zero or a negative limit means no limit: all 31 live trackers are listed.
    for (const qint64 limit : { 0, -3 })
        EXPECT_EQ(sales::CARREGA_LISTVIEW_RASTREIO(db(), limit).size(), 31u) << limit;
    EXPECT_EQ(sales::countLiveTrackers(db()), 31);
}

TEST_F(TrackersTest, EmptyMovementStoresZerosAndNulls)
{
    const qint64 id = tracker(u"R"_s);
    // Blank boxes end up differently by kind: the order keys and the invoice value become 0, the
    // invoice text and the dates NULL.
    const qint64 m = sales::SALVAR_RASTREIO_MOVIEMNTOS(db(), m_stamp, id, movement({}));
    EXPECT_EQ(column(m, u"ID_PEDIDO_VENDA"_s).toLongLong(), 0);
    EXPECT_EQ(column(m, u"ID_PEDIDO_COMPRA"_s).toLongLong(), 0);
    EXPECT_TRUE(column(m, u"INVOICE"_s).isNull());
    EXPECT_TRUE(column(m, u"DATA_INVOICE"_s).isNull());
    EXPECT_EQ(Decimal::fromVariant(column(m, u"VALOR_INVOICE"_s)), Decimal());
    EXPECT_TRUE(column(m, u"DATA_PREVISAO_CHEGADA"_s).isNull());
    EXPECT_EQ(column(m, u"USUARIO_CADASTRO"_s).toString(), u"demo"_s);
    EXPECT_FALSE(db().selectOne(u"SELECT EXCLUIDO FROM RASTREIO_MOVIMENTOS WHERE ID_RASTREIO_MOVIMENTO = ?"_s, { m })->flag(u"EXCLUIDO"_s));
}

TEST_F(TrackersTest, MovementsListTheirValuesAsTheMaskShowsThem)
{
    const qint64 id = tracker(u"R"_s);
    const qint64 other = tracker(u"OUTRO"_s);
    // The listed form has at least four digits before the comma, with a point between thousands,
    // and two after it: "56,7" becomes "0.056,70" and a blank box "0.000,00".
    const struct {
        const char16_t* value;
        const char16_t* listed;
    } cases[] = { { u"56,7", u"0.056,70" }, { u"1234,5", u"1.234,50" }, { u"1.234.567,89", u"1.234.567,89" }, { u"", u"0.000,00" } };
    for (const auto& c : cases) {
        sales::TrackerMovementTexts texts;
        texts.idPedidoVenda = 7;
        texts.invoice = u"INV-1"_s;
        // A leap day, so a valid 29 February has to be accepted. The arrival date further down has
        // spaces around it, which must not end up in the list.
        texts.dataInvoice = u"29/02/2024"_s;
        texts.valorInvoice = QString::fromUtf16(c.value);
        texts.dataPrevisaoChegada = u" 01/04/2024 "_s;
        (void)sales::SALVAR_RASTREIO_MOVIEMNTOS(db(), m_stamp, id, movement(texts));
    }
    (void)sales::SALVAR_RASTREIO_MOVIEMNTOS(db(), m_stamp, other, movement({}));
    // The other tracker has a movement too, so a list that ignored the tracker's key would have
    // five rows instead of four.
    const auto rows = sales::CARREGA_LISTVIEW_RASTREIO_MOVIMENTOS(db(), id);
    ASSERT_EQ(rows.size(), std::size(cases));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Rows are matched to the cases by position, which relies on the list keeping the order of
        // entry.
        EXPECT_EQ(rows[i].VALOR_INVOICE, QString::fromUtf16(cases[i].listed));
        EXPECT_EQ(rows[i].ID_RASTREIO, id);
        EXPECT_EQ(rows[i].ID_PEDIDO_VENDA, u"7"_s);
        // The purchase order was left unset, so its stored 0 is listed as the text "0".
        EXPECT_EQ(rows[i].ID_PEDIDO_COMPRA, u"0"_s);
        EXPECT_EQ(rows[i].INVOICE, u"INV-1"_s);
        EXPECT_EQ(rows[i].DATA_INVOICE, u"29/02/2024"_s);
        EXPECT_EQ(rows[i].DATA_PREVISAO_CHEGADA, u"01/04/2024"_s);
    }
}

TEST_F(TrackersTest, MovementBoxesThatAreNotDatesOrNumbersAreRefusedByName)
{
    // The texts are given by position, with one bad box in each case: a day February doesn't have,
    // a date starting with the year, a number with a letter, and a day 32.
    const struct {
        sales::TrackerMovementTexts texts;
        const char16_t* message;
    } cases[] = {
        { { 0, 0, {}, u"31/02/2024"_s, {}, {} }, u"Adicione uma data do tipo DD/MM/AAAA no campo Data Invoice." },
        { { 0, 0, {}, u"2024-02-01"_s, {}, {} }, u"Adicione uma data do tipo DD/MM/AAAA no campo Data Invoice." },
        { { 0, 0, {}, {}, u"12a"_s, {} }, u"Digite apenas números no campo Valor Invoice." },
        { { 0, 0, {}, {}, {}, u"32/01/2024"_s }, u"Adicione uma data do tipo DD/MM/AAAA no campo Data Previsão Chegada." },
    };
    for (const auto& c : cases) {
        const auto parsed = sales::trackerMovementFromTexts(c.texts);
        // An ASSERT, because std::get on the next line would throw if the texts had been accepted.
        ASSERT_TRUE(std::holds_alternative<QString>(parsed));
        EXPECT_EQ(std::get<QString>(parsed), QString::fromUtf16(c.message));
    }
}

TEST_F(TrackersTest, FailedDescriptionWriteLeavesNoTrackerBehind)
{
    // Creating a tracker inserts the row and then writes the description with an UPDATE, as the
    // key is needed first. Failing just the UPDATE hits the moment when the row exists without its
    // description.
    testing_support::failWritesOf(db(), u"RASTREIO"_s, u"UPDATE"_s);
    EXPECT_THROW((void)sales::CRIAR_ID_RASTREIO_AUTOMATICAMENTE(db(), m_stamp), DatabaseError);
    testing_support::stopFailingWritesOf(db(), u"RASTREIO"_s);
    // Zero rows shows that the insert was undone together with the failed update.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM RASTREIO"_s), 0);
}

} // namespace
