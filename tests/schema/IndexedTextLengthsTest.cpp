#include "HostileTexts.h"
#include "TestDatabase.h"

#include "platform/data/DatabaseError.h"
#include "platform/data/SchemaMigrator.h"
#include "platform/data/SchemaWriter.h"
#include "platform/data/Transaction.h"
#include "platform/data/TypedValue.h"
#include "schema/SchemaCatalog.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace Qt::StringLiterals;

// The longest text an indexed column may declare: a thousand characters of two bytes each
// stay well below the 2,704 bytes of a PostgreSQL btree entry, whatever the other columns of
// the index hold.
constexpr int kLongestIndexedText = 1000;

// Varied letters that take `bytes` bytes each in UTF-8 and that lower() leaves as long:
// Cyrillic small letters (2), CJK ideographs with a few dashes, euro signs and curly quotes
// pasted among them (3), ideographs beyond the basic plane (4).
QString wideLetters(int count, int bytes, quint32 seed)
{
    QRandomGenerator random(seed);
    QString text;
    for (int i = 0; i < count; ++i) {
        switch (bytes) {
        case 2:
            text += QChar(char16_t(0x0430 + random.bounded(32)));
            break;
        case 3: {
            static const char16_t pasted[] = { u'–', u'€', u'“', u'”' };
            const quint32 pick = random.bounded(40);
            text += QChar(pick < 4 ? pasted[pick] : char16_t(0x4E00 + random.bounded(0x5000)));
            break;
        }
        default: {
            const char32_t letter = 0x20000 + random.bounded(0x1000);
            text += QString::fromUcs4(&letter, 1);
            break;
        }
        }
    }
    return text;
}

class TextsFitTheirColumn : public ::testing::Test {
protected:
    platform::Database& db() { return m_database.db(); }

    // Every text column of a btree index, as "TABLE.COLUMN" with its declared length (0 when
    // unbounded). PostgreSQL's lower-case copies are left out: each is as long as its column.
    std::vector<std::pair<QString, int>> indexedTexts()
    {
        std::vector<std::pair<QString, int>> found;
        if (db().engine() == platform::Engine::Postgres) {
            platform::Query rows = db().select(
                // The catalog itself: information_schema.columns, joined to the indexes, took seconds.
                // A varchar's declared length is its type modifier less the four bytes of its header.
                u"SELECT DISTINCT upper(t.relname), upper(a.attname), CASE WHEN a.atttypmod > 4 THEN a.atttypmod - 4 ELSE 0 END "
                "FROM pg_index i JOIN pg_class t ON t.oid = i.indrelid JOIN pg_class x ON x.oid = i.indexrelid "
                "JOIN pg_am m ON m.oid = x.relam JOIN pg_attribute a ON a.attrelid = t.oid AND a.attnum = ANY(i.indkey) "
                "WHERE m.amname = 'btree' AND t.relnamespace = to_regnamespace(current_schema()) AND a.attgenerated = '' "
                "AND a.atttypid IN ('text'::regtype, 'varchar'::regtype)"_s);
            while (rows.next())
                found.emplace_back(rows.textAt(0) + u'.' + rows.textAt(1), rows.valueAt(2).toInt());
        } else {
            platform::Query rows = db().select(
                u"SELECT DISTINCT upper(m.name), upper(c.name), upper(c.type) FROM sqlite_master m "
                "JOIN pragma_index_list(m.name) l JOIN pragma_index_info(l.name) i JOIN pragma_table_info(m.name) c "
                "ON c.cid = i.cid WHERE m.type = 'table' AND (upper(c.type) LIKE 'VARCHAR%' OR upper(c.type) = 'TEXT')"_s);
            while (rows.next()) {
                const QString type = rows.textAt(2);
                const int length = type.startsWith(u"VARCHAR("_s) ? type.mid(8).chopped(1).toInt() : 0;
                found.emplace_back(rows.textAt(0) + u'.' + rows.textAt(1), length);
            }
        }
        return found;
    }

    testing_support::TestDatabase m_database;
};

TEST_F(TextsFitTheirColumn, EveryIndexedTextDeclaresALengthTheIndexHolds)
{
    platform::SchemaMigrator(db(), schema::allSchemaSteps()).migrate();
    const auto texts = indexedTexts();
    EXPECT_FALSE(texts.empty());
    QStringList unfit;
    for (const auto& [column, length] : texts) {
        if (length <= 0 || length > kLongestIndexedText)
            unfit << u"%1 (%2)"_s.arg(column).arg(length);
    }
    unfit.sort();
    EXPECT_TRUE(unfit.isEmpty()) << unfit.join(u", "_s).toStdString();
}

// 3,000 varied letters (random letters do not compress below the index's limit) in an indexed
// column: both engines refuse them alike, naming the column, before PostgreSQL's index sees them;
// the column's length itself is stored whole.
TEST_F(TextsFitTheirColumn, AnIndexedColumnRefusesALongerTextAlikeAndKeepsItsLength)
{
    platform::SchemaMigrator(db(), schema::allSchemaSteps()).migrate();
    const QString letters = testing_support::randomLetters(3000);
    try {
        db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, {{u"RazaoSocial"_s, letters}, {u"EXCLUIDO"_s, false}});
        ADD_FAILURE() << "3,000 letters stored in a column of " << kLongestIndexedText;
    } catch (const platform::DatabaseError& error) {
        EXPECT_TRUE(error.userText().contains(u"RazaoSocial"_s)) << error.userText().toStdString();
        EXPECT_FALSE(error.userText().contains(u"btree"_s)) << error.userText().toStdString();
    }
    const QString fits = letters.left(kLongestIndexedText);
    const qint64 id = db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, {{u"RazaoSocial"_s, fits}, {u"Fantasia"_s, fits}, {u"EXCLUIDO"_s, false}});
    EXPECT_EQ(db().scalar(u"SELECT RazaoSocial FROM ENTIDADE WHERE ID_ENTIDADE = ?"_s, {id}).toString(), fits);
}

// A thousand letters of two, three and four bytes (as many as the column takes, when fewer) in
// every indexed text column: the one box check takes the two-byte letters and refuses, naming
// the box, what the index entry cannot hold, on either engine alike; what it takes, the engine
// stores.
TEST_F(TextsFitTheirColumn, WideLettersInEveryIndexedColumnAreStoredOrRefusedAlikeByCaption)
{
    platform::SchemaMigrator(db(), schema::allSchemaSteps()).migrate();
    const auto texts = indexedTexts();
    ASSERT_FALSE(texts.empty());
    quint32 seed = 11;
    int checked = 0;
    for (const auto& [name, length] : texts) {
        const QString table = name.section(u'.', 0, 0);
        const QString column = name.section(u'.', 1);
        const QString caption = u"Caixa de "_s + column.toLower();
        // What a lone column may keep when the whole entry is its own.
        const std::optional<platform::ColumnCapacity> capacity = db().columnCapacity(table, column);
        ASSERT_TRUE(capacity) << name.toStdString();
        for (const int bytes : { 2, 3, 4 }) {
            const QString letters = wideLetters(std::min(length, kLongestIndexedText), bytes, ++seed);
            const std::string where = name.toStdString() + ", letters of " + std::to_string(bytes) + " bytes";
            const platform::TypedValue typed = platform::typedValue(db(), table, column, caption, letters);
            // A column of a thousand takes the two-byte letters only; a short one takes any.
            const qsizetype utf8 = letters.toUtf8().size();
            if (length == kLongestIndexedText) {
                EXPECT_EQ(typed.ok(), bytes == 2) << where;
            } else if (utf8 <= platform::ColumnCatalog::kIndexEntryBytes / 2) {
                EXPECT_TRUE(typed.ok()) << where << ": " << typed.refusal.toStdString();
            }
            if (!typed.ok()) {
                EXPECT_TRUE(typed.refusal.contains(caption)) << where << ": " << typed.refusal.toStdString();
                // The layer refuses it too before the engine sees it, in its words, not the index's.
                try {
                    db().insertRows(table, { column }, { { letters } });
                    ADD_FAILURE() << where << ": stored although refused";
                } catch (const platform::DatabaseError& error) {
                    EXPECT_FALSE(error.userText().contains(u"btree"_s)) << where << ": " << error.userText().toStdString();
                }
                continue;
            }
            // Taken: the engine stores it, unless the table cannot take a row of this column alone.
            try {
                platform::Transaction attempt(db());
                db().insertRows(table, { column }, { { letters } });
                attempt.commit();
                ++checked;
            } catch (const platform::DatabaseError& error) {
                bool aloneFails = false;
                try {
                    platform::Transaction plain(db());
                    db().insertRows(table, { column }, { { u"abc"_s } });
                } catch (const platform::DatabaseError&) {
                    aloneFails = true;
                }
                EXPECT_TRUE(aloneFails) << where << ": " << error.userText().toStdString();
            }
        }
    }
    EXPECT_GE(checked, int(texts.size()) / 2) << "most indexed columns take a row of their own";
}

// A database whose indexed text was declared longer gets the length at its next start: a longer
// value is cut to it, the column keeps its index and the read-only lists stand again.
TEST_F(TextsFitTheirColumn, AnOlderDatabaseGetsTheLengthAndKeepsItsRowsIndexesAndViews)
{
    platform::SchemaMigrator(db(), schema::allSchemaSteps()).migrate(9);
    {
        platform::Transaction older(db());
        platform::SchemaWriter(db()).boundTextColumn(u"GRUPO_COMPRAS"_s, u"Grupo_Compras"_s, 4000);
        older.commit();
    }
    const QString letters = testing_support::randomLetters(1500, 7);
    const qint64 id = db().insert(u"GRUPO_COMPRAS"_s, u"ID_GRUPO_COMPRAS"_s, {{u"Grupo_Compras"_s, letters}, {u"EXCLUIDO"_s, false}});
    ASSERT_EQ(db().columnCapacity(u"GRUPO_COMPRAS"_s, u"Grupo_Compras"_s)->length, 4000);

    platform::SchemaMigrator upgrade(db(), schema::allSchemaSteps());
    EXPECT_EQ(upgrade.migrate(), upgrade.latestVersion() - 9);
    EXPECT_EQ(db().columnCapacity(u"GRUPO_COMPRAS"_s, u"Grupo_Compras"_s)->length, kLongestIndexedText);
    EXPECT_EQ(db().scalar(u"SELECT Grupo_Compras FROM GRUPO_COMPRAS WHERE ID_GRUPO_COMPRAS = ?"_s, {id}).toString(),
        letters.left(kLongestIndexedText));
    const auto texts = indexedTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), std::make_pair(u"GRUPO_COMPRAS.GRUPO_COMPRAS"_s, kLongestIndexedText)), texts.end());
    for (const platform::ViewDef& view : schema::allViews())
        EXPECT_TRUE(db().viewExists(view.name)) << view.name.toStdString();
    EXPECT_EQ(platform::SchemaMigrator(db(), schema::allSchemaSteps()).migrate(), 0);
}

} // namespace
