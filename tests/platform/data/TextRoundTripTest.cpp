// Every text comes back exactly as it was stored, a leading U+FEFF included (UTF-8 decoders
// take it for a byte-order mark), and finds its own row again.
#include "HostileTexts.h"
#include "TestDatabase.h"

#include "platform/data/Database.h"
#include "platform/data/SchemaWriter.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

const QChar kBom(0xFEFF);

class TextRoundTrip : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A length-limited column and a memo column, so that each text is tried in both kinds of
        // storage.
        platform::SchemaWriter(db()).createTable(platform::TableDef(u"TEXTOS_EXATOS"_s)
                                                     .key(u"ID_TEXTO"_s)
                                                     .text(u"Nome"_s, 100)
                                                     .memo(u"Observacao"_s));
    }
    platform::Database& db() { return m_database.db(); }

    testing_support::TestDatabase m_database;
};

TEST_F(TextRoundTrip, AByteOrderMarkLeadingOrInsideComesBackAndFindsItsRow)
{
    const QString word = testing_support::randomLetters(12, 7);
    // Each case loses something different if a mark is dropped: "alone" would come back empty, and
    // "two leading" would turn into the text of "leading", whose row is already in the table and
    // would be found instead.
    const struct {
        const char* why;
        QString text;
    } cases[] {
        {"leading", QString(kBom) + word},
        {"inside", word.left(5) + kBom + word.mid(5)},
        {"two leading", QString(2, kBom) + word},
        {"trailing", word + kBom},
        {"alone", QString(kBom)},
        {"leading, with letters beyond Latin-1", QString(kBom) + u"Çñ€ “x”"_s + word},
    };
    // Rows of earlier cases stay in the table, so each search by text has to tell the new row from
    // near-identical ones.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const qint64 id = db().insert(u"TEXTOS_EXATOS"_s, u"ID_TEXTO"_s, {{u"Nome"_s, c.text}, {u"Observacao"_s, c.text}});

        const QString scalar = db().scalar(u"SELECT Nome FROM TEXTOS_EXATOS WHERE ID_TEXTO = ?"_s, {id}).toString();
        // The mark is invisible when printed; comparing sizes makes a lost one plain in the
        // failure message.
        EXPECT_EQ(scalar.size(), c.text.size());
        EXPECT_EQ(scalar, c.text);
        // The same row is read by three routes, scalar(), a Row by position and a Query by column
        // name, since each could decode text in its own way.
        const std::optional<platform::Row> row = db().selectOne(u"SELECT Nome, Observacao FROM TEXTOS_EXATOS WHERE ID_TEXTO = ?"_s, {id});
        ASSERT_TRUE(row);
        EXPECT_EQ(row->valueAt(0).toString(), c.text);
        EXPECT_EQ(row->valueAt(1).toString(), c.text);
        platform::Query query = db().select(u"SELECT Nome, Observacao FROM TEXTOS_EXATOS WHERE ID_TEXTO = ?"_s, {id});
        ASSERT_TRUE(query.next());
        EXPECT_EQ(query.text(u"Nome"_s), c.text);
        EXPECT_EQ(query.text(u"Observacao"_s), c.text);

        // The value read finds its own row, and written back it stays as it was.
        EXPECT_EQ(db().scalar(u"SELECT ID_TEXTO FROM TEXTOS_EXATOS WHERE Nome = ?"_s, {scalar}).toLongLong(), id);
        // Writes back what was read, not c.text, so a change made in either direction would add up
        // and show in the next check.
        db().update(u"TEXTOS_EXATOS"_s, u"ID_TEXTO"_s, id, {{u"Observacao"_s, query.text(u"Observacao"_s)}});
        // The comparison happens in the database, against the original text; limiting it to this
        // id means a match can only be the row just updated.
        EXPECT_EQ(db().scalar(u"SELECT ID_TEXTO FROM TEXTOS_EXATOS WHERE Observacao = ? AND ID_TEXTO = ?"_s, {c.text, id}).toLongLong(),
            id);
    }
}

} // namespace
