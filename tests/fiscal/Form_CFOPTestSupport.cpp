/*
 * Implements the fixture of the CFOP window tests: it fills a session, opens the window on it and
 * gives the tests short calls to write rows, work the widgets and read back results. Mouse and key
 * handling goes on to testing_support, while this code adds what is special here, such as bringing
 * forward the tab a control sits on. Database helpers go straight to the tables and bypass the
 * window. After writing rows that way a test calls reopen() to see them in the window.
 */
#include "Form_CFOPTestSupport.h"

#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace cfop_test {

using namespace Qt::StringLiterals;

namespace {
void showTabOf(QWidget* control);
} // namespace

// The session is filled before reopen() builds the window, so the window never exists without a
// logged-in user. Tests compare stored stamps with "ana" and with this date.
CfopWindowTest::CfopWindowTest()
{
    run.session().DATA_SERVIDOR = QDate(2001, 1, 1);
    run.session().login.USUARIO_LOGADO = u"ana"_s;
    run.session().login.ID_USUARIO_LOGADO = 7;
    run.session().login.ID_EMPRESA_LOGADA = 3;
    reopen();
}

void CfopWindowTest::reopen()
{
    // The old window is destroyed first. Assigning the new one directly would build it while the
    // old one still exists.
    m_window.reset();
    m_window = std::make_unique<fiscal::Form_CFOP>();
    m_window->show();
}

platform::ListView* CfopWindowTest::list()
{
    return find<platform::ListView>(m_window.get(), u"lstv_CFOP"_s);
}

platform::ComboBox* CfopWindowTest::combo(const QString& name)
{
    return find<platform::ComboBox>(m_window.get(), name);
}

// Adds the extra columns after the code and returns the new identifier. Columns that are not
// passed are left to the table.
qint64 CfopWindowTest::addCfop(const QString& code, const platform::ColumnValues& more)
{
    platform::ColumnValues values { { u"CFOP"_s, code } };
    values.insert(values.end(), more.begin(), more.end());
    return db().insert(u"CFOP"_s, u"ID_CFOP"_s, values);
}

References CfopWindowTest::addReferences()
{
    const auto add = [this](const QString& table, const QString& key, const platform::ColumnValues& values) {
        return db().insert(table, key, values);
    };
    // The CRT row has a fixed key, so it is added only when missing. It must be there before the
    // CST_ICMS row below, which refers to key 9.
    if (!db().selectOne(u"SELECT ID_CRT FROM CRT WHERE ID_CRT = 9"_s))
        db().insertRows(u"CRT"_s, { u"ID_CRT"_s, u"Descricao"_s }, { { 9, u"9 - Regime de teste"_s } });
    References made;
    made.origem = add(u"ORIGEM"_s, u"ID_ORIGEM"_s, { { u"ORIGEM"_s, u"7 - Origem de teste"_s }, { u"COD_ORIGEM"_s, u"7"_s } });
    made.cstIcms = add(u"CST_ICMS"_s, u"ID_CST_ICMS"_s,
        { { u"CST_ICMS"_s, u"98 - ICMS de teste"_s }, { u"COD_CST_ICMS"_s, u"98"_s }, { u"ID_CRT"_s, 9 } });
    made.cstIpi = add(u"CST_IPI"_s, u"ID_CST_IPI"_s, { { u"CST_IPI"_s, u"97 - IPI de teste"_s }, { u"COD_CST_IPI"_s, u"97"_s } });
    made.cstPis = add(u"CST_PIS"_s, u"ID_CST_PIS"_s, { { u"CST_PIS"_s, u"96 - PIS de teste"_s }, { u"COD_CST_PIS"_s, u"96"_s } });
    made.cstCofins
        = add(u"CST_COFINS"_s, u"ID_CST_COFINS"_s, { { u"CST_COFINS"_s, u"95 - COFINS de teste"_s }, { u"COD_CST_COFINS"_s, u"95"_s } });
    made.celi = add(u"CELI"_s, u"ID_CELI"_s, { { u"COD"_s, u"T99"_s }, { u"Descricao"_s, u"Enquadramento de teste"_s } });
    return made;
}

// Reads the row whether or not it is marked as deleted. An unknown identifier ends the test with
// an exception, so callers need no check of their own.
platform::Row CfopWindowTest::stored(qint64 id)
{
    const auto row = db().selectOne(u"SELECT * FROM CFOP WHERE ID_CFOP = ?"_s, { id });
    if (!row)
        throw std::runtime_error("no such CFOP row");
    return *row;
}

qint64 CfopWindowTest::cfopCount()
{
    return db().scalar(u"SELECT COUNT(*) FROM CFOP"_s).toLongLong();
}

// Takes the highest identifier, meaning the latest row if a code occurs more than once, and gives
// 0 if there is none.
qint64 CfopWindowTest::idOf(const QString& code)
{
    return db().scalar(u"SELECT MAX(ID_CFOP) FROM CFOP WHERE CFOP = ?"_s, { code }).toLongLong();
}

void CfopWindowTest::click(const QString& buttonName)
{
    testing_support::click(m_window.get(), buttonName);
}

// A failed ASSERT leaves this helper but not the calling test, which then goes on to its own
// checks.
void CfopWindowTest::type(const QString& boxName, const QString& text)
{
    // A combo's text is typed into its own box.
    auto* combo = m_window->findChild<platform::ComboBox*>(boxName);
    auto* box = combo ? combo->lineEdit() : find<QLineEdit>(m_window.get(), boxName);
    ASSERT_TRUE(box);
    showTabOf(box);
    ASSERT_TRUE(box->isVisible()) << boxName.toStdString();
    box->selectAll();
    // Over a combo's text the first key replaces it: it is never empty on the way, which
    // would drop the pick.
    if (!combo || text.isEmpty())
        QTest::keyClick(box, Qt::Key_Delete);
    testing_support::typeKeys(box, text);
}

// Looks for a plain line edit under this name, so the tests read combos with currentText()
// instead.
QString CfopWindowTest::text(const QString& boxName)
{
    auto* box = find<QLineEdit>(m_window.get(), boxName);
    return box ? box->text() : QString();
}

void CfopWindowTest::pick(const QString& comboName, const QString& text)
{
    platform::ComboBox* box = combo(comboName);
    ASSERT_TRUE(box);
    showTabOf(box);
    ASSERT_TRUE(box->isVisible()) << comboName.toStdString();
    testing_support::pick(box, text);
}

int CfopWindowTest::rowWith(int column, const QString& text)
{
    return testing_support::rowWith(list(), column, text);
}

namespace {

// Brings forward the tab that holds the control, as a click on the tab does.
void showTabOf(QWidget* control)
{
    // Climbs from the control to the page of a tab. A QTabWidget keeps its pages in an inner
    // stack, so the tab widget is the grandparent of the page and not its parent. The climb ends
    // at the nearest tab widget, and a control outside any tab changes nothing.
    for (QWidget* page = control; page && page->parentWidget(); page = page->parentWidget()) {
        if (auto* tabs = qobject_cast<QTabWidget*>(page->parentWidget()->parentWidget()); tabs && tabs->indexOf(page) >= 0) {
            tabs->setCurrentWidget(page);
            return;
        }
    }
}

} // namespace

void CfopWindowTest::clickRow(int row)
{
    testing_support::clickRow(list(), row);
}

void CfopWindowTest::doubleClickRow(int row)
{
    testing_support::doubleClickRow(list(), row);
}

void CfopWindowTest::edit(const QString& code)
{
    doubleClickRow(rowWith(1, code));
    auto* frame = find<QWidget>(m_window.get(), u"frame_CFOP"_s);
    // These checks catch a code that is not listed as well as a double click that opened another
    // row.
    ASSERT_TRUE(frame && frame->isVisible()) << code.toStdString();
    ASSERT_EQ(text(u"txt_CFOP"_s), code);
}

QStringList CfopWindowTest::column(int column)
{
    return testing_support::column(list(), column);
}

QStringList CfopWindowTest::messageTexts()
{
    return testing_support::messageTexts(*dialogs);
}

} // namespace cfop_test
