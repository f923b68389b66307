#pragma once

#include "platform/widgets/ListModel.h"

#include <QTableView>

class QCheckBox;
class QHeaderView;

namespace platform {

// The list component of the windows: whole-row selection, no grid, columns sorted by clicking
// their header. It keeps no item per row (a table view, not a tree), so a count of a million
// rows costs it no more than a few; every row has the same height. It owns its ListModel; the
// row operations below are shortcuts to it.
class ListView : public QTableView {
    Q_OBJECT
public:
    explicit ListView(QWidget* parent = nullptr);

    [[nodiscard]] ListModel* listModel() const { return m_model; }
    // The column captions.
    [[nodiscard]] QHeaderView* header() const { return horizontalHeader(); }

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
    // The list's "Marcar Todos": the box ticks (or unticks) every row and selects them with it.
    // Ticking them only chooses what an action works on, whatever the list holds, so the box is
    // no work of its window's by what it is, even over an empty list; ticks a save stores are the
    // list's own work (box_snapshot::storesCheckMarks).
    void marksAllBy(QCheckBox* box);

    [[nodiscard]] int findRow(const QString& text, FindCriterion criterion,
                              FindMatch match = FindMatch::WholeText) const;
    void scrollToAndSelect(int row);

protected:
    // Home and End go to the first and last row, as in any list.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void changeEvent(QEvent* event) override;

private:
    // The height of a row of text (and check box) in the view's font and style.
    void fitRowHeight();

    ListModel* m_model;
};

} // namespace platform
