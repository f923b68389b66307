#include "TestDatabase.h"

#include "finance/TitleList.h"
#include "finance/schema/FinanceSchema.h"
#include "platform/data/SchemaMigrator.h"
#include "platform/data/SchemaWriter.h"
#include "platform/text/Decimal.h"
#include "schema/SchemaCatalog.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace Qt::StringLiterals;
using finance::TitleListFilter;
using finance::TitleListStatus;

const QString kNarrowIndex = u"IX_C_PAGAR_RECEBER_ID_EMPRESA_EXCLUIDO_Data_Vencimento"_s;

// The index the list reads, under its declared name.
QString listIndex()
{
    for (const platform::TableDef& table : finance::financeTables()) {
        if (table.name() != u"C_PAGAR_RECEBER"_s)
            continue;
        for (const platform::IndexDef& index : table.indexes()) {
            if (index.columns.size() > 3 && index.columns.mid(0, 3) == QStringList { u"ID_EMPRESA"_s, u"EXCLUIDO"_s, u"Data_Vencimento"_s })
                return index.name;
        }
    }
    return {};
}

// What the list shows for a filter: its count, its totals and every line's key in order.
struct Listed {
    qint64 count = 0;
    platform::Decimal receber;
    platform::Decimal pagar;
    std::vector<qint64> keys;

    bool operator==(const Listed&) const = default;
};

class TitleListIndex : public ::testing::Test {
protected:
    platform::Database& db() { return m_database.db(); }

    bool indexExists(const QString& name)
    {
        if (db().engine() == platform::Engine::Sqlite)
            return db().scalar(u"SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND upper(name) = ?"_s, { name.toUpper() }).toInt()
                > 0;
        return db().scalar(u"SELECT COUNT(*) FROM pg_indexes WHERE schemaname = current_schema() AND upper(indexname) = ?"_s,
                       { name.toUpper() })
                   .toInt()
            > 0;
    }

    // Titles of two companies, of both kinds (one flagged both ways), live, cancelled and deleted,
    // settled and open, on days that repeat so that the key orders titles of one day.
    void addTitles()
    {
        const QDate start(2024, 1, 1);
        for (int i = 0; i < 60; ++i) {
            const bool receivable = i % 3 != 0;
            const auto balance = platform::Decimal::fromCents(i % 7 == 0 ? 0 : 1000 + i * 137);
            db().insert(u"C_PAGAR_RECEBER"_s, u"ID_C_PAGAR_RECEBER"_s,
                { { u"ID_EMPRESA"_s, i % 10 == 9 ? 2 : 1 }, { u"C_RECEBER"_s, receivable }, { u"C_PAGAR"_s, !receivable || i % 11 == 0 },
                    { u"Titulo"_s, u"%1-1"_s.arg(i) }, { u"Data_Vencimento"_s, start.addDays(i % 9) },
                    { u"Data_Vencimento_Inicial"_s, start.addDays(i % 9) }, { u"Valor"_s, QVariant::fromValue(balance) },
                    { u"Valor_Final"_s, QVariant::fromValue(balance) }, { u"Valor_Saldo"_s, QVariant::fromValue(balance) },
                    { u"CANCELADA"_s, i % 13 == 0 }, { u"EXCLUIDO"_s, i % 17 == 0 } });
        }
    }

    // The count and the totals, read apart from the lines, agree with them: every listed line
    // counted, the balances of those not cancelled summed by kind.
    Listed listed(const TitleListFilter& filter)
    {
        Listed result;
        result.count = finance::countTitleList(db(), filter);
        const finance::TitleListTotals totals = finance::titleListTotals(db(), filter);
        result.receber = totals.receber;
        result.pagar = totals.pagar;
        platform::Decimal receber;
        platform::Decimal pagar;
        for (const finance::TitleListLine& line : finance::titleListPage(db(), filter, 0, 1000)) {
            result.keys.push_back(line.id);
            if (line.cancelada)
                continue;
            if (line.receber)
                receber += line.valorSaldo;
            else if (line.pagar)
                pagar += line.valorSaldo;
        }
        EXPECT_EQ(result.count, qint64(result.keys.size()));
        EXPECT_TRUE(result.receber == receber) << "receivables " << result.receber.toSql().toStdString() << ", lines "
                                               << receber.toSql().toStdString();
        EXPECT_TRUE(result.pagar == pagar) << "payables " << result.pagar.toSql().toStdString() << ", lines "
                                           << pagar.toSql().toStdString();
        return result;
    }

    std::vector<TitleListFilter> filters()
    {
        std::vector<TitleListFilter> all;
        for (const TitleListStatus status :
            { TitleListStatus::Todos, TitleListStatus::ABaixar, TitleListStatus::Baixados, TitleListStatus::Atrasados }) {
            for (const auto& [pagar, receber] : { std::pair { true, true }, { true, false }, { false, true } }) {
                TitleListFilter filter;
                filter.company = 1;
                filter.status = status;
                filter.pagar = pagar;
                filter.receber = receber;
                filter.serverDate = QDate(2024, 1, 5);
                all.push_back(filter);
                filter.from = QDate(2024, 1, 3);
                filter.to = QDate(2024, 1, 6);
                all.push_back(filter);
            }
        }
        return all;
    }

    testing_support::TestDatabase m_database;
};

// A database made with the narrow index of company, deletion flag and due date gets the list's
// index in its place at its next start, and lists the same titles, counts and totals.
TEST_F(TitleListIndex, AnOlderDatabaseGetsTheListsIndexAndListsTheSameTitles)
{
    const QString wide = listIndex();
    ASSERT_FALSE(wide.isEmpty());
    platform::SchemaMigrator(db(), schema::allSchemaSteps()).migrate(11);
    platform::SchemaWriter writer(db());
    writer.dropIndex(wide);
    writer.createIndex(u"C_PAGAR_RECEBER"_s, { kNarrowIndex, { u"ID_EMPRESA"_s, u"EXCLUIDO"_s, u"Data_Vencimento"_s } });
    addTitles();
    std::vector<Listed> before;
    for (const TitleListFilter& filter : filters())
        before.push_back(listed(filter));
    ASSERT_GT(before.front().count, 0);

    platform::SchemaMigrator upgrade(db(), schema::allSchemaSteps());
    EXPECT_EQ(upgrade.migrate(), upgrade.latestVersion() - 11);

    EXPECT_TRUE(indexExists(wide));
    EXPECT_FALSE(indexExists(kNarrowIndex));
    const std::vector<TitleListFilter> all = filters();
    for (std::size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(listed(all[i]), before[i]) << "filter " << i;
}

// A new database holds the list's index alone, never the narrow one beside it.
TEST_F(TitleListIndex, ANewDatabaseHoldsTheListsIndexOnly)
{
    platform::SchemaMigrator(db(), schema::allSchemaSteps()).migrate();
    EXPECT_TRUE(indexExists(listIndex()));
    EXPECT_FALSE(indexExists(kNarrowIndex));
}

} // namespace
