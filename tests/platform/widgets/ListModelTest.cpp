/*
 * Drives ListModel through its public calls and checks the rows, cell roles and signals that come
 * back, first with rows appended directly and then with rows pulled from a ListRowSource. The
 * direct tests mostly build rows with makeRow, and where order matters they compare the keys in
 * row order. The source tests hand the source to the model and keep only a pointer-linked log of
 * the pages it was asked for. The model leaves the count of a source to the event loop, so where
 * processEvents stands between two checks is part of what these tests pin down.
 */
#include "platform/widgets/BgrColour.h"
#include "platform/widgets/ListModel.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

using namespace platform;

namespace {

ListRow makeRow(qint64 key, QStringList texts, QString tag = {})
{
    ListRow row;
    row.key = key;
    row.texts = std::move(texts);
    row.tag = std::move(tag);
    return row;
}

// Code, description, unit.
void fillProducts(ListModel& model)
{
    for (const char* caption : {"Código", "Descrição", "Un"})
        model.addColumn(QString::fromUtf8(caption));
    // The rows are built to collide: code "9" occurs twice, "Arruela" and "arruela" differ only in
    // case, one code is empty, and the tag of the last row equals the code of the first. Row n has
    // key 11 + n, and several tests rely on these positions.
    model.appendRows({
        makeRow(11, {"10", "parafuso", "PC"}, "A"),
        makeRow(12, {"9", "Arruela", "pc"}, "B"),
        makeRow(13, {"100", "Porca", "KG"}, "C"),
        makeRow(14, {"9", "arruela", "CX"}, "D"),
        makeRow(15, {"", "Bucha", "PC"}, "10"),
    });
}

// Reads the keys in the present row order, so one comparison checks both which rows are there and
// where they stand.
std::vector<qint64> keys(const ListModel& model)
{
    std::vector<qint64> result;
    for (int row = 0; row < model.rowCount(); ++row)
        result.push_back(model.key(row));
    return result;
}

} // namespace

TEST(ListModel, FillsAHundredThousandRowsInOneInsertion)
{
    ListModel model;
    model.addColumn(QStringLiteral("Código"));
    model.addColumn(QStringLiteral("Nome"));
    // Attached before the rows go in, so that an insertion signalled row by row would show as a
    // count above one.
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);

    constexpr int count = 100'000;
    std::vector<ListRow> rows;
    rows.reserve(count);
    // Keys start above the 32-bit range, so a key cut to an int would fail the checks below. The
    // names count down as the codes count up: row 40,000 holds "Item 60000", and the sort by name
    // has to move rows.
    for (int i = 0; i < count; ++i)
        rows.push_back(makeRow(5'000'000'000LL + i, {QString::number(i), QStringLiteral("Item %1").arg(count - i)}));
    model.appendRows(std::move(rows));

    EXPECT_EQ(inserted.count(), 1);
    ASSERT_EQ(model.rowCount(), count);
    EXPECT_EQ(model.key(count - 1), 5'000'000'000LL + count - 1);
    EXPECT_EQ(model.data(model.index(40'000, 1)).toString(), QStringLiteral("Item 60000"));
    EXPECT_EQ(model.data(model.index(3, 0), ListModel::KeyRole).toLongLong(), 5'000'000'003LL);
    EXPECT_EQ(model.findRow(QStringLiteral("99999"), FindCriterion::Text), count - 1);
    // "Item 100000" in row 0 also begins with "item 1"; only the last row, where count - i is 1,
    // holds exactly that text.
    EXPECT_EQ(model.findRow(QStringLiteral("item 1"), FindCriterion::SubItems), count - 1);

    model.sort(1, Qt::AscendingOrder);
    ASSERT_EQ(model.rowCount(), count);
    // Asserts rather than expectations, so a broken order stops at the first bad pair instead of
    // reporting up to 100,000 of them.
    for (int row = 1; row < count; ++row) {
        const QString previous = model.text(row - 1, 1).toCaseFolded();
        const QString current = model.text(row, 1).toCaseFolded();
        ASSERT_LE(previous, current) << row;
        // Each row still carries its own key.
        ASSERT_EQ(model.text(row, 0).toLongLong() + 5'000'000'000LL, model.key(row)) << row;
    }
    // Plain text order: "Item 10" before "Item 9".
    EXPECT_LT(model.findRow(QStringLiteral("Item 10"), FindCriterion::SubItems),
              model.findRow(QStringLiteral("Item 9"), FindCriterion::SubItems));

    // Clearing takes the rows only; the two columns stay for the next fill.
    model.clear();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 2);
}

TEST(ListModel, FindsWholeTextIgnoringCaseByCriterion)
{
    ListModel model;
    fillProducts(model);
    const struct {
        const char* text;
        FindCriterion criterion;
        // The first row that matches, or -1 for none: "9" is the code in rows 1 and 3 and gives 1.
        // Text looks at the first column alone and SubItems at the later ones, so "10" fails as a
        // sub-item although it is a code and a tag. An empty text is a real search and finds the
        // empty code in row 4.
        int row;
    } cases[] = {
        {"10", FindCriterion::Text, 0},          {"9", FindCriterion::Text, 1},
        {"1", FindCriterion::Text, -1},          {"Parafuso", FindCriterion::Text, -1},
        {"PARAFUSO", FindCriterion::SubItems, 0}, {"arruela", FindCriterion::SubItems, 1},
        {"Arru", FindCriterion::SubItems, -1},   {"cx", FindCriterion::SubItems, 3},
        {"10", FindCriterion::SubItems, -1},     {"c", FindCriterion::Tag, 2},
        {"10", FindCriterion::Tag, 4},           {"", FindCriterion::Text, 4},
        {"Bucha", FindCriterion::Tag, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(model.findRow(QString::fromUtf8(c.text), c.criterion), c.row)
            << c.text << " criterion " << static_cast<int>(c.criterion);
}

TEST(ListModel, FindsTheTextAsTheLeadingWholeWordIgnoringCase)
{
    ListModel model;
    for (const char* caption : {"Código", "Descrição"})
        model.addColumn(QString::fromUtf8(caption));
    model.appendRows({
        makeRow(1, {"10", "NCMX 250"}, "alfa beta"),
        makeRow(2, {"10 A", "ncm 250"}, "alfa"),
        makeRow(3, {"100", "NCM"}, "b"),
        makeRow(4, {"7", "PARAFUSO SEXTAVADO"}, "c"),
        makeRow(5, {"8", "ARRUELA-LISA"}, "d"),
    });
    // The text must start the cell and end where a word ends. "NCM" passes over "NCMX 250" and
    // finds "ncm 250", while "NCM 25" stops inside 250 and fails. A hyphen ends a word, so
    // "arruela" finds "ARRUELA-LISA"; a later word such as "SEXTAVADO" does not count. Here an
    // empty text finds nothing.
    const struct {
        const char* text;
        FindCriterion criterion;
        int row;
    } cases[] = {
        {"NCM", FindCriterion::SubItems, 1},       {"ncm 250", FindCriterion::SubItems, 1},
        {"NCMX", FindCriterion::SubItems, 0},      {"NCM 25", FindCriterion::SubItems, -1},
        {"parafuso", FindCriterion::SubItems, 3},  {"SEXTAVADO", FindCriterion::SubItems, -1},
        {"arruela", FindCriterion::SubItems, 4},   {"ARRUELA-", FindCriterion::SubItems, 4},
        {"10", FindCriterion::Text, 0},            {"1", FindCriterion::Text, -1},
        {"10 a", FindCriterion::Text, 1},          {"100", FindCriterion::Text, 2},
        {"alfa", FindCriterion::Tag, 0},           {"alfa beta", FindCriterion::Tag, 0},
        {"", FindCriterion::SubItems, -1},         {"NCM 250 X", FindCriterion::SubItems, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(model.findRow(QString::fromUtf8(c.text), c.criterion, FindMatch::LeadingWord), c.row)
            << c.text << " criterion " << static_cast<int>(c.criterion);
}

TEST(ListModel, SortsPlainTextIgnoringCaseKeepingEqualRowsInOrder)
{
    ListModel model;
    fillProducts(model);
    // A persistent index must be moved by the model when it sorts; views keep their selection and
    // current row this way.
    const QPersistentModelIndex porca = model.index(2, 1);

    model.sort(1, Qt::AscendingOrder);
    // Keys 12 and 14 are equal once case is ignored, so they keep the order in which they were
    // appended.
    EXPECT_EQ(keys(model), (std::vector<qint64>{12, 14, 15, 11, 13}));
    EXPECT_EQ(porca.row(), 4);
    EXPECT_EQ(porca.data().toString(), QStringLiteral("Porca"));

    model.sort(0, Qt::AscendingOrder);
    // Codes compare as text, not as numbers: empty, "10", "100", "9", "9".
    EXPECT_EQ(keys(model), (std::vector<qint64>{15, 11, 13, 12, 14}));
    model.sort(0, Qt::DescendingOrder);
    // Descending is not the ascending list turned round: the two rows with code "9" still stand as
    // 12, 14.
    EXPECT_EQ(keys(model), (std::vector<qint64>{12, 14, 13, 11, 15}));

    // A sorted list places new rows in order.
    model.sort(1, Qt::AscendingOrder);
    // "Cola" belongs between "Bucha" and "parafuso", so key 16 lands at row 3 rather than at the
    // end.
    model.appendRow(makeRow(16, {"7", "Cola", "TB"}));
    EXPECT_EQ(keys(model), (std::vector<qint64>{12, 14, 15, 16, 11, 13}));

    // Switched off, the rows stay as they are and new ones go to the end.
    model.sort(-1);
    // "Anel" would come first if the order still applied, so its place at the end shows that
    // sorting is off.
    model.appendRow(makeRow(17, {"8", "Anel", "PC"}));
    EXPECT_EQ(keys(model), (std::vector<qint64>{12, 14, 15, 16, 11, 13, 17}));
}

TEST(ListModel, ColoursComeFromTheOldBgrNumbers)
{
    const struct {
        // Red is the low byte, green the middle one and blue the high one: 0x00C0FFEE gives red
        // 0xEE, green 0xFF and blue 0xC0.
        qint64 bgr;
        QColor colour;
    } cases[] = {
        {0x0000FF, QColor(255, 0, 0)},     {0x00FF00, QColor(0, 255, 0)},      {0xFF0000, QColor(0, 0, 255)},
        {0x00C0FFEE, QColor(0xEE, 0xFF, 0xC0)}, {0x000000, QColor(0, 0, 0)}, {0xFFFFFF, QColor(255, 255, 255)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(colourFromBgr(c.bgr), c.colour) << std::hex << c.bgr;

    ListModel model;
    fillProducts(model);
    // The arguments are row, then column, then colour. This colours a single cell;
    // setRowForeground below covers every column of its row.
    model.setForegroundBgr(1, 2, 0x0000FF);
    model.setBackgroundBgr(1, 0, 0xFF0000);
    model.setRowForeground(3, Qt::darkGreen);
    EXPECT_EQ(model.data(model.index(1, 2), Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    EXPECT_EQ(model.data(model.index(1, 0), Qt::BackgroundRole).value<QColor>(), QColor(0, 0, 255));
    // A cell without a colour of its own answers with an invalid variant, which leaves the view to
    // its default colours.
    EXPECT_FALSE(model.data(model.index(1, 1), Qt::ForegroundRole).isValid());
    EXPECT_FALSE(model.data(model.index(0, 2), Qt::ForegroundRole).isValid());
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(model.data(model.index(3, column), Qt::ForegroundRole).value<QColor>(), QColor(Qt::darkGreen));

    // Colours travel with their row when it is sorted.
    model.sort(2, Qt::DescendingOrder);
    // Two rows have code "9". By unit descending, "pc" (key 12) stands before "CX" (key 14), so
    // the search meets key 12 first; the assert makes sure the colour is then read from that row.
    const int row = model.findRow(QStringLiteral("9"), FindCriterion::Text);
    ASSERT_EQ(model.key(row), 12);
    EXPECT_EQ(model.data(model.index(row, 2), Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
}

TEST(ListModel, CheckBoxesOnlyInACheckableList)
{
    ListModel model;
    fillProducts(model);
    EXPECT_FALSE(model.flags(model.index(0, 0)).testFlag(Qt::ItemIsUserCheckable));
    // Views draw a check box wherever this role gives a valid value, so a list that is not
    // checkable must give none, not an unchecked state.
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::CheckStateRole).isValid());
    EXPECT_FALSE(model.setData(model.index(0, 0), Qt::Checked, Qt::CheckStateRole));

    model.setCheckable(true);
    QSignalSpy changed(&model, &ListModel::checkChanged);
    EXPECT_TRUE(model.flags(model.index(0, 0)).testFlag(Qt::ItemIsUserCheckable));
    // Only the first column carries the box.
    EXPECT_FALSE(model.flags(model.index(0, 1)).testFlag(Qt::ItemIsUserCheckable));
    EXPECT_TRUE(model.setData(model.index(2, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(model.isChecked(2));
    EXPECT_EQ(model.data(model.index(2, 0), Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
    model.setChecked(2, false);
    // The repeated call changes nothing and must not signal: one tick and two unticks give two
    // signals.
    model.setChecked(2, false);
    EXPECT_FALSE(model.isChecked(2));
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.at(0), (QList<QVariant>{2, true}));
    EXPECT_EQ(changed.at(1), (QList<QVariant>{2, false}));
    // A row past the end reads as unchecked instead of failing.
    EXPECT_FALSE(model.isChecked(99));
}

TEST(ListModel, EditsAndRemovesRows)
{
    ListModel model;
    fillProducts(model);
    model.setText(4, 0, QStringLiteral("55"));
    // The list has three columns, yet a text set in column 5 is kept and can be read back.
    model.setText(0, 5, QStringLiteral("fora"));
    EXPECT_EQ(model.findRow(QStringLiteral("55"), FindCriterion::Text), 4);
    EXPECT_EQ(model.text(0, 5), QStringLiteral("fora"));
    EXPECT_EQ(model.tag(1), QStringLiteral("B"));

    EXPECT_TRUE(model.removeRows(1, 2));
    EXPECT_EQ(keys(model), (std::vector<qint64>{11, 14, 15}));
    // Three rows are left and the range would run to row 6, so the call is refused.
    EXPECT_FALSE(model.removeRows(2, 5));
    // Key 0 is the answer for a row outside the list, on either side.
    EXPECT_EQ(model.key(-1), 0);
    EXPECT_EQ(model.key(3), 0);
}

namespace {

// A source of numbered rows that records what it was asked, and can be told to fail or to
// lose rows as if another workstation deleted them.
class CountingSource : public ListRowSource {
public:
    // The log is not owned. It must outlive the source, which the model holds and drops when it
    // chooses.
    CountingSource(int rows, std::vector<std::pair<qint64, int>>* reads)
        : m_rows(rows)
        , m_reads(reads)
    {
    }

    // Ignores the lost rows on purpose, so the count can promise more than rows() delivers.
    qint64 count() override { return m_rows; }

    std::vector<ListRow> rows(qint64 offset, int limit) override
    {
        // Logged before the failure check, so a read that throws is recorded as well.
        m_reads->emplace_back(offset, limit);
        // A page fails as a whole once it reaches past failFrom. With failFrom at 200, offset 100
        // and limit 100 still pass; the page starting at 200 throws. A negative value switches
        // this off.
        if (failFrom >= 0 && offset + limit > failFrom)
            throw std::runtime_error("connection lost");
        std::vector<ListRow> result;
        // Cut at the rows still there, so the last page comes back short and an offset beyond the
        // end gives an empty vector.
        for (qint64 i = offset; i < std::min<qint64>(offset + limit, m_rows - lost); ++i) {
            // In descending order position i maps to the mirrored number: with 250 rows, position
            // 0 is number 249 with key 1249.
            const qint64 n = m_descending ? m_rows - 1 - i : i;
            result.push_back(makeRow(1000 + n, {QString::number(n), QStringLiteral("Linha %1").arg(n)}));
        }
        return result;
    }

    bool sortBy(int column, Qt::SortOrder order) override
    {
        // Refusing leaves the source's order untouched and makes the model read all rows and sort
        // them itself.
        if (column != 0)
            return false;
        m_descending = order == Qt::DescendingOrder;
        return true;
    }

    int failFrom = -1;
    // Rows missing from the end: 250 counted with 30 lost leaves 220 that can be read.
    int lost = 0;

private:
    int m_rows;
    std::vector<std::pair<qint64, int>>* m_reads;
    bool m_descending = false;
};

using Reads = std::vector<std::pair<qint64, int>>;

} // namespace

TEST(ListModel, ASourceIsReadAPageAtATimeAsRowsAreAskedFor)
{
    ListModel model;
    model.addColumn(QStringLiteral("Número"));
    model.addColumn(QStringLiteral("Texto"));
    Reads reads;
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    model.setSource(std::make_unique<CountingSource>(250, &reads));
    // The first screenful at once; the count once the events waiting have run.
    EXPECT_EQ(model.rowCount(), ListModel::PageSize);
    // A full first page cannot tell whether more rows follow, so the count is still needed.
    EXPECT_TRUE(model.countPending());
    EXPECT_TRUE(model.index(ListModel::PageSize - 1, 1).isValid());
    EXPECT_FALSE(model.index(ListModel::PageSize, 0).isValid()); // not counted yet
    QCoreApplication::processEvents();
    EXPECT_FALSE(model.countPending());
    EXPECT_EQ(model.rowCount(), 250);
    EXPECT_TRUE(model.index(249, 1).isValid());
    for (const auto& [row, column] : std::vector<std::pair<int, int>>{{250, 0}, {-1, 0}, {0, 2}, {0, -1}})
        EXPECT_FALSE(model.index(row, column).isValid()) << row << ',' << column;
    EXPECT_FALSE(model.index(0, 0, model.index(0, 0)).isValid()); // rows have no children
    // The spy has watched since before the source was set: the first page and the count together
    // cause one insertion.
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(reads, (Reads{{0, ListModel::PageSize}})); // no other page yet

    // A newer source drops the count of the older one.
    model.setSource(std::make_unique<CountingSource>(300, &reads));
    model.setSource(std::make_unique<CountingSource>(250, &reads));
    QCoreApplication::processEvents();
    EXPECT_EQ(model.rowCount(), 250);
    // Each source set above logged its own first page; from here the log holds only reads caused
    // by the lines below.
    reads.clear();

    EXPECT_EQ(model.key(99), 1099);
    EXPECT_EQ(model.data(model.index(230, 1)).toString(), QStringLiteral("Linha 230"));
    EXPECT_EQ(model.key(249), 1249);
    // Row 99 is still in the first page. Row 230 brings in the page from 200, cut to the 50 rows
    // counted, and row 249 is then already held.
    EXPECT_EQ(reads, (Reads{{200, 50}}));
    EXPECT_EQ(model.findRow(QStringLiteral("Linha 150"), FindCriterion::SubItems), 150);
    // Only rows 100 to 199 were missing, so searching up to row 150 costs one more read.
    EXPECT_EQ(reads.size(), 2u);

    // A header click lets the source reorder; the pages are read again.
    model.sort(0, Qt::DescendingOrder);
    EXPECT_EQ(model.rowCount(), 250);
    // A page kept from before the reorder would still answer 1000 here.
    EXPECT_EQ(model.key(0), 1249);
    EXPECT_EQ(model.key(249), 1000);

    // A column the source cannot order by: every row is read once and sorted here.
    reads.clear();
    model.sort(1, Qt::AscendingOrder);
    EXPECT_EQ(reads, (Reads{{0, 250}}));
    // Once all rows are held and sorted in the model, the source is no longer needed and is let
    // go.
    EXPECT_FALSE(model.hasSource());
    EXPECT_EQ(model.text(0, 1), QStringLiteral("Linha 0"));
    EXPECT_EQ(model.text(1, 1), QStringLiteral("Linha 1"));
    EXPECT_EQ(model.text(2, 1), QStringLiteral("Linha 10"));

    // Rows appended to a list on a source go after all of its rows.
    model.sort(-1);
    model.setSource(std::make_unique<CountingSource>(150, &reads));
    // No events run before the next check, so the append itself has to bring in the 150 rows of
    // the source; the new row can then take position 150.
    model.appendRow(makeRow(5, {"extra", "fim"}));
    ASSERT_EQ(model.rowCount(), 151);
    EXPECT_EQ(model.key(149), 1149);
    EXPECT_EQ(model.key(150), 5);
}

TEST(ListModel, APageThatCannotBeReadEndsTheListThere)
{
    ListModel model;
    model.addColumn(QStringLiteral("Número"));
    Reads reads;
    auto failing = std::make_unique<CountingSource>(350, &reads);
    // Set while the test still owns the source: setSource reads the first page at once and takes
    // ownership.
    failing->failFrom = 200;
    model.setSource(std::move(failing));
    QCoreApplication::processEvents();
    EXPECT_EQ(model.key(150), 1150);
    // The page starting at 200 throws inside this call, and the caller sees only the answer for a
    // missing row.
    EXPECT_EQ(model.key(250), 0); // no row there to hand over
    EXPECT_EQ(model.data(model.index(260, 0)).toString(), QString());
    QCoreApplication::processEvents();
    // The pages up to row 199 were read, so the list ends there and not at the 350 counted.
    EXPECT_EQ(model.rowCount(), 200);

    // Rows deleted elsewhere since the count: the list ends at the last row there is.
    auto shrinking = std::make_unique<CountingSource>(250, &reads);
    shrinking->lost = 30;
    model.setSource(std::move(shrinking));
    // Counts at once instead of waiting for events, so the list stands at 250 when the short last
    // page arrives with 20 rows.
    model.finishCount();
    EXPECT_EQ(model.key(219), 1219);
    QCoreApplication::processEvents();
    EXPECT_EQ(model.rowCount(), 220);

    // A first page that is not full needs no count; a count that cannot be read leaves the
    // first screenful; a first page that cannot be read leaves the list empty and says why.
    struct Uncountable : CountingSource {
        using CountingSource::CountingSource;
        // Throws so that asking for this count would not go unnoticed; 60 rows leave the first
        // page short, which already gives the length.
        qint64 count() override { throw std::logic_error("count asked for"); }
    };
    model.setSource(std::make_unique<Uncountable>(60, &reads));
    EXPECT_EQ(model.rowCount(), 60);
    struct Broken : CountingSource {
        using CountingSource::CountingSource;
        qint64 count() override { throw std::runtime_error("no server"); }
    };
    model.setSource(std::make_unique<Broken>(250, &reads));
    // The failing count runs in here, and its exception must not come out of the event loop.
    QCoreApplication::processEvents();
    EXPECT_EQ(model.rowCount(), ListModel::PageSize);
    EXPECT_FALSE(model.countPending());
    struct Unreadable : CountingSource {
        using CountingSource::CountingSource;
        std::vector<ListRow> rows(qint64, int) override { throw std::runtime_error("no server"); }
    };
    // The first page is read inside setSource, so its failure reaches the caller directly. The
    // rows of the source shown before are gone by then too.
    EXPECT_THROW(model.setSource(std::make_unique<Unreadable>(10, &reads)), std::runtime_error);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_FALSE(model.hasSource());
}

// A source whose count is read elsewhere: the test hands each count over when it likes, as
// another thread would; a source that goes away takes its count with it.
struct CountedElsewhere : CountingSource {
    using Answer = std::function<void(std::optional<qint64>)>;
    // The row count is kept a second time because the base class holds its own privately; here it
    // also labels the requests.
    CountedElsewhere(int rows, Reads* reads, std::vector<std::pair<int, Answer>>* asked)
        : CountingSource(rows, reads)
        , m_rows(rows)
        , m_asked(asked)
    {
    }
    ~CountedElsewhere() override
    {
        // Requests are matched by row count, so sources that share a list of requests need
        // different counts.
        std::erase_if(*m_asked, [this](const auto& entry) { return entry.first == m_rows; });
    }
    bool countElsewhere(Answer done) override
    {
        m_asked->emplace_back(m_rows, std::move(done));
        // True tells the model that the count will come through the callback.
        return true;
    }

private:
    int m_rows;
    std::vector<std::pair<int, Answer>>* m_asked;
};

TEST(ListModel, ACountReadElsewhereArrivesWithoutHoldingTheListAndOnlyForTheSourceShown)
{
    Reads reads;
    std::vector<std::pair<int, CountedElsewhere::Answer>> asked; // outlives the list's source
    ListModel model;
    model.addColumn(QStringLiteral("Número"));
    model.setSource(std::make_unique<CountedElsewhere>(250, &reads, &asked));
    // The count is asked for once the events waiting have run, and the list holds its page
    // until it comes.
    EXPECT_TRUE(asked.empty());
    QCoreApplication::processEvents();
    EXPECT_TRUE(model.countPending());
    EXPECT_EQ(model.rowCount(), ListModel::PageSize);
    ASSERT_EQ(asked.size(), 1u);

    // A newer source: the older count is dropped with its source; the newer one is shown.
    model.setSource(std::make_unique<CountedElsewhere>(300, &reads, &asked));
    QCoreApplication::processEvents();
    // One entry, not two: replacing the first source destroyed it and erased its request.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].first, 300);
    // The answer takes effect inside this call, so the checks below need no events.
    asked[0].second(300);
    EXPECT_FALSE(model.countPending());
    EXPECT_EQ(model.rowCount(), 300);
    EXPECT_EQ(model.key(299), 1299);

    // A count that could not be read leaves the first screenful.
    model.setSource(std::make_unique<CountedElsewhere>(400, &reads, &asked));
    QCoreApplication::processEvents();
    ASSERT_EQ(asked.size(), 1u);
    asked[0].second(std::nullopt);
    EXPECT_FALSE(model.countPending());
    EXPECT_EQ(model.rowCount(), ListModel::PageSize);

    // One read here meanwhile (a find through every row) makes a later arrival unwanted; one
    // given up for a newer search is never asked for.
    model.setSource(std::make_unique<CountedElsewhere>(500, &reads, &asked));
    QCoreApplication::processEvents();
    // Uses count() directly while the request is still open, which gives 500.
    model.finishCount();
    EXPECT_EQ(model.rowCount(), 500);
    ASSERT_EQ(asked.size(), 1u);
    // A late answer of 7 would shorten the list if the model still listened to it.
    asked[0].second(7);
    EXPECT_EQ(model.rowCount(), 500);
    model.setSource(std::make_unique<CountedElsewhere>(600, &reads, &asked));
    // Dropped before any events run, so the request is never made and the list stays at its first
    // page.
    model.dropCount();
    QCoreApplication::processEvents();
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(model.rowCount(), ListModel::PageSize);
}

TEST(ListModel, DatesShowAsDayMonthYearAndNumbersAlignRight)
{
    const struct {
        const char* text;
        const char* shown;
        // Whether the cell aligns right. Dots only group thousands and a comma needs digits after
        // it: "1.234.567,8900" is a number, "1.23" and "12," are not.
        bool number;
    } cases[] = {
        {"2024-02-29", "29/02/2024", false},
        {"2024-02-30", "2024-02-30", false}, // not a date: left as it is
        {"2024-02-29T00:00:00", "29/02/2024", false},
        {"2024-02-29T13:45:10.000", "29/02/2024 13:45:10", false},
        {"2024-02-29 13:45:10", "29/02/2024 13:45:10", false},
        {"29/02/2024", "29/02/2024", false},
        {"12", "12", true},
        {"-1.234,56", "-1.234,56", true},
        {"1.234.567,8900", "1.234.567,8900", true},
        {"0,5", "0,5", true},
        {"1.23", "1.23", false},
        {"12,", "12,", false},
        {"12.345.678/0001-90", "12.345.678/0001-90", false},
        {"P-12", "P-12", false},
        {"", "", false},
    };
    ListModel model;
    model.addColumn(QStringLiteral("Valor"));
    model.addColumn(QStringLiteral("Finalidade"), Qt::AlignHCenter);
    // The second column always holds "10", which would align right on its own, so it shows that a
    // column's alignment comes before the number rule.
    for (const auto& c : cases)
        model.appendRow(makeRow(1, {QString::fromUtf8(c.text), QStringLiteral("10")}));
    for (int row = 0; row < model.rowCount(); ++row) {
        // Row and case share an index because the rows were appended in table order and never
        // sorted.
        const auto& c = cases[row];
        EXPECT_EQ(model.data(model.index(row, 0)).toString(), QString::fromUtf8(c.shown)) << c.text;
        // Only the displayed value is reformatted; text() gives back what was stored.
        EXPECT_EQ(model.text(row, 0), QString::fromUtf8(c.text)) << c.text;
        const QVariant alignment = model.data(model.index(row, 0), Qt::TextAlignmentRole);
        // A cell that is not a number may give no alignment at all or one without the right flag;
        // both count as not right-aligned.
        EXPECT_EQ(alignment.isValid() && (alignment.value<Qt::Alignment>() & Qt::AlignRight), c.number) << c.text;
        // A column's own alignment wins.
        EXPECT_EQ(model.data(model.index(row, 1), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
                  Qt::AlignHCenter);
    }
}

TEST(ListModel, DatesSortByDate)
{
    ListModel model;
    model.addColumn(QStringLiteral("Data"));
    // Two notations are mixed and must compare as dates, day before month. Plain text order would
    // put "01/03/2024" first, but 29 February 2024 in row 3 is the earliest.
    model.appendRows({makeRow(1, {"10/01/2025"}), makeRow(2, {"31/12/2024"}), makeRow(3, {"2024-02-29"}),
        makeRow(4, {"01/03/2024"})});
    model.sort(0, Qt::AscendingOrder);
    EXPECT_EQ(keys(model), (std::vector<qint64>{3, 4, 2, 1}));
}
