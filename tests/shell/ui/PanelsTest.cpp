// The panels the windows open inside themselves, opened as a user opens them in windows opened
// through the main window at 1366×768, at the size the window opens: a picture of each under
// test-artifacts/screens, and every panel usable there without maximizing.
#include "ScreenCheck.h"
#include "ScreensDocuments.h"
#include "ScreensFixture.h"
#include "WindowDriver.h"

#include "invoicing/ui/Form_FATURAMENTO.h"
#include "platform/data/Database.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/PanelRoom.h"

#include <QApplication>
#include <QDate>
#include <QTextEdit>
#include <QPlainTextEdit>
#include <QAbstractSpinBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <functional>

namespace {

using namespace Qt::StringLiterals;
using testing_support::click;
using testing_support::clickTab;
using testing_support::Screens;

// Opens the logged company's own partner from the partner window's list, as a user does.
bool openCompanyPartner(QWidget* window, qint64 partner)
{
    auto* partners = testing_support::find<platform::ListView>(window, u"lstv_Entidades"_s);
    if (!partners)
        return false;
    for (int row = 0; row < partners->rowCount(); ++row) {
        if (partners->key(row) == partner) {
            testing_support::doubleClickRow(partners, row);
            QApplication::processEvents();
            return true;
        }
    }
    return false;
}

// The panels named here, each opened on a stored record whose values it must show whole, open
// usable at the size their window opens.
TEST_F(Screens, EveryListedPanelOpensUsableWithItsStoredValuesWhole)
{
    const qint64 company = m_run.session().login.ID_EMPRESA_LOGADA;
    const qint64 invoice = testing_support::storedInvoice(m_run.db(), company);
    const qint64 quotation = testing_support::storedQuotation(m_run.db(), company);
    static_cast<void>(testing_support::storedTitle(m_run.db(), company));
    // The nature the demo company's invoices carry and an item under an eight-digit NCM, stored
    // as a user left them: the boxes show them whole where the windows open.
    platform::Database& db = m_run.db();
    db.insert(u"NATUREZA_OPERACAO"_s, u"ID_NATUREZA"_s, {{u"NATUREZA_OPERACAO"_s, u"VENDA DE MERCADORIA"_s}, {u"EXCLUIDO"_s, false}});
    db.update(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, invoice, {{u"NATUREZA_OPERACAO"_s, u"VENDA DE MERCADORIA"_s}});
    const qint64 ncm = testing_support::storedNcm(db, u"73269090"_s);
    const qint64 item = testing_support::storedItem(db);
    db.update(u"ITEM"_s, u"ID_ITEM"_s, item, {{u"ID_NCM"_s, ncm}});
    static_cast<void>(testing_support::storedInvoiceLine(db, invoice, item, ncm));
    const qint64 model = db.insert(u"NOTA_FISCAL_SAIDA_MODELOS"_s, u"ID_MODELO_NFe"_s,
        {{u"ID_EMPRESA"_s, company}, {u"Nome_Modelo"_s, u"Venda Padrão"_s}, {u"NATUREZA_OPERACAO"_s, u"VENDA DE MERCADORIA"_s},
            {u"EXCLUIDO"_s, false}});
    const qint64 partner = m_run.session().login.ID_ENTIDADE_EMPRESA_LOGADA;
    const auto clicking = [](const char* button) {
        return [button](QWidget* w) {
            click(w, QString::fromLatin1(button));
            return true;
        };
    };
    const std::vector<testing_support::PanelCase> panels {
        { "Form_FATURAMENTO", "item", [invoice](QWidget* w) { return testing_support::openInvoiceItemEditor(w, invoice); },
            { "cmd_SalvarItem", "cmd_FecharAdicionarItem" } },
        { "Form_FATURAMENTO", "cabecalho", [invoice](QWidget* w) {
             auto* window = qobject_cast<invoicing::Form_FATURAMENTO*>(w);
             if (!window)
                 return false;
             window->showInvoiceFromList(invoice);
             return clickTab(w, u"SSTab1"_s, testing_support::find<QTabWidget>(w, u"SSTab1"_s)->tabText(invoicing::Form_FATURAMENTO::kHeaderTab));
         }, {}, {}, { { "cbo_Natureza_Operacao", "VENDA DE MERCADORIA" } } },
        { "Form_FATURAMENTO", "item-gravado", [invoice](QWidget* w) { return testing_support::openInvoiceLine(w, invoice); },
            { "cmd_SalvarItem", "cmd_FecharAdicionarItem" }, {}, { { "cbo_NCM", "73269090" } } },
        { "form_ITEM", "item", [item](QWidget* w) { return testing_support::openListed(w, u"lstv_Item"_s, item); }, {}, {},
            { { "cbo_NCM", "73269090" } } },
        { "Form_Orcamento", "item", [quotation](QWidget* w) {
             if (!testing_support::openQuotation(w, quotation))
                 return false;
             click(w, u"cmd_AdicionarItem"_s);
             return true;
         } },
        { "Form_ParametrizaNFe", "modelo", [model](QWidget* w) { return testing_support::openListed(w, u"LstV_ParametroNFe"_s, model); },
            {}, {}, { { "cbo_Natureza_Operacao", "VENDA DE MERCADORIA" } } },
        { "Form_Orcamento", "lista-precos", [quotation](QWidget* w) {
             if (!testing_support::openQuotation(w, quotation))
                 return false;
             clickTab(w, u"SSTab1"_s, u"Itens"_s);
             click(w, u"cmd_ImportarItens"_s);
             return true;
         } },
        { "Form_Orcamento", "followup", [quotation](QWidget* w) {
             if (!testing_support::openQuotation(w, quotation))
                 return false;
             clickTab(w, u"SSTab1"_s, u"Follow-Up"_s);
             click(w, u"cmd_AdicionarFollowup"_s);
             return true;
         } },
        { "Form_Financeiro", "titulo", [](QWidget* w) { return testing_support::openFirstTitle(w); },
            { "cmd_Salvar_Financeiro", "cmd_FecharFrame" } },
        { "Form_Financeiro", "baixa", [](QWidget* w) {
             if (!testing_support::openFirstTitle(w))
                 return false;
             click(w, u"cmd_BaixarTitulo"_s);
             return true;
         }, { "cmd_SalvarMovimento", "cmd_FECHAR", "cmd_Salvar_Financeiro", "cmd_FecharFrame" },
            { "Opt_Lan_Mov_Titulo", "txt_DtBaixa", "txt_Valor", "cbo_Meio_Pgto_MOV" } },
        { "Form_Bancos", "banco", clicking("cmd_Add_Banco") },
        { "Form_VALES", "vale", clicking("cmd_Add") },
        { "Form_ListaPrecos", "lista", clicking("Cmd_ADDLISTA") },
        { "Form_RASTREIO_MANUTENCAO", "novo", clicking("cmd_NOVO") },
        { "form_Requisicao", "entrada", clicking("cmd_AdicionarItens") },
        { "Form_ENTIDADE", "endereco", [partner](QWidget* w) {
             return openCompanyPartner(w, partner) && clickTab(w, u"SSTab1"_s, u"Endereços"_s) && (click(w, u"cmd_add_endereco"_s), true);
         } },
        { "Form_ENTIDADE", "contato", [partner](QWidget* w) {
             return openCompanyPartner(w, partner) && clickTab(w, u"SSTab1"_s, u"Contatos"_s) && (click(w, u"cmd_AdicionarContatos"_s), true);
         } },
    };
    // The stored invoice's customer has no address: its window says so as it opens.
    expectPanelsOpenUsable(panels, Warnings::Expected);
}

// The controls the windows put the focus on themselves as they open a panel, where that is not
// the panel's first box: the window's choice stands.
const std::vector<std::pair<QString, QString>> kNamedByTheWindow {
    { u"Form_VALES"_s, u"txt_Num_Vale"_s },
    { u"Form_PedidoVendas"_s, u"cmd_AdicionarItens"_s },
    { u"form_Requisicao"_s, u"cbo_Produto"_s },
    { u"Form_RecebimentoMaterial"_s, u"cbo_Produtos"_s },
    // The note's text, below the date and the user the frame fills in itself.
    { u"Form_Orcamento"_s, u"txt_FollowUp"_s },
};

// Every panel the walk opens, new and stored one after another in the same window (each left by
// its own way out before the next opens), opens at its top with the focus in its first box: that
// box and the panel's own buttons in view.
TEST_F(Screens, EveryPanelOpensUsableWhereItsWindowOpens)
{
    testing_support::PanelWalk walk = panelWalk();
    const std::vector<testing_support::FoundPanel> found = walkEveryPanel(walk);
    int checked = 0;
    for (std::size_t first = 0; first < found.size(); ++first) {
        if (found[first].steps.empty())
            continue;
        platform::ScopedDialogs dialogs;
        QPointer<QWidget> part;
        QPointer<QWidget> window = walk.reach(found[first], part);
        // The panels after it reached by one more step from the same place: opened in turn.
        for (std::size_t next = first; !window.isNull() && next < found.size(); ++next) {
            const testing_support::FoundPanel& panel = found[next];
            if (next != first) {
                const auto& before = found[first].steps;
                if (panel.window != found[first].window || panel.steps.size() != before.size()
                    || !std::equal(before.begin(), before.end() - 1, panel.steps.begin(),
                        [](const testing_support::WalkStep& a, const testing_support::WalkStep& b) {
                            return a.kind == b.kind && a.name == b.name && a.index == b.index;
                        }))
                    break;
                // The panel shown is left by its own first way out, nothing typed.
                QPushButton* way = part.isNull() ? nullptr : testing_support::waysOutOf(window, part).value(0);
                if (!way)
                    break;
                QTest::mouseClick(way, Qt::LeftButton, {}, way->rect().center());
                QApplication::processEvents();
                part = walk.retake(window, panel);
            }
            SCOPED_TRACE(panel.describe());
            if (part.isNull() || window.isNull())
                break;
            QApplication::processEvents();
            ++checked;
            QWidget* box = platform::firstBoxOf(part);
            EXPECT_NE(box, nullptr) << "the panel has no box to type into";
            if (!box)
                continue;
            EXPECT_TRUE(testing_support::inViewAsOpened(box));
            // The focus is in the panel's first box, wherever it was before, or on the control the
            // window puts it on itself inside the panel: never on another button, a list, a list's
            // paging box or a control of another part.
            QWidget* focused = QApplication::focusWidget();
            if (auto* combo = focused ? qobject_cast<QComboBox*>(focused->parentWidget()) : nullptr; combo && combo->lineEdit() == focused)
                focused = combo;
            const bool windowsOwn = focused && part->isAncestorOf(focused)
                && std::find(kNamedByTheWindow.begin(), kNamedByTheWindow.end(),
                       std::pair { panel.window, focused->objectName() }) != kNamedByTheWindow.end();
            EXPECT_TRUE(focused && (focused == box || box->isAncestorOf(focused) || windowsOwn))
                << "the focus is in " << (focused ? focused->objectName().toStdString() : "nothing") << ", not in "
                << box->objectName().toStdString();
            for (QPushButton* way : testing_support::waysOutOf(window, part))
                EXPECT_TRUE(testing_support::inViewAsOpened(way));
        }
    }
    walk.closeAll();
    EXPECT_GT(checked, 20);
}

// The control each window puts the focus on as it opens a panel keeps it, a button included: the
// panel rule moves it to the panel's first box only where a window leaves it outside the panel.
TEST_F(Screens, EachPanelOpensWithTheFocusOnTheControlItsWindowNames)
{
    platform::Database& db = m_run.db();
    const qint64 company = m_run.session().login.ID_EMPRESA_LOGADA;
    const QDate day = m_run.session().DATA_SERVIDOR;
    const qint64 withCfop = testing_support::storedReceipt(db, company, day, testing_support::storedCfop(db, u"1102"_s));
    const qint64 withoutCfop = testing_support::storedReceipt(db, company, day, 0);
    const qint64 voucher = testing_support::storedVoucher(db, company, day);
    const qint64 order = testing_support::storedSalesOrder(db, company, day);
    const auto clicks = [](QWidget* w, const char* button) {
        click(w, QString::fromLatin1(button));
        QApplication::processEvents();
        return !::testing::Test::HasFatalFailure();
    };
    struct Case {
        const char* window;
        const char* how;
        std::function<bool(QWidget*)> opens;
        const char* focused;
    };
    const std::vector<Case> cases {
        { "Form_RecebimentoMaterial", "a line of an invoice with a default CFOP", [&](QWidget* w) {
             return testing_support::openListed(w, u"lstv_NFeRecebimento"_s, withCfop) && clicks(w, "cmd_AdicionarItemManual");
         }, "cbo_Produtos" },
        { "Form_RecebimentoMaterial", "a line of an invoice without one", [&](QWidget* w) {
             return testing_support::openListed(w, u"lstv_NFeRecebimento"_s, withoutCfop) && clicks(w, "cmd_AdicionarItemManual");
         }, "cbo_CFOPProduto" },
        { "Form_VALES", "a new voucher", [&](QWidget* w) { return clicks(w, "cmd_Add"); }, "txt_Num_Vale" },
        { "Form_VALES", "a line of a stored voucher", [&](QWidget* w) {
             return testing_support::openListed(w, u"lstV_Vales"_s, voucher) && clicks(w, "cmd_AdicionarItens");
         }, "cbo_Produto" },
        { "form_Requisicao", "a requisition's line", [&](QWidget* w) { return clicks(w, "cmd_AdicionarItens"); }, "cbo_Produto" },
        { "Form_PedidoVendas", "an order opened with a double click", [&](QWidget* w) {
             return testing_support::openListed(w, u"ListV_Pedido"_s, order);
         }, "cmd_AdicionarItens" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window) + ": " + c.how);
        platform::ScopedDialogs dialogs;
        QWidget* window = open(QString::fromLatin1(c.window));
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(c.opens(window)) << "the steps could not be taken";
        QTest::qWait(20); // the panel settles once the click's own steps are over, as for a hand
        QWidget* focused = QApplication::focusWidget();
        if (auto* combo = focused ? qobject_cast<QComboBox*>(focused->parentWidget()) : nullptr; combo && combo->lineEdit() == focused)
            focused = combo;
        EXPECT_TRUE(focused && focused->isVisible() && focused->isEnabled() && window->isAncestorOf(focused));
        EXPECT_EQ(focused ? focused->objectName().toStdString() : "nothing", c.focused);
        close(window);
    }
}

// Every combo the walk shows, in every window as it opens and every panel it opens, inside the
// main window: one press and release on its arrow, through the window system and wherever the
// focus was, opens its list (a chooser that takes only its entries never offers its arrow over
// none: it waits, disabled, for what fills it); its list shows its entries whole and, closed, it
// shows its text from the beginning.
TEST_F(Screens, EveryComboListsItsEntriesWholeAndShowsItsStart)
{
    testing_support::PanelWalk walk = panelWalk();
    const std::vector<testing_support::FoundPanel> found = walkEveryPanel(walk);
    int combos = 0;
    for (const testing_support::FoundPanel& panel : found) {
        SCOPED_TRACE(panel.describe());
        platform::ScopedDialogs dialogs;
        QPointer<QWidget> part;
        QPointer<QWidget> window = walk.reach(panel, part);
        if (window.isNull() || part.isNull())
            continue;
        for (QComboBox* combo : part->findChildren<QComboBox*>()) {
            if (!combo->isVisible() || !combo->isEnabled() || window.isNull())
                continue;
            ++combos;
            const auto* chooser = qobject_cast<const platform::ComboBox*>(combo);
            if (combo->count() > 0 || (chooser && chooser->takesOnlyEntries())) {
                EXPECT_TRUE(testing_support::opensAtOnePressOnItsArrow(combo));
            }
            EXPECT_TRUE(testing_support::listsWholeAndShowsItsStart(combo));
        }
    }
    walk.closeAll();
    EXPECT_GT(combos, 100);
}

// Every window of the menu opens with the focus where its work starts: in a box to type into (its
// own choice of box, or else its first), or, with no box, in its first list; never on a choice, a
// button, a tab or a list's paging box.
TEST_F(Screens, EveryWindowOpensWithTheFocusWhereItsWorkStarts)
{
    const QStringList names = menuWindows();
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        QWidget* window = open(name);
        if (!window)
            continue;
        QTest::qWait(10);
        QWidget* focused = window->window()->focusWidget();
        if (auto* combo = focused ? qobject_cast<QComboBox*>(focused->parentWidget()) : nullptr; combo && combo->lineEdit() == focused)
            focused = combo;
        const bool inside = focused && (focused == window || window->isAncestorOf(focused));
        const auto* line = qobject_cast<const QLineEdit*>(focused);
        const bool box = inside
            && ((line && !line->isReadOnly()) || qobject_cast<const QComboBox*>(focused) || qobject_cast<const QAbstractSpinBox*>(focused)
                || qobject_cast<const QPlainTextEdit*>(focused) || qobject_cast<const QTextEdit*>(focused))
            && !focused->toolTip().toUpper().startsWith(u"REGISTROS A EXIBIR"_s);
        const std::string where = focused ? focused->objectName().toStdString() : "nothing";
        if (platform::firstBoxOf(window))
            EXPECT_TRUE(box) << "the focus is in " << where;
        else
            EXPECT_TRUE(inside && qobject_cast<QAbstractItemView*>(focused)) << "the focus is in " << where;
        close(window);
    }
    EXPECT_GT(names.size(), 40);
}

} // namespace
