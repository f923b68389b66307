// "Valor IPI Devolvido" on the sales road's invoice, through the invoice's own buttons at
// 1366x768: no item of the program carries returned IPI, so the box takes no typing, on a sale
// and on a return alike. What the NF-e text and the bookkeeping file of the exits carry adds up
// with their items (the NF-e's total of returned IPI is its items' sum, here none), and the sale
// bills only what its items give.
#include "OwnDesktop.h"
#include "RoadFixture.h"
#include "RoadSale.h"

#include "WindowDriver.h"

#include "bookkeeping/ui/GerarTxtBlocoC.h"
#include "common/ui/desk/SearchWindowRegistry.h"
#include "common/ui/desk/WindowRegistry.h"
#include "platform/data/Database.h"
#include "platform/widgets/ScriptedDialogs.h"
#include "shell/ui/MDI.h"
#include "shell/ui/ReportMenu.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace testing_support {

using namespace Qt::StringLiterals;
using platform::DialogAnswer;
using platform::Decimal;
using namespace road_sale;

namespace {

const QString kNotesTab = u"Observações | Cancelamento | Totais"_s;
const QString kReturnedIpiBox = u"TXT_TOTAL_NF_17"_s;
const QString kReturn = u"4 - Devolução de Mecadoria"_s;
// The access key of the sale the return gives back (its check digit right).
const QString kReturnedSale = u"35240304252011000110550010000001231000001231"_s;

// An amount of the bookkeeping file (decimal comma); an empty field is none.
Decimal efdAmount(const QString& field)
{
    return field.isEmpty() ? Decimal() : dec(QString(field).replace(u',', u'.'));
}

// An amount of the NF-e text; an empty field (an item's freight of 0) is none.
Decimal nfeAmount(const QString& field)
{
    return field.isEmpty() ? Decimal() : dec(field);
}

class InvoiceReturnedIpi : public Road {
protected:
    QWidget* invoiceWindow() { return m_area->activeSubWindow() ? m_area->activeSubWindow()->widget() : nullptr; }

    Decimal storedAmount(const QString& column)
    {
        return decimalOf(
            db().scalar(u"SELECT "_s + column + u" FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, { m_road.invoice }));
    }
    qint64 titles()
    {
        return number(u"SELECT COUNT(*) FROM C_PAGAR_RECEBER WHERE ID_NOTA_FISCAL_SAIDA = ? AND CANCELADA = ? AND EXCLUIDO = ?"_s,
            { m_road.invoice, false, false });
    }
    Decimal titlesSum()
    {
        return decimalOf(db().scalar(
            u"SELECT SUM(Valor) FROM C_PAGAR_RECEBER WHERE ID_NOTA_FISCAL_SAIDA = ? AND CANCELADA = ? AND EXCLUIDO = ?"_s,
            { m_road.invoice, false, false }));
    }
    QString returnedIpiShown(QWidget* window)
    {
        auto* box = window->findChild<QLineEdit*>(kReturnedIpiBox);
        return box ? box->text() : QString();
    }

    // Under EDITAR, "Valor IPI Devolvido" clicked into and typed over by the keys alone (Ctrl+A,
    // then 10,00), as a hand does; then, for a return, its purpose picked and the sale it gives
    // back typed in "Nota Fiscal Referenciada"; CONFIRMAR. What the box showed once typed into.
    QString typeTheReturnedIpiAndSave(QWidget* window, bool asReturn)
    {
        EXPECT_TRUE(showTab(window, u"SSTab1"_s, u"Cabeçalho"_s));
        EXPECT_TRUE(clickOn(window, u"cmd_Editar_NF"_s));
        EXPECT_TRUE(showTab(window, u"SSTab1"_s, kNotesTab));
        auto* box = usable<QLineEdit>(window, kReturnedIpiBox);
        if (!box)
            return {};
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        typeKeys(box, u"10,00"_s);
        const QString shown = box->text();
        if (asReturn) {
            EXPECT_TRUE(typeInto(window, u"txt_BA02_refNFe"_s, kReturnedSale));
        }
        EXPECT_TRUE(showTab(window, u"SSTab1"_s, u"Cabeçalho"_s));
        if (asReturn) {
            EXPECT_TRUE(pickFrom(window, u"cbo_finalidade_emissao"_s, kReturn));
        }
        QuestionsOnScreen saving;
        EXPECT_TRUE(clickOn(window, u"cmd_SalvarNF"_s));
        const QStringList told = messageTexts(*saving);
        EXPECT_TRUE(told.contains(u"Salvo com Sucesso!"_s)) << joined(told).toStdString();
        return shown;
    }

    // GERAR NF-e on the notes page, its questions answered as given and its save dialog with a
    // file of the road's artifacts, one per engine; the file's lines.
    QStringList generateNfe(QWidget* window, const QString& name, std::initializer_list<DialogAnswer> answers)
    {
        const QString engine = qEnvironmentVariable("QUINTARA_TEST_ENGINE", u"sqlite"_s);
        const QString path = artifact(u"nfe-%1-%2-%3.txt"_s.arg(name).arg(m_road.invoice).arg(engine));
        QFile::remove(path);
        OwnDesktop desktop;
        QuestionsOnScreen questions;
        for (const DialogAnswer answer : answers)
            questions->answerMessage(answer);
        questions->answerFile(path);
        EXPECT_TRUE(showTab(window, u"SSTab1"_s, kNotesTab));
        EXPECT_TRUE(clickOn(window, u"cmd_GerarNFe"_s));
        const QStringList told = messageTexts(*questions);
        EXPECT_TRUE(told.contains(u"TXT GERADO COM EXITO"_s)) << joined(told).toStdString();
        return fileLines(path);
    }

    // The NF-e text's totals (W02) against its items: the returned IPI is the sum of the items'
    // returned-IPI groups (UA), the goods and the IPI the sums of the items' own, and the
    // invoice's value what the NF-e's rule makes of the totals. The W02 fields.
    QStringList checkNfeAddsUp(const QStringList& lines)
    {
        Decimal goods, ipi, freight, insurance, discount, other;
        for (const QStringList& item : records(lines, u"I"_s)) {
            goods += nfeAmount(item.value(10));
            freight += nfeAmount(item.value(15));
            insurance += nfeAmount(item.value(16));
            discount += nfeAmount(item.value(17));
            other += nfeAmount(item.value(18));
        }
        for (const QStringList& taxed : records(lines, u"O07"_s))
            ipi += nfeAmount(taxed.value(2));
        // No item carries a returned-IPI group (UA and its records): their sum is none.
        EXPECT_EQ(lines.filter(QRegularExpression(u"^UA"_s)), QStringList());
        const QList<QStringList> totals = records(lines, u"W02"_s);
        EXPECT_EQ(totals.size(), 1);
        if (totals.size() != 1)
            return {};
        const QStringList& w02 = totals[0];
        EXPECT_EQ(dec(w02.value(15)), Decimal()) << "vIPIDevol: the items' returned IPI";
        EXPECT_EQ(dec(w02.value(9)), goods) << "vProd";
        EXPECT_EQ(dec(w02.value(14)), ipi) << "vIPI";
        EXPECT_EQ(dec(w02.value(10)), freight) << "vFrete";
        EXPECT_EQ(dec(w02.value(11)), insurance) << "vSeg";
        EXPECT_EQ(dec(w02.value(12)), discount) << "vDesc";
        EXPECT_EQ(dec(w02.value(18)), other) << "vOutro";
        // vNF = vProd - vDesc - vICMSDeson + vST + vFCPST + vFrete + vSeg + vOutro + vII + vIPI + vIPIDevol
        const Decimal nf = dec(w02.value(9)) - dec(w02.value(12)) - dec(w02.value(3)) + dec(w02.value(6)) + dec(w02.value(7))
            + dec(w02.value(10)) + dec(w02.value(11)) + dec(w02.value(18)) + dec(w02.value(13)) + dec(w02.value(14))
            + dec(w02.value(15));
        EXPECT_EQ(dec(w02.value(19)), nf) << "vNF";
        return w02;
    }

    // The bookkeeping file of the exits for the invoice's month, from its menu entry; its C100
    // checked against its C170 lines and against the NF-e's value. The C100 fields.
    QStringList checkBooksAddUp(const QString& name, const Decimal& nfeValue)
    {
        const QDate day = db().scalar(u"SELECT DATA_SAIDA FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, { m_road.invoice }).toDate();
        EXPECT_TRUE(day.isValid());
        const QDate first(day.year(), day.month(), 1);
        desk::WindowRegistry windows;
        desk::SearchWindowRegistry searches;
        shell::MDI mdi(windows, searches);
        auto* menu = new shell::ReportMenu(&mdi);
        // The menu runs its exports once each has its routine.
        menu->setExportRoutine(u"GERAR_TXT_BLOCO_C_SAIDAS"_s, &bookkeeping::GERAR_TXT_BLOCO_C_SAIDAS);
        menu->setExportRoutine(u"GERAR_TXT_BLOCO_C_ENTRADAS"_s, &bookkeeping::GERAR_TXT_BLOCO_C_ENTRADAS);
        auto* entry = mdi.findChild<QAction*>(u"Mnu_Exportar_Bloco_C_Saida"_s);
        EXPECT_TRUE(entry && entry->isEnabled());
        if (!entry || !entry->isEnabled())
            return {};
        const QString engine = qEnvironmentVariable("QUINTARA_TEST_ENGINE", u"sqlite"_s);
        const QString path = artifact(u"sped-saidas-%1-%2-%3.txt"_s.arg(name).arg(m_road.invoice).arg(engine));
        QFile::remove(path);
        m_dialogs->answerInput(first.toString(u"dd/MM/yyyy"_s));
        m_dialogs->answerInput(first.addMonths(1).addDays(-1).toString(u"dd/MM/yyyy"_s));
        m_dialogs->answerFile(path);
        entry->trigger();
        QApplication::processEvents();
        EXPECT_EQ(lastMessage(), u"TXT BLOCO C (C100) GERADO COM EXITO"_s) << joined(messages()).toStdString();

        QList<QStringList> documents, items;
        for (const QString& line : fileLines(path)) {
            if (line.startsWith(u"|C100|"_s))
                documents << line.split(u'|');
            else if (line.startsWith(u"|C170|"_s))
                items << line.split(u'|');
        }
        EXPECT_EQ(documents.size(), 1);
        if (documents.size() != 1)
            return {};
        const QStringList& c100 = documents[0];
        Decimal goods, ipi;
        for (const QStringList& c170 : items) {
            goods += efdAmount(c170.value(7));
            ipi += efdAmount(c170.value(24));
        }
        EXPECT_EQ(efdAmount(c100.value(16)), goods) << "VL_MERC: the lines' VL_ITEM";
        EXPECT_EQ(efdAmount(c100.value(25)), ipi) << "VL_IPI: the lines' VL_IPI";
        EXPECT_EQ(efdAmount(c100.value(12)), nfeValue) << "VL_DOC: the NF-e's value";
        // VL_DOC = VL_MERC - VL_DESC - VL_ABAT_NT + VL_FRT + VL_SEG + VL_OUT_DA + VL_ICMS_ST + VL_IPI
        const Decimal document = efdAmount(c100.value(16)) - efdAmount(c100.value(14)) - efdAmount(c100.value(15))
            + efdAmount(c100.value(18)) + efdAmount(c100.value(19)) + efdAmount(c100.value(20)) + efdAmount(c100.value(24))
            + efdAmount(c100.value(25));
        EXPECT_EQ(efdAmount(c100.value(12)), document) << "VL_DOC against its parts";
        return c100;
    }

    SaleRoad m_road;
};

// A sale with its titles raised: "Valor IPI Devolvido" takes no typing, the header's CONFIRMAR
// stores none, the titles raised again bill what the items give (2 x 120,00, not 2 x 125,00),
// and the NF-e text and the bookkeeping file carry what their items carry.
TEST_F(InvoiceReturnedIpi, OnASaleTheBoxTakesNoTypingAndTheSaleBillsNone)
{
    raiseTheTitles(m_road);
    ASSERT_FALSE(HasFatalFailure());
    QWidget* invoices = invoiceWindow();
    ASSERT_NE(invoices, nullptr);
    EXPECT_EQ(typeTheReturnedIpiAndSave(invoices, false), u"0,00"_s) << "the box took the typing";
    EXPECT_EQ(storedAmount(u"TT_VALOR_IPI_DEVOL"_s), Decimal());
    EXPECT_EQ(storedAmount(u"TT_VALOR_NOTA"_s), dec("240"));
    EXPECT_EQ(storedAmount(u"TT_VALOR_FATURA"_s), dec("240"));
    EXPECT_EQ(returnedIpiShown(invoices), u"0,00"_s);

    const QStringList lines = generateNfe(invoices, u"ipi-devolvido-venda"_s, { DialogAnswer::Yes });
    EXPECT_EQ(titles(), 2);
    EXPECT_EQ(titlesSum(), dec("240")) << "the sale billed returned IPI";
    const QStringList w02 = checkNfeAddsUp(lines);
    ASSERT_FALSE(w02.isEmpty());
    EXPECT_EQ(dec(w02.value(15)), Decimal()) << "vIPIDevol";
    EXPECT_EQ(dec(w02.value(19)), dec("240")) << "vNF";
    Decimal instalments;
    for (const QStringList& y07 : records(lines, u"Y07"_s))
        instalments += dec(y07.value(3));
    const QList<QStringList> bill = records(lines, u"Y02"_s);
    ASSERT_EQ(bill.size(), 1);
    EXPECT_EQ(dec(bill[0].value(4)), dec("240")) << "the bill's net value";
    EXPECT_EQ(instalments, dec("240"));

    const QStringList c100 = checkBooksAddUp(u"ipi-devolvido-venda"_s, dec(w02.value(19)));
    ASSERT_FALSE(c100.isEmpty());
    EXPECT_EQ(efdAmount(c100.value(12)), dec("240")) << "VL_DOC";
}

// The order's invoice made a return of a sale (its purpose and the sale's key): "Valor IPI
// Devolvido" takes no typing there either; the return bills nothing and raises no titles, and
// the NF-e text (with its reference) and the bookkeeping file carry only what the items carry.
TEST_F(InvoiceReturnedIpi, OnAReturnTheFileAndTheBooksCarryWhatTheItemsCarry)
{
    invoiceTheOrder(m_road);
    ASSERT_FALSE(HasFatalFailure());
    QWidget* invoices = invoiceWindow();
    ASSERT_NE(invoices, nullptr);
    EXPECT_EQ(typeTheReturnedIpiAndSave(invoices, true), u"0,00"_s) << "the box took the typing";
    ASSERT_EQ(db().scalar(u"SELECT FINALIDADE_EMISSAO FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, { m_road.invoice }).toString(),
        kReturn);
    EXPECT_EQ(storedAmount(u"TT_VALOR_IPI_DEVOL"_s), Decimal());
    EXPECT_EQ(storedAmount(u"TT_VALOR_NOTA"_s), dec("240"));
    EXPECT_EQ(storedAmount(u"TT_VALOR_FATURA"_s), Decimal());

    const QStringList lines = generateNfe(invoices, u"ipi-devolvido-devolucao"_s, {});
    EXPECT_EQ(titles(), 0) << "a return bills nothing";
    const QList<QStringList> reference = records(lines, u"BA02"_s);
    ASSERT_EQ(reference.size(), 1);
    EXPECT_EQ(reference[0].value(1), kReturnedSale);
    const QStringList w02 = checkNfeAddsUp(lines);
    ASSERT_FALSE(w02.isEmpty());
    EXPECT_EQ(dec(w02.value(15)), Decimal()) << "vIPIDevol";
    EXPECT_EQ(dec(w02.value(19)), dec("240")) << "vNF";

    const QStringList c100 = checkBooksAddUp(u"ipi-devolvido-devolucao"_s, dec(w02.value(19)));
    ASSERT_FALSE(c100.isEmpty());
    EXPECT_EQ(efdAmount(c100.value(12)), dec("240")) << "VL_DOC";
}

} // namespace

} // namespace testing_support
