/*
 * Works the routing tab as a user would: clicks, typed keys and combo picks go in, and the checks
 * read the lists, the message texts and the tables. The fixture stores an item, two units and an
 * operation, then shows the tab; addRouting and addStep fill in its forms. A step goes to the
 * routing chosen in the list, so a test clicks a routing row before it calls addStep.
 */
#include "StockWindowsTestSupport.h"

#include "items/ui/RoteiroTab.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using namespace Qt::StringLiterals;
using namespace stock_test;

class RoutingTab : public StockWindowTest {
protected:
    // The tab member is already built when this body runs. The units and the operation are
    // therefore stored before show() and setItem(), so that the combos can offer them by the time
    // a step is added.
    RoutingTab()
    {
        item = addItem(db(), u"EIXO"_s);
        mm = addUnit(u"MM"_s);
        kg = addUnit(u"KG"_s);
        db().insert(u"OPERACOES"_s, u"ID_OPERACOES"_s, { { u"Operacao_Nome"_s, u"TORNEAR"_s }, { u"EXCLUIDO"_s, false } });
        tab.show();
        tab.setItem(item);
        roteiros = find<platform::ListView>(&tab, u"ListV_RoteiroProducao"_s);
        operacoes = find<platform::ListView>(&tab, u"lstv_Operacoes"_s);
    }

    qint64 addUnit(const QString& unidade)
    {
        return db().insert(u"UNIDADES"_s, u"ID_Unidade"_s, { { u"Unidade"_s, unidade }, { u"EXCLUIDO"_s, false } });
    }

    void addRouting(const QString& nome)
    {
        testing_support::click(&tab, u"cmd_AdicionarRoteiro"_s);
        QTest::keyClicks(find<QLineEdit>(&tab, u"txt_Roteiro_Nome"_s), nome);
        testing_support::click(&tab, u"cmd_SalvarRoteiro"_s);
    }

    // Needs a chosen routing, or the tab answers "SELECIONE UM ROTEIRO". Sequence and unit vary;
    // the operation is TORNEAR and the value 1,5, typed with a decimal comma and stored as 1.5.
    void addStep(const QString& sequencia, const QString& unidade)
    {
        testing_support::click(&tab, u"cmd_AdicionarOperacao"_s);
        pick(find<platform::ComboBox>(&tab, u"cbo_Operacao_Sequencia"_s), sequencia);
        pick(find<platform::ComboBox>(&tab, u"cbo_Operacao_nome"_s), u"TORNEAR"_s);
        pick(find<platform::ComboBox>(&tab, u"cbo_Operacao_Unidade"_s), unidade);
        QTest::keyClicks(find<QLineEdit>(&tab, u"txt_Operacao_valor"_s), u"1,5"_s);
        testing_support::click(&tab, u"cmd_SalvarOperacao"_s);
    }

    // Counts over all routings, whereas the list on the tab shows the steps of the chosen one.
    qint64 liveSteps() { return db().scalar(u"SELECT COUNT(*) FROM ITEM_ROTEIROS_OPERACOES WHERE EXCLUIDO = ?"_s, { false }).toLongLong(); }

    items::RoteiroTab tab;
    // The two lists belong to the tab; these pointers are looked up once in the constructor and
    // own nothing.
    platform::ListView* roteiros = nullptr;
    platform::ListView* operacoes = nullptr;
    qint64 item = 0;
    qint64 mm = 0;
    qint64 kg = 0;
};

TEST_F(RoutingTab, AStepStoresTheUnitChosenForItAlsoWhenEdited)
{
    addRouting(u"Usinagem"_s);
    ASSERT_EQ(column(roteiros, 1), QStringList { u"Usinagem"_s });
    clickRow(roteiros, 0);
    addStep(u"10"_s, u"KG"_s);

    const auto step = db().selectOne(u"SELECT * FROM ITEM_ROTEIROS_OPERACOES"_s);
    ASSERT_TRUE(step);
    EXPECT_EQ(step->int64(u"ID_Unidade"_s), kg);
    EXPECT_EQ(step->decimal(u"Valor"_s), dec("1.5"));
    EXPECT_EQ(step->text(u"Sequencia"_s), u"10"_s);
    EXPECT_EQ(step->int64(u"ID_ITEM"_s), item);
    EXPECT_EQ(column(operacoes, 4), QStringList { u"TORNEAR"_s });
    EXPECT_EQ(column(operacoes, 6), QStringList { u"KG"_s });
    // The list shows two decimals and a comma, so the stored 1.5 appears as 1,50.
    EXPECT_EQ(column(operacoes, 5), QStringList { u"1,50"_s });

    // A double click opens the step for editing, and the routing list stays disabled until the
    // step is saved.
    doubleClickRow(operacoes, 0);
    EXPECT_FALSE(roteiros->isEnabled()); // the step stays in its routing
    auto* unidade = find<platform::ComboBox>(&tab, u"cbo_Operacao_Unidade"_s);
    EXPECT_EQ(unidade->currentText(), u"KG"_s);
    pick(unidade, u"MM"_s);
    testing_support::click(&tab, u"cmd_SalvarOperacao"_s);
    EXPECT_TRUE(roteiros->isEnabled());
    EXPECT_EQ(db().scalar(u"SELECT ID_Unidade FROM ITEM_ROTEIROS_OPERACOES"_s).toLongLong(), mm);
    // Still one row: the second save updated the step and did not insert another.
    EXPECT_EQ(countRows(db(), u"ITEM_ROTEIROS_OPERACOES"_s), 1);
}

TEST_F(RoutingTab, DeletingARoutingDeletesItsSteps)
{
    addRouting(u"Usinagem"_s);
    addRouting(u"Pintura"_s);
    // Rows are found by routing name, so the test does not depend on the order of the list.
    clickRow(roteiros, rowWith(roteiros, 1, u"Usinagem"_s));
    addStep(u"1"_s, u"MM"_s);
    addStep(u"2"_s, u"MM"_s);
    clickRow(roteiros, rowWith(roteiros, 1, u"Pintura"_s));
    addStep(u"1"_s, u"KG"_s);
    ASSERT_EQ(liveSteps(), 3);

    clickRow(roteiros, rowWith(roteiros, 1, u"Usinagem"_s));
    ASSERT_EQ(operacoes->rowCount(), 2);
    // The answer is queued before the click, because the question comes up while the click is
    // being handled.
    dialogs->answerMessage(platform::DialogAnswer::Yes);
    testing_support::click(&tab, u"cmd_ExcluirRoteiro"_s);
    EXPECT_EQ(dialogs->messages().back().text, u"Roteiro: Usinagem\r\n\r\nAtenção!! Deseja realmente Excluir esse Roteiro ?"_s);
    EXPECT_EQ(column(roteiros, 1), QStringList { u"Pintura"_s });
    EXPECT_EQ(operacoes->rowCount(), 0);
    // Of the three live steps the two of Usinagem are gone and the one of Pintura is left.
    EXPECT_EQ(liveSteps(), 1);

    // No routing is chosen any more.
    testing_support::click(&tab, u"cmd_AdicionarOperacao"_s);
    EXPECT_EQ(dialogs->messages().back().text, u"SELECIONE UM ROTEIRO"_s);
}

TEST_F(RoutingTab, AnUnstoredItemLocksTheButtonsAndAnEmptyNameIsRefused)
{
    testing_support::click(&tab, u"cmd_AdicionarRoteiro"_s);
    // Saved with the name box untouched: the form stays open and no row is written.
    testing_support::click(&tab, u"cmd_SalvarRoteiro"_s);
    EXPECT_EQ(dialogs->messages().back().text, u"Nome do Roteiro em branco. Adicione um nome para o Roteiro."_s);
    EXPECT_TRUE(find<QGroupBox>(&tab, u"frame_RoteiroProducao"_s)->isVisible());
    EXPECT_EQ(countRows(db(), u"ITEM_ROTEIROS"_s), 0);

    // Id 0 stands for an item not stored yet. The form left open by the refused save has to
    // disappear as well.
    tab.setItem(0);
    for (const QString& name : { u"cmd_AdicionarRoteiro"_s, u"cmd_ExcluirRoteiro"_s, u"cmd_AdicionarOperacao"_s, u"cmd_ExcluirOperacao"_s })
        EXPECT_FALSE(find<QPushButton>(&tab, name)->isEnabled()) << name.toStdString();
    EXPECT_FALSE(find<QGroupBox>(&tab, u"frame_RoteiroProducao"_s)->isVisible());
}

TEST_F(RoutingTab, TheKeysChooseTheRoutingAndTheStepThatIsDeleted)
{
    addRouting(u"Usinagem"_s);
    addRouting(u"Pintura"_s);
    clickRow(roteiros, rowWith(roteiros, 1, u"Pintura"_s));
    addStep(u"10"_s, u"MM"_s);
    addStep(u"2"_s, u"MM"_s);
    ASSERT_EQ(column(operacoes, 2), (QStringList { u"2"_s, u"10"_s })) << "step numbers in number order";

    clickRow(roteiros, rowWith(roteiros, 1, u"Usinagem"_s));
    EXPECT_EQ(operacoes->rowCount(), 0);
    // One Down key has to land on Pintura, so this counts on Usinagem being listed directly above
    // it.
    QTest::keyClick(roteiros, Qt::Key_Down);
    EXPECT_EQ(column(operacoes, 2), (QStringList { u"2"_s, u"10"_s })) << "the steps follow the routing the keys reached";

    // The click chooses step 2 and the key moves on to step 10. The delete must take the row the
    // key reached, not the one clicked.
    clickRow(operacoes, 0);
    QTest::keyClick(operacoes, Qt::Key_Down);
    dialogs->answerMessage(platform::DialogAnswer::Yes);
    testing_support::click(&tab, u"cmd_ExcluirOperacao"_s);
    EXPECT_EQ(dialogs->messages().back().text, u"Deseja realmente Excluir essa Operação ?"_s);
    EXPECT_EQ(column(operacoes, 2), QStringList { u"2"_s });
    EXPECT_EQ(db().scalar(u"SELECT Sequencia FROM ITEM_ROTEIROS_OPERACOES WHERE EXCLUIDO = ?"_s, { true }).toString(), u"10"_s);
}

// An operation deleted since is no longer offered, yet an edited step keeps it.
TEST_F(RoutingTab, AnEditedStepKeepsAnOperationNoLongerOffered)
{
    addRouting(u"Usinagem"_s);
    clickRow(roteiros, 0);
    addStep(u"1"_s, u"MM"_s);
    // The id is read from the step while the operation is still offered, to compare after the
    // edit.
    const qint64 tornear = db().scalar(u"SELECT ID_OPERACOES FROM ITEM_ROTEIROS_OPERACOES"_s).toLongLong();
    ASSERT_NE(tornear, 0);
    db().execute(u"UPDATE OPERACOES SET EXCLUIDO = ?"_s, { true });
    // Reloads the combos, so that TORNEAR is no longer among the choices when the step is opened.
    tab.CARREGA_COMBOS();

    doubleClickRow(operacoes, 0);
    EXPECT_EQ(find<platform::ComboBox>(&tab, u"cbo_Operacao_nome"_s)->currentText(), u"TORNEAR"_s);
    auto* valor = find<QLineEdit>(&tab, u"txt_Operacao_valor"_s);
    // Only the value changes; the operation and the unit must be saved as they were loaded.
    valor->setText(u"2,25"_s);
    testing_support::click(&tab, u"cmd_SalvarOperacao"_s);
    const auto step = db().selectOne(u"SELECT * FROM ITEM_ROTEIROS_OPERACOES"_s);
    EXPECT_EQ(step->int64(u"ID_OPERACOES"_s), tornear);
    EXPECT_EQ(step->decimal(u"Valor"_s), dec("2.25"));
    EXPECT_EQ(step->int64(u"ID_Unidade"_s), mm);
}

} // namespace
