#pragma once

#include "common/ui/desk/ReportRequest.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace shell {

// When an entry's formula is set.
enum class FormulaRule {
    None, // the report decides what it lists
    Always,
    WhenRecordAbove0, // only when the record identifier is above 0; otherwise `otherwise`
};

// One key of the report catalogue: its file in the reports folder, its selection formula as a
// template, and its subreports in the order they are opened.
struct ReportEntry {
    QString key;
    QString file;
    FormulaRule rule = FormulaRule::None;
    // Placeholders: <start date>, <end date>, <company>, <record identifier>,
    // <document identifier>, <identifier list>, <flagged titles>.
    QString formula;
    // The formula used when the rule is WhenRecordAbove0 and the identifier is not above 0;
    // empty for no formula.
    QString otherwise;
    QStringList subreports;

    // The consolidated reports and the contribution margin span every company; every other
    // report shows the logged company's rows only.
    [[nodiscard]] bool spansCompanies() const;
};

// The fixed table of report keys that IMPRIMIR_RELATORIO runs. Keys compare exactly.
class ReportCatalogue {
public:
    [[nodiscard]] static const std::vector<ReportEntry>& entries();
    [[nodiscard]] static const ReportEntry* find(const QString& key);
    // The selection formula of a run, as the report engine reads it; nothing when the report
    // runs without a formula. An identifier list that is not whole numbers separated by commas
    // throws std::invalid_argument with the user's message (UTF-8): it is spliced into the
    // formula, so anything else could change what the report selects.
    [[nodiscard]] static std::optional<QString> formula(const ReportEntry& entry, const desk::ReportRequest& request, qint64 company);
    // "0, 12,15" as "0,12,15"; nothing when the text is not whole numbers separated by commas.
    [[nodiscard]] static std::optional<QString> identifierList(const QString& text);
    // A date as formulas write it: #MM/dd/yyyy# without the # signs.
    [[nodiscard]] static QString formulaDate(const QDate& date);
    // An identifier as formulas write it: a plain whole number.
    [[nodiscard]] static QString formulaNumber(double value);
};

} // namespace shell
