/*
 * Checks that a value its column cannot hold is refused with a message naming the column, rather
 * than cut or rounded. The fixture makes one table with text, unbounded text and decimal columns
 * and seeds a single row. A value is then sent through an insert and through an update of that
 * row, and the two refusals must read alike. The row count and the stored name tell whether a
 * refused value was written after all. The last tests read the declared capacities themselves and
 * change the table under an open connection.
 */
#include "TestDatabase.h"

#include "platform/data/DatabaseError.h"
#include "platform/data/SchemaWriter.h"
#include "platform/text/Decimal.h"

#include <gtest/gtest.h>

using platform::ColumnCapacity;
using platform::Database;
using platform::DatabaseError;
using platform::Decimal;

namespace {

class ColumnCapacityTest : public ::testing::Test {
protected:
    // Runs before each test. The seeded row is the one the updates write to, and its name "antes"
    // shows later whether a refused update got through. Row counts in the tests start from this 1.
    void SetUp() override
    {
        platform::SchemaWriter(db()).createTable(platform::TableDef(QStringLiteral("CAPACIDADE"))
                                                     .key(QStringLiteral("ID_CAPACIDADE"))
                                                     .text(QStringLiteral("Nome"), 100)
                                                     .memo(QStringLiteral("Observacao"))
                                                     .money(QStringLiteral("Valor"))
                                                     .quantity(QStringLiteral("Quantidade"))
                                                     .decimal(QStringLiteral("Inteiro"), 6, 0));
        m_id = db().insert(QStringLiteral("CAPACIDADE"), QStringLiteral("ID_CAPACIDADE"), {{QStringLiteral("Nome"), QStringLiteral("antes")}});
    }
    Database& db() { return m_database.db(); }
    int rows() { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM CAPACIDADE")).toInt(); }
    QString storedName() { return db().scalar(QStringLiteral("SELECT Nome FROM CAPACIDADE WHERE ID_CAPACIDADE = ?"), {m_id}).toString(); }

    // The refusal of an insert and of an update of one value; empty when both pass.
    QString refusalOf(const QString& column, const QVariant& value)
    {
        // Two texts and two try blocks, so that a refused insert does not skip the update.
        QString insertText;
        QString updateText;
        try {
            // An accepted insert stays in the table, so each accepted value adds one to rows().
            db().insert(QStringLiteral("CAPACIDADE"), QStringLiteral("ID_CAPACIDADE"), {{column, value}});
        } catch (const DatabaseError& error) {
            insertText = error.userText();
        }
        try {
            // An accepted update leaves the value in row m_id, where storedName() and the decimal
            // test read it back.
            db().update(QStringLiteral("CAPACIDADE"), QStringLiteral("ID_CAPACIDADE"), m_id, {{column, value}});
        } catch (const DatabaseError& error) {
            updateText = error.userText();
        }
        // A difference fails the test but does not end it; the caller then goes on with the
        // insert's text.
        EXPECT_EQ(insertText, updateText) << column.toStdString();
        return insertText;
    }

    testing_support::TestDatabase m_database;
    qint64 m_id = 0;
};

Decimal number(const char* text)
{
    // The parse result is dereferenced unchecked, so the text must be a valid number, as the
    // literals here are.
    return *Decimal::fromSql(QString::fromLatin1(text));
}

TEST_F(ColumnCapacityTest, TextsLongerThanTheColumnAreRefusedNamingIt)
{
    const QString refused = refusalOf(QStringLiteral("Nome"), QString(10000, QLatin1Char('x')));
    EXPECT_TRUE(refused.contains(QStringLiteral("Nome"))) << refused.toStdString();
    EXPECT_TRUE(refused.contains(QStringLiteral("10000 caracteres"))) << refused.toStdString();
    EXPECT_TRUE(refused.contains(QStringLiteral("no máximo 100"))) << refused.toStdString();
    // Still the seeded row alone: the refused insert stored nothing, not even a shortened name.
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(storedName(), QStringLiteral("antes"));

    // Exactly the length fits, counted in characters: accents and a character outside the
    // basic plane count one each.
    const QString full = QString(97, QChar(u'ç')) + QStringLiteral("a") + QString::fromUcs4(U"\U0001F600");
    EXPECT_EQ(refusalOf(QStringLiteral("Nome"), full), QString());
    EXPECT_EQ(storedName(), full);
    // A memo has no length to exceed, so the 10000 characters refused for Nome pass here.
    EXPECT_EQ(refusalOf(QStringLiteral("Observacao"), QString(10000, QLatin1Char('x'))), QString()) << "an unbounded text";
}

TEST_F(ColumnCapacityTest, ATextHoldingNulIsRefusedOnEveryRoad)
{
    // Seven characters with the NUL in fourth place, far below the 100 of Nome, so length cannot
    // be the cause of the refusal. The NUL is joined as a QChar to make it part of the string and
    // not its end.
    const QString withNul = QStringLiteral("abc") + QChar(u'\0') + QStringLiteral("def");
    const QString refused = refusalOf(QStringLiteral("Nome"), withNul);
    EXPECT_TRUE(refused.contains(QStringLiteral("caractere nulo"))) << refused.toStdString();
    EXPECT_TRUE(refused.contains(QStringLiteral("Nome"))) << refused.toStdString();
    EXPECT_EQ(refusalOf(QStringLiteral("Observacao"), withNul).isEmpty(), false);
    // A statement of its own gets the same refusal, without any SQL text.
    try {
        // Raw SQL with bound values names no column to the layer, so the checks below ask for the
        // reason but not for "Nome".
        db().execute(QStringLiteral("UPDATE CAPACIDADE SET Nome = ? WHERE ID_CAPACIDADE = ?"), {withNul, m_id});
        FAIL() << "a NUL was written";
    } catch (const DatabaseError& error) {
        EXPECT_TRUE(error.userText().contains(QStringLiteral("caractere nulo"))) << error.userText().toStdString();
        EXPECT_FALSE(error.userText().contains(QStringLiteral("UPDATE")));
    }
    EXPECT_EQ(storedName(), QStringLiteral("antes"));
}

TEST_F(ColumnCapacityTest, DecimalsTheColumnCannotHoldExactlyAreRefused)
{
    struct Case {
        const char* column;
        const char* value;
        const char* refusal; // a part of the message, or empty when the value is kept
    };
    // Two limits meet here: the declared precision and scale, and 15 significant digits.
    // 999999999999999.9 has one decimal place and would fit NUMERIC(18,2), but its 15 + 1 digits
    // are one too many. 12345678901234567 breaks both limits, since 18 - 2 leaves 16 places before
    // the comma, and the message must speak of the integer part. Quantidade keeps four places, so
    // 0.0001 passes and 0.00001 does not.
    const Case cases[] = {
        {"Valor", "1234567890123.45", ""},                // 15 significant digits
        {"Valor", "12345678901234.56", "16 algarismos"},  // 16: SQLite would change it
        {"Valor", "-12345678901234.56", "16 algarismos"},
        {"Valor", "999999999999999.9", "16 algarismos"},
        {"Valor", "1.005", "casas decimais"},
        {"Valor", "1.500", ""},                           // trailing zeros are not places
        {"Valor", "12345678901234567", "antes da vírgula"}, // 17 integer digits in NUMERIC(18,2)
        {"Quantidade", "0.0001", ""},
        {"Quantidade", "0.00001", "casas decimais"},
        {"Inteiro", "999999", ""},
        {"Inteiro", "1000000", "antes da vírgula"},
        {"Inteiro", "2.5", "inteiro"},
    };
    for (const Case& c : cases) {
        const QString column = QString::fromLatin1(c.column);
        const Decimal value = number(c.value);
        const QString refused = refusalOf(column, QVariant::fromValue(value));
        // An empty fragment marks a value that must be kept, so it is also read back.
        if (*c.refusal == '\0') {
            EXPECT_EQ(refused, QString()) << c.column << " " << c.value;
            // A column name cannot be a bound parameter, so it is put into the text. The row read
            // is the one refusalOf updated; the inserted copies are counted after the loop.
            const auto row = db().selectOne(QStringLiteral("SELECT %1 FROM CAPACIDADE WHERE ID_CAPACIDADE = ?").arg(column), {m_id});
            // Ends the test here if the row is missing, before the next line dereferences it.
            ASSERT_TRUE(row);
            EXPECT_EQ(row->decimal(column), value) << c.column << " " << c.value << " read back exactly";
        } else {
            // The fragments hold accented letters, hence UTF-8 here and Latin-1 for the plain
            // column names.
            EXPECT_TRUE(refused.contains(QString::fromUtf8(c.refusal))) << c.value << ": " << refused.toStdString();
            EXPECT_TRUE(refused.contains(column)) << refused.toStdString();
        }
    }
    // The seeded row plus the accepted inserts: 1234567890123.45, 1.500, 0.0001 and 999999.
    EXPECT_EQ(rows(), 1 + 4) << "only the values that fit were inserted";
}

TEST_F(ColumnCapacityTest, CapacitiesAreReadFromTheDeclaration)
{
    // Asked in another case than the declaration's, for table and column both: the lookup must not
    // depend on case.
    const auto name = db().columnCapacity(QStringLiteral("capacidade"), QStringLiteral("NOME"));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->kind, ColumnCapacity::Kind::Text);
    EXPECT_EQ(name->length, 100);
    const auto memo = db().columnCapacity(QStringLiteral("CAPACIDADE"), QStringLiteral("Observacao"));
    ASSERT_TRUE(memo);
    EXPECT_EQ(memo->kind, ColumnCapacity::Kind::Text);
    // Zero stands for no bound, not for a column that holds nothing.
    EXPECT_EQ(memo->length, 0);
    const auto value = db().columnCapacity(QStringLiteral("CAPACIDADE"), QStringLiteral("Valor"));
    ASSERT_TRUE(value);
    EXPECT_EQ(value->kind, ColumnCapacity::Kind::Decimal);
    // The declared precision is reported as it stands, 18, although values of more than 15
    // significant digits are refused.
    EXPECT_EQ(value->precision, 18);
    EXPECT_EQ(value->scale, 2);
    // An unknown column or table gives an empty answer and no exception.
    EXPECT_FALSE(db().columnCapacity(QStringLiteral("CAPACIDADE"), QStringLiteral("Nada")));
    EXPECT_FALSE(db().columnCapacity(QStringLiteral("NADA"), QStringLiteral("Nome")));

    // The number boxes ask before they write.
    EXPECT_EQ(db().checkValue(QStringLiteral("CAPACIDADE"), QStringLiteral("Valor"), QVariant::fromValue(number("10.25"))), QString());
    // checkValue returns the refusal as text instead of throwing; this value has 14 + 2 = 16
    // digits.
    EXPECT_FALSE(db().checkValue(QStringLiteral("CAPACIDADE"), QStringLiteral("Valor"), QVariant::fromValue(number("12345678901234.56"))).isEmpty());
}

TEST_F(ColumnCapacityTest, ACapacityChangedByTheSchemaIsSeen)
{
    // Asked once before the change, so that an answer remembered from the old table would show up
    // below as 100.
    EXPECT_EQ(db().columnCapacity(QStringLiteral("CAPACIDADE"), QStringLiteral("Nome"))->length, 100);
    // Dropped by plain SQL, not through SchemaWriter, so the connection has to notice this road
    // too.
    db().executeUnprepared(QStringLiteral("DROP TABLE CAPACIDADE"));
    platform::SchemaWriter(db()).createTable(
        platform::TableDef(QStringLiteral("CAPACIDADE")).key(QStringLiteral("ID_CAPACIDADE")).text(QStringLiteral("Nome"), 10));
    EXPECT_EQ(db().columnCapacity(QStringLiteral("CAPACIDADE"), QStringLiteral("Nome"))->length, 10);
    // Eleven characters fit the old 100 but not the new 10, so the write must also go by the new
    // capacity.
    EXPECT_THROW(db().insert(QStringLiteral("CAPACIDADE"), QStringLiteral("ID_CAPACIDADE"), {{QStringLiteral("Nome"), QString(11, QLatin1Char('x'))}}),
        DatabaseError);
}

} // namespace
