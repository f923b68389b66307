#pragma once

#include "TestSession.h"

#include "platform/widgets/ScopedDialogs.h"
#include "sales/ui/Form_PedidoVendas.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace platform {
class ListView;
}

namespace sales_test {

// The sales order window on a throwaway database: a logged company with a customer who has a
// payment form, a product for sale with its unit and NCM, scripted dialogs and the moves of a
// user on the window's controls, found by objectName.
class Form_PedidoVendasTest : public ::testing::Test {
protected:
    Form_PedidoVendasTest();

    platform::Database& db() { return m_session.db(); }
    template <typename T> T* find(const QString& name)
    {
        T* control = m_window->findChild<T*>(name);
        EXPECT_NE(control, nullptr) << name.toStdString();
        return control;
    }
    void type(const QString& box, const QString& text);
    // Leaves the box, as the Tab key would.
    void leave(const QString& control);
    [[nodiscard]] QString text(const QString& box);
    void click(const QString& button);
    // Picks the entry with this text from the combo's list.
    void pick(const QString& combo, const QString& entry);
    void clickRow(const QString& list, int row);
    void doubleClickRow(const QString& list, int row);
    [[nodiscard]] int rowWith(const QString& list, int column, const QString& text);
    [[nodiscard]] QString lastMessage();
    [[nodiscard]] QString lastTitle();
    [[nodiscard]] QStringList messageTexts();

    // A new order for the customer, saved through the header; its number.
    qint64 saveNewOrder();
    // Adds an item of the product through the open item frame; its key.
    qint64 addItem(const QString& quantity, const QString& unit, const QString& freight = {});
    [[nodiscard]] std::optional<platform::Row> item(qint64 key);
    [[nodiscard]] std::optional<platform::Row> order(qint64 id);

    testing_support::TestSession m_session;
    platform::ScopedDialogs m_dialogs;
    qint64 m_empresa = 0;
    qint64 m_otherEmpresa = 0;
    qint64 m_customer = 0;
    qint64 m_formaPgto = 0;
    qint64 m_product = 0;
    std::unique_ptr<sales::Form_PedidoVendas> m_window;
};

} // namespace sales_test
