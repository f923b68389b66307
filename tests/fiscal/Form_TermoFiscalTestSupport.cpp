/*
 * Implements the fixture shared by the tests of the two fiscal text windows. The constructor
 * prepares the session, and the helpers turn widget names into clicks, typing and list reads
 * through testing_support, or run SQL on the test database. Widgets are looked up again on every
 * call, so no pointer is kept between steps.
 */
#include "Form_TermoFiscalTestSupport.h"

#include "platform/widgets/ListView.h"

#include <QLineEdit>
#include <QTest>

namespace fiscal_text_test {

using namespace Qt::StringLiterals;

QString quotedHundredCharacters()
{
    QString text = u"Remessa de D'Ávila \"amostra\" "_s;
    // Pads with letters chosen by the current length. The opening has 29 characters, so the first
    // letter added is A + 29 % 26 = D, and the loop ends at exactly 100.
    while (text.size() < 100)
        text += QChar(static_cast<char16_t>(u'A' + text.size() % 26));
    return text;
}

TextRegisterWindowTest::TextRegisterWindowTest()
{
    // Windows take date, user and company from this session, so it is filled before a test body
    // can build one.
    m_run.session().DATA_SERVIDOR = kServerDate;
    m_run.session().login.USUARIO_LOGADO = kUser;
    m_run.session().login.ID_EMPRESA_LOGADA = 1;
}

qint64 TextRegisterWindowTest::count(const QString& sql, const QVariantList& params)
{
    return db().scalar(sql, params).toLongLong();
}

qint64 TextRegisterWindowTest::addRow(const QString& table, const QString& key, const QString& column, const QString& text)
{
    return db().insert(table, key, {{column, text}});
}

void TextRegisterWindowTest::click(QWidget& window, const QString& button)
{
    testing_support::click(&window, button);
}

void TextRegisterWindowTest::type(QWidget& window, const QString& box, const QString& text)
{
    auto* edit = find<QLineEdit>(window, box);
    // An ASSERT leaves this helper but not the calling test, which runs on with the failure
    // recorded.
    ASSERT_TRUE(edit);
    edit->clear();
    typeKeys(edit, text);
}

void TextRegisterWindowTest::clickRow(QWidget& window, const QString& list, int row)
{
    auto* view = find<platform::ListView>(window, list);
    ASSERT_TRUE(view && view->isEnabled());
    testing_support::clickRow(view, row);
}

void TextRegisterWindowTest::doubleClickRow(QWidget& window, const QString& list, int row)
{
    auto* view = find<platform::ListView>(window, list);
    ASSERT_TRUE(view && view->isEnabled());
    testing_support::doubleClickRow(view, row);
}

void TextRegisterWindowTest::clickBesideRows(QWidget& window, const QString& list)
{
    auto* view = find<platform::ListView>(window, list);
    ASSERT_TRUE(view);
    // Three pixels above the bottom edge of the viewport, where a row appears only if the list is
    // full.
    const QPoint below(10, view->viewport()->height() - 3);
    ASSERT_FALSE(view->indexAt(below).isValid()) << "the list leaves room below its rows";
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, below);
}

QStringList TextRegisterWindowTest::column(QWidget& window, const QString& list, int column)
{
    return testing_support::column(find<platform::ListView>(window, list), column);
}

int TextRegisterWindowTest::rowWith(QWidget& window, const QString& list, const QString& text)
{
    // Gives the first match in column 1, or -1 when the text is not listed.
    return static_cast<int>(column(window, list, 1).indexOf(text));
}

} // namespace fiscal_text_test
