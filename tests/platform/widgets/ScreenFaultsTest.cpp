// The sweep the window tests run over every window they picture: a window that does not fit
// where it opens (the screen, or the main window's area) is failed by its name; a control cut
// off by its parent is failed; a control in a panel that scrolls is reached by scrolling.
#include "ScreenCheck.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace Qt::StringLiterals;
using testing_support::kScreenHeight;
using testing_support::kScreenWidth;
using testing_support::screenFaults;

QString joined(const QStringList& faults)
{
    return faults.join(u"\n"_s);
}

// A window of captioned boxes with its button at the foot, at least the size asked.
std::unique_ptr<QWidget> windowOfBoxes(const QString& name, const QString& title, QSize minimum)
{
    auto window = std::make_unique<QWidget>();
    window->setObjectName(name);
    window->setWindowTitle(title);
    window->setMinimumSize(minimum);
    auto* form = new QFormLayout(window.get());
    for (const QString& caption : { u"Código"_s, u"Descrição"_s, u"Quantidade"_s }) {
        auto* box = new QLineEdit;
        box->setObjectName(u"txt_"_s + caption);
        form->addRow(caption, box);
    }
    auto* save = new QPushButton(u"SALVAR"_s);
    save->setObjectName(u"cmd_Salvar"_s);
    form->addRow(save);
    return window;
}

// The main window as the program shows it on the smallest screen it supports.
class ScreenFaults : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_area = new QMdiArea;
        m_main.setCentralWidget(m_area);
        m_main.showNormal();
        m_main.setGeometry(0, 0, kScreenWidth, kScreenHeight);
        QApplication::processEvents();
    }

    // The window opened in the main window's area at its size hint, shrunk to the area as far
    // as its smallest size allows.
    QWidget* openInArea(std::unique_ptr<QWidget> window)
    {
        QWidget* shown = window.get();
        QMdiSubWindow* frame = m_area->addSubWindow(window.release());
        frame->show();
        const QSize smallest = frame->minimumSizeHint();
        frame->resize(frame->sizeHint().expandedTo(smallest).boundedTo(m_area->viewport()->size()).expandedTo(smallest));
        frame->move(0, 0);
        QApplication::processEvents();
        return shown;
    }

    QMainWindow m_main;
    QMdiArea* m_area = nullptr;
};

QWidget* s_checked = nullptr;

TEST_F(ScreenFaults, FailsAWindowLargerThanTheMainWindowsAreaByItsName)
{
    QWidget* window = openInArea(windowOfBoxes(u"Form_Grande"_s, u"Nota Fiscal"_s, QSize(900, 1000)));
    ASSERT_LT(m_area->viewport()->height(), 1000);

    const QStringList faults = screenFaults(window);
    ASSERT_EQ(faults.size(), 1) << joined(faults).toStdString();
    EXPECT_TRUE(faults.front().startsWith(u"the window Form_Grande (\"Nota Fiscal\") is "_s)) << faults.front().toStdString();
    EXPECT_TRUE(faults.front().contains(u"larger than the main window's area"_s)) << faults.front().toStdString();

    // The window test that pictures it fails, naming it.
    s_checked = window;
    EXPECT_NONFATAL_FAILURE(testing_support::checkScreen(s_checked, u"ScreenFaults-grande"_s), "the window Form_Grande");
}

TEST_F(ScreenFaults, PassesAWindowThatFitsTheMainWindowsArea)
{
    QWidget* window = openInArea(windowOfBoxes(u"Form_Pequena"_s, u"Unidades"_s, QSize(600, 300)));

    EXPECT_TRUE(screenFaults(window).isEmpty()) << joined(screenFaults(window)).toStdString();
    testing_support::checkScreen(window, u"ScreenFaults-pequena"_s);
}

// A panel that holds more than its window shows scrolls: its controls below the fold are
// reached by scrolling, in a window on the screen as in one in the main window's area.
TEST_F(ScreenFaults, ReachesAControlInAPanelThatScrolls)
{
    auto window = std::make_unique<QWidget>();
    window->setObjectName(u"Form_Rolagem"_s);
    auto* outer = new QVBoxLayout(window.get());
    auto* scroll = new QScrollArea;
    auto* panel = new QWidget;
    auto* form = new QFormLayout(panel);
    for (int row = 0; row < 60; ++row) {
        auto* box = new QLineEdit;
        box->setObjectName(u"txt_Campo%1"_s.arg(row));
        form->addRow(u"Campo %1"_s.arg(row), box);
    }
    scroll->setWidget(panel);
    scroll->setWidgetResizable(true);
    outer->addWidget(scroll);
    auto* save = new QPushButton(u"SALVAR"_s);
    save->setObjectName(u"cmd_Salvar"_s);
    outer->addWidget(save);
    window->resize(500, 400);
    QWidget* shown = openInArea(std::move(window));
    ASSERT_GT(panel->height(), scroll->viewport()->height());

    EXPECT_TRUE(screenFaults(shown).isEmpty()) << joined(screenFaults(shown)).toStdString();
}

TEST(ScreenFaultsOnTheScreen, FailsATopLevelWindowLargerThanTheScreenByItsName)
{
    std::unique_ptr<QWidget> window = windowOfBoxes(u"Form_Larga"_s, {}, QSize(kScreenWidth + 100, 500));
    window->show();
    QApplication::processEvents();
    ASSERT_GT(window->width(), kScreenWidth);

    const QStringList faults = screenFaults(window.get());
    ASSERT_EQ(faults.size(), 1) << joined(faults).toStdString();
    EXPECT_TRUE(faults.front().startsWith(u"the window Form_Larga is "_s)) << faults.front().toStdString();
    EXPECT_TRUE(faults.front().contains(u"larger than the 1366x768 screen"_s)) << faults.front().toStdString();
}

TEST(ScreenFaultsOnTheScreen, FailsAControlCutOffByItsParent)
{
    QWidget window;
    window.setObjectName(u"Form_Cortada"_s);
    auto* layout = new QVBoxLayout(&window);
    auto* foot = new QWidget;
    foot->setObjectName(u"fra_Rodape"_s);
    foot->setFixedSize(300, 30);
    layout->addWidget(foot);
    auto* back = new QPushButton(u"VOLTAR"_s, foot);
    back->setObjectName(u"cmd_Voltar"_s);
    back->setGeometry(250, 0, 100, 30);
    window.resize(400, 100);
    window.show();
    QApplication::processEvents();

    const QStringList faults = screenFaults(&window);
    EXPECT_EQ(faults, QStringList { u"cmd_Voltar is cut off by fra_Rodape"_s });
}

// A panel that scrolls, squeezed to a slit at the size its window opens, is a fault even though
// every box in it can be scrolled to: the user would have to maximize the window to work.
TEST_F(ScreenFaults, FailsAPanelThatScrollsInASlit)
{
    auto window = std::make_unique<QWidget>();
    window->setObjectName(u"Form_Fenda"_s);
    auto* outer = new QVBoxLayout(window.get());
    auto* list = new QLabel(u"Itens"_s);
    list->setMinimumHeight(300);
    outer->addWidget(list);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(u"scroll_Itens"_s);
    auto* panel = new QWidget;
    auto* form = new QFormLayout(panel);
    for (int row = 0; row < 20; ++row)
        form->addRow(u"Campo %1"_s.arg(row), new QLineEdit);
    scroll->setWidget(panel);
    scroll->setWidgetResizable(true);
    scroll->setMinimumHeight(10);
    scroll->setMaximumHeight(40);
    outer->addWidget(scroll);
    window->resize(500, 420);
    QWidget* shown = openInArea(std::move(window));

    const QStringList faults = screenFaults(shown);
    ASSERT_FALSE(faults.isEmpty());
    EXPECT_TRUE(faults.front().startsWith(u"scroll_Itens shows "_s)) << joined(faults).toStdString();
    EXPECT_TRUE(faults.front().endsWith(u"less than a third"_s)) << faults.front().toStdString();

    // Given the room, the same panel passes.
    scroll->setMaximumHeight(QWIDGETSIZE_MAX);
    list->hide();
    QApplication::processEvents();
    EXPECT_TRUE(screenFaults(shown).isEmpty()) << joined(screenFaults(shown)).toStdString();
}

// A combo or a short box narrower than its own chosen text shows the user a piece of it.
TEST(ScreenFaultsOnTheScreen, FailsACombOrBoxThatCutsItsOwnText)
{
    QWidget window;
    window.setObjectName(u"Form_Estreita"_s);
    auto* form = new QFormLayout(&window);
    auto* model = new QComboBox;
    model->setObjectName(u"cbo_Modelo"_s);
    model->addItem(u"VENDA DENTRO DO ESTADO - DEMONSTRACAO"_s);
    model->setFixedWidth(120);
    form->addRow(u"Modelo"_s, model);
    auto* ncm = new QComboBox;
    ncm->setObjectName(u"cbo_NCM"_s);
    ncm->setEditable(true);
    ncm->setEditText(u"39269090"_s);
    ncm->setFixedWidth(60);
    form->addRow(u"NCM"_s, ncm);
    auto* quantity = new QLineEdit(u"1.234.567,8900"_s);
    quantity->setObjectName(u"txt_Qtde"_s);
    quantity->setFixedWidth(60);
    form->addRow(u"Quantidade"_s, quantity);
    auto* wide = new QComboBox;
    wide->setObjectName(u"cbo_Natureza"_s);
    wide->addItem(u"VENDA DE MERCADORIA"_s);
    form->addRow(u"Natureza"_s, wide);
    window.show();
    QApplication::processEvents();

    const QStringList faults = screenFaults(&window);
    ASSERT_EQ(faults.size(), 3) << joined(faults).toStdString();
    EXPECT_TRUE(faults.at(0).startsWith(u"cbo_Modelo cuts its text \"VENDA DENTRO DO ESTADO - DEMONSTRACAO\""_s)) << faults.at(0).toStdString();
    EXPECT_TRUE(faults.at(1).startsWith(u"cbo_NCM cuts its text \"39269090\""_s)) << faults.at(1).toStdString();
    EXPECT_TRUE(faults.at(2).startsWith(u"txt_Qtde cuts its text"_s)) << faults.at(2).toStdString();
}

} // namespace
