// A document's line stored with its own CONFIRMAR never drops what the clerk changed in the
// document's header and did not store: the header still shows it, leaving still asks over it
// (No keeps it, Yes leaves with nothing of it stored), and the header's own CONFIRMAR stores it
// as shown.
#include "ScreensDocuments.h"
#include "ScreensFixture.h"
#include "StoredRow.h"
#include "WindowDriver.h"

#include "platform/data/Database.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ScriptedDialogs.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWindow>

namespace {

using namespace Qt::StringLiterals;
using platform::DialogAnswer;
using testing_support::Screens;

const QString kLeaving = u"Deseja sair sem salvar?"_s;
// The same spelling serves as the stored Tipo_Frete value and as the combo's shown text, so one
// constant can check both sides.
const QString kFob = u"FOB - por conta do Cliente"_s;
const QString kCif = u"CIF - por conta do Fornecedor"_s;

// A product for sale, with its unit and NCM, as the order's item entry lists it.
qint64 productForSale(platform::Database& db)
{
    // Unit and NCM go in first because the ITEM row below refers to them by id.
    const qint64 unit = db.insert(u"UNIDADES"_s, u"ID_Unidade"_s, { { u"Unidade"_s, u"CX"_s }, { u"EXCLUIDO"_s, false } });
    const qint64 ncm = db.insert(u"NCM"_s, u"ID_NCM"_s, { { u"NCM"_s, u"84821010"_s }, { u"EXCLUIDO"_s, false } });
    // Reuses a VENDA purpose that is already stored; a null result means there is none, and only
    // then is one inserted.
    QVariant purpose = db.scalar(u"SELECT ID_FINALIDADE_PROD FROM FINALIDADE_PRODUTO WHERE Finalidade_Produto = ?"_s, { u"VENDA"_s });
    if (purpose.isNull())
        purpose = db.insert(u"FINALIDADE_PRODUTO"_s, u"ID_FINALIDADE_PROD"_s, { { u"Finalidade_Produto"_s, u"VENDA"_s } });
    return db.insert(u"ITEM"_s, u"ID_ITEM"_s,
        { { u"DESCRI_EXT_ITEM"_s, u"ROLAMENTO LSK"_s }, { u"COD_EXT_ITEM"_s, u"R-6204"_s }, { u"DESCRI_INT_ITEM"_s, u"ROLAMENTO LSK"_s },
            { u"COD_INT_ITEM"_s, u"R-6204"_s }, { u"ID_Unidade"_s, unit }, { u"ID_NCM"_s, ncm }, { u"ID_FINALIDADE_PROD"_s, purpose },
            { u"EXCLUIDO"_s, false } });
}

// The window sits in a QMdiSubWindow, which has the title bar, so the click goes to the parent
// frame and not to the window itself.
void closeLineByTitleBar(QWidget* window)
{
    auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    // Ends just this helper when the frame is missing; the calling test goes on with the failure
    // recorded.
    ASSERT_NE(frame, nullptr);
    QTest::mouseMove(frame->window()->windowHandle(), frame->mapTo(frame->window(), frame->rect().center()));
    testing_support::clickTitleBarClose(frame);
}

// Starts each test from one stored order with freight FOB and no items, so that CIF on screen and
// FOB in the table can be told apart.
class SalesOrderLine : public Screens {
protected:
    void SetUp() override
    {
        Screens::SetUp();
        platform::Database& db = m_run.db();
        static_cast<void>(productForSale(db));
        const qint64 customer = db.insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s,
            { { u"RazaoSocial"_s, u"Teta Metais Ltda"_s }, { u"Fantasia"_s, u"Teta"_s }, { u"Tipo_Cliente"_s, true } });
        m_order = db.insert(u"PEDIDO_VENDA"_s, u"ID_PEDIDO_VENDA"_s,
            { { u"ID_EMPRESA"_s, m_run.session().login.ID_EMPRESA_LOGADA }, { u"ID_ENTIDADE"_s, customer },
                { u"Data_Pedido"_s, m_run.session().DATA_SERVIDOR }, { u"Tipo_Frete"_s, kFob }, { u"EXCLUIDO"_s, false } });
    }

    // Asks the database and not the combo, so it tells what was stored whatever the screen shows.
    [[nodiscard]] QString storedFreight() { return m_run.db().scalar(u"SELECT Tipo_Frete FROM PEDIDO_VENDA WHERE ID_PEDIDO_VENDA = ?"_s, { m_order }).toString(); }
    [[nodiscard]] qint64 storedItems()
    {
        return m_run.db().scalar(u"SELECT COUNT(*) FROM PEDIDO_VENDA_ITENS WHERE ID_PEDIDO_VENDA = ?"_s, { m_order }).toLongLong();
    }

    // The order opened from the list, its freight chosen CIF through the combo's list, then an
    // item added and stored with the entry's CONFIRMAR.
    QPointer<QWidget> freightChangedThenAnItemStored()
    {
        // A QPointer turns null when the window is deleted, which lets callers test for a closed
        // window without touching a dead one.
        QPointer<QWidget> window = open(u"Form_PedidoVendas"_s);
        EXPECT_FALSE(window.isNull());
        // Returns null with a failure recorded, since gtest's ASSERT macros cannot be used in a
        // function that returns a value; callers assert on the result.
        if (window.isNull() || !testing_support::openListed(window, u"ListV_Pedido"_s, m_order)) {
            ADD_FAILURE() << "the order is not listed";
            return nullptr;
        }
        auto* freight = testing_support::find<platform::ComboBox>(window, u"cbo_TipoFrete"_s);
        EXPECT_EQ(freight->currentText(), kFob);
        testing_support::pickFromList(freight, kCif);
        EXPECT_EQ(freight->currentText(), kCif);
        // Taken before the item is entered, so the check after saving is a difference: 0 items
        // before, 1 after.
        const qint64 items = storedItems();
        testing_support::click(window, u"cmd_AdicionarItens"_s);
        testing_support::pickFromList(testing_support::find<platform::ComboBox>(window, u"cbo_Produtos"_s), u"ROLAMENTO LSK"_s);
        testing_support::typeInto(window, u"txt_Quantidade"_s, u"4"_s);
        testing_support::typeInto(window, u"txt_ValorUnitario"_s, u"12,50"_s);
        {
            // Kept in its own block so that it is gone before the callers set up theirs.
            testing_support::QuestionsOnScreen saving;
            testing_support::click(window, u"cmd_SalvarItem"_s);
            QApplication::processEvents();
            EXPECT_FALSE(testing_support::messageTexts(*saving).contains(kLeaving));
        }
        // The three checks separate the row from the header: one more item, freight still FOB in
        // the table, still CIF in the combo.
        EXPECT_EQ(storedItems(), items + 1) << "the item was not stored";
        EXPECT_EQ(storedFreight(), kFob) << "the item's save stored the header";
        EXPECT_EQ(freight->currentText(), kCif) << "the item's save dropped the header's change";
        return window;
    }

    qint64 m_order = 0;
};

TEST_F(SalesOrderLine, TheHeadersUnsavedChangeStillAsksOnEveryWayOutAndYesStoresNothingOfIt)
{
    QPointer<QWidget> window = freightChangedThenAnItemStored();
    ASSERT_FALSE(window.isNull());
    auto* freight = testing_support::find<platform::ComboBox>(window, u"cbo_TipoFrete"_s);
    // The emptied entry closes without a question; the order's own VOLTAR shows again.
    testing_support::click(window, u"cmd_FecharAdicionarItem"_s);
    // The snapshot is taken after the item is stored, so the item belongs to the expected state
    // and a later difference comes from leaving.
    const QStringList stored = testing_support::everyStoredRow(m_run.db());
    const std::pair<const char*, std::function<void()>> ways[] = {
        { "the title bar's ✕", [&] { closeLineByTitleBar(window); } },
        { "Esc", [&] { testing_support::pressEscape(window); } },
        { "the order's VOLTAR", [&] { testing_support::click(window, u"cmd_fechar_registro"_s); } },
    };
    // Answering No has to leave the window and its change as they were, so each way out starts
    // from the same state.
    for (const auto& [how, leave] : ways) {
        SCOPED_TRACE(how);
        testing_support::QuestionsOnScreen questions;
        // Set before leaving, because the question comes up while leave() runs.
        questions->answerMessage(DialogAnswer::No);
        leave();
        QApplication::processEvents();
        // Exactly one: 0 means the change could be lost silently, 2 that the question was asked
        // again.
        EXPECT_EQ(testing_support::messageTexts(*questions).count(kLeaving), 1) << "left the header's change without asking";
        // Stops here if the window was deleted, as the lines below reach into it and its combo.
        ASSERT_FALSE(window.isNull());
        EXPECT_TRUE(window->isVisible() && freight->isVisible()) << "closed on No";
        EXPECT_EQ(freight->currentText(), kCif) << "the change went on No";
    }
    testing_support::QuestionsOnScreen questions;
    questions->answerMessage(DialogAnswer::Yes);
    closeLineByTitleBar(window);
    QApplication::processEvents();
    EXPECT_EQ(testing_support::messageTexts(*questions).count(kLeaving), 1);
    // Closing may delete the window or merely hide it; either counts as closed.
    EXPECT_TRUE(window.isNull() || !window->isVisible()) << "stayed open on Yes";
    EXPECT_EQ(testing_support::everyStoredRow(m_run.db()), stored) << "Yes stored something";
    EXPECT_EQ(storedFreight(), kFob);
}

TEST_F(SalesOrderLine, TheHeadersOwnConfirmarThenStoresItAsShown)
{
    QPointer<QWidget> window = freightChangedThenAnItemStored();
    ASSERT_FALSE(window.isNull());
    testing_support::click(window, u"cmd_FecharAdicionarItem"_s);
    {
        testing_support::QuestionsOnScreen saving;
        testing_support::click(window, u"cmd_SalvarPedidoVendas"_s);
        QApplication::processEvents();
        EXPECT_TRUE(testing_support::messageTexts(*saving).contains(u"Salvo com Sucesso"_s)) << testing_support::messageTexts(*saving).join(u" | "_s).toStdString();
    }
    EXPECT_EQ(storedFreight(), kCif);
    testing_support::QuestionsOnScreen questions;
    closeLineByTitleBar(window);
    QApplication::processEvents();
    // With the header stored nothing is left to ask about, so not a single message may appear.
    EXPECT_TRUE(testing_support::messageTexts(*questions).isEmpty()) << "asked over what is stored";
    EXPECT_TRUE(window.isNull() || !window->isVisible());
}

} // namespace
