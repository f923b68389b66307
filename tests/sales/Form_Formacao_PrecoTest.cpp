// The sale-price formation window driven as a user would, on both engines.
#include "TestSession.h"
#include "WindowDriver.h"

#include "platform/data/Database.h"
#include "platform/text/NumberFormat.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/ScopedDialogs.h"
#include "sales/ui/Form_Formacao_Preco.h"

#include <QApplication>
#include <QTest>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testing_support::click;
using testing_support::clickRow;
using testing_support::column;
using testing_support::doubleClickRow;
using testing_support::find;
using testing_support::messageTexts;

namespace {

// Members are destroyed in reverse order: the area and its windows go first, while the scripted
// dialogs and the database are still there.
class PriceFormationWindowTest : public ::testing::Test {
protected:
    PriceFormationWindowTest()
    {
        m_session.session().login.USUARIO_LOGADO = u"demo"_s;
        m_area.resize(1400, 900);
        m_area.show();
    }

    platform::Database& db() { return m_session.db(); }

    // Numbers are parsed from their comma form, so "150,5" becomes 150.5, and are bound as the
    // parsed type and not as a double. Each item gets the same cost of 100 and markup of 30, which
    // the price panel starts from.
    qint64 item(const QString& code, const QString& internal, const QString& external, bool deleted = false)
    {
        return db().insert(u"ITEM"_s, u"ID_ITEM"_s,
                           { { u"COD_INT_ITEM"_s, code }, { u"DESCRI_INT_ITEM"_s, internal }, { u"DESCRI_EXT_ITEM"_s, external },
                             { u"PRECO_ESTRUTURA"_s, QVariant::fromValue(*platform::parseNumber(u"100"_s)) },
                             { u"VALOR_VENDA"_s, QVariant::fromValue(*platform::parseNumber(u"150,5"_s)) },
                             { u"MARKUP"_s, QVariant::fromValue(*platform::parseNumber(u"30"_s)) }, { u"EXCLUIDO"_s, deleted } });
    }

    sales::Form_Formacao_Preco* open()
    {
        auto* window = new sales::Form_Formacao_Preco;
        QMdiSubWindow* frame = m_area.addSubWindow(window);
        frame->show();
        QApplication::processEvents();
        return window;
    }

    static QLineEdit* box(QWidget* window, const QString& name) { return find<QLineEdit>(window, name); }
    // Types into a box and leaves it, as the user moving on to the next one.
    static void enter(QWidget* window, const QString& name, const QString& text)
    {
        QLineEdit* edit = box(window, name);
        // Focus events are delivered to an active window, so it is activated and waited for first.
        // setText() alone does not finish an edit: the Tab key does, by taking the focus out of
        // the box.
        QApplication::setActiveWindow(edit->window());
        EXPECT_TRUE(QTest::qWaitForWindowActive(edit->window()));
        edit->setFocus();
        edit->setText(text);
        QTest::keyClick(edit, Qt::Key_Tab);
    }
    static platform::ListView* items(QWidget* window) { return find<platform::ListView>(window, u"lstv_Item"_s); }

    testing_support::TestSession m_session;
    platform::ScopedDialogs m_dialogs;
    QMdiArea m_area;
};

TEST_F(PriceFormationWindowTest, BrowserListsSearchesAndCounts)
{
    // Forty items plus two live screws make 42; the deleted PAR-9 must not count.
    for (int i = 0; i < 40; ++i)
        item(u"I%1"_s.arg(i, 2, 10, QChar(u'0')), u"item %1"_s.arg(i), u"ITEM"_s);
    item(u"PAR-2"_s, u"parafuso b"_s, u"ZZ"_s);
    item(u"PAR-1"_s, u"parafuso c"_s, u"AA"_s);
    item(u"PAR-9"_s, u"parafuso a"_s, u"BB"_s, true);
    auto* window = open();
    EXPECT_TRUE(window->windowTitle().startsWith(u"Formação de Preços de Venda"_s));
    EXPECT_TRUE(window->windowTitle().contains(u"EM DESENVOLVIMENTO"_s));
    // The list stops at its starting limit of 32 rows, while the total beside it counts the 42
    // live items.
    EXPECT_EQ(items(window)->rowCount(), 32);
    EXPECT_EQ(box(window, u"txt_tt_Registros"_s)->text(), u"42"_s);
    EXPECT_EQ(items(window)->listModel()->text(0, 3), u"100,00"_s);
    EXPECT_EQ(items(window)->listModel()->text(0, 4), u"150,50"_s);
    EXPECT_FALSE(find<QWidget>(window, u"frame_Precos"_s)->isVisible());

    // A limit of zero or one that is no number means no limit, so the whole 42 are listed.
    for (const QString& limit : { u"0"_s, u"abc"_s }) {
        box(window, u"txt_QtdeListV"_s)->setText(limit);
        click(window, u"cmd_atualizar"_s);
        EXPECT_EQ(items(window)->rowCount(), 42) << limit.toStdString();
    }

    // The apostrophe is dropped as it is typed, leaving "pa". PAR-9 would match that text too but
    // is deleted.
    testing_support::typeKeys(box(window, u"txt_PesquisaItem"_s), u"p'a"_s);
    EXPECT_EQ(box(window, u"txt_PesquisaItem"_s)->text(), u"pa"_s);
    // AA (PAR-1) comes before ZZ (PAR-2) here; by internal description "parafuso b" (PAR-2) comes
    // before "parafuso c" (PAR-1), so the same two rows swap.
    EXPECT_EQ(column(items(window), 1), (QStringList { u"PAR-1"_s, u"PAR-2"_s })); // external description order
    find<QRadioButton>(window, u"opt_DescricaoInterna"_s)->click();
    EXPECT_EQ(column(items(window), 1), (QStringList { u"PAR-2"_s, u"PAR-1"_s })); // internal description order
    EXPECT_EQ(box(window, u"txt_tt_Registros"_s)->text(), u"42"_s);
}

TEST_F(PriceFormationWindowTest, PanelWorksOutTheExampleAndRefusesPercentagesOfAHundred)
{
    const qint64 id = item(u"PAR-1"_s, u"parafuso"_s, u"PARAFUSO"_s);
    auto* window = open();
    clickRow(items(window), 0);
    // One click chooses the item, and the double click that follows opens its prices.
    EXPECT_EQ(window->chosenItem(), id);
    doubleClickRow(items(window), 0);
    EXPECT_TRUE(find<QWidget>(window, u"frame_Precos"_s)->isVisible());
    EXPECT_EQ(find<QLabel>(window, u"lbl_Cod_Descr"_s)->text(), u"Código : PAR-1 | Descrição : parafuso"_s);
    EXPECT_EQ(find<platform::ListView>(window, u"Lstv_Precos_Item"_s)->rowCount(), 0);
    click(window, u"cmd_Novo_Preco_Item"_s);
    EXPECT_TRUE(find<QWidget>(window, u"frame_AdicionandoLista"_s)->isVisible());
    // The entry starts from the item's PRECO_ESTRUTURA and MARKUP.
    EXPECT_EQ(box(window, u"txt_CustoUnitario"_s)->text(), u"100,00"_s);
    EXPECT_EQ(box(window, u"txt_PercenteMarkup"_s)->text(), u"30"_s);

    // The weights give 2,5 + 0,5 = 3, and 3 × 1,20 = 3,60 of freight, so the base is 103,60. On
    // it, 14% gives 14,50, 2,1% gives 2,18 and 9,65% gives 10,00 (in Text1); 10% of 103,60 + 14,50
    // gives 11,81.
    const std::pair<const char16_t*, const char16_t*> typed[] = {
        { u"txt_PesoUnitario", u"2,5" }, { u"txt_ValorFreteKG", u"1,20" }, { u"txt_Peso_Embalagem", u"0,5" },
        { u"txt_PercentII", u"14" }, { u"txt_IPI", u"10" }, { u"txt_ICMS", u"18" }, { u"txt_PercentPIS", u"2,1" },
        { u"txt_PercentCofins", u"9,65" }, { u"txt_ValorFreteEntrega", u"8,00" }, { u"txt_TaxaLiberacao", u"5,00" },
        { u"txt_PercenNF", u"6" }, { u"txt_Comissao", u"4" },
    };
    for (const auto& [name, text] : typed)
        enter(window, QString::fromUtf16(name), QString::fromUtf16(text));
    // Those amounts and the 5,00 fee add up to 147,09; txt_ValorICMS is 18% of 147,09 / 0,82, or
    // 32,29. With 8,00 for delivery the cost is 187,38. Then 187,38 × 1,30 = 243,59, 243,59 / (1 -
    // 0,06 - 0,04) = 270,66 and 270,66 / 0,82 = 330,07. Rounding at each step matters: carried
    // unrounded, the cost would show as 187,37.
    const std::pair<const char16_t*, const char16_t*> shown[] = {
        { u"txt_Peso_Total", u"3" }, { u"txt_ValorFrente", u"3,60" }, { u"txt_ValorII", u"14,50" }, { u"txt_ValorIPI", u"11,81" },
        { u"txt_ValorPisCofins", u"2,18" }, { u"Text1", u"10,00" }, { u"txt_ValorICMS", u"32,29" }, { u"txt_CustoTTSemNF", u"187,38" },
        { u"txt_ValorComMarkUp", u"243,59" }, { u"txt_ValorComNF", u"270,66" }, { u"txt_ValorVendaComICMS", u"330,07" },
    };
    for (const auto& [name, text] : shown)
        EXPECT_EQ(box(window, QString::fromUtf16(name))->text(), QString::fromUtf16(text)) << QString::fromUtf16(name).toStdString();
    EXPECT_TRUE(messageTexts(m_dialogs).isEmpty());

    // 60 + 40 makes 100%, which would leave a divisor of zero. The two prices that depend on it
    // are emptied, while the markup price, worked out before it, keeps its value.
    enter(window, u"txt_PercenNF"_s, u"60"_s);
    enter(window, u"txt_Comissao"_s, u"40"_s);
    EXPECT_EQ(messageTexts(m_dialogs).back(), u"A soma dos percentuais deve ser menor que 100%."_s);
    EXPECT_EQ(box(window, u"txt_ValorComNF"_s)->text(), QString());
    EXPECT_EQ(box(window, u"txt_ValorVendaComICMS"_s)->text(), QString());
    EXPECT_EQ(box(window, u"txt_ValorComMarkUp"_s)->text(), u"243,59"_s);

    click(window, u"cmd_SalvarListaProduto"_s);
    // The item's PRECO_ESTRUTURA is still 100 after the click.
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM ITEM WHERE PRECO_ESTRUTURA <> 100"_s).toLongLong(), 0);
    // The panels close from the inside out: first the entry, then the item's prices, which brings
    // the item list back.
    click(window, u"cmd_FECHAR"_s);
    EXPECT_FALSE(find<QWidget>(window, u"frame_AdicionandoLista"_s)->isVisible());
    click(window, u"cmd_Fechar_Precos"_s);
    EXPECT_FALSE(find<QWidget>(window, u"frame_Precos"_s)->isVisible());
    EXPECT_TRUE(find<QWidget>(window, u"Frame_ItemList"_s)->isVisible());
}

} // namespace
