// The documents whose lines are stored with their own CONFIRMAR, in the main window at 1366×768:
// a change made by hand in the header, then a line added and stored. The header still shows the
// change, nothing of it is stored, the title bar's ✕ does not drop it (it asks, or the invoice
// open for change refuses to close, as it always does), and the header's own CONFIRMAR then
// stores it as shown.
#include "MouseWork.h"
#include "ScreenCheck.h"
#include "ScreensDocuments.h"
#include "ScreensFixture.h"
#include "WindowDriver.h"

#include "invoicing/InvoiceCodeLists.h"
#include "invoicing/InvoiceHeaderRecord.h"
#include "invoicing/ui/InvoiceNotesFrame.h"
#include "platform/data/Database.h"
#include "platform/text/NumberFormat.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ScriptedDialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

#include <functional>
#include <ostream>
#include <string>

namespace {

using namespace Qt::StringLiterals;
using platform::DialogAnswer;
using testing_support::find;

const QString kRefusal = u"Antes de Sair, Salve a Alteração em Andamento."_s;

// What the clerk's documents lean on: the logged company, the server's day.
struct Desk {
    platform::Database& db;
    qint64 company;
    QDate day;
};

qint64 newLinePartner(platform::Database& db, const QString& name)
{
    return db.insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s,
        { { u"RazaoSocial"_s, name }, { u"Fantasia"_s, name }, { u"Tipo_Fornecedor"_s, true }, { u"Tipo_Cliente"_s, true } });
}

qint64 unitOf(platform::Database& db, const QString& unit)
{
    const QVariant known = db.scalar(u"SELECT MIN(ID_Unidade) FROM UNIDADES WHERE Unidade = ?"_s, { unit });
    return !known.isNull() ? known.toLongLong()
                           : db.insert(u"UNIDADES"_s, u"ID_Unidade"_s, { { u"Unidade"_s, unit }, { u"EXCLUIDO"_s, false } });
}

// A product a purchase or a sale lists by its description.
void storedProduct(platform::Database& db, const QString& description, const QString& code)
{
    static_cast<void>(db.insert(u"ITEM"_s, u"ID_ITEM"_s,
        { { u"DESCRI_EXT_ITEM"_s, description }, { u"COD_EXT_ITEM"_s, code }, { u"DESCRI_INT_ITEM"_s, description },
            { u"COD_INT_ITEM"_s, code }, { u"ID_Unidade"_s, unitOf(db, u"PC"_s) },
            { u"ID_NCM"_s, testing_support::storedNcm(db, u"73269090"_s) }, { u"EXCLUIDO"_s, false } }));
}

// Types key by key at the end of what the multi-line box holds, clicked into first.
void typeIntoNotes(QWidget* window, const QString& name, const QString& text)
{
    auto* notes = find<QPlainTextEdit>(window, name);
    ASSERT_TRUE(notes && testing_support::usableOnScreen(notes)) << name.toStdString() << " can be typed into";
    QTest::mouseClick(notes->viewport(), Qt::LeftButton, {}, notes->viewport()->rect().center());
    QTest::keyClick(notes, Qt::Key_End, Qt::ControlModifier);
    testing_support::typeKeys(notes, text);
}

QString notesOf(QWidget* window, const QString& name)
{
    auto* notes = find<QPlainTextEdit>(window, name);
    return notes ? notes->toPlainText() : QString();
}

QString boxOf(QWidget* window, const QString& name)
{
    auto* box = find<QLineEdit>(window, name);
    return box ? box->text() : QString();
}

// How the window meets the title bar's ✕ over the header's unsaved change: it asks, or (the
// invoice open for change) refuses to close with its own message.
enum class Leaving { Asks, Refuses };

struct DocumentCase {
    const char* name;
    const char* window;
    // Stores the document, and what its line will need; the document's key.
    std::function<qint64(const Desk&)> store;
    // Opens the stored document's header, as its list opens it.
    std::function<bool(QWidget* window, qint64 id)> open;
    // The change made by hand in the header, and what the header shows of it.
    std::function<void(QWidget* window)> changeHeader;
    std::function<QString(QWidget* window)> shown;
    QString changed;
    // A line added and stored with the line's own CONFIRMAR, its questions answered.
    std::function<void(QWidget* window, testing_support::QuestionsOnScreen& questions)> storeALine;
    // The document's stored lines, and the stored value of the changed header box.
    QString linesSql;
    QString storedSql;
    // The header's own CONFIRMAR.
    std::function<void(QWidget* window)> saveHeader;
    Leaving leaving;
    // What the window works out from the stored lines shows what the line's save stored.
    std::function<void(QWidget* window, platform::Database& db, qint64 id)> figuresFollow;
};

void PrintTo(const DocumentCase& c, std::ostream* out)
{
    *out << c.name;
}

// Goods-in: the supplier's invoice opened from the list, its volumes' mark typed, a line of a
// purchase product stored from the items page.
qint64 storedLineReceipt(const Desk& desk)
{
    platform::Database& db = desk.db;
    static_cast<void>(db.insert(u"ESTOQUE_DEPOSITOS"_s, u"ID_ESTOQUE_DEPOSITO"_s, { { u"Nome_Deposito"_s, u"Almoxarifado"_s }, { u"EXCLUIDO"_s, false } }));
    QVariant purpose = db.scalar(u"SELECT ID_FINALIDADE_PROD FROM FINALIDADE_PRODUTO WHERE Finalidade_Produto = ?"_s, { u"COMPRA"_s });
    if (purpose.isNull())
        purpose = db.insert(u"FINALIDADE_PRODUTO"_s, u"ID_FINALIDADE_PROD"_s, { { u"Finalidade_Produto"_s, u"COMPRA"_s }, { u"EXCLUIDO"_s, false } });
    static_cast<void>(db.insert(u"ITEM"_s, u"ID_ITEM"_s,
        { { u"ID_FINALIDADE_PROD"_s, purpose }, { u"DESCRI_EXT_ITEM"_s, u"Chapa Galvanizada"_s }, { u"COD_EXT_ITEM"_s, u"CG-3"_s },
            { u"DESCRI_INT_ITEM"_s, u"Chapa Galvanizada"_s }, { u"COD_INT_ITEM"_s, u"CG-3"_s }, { u"ID_Unidade"_s, unitOf(db, u"PC"_s) },
            { u"ID_NCM"_s, testing_support::storedNcm(db, u"72104910"_s) }, { u"EXCLUIDO"_s, false } }));
    return db.insert(u"NOTA_FISCAL_ENTRADA"_s, u"ID_NOTA_FISCAL_ENTRADA"_s,
        { { u"ID_EMPRESA"_s, desk.company }, { u"ID_ENTIDADE"_s, newLinePartner(db, u"Zeta Aços"_s) }, { u"NUMERO_NFe"_s, 512 },
            { u"DATA_EMISSAO"_s, desk.day }, { u"DATA_ENTRADA"_s, desk.day }, { u"CHAVE_NFE"_s, QString(44, u'3') },
            { u"ID_CFOP_PADRAO"_s, testing_support::storedCfop(db, u"1102"_s) }, { u"EXCLUIDO"_s, false } });
}

void storeAReceiptLine(QWidget* window, testing_support::QuestionsOnScreen& questions)
{
    testing_support::click(window, u"cmd_AdicionarItemManual"_s);
    QApplication::processEvents();
    testing_support::pickFromList(find<platform::ComboBox>(window, u"cbo_Produtos"_s), u"Chapa Galvanizada"_s);
    testing_support::typeInto(window, u"txt_Quantidade"_s, u"10"_s);
    testing_support::typeInto(window, u"txt_ValorUnitario"_s, u"10"_s);
    testing_support::pickFromList(find<platform::ComboBox>(window, u"cbo_deposito_prod"_s), u"Almoxarifado"_s);
    questions->answerMessage(DialogAnswer::No); // the item's cost, asked once the line is stored
    testing_support::click(window, u"cmd_SalvarItem"_s);
    QApplication::processEvents();
}

bool openReceipt(QWidget* window, qint64 id)
{
    return testing_support::openListed(window, u"lstv_NFeRecebimento"_s, id);
}

void saveReceipt(QWidget* window)
{
    testing_support::click(window, u"cmd_SalvarNFRecebimento"_s);
}

// Ten at 10,00.
void receiptTotals(QWidget* window, platform::Database&, qint64)
{
    EXPECT_EQ(boxOf(window, u"txt_tt_produtos"_s).toStdString(), "100,00");
}

const QString kReceiptLines = u"SELECT COUNT(*) FROM NOTA_FISCAL_ENTRADA_ITENS WHERE ID_NOTA_FISCAL_ENTRADA = ?"_s;

// The purchase order: opened from the list, its observations typed, a line stored from the
// order's own ADICIONAR.
qint64 storedPurchaseOrder(const Desk& desk)
{
    storedProduct(desk.db, u"CHAPA ACO 2MM"_s, u"CH-2"_s);
    return desk.db.insert(u"COMPRAS_PEDIDO"_s, u"ID_PEDIDO_COMPRA"_s,
        { { u"ID_EMPRESA"_s, desk.company }, { u"ID_ENTIDADE"_s, newLinePartner(desk.db, u"Fornecedor Sete"_s) },
            { u"DATA_CADASTRO"_s, desk.day } });
}

void storeAPurchaseOrderLine(QWidget* window, testing_support::QuestionsOnScreen&)
{
    testing_support::click(window, u"cmd_NOVO_PedCompra_item"_s);
    QApplication::processEvents();
    testing_support::pickFromList(find<platform::ComboBox>(window, u"cbo_Item"_s), u"CHAPA ACO 2MM"_s);
    testing_support::typeInto(window, u"txt_Qtde"_s, u"2"_s);
    testing_support::typeInto(window, u"txt_valor_unitario"_s, u"12,5"_s);
    testing_support::typeInto(window, u"txt_Prazo_Entrega"_s, u"01/04/2025"_s);
    testing_support::click(window, u"cmd_salvar_Itens"_s);
    QApplication::processEvents();
}

// The invoice: a stored one, whole enough for its header's CONFIRMAR, shown as its list shows
// it; an item of a product stored from the items page.
qint64 storedLineInvoice(const Desk& desk)
{
    storedProduct(desk.db, u"EIXO RETIFICADO"_s, u"E-7"_s);
    // The reference lists bring no IPI framing code; installations register "999".
    static_cast<void>(desk.db.insert(u"CELI"_s, u"ID_CELI"_s,
        { { u"COD"_s, u"999"_s }, { u"Descricao"_s, u"TRIBUTACAO NORMAL IPI; OUTROS"_s }, { u"EXCLUIDO"_s, false } }));
    using namespace invoicing;
    return desk.db.insert(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s,
        { { u"ID_EMPRESA"_s, desk.company }, { u"NUMERO_NFe"_s, 321 }, { u"ID_ENTIDADE_CLIENTE"_s, newLinePartner(desk.db, u"Cliente Ltda"_s) },
            { u"SERIE"_s, seriesList().front() }, { u"TIPO_OPERACAO"_s, kExitOperation },
            { u"DESTINO_OPERACAO"_s, operationDestinations().front() }, { u"TIPO_EMISSAO"_s, emissionTypes().front() },
            { u"FINALIDADE_EMISSAO"_s, emissionPurposes().front() }, { u"CONSUMIDOR_FINAL"_s, finalConsumerChoices().front() },
            { u"TIPO_PAGAMENTO"_s, paymentTypes().front() }, { u"MEIO_PAGAMENTO"_s, paymentMeans().front() },
            { u"MEIO_PAGAMENTO_DESCRICAO"_s, paymentMeansDescription(paymentMeans().front()) },
            { u"MODALIDADE_FRETE"_s, freightChoices().front() }, { u"EXCLUIDO"_s, false }, { u"CANCELADA"_s, false },
            { u"DEVOLUCAO"_s, false } });
}

const QString kInvoiceTabs = u"SSTab1"_s;
const QString kNotesTab = u"Observações | Cancelamento | Totais"_s;

// Picks an entry of the combo's list through its popup, when the program left the combo empty.
void pickAnyWhereEmpty(QWidget* window, const QString& name)
{
    auto* combo = find<platform::ComboBox>(window, name);
    if (!combo || !combo->currentText().isEmpty())
        return;
    for (int index = 0; index < combo->count(); ++index) {
        if (!combo->itemText(index).trimmed().isEmpty()) {
            testing_support::pickFromList(combo, combo->itemText(index));
            return;
        }
    }
    ADD_FAILURE() << name.toStdString() << " offers nothing to pick";
}

void storeAnInvoiceItem(QWidget* window, testing_support::QuestionsOnScreen& questions)
{
    ASSERT_TRUE(testing_support::clickTab(window, kInvoiceTabs, u"Itens"_s));
    testing_support::click(window, u"cmd_AdicionarItens"_s);
    QTest::qWait(20); // the entry settles once the click's own steps are over, as for a hand
    testing_support::pickFromList(find<platform::ComboBox>(window, u"cbo_Produtos"_s), u"EIXO RETIFICADO"_s);
    auto* quantity = find<QLineEdit>(window, u"txt_Qtde"_s);
    ASSERT_TRUE(quantity && testing_support::usableOnScreen(quantity));
    QTest::mouseClick(quantity, Qt::LeftButton, {}, quantity->rect().center());
    quantity->selectAll();
    testing_support::typeKeys(quantity, u"2"_s);
    auto* price = find<QLineEdit>(window, u"txt_ValorUnitario"_s);
    ASSERT_TRUE(price && testing_support::usableOnScreen(price));
    QTest::mouseClick(price, Qt::LeftButton, {}, price->rect().center());
    price->selectAll();
    testing_support::typeKeys(price, u"45,50"_s);
    for (const char* code : { "cbo_CFOP_Item", "cbo_NCM", "cbo_CRT", "cbo_OrigemMP", "cbo_CST_ICMS", "cbo_mod_BC_ICMS", "cbo_CST_IPI",
             "cbo_CELI", "cbo_CST_PIS", "cbo_CST_COFINS" })
        pickAnyWhereEmpty(window, QString::fromLatin1(code));
    questions->answerMessage(DialogAnswer::Yes); // no warehouse for the stock: confirmed
    testing_support::click(window, u"cmd_SalvarItem"_s);
    QApplication::processEvents();
}

// The invoice's totals on the notes page, as the item's save stored them.
void invoiceTotalsAsStored(QWidget* window, platform::Database& db, qint64 id)
{
    const std::optional<platform::Row> row = db.selectOne(u"SELECT * FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, { id });
    ASSERT_TRUE(row.has_value());
    for (int element = 0; element < invoicing::InvoiceNotesFrame::kTotalBoxes; ++element) {
        const QString column = invoicing::InvoiceHeaderRecord::totalColumn(element);
        const QString stored = row->isNull(column) ? QString() : platform::formatNumber(row->decimal(column), u"###,##0.00");
        EXPECT_EQ(boxOf(window, invoicing::InvoiceNotesFrame::totalBoxName(element)).toStdString(), stored.toStdString()) << column.toStdString();
    }
    EXPECT_FALSE(row->isNull(u"TT_VALOR_PRODUTOS"_s)) << "the item's save stored no totals";
}

const QString kInvoiceLines = u"SELECT COUNT(*) FROM NOTA_FISCAL_SAIDA_ITENS WHERE ID_NOTA_FISCAL_SAIDA = ?"_s;

const DocumentCase kCases[] = {
    { "GoodsIn", "Form_RecebimentoMaterial", storedLineReceipt,
        openReceipt,
        [](QWidget* w) { testing_support::typeInto(w, u"txt_Marca"_s, u"ACME"_s); },
        [](QWidget* w) { return boxOf(w, u"txt_Marca"_s); }, u"ACME"_s, storeAReceiptLine,
        kReceiptLines,
        u"SELECT MARCA_VOLUME FROM NOTA_FISCAL_ENTRADA WHERE ID_NOTA_FISCAL_ENTRADA = ?"_s,
        saveReceipt, Leaving::Asks, receiptTotals },
    // The same with the mouse: the freight picked through its list.
    { "GoodsInPicked", "Form_RecebimentoMaterial", storedLineReceipt,
        openReceipt,
        [](QWidget* w) { testing_support::pickFromList(find<platform::ComboBox>(w, u"cbo_FreteporConta"_s), u"2 - de terceiros"_s); },
        [](QWidget* w) { return find<platform::ComboBox>(w, u"cbo_FreteporConta"_s)->currentText(); }, u"2 - de terceiros"_s,
        storeAReceiptLine, kReceiptLines,
        u"SELECT MODALIDADE_FRETE FROM NOTA_FISCAL_ENTRADA WHERE ID_NOTA_FISCAL_ENTRADA = ?"_s,
        saveReceipt, Leaving::Asks, receiptTotals },
    { "PurchaseOrder", "Form_PedidoCompras", storedPurchaseOrder,
        [](QWidget* w, qint64 id) { return testing_support::openListed(w, u"lstv_Pedidos_Compra"_s, id); },
        [](QWidget* w) { typeIntoNotes(w, u"txt_Obs"_s, u"Entrega urgente"_s); },
        [](QWidget* w) { return notesOf(w, u"txt_Obs"_s); }, u"Entrega urgente"_s, storeAPurchaseOrderLine,
        u"SELECT COUNT(*) FROM COMPRAS_PEDIDO_ITENS WHERE ID_PEDIDO_COMPRA = ?"_s,
        u"SELECT OBS FROM COMPRAS_PEDIDO WHERE ID_PEDIDO_COMPRA = ?"_s,
        [](QWidget* w) { testing_support::click(w, u"cmd_SalvarItem"_s); }, Leaving::Asks,
        [](QWidget* w, platform::Database&, qint64) { EXPECT_EQ(boxOf(w, u"txt_tt_produtos"_s).toStdString(), "R$ 25,00"); } },
    // The invoice's notes are typed on a stored invoice without EDITAR, and stored by the
    // notes page's own CONFIRMAR.
    { "InvoiceNotes", "Form_FATURAMENTO", storedLineInvoice,
        [](QWidget* w, qint64 id) {
            return testing_support::showInvoice(w, id) && testing_support::clickTab(w, kInvoiceTabs, kNotesTab);
        },
        [](QWidget* w) { typeIntoNotes(w, u"txt_ObservacoesNFe"_s, u"Entregar pela manha"_s); },
        [](QWidget* w) { return notesOf(w, u"txt_ObservacoesNFe"_s); }, u"Entregar pela manha"_s, storeAnInvoiceItem, kInvoiceLines,
        u"SELECT OBS FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ?"_s,
        [](QWidget* w) {
            ASSERT_TRUE(testing_support::clickTab(w, kInvoiceTabs, kNotesTab));
            testing_support::click(w, u"cmd_SalvarNF_2"_s);
        },
        Leaving::Asks, invoiceTotalsAsStored },
    // The header opened for change with EDITAR: the window refuses every close until it is
    // stored, as it always did.
    { "InvoiceHeaderOpenForChange", "Form_FATURAMENTO", storedLineInvoice,
        [](QWidget* w, qint64 id) {
            if (!testing_support::showInvoice(w, id) || !testing_support::clickTab(w, kInvoiceTabs, u"Cabeçalho"_s))
                return false;
            testing_support::click(w, u"cmd_Editar_NF"_s);
            return !::testing::Test::HasFailure();
        },
        [](QWidget* w) { testing_support::typeInto(w, u"txt_Marca"_s, u"ACME"_s); },
        [](QWidget* w) { return boxOf(w, u"txt_Marca"_s); }, u"ACME"_s, storeAnInvoiceItem, kInvoiceLines,
        u"SELECT MARCA_VOLUME FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ?"_s,
        [](QWidget* w) {
            ASSERT_TRUE(testing_support::clickTab(w, kInvoiceTabs, u"Cabeçalho"_s));
            testing_support::click(w, u"cmd_SalvarNF"_s);
        },
        Leaving::Refuses, invoiceTotalsAsStored },
};

class LineSaveKeepsTheHeader : public testing_support::Screens, public ::testing::WithParamInterface<DocumentCase> {
protected:
    [[nodiscard]] qint64 count(const QString& sql) { return m_run.db().scalar(sql, { m_id }).toLongLong(); }
    [[nodiscard]] QString stored(const QString& sql) { return m_run.db().scalar(sql, { m_id }).toString(); }

    qint64 m_id = 0;
};

TEST_P(LineSaveKeepsTheHeader, TheChangeStaysAndTheCloseKeepsItUntilTheHeadersSaveStoresIt)
{
    const DocumentCase& c = GetParam();
    m_id = c.store({ m_run.db(), m_run.session().login.ID_EMPRESA_LOGADA, m_run.session().DATA_SERVIDOR });
    QPointer<QWidget> window = open(QString::fromLatin1(c.window));
    ASSERT_FALSE(window.isNull());
    ASSERT_TRUE(c.open(window, m_id)) << "the document is not listed";
    QApplication::processEvents();
    const QString before = stored(c.storedSql);
    c.changeHeader(window);
    ASSERT_EQ(c.shown(window).toStdString(), c.changed.toStdString()) << "the change did not take";

    const qint64 lines = count(c.linesSql);
    {
        testing_support::QuestionsOnScreen saving;
        c.storeALine(window, saving);
        EXPECT_FALSE(testing_support::messageTexts(*saving).contains(testing_support::kLeavingQuestion));
        ASSERT_EQ(count(c.linesSql), lines + 1) << "the line was not stored: " << testing_support::messageTexts(*saving).join(u" | "_s).toStdString();
    }
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(c.shown(window).toStdString(), c.changed.toStdString()) << "the line's save dropped the header's change";
    EXPECT_EQ(stored(c.storedSql).toStdString(), before.toStdString()) << "the line's save stored the header";
    c.figuresFollow(window, m_run.db(), m_id);

    {
        testing_support::QuestionsOnScreen closing;
        if (c.leaving == Leaving::Asks)
            closing->answerMessage(DialogAnswer::No);
        testing_support::closeByTitleBar(window);
        QApplication::processEvents();
        const QStringList told = testing_support::messageTexts(*closing);
        if (c.leaving == Leaving::Asks) {
            EXPECT_EQ(told.count(testing_support::kLeavingQuestion), 1) << "closed over the header's change without asking";
        } else {
            EXPECT_TRUE(told.contains(kRefusal)) << told.join(u" | "_s).toStdString();
            EXPECT_EQ(told.count(testing_support::kLeavingQuestion), 0);
        }
        ASSERT_FALSE(window.isNull()) << "closed on No";
        EXPECT_TRUE(window->isVisible()) << "closed on No";
        EXPECT_EQ(c.shown(window).toStdString(), c.changed.toStdString()) << "the change went with the close";
    }
    EXPECT_EQ(stored(c.storedSql).toStdString(), before.toStdString());

    {
        testing_support::QuestionsOnScreen saving;
        c.saveHeader(window);
        QApplication::processEvents();
        EXPECT_EQ(stored(c.storedSql).toStdString(), c.changed.toStdString()) << testing_support::messageTexts(*saving).join(u" | "_s).toStdString();
    }
    testing_support::QuestionsOnScreen closing;
    testing_support::closeByTitleBar(window);
    QApplication::processEvents();
    EXPECT_TRUE(testing_support::messageTexts(*closing).isEmpty()) << "asked over what is stored: "
                                                                   << testing_support::messageTexts(*closing).join(u" | "_s).toStdString();
    EXPECT_TRUE(window.isNull() || !window->isVisible()) << "stayed open over what is stored";
}

INSTANTIATE_TEST_SUITE_P(Documents, LineSaveKeepsTheHeader, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<DocumentCase>& info) { return std::string(info.param.name); });

} // namespace
