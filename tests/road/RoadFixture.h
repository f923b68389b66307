// The road's workplace: a new demo database, the demo user of the demo company logged in,
// every menu window registered and a 1366x768 main window; the steps of the road use a
// control only when a user could (shown, enabled, on the screen, tall enough, labelled).
#pragma once

#include "TestSession.h"

#include "platform/widgets/ScopedDialogs.h"
#include "common/ui/desk/WindowRegistry.h"
#include "shell/ui/MDI.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class QMdiArea;

namespace platform::reports {
class ReportPreview;
}

namespace testing_support {

class Road : public ::testing::Test {
protected:
    Road();
    ~Road() override;
    void SetUp() override;
    void TearDown() override;

    platform::Database& db() { return m_run.db(); }
    qint64 number(const QString& sql, const QVariantList& params = {});

    // A window of the menu, opened through the main menu's entry for it (see openFromMenu).
    QWidget* open(const QString& name);
    // The window a menu entry opens, reached as a user does: each caption of the path, from
    // the menu bar's title down ("Financeiro", "Emissão de Boletos"), shown and enabled for
    // the logged user, and the last one chosen. The window as it opened in the main window.
    QWidget* openFromMenu(const QStringList& path);

    // The control, when a user can use it; the test fails otherwise, naming it.
    template <typename T> T* usable(QWidget* window, const QString& name)
    {
        T* control = window ? window->findChild<T*>(name) : nullptr;
        if (!checkUsable(window, control, name))
            return nullptr;
        return control;
    }

    bool clickOn(QWidget* window, const QString& name);
    // The controls as a user finds them: a button by the text or tooltip it shows, a box or
    // combo by the label beside it. Only a usable one counts, and it must be the only one of
    // the window (or of the part named by within, when the window has several).
    bool clickCaption(QWidget* window, const QString& caption, const QString& within = {});
    bool typeIntoLabelled(QWidget* window, const QString& label, const QString& text);
    bool pickLabelled(QWidget* window, const QString& label, const QString& entry);
    bool typeInto(QWidget* window, const QString& name, const QString& text);
    bool typeIntoCombo(QWidget* window, const QString& name, const QString& text);
    // The pick as the mouse makes it through the window system: a press on the combo's arrow
    // opens its list (which takes the focus for a while), a press on the entry picks it.
    bool pickFrom(QWidget* window, const QString& name, const QString& entry);
    // Tab out of the box holding the focus, as the clerk leaves it.
    bool leave(QWidget* window, const QString& name);

    QStringList messages();
    QString lastMessage();
    void closeWindow(QWidget* window);

    // What a report entry of the main menu showed: the texts of its rows, or the notice of its
    // only band when it found none.
    struct ReportShown {
        bool shown = false;
        QStringList rows;
        QList<QStringList> cells; // each row's texts, its groups' first
        QString notice;
        [[nodiscard]] bool lists(const QString& text) const;
    };
    // The report entry of the program's main menu run for the period it asks (start, end).
    ReportShown printFromMenu(const QString& entry, const QString& start, const QString& end);
    // The one report preview the press showed, the caller's to delete; null, failing, when it
    // showed none or more than one.
    platform::reports::ReportPreview* previewAfter(const std::function<void()>& press, const QString& what);
    static ReportShown shownIn(const platform::reports::ReportPreview& preview);
    // The preview's "Salvar PDF" pressed and the save dialog answered with the path: whether
    // the PDF was written there.
    bool saveAsPdf(platform::reports::ReportPreview& preview, const QString& path);

    TestSession m_run;
    platform::ScopedDialogs m_dialogs;
    desk::WindowRegistry m_registry;
    // The program's main window, with its menu; the windows open in its area.
    shell::MDI m_main;
    QMdiArea* m_area = nullptr;
    qint64 m_company = 0;

    // A partner of the road and its main address, as the partner window takes them.
    struct PartnerEntry {
        QString name = {};
        QString cnpj = {};
        bool customer = true; // a customer (chk_Cliente), else a supplier (chk_Fornecedor)
        QString cep = {}; // empty: none typed
        QString uf = {};
        QString city = {};
        QString cityCode = {}; // the IBGE code the city's row carries
        QString street = {};
        QString number = {};
        QString district = {};
    };
    // The partner registered with its main address in the partner window, the address's state
    // and city checked where it was stored; its key, or 0 when it was not saved.
    qint64 registerPartner(const PartnerEntry& partner);

    // The sales road (its steps in RoadSaleTest.cpp); each step fills in what it wrote.
    struct SaleRoad {
        qint64 customer = 0;
        qint64 item = 0;
        qint64 quotation = 0;
        qint64 order = 0;
        qint64 orderLine = 0;
        qint64 invoice = 0;
    };
    void registerSaleParties(SaleRoad& road);
    void quoteAndOrder(SaleRoad& road);
    // A new invoice from the demo's default model for the road's customer, its header saved.
    void startTheInvoice(SaleRoad& road);
    void invoiceTheOrder(SaleRoad& road);
    void raiseTheTitles(SaleRoad& road);

    // The entry of the combo that starts with the text (a CFOP or a state listed with its name);
    // the text itself when none does.
    static QString entryStartingWith(QWidget* window, const QString& combo, const QString& start);
    // A row's check box ticked as a user does (a click on the box where the style draws it).
    bool tickRow(QWidget* window, const QString& list, int row);
    // The tab of that caption, clicked on its tab bar once it is scrolled to and on the screen.
    bool showTab(QWidget* window, const QString& tabs, const QString& caption);
    // The partner search opened by the window's button, the text kept from the last search
    // cleared and the name typed, its row double-clicked once the search has answered. From the
    // second search on, the search is checked to reopen as it was left.
    bool choosePartner(QWidget* window, const QString& button, const QString& name);
    // The partner whose row the search showed selected when it reopened last; 0 for none.
    qint64 m_searchReopenedOn = 0;

    // The purchase road, step by step; each returns what the next step takes on.
    struct Purchase {
        qint64 supplier = 0;
        qint64 item = 0;
        qint64 order = 0;
        qint64 receipt = 0;
    };
    Purchase buyThroughAQuotation();
    void receiveTheOrder(Purchase& purchase);
    // A product made of the bought material, ordered by a customer, planned and produced.
    qint64 produceFromTheMaterial(const Purchase& purchase);

private:
    bool checkUsable(QWidget* window, QWidget* control, const QString& name);
    QWidget* captioned(QWidget* window, const QString& caption, bool (*kind)(QWidget*), const QString& within);

    std::unique_ptr<shell::MDI> m_menus;
    // The text the last search typed and the partner it picked.
    QString m_searchedLast;
    qint64 m_pickedLast = 0;
};

} // namespace testing_support
