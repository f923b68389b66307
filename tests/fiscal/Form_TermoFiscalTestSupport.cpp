#include "Form_TermoFiscalTestSupport.h"

#include "platform/widgets/ListView.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace fiscal_text_test {

using namespace Qt::StringLiterals;

QString quotedHundredCharacters()
{
    QString text = u"Remessa de D'Ávila \"amostra\" "_s;
    while (text.size() < 100)
        text += QChar(static_cast<char16_t>(u'A' + text.size() % 26));
    return text;
}

TextRegisterWindowTest::TextRegisterWindowTest()
{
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
    auto* found = find<QPushButton>(window, button);
    ASSERT_TRUE(found && found->isVisible() && found->isEnabled()) << button.toStdString();
    QTest::mouseClick(found, Qt::LeftButton);
}

void typeKeys(QWidget* control, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(control, c.toLatin1());
        else // no key of the test keyboard: the character comes as the key's text
            QTest::sendKeyEvent(QTest::Click, control, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void TextRegisterWindowTest::type(QWidget& window, const QString& box, const QString& text)
{
    auto* edit = find<QLineEdit>(window, box);
    ASSERT_TRUE(edit);
    edit->clear();
    typeKeys(edit, text);
}

namespace {

// Near the left edge of the first shown column, so the point is on screen however wide it is.
QPoint rowPoint(platform::ListView* list, int row)
{
    int column = 0;
    while (list->isColumnHidden(column))
        ++column;
    const QRect cell = list->visualRect(list->model()->index(row, column));
    return {cell.left() + 5, cell.center().y()};
}

} // namespace

void TextRegisterWindowTest::clickRow(QWidget& window, const QString& list, int row)
{
    auto* view = find<platform::ListView>(window, list);
    ASSERT_TRUE(view && row >= 0 && row < view->rowCount()) << row;
    ASSERT_TRUE(view->isEnabled());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rowPoint(view, row));
}

void TextRegisterWindowTest::doubleClickRow(QWidget& window, const QString& list, int row)
{
    clickRow(window, list, row);
    auto* view = find<platform::ListView>(window, list);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, rowPoint(view, row));
}

void TextRegisterWindowTest::clickBesideRows(QWidget& window, const QString& list)
{
    auto* view = find<platform::ListView>(window, list);
    ASSERT_TRUE(view);
    const QPoint below(10, view->viewport()->height() - 3);
    ASSERT_FALSE(view->indexAt(below).isValid()) << "the list leaves room below its rows";
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, below);
}

QStringList TextRegisterWindowTest::column(QWidget& window, const QString& list, int column)
{
    QStringList texts;
    auto* view = find<platform::ListView>(window, list);
    for (int row = 0; view && row < view->rowCount(); ++row)
        texts << view->listModel()->text(row, column);
    return texts;
}

int TextRegisterWindowTest::rowWith(QWidget& window, const QString& list, const QString& text)
{
    return static_cast<int>(column(window, list, 1).indexOf(text));
}

} // namespace fiscal_text_test
