// The maintenance record routines on both engines.
#include "FullSchema.h"
#include "MaintenanceTestData.h"
#include "TestDatabase.h"

#include "common/LiveRows.h"
#include "quality/MaintenanceRecords.h"
#include "quality/RecordRefusal.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using quality::MaintenanceFilter;
using quality::MaintenanceRecord;
using quality::RecordRefusal;

namespace {

struct RangeCase {
    QDate today;
    QDate from;
    QDate to;
};

class ImputDataTest : public ::testing::TestWithParam<RangeCase> {};

TEST_P(ImputDataTest, RunsFromTheFirstOfLastMonthToTheEndOfNextMonth)
{
    const quality::DateRange range = quality::IMPUT_DATA(GetParam().today);
    EXPECT_EQ(range.from, GetParam().from);
    EXPECT_EQ(range.to, GetParam().to);
}

// December's range ends in the next year and January's begins in the previous one. The end is the
// real last day of the month: from 31 March it is 30 April, from 31 January 2024 it is 29
// February, and in 2026 it is 28 February.
INSTANTIATE_TEST_SUITE_P(Ranges, ImputDataTest,
    ::testing::Values(RangeCase {QDate(2025, 12, 15), QDate(2025, 11, 1), QDate(2026, 1, 31)},
        RangeCase {QDate(2026, 3, 31), QDate(2026, 2, 1), QDate(2026, 4, 30)},
        RangeCase {QDate(2024, 1, 31), QDate(2023, 12, 1), QDate(2024, 2, 29)},
        RangeCase {QDate(2026, 1, 1), QDate(2025, 12, 1), QDate(2026, 2, 28)}));

// Also the base of MaintenanceFilterTest, so a change to these rows or helpers reaches the filter
// cases too.
class MaintenanceRecordsTest : public ::testing::Test {
protected:
    platform::Database& db() { return m_database.db(); }

    // A stored record is saved as its panel does, over what the panel loaded of it.
    qint64 save(qint64 empresa, qint64 id, MaintenanceRecord record)
    {
        // Fills in what the panel would have loaded, unless the test supplied it. When the record
        // can't be opened for this company, loaded stays empty and the save goes ahead, so that
        // its own refusal is what gets tested. The record is a copy, so the caller's is untouched.
        if (id != 0 && record.loaded.empty())
            if (const auto opened = quality::CARREGAR_MANUTENCAO_EDITANDO(db(), empresa, id))
                record.loaded = opened->loaded;
        return quality::SALVAR_MANUTENCAO(db(), quality_test::stamp(), empresa, id, record);
    }

    // The table name is joined into the statement because SQL can't bind names; pass fixed names
    // only. Deleted rows and other companies are counted too.
    qint64 count(const QString& table = u"R_MANUTENCAO"_s)
    {
        return db().scalar(u"SELECT COUNT(*) FROM "_s + table).toLongLong();
    }

    // Has to come before the rows below, whose initializers insert through it.
    testing_support::TestDatabase m_database {testing_support::fullSchemaTemplate()};
    qint64 m_valve = quality_test::addItem(db(), u"VALVULA ESFERA"_s, u"VE-01"_s);
    qint64 m_pump = quality_test::addItem(db(), u"BOMBA"_s, u"BO-02"_s);
    // The apostrophe and the accent make each test that uses this customer a check of quoting and
    // encoding as well.
    qint64 m_customer = quality_test::addPartner(db(), u"Cliente D'Ávila"_s);
};

TEST_F(MaintenanceRecordsTest, NewRecordIsTheCompanysWithCreationStampsNoCustomerAndNoDate)
{
    // The values are record number, product, customer and date; 0 stands for no customer and {}
    // for no date.
    const qint64 id = save(1, 0, {0, m_valve, 0, {}});

    const std::optional<platform::Row> row = db().selectOne(u"SELECT * FROM R_MANUTENCAO WHERE ID_MANUTENCAO = ?"_s, {id});
    ASSERT_TRUE(row);
    EXPECT_EQ(row->int64(u"ID_EMPRESA"_s), 1);
    EXPECT_EQ(row->int64(u"ID_ITEM"_s), m_valve);
    EXPECT_EQ(row->int64(u"ID_ENTIDADE"_s), 0);
    // No customer is stored as a real 0 and no date as NULL. Checking isNull apart keeps a NULL
    // that happens to read as 0 from passing.
    EXPECT_FALSE(row->isNull(u"ID_ENTIDADE"_s));
    EXPECT_TRUE(row->isNull(u"Data_Manutencao"_s));
    // The day comes from the stamp that the caller passes in, not from the clock.
    EXPECT_EQ(row->date(u"DATA_CADASTRO"_s), QDate(2026, 1, 10));
    EXPECT_EQ(row->text(u"USUARIO_CADASTRO"_s), u"demo"_s);
    EXPECT_EQ(row->text(u"USUARIO_ULT_ALT"_s), u"demo"_s);
    EXPECT_FALSE(row->flag(u"EXCLUIDO"_s));
}

TEST_F(MaintenanceRecordsTest, SavingAStoredRecordChangesItsDateOnlyAndAddsNoRow)
{
    const qint64 id = save(1, 0, {0, m_valve, m_customer, QDate(2026, 1, 15)});

    // Passes another product, no customer and a new date. Only the date may get through, so the
    // product and customer read back below must be the first ones.
    EXPECT_EQ(save(1, id, {id, m_pump, 0, QDate(2026, 2, 1)}), id);
    EXPECT_EQ(count(), 1);
    const std::optional<MaintenanceRecord> stored = quality::CARREGAR_MANUTENCAO_EDITANDO(db(), 1, id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->ID_ITEM, m_valve);
    EXPECT_EQ(stored->ID_ENTIDADE, m_customer);
    EXPECT_EQ(stored->Data_Manutencao, QDate(2026, 2, 1));

    // An empty date is a change like any other: it clears the stored one instead of leaving it.
    save(1, id, {id, m_valve, m_customer, {}});
    EXPECT_FALSE(quality::CARREGAR_MANUTENCAO_EDITANDO(db(), 1, id)->Data_Manutencao.isValid());
}

TEST_F(MaintenanceRecordsTest, RefusesAWriteWithoutProductOrToAnotherCompanysRecord)
{
    // Product 0 means that none was chosen, and the count below shows that the refusal came
    // without leaving a row.
    EXPECT_THROW(save(1, 0, {0, 0, m_customer, {}}), RecordRefusal);
    EXPECT_EQ(count(), 0);

    const qint64 theirs = save(2, 0, {0, m_valve, 0, QDate(2026, 1, 15)});
    try {
        // Company 1 uses a record number that does exist, but under company 2. It gets the same
        // message as for a record that is not there.
        save(1, theirs, {theirs, m_valve, 0, QDate(2026, 3, 1)});
        FAIL() << "another company's record was written";
    } catch (const RecordRefusal& refusal) {
        EXPECT_EQ(refusal.message(), QString::fromUtf8(quality::kRecordNotFoundMessage));
    }
    // Read as company 2, the record still has its January date; read as company 1, it is not found
    // at all.
    EXPECT_EQ(quality::CARREGAR_MANUTENCAO_EDITANDO(db(), 2, theirs)->Data_Manutencao, QDate(2026, 1, 15));
    EXPECT_FALSE(quality::CARREGAR_MANUTENCAO_EDITANDO(db(), 1, theirs));
}

// A record open on this workstation while another one deletes it: the save is refused and
// the row stays as the deletion left it.
TEST_F(MaintenanceRecordsTest, ARecordDeletedByAnotherWorkstationBeforeTheSaveIsNotWritten)
{
    const qint64 id = save(1, 0, {0, m_valve, m_customer, QDate(2026, 1, 15)});
    {
        // A second connection to the same database plays the other workstation. It goes out of
        // scope at the end of the block, before the save.
        auto other = m_database.openAnother();
        // The result is the number of rows marked, so the 1 confirms that the deletion really took
        // place before the save is tried.
        ASSERT_EQ(common::softDelete(*other, common::LiveRows::byKey(u"R_MANUTENCAO"_s, u"ID_MANUTENCAO"_s, id),
                      {QDate(2026, 1, 20), QTime(11, 5), u"vQe"_s}),
            1);
    }
    try {
        save(1, id, {id, m_valve, m_customer, QDate(2026, 3, 9)});
        FAIL() << "a deleted record was written";
    } catch (const RecordRefusal& refusal) {
        EXPECT_EQ(refusal.message(), QString::fromUtf8(quality::kRecordNotFoundMessage));
    }
    const auto row = db().selectOne(u"SELECT Data_Manutencao, EXCLUIDO, USUARIO_ULT_ALT FROM R_MANUTENCAO WHERE ID_MANUTENCAO = ?"_s, {id});
    EXPECT_EQ(row->date(u"Data_Manutencao"_s), QDate(2026, 1, 15));
    EXPECT_TRUE(row->flag(u"EXCLUIDO"_s));
    // A save that had got through would have put "demo" here, so "vQe" shows that not even the
    // change stamp was written.
    EXPECT_EQ(row->text(u"USUARIO_ULT_ALT"_s), u"vQe"_s);
    // The refused save must not have fallen back to adding a new record either.
    EXPECT_EQ(count(), 1);
}

TEST_F(MaintenanceRecordsTest, ListsOnlyTheCompanysLiveRecordsWithTheirNames)
{
    const qint64 mine = save(1, 0, {0, m_valve, m_customer, QDate(2026, 1, 15)});
    const qint64 bare = save(1, 0, {0, m_pump, 0, {}});
    const qint64 gone = save(1, 0, {0, m_valve, 0, QDate(2026, 1, 15)});
    // Flags the row directly, so the test depends on no deletion routine.
    db().execute(u"UPDATE R_MANUTENCAO SET EXCLUIDO = ? WHERE ID_MANUTENCAO = ?"_s, {true, gone});
    save(2, 0, {0, m_valve, 0, QDate(2026, 1, 15)});

    // An empty filter has no product and no dates, so what is left out here is left out because of
    // the company or the deletion flag.
    const auto rows = quality::CARREGA_LISTVIEW_MANUTENCOES(db(), 1, {});
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(rows[0].ID_MANUTENCAO, mine);
    EXPECT_EQ(rows[0].ID_EMPRESA, 1);
    EXPECT_EQ(rows[0].DESCRI_EXT_ITEM, u"VALVULA ESFERA"_s);
    EXPECT_EQ(rows[0].COD_EXT_ITEM, u"VE-01"_s);
    EXPECT_EQ(rows[0].RazaoSocial, u"Cliente D'Ávila"_s);
    EXPECT_EQ(rows[0].Data_Manutencao, QDate(2026, 1, 15));
    EXPECT_EQ(rows[1].ID_MANUTENCAO, bare);
    // The record without a customer must still be listed, with an empty name; a query that
    // demanded a matching partner would lose it.
    EXPECT_TRUE(rows[1].RazaoSocial.isEmpty());
    EXPECT_FALSE(rows[1].Data_Manutencao.isValid());
}

struct FilterCase {
    // Becomes part of the test's name, so each must be unique and made of letters, digits or
    // underscores.
    const char* name;
    // A flag and not a key, because the cases are built before any fixture has inserted the
    // product.
    bool byValve;
    QDate from;
    QDate to;
    std::vector<int> expected; // indexes into the records made below
};

class MaintenanceFilterTest : public MaintenanceRecordsTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(MaintenanceFilterTest, FiltersByProductAndByAWholeRange)
{
    // Values in a braced list are evaluated from left to right, so the position here equals the
    // order of creation, and the cases can refer to records by index.
    const std::vector<qint64> ids {
        save(1, 0, {0, m_valve, 0, QDate(2026, 1, 1)}),
        save(1, 0, {0, m_pump, 0, QDate(2026, 1, 31)}),
        save(1, 0, {0, m_valve, 0, QDate(2026, 2, 1)}),
        save(1, 0, {0, m_valve, 0, {}}),
    };
    const FilterCase& c = GetParam();
    std::vector<qint64> expected;
    for (int i : c.expected)
        expected.push_back(ids[i]);

    std::vector<qint64> listed;
    // Product 0 means no filter by product. The listing is compared in order, so it must follow
    // the order of creation.
    for (const auto& row : quality::CARREGA_LISTVIEW_MANUTENCOES(db(), 1, {c.byValve ? m_valve : 0, c.from, c.to}))
        listed.push_back(row.ID_MANUTENCAO);
    EXPECT_EQ(listed, expected);
}

// From 1 to 31 January both end days count, giving records 0 and 1, and the undated one drops out.
// With only one end given the range is ignored, so even the undated record appears. Valve plus 15
// January to 28 February leaves record 2 alone, since record 0 is too early and record 1 is the
// pump.
INSTANTIATE_TEST_SUITE_P(Filters, MaintenanceFilterTest,
    ::testing::Values(FilterCase {"none", false, {}, {}, {0, 1, 2, 3}},
        FilterCase {"inclusiveRange", false, QDate(2026, 1, 1), QDate(2026, 1, 31), {0, 1}},
        FilterCase {"startOnly", false, QDate(2026, 1, 2), {}, {0, 1, 2, 3}},
        FilterCase {"endOnly", false, {}, QDate(2026, 1, 2), {0, 1, 2, 3}},
        FilterCase {"product", true, {}, {}, {0, 2, 3}},
        FilterCase {"productAndRange", true, QDate(2026, 1, 15), QDate(2026, 2, 28), {2}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
