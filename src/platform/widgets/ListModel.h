#pragma once

#include "platform/widgets/ListRow.h"

#include <QAbstractTableModel>

#include <vector>

namespace platform {

// Where findRow looks: the row's own text, its sub-item texts, or its tag.
enum class FindCriterion { Text = 0, SubItems = 1, Tag = 2 };

// Rows of the shared list component, held as plain vectors so a list of 100,000 rows fills
// and sorts at once. Row numbers are those shown: sorting reorders the rows themselves.
class ListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int KeyRole = Qt::UserRole;

    explicit ListModel(QObject* parent = nullptr);

    void addColumn(const QString& caption);
    void clearColumns();
    void setCheckable(bool checkable);
    [[nodiscard]] bool isCheckable() const { return m_checkable; }

    void appendRow(ListRow row);
    // One insertion for the whole batch.
    void appendRows(std::vector<ListRow> rows);
    void clear();

    [[nodiscard]] const ListRow& row(int row) const { return m_rows.at(static_cast<std::size_t>(row)); }
    [[nodiscard]] qint64 key(int row) const;
    [[nodiscard]] QString tag(int row) const;
    [[nodiscard]] QString text(int row, int column) const;
    void setText(int row, int column, const QString& text);
    [[nodiscard]] bool isChecked(int row) const;
    void setChecked(int row, bool checked);
    void setForeground(int row, int column, const QColor& colour);
    void setForegroundBgr(int row, int column, qint64 bgr);
    void setBackground(int row, int column, const QColor& colour);
    void setBackgroundBgr(int row, int column, qint64 bgr);
    void setRowForeground(int row, const QColor& colour);

    // First row whose text (per criterion) equals text, ignoring case; -1 when none.
    [[nodiscard]] int findRow(const QString& text, FindCriterion criterion) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;
    // Plain text order ignoring case; rows of equal text keep their order. A column < 0
    // switches sorting off and leaves the rows as they are.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

signals:
    void checkChanged(int row, bool checked);

private:
    [[nodiscard]] bool validRow(int row) const;
    void setColour(QList<QColor> ListRow::*colours, int row, int column, const QColor& colour, int role);
    void resort();

    QStringList m_captions;
    std::vector<ListRow> m_rows;
    bool m_checkable = false;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};

} // namespace platform
