/*
 * Compares action icons by the pixels they draw and checks the buttons built around them. Icons
 * are turned into images of one size and format, which are then compared with each other, with the
 * style's stock icons and with the icon on a finished button. Drawing them and asking for the
 * style need a running QApplication.
 */
#include "platform/widgets/ActionButton.h"

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QStyle>
#include <QWidget>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Written out by hand: an action added to the enumeration is tested for a picture of its own only
// once it is listed here.
const std::vector<ButtonAction> kActions {ButtonAction::Add,     ButtonAction::Delete, ButtonAction::Save,
                                          ButtonAction::Confirm, ButtonAction::Back,   ButtonAction::Close,
                                          ButtonAction::Cancel,  ButtonAction::Refresh, ButtonAction::Print,
                                          ButtonAction::Search,  ButtonAction::Edit,   ButtonAction::Open,
                                          ButtonAction::Download, ButtonAction::Enter};

// QIcon has no comparison by content, so icons are compared as images; the fixed format keeps
// differences of storage from counting as differences of picture.
QImage picture(const QIcon& icon)
{
    return icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

TEST(ActionButton, EveryActionHasAPictureOfItsOwn)
{
    std::vector<QImage> pictures;
    for (const ButtonAction action : kActions) {
        const QIcon icon = actionIcon(action);
        ASSERT_FALSE(icon.isNull()) << int(action);
        pictures.push_back(picture(icon));
    }
    // Starting b after a compares each pair once, 91 pairs for 14 actions. The numbers in the
    // message are positions in kActions.
    for (std::size_t a = 0; a < pictures.size(); ++a)
        for (std::size_t b = a + 1; b < pictures.size(); ++b)
            EXPECT_NE(pictures[a], pictures[b]) << "actions " << a << " and " << b << " look alike";
}

TEST(ActionButton, AddAndPrintShowNeitherABlankPageNorAFolder)
{
    QStyle* style = QApplication::style();
    for (const ButtonAction action : {ButtonAction::Add, ButtonAction::Print}) {
        const QImage shown = picture(actionIcon(action));
        EXPECT_NE(shown, picture(style->standardIcon(QStyle::SP_FileIcon))) << int(action);
        EXPECT_NE(shown, picture(style->standardIcon(QStyle::SP_FileDialogNewFolder))) << int(action);
        EXPECT_NE(shown, picture(style->standardIcon(QStyle::SP_DirIcon))) << int(action);
    }
}

TEST(ActionButton, IsFoundByNameAndShowsItsCaptionAsTooltipOrText)
{
    // The window is the parent of both buttons and deletes them when the test ends.
    QWidget window;
    QPushButton* picture = makeActionButton(&window, QStringLiteral("cmd_Imprimir"), ButtonAction::Print,
                                            QStringLiteral("IMPRIMIR FICHA TÉCNICA"));
    QPushButton* worded = makeActionButton(&window, QStringLiteral("cmd_SalvarContato"), ButtonAction::Confirm,
                                           QStringLiteral("CONFIRMAR"), ButtonText::Shown);
    EXPECT_EQ(window.findChild<QPushButton*>(QStringLiteral("cmd_Imprimir")), picture);
    EXPECT_EQ(picture->toolTip(), QStringLiteral("IMPRIMIR FICHA TÉCNICA"));
    EXPECT_TRUE(picture->text().isEmpty());
    EXPECT_EQ(window.findChild<QPushButton*>(QStringLiteral("cmd_SalvarContato")), worded);
    EXPECT_EQ(worded->text(), QStringLiteral("CONFIRMAR"));
    EXPECT_EQ(worded->toolTip(), QStringLiteral("CONFIRMAR"));
    // The local button named picture hides the function, hence the leading colons.
    EXPECT_EQ(::picture(worded->icon()), ::picture(actionIcon(ButtonAction::Confirm)));
}
