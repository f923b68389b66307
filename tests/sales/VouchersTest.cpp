/*
 * Exercises saving, loading, listing and deleting of sales vouchers and their lines against a real
 * database. Most tests create a voucher, change it through the sales functions, then read the
 * tables with plain SQL, so a wrong write cannot be hidden by the matching read function. An
 * update passes back the `loaded` state of an earlier read, while a new record has key 0 and an
 * empty state. Throughout, the company passed in must own the voucher, and a stored total must
 * agree with its live lines plus freight.
 */
#include "VoucherFixture.h"

#include "platform/data/DatabaseError.h"
#include "sales/VoucherTitles.h"

using platform::Decimal;
using sales::VoucherRefusal;
using namespace Qt::StringLiterals;

namespace {

class VouchersTest : public VoucherFixture {
protected:
    // `count` serves here to fetch a single integer, so the result is the stored number itself and
    // not a number of rows.
    qint64 storedNumber(qint64 vale) { return count(u"SELECT NUMERO_VALE FROM VALES WHERE ID_VALE = ?"_s, { vale }); }
    // The voucher must exist, because the row is dereferenced without a check.
    Decimal storedTotal(qint64 vale)
    {
        return db().selectOne(u"SELECT Valor_Total_Vale FROM VALES WHERE ID_VALE = ?"_s, { vale })->decimal(u"Valor_Total_Vale"_s);
    }
};

TEST_F(VouchersTest, AnEmptyNumberTakesTheKeyATypedOneStays)
{
    const qint64 numbered = voucher("0", 0);
    EXPECT_EQ(storedNumber(numbered), numbered);
    const qint64 typed = voucher("0", 0, QDate(2024, 1, 10), 1200);
    EXPECT_EQ(storedNumber(typed), 1200);

    // Emptying the number of a stored voucher gives it its key again.
    sales::VoucherHeader header;
    header.ID_ENTIDADE = m_customer;
    // The header carries no number, so this save replaces 1200 with the key. A nonzero key updates
    // that voucher and comes back unchanged.
    EXPECT_EQ(sales::SALVAR_VALE(db(), m_stamp, m_empresa, typed, header, sales::CARREGA_VALE_EDITANDO(db(), m_empresa, typed)->loaded), typed);
    EXPECT_EQ(storedNumber(typed), typed);
    const auto record = sales::CARREGA_VALE_EDITANDO(db(), m_empresa, typed);
    ASSERT_TRUE(record);
    // Fields left unset in the header must come back unset, not as a default date or a zero
    // freight.
    EXPECT_FALSE(record->header.Data_Vale.isValid());
    EXPECT_FALSE(record->header.Valor_Frete);
    EXPECT_TRUE(record->header.OBS.isEmpty());
    EXPECT_FALSE(record->CReceber_Gerado);
}

TEST_F(VouchersTest, TheTotalIsTheLiveSubtotalsPlusFreightToTheCent)
{
    sales::VoucherHeader header;
    header.ID_ENTIDADE = m_customer;
    header.Valor_Frete = dec("10");
    const qint64 vale = sales::SALVAR_VALE(db(), m_stamp, m_empresa, 0, header, {});
    // Without any lines the total is the freight alone.
    EXPECT_EQ(storedTotal(vale), dec("10"));
    (void)line(vale, "100");
    const qint64 second = line(vale, "50");
    // 10 freight + 100 + 50 = 160.
    EXPECT_EQ(storedTotal(vale), dec("160"));
    // Another day and user than `m_stamp`, so the checks below can tell the deletion's audit data
    // from the creation's.
    const common::AuditStamp later { QDate(2024, 3, 16), QTime(9, 7), u"ana"_s };
    // 160 - 50 = 110: deleting a line recalculates the total, and the returned value must match
    // the stored one.
    EXPECT_EQ(sales::EXCLUIR_VALE_ITEM(db(), later, m_empresa, vale, second).total, dec("110"));
    EXPECT_EQ(storedTotal(vale), dec("110"));
    // Deletion only flags the row. It keeps its company and creation date, and takes the user who
    // deleted it.
    const auto deleted = db().selectOne(u"SELECT * FROM VALES_ITENS WHERE ID_VALE_ITEM = ?"_s, { second });
    EXPECT_TRUE(deleted->flag(u"EXCLUIDO"_s));
    EXPECT_EQ(deleted->int64(u"ID_EMPRESA"_s), m_empresa);
    EXPECT_EQ(deleted->date(u"DATA_CADASTRO"_s), QDate(2024, 3, 15));
    EXPECT_EQ(deleted->text(u"USUARIO_ULT_ALT"_s), u"ana"_s);
    EXPECT_EQ(sales::CARREGA_LISTVIEW_VALES_ITENS(db(), m_empresa, vale).size(), 1u);

    // Large sums stay exact on both engines.
    const qint64 big = voucher("1000000", 0);
    (void)line(big, "234567.89");
    EXPECT_EQ(storedTotal(big), dec("1234567.89"));
}

TEST_F(VouchersTest, LinesRoundTripWithTheirNamesAndATypedSubtotal)
{
    const qint64 unit = db().insert(u"UNIDADES"_s, u"ID_Unidade"_s, { { u"Unidade"_s, u"KG"_s } });
    const qint64 item = db().insert(u"ITEM"_s, u"ID_ITEM"_s, { { u"DESCRI_EXT_ITEM"_s, u"AREIA"_s }, { u"ID_Unidade"_s, unit } });
    const qint64 vale = voucher("0", 0);
    // 3 x 66666.67 would be 200000.01, but the subtotal typed is 5, and the typed one must win.
    sales::VoucherLine entry { item, unit, dec("3"), dec("66666.67"), dec("5"), u"ABC-1234"_s };
    const auto written = sales::SALVAR_VALE_ITEM(db(), m_stamp, m_empresa, vale, 0, entry, {});
    EXPECT_EQ(written.total, dec("5"));
    const auto loaded = sales::CARREGA_VALE_ITEM_EDITANDO(db(), m_empresa, written.ID_VALE_ITEM);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->line.Valor_SubTotal, dec("5"));
    EXPECT_EQ(loaded->line.Valor_Unit, dec("66666.67"));
    EXPECT_EQ(loaded->line.Placa, u"ABC-1234"_s);
    EXPECT_EQ(loaded->DESCRI_EXT_ITEM, u"AREIA"_s);
    EXPECT_EQ(loaded->Unidade, u"KG"_s);
    EXPECT_FALSE(sales::CARREGA_VALE_ITEM_EDITANDO(db(), m_other, written.ID_VALE_ITEM));

    entry.Placa.clear();
    entry.Valor_SubTotal = dec("200000.01");
    // The edited subtotal replaces the old one in the total: 200000.01, not 200005.01.
    EXPECT_EQ(sales::SALVAR_VALE_ITEM(db(), m_stamp, m_empresa, vale, written.ID_VALE_ITEM, entry, loaded->loaded).total, dec("200000.01"));
    // An emptied text is stored as NULL, not as an empty string.
    EXPECT_TRUE(db().selectOne(u"SELECT Placa FROM VALES_ITENS WHERE ID_VALE_ITEM = ?"_s, { written.ID_VALE_ITEM })->isNull(u"Placa"_s));
    // A line of another voucher is not this voucher's.
    const qint64 otherVale = voucher("0", 0);
    EXPECT_THROW((void)sales::SALVAR_VALE_ITEM(db(), m_stamp, m_empresa, otherVale, written.ID_VALE_ITEM, entry, loaded->loaded), VoucherRefusal);
}

TEST_F(VouchersTest, HostileAndLongNotesRoundTrip)
{
    // The first note would end a quoted literal if it were pasted into the SQL text; the second
    // checks that 10,000 characters are not cut.
    for (const QString& note : { u"D'Ávila'; DROP TABLE VALES; --"_s, QString(10000, u'n') }) {
        sales::VoucherHeader header;
        header.OBS = note;
        const qint64 vale = sales::SALVAR_VALE(db(), m_stamp, m_empresa, 0, header, {});
        EXPECT_EQ(sales::CARREGA_VALE_EDITANDO(db(), m_empresa, vale)->header.OBS, note);
    }
    EXPECT_TRUE(db().tableExists(u"VALES"_s));
}

TEST_F(VouchersTest, AnotherCompanysVoucherIsNeitherReadNorWritten)
{
    const qint64 vale = voucher("10", 0);
    // This local hides the fixture's `line()` helper for the rest of the test.
    const qint64 line = sales::CARREGA_LISTVIEW_VALES_ITENS(db(), m_empresa, vale).front().ID_VALE_ITEM;
    EXPECT_FALSE(sales::CARREGA_VALE_EDITANDO(db(), m_other, vale));
    EXPECT_TRUE(sales::CARREGA_LISTVIEW_VALES(db(), m_other, {}).empty());
    EXPECT_TRUE(sales::CARREGA_LISTVIEW_VALES_ITENS(db(), m_other, vale).empty());
    // The state is read as the owning company, since the same read as `m_other` finds nothing to
    // dereference.
    EXPECT_THROW((void)sales::SALVAR_VALE(db(), m_stamp, m_other, vale, {}, sales::CARREGA_VALE_EDITANDO(db(), m_empresa, vale)->loaded), VoucherRefusal);
    EXPECT_THROW((void)sales::SALVAR_VALE_ITEM(db(), m_stamp, m_other, vale, 0, {}, {}), VoucherRefusal);
    EXPECT_THROW((void)sales::EXCLUIR_VALE_ITEM(db(), m_stamp, m_other, vale, line), VoucherRefusal);
    EXPECT_THROW(sales::excluirValeCancelandoTitulos(db(), m_stamp, m_other, vale), VoucherRefusal);
    // These counts ignore the company, so they would also reveal a row added under `m_other`.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM VALES WHERE EXCLUIDO = ?"_s, { false }), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM VALES_ITENS WHERE EXCLUIDO = ?"_s, { false }), 1);
}

TEST_F(VouchersTest, ListFiltersByCustomerAndDatesAndPutsUndatedLast)
{
    // A customer already flagged as deleted, to see how its voucher is listed.
    const qint64 gone = db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, { { u"RazaoSocial"_s, u"Antigo"_s }, { u"EXCLUIDO"_s, true } });
    const qint64 formaPgto = terms(2);
    const qint64 undated = voucher("0", formaPgto, QDate());
    const qint64 late = voucher("0", formaPgto, QDate(2024, 2, 1));
    const qint64 early = voucher("0", formaPgto, QDate(2024, 1, 5));
    sales::VoucherHeader header;
    header.ID_ENTIDADE = gone;
    header.Data_Vale = QDate(2024, 1, 20);
    const qint64 ofGone = sales::SALVAR_VALE(db(), m_stamp, m_empresa, 0, header, {});
    const qint64 deleted = voucher("0", formaPgto);
    sales::excluirValeCancelandoTitulos(db(), m_stamp, m_empresa, deleted);
    (void)voucher("0", formaPgto, QDate(2024, 1, 5), {}, m_other);

    // Keeps the row order, so each comparison checks the sorting as well as the selection.
    const auto ids = [](const std::vector<sales::VoucherRecord>& rows) {
        std::vector<qint64> keys;
        for (const auto& row : rows)
            keys.push_back(row.ID_VALE);
        return keys;
    };
    const auto all = sales::CARREGA_LISTVIEW_VALES(db(), m_empresa, {});
    // 5 January, 20 January, 1 February, then no date. The vouchers were created in another order,
    // so creation order would fail here.
    EXPECT_EQ(ids(all), (std::vector<qint64> { early, ofGone, late, undated }));
    EXPECT_EQ(all[0].RazaoSocial, u"Cliente D'Ávila"_s);
    EXPECT_EQ(all[0].DescricaoFormaPgto, u"2 parcelas"_s);
    // The deleted customer's voucher stays in the list, but without a name.
    EXPECT_TRUE(all[1].RazaoSocial.isEmpty());

    // With no date limits, the undated voucher still passes the customer filter.
    EXPECT_EQ(ids(sales::CARREGA_LISTVIEW_VALES(db(), m_empresa, { m_customer, {}, {} })), (std::vector<qint64> { early, late, undated }));
    // Customer 0 means any customer. Both limits are inclusive, as the two vouchers found lie
    // exactly on them, and a date range drops the undated one.
    EXPECT_EQ(ids(sales::CARREGA_LISTVIEW_VALES(db(), m_empresa, { 0, QDate(2024, 1, 5), QDate(2024, 1, 20) })),
        (std::vector<qint64> { early, ofGone }));
    // Starting one day later drops `early`, and the customer filter drops `ofGone`.
    EXPECT_EQ(ids(sales::CARREGA_LISTVIEW_VALES(db(), m_empresa, { m_customer, QDate(2024, 1, 6), QDate(2024, 12, 31) })),
        (std::vector<qint64> { late }));
}

TEST_F(VouchersTest, AFailedTotalOrNumberLeavesNothingWritten)
{
    const qint64 vale = voucher("10", 0);
    // Only updates of VALES fail, so inserts still go through and the error comes at the later
    // step that writes the total or the number. The earlier insert must then be undone.
    testing_support::failWritesOf(db(), u"VALES"_s, u"UPDATE"_s);
    EXPECT_THROW((void)line(vale, "20"), platform::DatabaseError);
    // A new voucher and its number are one write.
    EXPECT_THROW((void)voucher("0", 0), platform::DatabaseError);
    testing_support::stopFailingWritesOf(db(), u"VALES"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM VALES_ITENS WHERE ID_VALE = ?"_s, { vale }), 1);
    EXPECT_EQ(storedTotal(vale), dec("10"));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM VALES"_s), 1);
}

// Lines each within their column whose sum is not: the line that would overflow the total is
// refused naming the box that shows it, and neither it nor the total is written.
TEST_F(VouchersTest, ATotalThatWouldNotFitIsRefusedNamingItsBoxAndWritesNothing)
{
    // Adding 0.02 gives 10000000000000.01, one integer digit more, though each amount fits by
    // itself.
    const qint64 vale = voucher("9999999999999.99", 0);
    // Stays empty if nothing is thrown, which makes the caption check below fail.
    QString refusal;
    try {
        (void)line(vale, "0.02");
    } catch (const VoucherRefusal& refused) {
        refusal = refused.message();
    }
    EXPECT_TRUE(refusal.contains(u"VALOR TOTAL VALE"_s)) << refusal.toStdString();
    // The message must show the caption with spaces, not the column name with underscores or a raw
    // engine error.
    for (const QString& raw : { u"Erro"_s, u"Valor_Total_Vale"_s, u"overflow"_s })
        EXPECT_FALSE(refusal.contains(raw, Qt::CaseInsensitive)) << refusal.toStdString();
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM VALES_ITENS WHERE ID_VALE = ?"_s, { vale }), 1);
    EXPECT_EQ(storedTotal(vale), dec("9999999999999.99"));
}

} // namespace
