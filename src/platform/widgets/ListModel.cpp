#include "platform/widgets/ListModel.h"

#include "platform/widgets/BgrColour.h"

#include <algorithm>
#include <numeric>

namespace platform {

namespace {

bool sameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString cell(const ListRow& row, int column)
{
    return column < row.texts.size() ? row.texts[column] : QString();
}

QColor colourAt(const QList<QColor>& colours, int column)
{
    return column < colours.size() ? colours[column] : QColor();
}

} // namespace

ListModel::ListModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void ListModel::addColumn(const QString& caption)
{
    const int column = static_cast<int>(m_captions.size());
    beginInsertColumns({}, column, column);
    m_captions << caption;
    endInsertColumns();
}

void ListModel::clearColumns()
{
    beginResetModel();
    m_captions.clear();
    m_sortColumn = -1;
    endResetModel();
}

void ListModel::setCheckable(bool checkable)
{
    if (m_checkable == checkable)
        return;
    m_checkable = checkable;
    if (!m_rows.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::CheckStateRole});
}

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
    const int first = rowCount();
    beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
    m_rows.insert(m_rows.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    endInsertRows();
    // A sorted list stays sorted as rows arrive, as the old lists did.
    if (m_sortColumn >= 0)
        resort();
}

void ListModel::clear()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

bool ListModel::validRow(int row) const
{
    return row >= 0 && row < rowCount();
}

qint64 ListModel::key(int row) const
{
    return validRow(row) ? m_rows[static_cast<std::size_t>(row)].key : 0;
}

QString ListModel::tag(int row) const
{
    return validRow(row) ? m_rows[static_cast<std::size_t>(row)].tag : QString();
}

QString ListModel::text(int row, int column) const
{
    return validRow(row) ? cell(m_rows[static_cast<std::size_t>(row)], column) : QString();
}

void ListModel::setText(int row, int column, const QString& text)
{
    if (!validRow(row) || column < 0)
        return;
    QStringList& texts = m_rows[static_cast<std::size_t>(row)].texts;
    while (texts.size() <= column)
        texts << QString();
    texts[column] = text;
    emit dataChanged(index(row, column), index(row, column), {Qt::DisplayRole});
}

bool ListModel::isChecked(int row) const
{
    return validRow(row) && m_rows[static_cast<std::size_t>(row)].checked;
}

void ListModel::setChecked(int row, bool checked)
{
    if (!validRow(row) || m_rows[static_cast<std::size_t>(row)].checked == checked)
        return;
    m_rows[static_cast<std::size_t>(row)].checked = checked;
    emit dataChanged(index(row, 0), index(row, 0), {Qt::CheckStateRole});
    emit checkChanged(row, checked);
}

void ListModel::setColour(QList<QColor> ListRow::*colours, int row, int column, const QColor& colour, int role)
{
    if (!validRow(row) || column < 0)
        return;
    QList<QColor>& list = m_rows[static_cast<std::size_t>(row)].*colours;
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

int ListModel::findRow(const QString& text, FindCriterion criterion) const
{
    const auto matches = [&](const ListRow& row) {
        switch (criterion) {
        case FindCriterion::Text:
            return sameText(cell(row, 0), text);
        case FindCriterion::SubItems:
            return std::any_of(row.texts.begin() + std::min<qsizetype>(1, row.texts.size()), row.texts.end(),
                               [&](const QString& subItem) { return sameText(subItem, text); });
        case FindCriterion::Tag:
            return sameText(row.tag, text);
        }
        return false;
    };
    const auto found = std::find_if(m_rows.begin(), m_rows.end(), matches);
    return found == m_rows.end() ? -1 : static_cast<int>(found - m_rows.begin());
}

int ListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int ListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_captions.size());
}

QVariant ListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !validRow(index.row()))
        return {};
    const ListRow& row = m_rows[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return cell(row, index.column());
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

bool ListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || !m_checkable || index.column() != 0 || !validRow(index.row()))
        return false;
    setChecked(index.row(), value.value<Qt::CheckState>() == Qt::Checked);
    return true;
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_captions.size())
        return m_captions[section];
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
    beginRemoveRows({}, row, row + count - 1);
    m_rows.erase(m_rows.begin() + row, m_rows.begin() + row + count);
    endRemoveRows();
    return true;
}

void ListModel::sort(int column, Qt::SortOrder order)
{
    m_sortColumn = column >= 0 && column < columnCount() ? column : -1;
    m_sortOrder = order;
    if (m_sortColumn >= 0)
        resort();
}

void ListModel::resort()
{
    const std::size_t count = m_rows.size();
    std::vector<QString> folded(count);
    for (std::size_t i = 0; i < count; ++i)
        folded[i] = cell(m_rows[i], m_sortColumn).toCaseFolded();
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), std::size_t{0});
    if (m_sortOrder == Qt::AscendingOrder)
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return folded[a] < folded[b]; });
    else
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return folded[b] < folded[a]; });

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> newRowOf(count);
    std::vector<ListRow> sorted;
    sorted.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        newRowOf[order[i]] = static_cast<int>(i);
        sorted.push_back(std::move(m_rows[order[i]]));
    }
    m_rows = std::move(sorted);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& old : before)
        after << index(newRowOf[static_cast<std::size_t>(old.row())], old.column());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

} // namespace platform
