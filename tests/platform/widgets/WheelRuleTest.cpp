// The program's wheel rule, as the application delivers the platform's wheel: to the window at a
// point, from where it reaches the child under the pointer. Any window follows it, business
// window or not. And a panel's own way out (VOLTAR, FECHAR, ←) over typed work asks, however
// the window wired it.
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/FormBase.h"
#include "platform/widgets/ScopedDialogs.h"

#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QDateEdit>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// One notch down given to the control's window at the point over the control, as the platform
// gives it.
void turnWheelOver(QWidget* control)
{
    QWidget* top = control->window();
    const QPoint at = control->mapTo(top, control->rect().center());
    QWheelEvent wheel(QPointF(at), QPointF(top->mapToGlobal(at)), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // Handed over as QTest hands its keys and clicks: sendEvent() would mark it as the program's
    // own, and Qt passes such a wheel to no parent (a spin box's editor never to the spin box).
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    qApp->notify(top->windowHandle(), &wheel);
    QApplication::processEvents();
}

TEST(WheelRule, TheWheelPassesOverEveryUnfocusedValueControlOfAnyWindow)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* other = new QLineEdit;
    layout->addWidget(other);
    auto* scroll = new QScrollArea;
    auto* panel = new QWidget;
    auto* rows = new QVBoxLayout(panel);
    auto* fixed = new ComboBox;
    fixed->setEditable(false);
    auto* editable = new QComboBox;
    editable->setEditable(true);
    for (QComboBox* combo : {static_cast<QComboBox*>(fixed), editable})
        combo->addItems({QStringLiteral("A VISTA"), QStringLiteral("30/60 DIAS"), QStringLiteral("30/60/90 DIAS")});
    auto* spin = new QSpinBox;
    auto* dates = new QDateEdit(QDate(2025, 3, 14));
    rows->addWidget(fixed);
    rows->addWidget(editable);
    rows->addWidget(spin);
    rows->addWidget(dates);
    for (int row = 0; row < 40; ++row)
        rows->addWidget(new QLineEdit);
    scroll->setWidget(panel);
    scroll->setWidgetResizable(true);
    layout->addWidget(scroll);
    window.resize(400, 300);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    const auto values = [&] {
        return QStringList{fixed->currentText(), editable->currentText(), spin->text(), dates->text()};
    };
    const QStringList before = values();
    for (QWidget* control : std::initializer_list<QWidget*>{fixed, editable, spin, dates}) {
        SCOPED_TRACE(control->metaObject()->className());
        other->setFocus();
        scroll->verticalScrollBar()->setValue(0);
        for (int notch = 0; notch < 3; ++notch)
            turnWheelOver(control);
        EXPECT_EQ(values(), before) << "the wheel changed a value";
        EXPECT_EQ(QApplication::focusWidget(), other) << "the wheel moved the focus";
        EXPECT_GT(scroll->verticalScrollBar()->value(), 0) << "the panel did not scroll";
    }
}

// A control holding the focus keeps Qt's own wheel: a focused combo, editable or not, turns its
// choice, and a focused spin box its value; the focus stays on it.
TEST(WheelRule, TheWheelTurnsTheFocusedControlAsQtDoes)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* fixed = new ComboBox;
    fixed->setEditable(false);
    auto* editable = new QComboBox;
    editable->setEditable(true);
    for (QComboBox* combo : {static_cast<QComboBox*>(fixed), editable}) {
        combo->addItems({QStringLiteral("A VISTA"), QStringLiteral("30/60 DIAS"), QStringLiteral("30/60/90 DIAS")});
        layout->addWidget(combo);
    }
    auto* spin = new QSpinBox;
    spin->setValue(5);
    layout->addWidget(spin);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    const auto valueOf = [](QWidget* control) {
        if (auto* combo = qobject_cast<QComboBox*>(control))
            return combo->currentText();
        return static_cast<QSpinBox*>(control)->text();
    };
    for (QWidget* control : std::initializer_list<QWidget*>{fixed, editable, spin}) {
        SCOPED_TRACE(control->metaObject()->className());
        control->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(control->hasFocus());
        const QString before = valueOf(control);
        turnWheelOver(control);
        EXPECT_NE(valueOf(control), before) << "the wheel did not turn the focused control";
        EXPECT_TRUE(control->hasFocus());
    }
}

class PanelForm : public FormBase {
public:
    PanelForm()
    {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(outside);
        layout->addWidget(panel);
        auto* rows = new QVBoxLayout(panel);
        rows->addWidget(box);
        auto* bar = new QWidget(panel);
        auto* buttons = new QVBoxLayout(bar);
        back->setToolTip(QStringLiteral("VOLTAR"));
        buttons->addWidget(back);
        rows->addWidget(bar);
        // Wired as any window wires its back button: it hides the panel, nothing more.
        connect(back, &QPushButton::clicked, panel, &QWidget::hide);
    }
    QLineEdit* outside = new QLineEdit;
    QFrame* panel = new QFrame;
    QLineEdit* box = new QLineEdit;
    QPushButton* back = new QPushButton(QStringLiteral("←"));
};

TEST(WheelRule, APanelsOwnBackButtonAsksOverTypedWorkHoweverItIsWired)
{
    ScopedDialogs dialogs;
    PanelForm form;
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    // Nothing typed: it closes at once.
    QTest::mouseClick(form.back, Qt::LeftButton);
    EXPECT_FALSE(form.panel->isVisible());
    EXPECT_TRUE(dialogs->messages().empty());

    form.panel->show();
    form.box->setFocus();
    QTest::keyClicks(form.box, QStringLiteral("qzk"));
    dialogs->answerMessage(DialogAnswer::No);
    QTest::mouseClick(form.back, Qt::LeftButton);
    ASSERT_EQ(dialogs->messages().size(), 1u);
    EXPECT_EQ(dialogs->messages().back().text, QStringLiteral("Deseja sair sem salvar?"));
    EXPECT_EQ(dialogs->messages().back().defaultButton, 2);
    EXPECT_TRUE(form.panel->isVisible());
    EXPECT_EQ(form.box->text(), QStringLiteral("qzk"));
    EXPECT_FALSE(form.back->isDown());

    // Space on the button and Enter on it are ways out too.
    form.back->setFocus();
    dialogs->answerMessage(DialogAnswer::No);
    QTest::keyClick(form.back, Qt::Key_Space);
    dialogs->answerMessage(DialogAnswer::No);
    QTest::keyClick(form.back, Qt::Key_Return);
    EXPECT_EQ(dialogs->messages().size(), 3u);
    EXPECT_TRUE(form.panel->isVisible());

    dialogs->answerMessage(DialogAnswer::Yes);
    QTest::mouseClick(form.back, Qt::LeftButton);
    EXPECT_EQ(dialogs->messages().size(), 4u);
    EXPECT_FALSE(form.panel->isVisible());
    EXPECT_FALSE(form.hasUnsavedChanges()) << "the panel's typing was dropped";
    EXPECT_EQ(dialogs->pendingAnswers(), 0u);
}

} // namespace
