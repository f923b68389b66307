#pragma once

#include "InvoiceMoneyWindowFixture.h"
#include "WindowDriver.h"

#include "invoicing/ui/Form_FATURAMENTO.h"
#include "platform/widgets/ComboBox.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

namespace invoice_money {

// The invoice window on a saved invoice of a customer, with a product "P-1", driven on its
// item page as a user would: typing into boxes and leaving them, picking from combos,
// clicking buttons and list rows.
class InvoiceItemWindowTest : public InvoiceFrameTest {
protected:
    InvoiceItemWindowTest()
    {
        m_customer = data().customer();
        m_invoice = data().invoice(321, { { QStringLiteral("ID_ENTIDADE_CLIENTE"), m_customer } });
        m_product = data().product(QStringLiteral("P-1"));
    }

    // The invoice of the fixture made from a model whose default CFOP is 5102 (the reference
    // data's row when it holds one): the order frame takes whole orders and an item the CFOP.
    // The CFOP's key.
    qint64 makeInvoiceFromAModel()
    {
        using namespace Qt::StringLiterals;
        qint64 cfop = db().scalar(u"SELECT MIN(ID_CFOP) FROM CFOP WHERE CFOP = ?"_s, { u"5102"_s }).toLongLong();
        if (cfop == 0)
            cfop = db().insert(u"CFOP"_s, u"ID_CFOP"_s, { { u"CFOP"_s, u"5102"_s }, { u"Gera_Receita"_s, true } });
        const qint64 model = db().insert(u"NOTA_FISCAL_SAIDA_MODELOS"_s, u"ID_MODELO_NFe"_s,
            { { u"ID_EMPRESA"_s, InvoiceMoneyData::kCompany }, { u"Nome_Modelo"_s, u"Venda"_s }, { u"ID_CFOP_PADRAO"_s, cfop },
                { u"EXCLUIDO"_s, false } });
        db().execute(u"UPDATE NOTA_FISCAL_SAIDA SET ID_MODELO_NFe = ? WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, { model, m_invoice });
        return cfop;
    }

    // The window is made when the test has written the rows its lists show.
    invoicing::Form_FATURAMENTO* window()
    {
        if (m_window == nullptr) {
            m_window = new invoicing::Form_FATURAMENTO;
            host(m_window);
        }
        return m_window;
    }

    QGroupBox* frame() { return testing_support::find<QGroupBox>(window(), QStringLiteral("frame_AdicionarItens")); }
    QString text(const QString& name)
    {
        if (auto* combo = window()->findChildren<platform::ComboBox*>(name).value(0))
            return combo->currentText();
        return testing_support::find<QLineEdit>(window(), name)->text();
    }
    void leave(const QString& name)
    {
        QFocusEvent left(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(testing_support::find<QWidget>(window(), name), &left);
    }
    // Types into the box and leaves it, as a user tabbing on would.
    void enter(const QString& name, const QString& typed)
    {
        auto* box = testing_support::find<QLineEdit>(window(), name);
        ASSERT_NE(box, nullptr) << name.toStdString();
        box->selectAll();
        box->del();
        if (!typed.isEmpty())
            QTest::keyClicks(box, typed);
        leave(name);
    }
    void choose(const QString& combo, const QString& entry)
    {
        testing_support::pick(testing_support::find<platform::ComboBox>(window(), combo), entry);
    }
    void typeInCombo(const QString& combo, const QString& typed)
    {
        auto* box = testing_support::find<platform::ComboBox>(window(), combo);
        box->lineEdit()->selectAll();
        box->lineEdit()->del();
        if (!typed.isEmpty())
            QTest::keyClicks(box->lineEdit(), typed);
    }
    void press(const QString& button)
    {
        testing_support::find<QPushButton>(window(), button)->setEnabled(true);
        testing_support::click(window(), button);
    }
    QStringList errors()
    {
        QStringList texts;
        for (const auto& message : m_dialogs->messages())
            // The customer of the fixture has no address: the header's own warning is not ours.
            if ((message.title == QStringLiteral("ERRO") || message.title == QStringLiteral("ERRO."))
                && !message.text.startsWith(QStringLiteral("Endereço")))
                texts << message.text;
        return texts;
    }
    QStringList messageTexts()
    {
        QStringList texts;
        for (const auto& message : m_dialogs->messages())
            texts << message.text;
        return texts;
    }
    void openItemsPage()
    {
        window()->showInvoice(m_invoice);
        testing_support::find<QTabWidget>(window(), QStringLiteral("SSTab1"))->setCurrentIndex(invoicing::Form_FATURAMENTO::kItemsTab);
    }
    void openNewItem()
    {
        openItemsPage();
        press(QStringLiteral("cmd_AdicionarItens"));
    }
    QTreeWidget* itemList() { return testing_support::find<QTreeWidget>(window(), QStringLiteral("LstV_NFItens")); }
    // Double-clicks the list's row, as a user opening the item for change.
    void doubleClickItem(int row)
    {
        testing_support::find<QTabWidget>(window(), QStringLiteral("SSTab1"))->setCurrentIndex(invoicing::Form_FATURAMENTO::kItemsTab);
        // The list takes the room the closed frame left once the layout has run.
        QApplication::processEvents();
        auto* list = itemList();
        ASSERT_LT(row, list->topLevelItemCount());
        list->scrollToItem(list->topLevelItem(row));
        const QRect cell = list->visualItemRect(list->topLevelItem(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    }

    qint64 m_customer = 0;
    qint64 m_invoice = 0;
    qint64 m_product = 0;
    invoicing::Form_FATURAMENTO* m_window = nullptr;
};

} // namespace invoice_money
