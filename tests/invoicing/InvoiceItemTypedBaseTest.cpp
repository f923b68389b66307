// A base or a tax the clerk types into an invoice item stays through the boxes of the tax chain
// passed on the way to SALVAR ITEM (a click into another box, Enter) and through a changed rate
// it is not worked out from, and the save stores what the entry shows; a changed quantity or
// price still works the bases out again. Driven in the main window's area with real clicks and
// keys, on an item of the customer's order (2 × 12,50, ICMS 18 %, IPI 10 %, PIS 1,65 %), the
// invoice's operation chosen on its header.
#include "InvoiceTypedFiguresFixture.h"

#include <functional>
#include <string>

using namespace Qt::StringLiterals;
using namespace invoice_money;
using testing_support::find;

namespace {

// The ICMS base, the PIS base or the ICMS typed, then another box of the chain passed on the
// way to SALVAR ITEM: the typed figure and the tax on it are stored, the rest as the line gives
// (a final consumer's ICMS base typed as well: leaving it works its tax out, not the base again).
TEST_F(InvoiceItemTypedBase, TheTypedFigureAndItsTaxAreStoredAfterPassingThroughTheChain)
{
    const struct {
        const char* operation;
        const char* box;
        const char* typed;
        Stored stored[4];
    } typings[] = {
        { kNormal, "txt_BaseCalcICMSItem", "20",
            { { "VALOR_BC_ICMS", "20" }, { "VALOR_ICMS", "3.60" }, { "VALOR_BC_PIS", "21.40" }, { "VALOR_PIS", "0.35" } } },
        { kNormal, "txt_BC_PIS_Item", "100",
            { { "VALOR_BC_ICMS", "25" }, { "VALOR_ICMS", "4.50" }, { "VALOR_BC_PIS", "100" }, { "VALOR_PIS", "1.65" } } },
        { kNormal, "txt_ValICMSItem", "5,00",
            { { "VALOR_BC_ICMS", "25" }, { "VALOR_ICMS", "5" }, { "VALOR_BC_PIS", "20" }, { "VALOR_PIS", "0.33" } } },
        { kFinalConsumer, "txt_BaseCalcICMSItem", "80",
            { { "VALOR_BC_ICMS", "80" }, { "VALOR_ICMS", "14.40" }, { "VALOR_BC_PIS", "10.60" }, { "VALOR_PIS", "0.17" } } },
    };
    const struct {
        const char* how;
        std::function<void()> passOn;
    } ways[] = {
        { "a click into Valor Seguro", [this] { clickInto(u"txt_ValorSeguroItem"_s); } },
        { "Enter", [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); } },
        { "Enter twice", [] {
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
         } },
    };
    for (const auto& typing : typings) {
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(typing.operation) + ": " + typing.box + " typed, then " + way.how);
            openItemOfTheOrder(QString::fromUtf8(typing.operation));
            ASSERT_FALSE(HasFatalFailure());
            const QString name = QString::fromLatin1(typing.box);
            typeOver(name, QString::fromLatin1(typing.typed));
            way.passOn();
            ASSERT_NE(QApplication::focusWidget(), find<QLineEdit>(window(), name)) << "the typed box was left";
            // The clerk passed on through the chain: nothing it is worked out from changed.
            clickInto(u"txt_ValorSeguroItem"_s);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            const auto row = saveItem();
            ASSERT_TRUE(row.has_value()) << "no item stored";
            for (const Stored& stored : typing.stored)
                expectStored(*row, stored);
        }
    }
}

// The bases typed, then the quantity or the price changed: every base is worked out again from
// the line, and its tax with it.
TEST_F(InvoiceItemTypedBase, AChangedQuantityOrPriceWorksTheBasesOutAgain)
{
    const struct {
        const char* box;
        const char* typed;
        Stored stored[4];
    } changes[] = {
        { "txt_Qtde", "4", { { "VALOR_BC_ICMS", "50" }, { "VALOR_ICMS", "9" }, { "VALOR_BC_PIS", "41" }, { "VALOR_PIS", "0.68" } } },
        { "txt_ValorUnitario", "10",
            { { "VALOR_BC_ICMS", "20" }, { "VALOR_ICMS", "3.60" }, { "VALOR_BC_PIS", "16.40" }, { "VALOR_PIS", "0.27" } } },
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(std::string(change.box) + " changed");
        openItemOfTheOrder();
        ASSERT_FALSE(HasFatalFailure());
        typeOver(u"txt_BaseCalcICMSItem"_s, u"7"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        typeOver(u"txt_BC_PIS_Item"_s, u"100"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        typeOver(QString::fromLatin1(change.box), QString::fromLatin1(change.typed));
        clickInto(u"txt_ValorSeguroItem"_s);
        const auto row = saveItem();
        ASSERT_TRUE(row.has_value()) << "no item stored";
        for (const Stored& stored : change.stored)
            expectStored(*row, stored);
    }
}

// A base or a tax typed, then a rate changed: a base not worked out from that rate stays and its
// tax follows the rate, a typed tax not worked out from it stays; a base worked out from it (the
// PIS base is the line's less the ICMS the item carries, a final consumer's ICMS base includes
// the IPI) is worked out again.
TEST_F(InvoiceItemTypedBase, ATypedFigureStaysWhenARateItIsNotWorkedOutFromChanges)
{
    const struct {
        const char* operation;
        const char* typedBox;
        const char* typed;
        const char* rateBox;
        const char* rate;
        Stored stored[4];
    } cases[] = {
        { kNormal, "txt_BaseCalcICMSItem", "80", "txt_PISItem", "2",
            { { "VALOR_BC_ICMS", "80" }, { "VALOR_ICMS", "14.40" }, { "VALOR_BC_PIS", "10.60" }, { "VALOR_PIS", "0.21" } } },
        { kNormal, "txt_BaseCalcICMSItem", "80", "txt_ICMS", "12",
            { { "VALOR_BC_ICMS", "80" }, { "VALOR_ICMS", "9.60" }, { "VALOR_BC_PIS", "15.40" }, { "VALOR_PIS", "0.25" } } },
        { kNormal, "txt_ValICMSItem", "5,00", "txt_PISItem", "2",
            { { "VALOR_BC_ICMS", "25" }, { "VALOR_ICMS", "5" }, { "VALOR_BC_PIS", "20" }, { "VALOR_PIS", "0.40" } } },
        { kNormal, "txt_BC_PIS_Item", "100", "txt_COFINSItem", "7,6",
            { { "VALOR_BC_ICMS", "25" }, { "VALOR_ICMS", "4.50" }, { "VALOR_BC_PIS", "100" }, { "VALOR_PIS", "1.65" } } },
        { kNormal, "txt_BC_PIS_Item", "100", "txt_ICMS", "12",
            { { "VALOR_BC_ICMS", "25" }, { "VALOR_ICMS", "3" }, { "VALOR_BC_PIS", "22" }, { "VALOR_PIS", "0.36" } } },
        { kFinalConsumer, "txt_BaseCalcICMSItem", "80", "txt_PISItem", "2",
            { { "VALOR_BC_ICMS", "80" }, { "VALOR_ICMS", "14.40" }, { "VALOR_BC_PIS", "10.60" }, { "VALOR_PIS", "0.21" } } },
        { kFinalConsumer, "txt_BaseCalcICMSItem", "80", "txt_IPI", "5",
            { { "VALOR_BC_ICMS", "26.25" }, { "VALOR_ICMS", "4.73" }, { "VALOR_BC_PIS", "20.27" }, { "VALOR_PIS", "0.33" } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.operation) + ": " + c.typedBox + " typed, then " + c.rateBox + " changed");
        openItemOfTheOrder(QString::fromUtf8(c.operation));
        ASSERT_FALSE(HasFatalFailure());
        typeOver(QString::fromLatin1(c.typedBox), QString::fromLatin1(c.typed));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        typeOver(QString::fromLatin1(c.rateBox), QString::fromLatin1(c.rate));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        clickInto(u"txt_ValorSeguroItem"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        const auto row = saveItem();
        ASSERT_TRUE(row.has_value()) << "no item stored";
        for (const Stored& stored : c.stored)
            expectStored(*row, stored);
    }
}


// A final consumer's item with the IPI value typed (not its rate): the ICMS base is the line's
// plus the IPI typed, and the ICMS 18 % of it.
TEST_F(InvoiceTypedTaxValue, AFinalConsumersIcmsBaseTakesTheIpiTyped)
{
    for (const WayOut& way : kWaysOut) {
        SCOPED_TRACE(std::string("the IPI value left by ") + way.how);
        openItemOfTheOrder(QString::fromLatin1(kFinalConsumer));
        ASSERT_FALSE(HasFatalFailure());
        const platform::Decimal base = shownAmount(text(u"txt_ValorTotal"_s)) + dec("10");
        typeAndLeave(u"txt_vl_IPI_Item"_s, u"10"_s, way);
        expectShownAndStored({ { "txt_vl_IPI_Item", "VALOR_IPI", dec("10") }, { "txt_BaseCalcICMSItem", "VALOR_BC_ICMS", base },
            { "txt_ValICMSItem", "VALOR_ICMS", (base * dec("0.18")).rounded(2) } });
    }
}

// The ICMS base typed on an item under substitution, then the margin changed: the ICMS stored is
// worked out on the base stored beside it, the substitution on the operation's base (the line and
// its IPI, raised by the margin) less that ICMS.
TEST_F(InvoiceTypedTaxValue, AnStItemsTypedIcmsBaseIsTheBaseOfItsIcmsAndSubstitution)
{
    for (const WayOut& way : kWaysOut) {
        SCOPED_TRACE(std::string("the ICMS base left by ") + way.how);
        openStItem();
        ASSERT_FALSE(HasFatalFailure());
        const platform::Decimal ipi = shownAmount(text(u"txt_vl_IPI_Item"_s));
        const platform::Decimal line = shownAmount(text(u"txt_BaseCalcICMSItem"_s));
        typeAndLeave(u"txt_BaseCalcICMSItem"_s, u"20"_s, way);
        typeOver(u"txt_aliquota_MVA_ST"_s, u"50"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        const platform::Decimal own = (dec("20") * dec("0.18")).rounded(2);
        const auto [stBase, st] = substitution(line, ipi, own, "50");
        expectShownAndStored({ { "txt_BaseCalcICMSItem", "VALOR_BC_ICMS", dec("20") }, { "txt_ValICMSItem", "VALOR_ICMS", own },
            { "txt_CalcICMSSubstitItem", "VALOR_BC_ICMS_ST", stBase }, { "txt_ValICMSSubstitItem", "VALOR_ICMS_ST", st } });
    }
}

// The ICMS value typed on an item under substitution: the substitution is worked out less the
// ICMS typed, on the line's base.
TEST_F(InvoiceTypedTaxValue, AnStItemsTypedIcmsIsTheOwnIcmsOfItsSubstitution)
{
    for (const WayOut& way : kWaysOut) {
        SCOPED_TRACE(std::string("the ICMS value left by ") + way.how);
        openStItem();
        ASSERT_FALSE(HasFatalFailure());
        const platform::Decimal base = shownAmount(text(u"txt_BaseCalcICMSItem"_s));
        const auto [stBase, st] = substitution(base, shownAmount(text(u"txt_vl_IPI_Item"_s)), dec("3"), "40");
        typeAndLeave(u"txt_ValICMSItem"_s, u"3,00"_s, way);
        expectShownAndStored({ { "txt_BaseCalcICMSItem", "VALOR_BC_ICMS", base }, { "txt_ValICMSItem", "VALOR_ICMS", dec("3") },
            { "txt_CalcICMSSubstitItem", "VALOR_BC_ICMS_ST", stBase }, { "txt_ValICMSSubstitItem", "VALOR_ICMS_ST", st } });
    }
}

} // namespace
