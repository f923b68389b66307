/*
 * Checks how text typed into an editor's box becomes a value its column can hold, or a refusal
 * that names the box. A matrix of texts against boxes goes through typedValue, and what is
 * accepted is stored and read back. Other tests follow the collector that keeps the first refusal,
 * the sums computed from boxes, and the way from a stored value to its shown text and back. The
 * fixture's tests work on a table with one row, while the round trip builds a smaller table of its
 * own.
 */
#include "TestDatabase.h"

#include "platform/data/ComputedBox.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/SchemaWriter.h"
#include "platform/data/TypedValue.h"
#include "platform/text/Decimal.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using namespace Qt::StringLiterals;
using platform::BoxRule;
using platform::Decimal;
using platform::TypedValue;

// The SELECT texts below spell this name out, so a new name has to be changed there too.
const QString kTable = u"CAIXAS"_s;

// The kinds of box the editors have, each over a column declared as the editors' tables
// declare theirs, with the rule the editors give it.
struct Box {
    const char16_t* column;
    const char16_t* caption;
    BoxRule rule;
};

// Required, so an empty box is refused as well. With 1 to 999 on SERIE, 0 and 1000 are refused and
// 007 is taken as 7.
BoxRule between(int least, int most)
{
    BoxRule rule;
    rule.required = true;
    rule.least = Decimal::fromInt(least);
    rule.most = Decimal::fromInt(most);
    return rule;
}

// Not required: an empty discount is stored as null, while -5 and 1000 fall outside 0 to 100.
BoxRule percentage()
{
    BoxRule rule = BoxRule::notNegative();
    rule.most = Decimal::fromInt(100);
    return rule;
}

// Adds only the demand for a value; 31/02/2024 and the year 24 are refused by typedValue itself,
// without any range set here.
BoxRule requiredDate()
{
    BoxRule rule;
    rule.required = true;
    return rule;
}

// The place of a box is also the place of its letter in each outcome, so a box added or moved here
// needs the same change in every case, and its column must be in the table that SetUp creates.
const Box kBoxes[] = {
    { u"QUANTIDADE", u"Quantidade", BoxRule::notNegative() },
    { u"VALOR", u"Valor Pago", BoxRule::notNegative() },
    { u"VALOR_UNITARIO", u"Valor Unitário", {} },
    { u"DESCONTO", u"% Desconto", percentage() },
    { u"SERIE", u"Série", between(1, 999) },
    { u"DATA", u"Data Pagamento", requiredDate() },
    { u"NOME", u"Razão Social", {} },
    { u"OBS", u"Observações", {} },
    { u"SERIE_NF", u"Série da Nota", BoxRule::digitsUpTo(3) },
};

QString randomLetters(int count)
{
    QString text;
    text.reserve(count);
    // A fixed seed gives the same letters on every run, so a failure can be repeated.
    QRandomGenerator random(20240613);
    for (int i = 0; i < count; ++i) {
        // 0 to 25 give a to z and 26 to 51 give A to Z: 25 is z, 26 is A.
        const int pick = int(random.bounded(52));
        text += QChar(pick < 26 ? u'a' + pick : u'A' + pick - 26);
    }
    return text;
}

// What each box does with a text: S stored exactly, R refused naming the box; one letter per
// box of kBoxes, in order. The outcome is the same on both engines.
struct Case {
    const char* name;
    QString text;
    const char* outcome;
};

// The comma marks decimals and the dot groups thousands, so 1.234,5 is 1234.5: stored as a
// quantity, above 100 for the discount, not whole for SERIE. 2,125 fits the four places of
// QUANTIDADE but not the money column VALOR. The 10,000 letters pass the 60 characters of NOME and
// are still stored in the memo OBS. SERIE_NF is a text column, so there it is the digit rule that
// refuses 1000 and keeps 007 with its zeros.
std::vector<Case> cases()
{
    return {
        { "empty", QString(), "SSSSRRSSS" },
        { "letters in a number", u"doze"_s, "RRRRRRSSR" },
        { "exponent", u"1e3"_s, "RRRRRRSSR" },
        { "a day the calendar lacks", u"31/02/2024"_s, "RRRRRRSSR" },
        { "a year before 1900", u"01/01/0024"_s, "RRRRRRSSR" },
        { "a valid date", u"29/02/2024"_s, "RRRRRSSSR" },
        { "negative", u"-5"_s, "RRSRRRSSR" },
        { "zero", u"0"_s, "SSSSRRSSS" },
        { "three digits, zeros first", u"007"_s, "SSSSSRSSS" },
        { "four digits", u"1000"_s, "SSSRRRSSR" },
        { "17 significant digits", u"12345678901234567"_s, "RRRRRRSSR" },
        { "31 significant digits", u"1234567890123456789012345678901"_s, "RRRRRRSSR" },
        { "more places than the column", u"2,12345678901"_s, "RRRRRRSSR" },
        { "three places", u"2,125"_s, "SRSSRRSSR" },
        { "a fraction in a whole-number box", u"2,5"_s, "SSSSRRSSR" },
        { "thousands groups", u"1.234,5"_s, "SSSRRRSSR" },
        { "10,000 random letters", randomLetters(10000), "RRRRRRRSR" },
        { "an apostrophe", u"D'Ávila"_s, "RRRRRRSSR" },
        { "a NUL", u"ab"_s + QChar(u'\0') + u"cd"_s, "RRRRRRRRR" },
        { "a TAB", u"ab\tcd"_s, "RRRRRRSSR" },
    };
}

class TypedValues : public ::testing::Test {
protected:
    // The table must exist before the insert, whose key is kept in m_id. The row starts with only
    // NOME filled, and the matrix then overwrites its columns one at a time.
    void SetUp() override
    {
        platform::SchemaWriter(db()).createTable(platform::TableDef(kTable)
                .key(u"ID_CAIXA"_s)
                .quantity(u"QUANTIDADE"_s)
                .money(u"VALOR"_s)
                .unitValue(u"VALOR_UNITARIO"_s)
                .rate(u"DESCONTO"_s)
                .integer(u"SERIE"_s)
                .date(u"DATA"_s)
                .text(u"NOME"_s, 60)
                .memo(u"OBS"_s)
                .text(u"SERIE_NF"_s));
        m_id = db().insert(kTable, u"ID_CAIXA"_s, { { u"NOME"_s, u"antes"_s } });
    }
    platform::Database& db() { return m_database.db(); }
    QVariant stored(const QString& column)
    {
        // A placeholder can't stand for a column name, so the name is put into the text and only
        // the key is bound.
        return db().scalar(u"SELECT %1 FROM CAIXAS WHERE ID_CAIXA = ?"_s.arg(column), { m_id });
    }

    testing_support::TestDatabase m_database;
    qint64 m_id = 0;
};

// Runs 20 texts against 9 boxes, 180 pairs. Each accepted value is written over the last one in
// the same row and read back at once, so a comparison always concerns the pair just stored.
TEST_F(TypedValues, EachTextIsStoredExactlyOrRefusedNamingTheBox)
{
    for (const Case& c : cases()) {
        for (size_t b = 0; b < std::size(kBoxes); ++b) {
            const Box& box = kBoxes[b];
            const QString column = QString::fromUtf16(box.column);
            const QString caption = QString::fromUtf16(box.caption);
            const std::string where = std::string(c.name) + " in " + column.toStdString();
            const TypedValue value = platform::typedValue(db(), kTable, column, caption, c.text, box.rule);
            if (c.outcome[b] == 'R') {
                ASSERT_FALSE(value.ok()) << where;
                EXPECT_TRUE(value.refusal.contains(caption)) << where << ": " << value.refusal.toStdString();
                // The comparison is case-sensitive, so the caption "Valor Pago" doesn't count as
                // the column name VALOR.
                EXPECT_FALSE(value.refusal.contains(column)) << where;
                EXPECT_FALSE(value.refusal.contains(u"Erro"_s)) << where;
                // Fails if a refusal repeats the whole of a long text, such as the 10,000 letters.
                EXPECT_LT(value.refusal.size(), 300) << where;
                continue;
            }
            ASSERT_TRUE(value.ok()) << where << ": " << value.refusal.toStdString();
            ASSERT_EQ(db().update(kTable, u"ID_CAIXA"_s, m_id, { { column, value.value } }), 1) << where;
            const QVariant back = stored(column);
            // Numbers are compared as Decimal, so the type the driver hands back doesn't matter.
            // The test for QString keeps a typed 007 in NOME out of that branch: there the zeros
            // are part of the value and the text must come back character for character.
            if (value.isNull()) {
                EXPECT_TRUE(back.isNull()) << where;
            } else if (const auto number = Decimal::fromVariant(value.value); number && value.value.typeId() != QMetaType::QString) {
                EXPECT_EQ(Decimal::fromVariant(back), number) << where << ": " << back.toString().toStdString();
            } else if (value.value.typeId() == QMetaType::QDate) {
                EXPECT_EQ(back.toDate(), value.date()) << where;
            } else {
                EXPECT_EQ(back.toString(), c.text) << where;
            }
        }
    }
}

TEST_F(TypedValues, TheValueComesAtTheColumnsTypeAndScale)
{
    const TypedValue quantity = platform::typedValue(db(), kTable, u"QUANTIDADE"_s, u"Quantidade"_s, u"2,5"_s);
    // The two digits typed as 2,5 come back at the column's four places, not at the places typed.
    EXPECT_EQ(quantity.decimal().scale(), 4);
    const TypedValue serie = platform::typedValue(db(), kTable, u"SERIE"_s, u"Série"_s, u"42"_s, between(1, 999));
    EXPECT_EQ(serie.value.typeId(), QMetaType::LongLong);
    EXPECT_EQ(serie.whole(), 42);
    // No rule is passed here, so the limits in the sentence are those of the column itself, a
    // 32-bit integer.
    EXPECT_EQ(platform::typedValue(db(), kTable, u"SERIE"_s, u"Série"_s, u"3000000000"_s).refusal,
        u"Série: informe um número inteiro de -2147483648 a 2147483647."_s);
    BoxRule zero;
    // A blank box then gives 0 instead of null; the single space typed below counts as blank.
    zero.emptyIsZero = true;
    const TypedValue empty = platform::typedValue(db(), kTable, u"VALOR"_s, u"Valor Pago"_s, u" "_s, zero);
    EXPECT_TRUE(empty.ok());
    EXPECT_EQ(empty.decimal(), Decimal());
    EXPECT_FALSE(empty.isNull());
}

TEST_F(TypedValues, TheFirstRefusalOfASaveIsKept)
{
    platform::TypedBoxes boxes(db(), kTable);
    EXPECT_EQ(boxes.decimal(u"QUANTIDADE"_s, u"Quantidade"_s, u"3"_s), Decimal::fromInt(3));
    (void)boxes.decimal(u"VALOR"_s, u"Valor Pago"_s, u"-1"_s, BoxRule::notNegative());
    (void)boxes.date(u"DATA"_s, u"Data Pagamento"_s, u"31/02/2024"_s);
    // Both calls above were refused. The negative amount came first, so its sentence is kept and
    // the date's is not shown.
    EXPECT_FALSE(boxes.ok());
    EXPECT_EQ(boxes.refusal(), u"Valor Pago: o valor não pode ser negativo."_s);
    EXPECT_THROW(boxes.throwIfRefused(), platform::TypedValueRefusal);
    // A column the table lacks is an error of the program, not of the typed text, so it throws at
    // once instead of becoming a refusal.
    EXPECT_THROW((void)boxes.check(u"NAO_EXISTE"_s, u"Nada"_s, u"1"_s), platform::DatabaseError);
}

// A value computed from the boxes is held to its column as a typed one, and its refusal names
// the box that shows it.
TEST_F(TypedValues, AComputedValueIsHeldToItsColumnByCaption)
{
    platform::TypedBoxes boxes(db(), kTable);
    boxes.fit(u"VALOR"_s, u"Sub Total"_s, *Decimal::fromSql(u"12.50"_s));
    EXPECT_TRUE(boxes.ok());
    // Seventeen digits before the point are more than VALOR holds, though Decimal itself can carry
    // them.
    boxes.fit(u"VALOR"_s, u"Sub Total"_s, *Decimal::fromSql(u"99999999999999999.99"_s));
    EXPECT_FALSE(boxes.ok());
    EXPECT_TRUE(boxes.refusal().contains(u"Sub Total"_s)) << boxes.refusal().toStdString();
    // "Sub Total" has nothing in common with VALOR, so the two checks show which of the names the
    // refusal uses.
    EXPECT_FALSE(boxes.refusal().contains(u"VALOR"_s)) << boxes.refusal().toStdString();
}

// Sums of typed values: the first that its column cannot hold is refused by its own caption;
// arithmetic that overflows before any column is reached is refused naming the total's box;
// a refusal the boxes already held stays the one shown.
TEST_F(TypedValues, ComputedSumsAreRefusedByTheirBoxOrByTheTotalsWhenTheArithmeticOverflows)
{
    using Boxes = std::vector<platform::ComputedBox>;
    // A valid Decimal that VALOR can't hold. Its cube, near 10^51, is more than the arithmetic can
    // carry, so that case fails before there is a box to fit.
    const Decimal tooBig = *Decimal::fromSql(u"99999999999999999.99"_s);
    const auto overflowing = [&] {
        const Decimal product = tooBig * tooBig * tooBig;
        return Boxes { { u"VALOR"_s, u"Sub Total"_s, product } };
    };
    struct Sum {
        const char* name;
        QString typedFirst; // the Valor Pago box, checked before the sums
        std::function<Boxes()> compute;
        QString refusal; // what the refusal says (a fit names its box); empty: every sum fits
    };
    // In the second case the 12 fits, then Valor Frete and Valor Seguro both don't; only Valor
    // Frete, the first of them, is expected in the refusal. The last case overflows too, but the
    // -1 typed earlier was refused first and its sentence stays.
    const Sum sums[] = {
        { "all fit", u"1"_s, [] { return Boxes { { u"VALOR"_s, u"Sub Total"_s, Decimal::fromInt(12) } }; }, {} },
        { "the second does not fit", u"1"_s,
            [&] {
                return Boxes { { u"VALOR"_s, u"Sub Total"_s, Decimal::fromInt(12) }, { u"VALOR"_s, u"Valor Frete"_s, tooBig },
                    { u"VALOR"_s, u"Valor Seguro"_s, tooBig } };
            },
            u"Valor Frete"_s },
        { "the arithmetic overflows", u"1"_s, overflowing, u"O valor informado em Valor Total é grande demais para o cálculo."_s },
        { "a typed box was refused first", u"-1"_s, overflowing, u"Valor Pago: o valor não pode ser negativo."_s },
    };
    for (const Sum& sum : sums) {
        // New boxes for each sum, since a refusal once held would stay for the sums that follow.
        platform::TypedBoxes boxes(db(), kTable);
        (void)boxes.decimal(u"VALOR"_s, u"Valor Pago"_s, sum.typedFirst, BoxRule::notNegative());
        const QString refusal = platform::fitComputed(boxes, u"Valor Total"_s, sum.compute);
        EXPECT_EQ(refusal, boxes.refusal()) << sum.name;
        // Every text contains the empty text, so the case that fits needs a check of its own;
        // contains alone would pass with any refusal.
        if (sum.refusal.isEmpty())
            EXPECT_TRUE(refusal.isEmpty()) << sum.name << ": " << refusal.toStdString();
        else
            EXPECT_TRUE(refusal.contains(sum.refusal)) << sum.name << ": " << refusal.toStdString();

        // The sum of a header's lines: the same refusal, or the totals to write.
        platform::TypedBoxes header(db(), kTable);
        (void)header.decimal(u"VALOR"_s, u"Valor Pago"_s, sum.typedFirst, BoxRule::notNegative());
        // The same input goes through the second entry point, which must agree with fitComputed:
        // the same refusal and no totals, or no refusal and the values to write.
        const std::optional<platform::ColumnValues> totals = header.sumLines(u"Valor Total"_s, sum.compute);
        EXPECT_EQ(header.refusal(), refusal) << sum.name;
        EXPECT_EQ(totals.has_value(), refusal.isEmpty()) << sum.name;
        if (totals) {
            // Only the case where all fits gets here. Its one column holds the computed 12, not
            // the 1 typed in Valor Pago, which was only checked.
            ASSERT_EQ(totals->size(), 1u) << sum.name;
            EXPECT_EQ(totals->front().first, u"VALOR"_s);
            EXPECT_EQ(Decimal::fromVariant(totals->front().second), Decimal::fromInt(12));
        }
    }
}

// A stored value opened in its box and confirmed unchanged is the stored value again.
TEST(RoundTrip, ABoxShowsEveryPlaceItsColumnKeeps)
{
    testing_support::TestDatabase database;
    platform::Database& db = database.db();
    platform::SchemaWriter(db).createTable(platform::TableDef(kTable)
            .key(u"ID_CAIXA"_s)
            .quantity(u"QUANTIDADE"_s)
            .unitValue(u"VALOR_UNITARIO"_s)
            .rate(u"DESCONTO"_s)
            .money(u"VALOR"_s));
    // Written with a point as fromSql reads them, while the box shows a comma. They include a
    // trailing zero, a negative, a whole number and zero.
    const char* const values[] = { "2.125", "2.1256", "0.0005", "1234567.1230", "-3.5", "2", "0" };
    for (const char* text : values) {
        for (const QString& column : { u"QUANTIDADE"_s, u"VALOR_UNITARIO"_s, u"DESCONTO"_s }) {
            const Decimal value = *Decimal::fromSql(QString::fromLatin1(text));
            // Only 1234567.1230 is above this limit: it is skipped for DESCONTO and still tried in
            // the other two columns.
            if (column == u"DESCONTO"_s && value.abs() > Decimal::fromInt(99999))
                continue;
            const qint64 id = db.insert(kTable, u"ID_CAIXA"_s, { { column, QVariant::fromValue(value) } });
            const QVariant stored = db.scalar(u"SELECT %1 FROM CAIXAS WHERE ID_CAIXA = ?"_s.arg(column), { id });
            const QString shown = platform::boxText(db, kTable, column, stored);
            // Without a rule only the column limits the value, so -3.5 passes too. A box that
            // rounded 2.1256 to 2,13 would store 2.13 here, and the comparison below would fail.
            const TypedValue typed = platform::typedValue(db, kTable, column, column, shown);
            ASSERT_TRUE(typed.ok()) << text << ' ' << shown.toStdString() << ' ' << typed.refusal.toStdString();
            ASSERT_EQ(db.update(kTable, u"ID_CAIXA"_s, id, { { column, typed.value } }), 1);
            const QVariant again = db.scalar(u"SELECT %1 FROM CAIXAS WHERE ID_CAIXA = ?"_s.arg(column), { id });
            EXPECT_EQ(Decimal::fromVariant(again), value) << text << " in " << column.toStdString() << " shown " << shown.toStdString();
        }
    }
    // A box shows all the places a value uses, but at least two: 2.125 gives 2,125 and 2 gives
    // 2,00. A null shows as an empty box, not as zero.
    EXPECT_EQ(platform::boxText(db, kTable, u"QUANTIDADE"_s, QVariant::fromValue(*Decimal::fromSql(u"2.125"))), u"2,125"_s);
    EXPECT_EQ(platform::boxText(db, kTable, u"QUANTIDADE"_s, QVariant::fromValue(Decimal::fromInt(2))), u"2,00"_s);
    EXPECT_EQ(platform::boxText(db, kTable, u"VALOR"_s, QVariant()), QString());
}

} // namespace
