// The sales road's invoice as the clerk goes on with it in its window, through its own buttons at
// 1366x768, every question a real box answered with the mouse: what the clerk typed and did not
// store stays through everything the window runs (a titles run, the NF-e text, a cancellation,
// another invoice taking its place), the NF-e text is written only with instalments that add up
// to its bill (with the terms' surcharge too), and the header's total boxes take no typing, every
// total, the titles and the file following the stored items.
#include "InvoiceWork.h"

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
    const QString disagreement = u"Soma do valor das parcelas (240,00) difere do Valor Líquido da Fatura (400,00). Os itens ou a "
                                 u"Forma de Pagamento da Nota Fiscal foram alterados depois de gerados os Títulos."_s;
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
            u"Soma do valor das parcelas (240,00) difere do Valor Líquido da Fatura (400,00). Os itens ou a Forma de Pagamento da "
            u"Nota Fiscal foram alterados depois de gerados os Títulos. Recrie os Títulos (EDITAR) antes de gerar a NF-e."_s))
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
