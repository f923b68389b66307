// The valve data-sheet mock-up: opened by its menu entry, only "ADICIONAR" acts.
#include "WindowDriver.h"

#include "common/Session.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/ScopedDialogs.h"
#include "quality/ui/QualityWindows.h"
#include "shell/MainMenuEntries.h"
#include "common/ui/desk/WindowRegistry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testing_support::find;

namespace {

// Opens Form_Pelmora through its main menu entry and checks what it shows and how little it does.
// Tests reach the window through openFromMenu(), which looks up the entry and passes its target to
// the registry, as a user's choice would. The data sheet panel starts hidden and cmd_NOVO reveals
// it; pressing the other buttons must leave it shown and open no dialog or window. The fixture
// creates no session, so the window has to work without a database.
class PelmoraWindowTest : public ::testing::Test {
protected:
    PelmoraWindowTest()
    {
        quality::registerQualityWindows(m_registry);
        m_area.resize(1366, 740);
        m_area.show();
    }

    // The window the menu entry opens, as the main window opens it.
    QWidget* openFromMenu()
    {
        const shell::MainMenuEntry* entry = shell::findMainMenuEntry(u"linha2"_s);
        // A missing entry is reported here, and the null window returned keeps the lookup from
        // being dereferenced.
        EXPECT_NE(entry, nullptr);
        QWidget* window = entry ? m_registry.open(entry->targetText(), &m_area) : nullptr;
        QApplication::processEvents();
        return window;
    }

    QWidget* panel(QWidget* window) { return find<QWidget>(window, u"Frame_Manutencao_Item"_s); }

    platform::ScopedDialogs m_dialogs;
    desk::WindowRegistry m_registry;
    QMdiArea m_area;
};

TEST_F(PelmoraWindowTest, TheMenuEntryOpensItWithTheDataSheetHiddenAndAdicionarShowsIt)
{
    QWidget* window = openFromMenu();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), u"Form_Pelmora"_s);
    EXPECT_TRUE(find<QWidget>(window, u"Frame_Manutencao"_s)->isVisible());
    EXPECT_FALSE(panel(window)->isVisible());

    // The second press tells showing from toggling: a toggle would hide the panel again.
    for (int press = 0; press < 2; ++press) {
        testing_support::click(window, u"cmd_NOVO"_s);
        QApplication::processEvents();
        EXPECT_TRUE(panel(window)->isVisible()) << "press " << press;
    }
    auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    ASSERT_NE(frame, nullptr);
    // Measured after the panel is shown, when the window needs the most room; its frame must still
    // fit the visible part of the area.
    EXPECT_LE(frame->width(), m_area.viewport()->width());
    EXPECT_LE(frame->height(), m_area.viewport()->height());
    for (auto* box : panel(window)->findChildren<QLineEdit*>()) {
        // An editable combo box holds a line edit of its own, which is not a field of the sheet.
        if (qobject_cast<QComboBox*>(box->parentWidget()))
            continue;
        // A box's position is relative to its own parent, so it is mapped to window coordinates
        // first. The whole box must fit: one 100 wide at x 1300 ends at 1399 and would fail in a
        // window 1350 wide.
        const QRect shown(box->mapTo(window, QPoint(0, 0)), box->size());
        EXPECT_TRUE(window->rect().contains(shown)) << box->accessibleName().toStdString() << " lies inside the window";
    }
}

TEST_F(PelmoraWindowTest, TheDataSheetHasItsNineRowsOfLabelsAndItsEmptyLists)
{
    QWidget* window = openFromMenu();
    QStringList labels;
    // findChildren also returns hidden widgets, so the sheet is read without pressing cmd_NOVO.
    for (const QLabel* label : panel(window)->findChildren<QLabel*>())
        labels << label->text();
    // Whole texts are matched, case and accents included, so even the double space in "Equipamento
    // /  Linha" counts.
    for (const QString& expected :
        {u"Cliente"_s, u"Local Instalação"_s, u"ID QR CODE"_s, u"Fluído"_s, u"OS / OV"_s, u"Tipo da Vávula"_s, u"Config. Operação"_s,
            u"Sentido Fluxo"_s, u"Classe de Vazamento"_s, u"Tipo de Gaiola"_s, u"Ação do Ar"_s, u"Modelo de Falha"_s, u"Taxa Mola"_s,
            u"Ajuste Mola Min"_s, u"Pressão Sinal Max"_s, u"Alimentação Min"_s, u"Probalidade Falha"_s, u"Fator Manutenção"_s,
            u"Equipamento /  Linha"_s, u"Pessã Ajuste"_s, u"Vazão"_s})
        EXPECT_TRUE(labels.contains(expected)) << expected.toStdString();
    // This label appears twice, which contains() could not tell from once.
    EXPECT_EQ(labels.count(u"Área Ef Diafragma"_s), 2);
    // One term for each row of the sheet, 67 labels in all; a label added or removed anywhere
    // changes the sum.
    EXPECT_EQ(labels.size(), 4 + 8 + 9 + 9 + 7 + 8 + 8 + 5 + 9);

    const auto lists = panel(window)->findChildren<platform::ComboBox*>();
    EXPECT_EQ(lists.size(), 3 + 4 + 5 + 1 + 3 + 1);
    for (const platform::ComboBox* list : lists)
        EXPECT_EQ(list->count(), 0);

    auto* tabs = find<QTabWidget>(window, u"SSTab1"_s);
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), u"Documentos (PDF)"_s);
    EXPECT_EQ(tabs->tabText(1), u"Imagens (JPG)"_s);
    EXPECT_EQ(find<platform::ListView>(window, u"lstv_Manutencoes"_s)->listModel()->columnCount(), 8);
    EXPECT_EQ(find<platform::ListView>(window, u"Lstv_Documentos"_s)->listModel()->columnCount(), 5);
    EXPECT_EQ(find<platform::ListView>(window, u"Lstv_Imagens"_s)->listModel()->columnCount(), 4);
}

TEST_F(PelmoraWindowTest, EveryOtherControlChangesNothingAndNoDatabaseIsTouched)
{
    // Stops the test if a session is already set, since the same check at the end would then prove
    // nothing.
    ASSERT_FALSE(common::hasCurrentSession()) << "the mock-up runs with no database at all";
    QWidget* window = openFromMenu();
    testing_support::click(window, u"cmd_NOVO"_s);
    QApplication::processEvents();

    auto* tabs = find<QTabWidget>(window, u"SSTab1"_s);
    // Buttons on the tab that is not showing are not visible and would be skipped, so the round is
    // repeated for each tab.
    for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        QApplication::processEvents();
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            // Tested just before each click, because an earlier click may have changed what is
            // shown or enabled.
            if (button->isVisible() && button->isEnabled())
                button->click();
        }
        QApplication::processEvents();
    }
    EXPECT_TRUE(panel(window)->isVisible()) << "VOLTAR leaves the data sheet shown";
    EXPECT_TRUE(m_dialogs->messages().empty());
    EXPECT_TRUE(m_dialogs->openRequests().empty());
    EXPECT_EQ(m_area.subWindowList().size(), 1) << "no other window opened";
    EXPECT_FALSE(common::hasCurrentSession());
}

} // namespace
