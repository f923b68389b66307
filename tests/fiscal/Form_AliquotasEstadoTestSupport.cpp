#include "Form_AliquotasEstadoTestSupport.h"

#include "fiscal/ui/FiscalWindows.h"
#include "platform/widgets/ListView.h"
#include "shell/ui/WindowRegistry.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

namespace fiscal_test {

using namespace Qt::StringLiterals;

FiscalWindowTest::FiscalWindowTest()
{
    m_session.session().login.USUARIO_LOGADO = u"FISCAL"_s;
}

FiscalWindowTest::~FiscalWindowTest() = default;

QWidget* FiscalWindowTest::openFromMenu(const QString& name)
{
    m_registry = std::make_unique<shell::WindowRegistry>();
    fiscal::registerFiscalWindows(*m_registry);
    m_main = std::make_unique<QMainWindow>();
    auto* area = new QMdiArea;
    m_main->setCentralWidget(area);
    m_main->resize(1366, 768);
    m_main->show();
    QApplication::processEvents();
    QWidget* window = m_registry->open(name, area);
    QApplication::processEvents();
    return window;
}

int FiscalWindowTest::expectFitsMainWindow(QWidget* window)
{
    QApplication::processEvents();
    auto* frame = qobject_cast<QMdiSubWindow*>(window ? window->parentWidget() : nullptr);
    if (!frame) {
        ADD_FAILURE() << "not shown in the main window";
        return 0;
    }
    EXPECT_FALSE(frame->isMaximized());
    EXPECT_LE(frame->width(), frame->mdiArea()->viewport()->width());
    EXPECT_LE(frame->height(), frame->mdiArea()->viewport()->height());
    int seen = 0;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (!control->isVisible() || !(qobject_cast<QLineEdit*>(control) || qobject_cast<QPushButton*>(control)))
            continue;
        ++seen;
        const QRect shown(control->mapTo(window, QPoint(0, 0)), control->size());
        EXPECT_TRUE(window->rect().contains(shown)) << control->objectName().toStdString();
        EXPECT_GE(control->height(), control->fontMetrics().height()) << control->objectName().toStdString();
    }
    return seen;
}

void FiscalWindowTest::type(QWidget& window, const QString& box, const QString& text)
{
    auto* edit = find<QLineEdit>(window, box);
    ASSERT_NE(edit, nullptr);
    edit->clear();
    typeInto(edit, text);
}

void typeInto(QLineEdit* edit, const QString& text)
{
    // Key events carry ASCII only; other characters come in as typed text.
    for (const QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(edit, c.toLatin1());
        else
            edit->insert(QString(c));
    }
}

QString FiscalWindowTest::boxText(QWidget& window, const QString& box)
{
    auto* edit = find<QLineEdit>(window, box);
    return edit ? edit->text() : QString();
}

void FiscalWindowTest::click(QWidget& window, const QString& button)
{
    auto* found = find<QPushButton>(window, button);
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(found->isVisible() && found->isEnabled()) << button.toStdString() << " can be clicked";
    found->click();
}

namespace {

QPoint cellCentre(platform::ListView* list, int row)
{
    int column = 0;
    while (list->isColumnHidden(column))
        ++column;
    const QModelIndex index = list->model()->index(row, column);
    list->scrollTo(index);
    return list->visualRect(index).center();
}

} // namespace

void FiscalWindowTest::clickRow(platform::ListView* list, int row)
{
    ASSERT_NE(list, nullptr);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cellCentre(list, row));
}

void FiscalWindowTest::doubleClickRow(platform::ListView* list, int row)
{
    ASSERT_NE(list, nullptr);
    const QPoint centre = cellCentre(list, row);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
}

int FiscalWindowTest::rowWith(platform::ListView* list, int column, const QString& text)
{
    for (int row = 0; list && row < list->rowCount(); ++row) {
        if (list->listModel()->text(row, column) == text)
            return row;
    }
    return -1;
}

QString FiscalWindowTest::cell(platform::ListView* list, int row, int column)
{
    return list ? list->listModel()->text(row, column) : QString();
}

qint64 FiscalWindowTest::count(const QString& sql, const QVariantList& params)
{
    return db().scalar(sql, params).toLongLong();
}

QStringList FiscalWindowTest::messageTexts()
{
    QStringList texts;
    for (const platform::MessageRequest& message : m_dialogs->messages())
        texts << message.text;
    return texts;
}

const platform::MessageRequest& FiscalWindowTest::lastMessage()
{
    static const platform::MessageRequest none;
    return m_dialogs->messages().empty() ? none : m_dialogs->messages().back();
}

} // namespace fiscal_test
