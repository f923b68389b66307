/*
 * Exercises the fiscal tables and views with plain SQL, with no register or window in between.
 * Tests insert their own rows through the fixture's add helpers, keep the returned keys, and use
 * them as references in later inserts and as filters when reading back. They cover what the CFOP
 * and interstate views show, which duplicates and missing references the database refuses, and
 * which defaults a barely filled row receives. Referenced rows go in before the rows that name
 * them, because some references are enforced on insert.
 */
#include "FiscalTestSchema.h"
#include "FullSchema.h"
#include "TestDatabase.h"

#include "platform/data/DatabaseError.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using platform::Database;
using platform::DatabaseError;
using platform::Decimal;

namespace {

// Fixture values stay clear of the official codes, so the tests hold whether or not the
// catalog has already loaded the reference lists.
class FiscalSchemaTest : public ::testing::Test {
protected:
    Database& db() { return m_database.db(); }

    // The returned key is what links the rows: callers pass it on as a reference or look the row
    // up by it.
    qint64 add(const QString& table, const QString& key, const platform::ColumnValues& values) { return db().insert(table, key, values); }
    // The state code is 99 for every state added here, so only the abbreviation differs. When a
    // second Q1 is refused although Q1 and Q2 coexist, the repeated UF is the cause.
    qint64 addState(const QString& uf) { return add(u"ESTADOS"_s, u"ID_ESTADO"_s, {{u"UF"_s, uf}, {u"Cod_Estado"_s, u"99"_s}}); }
    qint64 addPair(qint64 from, qint64 to, int rate)
    {
        return add(u"ESTADOS_ALIQ_DESTINO"_s, u"ID_ESTADO_ALI_INTER"_s,
            {{u"ID_ESTADO_ORIGEM"_s, from}, {u"ID_ESTADO_DESTINO"_s, to}, {u"ICMS_INTER_ESTADUAL"_s, rate}});
    }

    testing_support::TestDatabase m_database {testing_support::fullSchemaTemplate()};
};

TEST_F(FiscalSchemaTest, CfopListShowsTheCodesOfItsReferencesAndKeepsRowsWithNone)
{
    // The regime gets the fixed key 9 and goes in first, because the CST_ICMS row below names it
    // and an unknown regime is refused.
    db().insertRows(u"CRT"_s, {u"ID_CRT"_s, u"Descricao"_s}, {{9, u"9 - Regime de teste"_s}});
    // Codes differ from table to table (7, 98, 97, 96, 95), so a view that joined the wrong table
    // or swapped two columns would show the wrong number.
    const qint64 origin = add(u"ORIGEM"_s, u"ID_ORIGEM"_s, {{u"ORIGEM"_s, u"7 - Origem de teste"_s}, {u"COD_ORIGEM"_s, u"7"_s}});
    const qint64 icms = add(u"CST_ICMS"_s, u"ID_CST_ICMS"_s, {{u"CST_ICMS"_s, u"98 - Teste"_s}, {u"COD_CST_ICMS"_s, u"98"_s}, {u"ID_CRT"_s, 9}});
    const qint64 ipi = add(u"CST_IPI"_s, u"ID_CST_IPI"_s, {{u"CST_IPI"_s, u"97 - Teste"_s}, {u"COD_CST_IPI"_s, u"97"_s}});
    const qint64 pis = add(u"CST_PIS"_s, u"ID_CST_PIS"_s, {{u"CST_PIS"_s, u"96 - Teste"_s}, {u"COD_CST_PIS"_s, u"96"_s}});
    const qint64 cofins = add(u"CST_COFINS"_s, u"ID_CST_COFINS"_s, {{u"CST_COFINS"_s, u"95 - Teste"_s}, {u"COD_CST_COFINS"_s, u"95"_s}});

    // A row with no reference set, one with every reference, and a deleted one whose
    // counterpart no longer exists.
    const qint64 plain = add(u"CFOP"_s, u"ID_CFOP"_s, {{u"CFOP"_s, u"9102"_s}, {u"Descricao"_s, u"Entrada de teste"_s}});
    const qint64 full = add(u"CFOP"_s, u"ID_CFOP"_s,
        {{u"CFOP"_s, u"9202"_s}, {u"Descricao"_s, u"Saída de teste"_s}, {u"Gera_Receita"_s, true}, {u"ID_ORIGEM"_s, origin},
            {u"ID_CST_ICMS"_s, icms}, {u"ID_CST_IPI"_s, ipi}, {u"ID_CST_PIS"_s, pis}, {u"ID_CST_COFINS"_s, cofins},
            {u"ID_CFOP_CONTRAPARTIDA"_s, plain}});
    // This insert has to succeed: unlike the regime of a CST_ICMS row, a counterpart key may point
    // at no row, and the view then shows an empty code.
    const qint64 deleted = add(u"CFOP"_s, u"ID_CFOP"_s, {{u"CFOP"_s, u"9949"_s}, {u"ID_CFOP_CONTRAPARTIDA"_s, 987654}, {u"EXCLUIDO"_s, true}});

    struct Expected {
        qint64 id;
        const char16_t* cfop;
        bool revenue;
        const char16_t* codes[6]; // origin, ICMS, IPI, PIS, COFINS, counterpart
        bool deleted;
    };
    const Expected cases[] = {
        {plain, u"9102", false, {u"", u"", u"", u"", u"", u""}, false},
        {full, u"9202", true, {u"7", u"98", u"97", u"96", u"95", u"9102"}, false},
        {deleted, u"9949", false, {u"", u"", u"", u"", u"", u""}, true},
    };
    // Same order as Expected::codes, since the loop below pairs the two by index.
    const QStringList codeColumns {u"COD_ORIGEM"_s, u"COD_CST_ICMS"_s, u"COD_CST_IPI"_s, u"COD_CST_PIS"_s, u"COD_CST_COFINS"_s, u"ContraPartida"_s};
    for (const Expected& expected : cases) {
        SCOPED_TRACE(QString::fromUtf16(expected.cfop).toStdString());
        // A view that dropped unmatched rows would lose the plain and the deleted row here, so
        // finding a row at all is part of the check.
        const auto row = db().selectOne(u"SELECT * FROM CON_CFOP WHERE ID_CFOP = ?"_s, {expected.id});
        ASSERT_TRUE(row);
        EXPECT_EQ(row->text(u"CFOP"_s), QString::fromUtf16(expected.cfop));
        EXPECT_EQ(row->flag(u"Gera_Receita"_s), expected.revenue);
        EXPECT_EQ(row->flag(u"EXCLUIDO"_s), expected.deleted);
        for (int i = 0; i < codeColumns.size(); ++i)
            EXPECT_EQ(row->text(codeColumns[i]), QString::fromUtf16(expected.codes[i])) << codeColumns[i].toStdString();
    }
    EXPECT_EQ(db().scalar(u"SELECT Descricao FROM CON_CFOP WHERE ID_CFOP = ?"_s, {full}).toString(), u"Saída de teste"_s);

    // The register lists the live rows only.
    const QVariant live = db().scalar(u"SELECT COUNT(*) FROM CON_CFOP WHERE EXCLUIDO = ? AND ID_CFOP IN (?, ?, ?)"_s, {false, plain, full, deleted});
    // Limiting the count to the three keys keeps catalog rows out of it: plain and full remain,
    // deleted is filtered away.
    EXPECT_EQ(live.toInt(), 2);
}

TEST_F(FiscalSchemaTest, InterstateRatesListTheDestinationsOfOneOrigin)
{
    const qint64 q1 = addState(u"Q1"_s);
    const qint64 q2 = addState(u"Q2"_s);
    const qint64 q3 = addState(u"Q3"_s);
    // Pairs go in as Q3, Q1, Q2, so the sorted result cannot come from insertion order. The Q2 to
    // Q1 pair is there to be left out by the origin filter.
    addPair(q1, q3, 12);
    addPair(q1, q1, 0);
    addPair(q1, q2, 7);
    addPair(q2, q1, 12);

    platform::Query query = db().select(
        u"SELECT * FROM CON_ESTADOS_ALIQ_DESTINO WHERE ID_ESTADO_ORIGEM = ? ORDER BY UF_DEST"_s, {q1});
    struct Expected {
        qint64 destination;
        const char16_t* uf;
        int rate;
    };
    const Expected expected[] = {{q1, u"Q1", 0}, {q2, u"Q2", 7}, {q3, u"Q3", 12}};
    for (const Expected& pair : expected) {
        ASSERT_TRUE(query.next());
        EXPECT_EQ(query.int64(u"ID_ESTADO_ORIGEM"_s), q1);
        EXPECT_EQ(query.int64(u"ID_ESTADO_DESTINO"_s), pair.destination);
        EXPECT_EQ(query.text(u"UF_DEST"_s), QString::fromUtf16(pair.uf));
        EXPECT_EQ(query.decimal(u"ICMS_INTER_ESTADUAL"_s), Decimal::fromInt(pair.rate));
        EXPECT_GT(query.int64(u"ID_ESTADO_ALI_INTER"_s), 0);
    }
    // Three pairs start at Q1; a fourth row would mean the reverse pair slipped in.
    EXPECT_FALSE(query.next());
}

TEST_F(FiscalSchemaTest, KeysAndReferencesRefuseWhatTheReadersCannotTellApart)
{
    const qint64 q1 = addState(u"Q1"_s);
    const qint64 q2 = addState(u"Q2"_s);
    addPair(q1, q2, 7);

    // A state abbreviation names one state.
    EXPECT_THROW(addState(u"Q1"_s), DatabaseError);
    // A pair has one rate; the opposite direction is a pair of its own.
    EXPECT_THROW(addPair(q1, q2, 12), DatabaseError);
    EXPECT_NO_THROW(addPair(q2, q1, 12));
    // Pairs and CST rows name states and regimes that exist.
    EXPECT_THROW(addPair(q1, 987654, 12), DatabaseError);
    // The CFOP test stores the same code and text with regime 9, so the missing regime 987654 is
    // what gets this row refused.
    EXPECT_THROW(add(u"CST_ICMS"_s, u"ID_CST_ICMS"_s, {{u"CST_ICMS"_s, u"98 - Teste"_s}, {u"COD_CST_ICMS"_s, u"98"_s}, {u"ID_CRT"_s, 987654}}),
        DatabaseError);
    // A state in use cannot go.
    EXPECT_THROW(db().remove(u"ESTADOS"_s, u"ID_ESTADO"_s, q2), DatabaseError);

    // NCM exceptions are not unique: edits may leave two live rows for one pair.
    for (int i = 0; i < 2; ++i)
        EXPECT_NO_THROW(add(u"NCM_EXCECOES_ESTADO"_s, u"ID_NCM_EXCECAO"_s, {{u"ID_NCM"_s, 987654}, {u"ID_ESTADO"_s, q1}}));
}

TEST_F(FiscalSchemaTest, NewRegisterRowsStartLiveWithNoReferencesAndZeroRates)
{
    // Only the code is given, so the other values read below are column defaults.
    const qint64 cfop = add(u"CFOP"_s, u"ID_CFOP"_s, {{u"CFOP"_s, u"9999"_s}});
    const auto row = db().selectOne(u"SELECT * FROM CFOP WHERE ID_CFOP = ?"_s, {cfop});
    ASSERT_TRUE(row);
    // Null is tested apart from the value, since a null that reads as 0 would otherwise pass. "No
    // reference" is a stored 0 in these columns.
    for (const QString& column : {u"ID_ORIGEM"_s, u"ID_CST_ICMS"_s, u"ID_CST_IPI"_s, u"ID_CST_PIS"_s, u"ID_CST_COFINS"_s, u"ID_CELI"_s,
             u"ID_CFOP_CONTRAPARTIDA"_s}) {
        EXPECT_FALSE(row->isNull(column)) << column.toStdString();
        EXPECT_EQ(row->int64(column), 0) << column.toStdString();
    }
    for (const QString& column : {u"Gera_Receita"_s, u"ST"_s, u"Impor_ICMS"_s, u"Impor_IPI"_s, u"Impor_PIS"_s, u"Impor_COFINS"_s,
             u"Aproveitamento_SIMPLES"_s, u"EXCLUIDO"_s}) {
        EXPECT_FALSE(row->isNull(column)) << column.toStdString();
        EXPECT_FALSE(row->flag(column)) << column.toStdString();
    }
    EXPECT_EQ(row->decimal(u"Aliq_Reducao_BC_ICMS"_s), Decimal::fromInt(0));

    const qint64 ncm = add(u"NCM"_s, u"ID_NCM"_s, {{u"NCM"_s, u"99999999"_s}});
    const auto ncmRow = db().selectOne(u"SELECT * FROM NCM WHERE ID_NCM = ?"_s, {ncm});
    ASSERT_TRUE(ncmRow);
    EXPECT_FALSE(ncmRow->flag(u"EXCLUIDO"_s));
    for (const QString& column : {u"ALIQUOTA_TEC"_s, u"ALIQUOTA_IPI"_s, u"ALIQUOTA_PIS"_s, u"ALIQUOTA_COFINS"_s, u"ALIQUOTA_ICMS"_s, u"OMC_GATT"_s, u"SGPC"_s}) {
        EXPECT_FALSE(ncmRow->isNull(column)) << column.toStdString();
        EXPECT_EQ(ncmRow->decimal(column), Decimal::fromInt(0)) << column.toStdString();
    }

    const auto state = db().selectOne(u"SELECT * FROM ESTADOS WHERE ID_ESTADO = ?"_s, {addState(u"Q9"_s)});
    ASSERT_TRUE(state);
    // TIPO_CALC_ST is the exception among the defaults checked here: it starts null, while the
    // rates start at 0.
    EXPECT_TRUE(state->isNull(u"TIPO_CALC_ST"_s));
    EXPECT_FALSE(state->isNull(u"ICMS_INTERNO"_s));
    EXPECT_EQ(state->decimal(u"ICMS_MVA_AJUSTADA_4"_s), Decimal::fromInt(0));

    struct NewRow {
        QString table;
        QString key;
        QString column;
        QVariant value;
    };
    // One filled column is enough to create a row in each of these tables; the exception row takes
    // the key of the NCM added above.
    const NewRow rows[] = {{u"NATUREZA_OPERACAO"_s, u"ID_NATUREZA"_s, u"NATUREZA_OPERACAO"_s, u"Venda"_s},
        {u"TERMOS_FISCAIS"_s, u"ID_TERMO_FISCAL"_s, u"NOME"_s, u"Termo"_s}, {u"NCM_EXCECOES_ESTADO"_s, u"ID_NCM_EXCECAO"_s, u"ID_NCM"_s, ncm}};
    for (const auto& [table, key, column, value] : rows) {
        const qint64 id = add(table, key, {{column, value}});
        // Table and key names cannot be bound as parameters, so they go into the SQL text while
        // the values are bound. A null EXCLUIDO would not match the comparison and the count would
        // be 0, so 1 proves a stored false.
        EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM %1 WHERE %2 = ? AND EXCLUIDO = ?"_s.arg(table, key), {id, false}).toInt(), 1)
            << table.toStdString();
    }
}

} // namespace
