#pragma once

#include "FinanceWindowSupport.h"

#include "platform/widgets/ComboBox.h"

namespace invoicing_testing {

// The run of the finance windows' tests (a logged company, a second company beside it,
// scripted dialogs), with typing into the editable combo boxes of the invoice windows.
class InvoicingWindowTest : public finance_testing::FinanceWindowTest {
protected:
    // Replaces the combo box's text as a user would: select all, then type.
    void typeInCombo(QWidget* window, const QString& combo, const QString& text)
    {
        auto* box = testing_support::find<platform::ComboBox>(window, combo);
        ASSERT_NE(box, nullptr);
        ASSERT_NE(box->lineEdit(), nullptr);
        box->lineEdit()->setFocus();
        box->lineEdit()->selectAll();
        if (text.isEmpty())
            box->lineEdit()->del();
        else
            testing_support::typeKeys(box->lineEdit(), text);
    }
};

} // namespace invoicing_testing
