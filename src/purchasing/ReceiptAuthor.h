#pragma once

#include "common/AuditStamp.h"
#include "common/StockPosting.h"
#include "finance/TitleRow.h"

// Who writes a supplier invoice: the logged company, whose invoices alone are read or
// written, and the audit stamp of the write, handed on to the stock log and the titles.
namespace purchasing {

struct ReceiptAuthor {
    qint64 company = 0;
    common::AuditStamp stamp;

    [[nodiscard]] common::StockPostingAuthor stockAuthor() const { return { stamp.date, stamp.user }; }
    [[nodiscard]] finance::TitleAuthor titleAuthor() const { return { company, stamp }; }
};

} // namespace purchasing
