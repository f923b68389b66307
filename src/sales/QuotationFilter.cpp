/*
 * Computes the date range the quotation list proposes, from the previous month through today's
 * month.
 */
#include "sales/QuotationFilter.h"

#include "common/Calendar.h"

namespace sales {

std::pair<QDate, QDate> quotationListPeriod(const QDate& today)
{
    // addMonths clamps to the month's end: 31/03/2024 gives 29/02/2024, so the period starts on
    // 01/02/2024.
    const QDate previous = today.addMonths(-1);
    return { QDate(previous.year(), previous.month(), 1), common::ULTIMO_DIA_MES(today) };
}

} // namespace sales
