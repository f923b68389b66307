/*
 * Turns a table view into a plain list of whole rows and hands the row work to the model it
 * creates. The constructor fixes look and behaviour; afterwards columns, rows, keys and ticks go
 * through the model. Selection stays with the view, so the current row is found here and its key
 * is then asked of the model. One measured height serves the rows and is taken again when check
 * boxes, font or style change.
 */
#include "platform/widgets/ListView.h"

#include "platform/widgets/PanelLeaving.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QEvent>
#include <QStyle>
#include <QStyleOptionViewItem>

namespace platform {

ListView::ListView(QWidget* parent)
    : QTableView(parent)
    , m_model(new ListModel(this))
{
    setModel(m_model);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // Tab leaves the list for the next control of the window.
    setTabKeyNavigation(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setSectionsClickable(true);
    // No sort until the user clicks a header: rows first show in the order they came.
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Enabling sorting sorts at once by the header's current indicator, so the -1 above must be
    // set first or the rows could start out sorted by a column.
    setSortingEnabled(true);
    fitRowHeight();
}

void ListView::addColumn(const QString& caption, int width, Qt::Alignment alignment)
{
    m_model->addColumn(caption, alignment);
    // The new column is the last one, so when a third is added the width goes to index 2.
    setColumnWidth(m_model->columnCount() - 1, width);
}

void ListView::clearColumns()
{
    m_model->clearColumns();
    // Otherwise the last sort's arrow could carry over to a new column at the same index.
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
}

void ListView::setCheckable(bool checkable)
{
    m_model->setCheckable(checkable);
    fitRowHeight();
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
    // With no selected row this passes -1 to the model, whose key() must accept it and answer 0.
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

void ListView::marksAllBy(QCheckBox* box)
{
    holdsNoWork(box);
    // The clicked signal is not emitted by setChecked() on the box, so setting the box from the
    // program leaves the rows' ticks alone.
    connect(box, &QCheckBox::clicked, this, [this](bool checked) {
        for (int row = 0; row < rowCount(); ++row)
            setChecked(row, checked);
        if (checked)
            selectAll();
        else
            clearSelection();
    });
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
    // The whole row has to be selected, because currentRow() reports a row only when all of it is.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QModelIndex ListView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // A table moves Home and End within the current row; with Control they also reach the first
    // and last row.
    if (action == MoveHome || action == MoveEnd)
        modifiers |= Qt::ControlModifier;
    return QTableView::moveCursor(action, modifiers);
}

void ListView::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitRowHeight();
}

void ListView::fitRowHeight()
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.features |= QStyleOptionViewItem::HasDisplay;
    // An accented capital and a descending letter together span the height a line of text needs.
    option.text = QStringLiteral("Ág");
    if (m_model->isCheckable())
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
    const int height = style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).height();
    verticalHeader()->setMinimumSectionSize(height);
    verticalHeader()->setDefaultSectionSize(height);
}

} // namespace platform
