/*
 * Checks how the text typed into the boxes of an order item turns into values, first through the
 * subtotal and then through the full read into an item. Both take Brazilian notation, with dots
 * for thousands and a comma before the decimals. They differ in strictness: the subtotal counts
 * unreadable text as zero, while readInto answers with a message that names the box. An empty
 * message means the item was filled.
 */
#include "sales/PedidoVendaItemBoxes.h"

#include "platform/text/NumberFormat.h"

#include <gtest/gtest.h>

namespace {

using sales::PedidoVendaItemBoxes;

// The first five fields are typed text and shown is the subtotal formatted with two decimals, so a
// row compares what a user enters with what the user sees.
struct SubtotalCase {
    const char* quantity;
    const char* unit;
    const char* freight;
    const char* insurance;
    const char* other;
    const char* shown;
};

class SubtotalTest : public ::testing::TestWithParam<SubtotalCase> {};

TEST_P(SubtotalTest, ShowsTheExactLineValue)
{
    const SubtotalCase& c = GetParam();
    PedidoVendaItemBoxes boxes;
    boxes.quantidade = QString::fromUtf8(c.quantity);
    boxes.valorUnitario = QString::fromUtf8(c.unit);
    boxes.frete = QString::fromUtf8(c.freight);
    boxes.seguro = QString::fromUtf8(c.insurance);
    boxes.outras = QString::fromUtf8(c.other);
    const std::optional<platform::Decimal> total = boxes.CALCULA_SUBTOTAL_ITEM();
    // Unreadable or empty boxes must still give a subtotal. The assertion also stops the test
    // before an empty optional is dereferenced below.
    ASSERT_TRUE(total.has_value());
    EXPECT_EQ(platform::formatNumber(*total, u"###,##0.00"), QString::fromUtf8(c.shown));
}

// In the first row 2 × 10,5 + 1 gives 22,00, with "abc" and the empty box counted as zero. In the
// third, 0,5 × 2,01 is exactly 1,005 and shows as 1,01; a binary double holds slightly less than
// 1,005 and could round down.
INSTANTIATE_TEST_SUITE_P(Lines, SubtotalTest,
    ::testing::Values(SubtotalCase { "2", "10,5", "1", "", "abc", "22,00" }, SubtotalCase { "1.000", "2,5", "", "", "", "2.500,00" },
        SubtotalCase { "0,5", "2,01", "", "", "", "1,01" }, SubtotalCase { "", "", "", "", "", "0,00" },
        SubtotalCase { "10", "12,345", "", "", "", "123,45" }));

TEST(PedidoVendaItemBoxes, RefusesTheFirstBadBoxByItsLabel)
{
    const struct {
        // A pointer to member lets each row choose the box that gets the bad text.
        QString PedidoVendaItemBoxes::*box;
        const char* message;
    } cases[] = {
        { &PedidoVendaItemBoxes::quantidade, "O valor informado em Quantidade não é um número (use só algarismos, com vírgula antes dos decimais)." },
        { &PedidoVendaItemBoxes::valorUnitario, "O valor informado em Vl.Unitário não é um número (use só algarismos, com vírgula antes dos decimais)." },
        { &PedidoVendaItemBoxes::outras, "O valor informado em Outras Despesas não é um número (use só algarismos, com vírgula antes dos decimais)." },
        { &PedidoVendaItemBoxes::comissao, "O valor informado em % Comissão não é um número (use só algarismos, com vírgula antes dos decimais)." },
        { &PedidoVendaItemBoxes::prazoEntrega, "Adicione uma data do tipo DD/MM/AAAA no Prazo de Entrega." },
    };
    for (const auto& c : cases) {
        PedidoVendaItemBoxes boxes;
        // The trailing x makes this neither a number nor a date, so one text fails in all five
        // boxes. The other boxes stay empty, which readInto accepts.
        boxes.*c.box = QStringLiteral("31/02/2024x");
        sales::PedidoVendaItem item;
        EXPECT_EQ(boxes.readInto(item), QString::fromUtf8(c.message));
    }
    PedidoVendaItemBoxes boxes;
    // The shape is right here but February has no day 31, so the calendar is checked as well as
    // the pattern.
    boxes.prazoEntrega = QStringLiteral("31/02/2024");
    sales::PedidoVendaItem item;
    EXPECT_EQ(boxes.readInto(item), QStringLiteral("Adicione uma data do tipo DD/MM/AAAA no Prazo de Entrega."));
}

TEST(PedidoVendaItemBoxes, ReadsGoodBoxesAndEmptyAsZero)
{
    PedidoVendaItemBoxes boxes;
    boxes.quantidade = QStringLiteral("1.000,5");
    boxes.valorUnitario = QStringLiteral("2,123456789");
    boxes.prazoEntrega = QStringLiteral("29/02/2024");
    sales::PedidoVendaItem item;
    ASSERT_EQ(boxes.readInto(item), QString());
    EXPECT_EQ(item.quantidade, *platform::Decimal::fromSql(u"1000.5"));
    // All nine decimals must survive the read, with no rounding to cents.
    EXPECT_EQ(item.valorUnitario, *platform::Decimal::fromSql(u"2.123456789"));
    EXPECT_EQ(item.valorOutras, platform::Decimal());
    EXPECT_EQ(item.prazoEntrega, QDate(2024, 2, 29));
}

} // namespace
