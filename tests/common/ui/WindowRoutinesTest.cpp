#include "common/ui/WindowRoutines.h"

#include "platform/widgets/ListView.h"
#include "platform/widgets/ScopedDialogs.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace common;
using platform::ListRow;

TEST(CENTRALIZA_FORM, RoundsHalvesToEvenThenTruncatesTowardZero)
{
    const struct {
        double parentWidth, parentHeight, childWidth, childHeight;
        int left, top;
    } cases[] = {
        {803, 400, 800, 400, 1, 0},      // 3 / 2
        {800, 400, 803, 400, -1, 0},     // -3 / 2
        {802.5, 400, 800, 400, 1, 0},    // 2.5 rounds to 2
        {803.5, 400, 800, 400, 2, 0},    // 3.5 rounds to 4
        {800, 600, 800, 300, 0, 75},     // a quarter of the spare height
        {800, 607, 800, 600, 0, 1},      // 7 / 4
        {800, 593, 800, 600, 0, -1},     // -7 / 4
        {800, 602.5, 800, 600, 0, 0},    // 2.5 rounds to 2, then 2 / 4
        {1024, 768, 1200, 900, -88, -33}, // a larger child sticks out left and above
        {65'534, 0, 0, 0, 32'767, 0},
        {0, 131'071, 0, 0, 0, 32'767},
        {-65'536, 0, 0, 0, -32'768, 0},
    };
    for (const auto& c : cases) {
        const auto position = centredPosition(c.parentWidth, c.parentHeight, c.childWidth, c.childHeight);
        ASSERT_TRUE(position.has_value()) << c.parentWidth << " x " << c.parentHeight;
        EXPECT_EQ(*position, QPoint(c.left, c.top)) << c.parentWidth << " x " << c.parentHeight;
    }
}

TEST(CENTRALIZA_FORM, LeavesTheWindowWhereItIsWhenAPositionDoesNotFit)
{
    EXPECT_FALSE(centredPosition(65'536, 0, 0, 0).has_value());
    EXPECT_FALSE(centredPosition(0, 131'072, 0, 0).has_value());
    EXPECT_FALSE(centredPosition(0, -131'076, 0, 0).has_value());
    EXPECT_FALSE(centredPosition(5e12, 0, 0, 0).has_value());

    QWidget parent;
    parent.resize(70'000, 300);
    auto* child = new QWidget(&parent);
    child->setGeometry(5, 6, 100, 100);
    CENTRALIZA_FORM(&parent, child);
    EXPECT_EQ(child->pos(), QPoint(5, 6));
}

namespace {

// A 1000 x 700 main window whose MDI area shows a 400 x 300 child at (3, 3).
struct MdiChild {
    MdiChild()
    {
        main.setCentralWidget(area);
        main.resize(1000, 700);
        main.show();
        sub = area->addSubWindow(form);
        sub->resize(400, 300);
        sub->show();
        sub->move(3, 3);
    }

    QMainWindow main;
    QMdiArea* area = new QMdiArea;
    QWidget* form = new QWidget;
    QMdiSubWindow* sub = nullptr;
};

} // namespace

TEST(CENTRALIZA_FORM, MovesTheMdiSubwindowOfAChildKeepingItsSize)
{
    MdiChild mdi;
    CENTRALIZA_FORM(&mdi.main, mdi.form);
    EXPECT_EQ(mdi.sub->parentWidget(), mdi.area->viewport());
    EXPECT_EQ(mdi.sub->pos(), QPoint((1000 - 400) / 2, (700 - 300) / 4));
    EXPECT_EQ(mdi.sub->size(), QSize(400, 300));
}

TEST(placeInMainWindow, CentresTheSubwindowInTheMdiAreaAndLeavesAWindowOutsideOneAlone)
{
    MdiChild mdi;
    placeInMainWindow(mdi.form);
    const QSize spare = mdi.area->size() - mdi.sub->size();
    EXPECT_EQ(mdi.sub->pos(), QPoint(spare.width() / 2, spare.height() / 4));

    QWidget alone;
    alone.move(5, 6);
    placeInMainWindow(&alone);
    EXPECT_EQ(alone.pos(), QPoint(5, 6));
}

namespace {

class LOCALIZA_NA_LISTA_Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        list.addColumn(QStringLiteral("Código"), 60);
        list.addColumn(QStringLiteral("Descrição"), 200);
        std::vector<ListRow> rows;
        for (int i = 0; i < 300; ++i) {
            ListRow row;
            row.key = i + 1;
            row.texts = QStringList{QString::number(i), QStringLiteral("NCM %1").arg(i)};
            rows.push_back(std::move(row));
        }
        list.appendRows(std::move(rows));
        list.resize(300, 150);
        list.show();
    }

    platform::ListView list;
    platform::ScopedDialogs dialogs;
};

} // namespace

TEST_F(LOCALIZA_NA_LISTA_Test, SelectsAndShowsTheRowFound)
{
    QString text = QStringLiteral("ncm 250");
    int criterion = 1;
    EXPECT_EQ(LOCALIZA_NA_LISTA(&list, text, criterion), 0);
    EXPECT_EQ(list.currentRow(), 250);
    EXPECT_EQ(list.currentKey(), 251);
    EXPECT_TRUE(list.selectionModel()->isRowSelected(250, {}));
    EXPECT_TRUE(list.viewport()->rect().intersects(list.visualRect(list.listModel()->index(250, 0))));
    EXPECT_TRUE(dialogs->messages().empty());
    EXPECT_EQ(text, QStringLiteral("ncm 250"));
}

TEST_F(LOCALIZA_NA_LISTA_Test, FindsTheFirstRowBeginningWithTheTextAsAWholeWord)
{
    list.appendRow([] {
        ListRow row;
        row.key = 1000;
        row.texts = QStringList{QStringLiteral("999"), QStringLiteral("PARAFUSO SEXTAVADO")};
        return row;
    }());
    const struct {
        const char* text;
        int criterion;
        int row;
    } cases[] = {{"NCM", 1, 0}, {"ncm 25", 1, 25}, {"parafuso", 1, 300}, {"299", 0, 299}, {"NCM 1", 1, 1}};
    for (const auto& c : cases) {
        QString text = QString::fromUtf8(c.text);
        int criterion = c.criterion;
        EXPECT_EQ(LOCALIZA_NA_LISTA(&list, text, criterion), 0);
        EXPECT_EQ(list.currentRow(), c.row) << c.text;
    }
    EXPECT_TRUE(dialogs->messages().empty());
}

TEST_F(LOCALIZA_NA_LISTA_Test, EmptyTextSearchesZeroAndLeavesItInTheCallersVariable)
{
    QString text;
    int criterion = 0;
    EXPECT_EQ(LOCALIZA_NA_LISTA(&list, text, criterion), 0);
    EXPECT_EQ(text, QStringLiteral("0"));
    EXPECT_EQ(list.currentKey(), 1);
}

TEST_F(LOCALIZA_NA_LISTA_Test, SaysSoWhenNothingIsFound)
{
    list.scrollToAndSelect(10);
    const struct {
        const char* text;
        int criterion;
    } cases[] = {{"NCM 2500", 1}, {"NCMX", 1}, {"NC", 1}, {"NCM 250", 0}, {"", 1}, {"25 ", 0}, {"SEXTAVADO", 1}};
    for (const auto& c : cases) {
        QString text = QString::fromUtf8(c.text);
        int criterion = c.criterion;
        EXPECT_EQ(LOCALIZA_NA_LISTA(&list, text, criterion), 0);
    }
    ASSERT_EQ(dialogs->messages().size(), std::size(cases));
    for (const auto& message : dialogs->messages()) {
        EXPECT_EQ(message.text, QStringLiteral("Nenhum Registro Encontrado"));
        EXPECT_EQ(message.title, QStringLiteral(" "));
        EXPECT_EQ(message.icon, platform::MessageIcon::Exclamation);
        EXPECT_EQ(message.buttons, platform::MessageButtons::Ok);
    }
    EXPECT_EQ(list.currentRow(), 10);
}

TEST_F(LOCALIZA_NA_LISTA_Test, RefusesAnUnknownCriterion)
{
    QString text = QStringLiteral("1");
    int criterion = 3;
    EXPECT_THROW((void)LOCALIZA_NA_LISTA(&list, text, criterion), std::invalid_argument);
}

TEST(MARCA_TELA_EM_DESENVOLVIMENTO, AppendsTheMarkersTheFlagsAskFor)
{
    const struct {
        bool development, approval;
        const char* title;
    } cases[] = {
        {true, true, "Lista <<< EM DESENVOLVIMENTO >>>  <<< EM HOMOLOGAÇÃO >>> "},
        {true, false, "Lista <<< EM DESENVOLVIMENTO >>> "},
        {false, true, "Lista <<< EM HOMOLOGAÇÃO >>> "},
        {false, false, "Lista"},
    };
    for (const auto& c : cases) {
        QWidget window;
        window.setWindowTitle(QStringLiteral("Lista"));
        MARCA_TELA_EM_DESENVOLVIMENTO(&window, c.development, c.approval);
        EXPECT_EQ(window.windowTitle(), QString::fromUtf8(c.title));
    }

    QWidget window;
    window.setWindowTitle(QStringLiteral("Preços"));
    MARCA_TELA_EM_DESENVOLVIMENTO(&window, true, false);
    MARCA_TELA_EM_DESENVOLVIMENTO(&window, true, false);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Preços <<< EM DESENVOLVIMENTO >>>  <<< EM DESENVOLVIMENTO >>> "));
}

TEST(FILTRO_ARQUIVOS_IMAGEM, AsksForAPictureAndGivesNothingOnCancel)
{
    platform::ScopedDialogs dialogs;
    dialogs->answerFile(QStringLiteral("/home/ana/logo.png"));
    dialogs->answerFile(QString());

    EXPECT_EQ(FILTRO_ARQUIVOS_IMAGEM(), QStringLiteral("/home/ana/logo.png"));
    EXPECT_EQ(FILTRO_ARQUIVOS_IMAGEM(), QString());

    ASSERT_EQ(dialogs->openRequests().size(), 2u);
    for (const auto& request : dialogs->openRequests()) {
        EXPECT_EQ(request.filter,
                  QStringLiteral("All Picture Files|*.bmp;*.jpg;*.gif;*.png|JPEG (*.jpg)|*.jpg|Bitmap (*.bmp)|*.bmp|"
                                 "Graphics Interchange Format (*.gif)|*.gif|Portable Network Graphic (*.png)|*.png"));
        EXPECT_EQ(request.fileName, QString());
    }
    EXPECT_TRUE(dialogs->saveRequests().empty());
}
