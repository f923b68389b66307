// "EXCLUIR" in the users window acts only on the user the list shows chosen now.
#include "TestSession.h"

#include "platform/widgets/ListView.h"
#include "platform/widgets/ScopedDialogs.h"
#include "registers/ui/form_Usuarios.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using platform::DialogAnswer;

// Fixture with two users stored before the window is shown, so its list starts with two rows. The
// tests act through mouse and keys, then read EXCLUIDO back from the database instead of trusting
// what the list displays.
class UsersWindowSelection : public ::testing::Test {
protected:
    void SetUp() override
    {
        run.session().login.USUARIO_LOGADO = u"TESTE"_s;
        ana = addUser(u"ana"_s);
        bia = addUser(u"bia"_s);
        window.show();
        list = window.findChild<platform::ListView*>(u"lstv_Usuarios"_s);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->rowCount(), 2);
    }

    qint64 addUser(const QString& name)
    {
        return run.db().insert(u"USUARIOS"_s, u"ID_USUARIO"_s, {{u"Usuario"_s, name}, {u"EXCLUIDO"_s, false}});
    }

    void click(const QString& name) { QTest::mouseClick(window.findChild<QPushButton*>(name), Qt::LeftButton); }

    void clickRow(int row)
    {
        // visualRect answers in viewport coordinates, so the click goes to the viewport and not to
        // the view around it.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 1)).center());
    }

    bool deleted(qint64 user)
    {
        return run.db().scalar(u"SELECT EXCLUIDO FROM USUARIOS WHERE ID_USUARIO = ?"_s, {user}).toBool();
    }

    // Members are built in this order and destroyed in reverse: the session and the scripted
    // dialogs exist before the window and outlive it.
    testing_support::TestSession run;
    platform::ScopedDialogs dialogs;
    registers::form_Usuarios window;
    platform::ListView* list = nullptr;
    qint64 ana = 0;
    qint64 bia = 0;
};

TEST_F(UsersWindowSelection, AfterAddingAUserDeleteDoesNotTakeTheUserClickedBefore)
{
    clickRow(0);
    click(u"cmd_Add"_s);
    QTest::keyClicks(window.findChild<QLineEdit*>(u"txt_Usuario"_s), u"caio"_s);
    click(u"cmd_Salvar"_s);
    ASSERT_EQ(list->rowCount(), 3);

    // Counted after the save, so its messages don't matter. The Yes is queued although no question
    // is expected: a deletion wrongly offered would go through and show in EXCLUIDO.
    const std::size_t asked = dialogs->messages().size();
    dialogs->answerMessage(DialogAnswer::Yes);
    click(u"cmd_Excluir"_s);

    EXPECT_EQ(dialogs->messages().size(), asked) << "no user is chosen: nothing is asked";
    EXPECT_FALSE(deleted(ana));
    EXPECT_FALSE(deleted(bia));
}

TEST_F(UsersWindowSelection, DeleteTakesTheUserReachedWithTheKeys)
{
    clickRow(0);
    QTest::keyClick(list, Qt::Key_Down);
    ASSERT_EQ(window.currentRowId(), list->key(1));

    dialogs->answerMessage(DialogAnswer::Yes);
    click(u"cmd_Excluir"_s);

    // Worked out from the row that remains, so the list's sort order doesn't matter: if ana is
    // left, bia was chosen. It is 0 unless exactly one row remains.
    const qint64 chosen = list->rowCount() == 1 ? (list->key(0) == ana ? bia : ana) : 0;
    EXPECT_EQ(list->rowCount(), 1);
    EXPECT_TRUE(deleted(chosen)) << "the row the keys moved to";
    EXPECT_FALSE(deleted(chosen == ana ? bia : ana)) << "the row clicked first stays";
}

} // namespace
