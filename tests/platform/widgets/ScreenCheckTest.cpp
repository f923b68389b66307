// The check the window tests ask of every control they touch: what it lets through and what
// it refuses, each refusal naming the control.
#include "ScreenCheck.h"

#include <QApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using testing_support::usableOnScreen;

QString failure(const ::testing::AssertionResult& result)
{
    // The assertion message comes as a std::string; as a QString it can be compared with the _s
    // literals, accents included.
    return QString::fromStdString(result.message());
}

TEST(ScreenCheck, AcceptsLabelledControlsOnScreenAndNamesEachFault)
{
    // The window lives on the stack and comes to own the widgets below, through its layouts or as
    // their parent, so none is deleted by hand.
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    auto* fields = new QWidget;
    // The fixed width and the stretch after it hold the form to the left part of the 1600 wide
    // window, well inside the 1366 columns the check accepts.
    fields->setFixedWidth(500);
    row->addWidget(fields);
    row->addStretch();
    auto* form = new QFormLayout(fields);
    auto* good = new QLineEdit;
    good->setObjectName(u"txt_Bom"_s);
    form->addRow(u"Quantidade"_s, good);
    auto* internal = new QLineEdit;
    internal->setObjectName(u"txt_Interno"_s);
    // The box has a caption, but one written like a control's name. The sweep over the whole
    // window at the end relies on this same caption.
    form->addRow(u"txt_ValICMSItem"_s, internal);
    auto* unlabelled = new QLineEdit;
    unlabelled->setObjectName(u"txt_SemRotulo"_s);
    // A row added without a caption gives the box no label to be read by.
    form->addRow(unlabelled);
    auto* disabled = new QPushButton(u"SALVAR"_s);
    disabled->setObjectName(u"cmd_Desligado"_s);
    disabled->setEnabled(false);
    form->addRow(disabled);
    auto* crushed = new QLineEdit;
    crushed->setObjectName(u"txt_Esmagado"_s);
    crushed->setFixedHeight(4);
    form->addRow(u"Valor"_s, crushed);
    auto* iconButton = new QPushButton;
    iconButton->setObjectName(u"cmd_Icone"_s);
    iconButton->setToolTip(u"PESQUISAR"_s);
    form->addRow(iconButton);
    // Parented to the window but put in no layout, so the position given by move() stays.
    auto* far = new QPushButton(u"CONFIRMAR"_s, &window);
    far->setObjectName(u"cmd_Longe"_s);
    window.resize(1600, 300);
    window.show();
    QApplication::processEvents();
    // x = 1450 is still inside the 1600 wide window but past column 1366, so only the screen limit
    // can refuse the button.
    far->move(1450, 10);

    EXPECT_TRUE(usableOnScreen(good));
    EXPECT_TRUE(usableOnScreen(iconButton)) << "an icon button reads as its tooltip";
    const struct {
        QWidget* control;
        QString reason;
    } faults[] = {
        { internal, u"txt_Interno is labelled with an internal name"_s },
        { unlabelled, u"txt_SemRotulo carries no label"_s },
        { disabled, u"cmd_Desligado is disabled"_s },
        { crushed, u"txt_Esmagado is crushed"_s },
        { far, u"cmd_Longe lies outside the 1366x768 screen"_s },
    };
    for (const auto& fault : faults) {
        const ::testing::AssertionResult result = usableOnScreen(fault.control);
        EXPECT_FALSE(result) << fault.reason.toStdString();
        // Only the start of the message is compared, so the check may add details after the
        // reason.
        EXPECT_TRUE(failure(result).startsWith(fault.reason)) << failure(result).toStdString();
    }
    // Asked by name, a control the window does not hold is a refusal too.
    EXPECT_FALSE(usableOnScreen(&window, u"cmd_Inexistente"_s));
    const ::testing::AssertionResult names = testing_support::showsNoInternalNames(&window);
    EXPECT_FALSE(names);
    EXPECT_TRUE(failure(names).contains(u"txt_ValICMSItem"_s)) << failure(names).toStdString();
}

// A control below the fold of a scroll area is scrolled to, as a user would; one cut off by
// a parent that does not scroll is refused.
TEST(ScreenCheck, ScrollsToAControlInAScrollAreaAndRefusesOneCutOff)
{
    QWidget window;
    auto* outer = new QVBoxLayout(&window);
    auto* scroll = new QScrollArea;
    auto* inner = new QWidget;
    auto* grid = new QGridLayout(inner);
    // Ends as the box of row 59, the furthest down the grid.
    QLineEdit* last = nullptr;
    for (int row = 0; row < 60; ++row) {
        grid->addWidget(new QLabel(u"Campo %1"_s.arg(row)), row, 0);
        last = new QLineEdit;
        last->setObjectName(u"txt_Campo%1"_s.arg(row));
        grid->addWidget(last, row, 1);
    }
    scroll->setWidget(inner);
    scroll->setWidgetResizable(true);
    outer->addWidget(scroll);
    auto* box = new QWidget;
    box->setFixedHeight(30);
    auto* cut = new QPushButton(u"VOLTAR"_s, box);
    cut->setObjectName(u"cmd_Cortado"_s);
    // The box has no layout to move the button. It spans y 20 to 50 in a parent 30 high, so only
    // its top 10 pixels show.
    cut->setGeometry(0, 20, 80, 30);
    outer->addWidget(box);
    // Sixty rows cannot fit in 500 pixels, so the last box starts out of view.
    window.resize(400, 500);
    window.show();
    QApplication::processEvents();

    EXPECT_TRUE(usableOnScreen(last));
    const ::testing::AssertionResult result = usableOnScreen(cut);
    EXPECT_FALSE(result);
    EXPECT_TRUE(failure(result).startsWith(u"cmd_Cortado is cut off"_s)) << failure(result).toStdString();
}

} // namespace
