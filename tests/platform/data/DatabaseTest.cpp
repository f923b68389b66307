/*
 * Checks the database layer against a real engine, mostly by writing values through its insert,
 * update and blob helpers and reading them back with SQL as rows, running queries or single
 * values. The fixture creates one wide SAMPLE table before each of its tests, which then fill it
 * themselves, so they can assert absolute row counts. Where the layer has to refuse something, the
 * tests expect a DatabaseError and often look afterwards to see that nothing was written. The last
 * two tests stand outside the fixture because they open connections with settings of their own.
 */
#include "TestDatabase.h"

#include "platform/data/DatabaseError.h"
#include "platform/data/SchemaWriter.h"
#include "platform/data/Transaction.h"
#include "platform/text/Decimal.h"

#include <gtest/gtest.h>

#include <ctime>

using platform::Database;
using platform::DatabaseError;
using platform::Decimal;

namespace {

// GoogleTest builds a new object of this class for each test, so m_database is created and
// destroyed around every one. Counts such as "exactly 1 row" rely on no rows carrying over from
// another test.
class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Nome is limited to 100 characters, and the 101-character texts further down depend on
        // that limit to provoke a refusal. Most inserts name only one or two columns, so a column
        // added here must accept being left out.
        platform::SchemaWriter(db()).createTable(platform::TableDef(QStringLiteral("SAMPLE"))
                                                     .key(QStringLiteral("ID_SAMPLE"))
                                                     .text(QStringLiteral("Nome"), 100)
                                                     .memo(QStringLiteral("Observacao"))
                                                     .money(QStringLiteral("Valor"))
                                                     .quantity(QStringLiteral("Quantidade"))
                                                     .unitValue(QStringLiteral("Unitario"))
                                                     .date(QStringLiteral("Dia"))
                                                     .time(QStringLiteral("Hora"))
                                                     .flag(QStringLiteral("EXCLUIDO"))
                                                     .blob(QStringLiteral("Documento"))
                                                     .id(QStringLiteral("ID_SAMPLE_ITEM")));
    }
    Database& db() { return m_database.db(); }

    testing_support::TestDatabase m_database;
};

TEST_F(DatabaseTest, HostileAndLongTextsRoundTripUnchanged)
{
    // The four texts cover quotes with statement and comment marks, a length far over that of a
    // short text column, the characters special to LIKE, escapes and parameters, and a null
    // string.
    const QStringList texts {QStringLiteral("D'Ávila'; DROP TABLE ENTIDADE; --"), QString(10000, QLatin1Char('x')),
        QStringLiteral("São João ção \"aspas\" \\ %_ ?"), QString()};
    for (const QString& text : texts) {
        const qint64 id = db().insert(QStringLiteral("SAMPLE"), QStringLiteral("ID_SAMPLE"), {{QStringLiteral("Observacao"), text}});
        const auto row = db().selectOne(QStringLiteral("SELECT Observacao FROM SAMPLE WHERE ID_SAMPLE = ?"), {id});
        // ASSERT rather than EXPECT, because the next line dereferences row: without a row the
        // test has to end here.
        ASSERT_TRUE(row);
        // QString equality treats null and empty as the same, so this line cannot tell which one
        // was stored. The count below can: a null is bound as NULL, "= NULL" is never true in SQL,
        // and so 0 rows match although the row exists. The other texts are each stored once and
        // match 1 row.
        EXPECT_EQ(row->text(QStringLiteral("Observacao")), text);
        // The same text works as a bound filter too.
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM SAMPLE WHERE Observacao = ?"), {text}).toInt(), text.isNull() ? 0 : 1);
    }
}

TEST_F(DatabaseTest, DecimalsReadBackAtTheColumnScale)
{
    struct Case {
        const char* column;
        const char* value;
    };
    // The values are ones that binary floating point tends to damage. 16777217 is 2^24 + 1, the
    // first whole number a 32-bit float cannot hold, 0.30 has no exact binary form, and 0.0001 and
    // 0.0000000001 are a single unit in the fourth and tenth decimal place.
    const Case cases[] = {{"Valor", "1234567.89"}, {"Valor", "0.30"}, {"Valor", "-12.35"}, {"Valor", "9999999999999.99"},
        {"Quantidade", "16777217.0000"}, {"Quantidade", "0.0001"}, {"Unitario", "12345.1234567891"}, {"Unitario", "0.0000000001"}};
    for (const Case& c : cases) {
        // The result of fromSql is dereferenced without a check, so the texts in the table above
        // must be valid decimals.
        const Decimal value = *Decimal::fromSql(QString::fromLatin1(c.value));
        const QString column = QString::fromLatin1(c.column);
        const qint64 id = db().insert(QStringLiteral("SAMPLE"), QStringLiteral("ID_SAMPLE"), {{column, QVariant::fromValue(value)}});
        // A column name cannot be bound as a parameter, so it is put into the text; it comes from
        // the fixed list above. The key is still bound.
        const auto row = db().selectOne(QStringLiteral("SELECT %1 FROM SAMPLE WHERE ID_SAMPLE = ?").arg(column), {id});
        ASSERT_TRUE(row);
        EXPECT_EQ(row->decimal(column), value) << c.column << " " << c.value << " read " << row->text(column).toStdString();
    }
}

TEST_F(DatabaseTest, SumOverManyRowsIsExactToTheCent)
{
    // The engine generates the rows itself: the counter starts at 1 and stops after 100000,
    // because only values below that produce a successor. Row 997 stores 0.07, since 997 % 997 is
    // 0, and row 998 stores 1.01 + 0.07 = 1.08.
    db().execute(QStringLiteral("INSERT INTO SAMPLE (Valor) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                "WHERE i < 100000) SELECT (i % 997) * 1.01 + 0.07 FROM n"));
    // Repeats the formula of the SQL in decimal arithmetic, starting from a zero total. The two
    // formulas must be changed together.
    Decimal expected;
    for (int i = 1; i <= 100000; ++i)
        expected = expected + Decimal::fromInt(i % 997) * *Decimal::fromSql(u"1.01") + *Decimal::fromSql(u"0.07");
    // The alias gives the sum a name to be read by.
    const auto row = db().selectOne(QStringLiteral("SELECT SUM(Valor) AS total FROM SAMPLE"));
    ASSERT_TRUE(row);
    // Rounding drops whatever the engine's sum carries beyond the cents. An error of half a cent
    // or more, built up over the rows, would still show.
    EXPECT_EQ(row->decimal(QStringLiteral("total")).rounded(2), expected);
}

TEST_F(DatabaseTest, KeysAreSixtyFourBit)
{
    // Above 2^32, so a key cut to 32 bits anywhere on the way would come back as 705032704.
    const qint64 big = 5'000'000'000LL;
    // The key is among the values here, so insert stores it instead of generating one. The second
    // column holds a different number, so that reading the wrong column would show.
    db().insert(QStringLiteral("SAMPLE"), QStringLiteral("ID_SAMPLE"), {{QStringLiteral("ID_SAMPLE"), big}, {QStringLiteral("ID_SAMPLE_ITEM"), big + 1}});
    const auto row = db().selectOne(QStringLiteral("SELECT ID_SAMPLE, ID_SAMPLE_ITEM FROM SAMPLE WHERE ID_SAMPLE_ITEM = ?"), {big + 1});
    ASSERT_TRUE(row);
    EXPECT_EQ(row->int64(QStringLiteral("ID_SAMPLE")), big);
    EXPECT_EQ(row->int64(QStringLiteral("id_sample_item")), big + 1); // names match without regard to case
}

// Rows stored with keys of their own (reference rows, a key kept from elsewhere) move the key's
// generator past them in the same unit: the next row added takes the key after the highest
// stored, never one already stored; a key written below leaves the generator where it stands.
TEST_F(DatabaseTest, KeysWrittenByTheProgramAreNeverGivenAgain)
{
    const QString table = QStringLiteral("SAMPLE");
    const QString key = QStringLiteral("ID_SAMPLE");
    const QString name = QStringLiteral("Nome");
    // The two helpers differ in one point: added leaves the key to the generator and returns it,
    // while written supplies the key itself.
    const auto added = [&] { return db().insert(table, key, {{name, QStringLiteral("gerada")}}); };
    const auto written = [&](qint64 id) { (void)db().insert(table, key, {{key, id}, {name, QStringLiteral("escrita")}}); };
    const qint64 first = added();
    {
        // The rows with given keys and the generated one share a transaction that is still open,
        // so the generator has to move on before the commit. The final count includes these four
        // rows and therefore depends on the commit.
        platform::Transaction unit(db());
        db().insertRows(table, {key, name}, {{first + 1, QStringLiteral("a")}, {first + 2, QStringLiteral("b")}, {first + 3, QStringLiteral("c")}});
        EXPECT_EQ(added(), first + 4);
        unit.commit();
    }
    // With first = 1, the block above used keys 2 to 4 and generated 5. This writes 11, so the
    // next key is 12; writing 6 afterwards lies below the highest key and changes nothing, so the
    // next one is 13.
    written(first + 10);
    EXPECT_EQ(added(), first + 11);
    written(first + 5);
    EXPECT_EQ(added(), first + 12);
    // One first row, three written together, one generated in the transaction, then two written
    // and two generated: 9. A key given twice would have failed or left fewer rows.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM SAMPLE")).toInt(), 9);
}

TEST_F(DatabaseTest, InsertUpdateAndDeleteByKey)
{
    const qint64 first = db().insert(QStringLiteral("SAMPLE"), QStringLiteral("ID_SAMPLE"), {{QStringLiteral("Nome"), QStringLiteral("a")}});
    const qint64 second = db().insert(QStringLiteral("SAMPLE"), QStringLiteral("ID_SAMPLE"), {{QStringLiteral("Nome"), QStringLiteral("b")}});
    EXPECT_GT(first, 0);
    EXPECT_NE(first, second);

    // The return value is the number of rows changed. The two reads after it show that the new
    // name went to the row with that key and not to its neighbour.
    EXPECT_EQ(db().update(QStringLiteral("SAMPLE"), QStringLiteral("ID_SAMPLE"), second, {{QStringLiteral("Nome"), QStringLiteral("c")}}), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Nome FROM SAMPLE WHERE ID_SAMPLE = ?"), {first}).toString(), QStringLiteral("a"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Nome FROM SAMPLE WHERE ID_SAMPLE = ?"), {second}).toString(), QStringLiteral("c"));

    EXPECT_EQ(db().remove(QStringLiteral("SAMPLE"), QStringLiteral("ID_SAMPLE"), first), 1);
    // Removing a key that is already gone is no error; it reports 0 rows.
    EXPECT_EQ(db().remove(QStringLiteral("SAMPLE"), QStringLiteral("ID_SAMPLE"), first), 0);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM SAMPLE")).toInt(), 1);
}

TEST_F(DatabaseTest, DatesAndTimesAreBoundAsValues)
{
    // 5 March and 3 May are the same digits with day and month exchanged. If a date were passed as
    // text and read in the wrong order, the filter "before 1 April" would pick the other row.
    const QDate march5(2024, 3, 5);
    db().insert(QStringLiteral("SAMPLE"), QStringLiteral("ID_SAMPLE"),
        {{QStringLiteral("Dia"), march5}, {QStringLiteral("Hora"), QTime(23, 59, 58)}});
    db().insert(QStringLiteral("SAMPLE"), QStringLiteral("ID_SAMPLE"), {{QStringLiteral("Dia"), QDate(2024, 5, 3)}});
    const auto row = db().selectOne(QStringLiteral("SELECT Dia, Hora FROM SAMPLE WHERE Dia < ?"), {QDate(2024, 4, 1)});
    ASSERT_TRUE(row);
    EXPECT_EQ(row->date(QStringLiteral("Dia")), march5);
    EXPECT_EQ(row->time(QStringLiteral("Hora")), QTime(23, 59, 58));
    // BETWEEN includes both ends, and only the March row falls inside.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM SAMPLE WHERE Dia BETWEEN ? AND ?"), {QDate(2024, 3, 1), QDate(2024, 3, 31)}).toInt(), 1);
}

// A date and time is the workstation's wall-clock time, stored and read back as it was given,
// in a zone away from UTC too (the server's session keeps UTC).
TEST_F(DatabaseTest, ADateAndTimeComesBackAsTheWallClockTimeItWas)
{
    // Kept so that the process gets its zone back: the variable is shared with every other test in
    // this run.
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "America/Sao_Paulo");
    // Makes the C runtime read TZ again; changing the variable alone need not affect a zone that
    // is already loaded. The same call follows the restoring below.
    tzset();
    // Built after the zone is switched, because a QDateTime without an explicit zone means local
    // time.
    const QDateTime given(QDate(2024, 1, 2), QTime(23, 4, 5, 678));
    // SAMPLE has no column for a date with a time, so this test creates a table of its own.
    platform::SchemaWriter(db()).createTable(platform::TableDef(QStringLiteral("MOMENTS")).key(QStringLiteral("ID_MOMENT")).dateTime(QStringLiteral("Quando")));
    const qint64 id = db().insert(QStringLiteral("MOMENTS"), QStringLiteral("ID_MOMENT"), {{QStringLiteral("Quando"), given}});
    const QVariant read = db().scalar(QStringLiteral("SELECT Quando FROM MOMENTS WHERE ID_MOMENT = ?"), {id});
    // Binding the same moment as a filter shows that a parameter is compared in the same form in
    // which it was stored.
    const QVariant found = db().scalar(QStringLiteral("SELECT COUNT(*) FROM MOMENTS WHERE Quando = ?"), {given});
    // A null array means TZ was not set at all, which is different from set but empty, so the
    // variable is removed rather than written back. The zone is restored before the comparisons.
    if (zone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", zone);
    tzset();
    // Compared as text down to the millisecond. São Paulo was three hours behind UTC on that day,
    // so a conversion to UTC on the way would read 02:04:05.678 on 3 January.
    EXPECT_EQ(QDateTime::fromString(read.toString(), Qt::ISODateWithMs).toString(u"yyyy-MM-dd hh:mm:ss.zzz"), u"2024-01-02 23:04:05.678")
        << read.toString().toStdString();
    EXPECT_EQ(found.toInt(), 1);
}

// A "?" inside a quoted text or name is no value of the statement; values sent apart from the
// text count against the statement's own.
TEST_F(DatabaseTest, OnlyTheStatementsOwnMarksTakeValues)
{
    // The text holds four question marks, but only the bare one takes a value: the others sit in a
    // literal, in a quoted column name and after a doubled quote that does not end its literal.
    // Counting all of them would demand four values where one is given.
    const auto row = db().selectOne(QStringLiteral("SELECT '?' AS \"sinal?\", ? AS valor, 'a''?' AS citado"), {7});
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text("sinal?"), QStringLiteral("?"));
    EXPECT_EQ(row->int64("valor"), 7);
    EXPECT_EQ(row->text("citado"), QStringLiteral("a'?"));
    // The casts give the marks a type, as there is no column here to take one from.
    const QString sum = QStringLiteral("SELECT CAST(? AS INTEGER) + CAST(? AS INTEGER)");
    // One value for two marks must be refused, not filled up with a null.
    EXPECT_THROW((void)db().scalar(sum, {1}), DatabaseError);
    EXPECT_EQ(db().scalar(sum, {1, 2}).toInt(), 3);
}

TEST_F(DatabaseTest, FlagsDefaultToFalseAndBindAsBooleans)
{
    const qint64 id = db().insert(QStringLiteral("SAMPLE"), QStringLiteral("ID_SAMPLE"), {{QStringLiteral("Nome"), QStringLiteral("x")}});
    // The insert did not mention EXCLUIDO. A NULL would not satisfy "= FALSE", so the count of 1
    // shows that a real false was stored.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM SAMPLE WHERE EXCLUIDO = FALSE")).toInt(), 1);
    db().update(QStringLiteral("SAMPLE"), QStringLiteral("ID_SAMPLE"), id, {{QStringLiteral("EXCLUIDO"), true}});
    const auto row = db().selectOne(QStringLiteral("SELECT EXCLUIDO FROM SAMPLE WHERE EXCLUIDO = ?"), {true});
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->flag(QStringLiteral("EXCLUIDO")));
}

TEST_F(DatabaseTest, BlobsKeepTheirExactBytes)
{
    // 200 rounds of the 256 byte values give 51200 bytes, including zero bytes, which would cut
    // the content short if it were handled as a C string.
    QByteArray bytes;
    for (int round = 0; round < 200; ++round)
        for (int b = 0; b < 256; ++b)
            bytes.append(char(b));
    // An insert without any values still creates a row and returns its key. The blob is then
    // written into that existing row.
    const qint64 id = db().insert(QStringLiteral("SAMPLE"), QStringLiteral("ID_SAMPLE"), {});
    db().writeBlob(QStringLiteral("SAMPLE"), QStringLiteral("Documento"), QStringLiteral("ID_SAMPLE"), id, bytes);
    EXPECT_EQ(db().readBlob(QStringLiteral("SAMPLE"), QStringLiteral("Documento"), QStringLiteral("ID_SAMPLE"), id), bytes);
    // A missing row is handled differently by the two calls: reading gives an empty result, while
    // writing throws, so content cannot be lost unnoticed.
    EXPECT_FALSE(db().readBlob(QStringLiteral("SAMPLE"), QStringLiteral("Documento"), QStringLiteral("ID_SAMPLE"), id + 1));
    EXPECT_THROW(db().writeBlob(QStringLiteral("SAMPLE"), QStringLiteral("Documento"), QStringLiteral("ID_SAMPLE"), id + 1, bytes), DatabaseError);
}

TEST_F(DatabaseTest, ErrorsCarryTheDriversText)
{
    // Written as try and catch instead of EXPECT_THROW because the parts of the caught error are
    // examined.
    try {
        db().execute(QStringLiteral("INSERT INTO MISSING_TABLE (X) VALUES (?)"), {1});
        FAIL() << "expected an error";
    } catch (const DatabaseError& error) {
        // Either of the two texts may be empty, but not both at once.
        EXPECT_FALSE(error.databaseText().isEmpty() && error.driverText().isEmpty());
        // The engine's words are kept for the log; the clerk reads the code for support.
        EXPECT_TRUE(error.reason().contains(QStringLiteral("missing_table"), Qt::CaseInsensitive)) << error.what();
        // The user's text carries the engine's own error code, while the table name found in the
        // reason must not appear in it.
        EXPECT_TRUE(error.userText().startsWith(QStringLiteral("Erro no banco de dados (código ") + error.nativeCode()));
        EXPECT_FALSE(error.userText().contains(QStringLiteral("missing_table"), Qt::CaseInsensitive)) << error.what();
    }
}

TEST_F(DatabaseTest, OurOwnRefusalsAreShownAsWrittenWithoutACode)
{
    // An error raised by the program itself has no engine code, so its text must come out without
    // the prefix that engine errors get.
    const QString text = QStringLiteral("Orçamento 12 não encontrado.");
    EXPECT_EQ(DatabaseError::usage(text).userText(), text);
}

TEST_F(DatabaseTest, ErrorsShowTheReasonWithoutTheStatement)
{
    // Occupies key 1, so that the last of the statements below fails as a duplicate.
    db().insert(QStringLiteral("SAMPLE"), QStringLiteral("ID_SAMPLE"), {{QStringLiteral("ID_SAMPLE"), 1}});
    // The failures are of different kinds: a misspelled keyword, an unknown column, a condition
    // that breaks off, and a duplicate key. Some are found on parsing and others on running, yet
    // each must arrive as a DatabaseError from execute.
    const QString statements[] = {
        QStringLiteral("SELEC Nome FROM SAMPLE WHERE Nome = ?"),
        QStringLiteral("SELECT Nenhuma FROM SAMPLE WHERE Nome = ?"),
        QStringLiteral("SELECT Nome FROM SAMPLE WHERE Nome = ? AND"),
        QStringLiteral("INSERT INTO SAMPLE (ID_SAMPLE, Nome) VALUES (1, ?)"),
    };
    for (const QString& sql : statements) {
        try {
            db().execute(sql, {QStringLiteral("segredo")});
            ADD_FAILURE() << "no error for " << sql.toStdString();
        } catch (const DatabaseError& error) {
            const QString shown = error.userText();
            // An empty text would pass every "does not contain" check below, so some length is
            // required first.
            EXPECT_TRUE(shown.size() > 10) << shown.toStdString();
            // The words stand for pieces of the statement, the bound value and the position marker
            // that an engine may add to its message. The search ignores case and finds parts of
            // words, so "SELEC" also catches SELECT.
            for (const char* word : {"SELEC", "FROM", "LINE", "INSERT", "segredo", "^", "\n"})
                EXPECT_FALSE(shown.contains(QString::fromLatin1(word), Qt::CaseInsensitive)) << shown.toStdString();
            // what() gives the same reduced text, so printing the exception shows no more than the
            // user sees; the full statement has to be asked for separately.
            EXPECT_EQ(QString::fromUtf8(error.what()), shown);
            EXPECT_EQ(error.statement(), sql) << "kept for the log";
        }
    }
}

TEST_F(DatabaseTest, DatesReadBackAsDatesOnBothEngines)
{
    // The first row has a date and no name, the second a name that looks like a date and no date.
    // Together they separate recognising a date column from guessing by content.
    const QDate leapDay(2024, 2, 29);
    db().insert(QStringLiteral("SAMPLE"), QStringLiteral("ID_SAMPLE"), {{QStringLiteral("Dia"), leapDay}});
    db().insert(QStringLiteral("SAMPLE"), QStringLiteral("ID_SAMPLE"), {{QStringLiteral("Nome"), QStringLiteral("2024-03-01")}});
    db().executeUnprepared(QStringLiteral("CREATE VIEW CON_SAMPLE AS SELECT ID_SAMPLE, Dia, Nome FROM SAMPLE"));

    // The same date is reached through the table, a view and an aggregate. SQLite reports no
    // declared type for an expression such as MAX(Dia), so that path cannot rely on the column's
    // declaration.
    const auto viaTable = db().selectOne(QStringLiteral("SELECT Dia FROM SAMPLE WHERE Dia IS NOT NULL"));
    const auto viaView = db().selectOne(QStringLiteral("SELECT Dia FROM CON_SAMPLE WHERE Dia IS NOT NULL"));
    const auto latest = db().selectOne(QStringLiteral("SELECT MAX(Dia) AS ultimo FROM SAMPLE"));
    ASSERT_TRUE(viaTable && viaView && latest);
    for (const QVariant& value : {viaTable->value(QStringLiteral("Dia")), viaView->value(QStringLiteral("Dia")), latest->value(QStringLiteral("ultimo"))}) {
        // The type is checked before the value because toDate() also converts a text like
        // "2024-02-29", which would hide a date returned as a string.
        EXPECT_EQ(value.metaType().id(), QMetaType::QDate) << value.metaType().name();
        EXPECT_EQ(value.toDate(), leapDay);
    }
    auto query = db().select(QStringLiteral("SELECT Dia, Nome FROM CON_SAMPLE ORDER BY ID_SAMPLE"));
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(QStringLiteral("Dia")).metaType().id(), QMetaType::QDate);
    EXPECT_EQ(query.date(QStringLiteral("Dia")), leapDay);
    EXPECT_EQ(query.text(QStringLiteral("Dia")), QStringLiteral("2024-02-29"));
    ASSERT_TRUE(query.next());
    // A null date reads as an invalid QDate rather than throwing.
    EXPECT_TRUE(query.isNull(QStringLiteral("Dia")));
    EXPECT_FALSE(query.date(QStringLiteral("Dia")).isValid());
    // A text column keeps its text even when it looks like a date.
    EXPECT_EQ(query.value(QStringLiteral("Nome")).metaType().id(), QMetaType::QString);
}

TEST_F(DatabaseTest, NamesThatAreNotPlainIdentifiersAreRefused)
{
    // Table and column names become part of the statement text and cannot be bound like values, so
    // they are checked instead. The table still existing afterwards shows that the first text was
    // not run.
    EXPECT_THROW(db().insert(QStringLiteral("SAMPLE; DROP TABLE SAMPLE"), QStringLiteral("ID_SAMPLE"), {}), DatabaseError);
    EXPECT_THROW(db().update(QStringLiteral("SAMPLE"), QStringLiteral("ID_SAMPLE"), 1, {{QStringLiteral("Nome = 'x' --"), 1}}), DatabaseError);
    EXPECT_TRUE(db().tableExists(QStringLiteral("SAMPLE")));
}

TEST_F(DatabaseTest, UnknownColumnInAResultIsAnError)
{
    auto row = db().selectOne(QStringLiteral("SELECT 1 AS one"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->int64(QStringLiteral("ONE")), 1);
    // A name missing from the result throws instead of reading as 0, which is what an item that
    // was never set gives.
    EXPECT_THROW((void)row->int64(QStringLiteral("two")), DatabaseError);
}

// Names are found in any spelling, by a literal read row after row or by a name built at
// run time, in the order the code asks for them or out of it, and a name built in a buffer
// that later holds another name is never taken for the first.
TEST_F(DatabaseTest, ColumnsAreFoundByNameInAnySpellingRowAfterRow)
{
    // Both values follow from the row number (n1 with 10, n2 with 20, n3 with 30), so a value
    // taken from another row would be noticed.
    for (int i = 1; i <= 3; ++i)
        db().insert(QStringLiteral("SAMPLE"), QStringLiteral("ID_SAMPLE"),
            {{QStringLiteral("Nome"), QStringLiteral("n%1").arg(i)}, {QStringLiteral("ID_SAMPLE_ITEM"), i * 10}});
    // Nome is selected twice, the second time under an alias, so one table column can be found
    // under two names in the result.
    auto q = db().select(QStringLiteral("SELECT ID_SAMPLE, Nome, ID_SAMPLE_ITEM, Nome AS apelido FROM SAMPLE ORDER BY ID_SAMPLE"));
    int rows = 0;
    while (q.next()) {
        ++rows;
        // Joined at run time, so the name has the characters of a known column but is not the
        // literal itself.
        const QString itemText = QStringLiteral("id_sample_") + QStringLiteral("item");
        QString built = QStringLiteral("NOME");
        EXPECT_EQ(q.text(built), QStringLiteral("n%1").arg(rows));
        // Turns NOME into APEL and then APELIDO, so the next lookup passes a different name
        // through the same string object.
        built.replace(0, 4, QStringLiteral("APEL"));
        built += QStringLiteral("IDO");
        EXPECT_EQ(q.text(built), QStringLiteral("n%1").arg(rows));
        EXPECT_EQ(q.int64(itemText), rows * 10);
        // The same names as literals, asked in one order and then in another.
        EXPECT_EQ(q.int64(QStringLiteral("ID_SAMPLE_ITEM")), rows * 10);
        EXPECT_EQ(q.text(QStringLiteral("nome")), QStringLiteral("n%1").arg(rows));
        EXPECT_EQ(q.int64("id_Sample_Item"), rows * 10);
        EXPECT_EQ(q.text("NOME"), QStringLiteral("n%1").arg(rows));
        // Odd rows ask for the alias before the key and even rows the other way round, so an order
        // learned from one row does not hold for the next.
        if (rows % 2 == 1) {
            EXPECT_EQ(q.text(QStringLiteral("Apelido")), QStringLiteral("n%1").arg(rows));
            EXPECT_GT(q.int64(QStringLiteral("id_sample")), 0);
        } else {
            EXPECT_GT(q.int64(QStringLiteral("id_sample")), 0);
            EXPECT_EQ(q.text(QStringLiteral("Apelido")), QStringLiteral("n%1").arg(rows));
        }
        // One letter longer than a real column, so finding a matching beginning is not enough.
        EXPECT_THROW((void)q.text(QStringLiteral("Nomes")), DatabaseError);
        // A row taken out of the query is searched by name on its own and must follow the same
        // rules.
        const platform::Row copy = q.row();
        EXPECT_EQ(copy.int64(QStringLiteral("Id_Sample_Item")), rows * 10);
        EXPECT_EQ(copy.text("apelido"), QStringLiteral("n%1").arg(rows));
        EXPECT_THROW((void)copy.text("Nomes"), DatabaseError);
    }
    // Without this check, a query returning no rows would skip the loop and pass.
    EXPECT_EQ(rows, 3);
}

// The insert helper keeps the text of each shape it has written: the same names in another
// order, one name fewer, or names built at run time each get their own statement.
TEST_F(DatabaseTest, InsertsOfDifferentShapesKeepTheirOwnColumns)
{
    const auto add = [&](const platform::ColumnValues& values) { return db().insert(QStringLiteral("SAMPLE"), QStringLiteral("ID_SAMPLE"), values); };
    const QString builtName = QStringLiteral("No") + QStringLiteral("me");
    // The second call has the same names in reverse order: reusing the first statement as it
    // stands would put 8 into Nome. The fourth has the first shape with a name built at run time,
    // and the fifth repeats the first shape with new values.
    const qint64 first = add({{QStringLiteral("Nome"), QStringLiteral("qZr")}, {QStringLiteral("ID_SAMPLE_ITEM"), 7}});
    const qint64 second = add({{QStringLiteral("ID_SAMPLE_ITEM"), 8}, {QStringLiteral("Nome"), QStringLiteral("Lwp")}});
    const qint64 third = add({{QStringLiteral("Nome"), QStringLiteral("tYu")}});
    const qint64 fourth = add({{builtName, QStringLiteral("mKo")}, {QStringLiteral("ID_SAMPLE_ITEM"), 9}});
    const qint64 fifth = add({{QStringLiteral("Nome"), QStringLiteral("vBn")}, {QStringLiteral("ID_SAMPLE_ITEM"), 10}});
    // The third insert leaves the item out, and a column not set reads as 0.
    const struct {
        qint64 key;
        const char* name;
        qint64 item;
    } expected[] = {{first, "qZr", 7}, {second, "Lwp", 8}, {third, "tYu", 0}, {fourth, "mKo", 9}, {fifth, "vBn", 10}};
    for (const auto& row : expected) {
        const auto read = db().selectOne(QStringLiteral("SELECT Nome, ID_SAMPLE_ITEM FROM SAMPLE WHERE ID_SAMPLE = ?"), {row.key});
        ASSERT_TRUE(read);
        EXPECT_EQ(read->text("Nome"), QString::fromLatin1(row.name));
        EXPECT_EQ(read->int64("ID_SAMPLE_ITEM"), row.item);
    }
    // This shape was already written by the third insert, and the length is checked all the same:
    // 101 characters for a column of 100.
    EXPECT_THROW(add({{QStringLiteral("Nome"), QString(101, QLatin1Char('x'))}}), DatabaseError);
}

// Rows changed by key in sets, each with its own values of every kind, across several
// statements; the rows not named keep theirs.
TEST_F(DatabaseTest, RowsUpdatedByKeyEachTakeTheirOwnValues)
{
    // Two more rows than this are added, so that the first and the last key stay out of the update
    // and show that their neighbours were not touched.
    constexpr int rows = 1203;
    std::vector<QVariantList> added;
    for (int i = 0; i < rows + 2; ++i)
        added.push_back({QStringLiteral("n%1").arg(i)});
    db().insertRows(QStringLiteral("SAMPLE"), {QStringLiteral("Nome")}, added);
    std::vector<qint64> keys;
    // The keys are read back in ascending order. The checks below rely on that being the order in
    // which the rows were added, with n0 at keys[0].
    platform::Query q = db().select(QStringLiteral("SELECT ID_SAMPLE FROM SAMPLE ORDER BY ID_SAMPLE"));
    while (q.next())
        keys.push_back(q.int64("ID_SAMPLE"));
    // Ends the test if rows are missing, because keys is indexed up to its last element below.
    ASSERT_EQ(keys.size(), size_t(rows + 2));

    const QString letters = QStringLiteral("aZqÇwÉx'\"?%_;");
    // Gives varied texts that can be calculated again when reading: i = 1 gives "Z919Z", and i =
    // 13 gives "a947Ç", since 13 * 7919 = 102947. Quotes, a question mark and LIKE characters come
    // up in turn.
    const auto textOf = [&](int i) { return QString(letters.at(i % letters.size())) + QString::number(i * 7919 % 1000) + letters.at(i % 5); };
    // The number is in hundredths and changes sign along the way: i = 0 is -500.00, i = 40 is
    // -6.40 and i = 41 is 5.94.
    const auto valueOf = [](int i) { return Decimal::fromUnscaled(i * 1234 - 50000, 2); };
    std::vector<QVariantList> changes;
    for (int i = 0; i < rows; ++i) {
        // A null text first, typed by the rows after it.
        const QVariant text = i == 0 ? QVariant() : QVariant(textOf(i));
        // Each list starts with the key, followed by the values in the order of the column names
        // passed to updateRows. The keys are shifted by one to leave out the first row. Widening i
        // before the multiplication matters, as from i = 3 the product no longer fits in 32 bits.
        changes.push_back({keys[size_t(i + 1)], text, QVariant::fromValue(valueOf(i)), QDate(2024, 1, 1).addDays(i), i % 2 == 0,
            QTime(i % 24, i % 60), qint64(i) * 1'000'000'007LL});
    }
    // The returned count is the total over the whole call, not that of the last statement sent.
    EXPECT_EQ(db().updateRows(QStringLiteral("SAMPLE"), QStringLiteral("ID_SAMPLE"),
                  {QStringLiteral("Nome"), QStringLiteral("Valor"), QStringLiteral("Dia"), QStringLiteral("EXCLUIDO"), QStringLiteral("Hora"),
                      QStringLiteral("ID_SAMPLE_ITEM")},
                  changes),
        rows);

    platform::Query read = db().select(QStringLiteral("SELECT ID_SAMPLE, Nome, Valor, Dia, EXCLUIDO, Hora, ID_SAMPLE_ITEM FROM SAMPLE ORDER BY ID_SAMPLE"));
    // Starts at -1 because the first row read is the one left out; from then on i is the index
    // into changes. The row at i = rows is the other one left out.
    int i = -1;
    while (read.next()) {
        SCOPED_TRACE(i);
        if (i < 0 || i == rows) {
            EXPECT_EQ(read.text("Nome"), QStringLiteral("n%1").arg(i + 1));
            EXPECT_EQ(read.int64("ID_SAMPLE_ITEM"), 0);
        } else {
            // The null written for i = 0 has to replace the old text "n0" style value, and it
            // reads back as an empty string.
            EXPECT_EQ(read.text("Nome"), i == 0 ? QString() : textOf(i));
            EXPECT_EQ(read.decimal("Valor"), valueOf(i));
            EXPECT_EQ(read.date("Dia"), QDate(2024, 1, 1).addDays(i));
            EXPECT_EQ(read.flag("EXCLUIDO"), i % 2 == 0);
            EXPECT_EQ(read.time("Hora"), QTime(i % 24, i % 60));
            EXPECT_EQ(read.int64("ID_SAMPLE_ITEM"), qint64(i) * 1'000'000'007LL);
        }
        ++i;
    }
    // Counting rows + 2 rows from -1 ends at rows + 1.
    EXPECT_EQ(i, rows + 1);

    // Checked against the columns as every write is: nothing of the refused set is written.
    EXPECT_THROW(db().updateRows(QStringLiteral("SAMPLE"), QStringLiteral("ID_SAMPLE"), {QStringLiteral("Nome")},
                     {{keys[0], QStringLiteral("kept")}, {keys[1], QString(101, QLatin1Char('y'))}}),
        DatabaseError);
    // The first change of the refused pair was valid by itself. Its row still holding n0 shows
    // that the pair is written as a whole or not at all.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Nome FROM SAMPLE WHERE ID_SAMPLE = ?"), {keys[0]}).toString(), QStringLiteral("n0"));
}

// Rows added together keep each value, whether every row shares it (bound once) or not, a
// null and a number given as text among them; a shared value too long for its column is refused.
TEST_F(DatabaseTest, RowsInsertedTogetherKeepEveryValue)
{
    constexpr int rows = 1100;
    // Hundredths again, from -3.00 at i = 0, turning positive with 0.01 at i = 43.
    const auto valueOf = [](int i) { return Decimal::fromUnscaled(i * 7 - 300, 2); };
    std::vector<QVariantList> added;
    // Each third row has the same name, so that column repeats without being shared by all rows.
    // The date, the quantity, the null time and the flag are the same throughout, while the amount
    // and the item change with i.
    for (int i = 0; i < rows; ++i)
        added.push_back({QStringLiteral("jÇ'q%1").arg(i % 3 == 0 ? 0 : i), QVariant::fromValue(valueOf(i)), QDate(2024, 2, 29),
            QStringLiteral("12.5000"), QVariant(), false, qint64(i)});
    // No key is given, so the keys are generated. Reading in key order below expects them to
    // follow the order of the list.
    db().insertRows(QStringLiteral("SAMPLE"),
        {QStringLiteral("Nome"), QStringLiteral("Valor"), QStringLiteral("Dia"), QStringLiteral("Quantidade"), QStringLiteral("Hora"),
            QStringLiteral("EXCLUIDO"), QStringLiteral("ID_SAMPLE_ITEM")},
        added);
    platform::Query read = db().select(QStringLiteral("SELECT Nome, Valor, Dia, Quantidade, Hora, EXCLUIDO, ID_SAMPLE_ITEM FROM SAMPLE ORDER BY ID_SAMPLE"));
    int i = 0;
    while (read.next()) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read.text("Nome"), QStringLiteral("jÇ'q%1").arg(i % 3 == 0 ? 0 : i));
        EXPECT_EQ(read.decimal("Valor"), valueOf(i));
        EXPECT_EQ(read.date("Dia"), QDate(2024, 2, 29));
        // "12.5000" was given as text and equals 125 with one decimal: decimals compare by value,
        // not by number of trailing zeros.
        EXPECT_EQ(read.decimal("Quantidade"), Decimal::fromUnscaled(125, 1));
        EXPECT_TRUE(read.isNull("Hora"));
        EXPECT_FALSE(read.flag("EXCLUIDO"));
        EXPECT_EQ(read.int64("ID_SAMPLE_ITEM"), i);
        ++i;
    }
    EXPECT_EQ(i, rows);

    // Both rows have the same overlong name, so the refusal has to work for a shared value too.
    // The unchanged count afterwards shows that neither row was added.
    EXPECT_THROW(db().insertRows(QStringLiteral("SAMPLE"), {QStringLiteral("Nome"), QStringLiteral("ID_SAMPLE_ITEM")},
                     {{QString(101, QLatin1Char('w')), 1}, {QString(101, QLatin1Char('w')), 2}}),
        DatabaseError);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM SAMPLE")).toInt(), rows);
}

// A list of typed values in a condition, as a set of keys to match.
TEST_F(DatabaseTest, ValueListsMatchPairsOfKeys)
{
    const auto add = [&](qint64 item, const char* name) {
        return db().insert(QStringLiteral("SAMPLE"), QStringLiteral("ID_SAMPLE"),
            {{QStringLiteral("ID_SAMPLE_ITEM"), item}, {QStringLiteral("Nome"), QString::fromLatin1(name)}});
    };
    // The row (1, kQ) shares only its name with a wanted pair, and (2, zX) only its item, so
    // neither may be found. The pair (9, pW) has no row and must add nothing to the result.
    add(1, "kQ");
    const qint64 wanted = add(2, "pW");
    add(2, "zX");
    const qint64 other = add(3, "kQ");
    const std::vector<QVariantList> pairs {{qint64(2), QStringLiteral("pW")}, {qint64(3), QStringLiteral("kQ")}, {qint64(9), QStringLiteral("pW")}};
    // The values are laid out pair after pair (2, pW, 3, kQ, 9, pW), the order in which the marks
    // of the list take them.
    QVariantList params;
    for (const QVariantList& pair : pairs)
        params += pair;
    // valuesList supplies only the text of the list; its values are bound through params. column1
    // and column2 are the names that SQLite and PostgreSQL give to the columns of a bare VALUES
    // list.
    platform::Query q = db().select(QStringLiteral("SELECT ID_SAMPLE FROM SAMPLE WHERE (ID_SAMPLE_ITEM, Nome) IN (SELECT column1, column2 FROM (")
            + db().valuesList(pairs) + QStringLiteral(") AS p) ORDER BY ID_SAMPLE"),
        params);
    std::vector<qint64> found;
    while (q.next())
        found.push_back(q.int64("ID_SAMPLE"));
    EXPECT_EQ(found, (std::vector<qint64>{wanted, other}));
}

TEST_F(DatabaseTest, SqliteKeepsTheConfiguredPageCache)
{
    if (db().engine() != platform::Engine::Sqlite)
        GTEST_SKIP() << "SQLite only";
    // SQLite reports a cache size set in kibibytes as a negative number, so a setting of 8
    // megabytes reads as -8192.
    EXPECT_EQ(db().scalar(QStringLiteral("PRAGMA cache_size")).toLongLong(), -qint64(db().settings().sqliteCacheMegabytes) * 1024);
}

TEST_F(DatabaseTest, TheServerDateIsToday)
{
    const QDate today = db().currentDate();
    // One day of difference is allowed, because the server may count in another time zone and
    // midnight may pass between the two calls.
    EXPECT_LE(qAbs(today.daysTo(QDate::currentDate())), 1);
}

TEST_F(DatabaseTest, CatalogQueriesSeeTablesAndColumns)
{
    // The table was created as SAMPLE and the column as Nome, so both lookups must ignore case.
    EXPECT_TRUE(db().tableExists(QStringLiteral("sample")));
    EXPECT_FALSE(db().tableExists(QStringLiteral("NOPE")));
    EXPECT_TRUE(db().columnExists(QStringLiteral("SAMPLE"), QStringLiteral("nome")));
    EXPECT_FALSE(db().columnExists(QStringLiteral("SAMPLE"), QStringLiteral("Other")));
}

// The statement never ends by itself, so the limit stops it on any machine, however busy.
TEST(DatabaseStatementTimeout, ALongStatementIsStoppedAtTheLimit)
{
    // Declared before the connection opened below, so it is destroyed after it.
    testing_support::TestDatabase database;
    platform::ConnectionSettings settings = database.settings();
    settings.statementTimeoutSeconds = 1;
    // A separate connection, so the one-second limit applies to this one only.
    auto db = Database::open(settings);
    // COUNT must consume the endless recursion before it can return anything. Selecting from n
    // directly could hand over a first row and finish before the limit.
    EXPECT_THROW(db->scalar(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT COUNT(*) FROM n")),
        DatabaseError);
    // The connection is still usable afterwards.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT 2")).toInt(), 2);
}

TEST(DatabaseOpen, UnknownDriversAndUnreachableServersAreReported)
{
    // An unknown driver has to fail on opening, not on the first statement.
    platform::ConnectionSettings unknown;
    unknown.driver = QStringLiteral("SQLOLEDB");
    EXPECT_THROW(Database::open(unknown), DatabaseError);

    // Only the path is set and the other settings keep their defaults. SQLite can create a missing
    // database file but not a missing folder, so it is the folder that makes opening fail.
    platform::ConnectionSettings missingFolder;
    missingFolder.database = QStringLiteral("/nonexistent-folder-of-quintara/x.db");
    EXPECT_THROW(Database::open(missingFolder), DatabaseError);
}

} // namespace
