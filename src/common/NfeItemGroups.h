#pragma once

#include "platform/text/Decimal.h"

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
// Whether the item's line carries an own ICMS (its vBC and vICMS): what the invoice's totals add
// and what the item's PIS and COFINS bases leave out, by one rule. None under CST 30, 40, 41,
// 50, 60, CSOSN 101 to 500, nor under a code no group writes. An item without a code yet (being
// entered) carries the ICMS its boxes show.
[[nodiscard]] bool nfeIcmsCarriesOwn(const QString& code);

// Whether the item's line writes the destination state's shares of its ICMS (NA, totalled in
// W04c): on an interstate operation (idDest 2) to a customer who is no ICMS contributor
// (indIEDest 9), a line carrying an own ICMS above 0 beside a destination share above 0. The
// writer and the invoice's totals both ask it, so W04c is the sum of the NA groups written.
[[nodiscard]] bool nfeDestinationShareWritten(const QString& idDest, bool customerContributes, const QString& icmsCode,
    const platform::Decimal& vICMS, const platform::Decimal& vICMSUFDest);

// The IPI group of a CST: its value (O07) for 00, 49, 50 and 99, the code alone (O08) for 01
// to 05 and 51 to 55; a CST that is neither writes no group the reader takes.
[[nodiscard]] bool nfeIpiValueWritten(const QString& cst);
[[nodiscard]] bool nfeIpiCodeOnly(const QString& cst);

// The PIS and COFINS groups by CST: by rate (01, 02), by quantity (03), the code alone (04 to
// 09), other operations (49 to 99), or none at all.
enum class NfeSocialTaxGroup { ByRate, ByQuantity, CodeOnly, Other, None };
[[nodiscard]] NfeSocialTaxGroup nfeSocialTaxGroupOf(const QString& cst);

} // namespace common
