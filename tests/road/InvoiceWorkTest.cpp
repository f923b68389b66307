// The sales road's invoice as the clerk goes on with it in its window, through its own buttons at
// 1366x768, every question a real box answered with the mouse: what the clerk typed and did not
// store stays through everything the window runs (a titles run, the NF-e text, a cancellation,
// another invoice taking its place), the NF-e text is written only with instalments that add up
// to its bill, and the header's total boxes take no typing, every total, the titles and the file
// following the stored items.
#include "RoadFixture.h"
#include "RoadSale.h"

#include "WindowDriver.h"

#include "platform/data/Database.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ScriptedDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <map>

#include <gtest/gtest.h>

namespace testing_support {

using namespace Qt::StringLiterals;
using platform::DialogAnswer;
using namespace road_sale;

namespace {

const QString kLeaving = u"Deseja sair sem salvar?"_s;
const QString kRecreate = u"Deseja recriar os Títulos?"_s;
const QString kSaveFirst = u"Salve Primeiramente o Cabeçalho da Nota Fiscal"_s;
const QString kWritten = u"TXT GERADO COM EXITO"_s;
const QString kNotesTab = u"Observações | Cancelamento | Totais"_s;
const QString kNotes = u"Entregar pela manha, portao 2"_s;

// The copy the NF-e run leaves on the desktop goes to a desktop of the test's own.
class OwnDesktop {
public:
    OwnDesktop()
        : m_realHome(qgetenv("HOME"))
    {
        qputenv("HOME", m_home.path().toUtf8());
        QDir(m_home.path()).mkpath(u"Desktop"_s);
    }
    ~OwnDesktop() { qputenv("HOME", m_realHome); }
    OwnDesktop(const OwnDesktop&) = delete;
    OwnDesktop& operator=(const OwnDesktop&) = delete;

private:
    QTemporaryDir m_home;
    QByteArray m_realHome;
};

// The invoice of the sales road, its titles raised, in its window.
class InvoiceWork : public Road {
protected:
    // The road up to its titles; the invoice's window, or nullptr (the test has failed).
    QWidget* invoiceWithItsTitles()
    {
        raiseTheTitles(m_road);
        if (HasFatalFailure() || !m_area->activeSubWindow())
            return nullptr;
        return m_area->activeSubWindow()->widget();
    }

    QString stored(const QString& column)
    {
        return db().scalar(u"SELECT "_s + column + u" FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, { m_road.invoice })
            .toString();
    }
    platform::Decimal storedAmount(const QString& column)
    {
        return decimalOf(
            db().scalar(u"SELECT "_s + column + u" FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, { m_road.invoice }));
    }

    // Types at the end of the notes, clicked into first, key by key.
    bool typeIntoNotes(QWidget* window, const QString& text)
    {
        auto* notes = usable<QPlainTextEdit>(window, u"txt_ObservacoesNFe"_s);
        if (!notes)
            return false;
        QTest::mouseClick(notes->viewport(), Qt::LeftButton, {}, notes->viewport()->rect().center());
        QTest::keyClick(notes, Qt::Key_End, Qt::ControlModifier);
        typeKeys(notes, text);
        return true;
    }
    QString notesShown(QWidget* window)
    {
        auto* notes = window->findChild<QPlainTextEdit*>(u"txt_ObservacoesNFe"_s);
        return notes ? notes->toPlainText() : QString();
    }
    QString boxShown(QWidget* window, const QString& name)
    {
        auto* box = window->findChild<QLineEdit*>(name);
        return box ? box->text() : QString();
    }

    // A click into the box and its text typed over by the keys alone (Ctrl+A, then the text), as
    // a hand does: a box that takes no typing keeps what it showed.
    bool typeByKeys(QWidget* window, const QString& name, const QString& text)
    {
        auto* box = usable<QLineEdit>(window, name);
        if (!box)
            return false;
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        typeKeys(box, text);
        return true;
    }

    // A file of the road's artifacts for this invoice, one per engine: both engines' runs write
    // the folder side by side.
    QString nfeFile(const QString& name) const
    {
        const QString engine = qEnvironmentVariable("QUINTARA_TEST_ENGINE", u"sqlite"_s);
        QString path = artifact(u"nfe-%1-%2-%3.txt"_s.arg(name).arg(m_road.invoice).arg(engine));
        QFile::remove(path);
        return path;
    }

    // GERAR NF-e on the notes page, its questions answered as given and its save dialog (when it
    // comes) with a file of the road's artifacts; the messages it showed.
    QStringList generateNfe(QWidget* window, const QString& path, std::initializer_list<DialogAnswer> answers)
    {
        OwnDesktop desktop;
        QuestionsOnScreen questions;
        for (const DialogAnswer answer : answers)
            questions->answerMessage(answer);
        questions->answerFile(path);
        EXPECT_TRUE(showTab(window, u"SSTab1"_s, kNotesTab));
        EXPECT_TRUE(clickOn(window, u"cmd_GerarNFe"_s));
        return messageTexts(*questions);
    }

    // "EDITAR" of the titles page, "Deseja recriar os Títulos?" answered Sim; the messages.
    QStringList raiseTitlesAgain(QWidget* window)
    {
        QuestionsOnScreen questions;
        questions->answerMessage(DialogAnswer::Yes);
        EXPECT_TRUE(showTab(window, u"SSTab1"_s, u"Títulos"_s));
        EXPECT_TRUE(clickOn(window, u"cmd_Gerar_Contas"_s));
        return messageTexts(*questions);
    }

    // The title bar's ✕ answered No when it asks; whether it asked "Deseja sair sem salvar?".
    bool closeAsks(QWidget* window)
    {
        QuestionsOnScreen questions;
        questions->answerMessage(DialogAnswer::No);
        clickTitleBarClose(qobject_cast<QMdiSubWindow*>(window->parentWidget()));
        QApplication::processEvents();
        const QStringList told = messageTexts(*questions);
        // An unanswered No stays scripted when nothing was asked.
        return told.count(kLeaving) == 1;
    }

    // The rest of the order's line as a second item, from its warehouse.
    void addTheOrdersRest(QWidget* window, QuestionsOnScreen&)
    {
        ASSERT_TRUE(showTab(window, u"SSTab1"_s, u"Itens"_s));
        ASSERT_TRUE(clickOn(window, u"cmd_AdicionarItens"_s));
        ASSERT_TRUE(pickLabelled(window, u"Pedido Interno"_s, QString::number(m_road.order)));
        ASSERT_TRUE(pickLabelled(window, u"Item"_s, u"1"_s));
        ASSERT_TRUE(pickLabelled(window, u"Depósito"_s, u"Principal"_s));
        ASSERT_TRUE(clickCaption(window, u"SALVAR ITEM"_s));
    }

    qint64 items()
    {
        return number(u"SELECT COUNT(*) FROM NOTA_FISCAL_SAIDA_ITENS WHERE ID_NOTA_FISCAL_SAIDA = ? AND EXCLUIDO = ?"_s,
            { m_road.invoice, false });
    }

    // The instalments of the file (Y07) added up, and its bill's net value (Y02).
    static std::pair<platform::Decimal, platform::Decimal> instalmentsAndNet(const QStringList& lines)
    {
        platform::Decimal instalments;
        for (const QStringList& y07 : records(lines, u"Y07"_s))
            instalments += dec(y07.value(3));
        const QList<QStringList> bill = records(lines, u"Y02"_s);
        return { instalments, bill.size() == 1 ? dec(bill[0].value(4)) : dec("-1") };
    }

    SaleRoad m_road;
};

class InvoiceReloadKeepsWork : public InvoiceWork { };
class InvoiceDuplicatesAddUp : public InvoiceWork { };
class InvoiceHeaderMoneyBoxes : public InvoiceWork { };

// Notes typed on the stored invoice: the titles run and GERAR NF-e (which stops, the header not
// stored) keep them on screen, ✕ asks, the notes page's CONFIRMAR stores them, and the NF-e text
// then written carries them.
TEST_F(InvoiceReloadKeepsWork, NotesStayThroughTheTitlesAndTheNfeTextUntilTheirSaveAndReachTheFile)
{
    QWidget* invoices = invoiceWithItsTitles();
    ASSERT_NE(invoices, nullptr);
    const QPointer<QWidget> window(invoices);
    ASSERT_TRUE(showTab(invoices, u"SSTab1"_s, kNotesTab));
    ASSERT_TRUE(typeIntoNotes(invoices, kNotes));
    ASSERT_EQ(notesShown(invoices), kNotes);

    const QStringList titles = raiseTitlesAgain(invoices);
    EXPECT_TRUE(titles.contains(kRecreate)) << joined(titles).toStdString();
    EXPECT_TRUE(titles.contains(u"Titulos Gerados com Exito"_s)) << joined(titles).toStdString();
    EXPECT_EQ(notesShown(invoices), kNotes) << "the titles run dropped the notes";
    EXPECT_EQ(stored(u"OBS"_s), QString());

    const QString path = nfeFile(u"notas"_s);
    const QStringList stopped = generateNfe(invoices, path, {});
    EXPECT_EQ(stopped, QStringList { kSaveFirst });
    EXPECT_FALSE(QFile::exists(path)) << "a file was written from the header without its notes";
    EXPECT_EQ(notesShown(invoices), kNotes);

    EXPECT_TRUE(closeAsks(invoices)) << "closed over the notes without asking";
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(notesShown(invoices), kNotes);

    {
        QuestionsOnScreen saving;
        ASSERT_TRUE(showTab(invoices, u"SSTab1"_s, kNotesTab));
        ASSERT_TRUE(clickOn(invoices, u"cmd_SalvarNF_2"_s));
        EXPECT_TRUE(messageTexts(*saving).contains(u"Salvo com Sucesso!"_s)) << joined(messageTexts(*saving)).toStdString();
    }
    EXPECT_EQ(stored(u"OBS"_s), kNotes);
    EXPECT_EQ(notesShown(invoices), kNotes);

    const QStringList told = generateNfe(invoices, path, { DialogAnswer::Yes });
    EXPECT_TRUE(told.contains(kWritten)) << joined(told).toStdString();
    const QList<QStringList> z = records(fileLines(path), u"Z"_s);
    ASSERT_EQ(z.size(), 1);
    EXPECT_EQ(z[0].value(2), kNotes);

    EXPECT_FALSE(closeAsks(invoices)) << "asked over what is stored";
}

// The header open for change (EDITAR): its boxes stay through a titles run and GERAR NF-e, which
// stops until the header's CONFIRMAR stores them.
TEST_F(InvoiceReloadKeepsWork, AHeaderOpenForChangeKeepsItsBoxesThroughTheTitlesAndTheNfeText)
{
    QWidget* invoices = invoiceWithItsTitles();
    ASSERT_NE(invoices, nullptr);
    ASSERT_TRUE(showTab(invoices, u"SSTab1"_s, u"Cabeçalho"_s));
    ASSERT_TRUE(clickOn(invoices, u"cmd_Editar_NF"_s));
    ASSERT_TRUE(typeInto(invoices, u"txt_Marca"_s, u"ACME"_s));
    ASSERT_TRUE(typeInto(invoices, u"txt_QuantVolume"_s, u"3"_s));

    raiseTitlesAgain(invoices);
    EXPECT_EQ(boxShown(invoices, u"txt_Marca"_s), u"ACME"_s) << "the titles run dropped the header's change";
    EXPECT_EQ(boxShown(invoices, u"txt_QuantVolume"_s), u"3"_s);
    const QString path = nfeFile(u"editar"_s);
    EXPECT_EQ(generateNfe(invoices, path, {}), QStringList { kSaveFirst });
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(boxShown(invoices, u"txt_Marca"_s), u"ACME"_s);
    EXPECT_EQ(stored(u"MARCA_VOLUME"_s), QString());

    {
        QuestionsOnScreen saving;
        ASSERT_TRUE(showTab(invoices, u"SSTab1"_s, u"Cabeçalho"_s));
        ASSERT_TRUE(clickOn(invoices, u"cmd_SalvarNF"_s));
        EXPECT_TRUE(messageTexts(*saving).contains(u"Salvo com Sucesso!"_s)) << joined(messageTexts(*saving)).toStdString();
    }
    EXPECT_EQ(stored(u"MARCA_VOLUME"_s), u"ACME"_s);
    const QStringList told = generateNfe(invoices, path, { DialogAnswer::No });
    EXPECT_TRUE(told.contains(kWritten)) << joined(told).toStdString();
    const QList<QStringList> volumes = records(fileLines(path), u"X26"_s);
    ASSERT_EQ(volumes.size(), 1);
    EXPECT_EQ(volumes[0].value(3), u"ACME"_s);
}

// A cancellation stores the header as the window shows it: the notes typed are stored with it
// and stay shown, and nothing is left to ask about.
TEST_F(InvoiceReloadKeepsWork, ACancellationStoresTheNotesTypedWithTheHeader)
{
    QWidget* invoices = invoiceWithItsTitles();
    ASSERT_NE(invoices, nullptr);
    ASSERT_TRUE(showTab(invoices, u"SSTab1"_s, kNotesTab));
    ASSERT_TRUE(typeIntoNotes(invoices, kNotes));
    ASSERT_TRUE(clickOn(invoices, u"cmd_HabilitarCancelamento"_s));
    ASSERT_TRUE(typeInto(invoices, u"txt_Motivo_Cancelamento"_s, u"Cliente desistiu da compra"_s));
    {
        QuestionsOnScreen cancelling;
        cancelling->answerMessage(DialogAnswer::Yes);
        ASSERT_TRUE(clickOn(invoices, u"Cmd_CancelarNFe"_s));
        const QStringList told = messageTexts(*cancelling);
        EXPECT_TRUE(told.contains(u"Deseja realmente CANCELAR essa NF-e? Essa ação é irreversível."_s)) << joined(told).toStdString();
        EXPECT_TRUE(told.contains(u"Salvo com Sucesso!"_s)) << joined(told).toStdString();
    }
    EXPECT_TRUE(QVariant(stored(u"CANCELADA"_s)).toBool());
    EXPECT_EQ(stored(u"OBS"_s), kNotes);
    EXPECT_EQ(notesShown(invoices), kNotes);
    EXPECT_FALSE(closeAsks(invoices)) << "asked over what the cancellation stored";
}

// Another invoice taking the place of the one shown (here a new one, "ADICIONAR") asks first:
// No keeps the notes and the invoice, Sim lets them go.
TEST_F(InvoiceReloadKeepsWork, AnotherInvoiceInItsPlaceAsksFirst)
{
    QWidget* invoices = invoiceWithItsTitles();
    ASSERT_NE(invoices, nullptr);
    ASSERT_TRUE(showTab(invoices, u"SSTab1"_s, kNotesTab));
    ASSERT_TRUE(typeIntoNotes(invoices, kNotes));
    const QString number = boxShown(invoices, u"txt_NFe"_s);
    {
        QuestionsOnScreen asked;
        asked->answerMessage(DialogAnswer::No);
        ASSERT_TRUE(clickOn(invoices, u"cmd_NovoRegistro"_s));
        EXPECT_EQ(messageTexts(*asked), QStringList { kLeaving });
    }
    EXPECT_EQ(notesShown(invoices), kNotes);
    EXPECT_EQ(boxShown(invoices, u"txt_NFe"_s), number);
    {
        QuestionsOnScreen asked;
        asked->answerMessage(DialogAnswer::Yes);
        ASSERT_TRUE(clickOn(invoices, u"cmd_NovoRegistro"_s));
        EXPECT_EQ(messageTexts(*asked), QStringList { kLeaving });
    }
    EXPECT_EQ(notesShown(invoices), QString());
    EXPECT_NE(boxShown(invoices, u"txt_NFe"_s), number);
    EXPECT_EQ(stored(u"OBS"_s), QString());
}

// Items changed after a titles run: the item's save says the titles no longer add up to the bill,
// the titles page keeps saying so; GERAR NF-e answered "Não" writes nothing and names the cause,
// answered "Sim" writes a file whose instalments add up to its bill's net value.
TEST_F(InvoiceDuplicatesAddUp, ItemsChangedAfterTheTitlesStopTheNfeTextUntilTheTitlesAreRaisedAgain)
{
    QWidget* invoices = invoiceWithItsTitles();
    ASSERT_NE(invoices, nullptr);
    const QString disagreement = u"Soma do valor das parcelas (240,00) difere do Valor Líquido da Fatura (400,00)."_s;
    {
        QuestionsOnScreen saving;
        addTheOrdersRest(invoices, saving);
        ASSERT_EQ(items(), 2) << joined(messageTexts(*saving)).toStdString();
        const QStringList told = messageTexts(*saving);
        EXPECT_TRUE(told.contains(disagreement + u" Recrie os Títulos (EDITAR) antes de gerar a NF-e."_s)) << joined(told).toStdString();
    }
    ASSERT_EQ(storedAmount(u"TT_VALOR_FATURA"_s), dec("400"));
    ASSERT_TRUE(showTab(invoices, u"SSTab1"_s, u"Títulos"_s));
    auto* notice = find<QLabel>(invoices, u"lbl_Titulos_Fatura"_s);
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_TRUE(notice->text().startsWith(disagreement)) << notice->text().toStdString();

    const QString path = nfeFile(u"parcelas"_s);
    const QStringList kept = generateNfe(invoices, path, { DialogAnswer::No });
    EXPECT_TRUE(kept.contains(kRecreate));
    EXPECT_FALSE(kept.contains(kWritten)) << joined(kept).toStdString();
    EXPECT_TRUE(kept.contains(
        disagreement + u" O arquivo TXT não foi gerado: recrie os Títulos da Nota Fiscal e gere o TXT novamente."_s))
        << joined(kept).toStdString();
    EXPECT_FALSE(QFile::exists(path));

    const QStringList raised = generateNfe(invoices, path, { DialogAnswer::Yes });
    EXPECT_TRUE(raised.contains(kWritten)) << joined(raised).toStdString();
    const auto [instalments, net] = instalmentsAndNet(fileLines(path));
    EXPECT_EQ(instalments, net);
    EXPECT_EQ(net, dec("400"));
    EXPECT_EQ(records(fileLines(path), u"Y07"_s).size(), 2);
    ASSERT_TRUE(showTab(invoices, u"SSTab1"_s, u"Títulos"_s));
    EXPECT_FALSE(notice->isVisible()) << notice->text().toStdString();
}

// Under EDITAR each total box typed into: none takes typing, those the items give ("Outras
// Despesas", "Frete", "Seguro" and the rest) and "Valor IPI Devolvido" (no item carries returned
// IPI) alike. An item's save and CONFIRMAR then leave every total to the stored items: the
// invoice's value, its bill, the titles and the file.
TEST_F(InvoiceHeaderMoneyBoxes, TheTotalsTakeNoTypingAndFollowTheStoredItems)
{
    QWidget* invoices = invoiceWithItsTitles();
    ASSERT_NE(invoices, nullptr);
    ASSERT_TRUE(showTab(invoices, u"SSTab1"_s, u"Cabeçalho"_s));
    ASSERT_TRUE(clickOn(invoices, u"cmd_Editar_NF"_s));
    ASSERT_TRUE(showTab(invoices, u"SSTab1"_s, kNotesTab));
    const QStringList columns { u"TT_OUTRAS"_s, u"TT_VALOR_FRETE"_s, u"TT_VALOR_SEGURO"_s, u"TT_VALOR_NOTA"_s, u"TT_VALOR_IPI_DEVOL"_s };
    std::map<QString, platform::Decimal> before;
    for (const QString& column : columns)
        before[column] = storedAmount(column);
    for (int element = 0; element < 29; ++element) {
        const QString name = u"TXT_TOTAL_NF_%1"_s.arg(element);
        SCOPED_TRACE(name.toStdString());
        const QString shown = boxShown(invoices, name);
        ASSERT_TRUE(typeByKeys(invoices, name, u"3,00"_s));
        EXPECT_EQ(boxShown(invoices, name), shown);
    }
    for (const QString& column : columns)
        EXPECT_EQ(storedAmount(column), before[column]) << column.toStdString();

    {
        QuestionsOnScreen saving;
        addTheOrdersRest(invoices, saving);
        ASSERT_EQ(items(), 2) << joined(messageTexts(*saving)).toStdString();
        // The titles raised for the first item no longer add up: said at the save that did it.
        EXPECT_TRUE(messageTexts(*saving).contains(
            u"Soma do valor das parcelas (240,00) difere do Valor Líquido da Fatura (400,00). Recrie os Títulos (EDITAR) antes de gerar a NF-e."_s))
            << joined(messageTexts(*saving)).toStdString();
    }
    EXPECT_EQ(boxShown(invoices, u"TXT_TOTAL_NF_17"_s), u"0,00"_s);
    EXPECT_EQ(boxShown(invoices, u"TXT_TOTAL_NF_25"_s), u"400,00"_s) << "the invoice's value follows the stored items";
    {
        QuestionsOnScreen saving;
        ASSERT_TRUE(showTab(invoices, u"SSTab1"_s, u"Cabeçalho"_s));
        ASSERT_TRUE(clickOn(invoices, u"cmd_SalvarNF"_s));
        const QStringList told = messageTexts(*saving);
        EXPECT_TRUE(told.contains(u"Salvo com Sucesso!"_s)) << joined(told).toStdString();
    }
    ASSERT_TRUE(showTab(invoices, u"SSTab1"_s, u"Títulos"_s));
    auto* notice = find<QLabel>(invoices, u"lbl_Titulos_Fatura"_s);
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_TRUE(notice->text().startsWith(u"Soma do valor das parcelas (240,00) difere do Valor Líquido da Fatura (400,00)."_s))
        << notice->text().toStdString();
    EXPECT_EQ(storedAmount(u"TT_VALOR_IPI_DEVOL"_s), platform::Decimal());
    EXPECT_EQ(storedAmount(u"TT_VALOR_NOTA"_s), dec("400"));
    EXPECT_EQ(storedAmount(u"TT_VALOR_FATURA"_s), dec("400"));
    for (const QString& column : { u"TT_OUTRAS"_s, u"TT_VALOR_FRETE"_s, u"TT_VALOR_SEGURO"_s })
        EXPECT_EQ(storedAmount(column), before[column]) << column.toStdString();
    EXPECT_EQ(boxShown(invoices, u"TXT_TOTAL_NF_17"_s), u"0,00"_s);
    EXPECT_EQ(boxShown(invoices, u"TXT_TOTAL_NF_25"_s), u"400,00"_s);
    EXPECT_EQ(boxShown(invoices, u"TXT_TOTAL_NF_24"_s), u"400,00"_s);

    const QString path = nfeFile(u"totais"_s);
    const QStringList told = generateNfe(invoices, path, { DialogAnswer::Yes });
    EXPECT_TRUE(told.contains(kWritten)) << joined(told).toStdString();
    const QStringList lines = fileLines(path);
    const QList<QStringList> totals = records(lines, u"W02"_s);
    ASSERT_EQ(totals.size(), 1);
    EXPECT_EQ(dec(totals[0].value(15)), platform::Decimal()) << "vIPIDevol";
    EXPECT_EQ(dec(totals[0].value(19)), dec("400")) << "vNF";
    EXPECT_EQ(dec(totals[0].value(10)), before[u"TT_VALOR_FRETE"_s]) << "vFrete";
    EXPECT_EQ(dec(totals[0].value(11)), before[u"TT_VALOR_SEGURO"_s]) << "vSeg";
    EXPECT_EQ(dec(totals[0].value(18)), before[u"TT_OUTRAS"_s]) << "vOutro";
    const auto [instalments, net] = instalmentsAndNet(lines);
    EXPECT_EQ(net, dec("400"));
    EXPECT_EQ(instalments, net);
}

} // namespace

} // namespace testing_support
