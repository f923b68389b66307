#pragma once

#include "platform/widgets/ListModel.h"

#include <QBasicTimer>
#include <QTreeView>

namespace platform {

// The list component of the windows: whole-row selection, no tree decoration, columns
// sorted by clicking their header. It owns its ListModel; the row operations below are
// shortcuts to it.
class ListView : public QTreeView {
    Q_OBJECT
public:
    explicit ListView(QWidget* parent = nullptr);

    [[nodiscard]] ListModel* listModel() const { return m_model; }

    // Width in pixels; an empty alignment puts numbers right and other texts left.
    void addColumn(const QString& caption, int width, Qt::Alignment alignment = {});
    void clearColumns();
    void setCheckable(bool checkable);

    void appendRow(ListRow row);
    void appendRows(std::vector<ListRow> rows);
    void clear();
    // Rows read from source as they are shown (see ListModel::setSource).
    void setSource(std::unique_ptr<ListRowSource> source);
    [[nodiscard]] int rowCount() const;

    [[nodiscard]] qint64 key(int row) const;
    // The selected current row, -1 when there is none.
    [[nodiscard]] int currentRow() const;
    // The key of the current row, 0 when there is none.
    [[nodiscard]] qint64 currentKey() const;
    [[nodiscard]] bool isChecked(int row) const;
    void setChecked(int row, bool checked);

    [[nodiscard]] int findRow(const QString& text, FindCriterion criterion,
                              FindMatch match = FindMatch::WholeText) const;
    void scrollToAndSelect(int row);

    // The view lays out every row it holds (a million once a count is in): not while a newer
    // search is on its way to replace them, unless that search never comes.
    void doItemsLayout() override;
    void reset() override;

protected:
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void layOutEveryRow();

    ListModel* m_model;
    QBasicTimer m_putOffLayout;
    // The rows of the last layout are still there, in their places (rows only came after them).
    bool m_laidOutRowsStand = false;
};

} // namespace platform
