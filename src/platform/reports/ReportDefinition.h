#pragma once

#include <QString>
#include <QStringList>

#include <Qt>
#include <vector>

namespace platform::reports {

// How a value of the data is shown.
// Month and Year show a date as "MM/yyyy" and "yyyy"; they serve to group by period.
enum class ValueKind { Text, Integer, Number, Date, Flag, Month, Year };

enum class TotalKind { None, Sum, Count };

// One printed column: a column of the query's result with its caption, width in millimetres,
// alignment, kind and pt-BR mask ("###,##0.00").
struct ColumnDefinition {
    QString field;
    QString caption;
    double widthMm = 25;
    Qt::Alignment alignment = Qt::AlignLeft;
    ValueKind kind = ValueKind::Text;
    QString mask;
    TotalKind total = TotalKind::None;
};

// A group: consecutive rows with the same value of `key` (the query orders them), shown under a
// header "caption: text" and closed by the subtotals of the columns that have totals.
struct GroupDefinition {
    QString key;
    QString textField; // the column shown in the header; the key when empty
    QString caption;
    ValueKind kind = ValueKind::Text;
    QString mask;
    bool subtotals = true;
};

// A subreport printed under every main row: its definition file and the query parameters it
// takes from the main row's columns. One that takes none prints once, at the end.
struct SubreportLink {
    QString file;
    QString caption;
    std::vector<std::pair<QString, QString>> parameters; // parameter name, main column

    [[nodiscard]] bool trailing() const { return parameters.empty(); }
};

// A formula field that the selection formula may name as {@Name}: an expression of the
// formula language over table columns ("{T.A} - {T.B}").
struct FormulaField {
    QString name;
    QString expression;
};

enum class PeriodKind { None, Range, Start };

// One report as its definition file describes it. Definitions are data: the query is a single
// SELECT with named parameters (:start, :end, :company, :record, :document and the link
// parameters of a subreport) and the spot {selection} where the selection formula goes.
struct ReportDefinition {
    QString title;
    bool landscape = false;
    PeriodKind period = PeriodKind::None;
    QString query;
    // The column that holds the company of a row; the logged company's rows are kept unless the
    // run spans every company.
    QString companyColumn;
    bool showDetails = true;
    std::vector<FormulaField> formulaFields;
    std::vector<ColumnDefinition> columns;
    std::vector<GroupDefinition> groups;
    std::vector<SubreportLink> subreports;

    [[nodiscard]] bool hasTotals() const;
    // Tables and views the query reads (after FROM and JOIN), in the order they appear.
    [[nodiscard]] QStringList tables() const;
    [[nodiscard]] const SubreportLink* subreport(const QString& file) const;
};

} // namespace platform::reports
