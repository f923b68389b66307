#pragma once

#include "InvoiceMoneyFixture.h"
#include "TestSession.h"

#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ScopedDialogs.h"

#include <QLineEdit>
#include <QWidget>

#include <memory>

namespace invoice_money {

// The texts a combo box lists, in order.
inline QStringList comboEntries(const platform::ComboBox* combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// A frame of the invoice window shown alone in a plain top-level window, on a throwaway
// session logged into kCompany, with scripted dialogs.
class InvoiceFrameTest : public ::testing::Test {
protected:
    InvoiceFrameTest();
    ~InvoiceFrameTest() override;

    platform::Database& db() { return m_session.db(); }
    InvoiceMoneyData& data() { return m_data; }
    QWidget* host() { return m_host.get(); }
    // Shows the frame in the host window.
    void host(QWidget* frame);

    QLineEdit* box(const QString& name);
    // Replaces the box's text key by key, as a user would.
    void type(const QString& name, const QString& text);
    QStringList messages();

    testing_support::TestSession m_session;
    InvoiceMoneyData m_data { m_session.db() };
    platform::ScopedDialogs m_dialogs;
    std::unique_ptr<QWidget> m_host;
};

} // namespace invoice_money
