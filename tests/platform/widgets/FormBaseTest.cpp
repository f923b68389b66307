#include "platform/widgets/ComboBox.h"
#include "platform/widgets/FormBase.h"
#include "platform/widgets/ScopedDialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

#include <gtest/gtest.h>

using namespace platform;

namespace {

class SampleForm : public FormBase {
public:
    SampleForm()
    {
        auto* layout = new QVBoxLayout(this);
        for (auto* edit : {first, second})
            layout->addWidget(edit);
        layout->addWidget(combo);
        layout->addWidget(notes);
        layout->addWidget(save);
    }

    using FormBase::ignoreTypingIn;
    using FormBase::markSaved;
    using FormBase::setClosesOnEscape;

    QLineEdit* first = new QLineEdit(this);
    QLineEdit* second = new QLineEdit(this);
    ComboBox* combo = new ComboBox(this);
    QPlainTextEdit* notes = new QPlainTextEdit(this);
    QPushButton* save = new QPushButton(QStringLiteral("Gravar"), this);
};

class FormBaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.show();
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    void focus(QWidget* widget)
    {
        widget->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), widget);
    }

    SampleForm form;
};

} // namespace

TEST_F(FormBaseTest, EnterMovesToTheNextControl)
{
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        focus(form.first);
        QTest::keyClicks(form.first, QStringLiteral("123"));
        QTest::keyClick(form.first, key);
        EXPECT_EQ(QApplication::focusWidget(), form.second);
        EXPECT_EQ(form.first->text(), QStringLiteral("123"));
        form.first->clear();
    }
    QTest::keyClick(form.second, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form.combo);
}

TEST_F(FormBaseTest, EnterKeepsItsMeaningInMultiLineEditorsAndOnButtons)
{
    focus(form.notes);
    QTest::keyClicks(form.notes, QStringLiteral("a"));
    QTest::keyClick(form.notes, Qt::Key_Return);
    QTest::keyClicks(form.notes, QStringLiteral("b"));
    QTest::keyClick(form.notes, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClicks(form.notes, QStringLiteral("c"));
    EXPECT_EQ(form.notes->toPlainText(), QStringLiteral("a\nb\nc"));
    EXPECT_EQ(QApplication::focusWidget(), form.notes);

    QSignalSpy clicked(form.save, &QPushButton::clicked);
    focus(form.save);
    QTest::keyClick(form.save, Qt::Key_Return);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(QApplication::focusWidget(), form.save);
}

// Names such as "D'Avila" and "Pau d'Alho" are typed as they are written, in every kind of box.
TEST_F(FormBaseTest, ApostropheAndQuoteKeysTypeTheirCharacters)
{
    focus(form.first);
    QTest::keyClicks(form.first, QStringLiteral("D'Avila"));
    QTest::keyClick(form.first, '"', Qt::ShiftModifier);
    EXPECT_EQ(form.first->text(), QStringLiteral("D'Avila\""));

    focus(form.combo);
    QTest::keyClicks(form.combo, QStringLiteral("Pau d'Alho"));
    EXPECT_EQ(form.combo->currentText(), QStringLiteral("Pau d'Alho"));

    focus(form.notes);
    QTest::keyClicks(form.notes, QStringLiteral("copo d'agua"));
    EXPECT_EQ(form.notes->toPlainText(), QStringLiteral("copo d'agua"));
}

TEST_F(FormBaseTest, ControlsAddedLaterArePreviewedToo)
{
    auto* frame = new QFrame;
    auto* late = new QLineEdit(frame);
    new QVBoxLayout(frame);
    frame->layout()->addWidget(late);
    form.layout()->addWidget(frame);
    auto* later = new QLineEdit(frame);
    frame->layout()->addWidget(later);
    frame->show();

    for (QLineEdit* edit : {late, later}) {
        focus(edit);
        QTest::keyClicks(edit, QStringLiteral("12"));
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(edit->text(), QStringLiteral("12"));
        EXPECT_NE(QApplication::focusWidget(), edit) << "Enter moved on";
    }
}

TEST_F(FormBaseTest, EscapeClosesOnlyAWindowThatSaysSo)
{
    focus(form.second);
    QTest::keyClick(form.second, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());

    form.setClosesOnEscape(true);
    focus(form.notes);
    QTest::keyClick(form.notes, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible()) << "also from a multi-line editor";
}

// Typed work is never dropped by Esc: the window asks, No (the default) keeps it open with the
// text; what was saved, or typed into a box that holds no work, closes without a question.
TEST_F(FormBaseTest, EscapeOverTypedWorkAsksFirst)
{
    const QString question = QStringLiteral("Deseja sair sem salvar?");
    ScopedDialogs dialogs;
    form.setClosesOnEscape(true);
    form.ignoreTypingIn(form.second);
    focus(form.second);
    QTest::keyClicks(form.second, QStringLiteral("filtro"));
    EXPECT_FALSE(form.hasUnsavedChanges()) << "a search box holds no work";

    struct Case {
        const char* how;
        std::function<void()> type;
    };
    const Case cases[] = {
        {"letters in a box", [this] { focus(form.first); QTest::keyClicks(form.first, QStringLiteral("qzmw")); }},
        {"a line in the notes", [this] { focus(form.notes); QTest::keyClicks(form.notes, QStringLiteral("kd")); }},
        {"an erased letter", [this] { form.first->setText(QStringLiteral("x")); focus(form.first); QTest::keyClick(form.first, Qt::Key_Backspace); }},
    };
    for (const Case& c : cases) {
        c.type();
        ASSERT_TRUE(form.hasUnsavedChanges()) << c.how;
        dialogs->answerMessage(DialogAnswer::No);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        ASSERT_FALSE(dialogs->messages().empty()) << c.how;
        EXPECT_EQ(dialogs->messages().back().text, question) << c.how;
        EXPECT_EQ(dialogs->messages().back().buttons, MessageButtons::YesNo) << c.how;
        EXPECT_EQ(dialogs->messages().back().defaultButton, 2) << c.how << ": No is the default";
        EXPECT_TRUE(form.isVisible()) << c.how;
        form.markSaved();
    }
    const std::size_t asked = dialogs->messages().size();
    QTest::keyClick(form.first, Qt::Key_Escape);
    EXPECT_EQ(dialogs->messages().size(), asked) << "saved work closes without a question";
    EXPECT_FALSE(form.isVisible());

    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    focus(form.first);
    QTest::keyClicks(form.first, QStringLiteral("vb"));
    dialogs->answerMessage(DialogAnswer::Yes);
    QTest::keyClick(form.first, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible()) << "Yes leaves the typed work";
}

TEST(FormBaseInMdi, EscapeClosesTheSubwindowThatShowsTheWindow)
{
    QMdiArea area;
    auto* window = new SampleForm;
    window->setClosesOnEscape(true);
    QMdiSubWindow* frame = area.addSubWindow(window);
    area.show();
    frame->show();
    QApplication::setActiveWindow(&area);
    window->first->setFocus();
    QTest::keyClick(window->first, Qt::Key_Escape);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(area.subWindowList().isEmpty() || !area.subWindowList().front()->isVisible());
}

TEST_F(FormBaseTest, TextBoxesDropNulCharactersHoweverTheyArrive)
{
    const QString withNul = QStringLiteral("ab") + QChar::Null + QStringLiteral("c") + QChar::Null;
    auto* late = new QLineEdit(&form);
    form.layout()->addWidget(late);
    late->show();
    struct Case {
        const char* how;
        std::function<void()> put;
        std::function<QString()> read;
    };
    const std::vector<Case> cases {
        {"set by the program", [&] { form.first->setText(withNul); }, [&] { return form.first->text(); }},
        {"inserted at the cursor",
         [&] {
             form.second->setText(QStringLiteral("12"));
             form.second->setCursorPosition(1);
             form.second->insert(withNul);
             form.second->insert(QStringLiteral("!"));
         },
         [&] { return form.second->text(); }},
        {"pasted",
         [&] {
             QApplication::clipboard()->setText(withNul);
             late->setFocus();
             late->paste();
         },
         [&] { return late->text(); }},
        {"in a combo box's editor", [&] { form.combo->setEditText(withNul); }, [&] { return form.combo->currentText(); }},
        {"in a multi-line editor", [&] { form.notes->setPlainText(withNul); }, [&] { return form.notes->toPlainText(); }},
    };
    const std::vector<QString> expected {QStringLiteral("abc"), QStringLiteral("1abc!2"), QStringLiteral("abc"),
                                         QStringLiteral("abc"), QStringLiteral("abc")};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        cases[i].put();
        EXPECT_EQ(cases[i].read(), expected[i]) << cases[i].how;
    }
}
