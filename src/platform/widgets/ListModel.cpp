/*
 * Feeds a Qt table view from one of two stores: plain rows in m_rows, or a source read into
 * m_pages a hundred rows at a time. While m_source is set, m_sourceRows is the row count and
 * loadPage() fills pages on demand; appending or removing rows first turns the list into plain
 * rows through takeAllRows(). The source's total arrives later than its first page, by a queued
 * call, and m_generation lets work queued for an earlier source or order recognise that it is
 * stale. Cells keep their raw text: dates and number alignment are worked out in data(), while
 * searching and sorting read the stored text.
 */
#include "platform/widgets/ListModel.h"

#include "platform/text/DateText.h"
#include "platform/widgets/BgrColour.h"

#include <QDateTime>
#include <QMetaObject>
#include <QtDebug>

#include <algorithm>
#include <exception>
#include <limits>
#include <stdexcept>
#include <numeric>

namespace platform {

namespace {

// Case is ignored but accents count: "SAO" equals "sao", not "são".
bool sameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The cell begins with text and the word goes no further: the cell ends there, or a letter or
// digit does not go on across the boundary.
bool beginsWithWord(const QString& cellText, const QString& text)
{
    if (!cellText.startsWith(text, Qt::CaseInsensitive))
        return false;
    // An empty text has no last character to look at below, so it is settled here: it matches an
    // empty cell and nothing else.
    if (cellText.size() == text.size() || text.isEmpty())
        return cellText.size() == text.size();
    // The boundary holds when either side of it is no letter or digit: "NCM-" matches "NCM-1"
    // because the searched text itself ends in a hyphen.
    return !cellText.at(text.size()).isLetterOrNumber() || !text.back().isLetterOrNumber();
}

// A row may carry fewer texts than the list has columns; the cells it lacks read as empty. The
// column must not be negative.
QString cell(const ListRow& row, int column)
{
    return column < row.texts.size() ? row.texts[column] : QString();
}

// A cell without a colour of its own gives an invalid QColor, which data() turns into no value so
// that the view uses its own colours.
QColor colourAt(const QList<QColor>& colours, int column)
{
    return column < colours.size() ? colours[column] : QColor();
}

// ASCII digits alone: QChar::isDigit() would also accept the decimal digits of other scripts.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// "yyyy-mm-dd" at the start of text, the form both engines and QDate give.
bool startsWithIsoDate(const QString& text)
{
    // The length test comes first because the indexing after it needs ten characters.
    if (text.size() < 10 || text[4] != u'-' || text[7] != u'-')
        return false;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (!isDigit(text[i]))
            return false;
    }
    return true;
}

// Dates typed or shown as "dd/mm/yyyy" sort by their date, not by their day.
QString sortKey(const QString& text)
{
    // "05/03/2024" becomes "2024-03-05" and so sorts before "01/04/2024", which becomes
    // "2024-04-01"; cells already stored in ISO form fall in the same order. Ten characters that
    // do not parse as a date sort as plain text.
    if (text.size() == 10 && text[2] == u'/' && text[5] == u'/') {
        if (const std::optional<QDate> date = parseDate(text))
            return date->toString(Qt::ISODate);
    }
    // Numbers have no key of their own and sort as text, "10" before "9".
    return text.toCaseFolded();
}

// One shared blank row that row() can return by reference when a page holds fewer rows than the
// list still counts.
const ListRow& emptyRow()
{
    static const ListRow row;
    return row;
}

} // namespace

ListModel::ListModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

ListModel::~ListModel() = default;

QString ListModel::displayText(const QString& text)
{
    if (!startsWithIsoDate(text))
        return text;
    // A bare date that does not exist, such as "2024-02-30", stays as it was stored.
    if (text.size() == 10) {
        const QDate date = QDate::fromString(text, Qt::ISODate);
        return date.isValid() ? formatDate(date) : text;
    }
    const QDateTime stamp = QDateTime::fromString(text, Qt::ISODateWithMs);
    // With more than ten characters, the eleventh has to separate date from time; other texts that
    // merely begin like a date are shown untouched.
    if (!stamp.isValid() || (text[10] != u'T' && text[10] != u' '))
        return text;
    // Midnight is taken as a date without a time: "2024-02-29T00:00:00" shows the date alone.
    if (stamp.time() == QTime(0, 0))
        return formatDate(stamp.date());
    return formatDate(stamp.date()) + u' ' + formatTime(stamp.time());
}

bool ListModel::isNumberText(const QString& text)
{
    // pt-BR: an optional sign, digits in groups of three after a ".", an optional ",".
    int i = 0;
    const int size = static_cast<int>(text.size());
    if (i < size && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    int digits = 0;
    // Digits since the last dot, or -1 before the first dot. In "-1.234,56" the dot sets it to 0,
    // the digits 2, 3 and 4 bring it to 3, and the comma ends the loop with a complete group.
    int sinceDot = -1;
    for (; i < size && text[i] != u','; ++i) {
        if (isDigit(text[i])) {
            ++digits;
            if (sinceDot >= 0)
                ++sinceDot;
        } else if (text[i] == u'.' && digits > 0 && (sinceDot < 0 || sinceDot == 3)) {
            sinceDot = 0;
        } else {
            return false;
        }
    }
    // Refuses a text without digits before the comma (",5") and an incomplete last group ("1.23").
    // The digits ahead of the first dot are not limited to three, so "1234.567" passes.
    if (digits == 0 || (sinceDot >= 0 && sinceDot != 3))
        return false;
    if (i == size)
        return true;
    ++i; // the comma
    // A comma needs at least one digit after it: "12," is no number.
    if (i == size)
        return false;
    for (; i < size; ++i) {
        if (!isDigit(text[i]))
            return false;
    }
    return true;
}

// Captions and alignments grow together, since headerData() uses one section number for both.
void ListModel::addColumn(const QString& caption, Qt::Alignment alignment)
{
    const int column = static_cast<int>(m_captions.size());
    beginInsertColumns({}, column, column);
    m_captions << caption;
    m_alignments << alignment;
    endInsertColumns();
}

// The rows stay. The sort column goes because its number would refer to a column that no longer
// exists.
void ListModel::clearColumns()
{
    beginResetModel();
    m_captions.clear();
    m_alignments.clear();
    m_sortColumn = -1;
    endResetModel();
}

void ListModel::setCheckable(bool checkable)
{
    if (m_checkable == checkable)
        return;
    m_checkable = checkable;
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::CheckStateRole});
}

// Each call is an insertion of its own, and in a sorted list a sort of its own; use appendRows()
// for many rows.
void ListModel::appendRow(ListRow row)
{
    std::vector<ListRow> rows;
    rows.push_back(std::move(row));
    appendRows(std::move(rows));
}

void ListModel::appendRows(std::vector<ListRow> rows)
{
    if (rows.empty())
        return;
    // New rows can only join plain rows, so a source is read whole and dropped first. This has to
    // precede the count below, because reading the source can change the number of rows.
    takeAllRows();
    const int first = rowCount();
    beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
    m_rows.insert(m_rows.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    endInsertRows();
    // A sorted list stays sorted as rows arrive, as the old lists did.
    if (m_sortColumn >= 0)
        resort();
}

// Columns, the sort column and its order survive, so rows added later are sorted as before.
void ListModel::clear()
{
    beginResetModel();
    dropSource();
    m_rows.clear();
    endResetModel();
}

// Callers run this inside a model reset, as the rows vanish without a removal signal. Raising the
// generation makes queued page cuts and counts of the old source do nothing when they run.
void ListModel::dropSource()
{
    ++m_generation;
    m_source.reset();
    m_sourceRows = 0;
    m_countPending = false;
    m_pages.clear();
    m_pageRead.clear();
}

void ListModel::setSource(std::unique_ptr<ListRowSource> source)
{
    // The reset stays open while the source is read, so every way out, the exception path
    // included, has to close it.
    beginResetModel();
    dropSource();
    m_rows.clear();
    try {
        // A list sorted earlier asks each new source for the same order before reading from it;
        // the first page would otherwise hold the wrong rows.
        if (source && m_sortColumn >= 0 && !source->sortBy(m_sortColumn, m_sortOrder)) {
            // The source keeps its own order: a sorted list reads it whole, as before.
            const qint64 count = source->count();
            m_rows = source->rows(0, static_cast<int>(std::min<qint64>(count, std::numeric_limits<int>::max())));
            endResetModel();
            // Sorting announces its own layout change, which must not fall inside the reset.
            resort();
            return;
        }
        if (source) {
            // The first screenful now: when it is not full it holds every row and no count is
            // needed; when it is, the count follows once the events waiting have run.
            std::vector<ListRow> first = source->rows(0, PageSize);
            // A source returning more than was asked for is cut to one page, since page numbers
            // are worked out from PageSize.
            if (static_cast<int>(first.size()) > PageSize)
                first.resize(PageSize);
            m_sourceRows = static_cast<int>(first.size());
            // 37 rows are the whole result and need no count; exactly 100 may be followed by
            // others, so the count is still owed.
            m_countPending = m_sourceRows == PageSize;
            m_source = std::move(source);
            if (m_sourceRows > 0) {
                m_pages.resize(1);
                m_pageRead.resize(1, true);
                m_pages[0] = std::move(first);
            }
            if (m_countPending) {
                // Once the events waiting have run (the first screenful's paint, keys typed
                // meanwhile): a key that changed the search leaves nothing to count.
                const quint64 generation = m_generation;
                QMetaObject::invokeMethod(
                    this,
                    [this, generation] {
                        if (m_generation == generation && m_countPending)
                            startCount();
                    },
                    Qt::QueuedConnection);
            }
        }
    } catch (...) {
        // The caller gets the exception and an empty list, not the rows of the previous source.
        dropSource();
        m_rows.clear();
        endResetModel();
        throw;
    }
    endResetModel();
}

// Const because findRow() needs the full count too. It does nothing unless a count is owed, which
// implies a source is set.
void ListModel::finishCount() const
{
    if (!m_countPending)
        return;
    auto* self = const_cast<ListModel*>(this);
    // Cleared before the read, so a count arriving from elsewhere afterwards is ignored, and a
    // failed one is not tried again for this source.
    self->m_countPending = false;
    try {
        const qint64 count = m_source->count();
        self->resizeTo(static_cast<int>(std::clamp<qint64>(count, 0, std::numeric_limits<int>::max())));
    } catch (const std::exception& error) {
        // The list keeps its first screenful; the next search tries again.
        qWarning().noquote() << "list rows could not be counted:" << error.what();
    }
}

// The callback carries the generation it was asked under, so an answer for a replaced source is
// dropped before it can resize the new list.
void ListModel::startCount()
{
    const quint64 generation = m_generation;
    const bool elsewhere = m_source->countElsewhere([this, generation](std::optional<qint64> count) {
        if (m_generation == generation)
            countArrived(count);
    });
    if (!elsewhere)
        finishCount();
}

// Both the queued start and an answer on its way test this flag, so clearing it silences either
// one.
void ListModel::dropCount()
{
    m_countPending = false;
}

// A count read elsewhere; unwanted when the count was read here meanwhile. One that could not
// be read leaves the first screenful, as here.
void ListModel::countArrived(std::optional<qint64> count)
{
    if (!m_countPending)
        return;
    m_countPending = false;
    if (count)
        resizeTo(static_cast<int>(std::clamp<qint64>(*count, 0, std::numeric_limits<int>::max())));
}

// Brings the list from its first page to the counted size. Added rows get empty, unread pages: 250
// rows make (250 + 99) / 100 = 3 pages, the last two still to be read.
void ListModel::resizeTo(int rows)
{
    if (rows == m_sourceRows)
        return;
    const auto pages = static_cast<std::size_t>((rows + PageSize - 1) / PageSize);
    if (rows > m_sourceRows) {
        beginInsertRows({}, m_sourceRows, rows - 1);
        m_pages.resize(pages);
        m_pageRead.resize(pages, false);
        m_sourceRows = rows;
        endInsertRows();
    } else {
        // The total can be lower than the rows already shown when rows went away between the two
        // queries. The page vectors keep their length; m_sourceRows is what bounds the list.
        beginRemoveRows({}, rows, m_sourceRows - 1);
        m_sourceRows = rows;
        endRemoveRows();
    }
}

// Fills one page of the source the first time one of its rows is needed. It is const because
// painting gets here through data(), hence the mutable page vectors. The page number must lie
// within m_pages.
void ListModel::loadPage(int page) const
{
    const auto at = static_cast<std::size_t>(page);
    if (m_pageRead[at])
        return;
    m_pageRead[at] = true; // a page that failed is not read again at every paint
    const int offset = page * PageSize;
    // The last page may be partial: with 250 rows, page 2 starts at 200 and expects 50.
    const int expected = std::min(PageSize, m_sourceRows - offset);
    try {
        std::vector<ListRow> rows = m_source->rows(offset, expected);
        if (static_cast<int>(rows.size()) > expected)
            rows.resize(static_cast<std::size_t>(expected));
        const int read = static_cast<int>(rows.size());
        m_pages[at] = std::move(rows);
        // A short page marks the end: 30 rows where 50 were expected at offset 200 end the list at
        // 230. Until that cut runs, row() gives blanks for the rows lacking.
        if (read < expected)
            endListAt(offset + read);
    } catch (const std::exception& error) {
        qWarning().noquote() << "list rows from" << offset << "could not be read:" << error.what();
        endListAt(offset);
    }
}

// Rows cannot go while a view is painting them: they go once it has finished.
void ListModel::endListAt(int rows) const
{
    auto* self = const_cast<ListModel*>(this);
    const quint64 generation = m_generation;
    QMetaObject::invokeMethod(
        self,
        [self, generation, rows] {
            // By the time this runs the source or its order may have changed, or another cut may
            // have made the list shorter already.
            if (self->m_generation != generation || rows >= self->m_sourceRows)
                return;
            self->beginRemoveRows({}, rows, self->m_sourceRows - 1);
            self->m_sourceRows = rows;
            self->endRemoveRows();
        },
        Qt::QueuedConnection);
}

// Turns a list read from a source into a plain one, for operations that change the set of rows or
// sort them here. Without a source it does nothing.
void ListModel::takeAllRows()
{
    if (!m_source)
        return;
    // The total is needed first, or only the first page would be carried over.
    finishCount();
    std::vector<ListRow> all;
    try {
        all = m_source->rows(0, m_sourceRows);
        if (static_cast<int>(all.size()) > m_sourceRows)
            all.resize(static_cast<std::size_t>(m_sourceRows));
    } catch (const std::exception& error) {
        qWarning().noquote() << "list rows could not be read:" << error.what();
        all.clear();
    }
    // Pages already shown keep what was shown and changed on them; after a failed read the
    // list keeps the pages it had, up to the first one it had not read.
    for (std::size_t page = 0; page < m_pages.size(); ++page) {
        const std::size_t first = page * PageSize;
        if (!m_pageRead[page]) {
            if (all.size() <= first)
                break;
            continue;
        }
        std::vector<ListRow>& shown = m_pages[page];
        // After a failed read all is empty and grows page by page: with pages 0 and 1 read and
        // page 2 not, it reaches 200 rows and the loop stops there.
        if (all.size() < first + shown.size())
            all.resize(first + shown.size());
        // The pages go with the source just below: their rows move over.
        std::move(shown.begin(), shown.end(), all.begin() + static_cast<std::ptrdiff_t>(first));
    }
    beginResetModel();
    dropSource();
    m_rows = std::move(all);
    endResetModel();
}

bool ListModel::validRow(int row) const
{
    return row >= 0 && row < rowCount();
}

// The reference lasts until the rows change or the source goes. A row out of range throws
// std::out_of_range in both stores.
const ListRow& ListModel::row(int row) const
{
    if (!m_source)
        return m_rows.at(static_cast<std::size_t>(row));
    if (!validRow(row))
        throw std::out_of_range("list row");
    const int page = row / PageSize;
    loadPage(page);
    const std::vector<ListRow>& rows = m_pages[static_cast<std::size_t>(page)];
    const auto at = static_cast<std::size_t>(row % PageSize);
    return at < rows.size() ? rows[at] : emptyRow();
}

// Callers check the row with validRow() first. For a source it returns the row held in the page,
// so a change lives in memory and is not written to the source.
ListRow& ListModel::editableRow(int row)
{
    if (!m_source)
        return m_rows[static_cast<std::size_t>(row)];
    const int page = row / PageSize;
    loadPage(page);
    std::vector<ListRow>& rows = m_pages[static_cast<std::size_t>(page)];
    const auto at = static_cast<std::size_t>(row % PageSize);
    if (at >= rows.size())
        rows.resize(at + 1); // a row that could not be read, about to leave the list
    return rows[at];
}

// Out of range gives 0, as text() and tag() give an empty string, so a caller may pass the -1 of
// findRow() unchecked.
qint64 ListModel::key(int row) const
{
    return validRow(row) ? this->row(row).key : 0;
}

QString ListModel::tag(int row) const
{
    return validRow(row) ? this->row(row).tag : QString();
}

QString ListModel::text(int row, int column) const
{
    return validRow(row) ? cell(this->row(row), column) : QString();
}

void ListModel::setText(int row, int column, const QString& text)
{
    if (!validRow(row) || column < 0)
        return;
    QStringList& texts = editableRow(row).texts;
    // Rows may hold fewer texts than there are columns; the gap is filled with empty cells.
    while (texts.size() <= column)
        texts << QString();
    texts[column] = text;
    // A sorted list is not sorted again here, so the row keeps its number after the edit.
    emit dataChanged(index(row, column), index(row, column), {Qt::DisplayRole});
}

bool ListModel::isChecked(int row) const
{
    return validRow(row) && this->row(row).checked;
}

// An unchanged value emits nothing, so a slot on checkChanged that sets the same state again does
// not loop. Clicks in the view arrive here through setData() and emit the same signal.
void ListModel::setChecked(int row, bool checked)
{
    if (!validRow(row) || this->row(row).checked == checked)
        return;
    editableRow(row).checked = checked;
    emit dataChanged(index(row, 0), index(row, 0), {Qt::CheckStateRole});
    emit checkChanged(row, checked);
}

// Shared by text and background colours: the member pointer picks the list inside the row, and
// role tells views what to repaint. Cells before the column are padded with invalid colours,
// meaning none.
void ListModel::setColour(QList<QColor> ListRow::*colours, int row, int column, const QColor& colour, int role)
{
    if (!validRow(row) || column < 0)
        return;
    QList<QColor>& list = editableRow(row).*colours;
    while (list.size() <= column)
        list << QColor();
    list[column] = colour;
    emit dataChanged(index(row, column), index(row, column), {role});
}

void ListModel::setForeground(int row, int column, const QColor& colour)
{
    setColour(&ListRow::foreground, row, column, colour, Qt::ForegroundRole);
}

void ListModel::setForegroundBgr(int row, int column, qint64 bgr)
{
    setForeground(row, column, colourFromBgr(bgr));
}

void ListModel::setBackground(int row, int column, const QColor& colour)
{
    setColour(&ListRow::background, row, column, colour, Qt::BackgroundRole);
}

void ListModel::setBackgroundBgr(int row, int column, qint64 bgr)
{
    setBackground(row, column, colourFromBgr(bgr));
}

void ListModel::setRowForeground(int row, const QColor& colour)
{
    for (int column = 0; column < columnCount(); ++column)
        setForeground(row, column, colour);
}

// Compares the stored texts, not those displayed: a cell stored as "2024-02-29" is not found by
// its dd/mm/yyyy form.
int ListModel::findRow(const QString& text, FindCriterion criterion, FindMatch match) const
{
    const auto same = [&](const QString& cellText) {
        return match == FindMatch::WholeText ? sameText(cellText, text) : beginsWithWord(cellText, text);
    };
    const auto matches = [&](const ListRow& row) {
        switch (criterion) {
        case FindCriterion::Text:
            return same(cell(row, 0));
        case FindCriterion::SubItems:
            // Skips the first text, which is the row's own; the minimum keeps the start within a
            // row that has no texts.
            return std::any_of(row.texts.begin() + std::min<qsizetype>(1, row.texts.size()), row.texts.end(), same);
        case FindCriterion::Tag:
            return same(row.tag);
        }
        return false;
    };
    // Without the count the search would end at the first page. The loop then loads pages as it
    // reaches them, so a text found nowhere reads the whole source.
    if (m_source)
        finishCount();
    // The bound is asked for at each step, not kept from the start.
    for (int row = 0; row < rowCount(); ++row) {
        if (matches(this->row(row)))
            return row;
    }
    return -1;
}

QModelIndex ListModel::index(int row, int column, const QModelIndex& parent) const
{
    const int rows = m_source ? m_sourceRows : static_cast<int>(m_rows.size());
    if (parent.isValid() || row < 0 || column < 0 || row >= rows || column >= m_captions.size())
        return {};
    return createIndex(row, column);
}

// A table has no children, so a valid parent has no rows; Qt expects this of table models.
int ListModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return m_source ? m_sourceRows : static_cast<int>(m_rows.size());
}

int ListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_captions.size());
}

QVariant ListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !validRow(index.row()))
        return {};
    // For a source, this may read the page holding the row from within a paint.
    const ListRow& row = this->row(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return displayText(cell(row, index.column()));
    case Qt::TextAlignmentRole: {
        // A column's own alignment wins over the number test, and vertical centring is added in
        // either case.
        const Qt::Alignment own = m_alignments.value(index.column());
        if (own != Qt::Alignment())
            return QVariant::fromValue(own | Qt::AlignVCenter);
        if (isNumberText(cell(row, index.column())))
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    case Qt::ForegroundRole:
    case Qt::BackgroundRole: {
        const QColor colour = colourAt(role == Qt::ForegroundRole ? row.foreground : row.background, index.column());
        return colour.isValid() ? QVariant(colour) : QVariant();
    }
    case Qt::CheckStateRole:
        if (m_checkable && index.column() == 0)
            return row.checked ? Qt::Checked : Qt::Unchecked;
        return {};
    case KeyRole:
        return row.key;
    default:
        return {};
    }
}

// Views change nothing but the check box of the first column; texts and colours are set by the
// program's own calls. Any state other than Qt::Checked unchecks the row.
bool ListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || !m_checkable || index.column() != 0 || !validRow(index.row()))
        return false;
    setChecked(index.row(), value.value<Qt::CheckState>() == Qt::Checked);
    return true;
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_captions.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_captions[section];
    // A column without an alignment returns nothing, leaving the header to the view's default.
    if (role == Qt::TextAlignmentRole && m_alignments[section] != Qt::Alignment())
        return QVariant::fromValue(m_alignments[section] | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags ListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (m_checkable && index.column() == 0)
        result |= Qt::ItemIsUserCheckable;
    return result;
}

bool ListModel::removeRows(int row, int count, const QModelIndex& parent)
{
    if (parent.isValid() || count <= 0 || row < 0 || row + count > rowCount())
        return false;
    // The removal works on plain rows, so a source is read whole here even to take out one row.
    takeAllRows();
    beginRemoveRows({}, row, row + count - 1);
    m_rows.erase(m_rows.begin() + row, m_rows.begin() + row + count);
    endRemoveRows();
    return true;
}

void ListModel::sort(int column, Qt::SortOrder order)
{
    // The choice is remembered even when the list is empty, so appendRows() and setSource() can
    // apply it to rows that come later.
    m_sortColumn = column >= 0 && column < columnCount() ? column : -1;
    m_sortOrder = order;
    if (m_sortColumn < 0)
        return;
    if (m_source) {
        // The count has to be settled before the pages are emptied, so that there is one slot for
        // each page of the full list.
        finishCount();
        bool sorted = false;
        try {
            sorted = m_source->sortBy(m_sortColumn, order);
        } catch (const std::exception& error) {
            qWarning().noquote() << "list could not be sorted:" << error.what();
        }
        if (sorted) {
            beginResetModel();
            // A cut queued by a page read in the old order must not shorten the list in the new
            // one.
            ++m_generation;
            // The slots stay and are marked unread, so each page is fetched again in the new order
            // when next needed.
            std::fill(m_pages.begin(), m_pages.end(), std::vector<ListRow>());
            std::fill(m_pageRead.begin(), m_pageRead.end(), false);
            endResetModel();
            return;
        }
        // The source could not give this order, or failed trying: the rows are taken over and
        // sorted here.
        takeAllRows();
    }
    resort();
}

// Sorts the plain rows by m_sortColumn, which must be valid, and carries the views' selection and
// current row along through the persistent indexes.
void ListModel::resort()
{
    const std::size_t count = m_rows.size();
    // Keys are worked out once for each row, as parsing dates in every comparison would be slow on
    // long lists.
    std::vector<QString> folded(count);
    for (std::size_t i = 0; i < count; ++i)
        folded[i] = sortKey(cell(m_rows[i], m_sortColumn));
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), std::size_t{0});
    if (m_sortOrder == Qt::AscendingOrder)
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return folded[a] < folded[b]; });
    else
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return folded[b] < folded[a]; });

    // Has to come before any row moves: views take this signal as the moment to save their
    // positions as persistent indexes.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> newRowOf(count);
    std::vector<ListRow> sorted;
    sorted.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // The inverse of order. Texts b, c, a give order 2, 0, 1, so old row 0 is now row 1, old
        // row 1 is row 2 and old row 2 is row 0.
        newRowOf[order[i]] = static_cast<int>(i);
        sorted.push_back(std::move(m_rows[order[i]]));
    }
    m_rows = std::move(sorted);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& old : before)
        after << index(newRowOf[static_cast<std::size_t>(old.row())], old.column());
    // Both lists must match entry by entry, which is why after is built by walking before.
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

} // namespace platform
