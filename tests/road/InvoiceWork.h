// The sales road's invoice, its titles raised, in its window: what the tests walking on from it
// through the window's own buttons share (the questions of GERAR NF-e answered, its file, the
// boxes shown and stored).
#pragma once

#include "OwnDesktop.h"
#include "RoadFixture.h"
#include "RoadSale.h"

#include "WindowDriver.h"

#include "platform/data/Database.h"
#include "platform/widgets/ScriptedDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <utility>

namespace testing_support {

using namespace Qt::StringLiterals;
using platform::DialogAnswer;
using namespace road_sale;

inline const QString kLeaving = u"Deseja sair sem salvar?"_s;
inline const QString kRecreate = u"Deseja recriar os Títulos?"_s;
inline const QString kSaveFirst = u"Salve Primeiramente o Cabeçalho da Nota Fiscal"_s;
inline const QString kWritten = u"TXT GERADO COM EXITO"_s;
inline const QString kNotesTab = u"Observações | Cancelamento | Totais"_s;
inline const QString kNotes = u"Entregar pela manha, portao 2"_s;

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

} // namespace testing_support
