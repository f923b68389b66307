#include "platform/widgets/ListView.h"

#include <QHeaderView>
#include <QTimerEvent>

namespace platform {

ListView::ListView(QWidget* parent)
    : QTreeView(parent)
    , m_model(new ListModel(this))
{
    setModel(m_model);
    setUniformRowHeights(true);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAllColumnsShowFocus(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setStretchLastSection(false);
    header()->setSectionsClickable(true);
    // No sort until the user clicks a header: rows first show in the order they came.
    header()->setSortIndicator(-1, Qt::AscendingOrder);
    setSortingEnabled(true);
    // A sort moves the rows under those laid out.
    connect(m_model, &QAbstractItemModel::layoutAboutToBeChanged, this, [this] { m_laidOutRowsStand = false; });
}

void ListView::addColumn(const QString& caption, int width, Qt::Alignment alignment)
{
    m_model->addColumn(caption, alignment);
    setColumnWidth(m_model->columnCount() - 1, width);
}

void ListView::clearColumns()
{
    m_model->clearColumns();
    header()->setSortIndicator(-1, Qt::AscendingOrder);
}

void ListView::setCheckable(bool checkable)
{
    m_model->setCheckable(checkable);
}

void ListView::appendRow(ListRow row)
{
    m_model->appendRow(std::move(row));
}

void ListView::appendRows(std::vector<ListRow> rows)
{
    m_model->appendRows(std::move(rows));
}

void ListView::clear()
{
    m_model->clear();
}

void ListView::setSource(std::unique_ptr<ListRowSource> source)
{
    m_model->setSource(std::move(source));
}

int ListView::rowCount() const
{
    return m_model->rowCount();
}

qint64 ListView::key(int row) const
{
    return m_model->key(row);
}

int ListView::currentRow() const
{
    // Qt gives a focused view a current index even when no row is highlighted.
    const QModelIndex current = currentIndex();
    return current.isValid() && selectionModel()->isRowSelected(current.row(), {}) ? current.row() : -1;
}

qint64 ListView::currentKey() const
{
    return m_model->key(currentRow());
}

bool ListView::isChecked(int row) const
{
    return m_model->isChecked(row);
}

void ListView::setChecked(int row, bool checked)
{
    m_model->setChecked(row, checked);
}

int ListView::findRow(const QString& text, FindCriterion criterion, FindMatch match) const
{
    return m_model->findRow(text, criterion, match);
}

void ListView::scrollToAndSelect(int row)
{
    const QModelIndex index = m_model->index(row, 0);
    if (!index.isValid())
        return;
    scrollTo(index);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// A key typed just after a count arrived asks for a newer search: laying out the counted rows
// then would make the key wait for rows about to go. While the rows laid out are still there
// and only rows after them came, the layout waits for the events queued before it (the newer
// search among them), whose reset lays out its own rows; a search that failed before replacing
// the rows leaves them to be laid out then.
void ListView::doItemsLayout()
{
    if (m_model->replacementComing() && m_laidOutRowsStand) {
        m_putOffLayout.start(0, this);
        return;
    }
    layOutEveryRow();
}

void ListView::layOutEveryRow()
{
    m_putOffLayout.stop();
    QTreeView::doItemsLayout();
    m_laidOutRowsStand = true;
}

void ListView::reset()
{
    m_putOffLayout.stop();
    m_laidOutRowsStand = false;
    QTreeView::reset();
}

void ListView::rowsInserted(const QModelIndex& parent, int start, int end)
{
    if (parent.isValid() || end != m_model->rowCount() - 1)
        m_laidOutRowsStand = false;
    QTreeView::rowsInserted(parent, start, end);
}

void ListView::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end)
{
    m_laidOutRowsStand = false;
    QTreeView::rowsAboutToBeRemoved(parent, start, end);
}

void ListView::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_putOffLayout.timerId()) {
        QTreeView::timerEvent(event);
        return;
    }
    layOutEveryRow();
}

} // namespace platform
