// The invoice window's item list laid out as its columns are meant, on both engines.
#include "InvoiceItemWindowFixture.h"

#include <QTreeWidget>

using namespace Qt::StringLiterals;
using namespace invoice_money;

namespace {

// One saved invoice item gives the list a single row, whose cells are then checked for horizontal
// alignment column by column.
class PartsWhole : public InvoiceItemWindowTest {};

TEST_F(PartsWhole, TheItemListCentresItsCodeAndRateColumns)
{
    data().invoiceItem(m_invoice, m_product, "2.5", 0);
    openItemsPage();
    auto* list = itemList();
    // Stops the test here when the list is empty, since topLevelItem(0) would then be null and the
    // loop reads through it.
    ASSERT_EQ(list->topLevelItemCount(), 1);
    const QTreeWidgetItem* row = list->topLevelItem(0);
    for (int column = 3; column < 16; ++column) {
        // The mask drops the vertical flags, so a cell set to AlignCenter still equals
        // AlignHCenter.
        const auto alignment = Qt::Alignment(row->textAlignment(column)) & Qt::AlignHorizontal_Mask;
        // Of the rest, 8 to 13 must be right-aligned, while 3 and 4 need only not be centred.
        const bool centred = column == 5 || column == 6 || column == 7 || column == 14 || column == 15;
        if (centred)
            EXPECT_EQ(alignment, Qt::AlignHCenter) << list->headerItem()->text(column).toStdString();
        else if (column >= 8)
            EXPECT_EQ(alignment, Qt::AlignRight) << list->headerItem()->text(column).toStdString();
        else
            EXPECT_NE(alignment, Qt::AlignHCenter) << list->headerItem()->text(column).toStdString();
    }
}

} // namespace
