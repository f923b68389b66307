#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The tax groups of an NF-e item as its text file writes them: which record a situation code
// writes and which fields it carries. The invoice's totals count what the items' lines carry,
// so the file's totals (W02) are the sums of its items, as its reader adds them.
namespace common {

// One ICMS group: the situation codes (CST or CSOSN, compared as whole texts: "41??" is a code
// of its own), its record and its fields in file order. indDeduzDeson is a field of the
// current layout alone.
struct NfeIcmsGroup {
    QStringList codes;
    QString record;
    QStringList fields;
};

// Every ICMS group, first match wins.
[[nodiscard]] const std::vector<NfeIcmsGroup>& nfeIcmsGroups();
// The group of a situation code; nullptr when no group writes it (the item's ICMS is then "N"
// alone).
[[nodiscard]] const NfeIcmsGroup* nfeIcmsGroupOf(const QString& code);
// Whether the item's ICMS line carries that field: a CST 41 line has no vBC nor vICMS.
[[nodiscard]] bool nfeIcmsCarries(const QString& code, const QString& field);

// The IPI group of a CST: its value (O07) for 00, 49, 50 and 99, the code alone (O08) for 01
// to 05 and 51 to 55; a CST that is neither writes no group the reader takes.
[[nodiscard]] bool nfeIpiValueWritten(const QString& cst);
[[nodiscard]] bool nfeIpiCodeOnly(const QString& cst);

// The PIS and COFINS groups by CST: by rate (01, 02), by quantity (03), the code alone (04 to
// 09), other operations (49 to 99), or none at all.
enum class NfeSocialTaxGroup { ByRate, ByQuantity, CodeOnly, Other, None };
[[nodiscard]] NfeSocialTaxGroup nfeSocialTaxGroupOf(const QString& cst);

} // namespace common
