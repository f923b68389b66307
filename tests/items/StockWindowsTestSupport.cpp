#include "StockWindowsTestSupport.h"

#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"

#include <QPushButton>
#include <QTest>

namespace stock_test {

using namespace Qt::StringLiterals;

void pick(platform::ComboBox* combo, const QString& text)
{
    const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    ASSERT_GE(index, 0) << text.toStdString();
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

void click(QWidget* window, const QString& buttonName)
{
    auto* button = find<QPushButton>(window, buttonName);
    ASSERT_TRUE(button && button->isVisible() && button->isEnabled()) << buttonName.toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
}

int rowWith(platform::ListView* list, int column, const QString& text)
{
    for (int row = 0; row < list->rowCount(); ++row) {
        if (list->listModel()->text(row, column) == text)
            return row;
    }
    return -1;
}

namespace {

QPoint rowCentre(platform::ListView* list, int row)
{
    // The first shown column: the key columns are hidden.
    int column = 0;
    while (list->isColumnHidden(column))
        ++column;
    // Near its left edge, so the point is on screen however wide the column is.
    const QRect cell = list->visualRect(list->model()->index(row, column));
    return { cell.left() + 5, cell.center().y() };
}

} // namespace

void clickRow(platform::ListView* list, int row)
{
    ASSERT_GE(row, 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(list, row));
}

void doubleClickRow(platform::ListView* list, int row)
{
    clickRow(list, row);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rowCentre(list, row));
}

QStringList column(platform::ListView* list, int column)
{
    QStringList texts;
    for (int row = 0; row < list->rowCount(); ++row)
        texts << list->listModel()->text(row, column);
    return texts;
}

StockWindowTest::StockWindowTest()
{
    run.session().DATA_SERVIDOR = QDate(2001, 1, 1);
    run.session().login.USUARIO_LOGADO = u"ana"_s;
    run.session().login.ID_USUARIO_LOGADO = 7;
    run.session().login.ID_EMPRESA_LOGADA = 3;
}

QStringList StockWindowTest::messageTexts()
{
    QStringList texts;
    for (const auto& m : dialogs->messages())
        texts << m.text;
    return texts;
}

} // namespace stock_test
