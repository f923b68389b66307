/*
 * Checks how the voucher form's texts turn into a subtotal, a header and a line, without opening a
 * database. Header and line are read from the same VoucherBoxes object, whose first three texts
 * belong to the header and last three to the line. Both readers answer with a refusal text, empty
 * on success, and fill the target passed to them. The subtotal calculation instead yields an
 * optional text to show.
 */
#include "sales/VoucherBoxes.h"
#include "DecimalText.h"

#include <gtest/gtest.h>

using platform::Decimal;
using sales::VoucherBoxes;
using namespace Qt::StringLiterals;

namespace {

using testing_support::dec;

TEST(VoucherBoxesTest, SubtotalIsExactToTheCentOrLeftAlone)
{
    // nullopt means there is no subtotal to show, which is not the same as an empty text.
    struct Case {
        QString quantity;
        QString price;
        std::optional<QString> subtotal;
    };
    const std::vector<Case> cases {
        { u"3"_s, u"66.666,67"_s, u"200.000,01"_s },
        { u"2,5"_s, u"0,01"_s, u"0,03"_s }, // 0,025 half away from zero
        { u"1"_s, u"1.234.567,89"_s, u"1.234.567,89"_s },
        { u"3"_s, u""_s, std::nullopt },
        { u""_s, u"10"_s, std::nullopt },
        { u"abc"_s, u"10"_s, std::nullopt },
    };
    for (const Case& c : cases) {
        VoucherBoxes boxes;
        boxes.quantidade = c.quantity;
        boxes.valorUnitario = c.price;
        // The inputs are printed on failure because the cases have no names.
        EXPECT_EQ(boxes.CALCULA_SUB_TOTAL_FRETE().shown, c.subtotal) << c.quantity.toStdString() << " x " << c.price.toStdString();
    }
}

// The header is preset to 99 so that a refused read can be seen to have left it alone.
TEST(VoucherBoxesTest, HeaderBoxesAreCheckedBeforeAnythingIsRead)
{
    struct Case {
        QString numero;
        QString data;
        QString frete;
        QString refusal;
    };
    // In the third case the number 12 is valid and only the date is wrong: 31 February has the
    // right shape but is no real day. The header must still keep 99, so a good box may not be
    // stored before the later ones pass.
    const std::vector<Case> cases {
        { u"12a"_s, u""_s, u""_s, u"Digite apenas números no campo Numero Vale."_s },
        { u"-3"_s, u""_s, u""_s, u"Digite apenas números no campo Numero Vale."_s },
        { u"12"_s, u"31/02/2024"_s, u""_s, u"Adicione uma data do tipo DD/MM/AAAA no campo Data."_s },
        { u""_s, u"10/01/2024"_s, u"dez"_s, u"Digite apenas números no campo Valor Frete."_s },
    };
    for (const Case& c : cases) {
        sales::VoucherHeader header;
        header.NUMERO_VALE = 99;
        // The extra parentheses keep the commas inside the braces from being taken as macro
        // arguments.
        EXPECT_EQ((VoucherBoxes { c.numero, c.data, c.frete, {}, {}, {} }.readHeaderInto(header)), c.refusal);
        EXPECT_EQ(header.NUMERO_VALE, 99);
    }

    sales::VoucherHeader header;
    // Blanks around the number are ignored, and 1.010,50 is read as 1010.5.
    EXPECT_TRUE((VoucherBoxes { u" 1200 "_s, u"10/01/2024"_s, u"1.010,50"_s, {}, {}, {} }.readHeaderInto(header)).isEmpty());
    EXPECT_EQ(header.NUMERO_VALE, 1200);
    EXPECT_EQ(header.Data_Vale, QDate(2024, 1, 10));
    EXPECT_EQ(header.Valor_Frete, dec("1010.5"));
    // Reuses the filled header on purpose: empty boxes must clear the old values, not keep them.
    EXPECT_TRUE((VoucherBoxes {}.readHeaderInto(header)).isEmpty());
    EXPECT_FALSE(header.NUMERO_VALE);
    EXPECT_FALSE(header.Data_Vale.isValid());
    EXPECT_FALSE(header.Valor_Frete);
}

TEST(VoucherBoxesTest, LineBoxesAreNumbersOrEmpty)
{
    sales::VoucherLine line;
    EXPECT_EQ((VoucherBoxes { {}, {}, {}, u"2"_s, u"x"_s, u""_s }.readLineInto(line)), u"Digite apenas números no campo Valor Unitário."_s);
    EXPECT_EQ((VoucherBoxes { {}, {}, {}, u"2"_s, u"1"_s, u"1,2,3"_s }.readLineInto(line)), u"Digite apenas números no campo Vl. SubTotal."_s);
    // The subtotal 7 is stored as typed, although an empty quantity times 1,5 would not give it.
    EXPECT_TRUE((VoucherBoxes { {}, {}, {}, u""_s, u"1,5"_s, u"7"_s }.readLineInto(line)).isEmpty());
    // An empty quantity is stored as zero.
    EXPECT_EQ(line.Quantidade, Decimal());
    EXPECT_EQ(line.Valor_Unit, dec("1.5"));
    EXPECT_EQ(line.Valor_SubTotal, dec("7"));
}

} // namespace
