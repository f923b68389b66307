// The payment terms' interest and the exchange rates against every hostile text, on either
// engine: each is read by the one box check against its column as the database declares it,
// and stored exactly or refused naming the box; a place beyond the column's is refused, never
// rounded.
#include "TestSession.h"
#include "TypedValueTable.h"

#include "registers/CotacaoCambialCheck.h"
#include "registers/FormaPagamentoCheck.h"

#include "platform/data/Database.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace testing_support;

namespace {

// Supplies the database session and the read-back shared by both tests. Each test hands
// runTypedBoxTable one function that saves a typed text and one that reads the stored column
// again.
class TypedValues : public ::testing::Test {
protected:
    platform::Database& db() { return m_session.db(); }

    QVariant storedColumn(const QString& table, const QString& key, const TypedBox& box, qint64 id)
    {
        // Table, key and column are identifiers, which cannot be bound as parameters, so they are
        // put into the text; the id is bound. For the interest box this gives SELECT Taxa FROM
        // FORMA_PGTO WHERE ID_FORMA_PGTO = ?.
        return db().scalar(u"SELECT %1 FROM %2 WHERE %3 = ?"_s.arg(QString::fromUtf8(box.column), table, key), { id });
    }

    TestSession m_session;
};

// Only the interest varies. The other four texts stay valid, so a refusal can come only from the
// box under test.
TEST_F(TypedValues, PaymentTermInterestStoresExactlyOrRefusesNamingTheBox)
{
    // The column's description is read from the connected database, so the check follows the
    // limits the engine in use declares.
    const platform::BoxColumn taxa = registers::taxaColumn(db());
    runTypedBoxTable({ { "% de Juros por Parcela", "Taxa", BoxKind::Number, "SRRRRRSRRRSRRRR" } },
        [&](const TypedBox&, const QString& typed) {
            const registers::FormaPagamentoCheck check = registers::checkFormaPagamento({ u"30/60"_s, typed, u"2"_s, u"30"_s, u"30"_s }, taxa);
            // A refusal is reported as id 0 with the message, and a save as the new row's id with
            // an empty message. Nothing is inserted once the check has refused.
            if (!check.record)
                return SaveOutcome { 0, check.message };
            // An absent interest becomes an invalid QVariant and not a zero, which keeps "no
            // interest" apart from an interest of 0.
            const QVariant value = check.record->taxa ? QVariant::fromValue(*check.record->taxa) : QVariant();
            return SaveOutcome { db().insert(u"FORMA_PGTO"_s, u"ID_FORMA_PGTO"_s,
                                     { { u"Descricao"_s, check.record->descricao }, { u"Taxa"_s, value },
                                         { u"Parcelas"_s, check.record->parcelas }, { u"Fator"_s, check.record->fator },
                                         { u"Incremental"_s, check.record->incremental } }),
                {} };
        },
        [&](const TypedBox& box, qint64 id) { return storedColumn(u"FORMA_PGTO"_s, u"ID_FORMA_PGTO"_s, box, id); });
}

// Runs the table for two boxes that share one column description, then checks the limit of decimal
// places on its own.
TEST_F(TypedValues, ExchangeRateBoxesStoreExactlyOrRefuseNamingTheBox)
{
    const platform::BoxColumn rate = registers::cotacaoRateColumn(db());
    // Both rates are required: the empty box is refused by the window's own message.
    const std::vector<TypedBox> boxes {
        { "Vl. Venda", "Valor_Venda", BoxKind::Number, "RRRRRRSRRRSRRRR", false, "Valores de Venda" },
        { "Vl.Compra", "Valor_Compra", BoxKind::Number, "RRRRRRSRRRSRRRR", false, "Valores de Compra" },
    };
    runTypedBoxTable(
        boxes,
        [&](const TypedBox& box, const QString& typed) {
            // Starts from a complete, valid quotation and replaces only the box under test. For
            // Valor_Compra the sale rate stays 5,1234 and the typed text takes the place of
            // 5,0987.
            registers::CotacaoCambialTexts texts { u"Dolar"_s, u"14/03/2024"_s, u"5,1234"_s, u"5,0987"_s };
            (qstrcmp(box.column, "Valor_Venda") == 0 ? texts.venda : texts.compra) = typed;
            const registers::CotacaoCambialCheck check = registers::checkCotacaoCambial(texts, rate);
            if (!check.record)
                return SaveOutcome { 0, check.message };
            // The values inserted are those of the checked record, not the typed text, so the
            // read-back shows what the check made of it.
            return SaveOutcome { db().insert(u"COTACAO_CAMBIAL"_s, u"ID_COT_CAMBIAL"_s,
                                     { { u"Data"_s, *check.record->data }, { u"Valor_Venda"_s, QVariant::fromValue(check.record->venda) },
                                         { u"Valor_Compra"_s, QVariant::fromValue(check.record->compra) },
                                         { u"Moeda"_s, check.record->moeda } }),
                {} };
        },
        [&](const TypedBox& box, qint64 id) { return storedColumn(u"COTACAO_CAMBIAL"_s, u"ID_COT_CAMBIAL"_s, box, id); });

    // Ten places are kept whole; an eleventh is refused, not rounded.
    const auto tenPlaces = registers::checkCotacaoCambial({ {}, {}, u"5,1234567891"_s, u"1"_s }, rate);
    // Currency and date are left empty here and a record is still expected, so the ASSERT also
    // keeps the next line from reading a record that is not there.
    ASSERT_TRUE(tenPlaces.record) << tenPlaces.message.toStdString();
    // The typed text has a decimal comma and the SQL text a point. Both must give the same exact
    // decimal, with all ten places 1234567891 intact.
    EXPECT_EQ(tenPlaces.record->venda, *platform::Decimal::fromSql(u"5.1234567891"_s));
    // 12345678912 has eleven places, one more than the column's ten. The message repeats the text
    // as typed, with the box's label and the limit.
    EXPECT_EQ(registers::checkCotacaoCambial({ {}, {}, u"1"_s, u"5,12345678912"_s }, rate).message,
        u"O valor 5,12345678912 de Vl.Compra tem mais casas decimais do que as 10 do campo."_s);
}

} // namespace
