#pragma once

#include "platform/widgets/ListRow.h"
#include "platform/widgets/ListRowSource.h"

#include <QAbstractTableModel>

#include <memory>
#include <optional>
#include <vector>

namespace platform {

// Where findRow looks: the row's own text, its sub-item texts, or its tag.
enum class FindCriterion { Text = 0, SubItems = 1, Tag = 2 };

// How findRow compares: the whole text, or the text as the whole first word(s) of the cell
// ("NCM" matches "NCM", "ncm 250", "NCM-1", not "NCMX 250").
enum class FindMatch { WholeText, LeadingWord };

// Rows of the shared list component, held as plain vectors so a list of 100,000 rows fills
// and sorts at once. Row numbers are those shown: sorting reorders the rows themselves.
//
// A list can also read its rows from a ListRowSource: it reads them a page at a time, the
// first page at once and the others when they are first shown or asked for, so a search over
// 100,000 rows costs one screenful. The count of rows, which reads every match, comes from its
// own query once the events waiting (the paint, keys typed meanwhile) have run: off this thread
// where the source can count elsewhere, otherwise here. A newer source drops it.
// A page that cannot be read, or comes back short because rows went away meanwhile, ends the
// list there.
//
// Cells show date texts ("2024-02-29", also with a time) as dd/mm/yyyy and numbers right-aligned,
// whatever the engine gave; a column may set its own alignment.
class ListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int KeyRole = Qt::UserRole;
    static constexpr int PageSize = 100;

    explicit ListModel(QObject* parent = nullptr);
    ~ListModel() override;

    // An empty alignment: numbers right, other texts left.
    void addColumn(const QString& caption, Qt::Alignment alignment = {});
    void clearColumns();
    void setCheckable(bool checkable);
    [[nodiscard]] bool isCheckable() const { return m_checkable; }

    void appendRow(ListRow row);
    // One insertion for the whole batch.
    void appendRows(std::vector<ListRow> rows);
    void clear();

    // Replaces the rows by those of source: reads its first page now, and its count next when
    // that page is full; the rest as it is shown. A failing read leaves the list empty and is
    // thrown.
    void setSource(std::unique_ptr<ListRowSource> source);
    [[nodiscard]] bool hasSource() const { return m_source != nullptr; }
    // Whether the source's count is still to be read (the list holds its first page only).
    [[nodiscard]] bool countPending() const { return m_countPending; }
    // Reads the count now, here, rather than waiting for it.
    void finishCount() const;
    // Gives the count still to come up: a newer search is on its way, and the count of the rows
    // shown would belong to a text no longer in the box. The rows read so far stay.
    void dropCount();

    [[nodiscard]] const ListRow& row(int row) const;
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

    // First row whose text (per criterion) matches text, ignoring case; -1 when none.
    [[nodiscard]] int findRow(const QString& text, FindCriterion criterion,
                              FindMatch match = FindMatch::WholeText) const;

    // Asked for every cell painted and every row a key or a search passes: it checks the
    // bounds here rather than through rowCount and columnCount.
    [[nodiscard]] QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;
    // Plain text order ignoring case (dates by date); rows of equal text keep their order. A
    // column < 0 switches sorting off and leaves the rows as they are.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // A cell's text as the list shows it: dates dd/mm/yyyy, everything else as it is.
    [[nodiscard]] static QString displayText(const QString& text);
    // Whether a cell's text is a number ("12", "-1.234,56"), which the list right-aligns.
    [[nodiscard]] static bool isNumberText(const QString& text);

signals:
    void checkChanged(int row, bool checked);

private:
    [[nodiscard]] bool validRow(int row) const;
    [[nodiscard]] ListRow& editableRow(int row);
    // Counts the source's rows where it can without holding this thread, else here.
    void startCount();
    void countArrived(std::optional<qint64> count);
    void loadPage(int page) const;
    void endListAt(int rows) const;
    void resizeTo(int rows);
    // Reads every row of the source into the plain rows and lets the source go.
    void takeAllRows();
    void dropSource();
    void setColour(QList<QColor> ListRow::*colours, int row, int column, const QColor& colour, int role);
    void resort();

    QStringList m_captions;
    QList<Qt::Alignment> m_alignments;
    std::vector<ListRow> m_rows;
    bool m_checkable = false;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;

    std::unique_ptr<ListRowSource> m_source;
    int m_sourceRows = 0;
    quint64 m_generation = 0; // which source a late page or count belongs to
    bool m_countPending = false;
    mutable std::vector<std::vector<ListRow>> m_pages;
    mutable std::vector<bool> m_pageRead;
};

} // namespace platform
