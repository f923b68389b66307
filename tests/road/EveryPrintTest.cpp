// Every print button of every window, pressed as a clerk does on a record the window shows,
// previews a report that lists that record; each report is also written as the preview's PDF
// to test-artifacts/every-print/ and read back. The buttons are the callers of the report
// launcher in the program's sources: a caller no case walks fails the walk.
#include "RoadFixture.h"

#include "ReportPdfText.h"
#include "TestDatabase.h"
#include "WindowDriver.h"

#include "platform/reports/ui/ReportPreview.h"
#include "platform/text/Decimal.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/ScriptedDialogs.h"
#include "shell/ui/ReportLauncher.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSet>

namespace testing_support {

using namespace Qt::StringLiterals;
using platform::DialogAnswer;

namespace {

// Searched for as part of the PDF's text, accents included, so it has to match the wording the
// report prints.
const QString kNoRows = u"Nenhum registro encontrado para a seleção."_s;

QVariant amount(const char* text)
{
    // The parsed value is dereferenced at once, so the text must be a number in SQL form, with a
    // point and no thousands separator: "4321.98", not "4.321,98".
    return QVariant::fromValue(*platform::Decimal::fromSql(QString::fromLatin1(text)));
}

// The source files that start a report for a window, each pressed by the case named beside it.
const char* const kCallers[] = {
    "src/quality/ui/Form_Certificado_Qualidade.cpp", // TheCertificateFromItsRowAndOpen
    "src/sales/ui/QuotationListActions.cpp", // TheQuotationInItsFourLayoutsAndItsCustomer
    "src/sales/ui/Form_VALES.cpp", // TheVoucher
    "src/finance/ui/Form_Financeiro_Fluxo.cpp", // TheCashFlowOfThePeriod
    "src/finance/ui/Form_Mapa_CContabil.cpp", // TheAccountMap
    "src/items/ui/form_ITEM.cpp", // TheItemsFourPrints
    "src/production/ui/Form_OF.cpp", // TheProductionOrdersFourPrints
    "src/purchasing/ui/Form_Cotacao.cpp", // TheQuotationRequestOfTheTickedRequisition
    "src/purchasing/ui/Form_PedidoCompras.cpp", // ThePurchaseOrdersTwoPrints
};

// Each printing case stores its own record, opens the window that lists it, chooses it where the
// window needs a choice, and passes the result of pressPrint to expectListed. The customer and
// item are shared, and their unusual QZ texts serve as markers that other data is unlikely to
// contain.
class EveryPrintFindsItsRecord : public Road {
protected:
    void SetUp() override
    {
        Road::SetUp();
        // A fatal failure inside Road::SetUp only returns from that function, so it is checked
        // here before anything is built on a broken base.
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(m_run.installReportDefinitions());
        shell::ReportLauncher::instance().setPreviewOwner(nullptr);
        // Both customer and supplier, because the sales cases and the purchase order all refer to
        // this one entity.
        m_customer = insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s,
            { { u"RazaoSocial"_s, u"CLIENTE QZIMPRESSO LTDA"_s }, { u"Tipo_Cliente"_s, true }, { u"Tipo_Fornecedor"_s, true },
                { u"EXCLUIDO"_s, false } });
        // The internal and external descriptions carry the same text, so a report lists the marker
        // whichever of the two it prints.
        m_item = insert(u"ITEM"_s, u"ID_ITEM"_s,
            { { u"COD_INT_ITEM"_s, u"QZP-01"_s }, { u"DESCRI_INT_ITEM"_s, u"PECA QZIMPRESSA"_s }, { u"COD_EXT_ITEM"_s, u"QZP-01"_s },
                { u"DESCRI_EXT_ITEM"_s, u"PECA QZIMPRESSA"_s }, { u"EXCLUIDO"_s, false } });
    }

    qint64 insert(const QString& table, const QString& key, std::vector<std::pair<QString, QVariant>> values)
    {
        return db().insert(table, key, values);
    }

    // The button pressed (found by its name, usable as a clerk sees it): the one report it
    // previewed, its rows' texts, and in notice the text of the PDF its "Salvar PDF" wrote.
    ReportShown pressPrint(QWidget* window, const QString& button, const QString& artifact)
    {
        // Without a preview this result goes back with no rows, and expectListed then fails on it
        // instead of the helper using a null pointer.
        ReportShown result;
        // The press is handed over as a callback, so that the preview is looked for around this
        // one click. A button that can't be clicked is recorded as a failure of its own.
        platform::reports::ReportPreview* preview = previewAfter([&] { EXPECT_TRUE(clickOn(window, button)); }, button);
        if (!preview)
            return result;
        result = shownIn(*preview);
        // Relative to the directory the test is run from, not to the source tree.
        const QString folder = QDir::current().absoluteFilePath(u"test-artifacts/every-print"_s);
        EXPECT_TRUE(QDir().mkpath(folder));
        // The engine's name ends the file name, so runs against different databases don't
        // overwrite each other's PDFs.
        const QString pdf = u"%1/%2-%3.pdf"_s.arg(folder, artifact, TestDatabase::engineName());
        EXPECT_TRUE(saveAsPdf(*preview, pdf)) << pdf.toStdString();
        // Takes the place of whatever notice shownIn read from the preview, so the failure texts
        // of expectListed show what the PDF really contains.
        result.notice = pdfPageTexts(pdf).join(u'\n');
        // Deleted only after the PDF is written from it, and before the next press, so that a case
        // looping over several buttons doesn't gather open previews.
        delete preview;
        return result;
    }

    // The report found the record: rows, the marker among them and in its PDF, never the
    // sentence of a report that found none.
    void expectListed(const ReportShown& shown, const QString& marker, const char* what)
    {
        // These are expectations and not assertions: one failing report still shows all its
        // symptoms, and a loop goes on to the next button. The marker is looked for twice because
        // the preview's rows and the PDF's text are read separately, and one can be right while
        // the other is not.
        EXPECT_TRUE(shown.shown) << what;
        EXPECT_FALSE(shown.rows.isEmpty()) << what << ": " << shown.notice.toStdString();
        EXPECT_TRUE(shown.lists(marker)) << what << " lists: " << shown.rows.join(u" / "_s).toStdString();
        EXPECT_TRUE(shown.notice.contains(marker)) << what << ": " << shown.notice.toStdString();
        EXPECT_FALSE(shown.notice.contains(kNoRows)) << what;
    }

    platform::ListView* list(QWidget* window, const QString& name) { return usable<platform::ListView>(window, name); }
    // The row of the list whose key is the record's; -1 (and a failure) when it is not listed.
    int rowOf(platform::ListView* view, qint64 key)
    {
        // A null view skips the loop and ends in the same failure as a record that isn't listed.
        for (int i = 0; view && i < view->rowCount(); ++i) {
            if (view->key(i) == key)
                return i;
        }
        ADD_FAILURE() << "record " << key << " is not listed";
        return -1;
    }
    bool clickRecord(QWidget* window, const QString& name, qint64 key)
    {
        platform::ListView* view = list(window, name);
        const int row = rowOf(view, key);
        // rowOf has already recorded the failure. The false lets the caller's ASSERT_TRUE end the
        // case before a print is pressed with no record chosen.
        if (row < 0)
            return false;
        clickRow(view, row);
        // Lets the events the click queued run, so the window has taken in the choice before a
        // button is pressed.
        QApplication::processEvents();
        return true;
    }

    qint64 m_customer = 0;
    qint64 m_item = 0;
};

// The certificate stored with its test line prints with that line, from its row on the list
// and from the certificate open in its panel alike.
TEST_F(EveryPrintFindsItsRecord, TheCertificateFromItsRowAndOpen)
{
    // The test and the norm are looked up by name, not inserted: the case relies on the database
    // already holding DUREZA and ABNT NBR ISO 6508-1. The assertions below stop it early when
    // either is absent.
    const qint64 hardness = number(u"SELECT ID_ENSAIO FROM CERTIFICADO_MATERIAL_ENSAIO WHERE ENSAIO = ?"_s, { u"DUREZA"_s });
    const qint64 norm = number(u"SELECT ID_NORMA FROM CERTIFICADO_MATERIAL_NORMA WHERE NORMA = ?"_s, { u"ABNT NBR ISO 6508-1"_s });
    ASSERT_GT(hardness, 0);
    ASSERT_GT(norm, 0);
    const qint64 certificate = insert(u"CERTIFICADO_MATERIAL"_s, u"ID_Certificado"_s,
        { { u"ID_EMPRESA"_s, m_company }, { u"Numero_Certificado"_s, u"115"_s }, { u"ID_ENTIDADE"_s, m_customer }, { u"ID_ITEM"_s, m_item },
            { u"Data_Certificado"_s, QDate(2026, 3, 10) }, { u"Lote"_s, u"L-QZ7"_s }, { u"EXCLUIDO"_s, false } });
    // The line holds the test and the norm by id alone, while the report must list their names.
    // "32 HRC" is stored nowhere but here, so finding it proves that the report reached the
    // certificate's lines.
    insert(u"CERTIFICADO_MATERIAL_ITENS"_s, u"ID_CERTIFICADO_ITEM"_s,
        { { u"ID_CERTIFICADO"_s, certificate }, { u"Item"_s, 1 }, { u"ID_ENSAIO"_s, hardness }, { u"ID_NORMA"_s, norm },
            { u"Encontrado"_s, u"32 HRC"_s }, { u"EXCLUIDO"_s, false } });

    QWidget* window = openFromMenu({ u"Faturamento"_s, u"Certificados"_s });
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(clickRecord(window, u"lstv_Certificados"_s, certificate));
    const ReportShown fromRow = pressPrint(window, u"cmd_Imprimir"_s, u"certificado-da-linha"_s);
    expectListed(fromRow, u"32 HRC"_s, "the certificate chosen on the list");
    EXPECT_TRUE(fromRow.lists(u"DUREZA"_s));
    EXPECT_TRUE(fromRow.lists(u"ABNT NBR ISO 6508-1"_s));

    // The row is looked up again by key, since its position may have changed after the first
    // print. The same button then prints with the certificate open.
    doubleClickRow(list(window, u"lstv_Certificados"_s), rowOf(list(window, u"lstv_Certificados"_s), certificate));
    QApplication::processEvents();
    expectListed(pressPrint(window, u"cmd_Imprimir"_s, u"certificado-aberto"_s), u"32 HRC"_s, "the certificate open");
}

TEST_F(EveryPrintFindsItsRecord, TheQuotationInItsFourLayoutsAndItsCustomer)
{
    const qint64 quotation = insert(u"ORCAMENTO"_s, u"ID_ORCAMENTO"_s,
        { { u"ID_EMPRESA"_s, m_company }, { u"ID_ENTIDADE"_s, m_customer }, { u"Status"_s, u"Em Aberto"_s },
            { u"DATA_CADASTRO"_s, QDate(2026, 3, 10) }, { u"EXCLUIDO"_s, false } });
    // The subtotal is stored, not computed here, so it has to agree with the other two values: 3 x
    // 90 = 270.
    insert(u"ORCAMENTO_ITENS"_s, u"ID_ORCAMENTO_ITEM"_s,
        { { u"ID_ORCAMENTO"_s, quotation }, { u"ID_ITEM"_s, m_item }, { u"DESCRI_INT_ITEM"_s, u"PECA QZIMPRESSA"_s },
            { u"Status"_s, u"Em Aberto"_s }, { u"Quantidade"_s, amount("3") }, { u"Valor_Unitario"_s, amount("90") },
            { u"Valor_SubTotal"_s, amount("270") }, { u"EXCLUIDO"_s, false } });
    // A line of a product the quotation alone names prints too.
    insert(u"ORCAMENTO_ITENS"_s, u"ID_ORCAMENTO_ITEM"_s,
        { { u"ID_ORCAMENTO"_s, quotation }, { u"ID_ITEM"_s, 0 }, { u"DESCRI_INT_ITEM"_s, u"PECA QZLIVRE"_s }, { u"Status"_s, u"Em Aberto"_s },
            { u"Quantidade"_s, amount("1") }, { u"Valor_Unitario"_s, amount("5") }, { u"Valor_SubTotal"_s, amount("5") },
            { u"EXCLUIDO"_s, false } });

    QWidget* window = open(u"Form_Orcamento"_s);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(clickRecord(window, u"lstv_Orcamentos"_s, quotation));
    for (const char* button : { "cmd_Print_ORGerencial", "cmd_ORCompleta", "cmd_ORSimples", "Command4" }) {
        // The options are asked for only while their frame is hidden, so the loop works whether or
        // not a print leaves it open.
        if (!window->findChild<QWidget*>(u"Frame_OptPrint"_s)->isVisible()) {
            ASSERT_TRUE(clickOn(window, u"cmd_Imprimir"_s));
        }
        const ReportShown shown = pressPrint(window, QString::fromLatin1(button), u"orcamento-"_s + QString::fromLatin1(button));
        expectListed(shown, u"PECA QZIMPRESSA"_s, button);
        EXPECT_TRUE(shown.lists(u"PECA QZLIVRE"_s)) << button << " lists: " << shown.rows.join(u" / "_s).toStdString();
    }

    // The customer's sales status, from the quotation open.
    doubleClickRow(list(window, u"lstv_Orcamentos"_s), rowOf(list(window, u"lstv_Orcamentos"_s), quotation));
    // The double click's events must be handled before the next button is pressed, as that print
    // belongs to the opened quotation.
    QApplication::processEvents();
    expectListed(pressPrint(window, u"cmd_Status_Cliente"_s, u"orcamento-status-cliente"_s), u"CLIENTE QZIMPRESSO LTDA"_s,
        "cmd_Status_Cliente");
}

TEST_F(EveryPrintFindsItsRecord, TheVoucher)
{
    // Any payment terms not deleted will do, so the lowest id is taken from those the database
    // already has.
    const qint64 terms = number(u"SELECT MIN(ID_FORMA_PGTO) FROM FORMA_PGTO WHERE EXCLUIDO = ?"_s, { false });
    // The voucher holds the customer by id only. The marker is the customer's name, so the report
    // must have followed that link.
    const qint64 voucher = insert(u"VALES"_s, u"ID_VALE"_s,
        { { u"ID_EMPRESA"_s, m_company }, { u"NUMERO_VALE"_s, 7115 }, { u"ID_ENTIDADE"_s, m_customer }, { u"ID_FORMA_PGTO"_s, terms },
            { u"Data_Vale"_s, QDate(2026, 3, 10) }, { u"Valor_Total_Vale"_s, amount("170") }, { u"EXCLUIDO"_s, false } });
    QWidget* window = open(u"Form_VALES"_s);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(clickRecord(window, u"lstV_Vales"_s, voucher));
    expectListed(pressPrint(window, u"cmd_Imprimir"_s, u"vale"_s), u"CLIENTE QZIMPRESSO LTDA"_s, "the voucher");
}

// The day balances of the period typed in the window's boxes.
TEST_F(EveryPrintFindsItsRecord, TheCashFlowOfThePeriod)
{
    // The date lies inside the period typed below, 01/03/2026 to 31/03/2026. The value is stored
    // as 4321.98 and looked for as "4.321,98", the Brazilian form in which the report prints it.
    insert(u"C_PAGAR_RECEBER_MOV_SALDOS"_s, u"ID_MOV_SALDOS"_s,
        { { u"ID_EMPRESA"_s, m_company }, { u"DATA_SALDO"_s, QDate(2026, 3, 12) }, { u"VALOR_SALDO"_s, amount("4321.98") },
            { u"LANCAMENTO_MANUAL"_s, true }, { u"EXCLUIDO"_s, false } });
    QWidget* window = open(u"Form_Financeiro_Fluxo"_s);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(typeInto(window, u"txt_DataIinicial"_s, u"01/03/2026"_s));
    ASSERT_TRUE(typeInto(window, u"txt_DataFinal"_s, u"31/03/2026"_s));
    expectListed(pressPrint(window, u"cmd_IMPRIMIR"_s, u"fluxo-de-caixa"_s), u"4.321,98"_s, "the cash flow");
}

TEST_F(EveryPrintFindsItsRecord, TheAccountMap)
{
    const qint64 account = insert(u"PLANO_DE_CONTAS"_s, u"ID_PLANO_DE_CONTA"_s,
        { { u"ID_EMPRESA"_s, m_company }, { u"Conta_Contabil"_s, u"1.1.2.77"_s }, { u"DESCRICAO"_s, u"CLIENTES QZIMPRESSOS"_s },
            { u"EXCLUIDO"_s, false } });
    // The map row links customer and account by id. The description looked for is stored on the
    // account alone, so listing it shows that the two were joined. No row is clicked: the print is
    // pressed as soon as the window opens.
    insert(u"PLANO_DE_CONTAS_MAPA"_s, u"ID_MAPA_CONTAS"_s,
        { { u"ID_EMPRESA"_s, m_company }, { u"ID_ENTIDADE"_s, m_customer }, { u"ID_PLANO_DE_CONTA"_s, account }, { u"Cliente"_s, true },
            { u"EXCLUIDO"_s, false } });
    QWidget* window = open(u"Form_Mapa_CContabil"_s);
    ASSERT_NE(window, nullptr);
    expectListed(pressPrint(window, u"cmd_Imprimir"_s, u"mapa-contas"_s), u"CLIENTES QZIMPRESSOS"_s, "the account map");
}

TEST_F(EveryPrintFindsItsRecord, TheItemsFourPrints)
{
    QWidget* window = open(u"form_ITEM"_s);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(clickRecord(window, u"lstv_Item"_s, m_item));
    for (const char* button : { "cmd_ImprimirFTP", "cmd_ImprimirFolhaProcesso", "cmd_ImprimirFTPValorizada", "cmd_ImprimirBarcode" }) {
        // Pressed anew on every pass, without looking at whether the options are still showing.
        ASSERT_TRUE(clickOn(window, u"cmd_Imprimir"_s));
        // The barcode print is the one for which an answer is prepared. It must be queued before
        // the press, because the question comes up while the click is being handled.
        if (QString::fromLatin1(button) == u"cmd_ImprimirBarcode"_s)
            m_dialogs->answerMessage(DialogAnswer::No); // the chosen item only
        const ReportShown shown = pressPrint(window, QString::fromLatin1(button), u"item-"_s + QString::fromLatin1(button));
        expectListed(shown, u"PECA QZIMPRESSA"_s, button);
        // A single item was chosen, so a second row would mean that the report took in other items
        // or repeated this one.
        EXPECT_EQ(shown.rows.size(), 1) << button << ": " << shown.rows.join(u" / "_s).toStdString();
    }
}

TEST_F(EveryPrintFindsItsRecord, TheProductionOrdersFourPrints)
{
    // The order is stored with no further rows of its own, so all four prints must list the item
    // from the order and the item record alone.
    const qint64 order = insert(u"ORDEM_PRODUCAO"_s, u"ID_OP"_s,
        { { u"ID_ITEM"_s, m_item }, { u"Quantidade"_s, amount("10") }, { u"Quantidade_OP"_s, amount("10") },
            { u"Prazo_Entrega"_s, QDate(2026, 3, 27) }, { u"EXCLUIDO"_s, false } });
    QWidget* window = openFromMenu({ u"P.P.C.P."_s, u"Ordens de Produção"_s });
    ASSERT_NE(window, nullptr);
    // Chosen once for all four prints, so the order must still be the chosen one after each
    // preview is closed.
    ASSERT_TRUE(clickRecord(window, u"LstV_OP"_s, order));
    for (const char* button : { "cmd_IMPRIMIR", "cmd_pirnt_op_borracha", "Prin_OF_Inspecao", "Prin_OF_SemRoteiro" })
        expectListed(pressPrint(window, QString::fromLatin1(button), u"op-"_s + QString::fromLatin1(button)), u"PECA QZIMPRESSA"_s, button);
}

TEST_F(EveryPrintFindsItsRecord, TheQuotationRequestOfTheTickedRequisition)
{
    // Approved, not rejected and with no purchase order generated from it. The window has to list
    // the requisition in this state, or rowOf fails.
    const qint64 requisition = insert(u"COMPRAS_REQUISICAO"_s, u"ID_REQUISICAO"_s,
        { { u"ID_EMPRESA"_s, m_company }, { u"ID_ITEM"_s, m_item }, { u"QUANTIDADE"_s, amount("3") },
            { u"PRAZO_REQUISICAO"_s, QDate(2026, 3, 20) }, { u"DATA_CADASTRO"_s, QDate(2026, 3, 10) }, { u"SOLICITANTE"_s, u"ana"_s },
            { u"APROVADA"_s, true }, { u"REPROVADA"_s, false }, { u"Pedido_Gerado"_s, false }, { u"EXCLUIDO"_s, false } });
    QWidget* window = open(u"Form_Cotacao"_s);
    ASSERT_NE(window, nullptr);
    // This print goes by the ticked rows, so the row is ticked instead of clicked.
    ASSERT_TRUE(tickRow(window, u"lstv_Cotacao"_s, rowOf(list(window, u"lstv_Cotacao"_s), requisition)));
    expectListed(pressPrint(window, u"cmd_Itens_Cotar_Todos_Selecionados"_s, u"solicitacao-cotacao"_s), u"PECA QZIMPRESSA"_s,
        "the quotation request");
}

TEST_F(EveryPrintFindsItsRecord, ThePurchaseOrdersTwoPrints)
{
    const qint64 order = insert(u"COMPRAS_PEDIDO"_s, u"ID_PEDIDO_COMPRA"_s,
        { { u"ID_EMPRESA"_s, m_company }, { u"ID_ENTIDADE"_s, m_customer }, { u"DATA_CADASTRO"_s, QDate(2026, 3, 10) },
            { u"EXCLUIDO"_s, false } });
    // The values agree with each other: 2 x 10.5 = 21. The line repeats the company and the
    // supplier of its order, so keep both the same as in the row above.
    insert(u"COMPRAS_PEDIDO_ITENS"_s, u"ID_PEDIDO_COMPRA_ITEM"_s,
        { { u"ID_PEDIDO_COMPRA"_s, order }, { u"NUM_ITEM"_s, 1 }, { u"ID_EMPRESA"_s, m_company }, { u"ID_ITEM"_s, m_item },
            { u"ID_ENTIDADE"_s, m_customer }, { u"Quantidade"_s, amount("2") }, { u"Valor_Unitario"_s, amount("10.5") },
            { u"SubTotal"_s, amount("21") }, { u"EXCLUIDO"_s, false } });
    QWidget* window = open(u"Form_PedidoCompras"_s);
    ASSERT_NE(window, nullptr);
    for (const char* button : { "Prin_OF_SemRoteiro", "cmd_Imprimir" }) {
        // Clicked again before each print, so the second one doesn't depend on the choice
        // surviving the first.
        ASSERT_TRUE(clickRecord(window, u"lstv_Pedidos_Compra"_s, order));
        expectListed(pressPrint(window, QString::fromLatin1(button), u"pedido-compra-"_s + QString::fromLatin1(button)),
            u"PECA QZIMPRESSA"_s, button);
    }
}

// The walk is built from the program: every source file that starts a report (the desk's
// launcher, called directly or through its request) is one the cases above press.
TEST_F(EveryPrintFindsItsRecord, EveryCallerOfTheLauncherIsWalked)
{
    // The source directory is fixed when the test is compiled, so the tree must still be at that
    // path when it runs.
    const QDir root(QStringLiteral(QUINTARA_SOURCE_DIR));
    QSet<QString> walked;
    for (const char* caller : kCallers)
        walked << QString::fromLatin1(caller);
    QStringList callers;
    for (QDirIterator it(root.filePath(u"src"_s), { u"*.cpp"_s }, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        // Qt gives this path with forward slashes on every platform, which lets it match the
        // entries of kCallers as they are written.
        const QString relative = root.relativeFilePath(path);
        // The launcher itself and the main menu's report entries are not a window's button.
        if (relative.startsWith(u"src/shell/"_s) || relative == u"src/common/ui/desk/Reports.cpp"_s)
            continue;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QString text = QString::fromUtf8(file.readAll());
        // A plain text search: the name with its opening bracket counts even inside a comment or a
        // definition, and a file is added once however many calls it has. Headers aren't searched.
        if (text.contains(u"IMPRIMIR_RELATORIO("_s) || text.contains(u"desk::runReport("_s))
            callers << relative;
    }
    // Tells a scan that found nothing, as with a wrong root, apart from single files that don't
    // match.
    EXPECT_FALSE(callers.isEmpty());
    // Compared in both directions: a new caller fails here until it is entered in kCallers, and an
    // entry whose file no longer starts a report fails in the loop below. The comparison goes by
    // path alone, so the case named beside each entry is kept in step by hand.
    for (const QString& caller : callers)
        EXPECT_TRUE(walked.contains(caller)) << caller.toStdString() << " starts a report no case presses";
    for (const QString& file : walked)
        EXPECT_TRUE(callers.contains(file)) << file.toStdString() << " starts no report any more";
}

} // namespace
} // namespace testing_support
