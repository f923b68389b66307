#include "ItemWindowSupport.h"
#include "TestSession.h"

#include "items/ui/Form_ITENS_PESQUISA.h"
#include "items/ui/ItemSearchCallbacks.h"
#include "items/ui/ItemWindows.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/ScopedDialogs.h"
#include "shell/ui/SearchWindowRegistry.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using namespace items_test;

class ItemSearch : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const auto& [id, descricao, codigo] : {std::tuple{5, "ARRUELA", "A-5"}, std::tuple{12, "PARAFUSO", "P-12"},
                 std::tuple{120, "PORCA", "P-120"}, std::tuple{212, "EIXO", "E-212"}, std::tuple{1234, "BUCHA", "B-1234"}}) {
            run.db().insert(u"ITEM"_s, u"ID_ITEM"_s,
                {{u"ID_ITEM"_s, id}, {u"DESCRI_EXT_ITEM"_s, QString::fromUtf8(descricao)},
                    {u"COD_EXT_ITEM"_s, QString::fromUtf8(codigo)}, {u"EXCLUIDO"_s, false}});
        }
        run.db().insert(u"ITEM"_s, u"ID_ITEM"_s, {{u"ID_ITEM"_s, 123}, {u"DESCRI_EXT_ITEM"_s, u"EXCLUIDO"_s}, {u"EXCLUIDO"_s, true}});
    }

    testing_support::TestSession run;
    platform::ScopedDialogs dialogs;
};

TEST_F(ItemSearch, IdentifierPrefixFollowsEveryKeystroke)
{
    items::ItemSearchCallbacks callbacks;
    items::Form_ITENS_PESQUISA search(callbacks);
    search.CARREGA_LISTVIEW_ITENS();
    auto* list = find<platform::ListView>(&search, u"lstv_ITENS_Pesquisa"_s);
    // The login-time list: live items by commercial description.
    EXPECT_EQ(keys(list), (QList<qint64>{5, 1234, 212, 12, 120}));

    type(find<QLineEdit>(&search, u"txt_pesquisaentidade"_s), u"1"_s);
    EXPECT_EQ(keys(list), (QList<qint64>{12, 120, 1234}));
    type(find<QLineEdit>(&search, u"txt_pesquisaentidade"_s), u"2"_s);
    EXPECT_EQ(keys(list), (QList<qint64>{12, 120, 1234}));
}

TEST_F(ItemSearch, DescriptionSearchWaitsForTheButtonAndMatchesInside)
{
    items::ItemSearchCallbacks callbacks;
    items::Form_ITENS_PESQUISA search(callbacks);
    search.CARREGA_LISTVIEW_ITENS();
    auto* list = find<platform::ListView>(&search, u"lstv_ITENS_Pesquisa"_s);
    find<QRadioButton>(&search, u"opt_Descricao"_s)->setChecked(true);
    // A typed apostrophe stays in the box until the search runs.
    type(find<QLineEdit>(&search, u"txt_pesquisaentidade"_s), u"r'c"_s);
    EXPECT_EQ(find<QLineEdit>(&search, u"txt_pesquisaentidade"_s)->text(), u"r'c"_s);
    EXPECT_EQ(list->rowCount(), 5);
    click(&search, u"cmd_atualizar_list"_s);
    // The apostrophe is dropped from the box; "rc" is found inside "PORCA", without case.
    EXPECT_EQ(find<QLineEdit>(&search, u"txt_pesquisaentidade"_s)->text(), u"rc"_s);
    EXPECT_EQ(keys(list), (QList<qint64>{120}));
}

TEST_F(ItemSearch, PickCallsTheOpenerNamedInTheTagAndHides)
{
    items::ItemSearchCallbacks callbacks;
    QList<qint64> faturamento;
    QList<qint64> recebimento;
    callbacks.registerReceiver(u"Form_FATURAMENTO"_s, [&](qint64 id) { faturamento << id; });
    callbacks.registerReceiver(u"Form_RecebimentoMaterial"_s, [&](qint64 id) { recebimento << id; });
    items::Form_ITENS_PESQUISA search(callbacks);
    search.CARREGA_LISTVIEW_ITENS();
    auto* list = find<platform::ListView>(&search, u"lstv_ITENS_Pesquisa"_s);
    type(find<QLineEdit>(&search, u"txt_pesquisaentidade"_s), u"12"_s);

    callbacks.FORM_CHAMADOR_BUSCA_ITEM = u"Form_FATURAMENTO"_s;
    search.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&search));
    doubleClickRow(list, 1);
    EXPECT_EQ(faturamento, (QList<qint64>{120}));
    EXPECT_TRUE(recebimento.isEmpty());
    EXPECT_EQ(callbacks.ID_BUSCA_ITEM, 120);
    EXPECT_FALSE(search.isVisible());

    // A second opener with its own tag gets its own picks.
    callbacks.FORM_CHAMADOR_BUSCA_ITEM = u"Form_RecebimentoMaterial"_s;
    search.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&search));
    doubleClickRow(list, 2);
    EXPECT_EQ(recebimento, (QList<qint64>{1234}));
    EXPECT_EQ(faturamento.size(), 1);

    // A tag nobody registered hands nothing over, and the search still hides.
    callbacks.FORM_CHAMADOR_BUSCA_ITEM = u"form_faturamento"_s;
    search.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&search));
    doubleClickRow(list, 0);
    EXPECT_EQ(faturamento.size(), 1);
    EXPECT_EQ(recebimento.size(), 1);
    EXPECT_FALSE(search.isVisible());
}

TEST_F(ItemSearch, PreloadedAtLoginShownByOpenerAndEscOnlyHides)
{
    shell::SearchWindowRegistry& registry = shell::searchWindowRegistry();
    items::registerSearchWindows(registry);
    QWidget mainWindow;
    registry.preload(&mainWindow);
    auto* search = registry.instance(u"Form_ITENS_PESQUISA"_s, &mainWindow);
    ASSERT_NE(search, nullptr);
    EXPECT_FALSE(search->isVisible());
    auto* list = find<platform::ListView>(search, u"lstv_ITENS_Pesquisa"_s);
    EXPECT_EQ(list->rowCount(), 5);

    QWidget opener(&mainWindow);
    qint64 received = 0;
    items::itemSearchCallbacks().registerReceiver(u"Form_FATURAMENTO"_s, [&](qint64 id) { received = id; });
    ASSERT_EQ(items::openItemSearch(u"Form_FATURAMENTO"_s, &opener), search);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(search));
    auto* box = find<QLineEdit>(search, u"txt_pesquisaentidade"_s);
    type(box, u"12"_s);
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_FALSE(search->isVisible());

    // Shown again: the same text and list, and a pick still reaches the opener.
    ASSERT_EQ(items::openItemSearch(u"Form_FATURAMENTO"_s, &opener), search);
    EXPECT_EQ(box->text(), u"12"_s);
    EXPECT_EQ(keys(list), (QList<qint64>{12, 120, 1234}));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(search));
    doubleClickRow(list, 0);
    EXPECT_EQ(received, 12);
    EXPECT_FALSE(search->isVisible());
    EXPECT_EQ(find<QLineEdit>(search, u"txt_tt_Registros"_s)->text(), u"5"_s);
    items::itemSearchCallbacks().removeReceiver(u"Form_FATURAMENTO"_s);
}

} // namespace
