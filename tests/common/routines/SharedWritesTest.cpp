/*
 * Tests the pieces that write and search statements are built from: audit stamps, null conversion,
 * updates limited to live rows, the company row lock and LIKE patterns. LiveRows describes which
 * rows a statement may touch; softDelete and updateLiveRows run it and return how many rows
 * changed, which the tests compare along with the stored row. For searches, textSearch gives a
 * piece of SQL and a pattern to bind to it. The row tests take both session and database from one
 * TestSession, while the search tests use the RoutinesDatabase fixture.
 */
#include "RoutinesDatabase.h"
#include "TestSession.h"

#include "common/AuditStamp.h"
#include "common/DocumentGuard.h"
#include "common/LiveRows.h"
#include "common/NullableValues.h"
#include "common/TextSearch.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Transaction.h"

#include <QStringList>

namespace {

using namespace Qt::StringLiterals;
using common::AuditColumns;
using common::AuditWrite;
using common::MatchAt;
using common::Wildcards;

// A fixed date, time and user, so that stamped rows can be compared with exact values.
const common::AuditStamp kStamp {QDate(2025, 5, 6), QTime(7, 8, 9), u"ana"_s};

// Keeps the order of the entries, so a comparison also pins the order in which the columns are
// stamped.
QStringList columnNames(const platform::ColumnValues& values)
{
    QStringList names;
    for (const auto& entry : values)
        names << entry.first;
    return names;
}

TEST(AuditStamp, EachWriteStampsOnlyTheColumnsTheTableHas)
{
    struct Case {
        AuditWrite write;
        AuditColumns columns;
        QStringList expected;
    };
    const QStringList change {u"DATA_ULT_ALT"_s, u"HORA_ULT_ALT"_s, u"USUARIO_ULT_ALT"_s};
    // An insert fills the change columns too where the table has them. A change never touches the
    // creation columns, so on a table with only those it stamps nothing at all.
    const std::vector<Case> cases {
        {AuditWrite::Insert, AuditColumns::CreationAndChange, QStringList {u"DATA_CADASTRO"_s, u"USUARIO_CADASTRO"_s} + change},
        {AuditWrite::Change, AuditColumns::CreationAndChange, change},
        {AuditWrite::Insert, AuditColumns::CreationOnly, {u"DATA_CADASTRO"_s, u"USUARIO_CADASTRO"_s}},
        {AuditWrite::Change, AuditColumns::CreationOnly, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(columnNames(kStamp.columns(c.write, c.columns)), c.expected);
}

TEST(AuditStamp, TheSessionGivesTheServerDateAndTheLoggedUser)
{
    // Has to exist before fromSession, which takes no argument and reads the session set up here.
    testing_support::TestSession run;
    run.session().DATA_SERVIDOR = QDate(2025, 1, 2);
    run.session().login.USUARIO_LOGADO = u"rui"_s;
    const common::AuditStamp stamp = common::AuditStamp::fromSession();
    EXPECT_EQ(stamp.date, QDate(2025, 1, 2));
    EXPECT_EQ(stamp.user, u"rui"_s);
    // The test sets no time, so it can check only that there is a valid one.
    EXPECT_TRUE(stamp.time.isValid());
}

TEST(NullableValues, AnEmptyBoxIsNullAndAnyOtherTextIsKeptAsTyped)
{
    // A null QString and an empty one are different values in Qt; both must become NULL.
    EXPECT_TRUE(common::textOrNull(QString()).isNull());
    EXPECT_TRUE(common::textOrNull(u""_s).isNull());
    EXPECT_EQ(common::textOrNull(u"  "_s), QVariant(u"  "_s)) << "blanks are a text";
    EXPECT_TRUE(common::decimalOrNull(std::nullopt).isNull());
    // An invalid QDate stands for an empty date box.
    EXPECT_TRUE(common::dateOrNull(QDate()).isNull());
    EXPECT_EQ(common::dateOrNull(QDate(2024, 2, 29)), QVariant(QDate(2024, 2, 29)));
}

// Price lists belong to a company and keep their deleted rows.
class LiveRowsTest : public testing::Test {
protected:
    testing_support::TestSession m_run;
    platform::Database& db() { return m_run.db(); }

    qint64 addList(qint64 company, const QString& name, bool deleted = false)
    {
        return db().insert(u"LISTA_PRECO"_s, u"ID_LISTA_PRECO"_s,
                           {{u"ID_EMPRESA"_s, company}, {u"Nome_Lista"_s, name}, {u"EXCLUIDO"_s, deleted}});
    }

    // Finds deleted rows as well, since the query does not filter on EXCLUIDO; the checks after a
    // soft delete need that. The key must exist, because the result is dereferenced unchecked.
    platform::Row row(qint64 key)
    {
        return *db().selectOne(u"SELECT * FROM LISTA_PRECO WHERE ID_LISTA_PRECO = ?"_s, {key});
    }

    // Selects by key alone. Tests narrow it further by chaining ofLoggedCompany or meeting, which
    // yield a LiveRows again.
    common::LiveRows list(qint64 key) { return common::LiveRows::byKey(u"LISTA_PRECO"_s, u"ID_LISTA_PRECO"_s, key); }
};

TEST_F(LiveRowsTest, SoftDeleteMarksOnlyTheLoggedCompanysLiveRowAndStampsIt)
{
    // ofLoggedCompany needs a logged company, so it is set before any selection is built. Two of
    // the three lists below belong to it, one of them already deleted.
    m_run.session().login.ID_EMPRESA_LOGADA = 1;
    const qint64 mine = addList(1, u"Minha"_s);
    const qint64 theirs = addList(2, u"Outra"_s);
    const qint64 gone = addList(1, u"Antiga"_s, true);

    // The refusal is silent: the result is 0 rows, with no exception, so a caller learns of it
    // only from the count.
    EXPECT_EQ(common::softDelete(db(), list(theirs).ofLoggedCompany(), kStamp), 0) << "another company's row";
    EXPECT_FALSE(row(theirs).flag(u"EXCLUIDO"_s));
    EXPECT_TRUE(row(theirs).isNull(u"USUARIO_ULT_ALT"_s));

    EXPECT_EQ(common::softDelete(db(), list(gone).ofLoggedCompany(), kStamp), 0) << "deleted already";
    // The row was inserted without a stamp, so a value here would mean that the second deletion
    // had written to it.
    EXPECT_TRUE(row(gone).isNull(u"USUARIO_ULT_ALT"_s)) << "its deletion stamp stays";

    // One row changed: it has the right key, belongs to company 1 and was still live.
    EXPECT_EQ(common::softDelete(db(), list(mine).ofLoggedCompany(), kStamp), 1);
    const platform::Row deleted = row(mine);
    EXPECT_TRUE(deleted.flag(u"EXCLUIDO"_s));
    EXPECT_EQ(deleted.date(u"DATA_ULT_ALT"_s), kStamp.date);
    EXPECT_EQ(deleted.text(u"USUARIO_ULT_ALT"_s), kStamp.user);
    EXPECT_TRUE(deleted.isNull(u"USUARIO_CADASTRO"_s)) << "a deletion is no creation";
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM LISTA_PRECO"_s).toInt(), 3) << "no row is removed";
}

TEST_F(LiveRowsTest, AnUpdateWithoutRowsOrValuesIsRefusedBeforeItTouchesTheTable)
{
    const qint64 a = addList(1, u"A"_s);
    // Without a key or condition the update would reach every live row of the table, so an empty
    // list is an error rather than "all".
    EXPECT_THROW(static_cast<void>(common::updateLiveRows(db(), {u"LISTA_PRECO"_s, {}}, {{u"Nome_Lista"_s, u"X"_s}})),
                 platform::DatabaseError);
    EXPECT_THROW(static_cast<void>(common::updateLiveRows(db(), list(a), {})), platform::DatabaseError);
    // Names cannot be bound as parameters and become part of the SQL text, so a table name that is
    // not a plain identifier is refused.
    EXPECT_THROW(static_cast<void>(common::updateLiveRows(db(), {u"LISTA_PRECO; DROP"_s, {{u"ID_LISTA_PRECO"_s, a}}},
                                                          {{u"Nome_Lista"_s, u"X"_s}})),
                 platform::DatabaseError);
    // Still the old name, so none of the three calls wrote anything before throwing.
    EXPECT_EQ(row(a).text(u"Nome_Lista"_s), u"A"_s);
}

TEST_F(LiveRowsTest, AConditionNarrowsTheRowsInTheSameStatement)
{
    const qint64 a = addList(1, u"Aberta"_s);
    const qint64 b = addList(1, u"Fechada"_s);
    // The condition holds only a placeholder; its value travels beside it in the list given to
    // meeting.
    const QString onlyOpen = u"Nome_Lista = ?"_s;
    // Both keys get the same update, but only a has the name asked for, so the counts are 1 and 0.
    // Because the check is part of the update itself, no other write can slip in between checking
    // and writing.
    for (const qint64 key : {a, b})
        EXPECT_EQ(common::updateLiveRows(db(), list(key).meeting(onlyOpen, {u"Aberta"_s}), {{u"OBS"_s, u"revista"_s}}), key == a ? 1 : 0);
    EXPECT_EQ(row(a).text(u"OBS"_s), u"revista"_s);
    EXPECT_TRUE(row(b).isNull(u"OBS"_s)) << "a row that no longer meets the condition is left alone";

    // Every condition must hold, beside the key and the live flag.
    const common::LiveRows both = list(a).meeting(onlyOpen, {u"Aberta"_s}).meeting(u"ID_EMPRESA = ?"_s, {2});
    // The name matches, but the row belongs to company 1 and not 2, so nothing changes and the
    // earlier text stays.
    EXPECT_EQ(common::updateLiveRows(db(), both, {{u"OBS"_s, u"outra"_s}}), 0);
    EXPECT_EQ(row(a).text(u"OBS"_s), u"revista"_s);
}

TEST_F(LiveRowsTest, AValueTheColumnCannotHoldIsRefusedNamingTheColumn)
{
    const qint64 a = addList(1, u"A"_s);
    // 16 characters repeated 4 times make 64, which is over the limit.
    const QString tooLong = u"qZbXwRtyKmvLpaNs"_s.repeated(4); // the column holds 50 characters
    // Caught by hand instead of with EXPECT_THROW because the message is checked too: it must name
    // the column, so that the user can tell which field to shorten.
    try {
        static_cast<void>(common::updateLiveRows(db(), list(a), {{u"USUARIO_ULT_ALT"_s, tooLong}}));
        FAIL() << "a text longer than its column was written";
    } catch (const platform::DatabaseError& error) {
        EXPECT_TRUE(error.userText().contains(u"USUARIO_ULT_ALT"_s)) << error.userText().toStdString();
    }
    // The value was refused as a whole, not cut to 50 characters and stored.
    EXPECT_TRUE(row(a).isNull(u"USUARIO_ULT_ALT"_s));
}

TEST_F(LiveRowsTest, TheCompanyRowIsLockedOnlyInsideATransaction)
{
    // A row lock lasts until its transaction ends, so outside a transaction it would protect
    // nothing; the call throws instead of seeming to work.
    EXPECT_THROW(common::lockCompanyRow(db(), 1), platform::DatabaseError);
    platform::Transaction transaction(db());
    EXPECT_NO_THROW(common::lockCompanyRow(db(), 1));
}

TEST(LikePattern, EscapesWhatTheUserTypesUnlessTheWildcardsAreKept)
{
    struct Case {
        QString text;
        MatchAt at;
        Wildcards wildcards;
        QString expected;
    };
    // Start adds % at the end, Anywhere at both ends. Literal puts a backslash before % and _, so
    // 10%_x matches only itself. Kept leaves those two as wildcards but still doubles a backslash,
    // since that is the escape character. An empty text gives %%, which matches any text that is
    // not NULL.
    const std::vector<Case> cases {
        {u"abc"_s, MatchAt::Start, Wildcards::Literal, u"abc%"_s},
        {u"abc"_s, MatchAt::Anywhere, Wildcards::Literal, u"%abc%"_s},
        {u"10%_x"_s, MatchAt::Start, Wildcards::Literal, u"10\\%\\_x%"_s},
        {u"10%_x"_s, MatchAt::Start, Wildcards::Kept, u"10%_x%"_s},
        {u"a\\b"_s, MatchAt::Start, Wildcards::Kept, u"a\\\\b%"_s},
        {QString(), MatchAt::Anywhere, Wildcards::Literal, u"%%"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(common::likePattern(c.text, c.at, c.wildcards), c.expected) << c.text.toStdString();
}

class TextSearchTest : public RoutinesDatabase {
protected:
    void SetUp() override
    {
        // The names come in near pairs: "100%" beside "1000" and "A_B" beside "AXB". A wildcard
        // read the wrong way finds one name too many or too few.
        for (const QString& name : {u"100% Algodão"_s, u"1000 Algodão"_s, u"A_B Metais"_s, u"AXB Metais"_s, u"c\\d Ltda"_s,
                                    u"Indústria Alfa"_s, u"São JOÃO Ltda"_s})
            add(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, {{u"RazaoSocial"_s, name}});
    }

    QStringList found(const QString& text, MatchAt at, Wildcards wildcards)
    {
        // The column test comes back as SQL to put after WHERE, with one placeholder for the
        // pattern. The typed text is therefore only ever a bound value, which is why the case with
        // a quote and OR 1=1 finds nothing.
        const common::TextSearch search = common::textSearch(db().dialect(), u"ENTIDADE"_s, u"RazaoSocial"_s, text, at, wildcards);
        QStringList names;
        platform::Query q = db().select(u"SELECT RazaoSocial FROM ENTIDADE WHERE "_s + search.sql,
                                        {search.pattern});
        while (q.next())
            names << q.text(u"RazaoSocial"_s);
        // QString sorts by character code, so X comes before the underscore and "AXB Metais"
        // before "A_B Metais". Expected lists must be written in that order.
        names.sort(); // the engines' collations order punctuation differently
        return names;
    }
};

TEST_F(TextSearchTest, FindsNamesHoldingPercentUnderscoreAndAccentedCapitalsOnEitherEngine)
{
    struct Case {
        QString text;
        MatchAt at;
        Wildcards wildcards;
        QStringList expected;
    };
    // With Literal, "100%" becomes 100\%% and finds one name. With Kept it becomes 100%%, where
    // both signs are wildcards, so "1000 Algodão" is found as well.
    const std::vector<Case> cases {
        {u"100%"_s, MatchAt::Start, Wildcards::Literal, {u"100% Algodão"_s}},
        {u"100%"_s, MatchAt::Start, Wildcards::Kept, {u"100% Algodão"_s, u"1000 Algodão"_s}},
        {u"a_b"_s, MatchAt::Start, Wildcards::Literal, {u"A_B Metais"_s}},
        {u"a_b"_s, MatchAt::Start, Wildcards::Kept, {u"AXB Metais"_s, u"A_B Metais"_s}},
        {u"_"_s, MatchAt::Anywhere, Wildcards::Literal, {u"A_B Metais"_s}},
        {u"C\\D"_s, MatchAt::Start, Wildcards::Literal, {u"c\\d Ltda"_s}},
        {u"C\\D"_s, MatchAt::Start, Wildcards::Kept, {u"c\\d Ltda"_s}},
        {u"metais"_s, MatchAt::Start, Wildcards::Literal, {}},
        {u"metais"_s, MatchAt::Anywhere, Wildcards::Literal, {u"AXB Metais"_s, u"A_B Metais"_s}},
        {u"' OR 1=1 --"_s, MatchAt::Anywhere, Wildcards::Kept, {}},
        // Letter case is ignored beyond ASCII too; accents still count.
        {u"joão"_s, MatchAt::Anywhere, Wildcards::Literal, {u"São JOÃO Ltda"_s}},
        {u"sÃo j"_s, MatchAt::Start, Wildcards::Literal, {u"São JOÃO Ltda"_s}},
        {u"joao"_s, MatchAt::Anywhere, Wildcards::Literal, {}},
        {u"INDÚS"_s, MatchAt::Start, Wildcards::Literal, {u"Indústria Alfa"_s}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(found(c.text, c.at, c.wildcards), c.expected) << c.text.toStdString();
}

} // namespace
