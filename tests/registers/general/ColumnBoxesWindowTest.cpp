// The text boxes of the register windows take no more characters than their columns keep,
// so a text accepted on one engine is accepted on the other. Driven through the real windows
// in a 1366×768 main window.
#include "registers/ui/Form_CentroCusto.h"

#include "TestSession.h"

#include "platform/widgets/ScopedDialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// Drives one register window inside an MDI area under a logged-in user. Members are destroyed in
// reverse order, so the area and the windows it holds go first, while the session and the dialog
// recorder still exist.
class ColumnBoxesWindow : public ::testing::Test {
protected:
    ColumnBoxesWindow()
    {
        m_session.session().login.USUARIO_LOGADO = u"ANA"_s;
        m_area.resize(1366, 768);
        m_area.show();
    }

    template <typename T> T* open()
    {
        auto* window = new T;
        m_area.addSubWindow(window)->show();
        // Delivers the pending show and layout events, so the window is laid out before a test
        // sends it keys or clicks.
        QApplication::processEvents();
        return window;
    }
    template <typename T> T* child(QWidget* window, const QString& name)
    {
        T* found = window->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    void type(QWidget* window, const QString& box, const QString& text)
    {
        auto* edit = child<QLineEdit>(window, box);
        edit->clear();
        // The text goes in key by key, through the box's own input handling, so a length limit
        // acts as it does for a user.
        QTest::keyClicks(edit, text);
    }
    void click(QWidget* window, const QString& button) { QTest::mouseClick(child<QPushButton>(window, button), Qt::LeftButton); }
    qint64 count(const QString& sql) { return m_session.db().scalar(sql).toLongLong(); }

    testing_support::TestSession m_session;
    platform::ScopedDialogs m_dialogs;
    QMdiArea m_area;
};

TEST_F(ColumnBoxesWindow, ACostCentreTakesTheHundredCharactersOfItsColumnAndNoMore)
{
    auto* window = open<registers::Form_CentroCusto>();
    click(window, u"cmd_AddCentroCusto"_s);
    // "Usinagem 1" has 10 characters, so ten copies make exactly 100 and the added X is the 101st.
    const QString hundred = u"Usinagem 1"_s.repeated(10);
    // In this window the box with this name holds the cost centre's description: its text is what
    // ends up in CCUSTO.Descricao.
    type(window, u"txt_DescriUnidadeMedida"_s, hundred + u"X"_s);
    EXPECT_EQ(child<QLineEdit>(window, u"txt_DescriUnidadeMedida"_s)->text(), hundred) << "the 101st character is not taken";
    click(window, u"cmd_SalvarCentrodeCusto"_s);
    EXPECT_TRUE(m_dialogs->messages().empty());
    EXPECT_EQ(m_session.db().scalar(u"SELECT Descricao FROM CCUSTO"_s).toString(), hundred);
}

} // namespace
