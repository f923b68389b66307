/*
 * Inserts records into the database and drives windows with clicks and keys to reach the panels
 * that edit them. The inserting functions return a row's key, which later calls need: an invoice's
 * or quotation's for its lines, and a record's for the functions that open it. Documents with a
 * partner get a fresh one from newPartner, while item, unit, NCM and CFOP rows are looked up first
 * and reused. The opening functions act on the window, let the event loop run, and answer false
 * when the list row or editor is not there. storeEveryDocument chains the inserts in the order
 * their keys require.
 */
#include "ScreensDocuments.h"

#include "EditorDocuments.h"

#include "WindowDriver.h"

#include "common/AuditStamp.h"
#include "finance/TitleWriter.h"
#include "invoicing/ui/Form_FATURAMENTO.h"
#include "platform/data/Database.h"
#include "platform/text/Decimal.h"
#include "production/PlanningLines.h"
#include "platform/widgets/ListView.h"

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

namespace testing_support {

using namespace Qt::StringLiterals;

namespace {

// Stores the one name in both columns and looks for no existing row, so two calls with the same
// name make two partners and two documents do not come to share one.
qint64 newPartner(platform::Database& db, const QString& name)
{
    return db.insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, { { u"RazaoSocial"_s, name }, { u"Fantasia"_s, name } });
}

// Replaces a box's content through the keyboard instead of setting its text. Nothing is typed when
// the box is not found.
void typeOver(QWidget* window, const QString& name, const QString& text)
{
    auto* box = find<QLineEdit>(window, name);
    if (!box)
        return;
    box->setFocus();
    // With the old text selected, the first key replaces it; otherwise the new date would be added
    // to the one already there.
    box->selectAll();
    typeKeys(box, text);
}

} // namespace

// The number 321 is fixed, so invoices stored by repeated calls share it; tell them apart by the
// returned key. The three flags are written as false, not left null.
qint64 storedInvoice(platform::Database& db, qint64 company)
{
    return db.insert(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s,
        { { u"ID_EMPRESA"_s, company }, { u"NUMERO_NFe"_s, 321 }, { u"ID_ENTIDADE_CLIENTE"_s, newPartner(db, u"Cliente Ltda"_s) },
            { u"EXCLUIDO"_s, false }, { u"CANCELADA"_s, false }, { u"DEVOLUCAO"_s, false } });
}

// True means only that the window is an invoice window: whether the invoice was found is not
// reported.
bool showInvoice(QWidget* invoiceWindow, qint64 invoice)
{
    auto* window = qobject_cast<invoicing::Form_FATURAMENTO*>(invoiceWindow);
    if (window)
        window->showInvoiceFromList(invoice);
    return window != nullptr;
}

namespace {

// The invoice window showing the invoice on its items tab, as a user reaches it; nothing when
// the tab could not be turned.
invoicing::Form_FATURAMENTO* showItemsTab(QWidget* invoiceWindow, qint64 invoice)
{
    auto* window = qobject_cast<invoicing::Form_FATURAMENTO*>(invoiceWindow);
    if (!window)
        return nullptr;
    window->showInvoiceFromList(invoice);
    auto* tabs = find<QTabWidget>(window, u"SSTab1"_s);
    // clickTab takes a caption, so it is read from the tab at kItemsTab; a tab given another
    // caption is still reached, one moved to another index is not.
    if (!tabs || !clickTab(window, u"SSTab1"_s, tabs->tabText(invoicing::Form_FATURAMENTO::kItemsTab)))
        return nullptr;
    return window;
}

} // namespace

// Success is read from the frame's visibility, not its existence: a frame built with the window
// but still hidden, or lying on a hidden page, counts as not opened.
bool openInvoiceItemEditor(QWidget* invoiceWindow, qint64 invoice)
{
    auto* window = showItemsTab(invoiceWindow, invoice);
    if (!window)
        return false;
    click(window, u"cmd_AdicionarItens"_s);
    QApplication::processEvents();
    auto* editor = window->findChild<QWidget*>(u"frame_AdicionarItens"_s);
    return editor && editor->isVisible();
}

// The invoice needs at least one line, as storedInvoiceLine gives it; an empty list answers false.
// The editor is the same frame that openInvoiceItemEditor opens for a new item.
bool openInvoiceLine(QWidget* invoiceWindow, qint64 invoice)
{
    auto* window = showItemsTab(invoiceWindow, invoice);
    if (!window)
        return false;
    // Pending events run first, so that the list on the page just turned to is laid out before a
    // row's position is taken from it.
    QApplication::processEvents();
    auto* lines = find<QTreeWidget>(window, u"LstV_NFItens"_s);
    if (!lines || lines->topLevelItemCount() == 0)
        return false;
    // A row scrolled out of sight has a rectangle outside the viewport, where a click would miss
    // it, so it is brought into view before being measured.
    lines->scrollToItem(lines->topLevelItem(0));
    const QPoint cell = lines->visualItemRect(lines->topLevelItem(0)).center();
    // visualItemRect answers in viewport coordinates, so the clicks go to the viewport and not to
    // the tree itself, whose header and frame would shift them. The single click precedes the
    // double one, as it does under a hand.
    QTest::mouseClick(lines->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(lines->viewport(), Qt::LeftButton, {}, cell);
    QApplication::processEvents();
    auto* editor = window->findChild<QWidget*>(u"frame_AdicionarItens"_s);
    return editor && editor->isVisible();
}

// Only the header is stored; storedQuotationLine adds a line from the returned key. The date is
// fixed, so the record is the same whatever day the test runs.
qint64 storedQuotation(platform::Database& db, qint64 company)
{
    // Stored as the header's save stores it untouched (0 for no address, contact, terms or carrier),
    // so that a save tells a change from what was stored.
    return db.insert(u"ORCAMENTO"_s, u"ID_ORCAMENTO"_s,
        { { u"ID_EMPRESA"_s, company }, { u"ID_ENTIDADE"_s, newPartner(db, u"Beta Comércio"_s) }, { u"Status"_s, u"Em Aberto"_s },
            { u"DATA_CADASTRO"_s, QDate(2025, 3, 10) }, { u"ID_ENTIDADE_END"_s, 0 }, { u"ID_ENTIDADE_CONTATO"_s, 0 },
            { u"ID_FORMA_PGTO"_s, 0 }, { u"ID_ENTIDADE_TRANSP"_s, 0 } });
}

// The subtotal is written, not computed: 3 at 90 makes 270. Change the quantity or the price and
// the subtotal must change with them.
qint64 storedQuotationLine(platform::Database& db, qint64 quotation)
{
    // The amounts go in as decimal text, so no binary rounding touches them. The result is
    // dereferenced at once, so pass only text that parses.
    const auto money = [](const char* value) { return QVariant::fromValue(*platform::Decimal::fromSql(QString::fromLatin1(value))); };
    return db.insert(u"ORCAMENTO_ITENS"_s, u"ID_ORCAMENTO_ITEM"_s,
        { { u"ID_ORCAMENTO"_s, quotation }, { u"ID_ITEM"_s, storedItem(db) }, { u"DESCRI_INT_ITEM"_s, u"EIXO RETIFICADO"_s },
            { u"Status"_s, u"Em Aberto"_s }, { u"Quantidade"_s, money("3") }, { u"Valor_Unitario"_s, money("90") },
            { u"Valor_SubTotal"_s, money("270") }, { u"EXCLUIDO"_s, false } });
}

// Looks for the key as digits in column 0, so quotation 12 is found by the text "12"; openListed
// compares the list's own row keys instead. A missing list gives -1 as an unlisted quotation does,
// so past the check the list is known to exist.
bool openQuotation(QWidget* quotationWindow, qint64 quotation)
{
    auto* list = find<platform::ListView>(quotationWindow, u"lstv_Orcamentos"_s);
    const int row = list ? rowWith(list, 0, QString::number(quotation)) : -1;
    if (row < 0)
        return false;
    doubleClickRow(list, row);
    QApplication::processEvents();
    return true;
}

// Goes through finance::insertTitleRow and not a plain insert, so the row is written by the
// program's own code. The audit stamp is taken from the session as it stands at the call, so log
// in first.
qint64 storedTitle(platform::Database& db, qint64 company, const QDate& due)
{
    finance::TitleRow row;
    row.receber = true;
    row.idEntidade = newPartner(db, u"Gama Serviços"_s);
    row.titulo = u"77-1"_s;
    row.dataVencimento = due;
    row.valor = *platform::Decimal::fromSql(u"1196.91"_s);
    return finance::insertTitleRow(db, { company, common::AuditStamp::fromSession() }, row);
}

// Opens whichever title comes first, so a test that needs a certain one must see that it is listed
// alone or on top. The typed range, 01/01/2025 to 31/12/2025, contains storedTitle's default due
// date of 20/03/2025.
bool openFirstTitle(QWidget* titlesWindow)
{
    typeOver(titlesWindow, u"txt_DataIinicial"_s, u"01/01/2025"_s);
    typeOver(titlesWindow, u"txt_DataFinal"_s, u"31/12/2025"_s);
    click(titlesWindow, u"cmd_PESQUISAR"_s);
    auto* list = find<platform::ListView>(titlesWindow, u"lstv_Financeiro"_s);
    if (!list || list->rowCount() == 0)
        return false;
    doubleClickRow(list, 0);
    QApplication::processEvents();
    return true;
}

// The machine goes in first because its maintenance record carries its key. Only the machine's key
// is returned.
qint64 storedMachine(platform::Database& db, qint64 company)
{
    const qint64 machine = db.insert(u"MAQUINAS_EQUIPAMENTOS"_s, u"ID_MAQUINA_EQUIPAMENTO"_s,
        { { u"ID_EMPRESA"_s, company }, { u"Descricaco_Maq_Equip"_s, u"Torno Mecânico"_s }, { u"Status"_s, u"Ativo"_s } });
    (void)db.insert(u"MAQUINAS_EQUIPAMENTOS_MANUTENCAO"_s, u"ID_MAQUINA_EQUIPAMENTO_MANUTENCAO"_s,
        { { u"ID_EMPRESA"_s, company }, { u"ID_MAQUINA_EQUIPAMENTO"_s, machine }, { u"Tipo_Manutencao"_s, u"Preventiva"_s },
            { u"Data_Parada"_s, QDate(2025, 3, 10) }, { u"Motivo"_s, u"Troca da correia"_s } });
    return machine;
}

// Repeated calls return the same key, so a quotation line, an order line and an invoice line
// stored in one test can share the item. The unit is settled first because a new item row needs
// its key.
qint64 storedItem(platform::Database& db)
{
    // MIN over no matching rows still yields one value, a null, so isNull tells that the unit is
    // lacking. Among several matches the lowest key is taken.
    const QVariant known = db.scalar(u"SELECT MIN(ID_Unidade) FROM UNIDADES WHERE Unidade = ?"_s, { u"PC"_s });
    const qint64 unit = !known.isNull() ? known.toLongLong()
                                        : db.insert(u"UNIDADES"_s, u"ID_Unidade"_s, { { u"Unidade"_s, u"PC"_s }, { u"EXCLUIDO"_s, false } });
    // One item of the name: a chooser set back by its text finds the row it showed.
    const QVariant stored = db.scalar(u"SELECT MIN(ID_ITEM) FROM ITEM WHERE DESCRI_INT_ITEM = ?"_s, { u"EIXO RETIFICADO"_s });
    if (!stored.isNull())
        return stored.toLongLong();
    return db.insert(u"ITEM"_s, u"ID_ITEM"_s,
        { { u"DESCRI_INT_ITEM"_s, u"EIXO RETIFICADO"_s }, { u"DESCRI_EXT_ITEM"_s, u"EIXO"_s }, { u"COD_INT_ITEM"_s, u"E-1I"_s },
            { u"COD_EXT_ITEM"_s, u"E-1"_s }, { u"ID_Unidade"_s, unit }, { u"EXCLUIDO"_s, false } });
}

// Safe to repeat with the same code: the first call may insert, and later ones find that row.
qint64 storedNcm(platform::Database& db, const QString& code)
{
    const QVariant known = db.scalar(u"SELECT MIN(ID_NCM) FROM NCM WHERE NCM = ?"_s, { code });
    return !known.isNull() ? known.toLongLong() : db.insert(u"NCM"_s, u"ID_NCM"_s, { { u"NCM"_s, code }, { u"EXCLUIDO"_s, false } });
}

// The code and description are fixed to those storedItem gives its item ("E-1", "EIXO"), whatever
// item is passed. With another item the line would still show these texts.
qint64 storedInvoiceLine(platform::Database& db, qint64 invoice, qint64 item, qint64 ncm)
{
    const auto money = [](const char* value) { return QVariant::fromValue(*platform::Decimal::fromSql(QString::fromLatin1(value))); };
    return db.insert(u"NOTA_FISCAL_SAIDA_ITENS"_s, u"ID_NOTA_FISCAL_SAIDA_ITEM"_s,
        { { u"ID_NOTA_FISCAL_SAIDA"_s, invoice }, { u"ID_ITEM"_s, item }, { u"ID_NCM"_s, ncm }, { u"COD_ITEM"_s, u"E-1"_s },
            { u"DESCRI_ITEM"_s, u"EIXO"_s }, { u"QUANTIDADE"_s, money("2") }, { u"EXCLUIDO"_s, false } });
}

// Each call adds another bank with its account, without looking for an earlier one. The account is
// stored second because it carries the bank's key, and its own key is dropped.
qint64 storedBank(platform::Database& db)
{
    const qint64 bank = db.insert(u"BANCOS"_s, u"ID_BANCO"_s,
        { { u"COD"_s, u"341"_s }, { u"BANCO"_s, u"Banco Itaú S.A."_s }, { u"FANTASIA"_s, u"Itaú"_s }, { u"EXCLUIDO"_s, false } });
    (void)db.insert(u"BANCOS_CONTAS"_s, u"ID_BANCO_CONTA"_s,
        { { u"ID_BANCO"_s, bank }, { u"Conta"_s, u"12345"_s }, { u"Conta_Digito"_s, u"6"_s }, { u"EXCLUIDO"_s, false } });
    return bank;
}

qint64 storedTracker(platform::Database& db)
{
    return db.insert(u"RASTREIO"_s, u"ID_RASTREIO"_s, { { u"DESCRICAO_RASTREIO"_s, u"R-2025-1"_s }, { u"EXCLUIDO"_s, false } });
}

// The day comes from the caller, so the voucher can match the session's date; the number 500 is
// the same at each call.
qint64 storedVoucher(platform::Database& db, qint64 company, const QDate& day)
{
    // Stored as the voucher's save stores it untouched (no terms, no lines: a total of 0), so that a
    // save tells a change from what was stored.
    return db.insert(u"VALES"_s, u"ID_VALE"_s,
        { { u"ID_EMPRESA"_s, company }, { u"NUMERO_VALE"_s, 500 }, { u"ID_ENTIDADE"_s, newPartner(db, u"Delta Areias"_s) },
            { u"ID_FORMA_PGTO"_s, 0 }, { u"Data_Vale"_s, day }, { u"Valor_Total_Vale"_s, 0 }, { u"EXCLUIDO"_s, false },
            { u"CReceber_Gerado"_s, false } });
}

// Stores the order, then its line, then has the planning take the line up; each step needs the key
// from the one before. The returned value is what planSalesOrderItem answers, not what the line's
// insert gave.
qint64 plannedOrderLine(platform::Database& db, qint64 company)
{
    const qint64 order = db.insert(u"PEDIDO_VENDA"_s, u"ID_PEDIDO_VENDA"_s,
        { { u"ID_EMPRESA"_s, company }, { u"ID_ENTIDADE"_s, newPartner(db, u"Épsilon Máquinas"_s) } });
    const qint64 line = db.insert(u"PEDIDO_VENDA_ITENS"_s, u"ID_PEDIDO_VENDA_ITEM"_s,
        { { u"ID_PEDIDO_VENDA"_s, order }, { u"NUM_ITEM"_s, 1 }, { u"ID_ITEM"_s, storedItem(db) },
            { u"Quantidade"_s, QVariant::fromValue(*platform::Decimal::fromSql(u"10"_s)) } });
    return production::planSalesOrderItem(db, common::AuditStamp::fromSession(), line);
}

qint64 storedCfop(platform::Database& db, const QString& code)
{
    const QVariant known = db.scalar(u"SELECT MIN(ID_CFOP) FROM CFOP WHERE CFOP = ?"_s, { code });
    return !known.isNull() ? known.toLongLong() : db.insert(u"CFOP"_s, u"ID_CFOP"_s, { { u"CFOP"_s, code }, { u"EXCLUIDO"_s, false } });
}

// The one day serves as both issue and entry date. The CFOP key is stored as given, 0 included, so
// look it up with storedCfop first when one is wanted.
qint64 storedReceipt(platform::Database& db, qint64 company, const QDate& day, qint64 cfopPadrao)
{
    return db.insert(u"NOTA_FISCAL_ENTRADA"_s, u"ID_NOTA_FISCAL_ENTRADA"_s,
        { { u"ID_EMPRESA"_s, company }, { u"ID_ENTIDADE"_s, newPartner(db, u"Zeta Aços"_s) }, { u"NUMERO_NFe"_s, 512 },
            { u"DATA_EMISSAO"_s, day }, { u"DATA_ENTRADA"_s, day }, { u"ID_CFOP_PADRAO"_s, cfopPadrao }, { u"EXCLUIDO"_s, false } });
}

// A header without lines, and nothing is planned for it, unlike plannedOrderLine.
qint64 storedSalesOrder(platform::Database& db, qint64 company, const QDate& day)
{
    return db.insert(u"PEDIDO_VENDA"_s, u"ID_PEDIDO_VENDA"_s,
        { { u"ID_EMPRESA"_s, company }, { u"ID_ENTIDADE"_s, newPartner(db, u"Eta Ferragens"_s) }, { u"Data_Pedido"_s, day },
            { u"EXCLUIDO"_s, false } });
}

// Each call stores new documents, though they share the item and the NCM row. The invoice, title
// and bank keys are kept because storeEditorDocuments builds on them; the other keys are dropped.
qint64 storeEveryDocument(platform::Database& db, qint64 company, qint64 user, const QDate& day, bool forEveryEditor)
{
    const qint64 invoice = storedInvoice(db, company);
    static_cast<void>(storedInvoiceLine(db, invoice, storedItem(db), storedNcm(db, u"73269090"_s)));
    static_cast<void>(storedQuotationLine(db, storedQuotation(db, company)));
    // The titles' list opens on the workstation's month.
    const qint64 title = storedTitle(db, company, QDate::currentDate());
    static_cast<void>(storedMachine(db, company));
    static_cast<void>(storedVoucher(db, company, day));
    const qint64 bank = storedBank(db);
    static_cast<void>(storedTracker(db));
    static_cast<void>(plannedOrderLine(db, company));
    if (forEveryEditor)
        storeEditorDocuments(db, company, user, day, invoice, title, bank);
    return invoice;
}

namespace {

// Returns the first row with the key, or -1 when there is none. The list is tested in the loop's
// condition, so a missing list also ends in -1.
int rowOf(QWidget* window, const QString& listName, qint64 key)
{
    auto* list = find<platform::ListView>(window, listName);
    for (int row = 0; list && row < list->rowCount(); ++row) {
        if (list->key(row) == key)
            return row;
    }
    return -1;
}

} // namespace

// The list is looked up again without a null check because a row of 0 or more already proves it
// exists.
bool openListed(QWidget* window, const QString& listName, qint64 key)
{
    const int row = rowOf(window, listName, key);
    if (row < 0)
        return false;
    doubleClickRow(find<platform::ListView>(window, listName), row);
    QApplication::processEvents();
    return true;
}

// Differs from openListed in the single click, which picks the row without asking to open it.
bool chooseListed(QWidget* window, const QString& listName, qint64 key)
{
    const int row = rowOf(window, listName, key);
    if (row < 0)
        return false;
    clickRow(find<platform::ListView>(window, listName), row);
    QApplication::processEvents();
    return true;
}

} // namespace testing_support
