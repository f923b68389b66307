#include "TestDatabase.h"

#include "common/OrderedMatches.h"
#include "common/TextSearch.h"
#include "items/ItemSearchQuery.h"
#include "partners/PartnerRepository.h"
#include "platform/data/SchemaMigrator.h"
#include "platform/data/TableDef.h"
#include "platform/data/Transaction.h"
#include "schema/SchemaCatalog.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <random>
#include <vector>

namespace {

using namespace Qt::StringLiterals;

// The keys a plain statement finds for the text in the column, in the column's order: what every
// walk, index and screen of a search must give back.
QList<qint64> plainSearchKeys(platform::Database& db, const QString& table, const QString& key,
    const QString& column, const QString& text, common::MatchAt at, bool descending = false)
{
    const common::TextSearch match = common::textSearch(db.dialect(), table, column, text, at);
    const QString direction = descending ? u" DESC"_s : QString();
    QList<qint64> keys;
    platform::Query q = db.select(u"SELECT %1 FROM %2 WHERE EXCLUIDO = FALSE AND %3 ORDER BY %4%5, %1%5"_s.arg(
                                      key, table, match.sql, column, direction),
        {match.pattern});
    while (q.next())
        keys << q.int64At(0);
    return keys;
}

class SearchIndexes : public ::testing::Test {
protected:
    platform::Database& db() { return m_database.db(); }

    // The definitions of the table's indexes on PostgreSQL, by name in upper case.
    QStringList indexDefinitions(const QString& table)
    {
        QStringList definitions;
        platform::Query q = db().select(
            u"SELECT upper(indexname) || ' ' || indexdef FROM pg_indexes WHERE schemaname = current_schema() "
            u"AND upper(tablename) = ? ORDER BY indexname"_s,
            {table.toUpper()});
        while (q.next())
            definitions << q.textAt(0);
        return definitions;
    }
    bool hasIndex(const QString& table, const QString& name, const QString& operatorClass)
    {
        const QStringList definitions = indexDefinitions(table);
        return std::any_of(definitions.begin(), definitions.end(), [&](const QString& definition) {
            return definition.startsWith(name.toUpper() + u' ') && definition.contains(operatorClass);
        });
    }

    testing_support::TestDatabase m_database;
};

// A copy searched at its start has the index that serves LIKE 'x%' under any collation; one
// searched anywhere its trigram index. Each searched column has one that carries the key, which
// a list walks in the column's order. A database of before gets them at its next start.
TEST_F(SearchIndexes, EachSearchedCopyHasTheIndexThatFitsItsSearch)
{
    platform::SchemaMigrator(db(), schema::allSchemaSteps()).migrate(10);
    platform::SchemaMigrator upgrade(db(), schema::allSchemaSteps());
    EXPECT_EQ(upgrade.migrate(), upgrade.latestVersion() - 10);
    if (db().dialect().lowerCaseCopyColumn.isEmpty())
        return; // SQLite keeps no copies, and its LIKE that ignores case reads no index

    const bool trigrams = db().scalar(u"SELECT COUNT(*) FROM pg_extension WHERE extname = 'pg_trgm'"_s).toInt() == 1;
    EXPECT_TRUE(trigrams); // the tests' server offers it
    for (const common::LowerCaseCopy& copy : common::lowerCaseCopies()) {
        EXPECT_TRUE(hasIndex(copy.table, u"WX_%1_%2"_s.arg(copy.table, copy.column),
            u"(excluido, %1, "_s.arg(copy.column.toLower())))
            << copy.column.toStdString();
        if (copy.searched == common::MatchAt::Start) {
            EXPECT_TRUE(hasIndex(copy.table, u"PX_%1_%2"_s.arg(copy.table, copy.copy), u"text_pattern_ops"_s))
                << copy.copy.toStdString();
        } else if (trigrams) {
            EXPECT_TRUE(hasIndex(copy.table, u"TX_%1_%2"_s.arg(copy.table, copy.copy), u"gin_trgm_ops"_s))
                << copy.copy.toStdString();
        }
    }
    for (const common::InnerTextIndex& index : common::innerTextIndexes())
        EXPECT_TRUE(hasIndex(index.table, index.pairIndex, u"letter_pairs(substr("_s)) << index.pairIndex.toStdString();
}

// Names that share their words, as real registers do: the surnames of a family business, the
// branches of one CNPJ root. Words that are no prefix of one another and digits order the
// same under every collation, so that both engines give one order.
struct Partner {
    qint64 id = 0;
    QString razaoSocial;
    QString fantasia;
    QString cnpj;
};

std::vector<Partner> addClusteredPartners(platform::Database& db)
{
    const QStringList words = {u"ANDRADE"_s, u"BARBOSA"_s, u"CARVALHO"_s, u"DIAS"_s, u"FREITAS"_s, u"MOREIRA"_s,
        u"SANTOS"_s, u"XAVIER"_s};
    std::mt19937 random(7);
    std::vector<Partner> partners;
    platform::Transaction transaction(db);
    for (int i = 1; i <= 600; ++i) {
        // Most trade names begin with the surname of the first words, the last ones with XAVIER.
        const QString first = words[static_cast<qsizetype>(random() % 7)];
        const QString second = i > 480 ? u"XAVIER"_s : words[static_cast<qsizetype>(random() % 7)];
        // Three roots with many branches, the rest one branch each.
        const QString root = i % 3 == 0 ? u"%1"_s.arg(10000000 + i % 4 * 1111111) : u"%1"_s.arg(20000000 + i * 37);
        Partner p {0, u"%1%2%3"_s.arg(first, second).arg(i, 4, 10, QLatin1Char('0')),
            u"%1%2"_s.arg(second).arg(i, 4, 10, QLatin1Char('0')), root + u"%1"_s.arg(i, 4, 10, QLatin1Char('0')) + u"00"_s};
        p.id = db.insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s,
            {{u"RazaoSocial"_s, p.razaoSocial}, {u"Fantasia"_s, p.fantasia}, {u"CNPJ"_s, p.cnpj}, {u"EXCLUIDO"_s, i % 50 == 0}});
        if (i % 50 != 0)
            partners.push_back(p);
    }
    transaction.commit();
    return partners;
}

// Every case a list reads: the first screenful where the rows walked in order hold it, where
// they do not (matches gathered at the end of the order, or rare), a later page, the other way
// round, a prefix of the CNPJ.
TEST_F(SearchIndexes, TheSearchesFindTheSameRowsInTheSameOrderOnBothEngines)
{
    platform::SchemaMigrator(db(), schema::allSchemaSteps()).migrate();
    const std::vector<Partner> partners = addClusteredPartners(db());
    using partners::PartnerSearchColumn;
    const struct {
        PartnerSearchColumn column;
        const char* text;
        common::MatchAt at;
        qint64 offset;
        qint64 limit;
        bool descending;
    } cases[] = {
        {PartnerSearchColumn::RazaoSocial, "santos", common::MatchAt::Anywhere, 0, 100, false},
        {PartnerSearchColumn::RazaoSocial, "xavier", common::MatchAt::Anywhere, 0, 100, false},
        {PartnerSearchColumn::RazaoSocial, "a", common::MatchAt::Anywhere, 100, 100, false},
        {PartnerSearchColumn::RazaoSocial, "0042", common::MatchAt::Anywhere, 0, 100, false},
        {PartnerSearchColumn::Fantasia, "xav", common::MatchAt::Anywhere, 0, 100, false},
        {PartnerSearchColumn::Fantasia, "xav", common::MatchAt::Anywhere, 100, 100, false},
        {PartnerSearchColumn::Fantasia, "ra", common::MatchAt::Anywhere, 0, 100, true},
        {PartnerSearchColumn::Fantasia, "dias", common::MatchAt::Anywhere, 0, 0, false},
        {PartnerSearchColumn::Cnpj, "1", common::MatchAt::Start, 0, 100, false},
        {PartnerSearchColumn::Cnpj, "13333333", common::MatchAt::Start, 0, 100, false},
        {PartnerSearchColumn::Cnpj, "2", common::MatchAt::Start, 100, 100, true},
        {PartnerSearchColumn::Cnpj, "0001", common::MatchAt::Start, 0, 100, false},
    };
    partners::PartnerRepository repository(db());
    for (const auto& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        const auto field = [&c](const Partner& p) {
            return c.column == PartnerSearchColumn::RazaoSocial ? p.razaoSocial
                : c.column == PartnerSearchColumn::Fantasia     ? p.fantasia
                                                                : p.cnpj;
        };
        std::vector<Partner> matching;
        for (const Partner& p : partners) {
            const QString value = field(p);
            if (c.at == common::MatchAt::Start ? value.startsWith(text, Qt::CaseInsensitive)
                                               : value.contains(text, Qt::CaseInsensitive))
                matching.push_back(p);
        }
        std::sort(matching.begin(), matching.end(), [&](const Partner& a, const Partner& b) {
            const int order = field(a).compare(field(b));
            return c.descending ? (order > 0 || (order == 0 && a.id > b.id)) : (order < 0 || (order == 0 && a.id < b.id));
        });
        QList<qint64> expected;
        for (qsizetype i = c.offset; i < qsizetype(matching.size()) && (c.limit < 1 || i < c.offset + c.limit); ++i)
            expected << matching[static_cast<std::size_t>(i)].id;

        partners::PartnerListQuery query;
        query.column = c.column;
        query.text = text;
        query.at = c.at;
        query.offset = c.offset;
        query.limit = c.limit;
        query.descending = c.descending;
        QList<qint64> found;
        for (const partners::PartnerListRow& row : repository.list(query))
            found << row.id;
        EXPECT_EQ(found, expected) << c.text << " from " << c.offset;
        EXPECT_EQ(repository.count(query), qint64(matching.size())) << c.text;
    }
}

// The item search's button options read through the same two ways.
TEST_F(SearchIndexes, TheItemSearchesFindTheSameRowsInTheSameOrderOnBothEngines)
{
    platform::SchemaMigrator(db(), schema::allSchemaSteps()).migrate();
    const QStringList parts = {u"ARRUELA"_s, u"BUCHA"_s, u"EIXO"_s, u"MOLA"_s, u"PORCA"_s, u"ROLAMENTO"_s};
    struct Item {
        qint64 id;
        QString descricao;
        QString codigo;
    };
    std::vector<Item> items;
    {
        platform::Transaction transaction(db());
        for (int i = 1; i <= 400; ++i) {
            // The last rows, which sort last, hold the rare word; codes of two families.
            const QString descricao = (i > 350 ? u"ZINCADO"_s : parts[i % 6]) + u"%1"_s.arg(i, 4, 10, QLatin1Char('0'));
            const QString codigo = (i % 4 == 0 ? u"PX-"_s : u"AB-"_s) + u"%1"_s.arg(i, 4, 10, QLatin1Char('0'));
            const qint64 id = db().insert(u"ITEM"_s, u"ID_ITEM"_s,
                {{u"DESCRI_EXT_ITEM"_s, descricao}, {u"COD_EXT_ITEM"_s, codigo}, {u"EXCLUIDO"_s, false}});
            items.push_back({id, descricao, codigo});
        }
        transaction.commit();
    }
    const struct {
        items::ItemSearchField field;
        const char* text;
        qint64 offset;
    } cases[] = {
        {items::ItemSearchField::DescricaoExterna, "a", 0},
        {items::ItemSearchField::DescricaoExterna, "inca", 0},
        {items::ItemSearchField::DescricaoExterna, "o0", 100},
        {items::ItemSearchField::CodigoExterno, "px-", 0},
        {items::ItemSearchField::CodigoExterno, "ab-02", 0},
        {items::ItemSearchField::CodigoExterno, "ab", 100},
        {items::ItemSearchField::CodigoExterno, "0", 0},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        const bool descricao = c.field == items::ItemSearchField::DescricaoExterna;
        std::vector<Item> matching;
        for (const Item& item : items) {
            if (descricao ? item.descricao.contains(text, Qt::CaseInsensitive) : item.codigo.startsWith(text, Qt::CaseInsensitive))
                matching.push_back(item);
        }
        std::sort(matching.begin(), matching.end(), [descricao](const Item& a, const Item& b) {
            const int order = descricao ? a.descricao.compare(b.descricao) : a.codigo.compare(b.codigo);
            return order < 0 || (order == 0 && a.id < b.id);
        });
        QList<qint64> expected;
        for (qsizetype i = c.offset; i < qsizetype(matching.size()) && i < c.offset + 100; ++i)
            expected << matching[static_cast<std::size_t>(i)].id;

        items::ItemSearch search;
        search.field = c.field;
        search.text = text;
        QList<qint64> found;
        for (const items::ItemSearchRow& row : items::searchItems(db(), search, c.offset, 100))
            found << row.idItem;
        EXPECT_EQ(found, expected) << c.text << " from " << c.offset;
        EXPECT_EQ(items::countItems(db(), search), qint64(matching.size())) << c.text;
    }
}

// A search of the start of the commercial code walks the order from where the text could begin:
// every case of the text is found, and so is a code whose first letter another alphabet writes
// (the Kelvin sign, whose lower case is "k"), in the order a plain statement gives.
TEST_F(SearchIndexes, AStartSearchFindsItsTextInEveryCase)
{
    platform::SchemaMigrator(db(), schema::allSchemaSteps()).migrate();
    const QStringList starts = {u"KM-"_s, u"km-"_s, u"Km-"_s, u"\u212Am-"_s, u"kn-"_s, u"K-"_s, u"7-"_s, u"70"_s, u"8"_s};
    {
        platform::Transaction transaction(db());
        for (int i = 0; i < 300; ++i) {
            const QString codigo = starts[i % starts.size()] + u"%1"_s.arg((i * 37) % 300, 3, 10, QLatin1Char('0'));
            (void)db().insert(u"ITEM"_s, u"ID_ITEM"_s,
                {{u"DESCRI_EXT_ITEM"_s, u"PECA"_s}, {u"COD_EXT_ITEM"_s, codigo}, {u"EXCLUIDO"_s, i % 29 == 0}});
        }
        transaction.commit();
    }
    for (const char* text : {"km-", "KM-0", "k", "7", "7-1", "70", "9"}) {
        for (const bool descending : {false, true}) {
            items::ItemSearch search;
            search.field = items::ItemSearchField::CodigoExterno;
            search.text = QString::fromLatin1(text);
            search.descending = descending;
            const QList<qint64> expected = plainSearchKeys(db(),
                u"ITEM"_s, u"ID_ITEM"_s, u"COD_EXT_ITEM"_s, search.text, common::MatchAt::Start, descending);
            for (const qint64 offset : {qint64(0), qint64(10)}) {
                QList<qint64> found;
                for (const items::ItemSearchRow& row : items::searchItems(db(), search, offset, 10))
                    found << row.idItem;
                EXPECT_EQ(found, expected.mid(offset, 10)) << text << (descending ? " descending" : "") << " from " << offset;
            }
        }
    }
}

// A text with letters outside ASCII is first looked for by its ASCII letters, which never leaves
// out a description that holds it in another case, in the order a plain statement gives.
TEST_F(SearchIndexes, AnAccentedTextFindsItsDescriptionsInEveryCase)
{
    platform::SchemaMigrator(db(), schema::allSchemaSteps()).migrate();
    const QStringList words = {u"ROLAMENTO RÍGIDO"_s, u"Rolamento rígido"_s, u"rolamento RíGIDO"_s, u"ROLAMENTO RIGIDO"_s,
        u"Eixo rígido"_s, u"MOLA \u212Aíg"_s, u"rolamento_rígido"_s};
    {
        platform::Transaction transaction(db());
        for (int i = 0; i < 280; ++i) {
            const QString descricao = words[i % words.size()] + u" %1"_s.arg((i * 53) % 280, 3, 10, QLatin1Char('0'));
            (void)db().insert(u"ITEM"_s, u"ID_ITEM"_s, {{u"DESCRI_EXT_ITEM"_s, descricao}, {u"EXCLUIDO"_s, i % 31 == 0}});
        }
        transaction.commit();
    }
    for (const QString& text : {u"rolamento rígido"_s, u"RÍGIDO"_s, u"o_rí"_s, u"kíg"_s, u"ento rí"_s}) {
        items::ItemSearch search;
        search.field = items::ItemSearchField::DescricaoExterna;
        search.text = text;
        const QList<qint64> expected
            = plainSearchKeys(db(), u"ITEM"_s, u"ID_ITEM"_s, u"DESCRI_EXT_ITEM"_s, text, common::MatchAt::Anywhere);
        EXPECT_FALSE(expected.isEmpty()) << text.toStdString();
        for (const qint64 offset : {qint64(0), qint64(10)}) {
            QList<qint64> found;
            for (const items::ItemSearchRow& row : items::searchItems(db(), search, offset, 10))
                found << row.idItem;
            EXPECT_EQ(found, expected.mid(offset, 10)) << text.toStdString() << " from " << offset;
        }
    }
}

// Trade names as registers hold them and as a user leaves them: the surname first, in any case,
// the text at the start, inside and at the very end, names of one to three letters, none,
// quotes and wildcard characters; some deleted, some renamed, some removed.
void addTradeNames(platform::Database& db, int count, quint32 seed)
{
    const QStringList words = {u"Santos"_s, u"SANTOS"_s, u"santos"_s, u"Dos Santos"_s, u"Vieira"_s, u"Oliveira"_s,
        u"Barbosa"_s, u"Sa"_s, u"sa"_s, u"aS"_s, u"Vi"_s, u"x"_s, u"10% \"Off\""_s, u"a_b\\c"_s, QString()};
    const QString ascii = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 %_\"\\"_s;
    std::mt19937 random(seed);
    const auto pick = [&](const QString& from) { return from.at(static_cast<qsizetype>(random() % static_cast<unsigned>(from.size()))); };
    std::vector<qint64> keys;
    platform::Transaction transaction(db);
    for (int i = 0; i < count; ++i) {
        QString fantasia = words[static_cast<qsizetype>(random() % static_cast<unsigned>(words.size()))];
        switch (random() % 4) {
        case 0:
            fantasia += u" Usinagem %1"_s.arg(i);
            break;
        case 1:
            fantasia = u"Comércio "_s + fantasia;
            break;
        case 2:
            for (int k = 0; k < 6; ++k)
                fantasia += pick(ascii);
            break;
        default:
            break;
        }
        const QVariant value = i % 37 == 0 ? QVariant() : QVariant(fantasia);
        keys.push_back(db.insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s,
            {{u"RazaoSocial"_s, u"Parceiro %1"_s.arg(i)}, {u"Fantasia"_s, value}, {u"EXCLUIDO"_s, i % 23 == 0}}));
    }
    for (std::size_t i = 0; i < keys.size(); i += 11)
        (void)db.execute(u"UPDATE ENTIDADE SET Fantasia = ? WHERE ID_ENTIDADE = ?"_s, {u"Renomeada santos %1"_s.arg(i), keys[i]});
    for (std::size_t i = 5; i < keys.size(); i += 13)
        (void)db.execute(u"UPDATE ENTIDADE SET Fantasia = NULL WHERE ID_ENTIDADE = ?"_s, {keys[i]});
    for (std::size_t i = 3; i < keys.size(); i += 17)
        (void)db.execute(u"DELETE FROM ENTIDADE WHERE ID_ENTIDADE = ?"_s, {keys[i]});
    transaction.commit();
}

// The keys the partner list shows for a trade-name search typed anywhere, a page of them.
QList<qint64> listedTradeNameKeys(
    partners::PartnerRepository& repository, const QString& text, qint64 offset, qint64 limit, bool descending = false)
{
    partners::PartnerListQuery query;
    query.column = partners::PartnerSearchColumn::Fantasia;
    query.text = text;
    query.at = common::MatchAt::Anywhere;
    query.offset = offset;
    query.limit = limit;
    query.descending = descending;
    QList<qint64> keys;
    for (const partners::PartnerListRow& row : repository.list(query))
        keys << row.id;
    return keys;
}

// Each text searched anywhere in the trade name, both ways round and from a later page, against
// the plain statement in the order of the column.
void expectTradeNameSearchesAsThePlainStatement(platform::Database& db)
{
    partners::PartnerRepository repository(db);
    for (const char* text : {"santos", "SANTOS", "ntos", "os", "sa", "As", "vi", "ra", "a s", "x", "zq", "10%", "\"o",
             "_b\\", "usinagem 1", "s 1", "renomeada", "comércio", "COMÉRCIO s"}) {
        const QString typed = QString::fromUtf8(text);
        for (const bool descending : {false, true}) {
            const QList<qint64> expected = plainSearchKeys(
                db, u"ENTIDADE"_s, u"ID_ENTIDADE"_s, u"Fantasia"_s, typed, common::MatchAt::Anywhere, descending);
            for (const qint64 offset : {qint64(0), qint64(20)}) {
                const QList<qint64> found = listedTradeNameKeys(repository, typed, offset, 20, descending);
                EXPECT_EQ(found, expected.mid(offset, 20)) << text << (descending ? " descending" : "") << " from " << offset;
            }
        }
    }
}

// The trade-name search reads the rows that begin with the text and those that hold it further
// on by two indexes: the same rows in the same order as the plain statement, through inserts,
// renames and removals.
TEST_F(SearchIndexes, ATradeNameSearchFindsWhatThePlainStatementFinds)
{
    platform::SchemaMigrator(db(), schema::allSchemaSteps()).migrate();
    addTradeNames(db(), 900, 11);
    expectTradeNameSearchesAsThePlainStatement(db());
}

// A server whose administrator denies plain logins the catalog of databases (pg_database revoked
// from PUBLIC): whether the server orders text by its characters' codes is asked of what the session
// itself may read, the database's own ordering, which says what the administrator sees. The lists
// that ask it, the trade names' and the items' codes, read as a plain login the rows the plain
// statement finds, with no refusal.
TEST_F(SearchIndexes, TheListsReadWithTheCatalogOfDatabasesDenied)
{
    if (db().engine() != platform::Engine::Postgres)
        GTEST_SKIP() << "an embedded file has no catalog of databases to deny";
    platform::SchemaMigrator(db(), schema::allSchemaSteps()).migrate();
    addTradeNames(db(), 300, 14);
    const QString login = u"quintara_leitor_%1"_s.arg(QCoreApplication::applicationPid());
    db().executeUnprepared(u"CREATE ROLE %1 LOGIN"_s.arg(login));
    db().executeUnprepared(u"GRANT ALL ON ALL TABLES IN SCHEMA public TO %1"_s.arg(login));
    db().executeUnprepared(u"GRANT ALL ON ALL SEQUENCES IN SCHEMA public TO %1"_s.arg(login));
    db().executeUnprepared(u"REVOKE SELECT ON pg_catalog.pg_database FROM PUBLIC"_s);
    platform::ConnectionSettings settings = m_database.settings();
    settings.user = login;
    {
        const std::unique_ptr<platform::Database> plain = platform::Database::open(settings);
        EXPECT_THROW((void)plain->scalar(u"SELECT COUNT(*) FROM pg_database"_s), platform::DatabaseError) << "the catalog is denied";
        // The first to ask for this database, and what the administrator sees of its collation.
        const bool byCodes = db().scalar(u"SELECT CASE WHEN datlocprovider = 'c' AND (datcollate IN ('C', 'POSIX') OR "
                                         u"datcollate LIKE 'C.%') THEN 1 ELSE 0 END FROM pg_database WHERE datname = current_database()"_s)
                                 .toInt()
            == 1;
        EXPECT_EQ(common::ordersTextByCodes(*plain), byCodes);
        expectTradeNameSearchesAsThePlainStatement(*plain);
        items::ItemSearch search;
        search.field = items::ItemSearchField::CodigoExterno;
        search.text = u"px"_s;
        EXPECT_NO_THROW((void)items::searchItems(*plain, search, 0, 100));
    }
    db().executeUnprepared(u"DROP OWNED BY %1"_s.arg(login));
    db().executeUnprepared(u"DROP ROLE %1"_s.arg(login));
}

// A database made before the index of the text after the first letter gets it, with the rows it
// holds, and finds the same rows through it.
TEST_F(SearchIndexes, ATradeNameSearchFindsTheRowsOfADatabaseOfBefore)
{
    platform::SchemaMigrator(db(), schema::allSchemaSteps()).migrate(13);
    addTradeNames(db(), 600, 12);
    platform::SchemaMigrator upgrade(db(), schema::allSchemaSteps());
    EXPECT_GE(upgrade.migrate(), 1);
    const QString indexes = db().engine() == platform::Engine::Sqlite
        ? u"SELECT COUNT(*) FROM sqlite_master WHERE name = 'TI_ENTIDADE_Fantasia'"_s
        : u"SELECT COUNT(*) FROM pg_indexes WHERE lower(indexname) = 'ti_entidade_fantasia'"_s;
    EXPECT_EQ(db().scalar(indexes).toInt(), 1);
    // The search reads through it.
    common::OrderedMatches walk;
    common::walkColumnSearch(db(), walk, u"ENTIDADE"_s, u"Fantasia"_s, u"santos"_s, common::MatchAt::Anywhere);
    EXPECT_EQ(walk.innerIndex.compare(u"TI_ENTIDADE_Fantasia"_s, Qt::CaseInsensitive), 0);
    addTradeNames(db(), 300, 13);
    expectTradeNameSearchesAsThePlainStatement(db());
}

// A trade name is walked in its order with only its ASCII letters folded first: a name whose
// letters fold to the text from another alphabet (the dotted capital I, the Kelvin sign) or from
// capitals is still found, in the order a plain statement gives.
TEST_F(SearchIndexes, ATradeNameWalkFindsItsTextInEveryCase)
{
    platform::SchemaMigrator(db(), schema::allSchemaSteps()).migrate();
    const QStringList names = {u"VİEIRA Peças"_s, u"Vieira Peças"_s, u"vIEIRA peças"_s, u"Oliveira Aços"_s,
        u"\u212AVIZ Aços"_s, u"kviz aços"_s, u"Viela Çâmbio"_s, u"Ávila 50%_x"_s};
    {
        platform::Transaction transaction(db());
        for (int i = 0; i < 240; ++i) {
            const QString fantasia = u"%1 %2"_s.arg((i * 71) % 240, 3, 10, QLatin1Char('0')).arg(names[i % names.size()]);
            (void)db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s,
                {{u"RazaoSocial"_s, u"Empresa"_s}, {u"Fantasia"_s, fantasia}, {u"EXCLUIDO"_s, i % 37 == 0}});
        }
        transaction.commit();
    }
    partners::PartnerRepository repository(db());
    for (const QString& text : {u"vi"_s, u"VIE"_s, u"kvi"_s, u"ça"_s, u"eira p"_s, u"0%_"_s, u"İe"_s}) {
        const QList<qint64> expected
            = plainSearchKeys(db(), u"ENTIDADE"_s, u"ID_ENTIDADE"_s, u"Fantasia"_s, text, common::MatchAt::Anywhere);
        EXPECT_FALSE(expected.isEmpty()) << text.toStdString();
        for (const qint64 offset : {qint64(0), qint64(10)}) {
            const QList<qint64> found = listedTradeNameKeys(repository, text, offset, 10);
            EXPECT_EQ(found, expected.mid(offset, 10)) << text.toStdString() << " from " << offset;
        }
    }
}

// Random letters of the alphabet, `count` of them.
QString randomLetters(std::mt19937& random, const QString& alphabet, int count)
{
    QString letters;
    for (int i = 0; i < count; ++i)
        letters += alphabet.at(static_cast<qsizetype>(random() % static_cast<unsigned>(alphabet.size())));
    return letters;
}

// Trade names in rows of `perCall`, written in one statement each.
void insertTradeNames(platform::Database& db, const std::vector<QVariantList>& rows)
{
    constexpr std::size_t perCall = 40;
    for (std::size_t first = 0; first < rows.size(); first += perCall) {
        const std::vector<QVariantList> batch(rows.begin() + static_cast<std::ptrdiff_t>(first),
            rows.begin() + static_cast<std::ptrdiff_t>(std::min(rows.size(), first + perCall)));
        db.insertRows(u"ENTIDADE"_s, {u"RazaoSocial"_s, u"Fantasia"_s, u"EXCLUIDO"_s}, batch);
    }
}

// A search of two letters reads the rows that begin with them by their case forms and those that
// hold them further on by the index of letter pairs, or walks the order to the end where that index
// holds too many: more names first in the order than a bounded walk reads, none with a searched
// pair; more after them that hold one pair than that index gives up to; then names with the pairs
// in every case, from other alphabets (the dotted capital I, the Kelvin sign), accented, at the
// start, inside and at the end of words, beside non-letters. Each page, both ways round, is what
// the plain statement gives.
TEST_F(SearchIndexes, ATwoLetterTradeNameSearchFindsWhatThePlainStatementFinds)
{
    platform::SchemaMigrator(db(), schema::allSchemaSteps()).migrate();
    std::mt19937 random(20261214);
    std::vector<QVariantList> rows;
    for (int i = 0; i < 10100; ++i)
        rows.push_back({u"Primeiro"_s, u"0%1 %2"_s.arg(i, 5, 10, QLatin1Char('0')).arg(randomLetters(random, u"bdfgh"_s, 6)), false});
    for (int i = 0; i < 2050; ++i)
        rows.push_back({u"Máquinas"_s, u"Máquinas %1"_s.arg(randomLetters(random, u"bdfghMN"_s, 5)), i % 41 == 0});
    const QStringList names = {u"Vieira Peças"_s, u"vIEIRA peças"_s, u"VİEIRA Aços"_s, u"OLIVEIRA"_s, u"Davi"_s,
        u"\u212AIVI Ltda"_s, u"kiwi Ki"_s, u"Ávila Vi"_s, u"V-I x"_s, u"vi"_s, u"Çâmbio Vila"_s, u"a/b Ferragens"_s,
        u"10% Off"_s, u"x_y Ltda"_s, u"Ra\u0130v"_s, u"Rua Vİ"_s, u"Tavares -iv"_s, u"ÉVI é"_s};
    const QString letters = u"aeiouvkrAEIOUVKRçãé İ\u212A-/"_s;
    for (int i = 0; i < 420; ++i) {
        QString name = names[static_cast<qsizetype>(random() % static_cast<unsigned>(names.size()))];
        if (i % 3 == 0)
            name = randomLetters(random, letters, 4) + name;
        else if (i % 3 == 1)
            name += randomLetters(random, letters, 4);
        rows.push_back({u"Empresa"_s, i % 29 == 0 ? QVariant() : QVariant(name), i % 31 == 0});
    }
    std::shuffle(rows.begin(), rows.end(), random);
    {
        platform::Transaction transaction(db());
        insertTradeNames(db(), rows);
        transaction.commit();
    }
    partners::PartnerRepository repository(db());
    // Before the server's statistics count the common pairs and after.
    for (const bool analyzed : {false, true}) {
        if (analyzed && db().engine() == platform::Engine::Postgres)
            db().executeUnprepared(u"ANALYZE ENTIDADE"_s);
        for (const QString& text : {u"vi"_s, u"VI"_s, u"vI"_s, u"Vi"_s, u"ki"_s, u"KI"_s, u"iv"_s, u"ra"_s, u"a "_s,
                 u" v"_s, u"-i"_s, u"/b"_s, u"0%"_s, u"_y"_s, u"qu"_s, u"QU"_s, u"zq"_s, u"ça"_s, u"İv"_s}) {
            for (const bool descending : {false, true}) {
                const QList<qint64> expected = plainSearchKeys(
                    db(), u"ENTIDADE"_s, u"ID_ENTIDADE"_s, u"Fantasia"_s, text, common::MatchAt::Anywhere, descending);
                // The first pages and the last.
                for (const qint64 offset : std::set<qint64> {0, 100, 200, expected.size() / 100 * 100}) {
                    const QList<qint64> found = listedTradeNameKeys(repository, text, offset, 100, descending);
                    EXPECT_EQ(found, expected.mid(offset, 100)) << text.toStdString() << (descending ? " descending" : "")
                                                                << " from " << offset << (analyzed ? " analyzed" : "");
                }
            }
        }
    }
}

// Every searched column takes as many letters as it declares, letters of two bytes included:
// no index over them may need more room than PostgreSQL's btree gives one entry.
TEST_F(SearchIndexes, SearchedColumnsHoldTheirWholeLengthOfAccentedLetters)
{
    platform::SchemaMigrator(db(), schema::allSchemaSteps()).migrate();
    // Every letter UTF-8 writes in two bytes, picked at random: they compress as little as
    // names in many scripts do.
    QString alphabet;
    for (char16_t c = 0x00C0; c < 0x0800; ++c)
        if (QChar(c).isLetter())
            alphabet += QChar(c);
    std::mt19937 random(20261213);
    const auto letters = [&] {
        QString text;
        for (int i = 0; i < platform::kIndexedTextLength; ++i)
            text += alphabet.at(static_cast<qsizetype>(random() % static_cast<unsigned>(alphabet.size())));
        return text;
    };
    std::set<QString> tables;
    for (const common::LowerCaseCopy& copy : common::lowerCaseCopies())
        tables.insert(copy.table);
    for (const QString& table : tables) {
        platform::ColumnValues columns;
        for (const common::LowerCaseCopy& copy : common::lowerCaseCopies())
            if (copy.table == table)
                columns.emplace_back(copy.column, letters());
        const QString key = table == u"ENTIDADE"_s ? u"ID_ENTIDADE"_s : u"ID_ITEM"_s;
        qint64 id = 0;
        ASSERT_NO_THROW(id = db().insert(table, key, columns)) << table.toStdString();
        for (const auto& [column, value] : columns)
            EXPECT_EQ(db().scalar(u"SELECT %1 FROM %2 WHERE %3 = ?"_s.arg(column, table, key), {id}).toString(), value.toString())
                << table.toStdString() << "." << column.toStdString();
    }
}

} // namespace
