/*
 * Tests turning a voucher into receivable instalments and cancelling those instalments when the
 * voucher is deleted. Each test builds vouchers with the fixture, generates titles for one or for
 * a list, then reads the title rows and the voucher's flag back. The rule behind most of them is
 * all or nothing: a voucher has its full set of titles and its flag, or neither. Failures are
 * provoked inside the database itself, and the last test uses two connections to show that
 * simultaneous generation still writes a single set.
 */
#include "VoucherFixture.h"

#include "platform/data/DatabaseError.h"
#include "platform/data/Transaction.h"
#include "sales/VoucherTitles.h"

#include <chrono>
#include <thread>

using platform::Decimal;
using sales::VoucherRefusal;
using sales::VoucherTitlesOutcome;
using namespace Qt::StringLiterals;

namespace {

// Describes an expected title, with the amount as literal text. Rows read back leave valor null
// and keep their amounts in m_values.
struct Title {
    QString titulo;
    const char* valor;
    QDate due;
};

class VoucherTitlesTest : public VoucherFixture {
protected:
    // Returns the titles not marked deleted, in instalment order, and appends their amounts to
    // m_values at matching positions. It does not empty m_values first; expectTitles does.
    std::vector<Title> titles(qint64 vale)
    {
        platform::Query query = db().select(
            u"SELECT Titulo, Valor, Data_Vencimento FROM C_PAGAR_RECEBER WHERE ID_VALE = ? AND EXCLUIDO = ? ORDER BY Parcela_Atual"_s,
            { vale, false });
        std::vector<Title> rows;
        while (query.next()) {
            // Kept apart because valor is a bare pointer and could not own a value read from the
            // database.
            m_values.push_back(query.decimal(u"Valor"_s));
            rows.push_back({ query.text(u"Titulo"_s), nullptr, query.date(u"Data_Vencimento"_s) });
        }
        return rows;
    }

    // The size check is fatal so the loop can't index past the rows found. It leaves only this
    // helper, and the calling test carries on.
    void expectTitles(qint64 vale, const std::vector<Title>& expected)
    {
        // Without this, the amounts of an earlier voucher would stay in front and be compared with
        // the wrong instalments.
        m_values.clear();
        const auto stored = titles(vale);
        ASSERT_EQ(stored.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(stored[i].titulo, expected[i].titulo) << i;
            EXPECT_EQ(m_values[i], dec(expected[i].valor)) << i;
            EXPECT_EQ(stored[i].due, expected[i].due) << i;
        }
    }

    bool flagged(qint64 vale) { return sales::VERIFICAR_SE_CONTA_ESTA_GERADA_PELO_ID_VALE(db(), m_empresa, vale); }
    // Counts deleted rows too, so a zero means that nothing was ever left in the table, not that
    // rows were hidden.
    qint64 titleCount() { return count(u"SELECT COUNT(*) FROM C_PAGAR_RECEBER"_s); }

    std::vector<Decimal> m_values;
};

struct SplitCase {
    const char* total;
    const char* taxa;
    int parcelas;
    int fator;
    int incremental;
    std::vector<Title> titles;
};

// The rate is added once to the whole total, each instalment is cut down to the cent, and the last
// takes what remains. For 100 at 2.5% in three: 102.50 / 3 gives 34.16 twice, and the last is
// 102.50 - 68.32 = 34.18.
TEST_F(VoucherTitlesTest, TheTotalSplitsIntoExactInstalments)
{
    const QDate d(2024, 1, 10);
    // Due dates count days, not months: 30 days from 10 January 2024 is 9 February, and 60 is 10
    // March because of the leap day. 300000.03 divides evenly and leaves the last instalment no
    // extra, and zero days puts the single instalment on the voucher's own date.
    const std::vector<SplitCase> cases {
        { "100", "0", 3, 30, 30,
            { { "15-1", "33.33", QDate(2024, 2, 9) }, { "15-2", "33.33", QDate(2024, 3, 10) }, { "15-3", "33.34", QDate(2024, 4, 9) } } },
        { "100", "2.5", 3, 30, 30, { { "15-1", "34.16", d.addDays(30) }, { "15-2", "34.16", d.addDays(60) }, { "15-3", "34.18", d.addDays(90) } } },
        { "1000", "0", 3, 28, 28,
            { { "15-1", "333.33", QDate(2024, 2, 7) }, { "15-2", "333.33", QDate(2024, 3, 6) }, { "15-3", "333.34", QDate(2024, 4, 3) } } },
        { "500", "2.5", 4, 30, 30,
            { { "15-1", "128.12", d.addDays(30) }, { "15-2", "128.12", d.addDays(60) }, { "15-3", "128.12", d.addDays(90) },
                { "15-4", "128.14", d.addDays(120) } } },
        { "300000.03", "0", 3, 30, 30,
            { { "15-1", "100000.01", d.addDays(30) }, { "15-2", "100000.01", d.addDays(60) }, { "15-3", "100000.01", d.addDays(90) } } },
        { "250", "0", 1, 0, 0, { { "15-1", "250", d } } },
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.total);
        // Every case reuses the number 15, which gives the titles their "15-n" names. The rows are
        // looked up by voucher id, so the cases don't mix.
        const qint64 vale = voucher(c.total, terms(c.parcelas, c.taxa, c.fator, c.incremental), d, 15);
        EXPECT_EQ(sales::GERAR_CONTAS_RECEBER(db(), author(), vale), VoucherTitlesOutcome::Written);
        expectTitles(vale, c.titles);
        EXPECT_TRUE(flagged(vale));
    }
}

TEST_F(VoucherTitlesTest, TitlesCarryTheVoucherAndAreReceivable)
{
    const qint64 vale = voucher("100", terms(3), QDate(2024, 1, 10), 15);
    common::AuditStamp today = m_stamp;
    // A third date, different from the voucher's and from the stamp it was saved with, shows where
    // each date column of a title gets its value.
    today.date = QDate(2024, 3, 18);
    ASSERT_EQ(sales::GERAR_CONTAS_RECEBER(db(), { m_empresa, today }, vale), VoucherTitlesOutcome::Written);
    platform::Query rows = db().select(u"SELECT * FROM C_PAGAR_RECEBER WHERE ID_VALE = ?"_s, { vale });
    int seen = 0;
    while (rows.next()) {
        ++seen;
        EXPECT_TRUE(rows.flag(u"C_RECEBER"_s));
        EXPECT_FALSE(rows.flag(u"C_PAGAR"_s));
        EXPECT_FALSE(rows.flag(u"CANCELADA"_s));
        EXPECT_EQ(rows.int64(u"ID_MOEDA"_s), 1);
        EXPECT_EQ(rows.int64(u"ID_EMPRESA"_s), m_empresa);
        EXPECT_EQ(rows.int64(u"ID_ENTIDADE"_s), m_customer);
        // Holds the voucher's row id, not its number 15.
        EXPECT_EQ(rows.text(u"NotaFiscal"_s), QString::number(vale));
        EXPECT_EQ(rows.int64(u"Parcelas_Totais"_s), 3);
        const Decimal valor = rows.decimal(u"Valor"_s);
        // A new title is wholly unpaid: initial, final and open amounts all equal Valor, and the
        // paid amount is zero.
        EXPECT_EQ(rows.decimal(u"Valor_Inicial"_s), valor);
        EXPECT_EQ(rows.decimal(u"Valor_Final"_s), valor);
        EXPECT_EQ(rows.decimal(u"Valor_Saldo"_s), valor);
        EXPECT_EQ(rows.decimal(u"Valor_Pago"_s), Decimal());
        // The issue date comes from the voucher, while the entry dates below come from the
        // author's stamp.
        EXPECT_EQ(rows.date(u"Data_Emissao"_s), QDate(2024, 1, 10));
        EXPECT_EQ(rows.date(u"Data_Lancamento"_s), QDate(2024, 3, 18));
        EXPECT_EQ(rows.date(u"DATA_CADASTRO"_s), QDate(2024, 3, 18));
        EXPECT_EQ(rows.date(u"Data_Vencimento_Inicial"_s), rows.date(u"Data_Vencimento"_s));
    }
    // Without this count, an empty result would skip every check in the loop and pass.
    EXPECT_EQ(seen, 3);
}

TEST_F(VoucherTitlesTest, ASecondGenerationIsRefusedAndWritesNothing)
{
    const qint64 vale = voucher("100", terms(3), QDate(2024, 1, 10), 15);
    ASSERT_EQ(sales::GERAR_CONTAS_RECEBER(db(), author(), vale), VoucherTitlesOutcome::Written);
    try {
        (void)sales::GERAR_CONTAS_RECEBER(db(), author(), vale);
        FAIL() << "generated twice";
    } catch (const VoucherRefusal& refusal) {
        EXPECT_EQ(refusal.message(), u"Títulos já gerados para esse Vale."_s);
    }
    EXPECT_EQ(titleCount(), 3);

    // The voucher is locked for changes from now on.
    sales::VoucherHeader header;
    // The number is left unset, so if this header were saved the check for 15 at the end would
    // fail.
    header.ID_ENTIDADE = m_customer;
    const qint64 line = sales::CARREGA_LISTVIEW_VALES_ITENS(db(), m_empresa, vale).front().ID_VALE_ITEM;
    const QString locked = QString::fromUtf8(sales::kVoucherLockedMessage);
    // One entry for each way to change the voucher: edit the header, add a line, edit a line,
    // delete a line. The edits first load the current state and pass it on.
    for (const auto& write : std::vector<std::function<void()>> {
             [&] { (void)sales::SALVAR_VALE(db(), m_stamp, m_empresa, vale, header, sales::CARREGA_VALE_EDITANDO(db(), m_empresa, vale)->loaded); },
             [&] { (void)sales::SALVAR_VALE_ITEM(db(), m_stamp, m_empresa, vale, 0, {}, {}); },
             [&] {
                 (void)sales::SALVAR_VALE_ITEM(db(), m_stamp, m_empresa, vale, line, {},
                                               sales::CARREGA_VALE_ITEM_EDITANDO(db(), m_empresa, line)->loaded);
             },
             [&] { (void)sales::EXCLUIR_VALE_ITEM(db(), m_stamp, m_empresa, vale, line); } }) {
        try {
            write();
            // Not fatal, so the remaining writes are still tried after one gets through.
            ADD_FAILURE() << "a locked voucher changed";
        } catch (const VoucherRefusal& refusal) {
            EXPECT_EQ(refusal.message(), locked);
        }
    }
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM VALES_ITENS WHERE ID_VALE = ? AND EXCLUIDO = ?"_s, { vale, false }), 1);
    EXPECT_EQ(count(u"SELECT NUMERO_VALE FROM VALES WHERE ID_VALE = ?"_s, { vale }), 15);
}

// Separates two ways of writing nothing: a refusal, thrown with message and title, and a total
// with nothing to split, which is reported quietly as an outcome. One cent over three instalments
// belongs to the second kind, since a third of a cent cuts down to zero.
TEST_F(VoucherTitlesTest, RefusalsAndEmptySplitsWriteNothing)
{
    struct Case {
        qint64 formaPgto;
        QDate date;
        const char* total;
        QString message; // empty: nothing to split, nothing said
        QString title;
    };
    const qint64 none = terms(0);
    // The titles "ERRO" and "ERRO." differ by a full stop and are compared exactly. Without
    // payment terms the message has no voucher number, while the other two start with it.
    const std::vector<Case> cases {
        { 0, QDate(2024, 1, 10), "100", u"Nenhuma Forma de Pagamento Encontrada."_s, u"ERRO"_s },
        { none, QDate(2024, 1, 10), "100", u"Titulo: 15 - Forma de Pagamento sem Parcelas."_s, u"ERRO."_s },
        { terms(3), QDate(), "100", u"Titulo: 15 - Vale sem Data."_s, u"ERRO."_s },
        { terms(3), QDate(2024, 1, 10), "0.01", {}, {} },
        { terms(3), QDate(2024, 1, 10), "0", {}, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        const qint64 vale = voucher(c.total, c.formaPgto, c.date, 15);
        if (c.message.isEmpty()) {
            EXPECT_EQ(sales::GERAR_CONTAS_RECEBER(db(), author(), vale), VoucherTitlesOutcome::NothingToSplit);
        } else {
            try {
                (void)sales::GERAR_CONTAS_RECEBER(db(), author(), vale);
                ADD_FAILURE() << "generated";
            } catch (const VoucherRefusal& refusal) {
                EXPECT_EQ(refusal.message(), c.message);
                EXPECT_EQ(refusal.title(), c.title);
            }
        }
        // Checked after refusals and quiet outcomes alike: no titles means no flag.
        EXPECT_FALSE(flagged(vale));
    }
    EXPECT_EQ(titleCount(), 0);
    // Another company's voucher is not there to be titled.
    const qint64 foreign = voucher("100", terms(3), QDate(2024, 1, 10), 15, m_other);
    // The author acts for the first company, so a voucher of the second is refused although it has
    // a date, terms and a total.
    EXPECT_THROW((void)sales::GERAR_CONTAS_RECEBER(db(), author(), foreign), VoucherRefusal);
    EXPECT_EQ(titleCount(), 0);
}

TEST_F(VoucherTitlesTest, AFailureAtTheThirdTitleLeavesNoTitleAndNoFlag)
{
    const qint64 vale = voucher("100", terms(3), QDate(2024, 1, 10), 15);
    // Makes the database reject just the insert of instalment 3, so two titles are already written
    // when the failure strikes.
    testing_support::failWritesOf(db(), u"C_PAGAR_RECEBER"_s, u"INSERT"_s, u"NEW.Parcela_Atual = 3"_s);
    // The database error reaches the caller as it is, not dressed up as a voucher refusal.
    EXPECT_THROW((void)sales::GERAR_CONTAS_RECEBER(db(), author(), vale), platform::DatabaseError);
    EXPECT_EQ(titleCount(), 0);
    EXPECT_FALSE(flagged(vale));
}

// Covers three fates in one run: a voucher already titled, one that can be titled, and one without
// a date.
TEST_F(VoucherTitlesTest, GenerateAllSkipsTitledVouchersAndCountsFailures)
{
    const qint64 formaPgto = terms(3);
    const qint64 titled = voucher("100", formaPgto, QDate(2024, 1, 10), 15);
    ASSERT_EQ(sales::GERAR_CONTAS_RECEBER(db(), author(), titled), VoucherTitlesOutcome::Written);
    const qint64 fresh = voucher("200", formaPgto, QDate(2024, 1, 10), 16);
    const qint64 undated = voucher("200", formaPgto, QDate(), 17);
    std::vector<QString> told;
    const auto result = sales::GERAR_CONTAS_TODOS_ITENS_LISTA(
        db(), author(), { titled, fresh, undated }, [&](const QString& message, const QString&) { told.push_back(message); });
    // The titled voucher counts as neither written nor failed, and no message is given for it.
    EXPECT_EQ(result.written, 1);
    EXPECT_EQ(result.failed, 1);
    EXPECT_EQ(told, (std::vector<QString> { u"Titulo: 17 - Vale sem Data."_s }));
    // Still three rather than six: the skipped voucher did not get a second set.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM C_PAGAR_RECEBER WHERE ID_VALE = ?"_s, { titled }), 3);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM C_PAGAR_RECEBER WHERE ID_VALE = ?"_s, { fresh }), 3);
    EXPECT_TRUE(flagged(fresh));
}

// The numbers 20, 21 and 22 let the failure be aimed at the middle voucher by its title name. The
// third must still be written, so one failure may not end the run or undo its neighbours.
TEST_F(VoucherTitlesTest, GenerateAllUndoesOnlyTheVoucherThatFailed)
{
    const qint64 formaPgto = terms(3);
    std::vector<qint64> ids;
    for (int i = 0; i < 3; ++i)
        ids.push_back(voucher("100", formaPgto, QDate(2024, 1, 10), 20 + i));
    // The database refuses the second title of the middle voucher, after its first was written.
    testing_support::failWritesOf(db(), u"C_PAGAR_RECEBER"_s, u"INSERT"_s, u"NEW.Titulo = '21-2'"_s);
    int told = 0;
    const auto result = sales::GERAR_CONTAS_TODOS_ITENS_LISTA(db(), author(), ids, [&](const QString&, const QString&) { ++told; });
    EXPECT_EQ(result.written, 2);
    EXPECT_EQ(result.failed, 1);
    EXPECT_EQ(told, 1);
    // The first title of this voucher had been inserted before the failure, so zero shows that it
    // was taken back.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM C_PAGAR_RECEBER WHERE ID_VALE = ?"_s, { ids[1] }), 0);
    EXPECT_FALSE(flagged(ids[1]));
    for (const qint64 id : { ids[0], ids[2] }) {
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM C_PAGAR_RECEBER WHERE ID_VALE = ?"_s, { id }), 3);
        EXPECT_TRUE(flagged(id));
    }
}

// Uses three vouchers: one with open titles, one with a title already paid, and one that is not
// deleted and has to stay as it is.
TEST_F(VoucherTitlesTest, DeletionCancelsLiveAndSettledTitlesTogether)
{
    const qint64 formaPgto = terms(3);
    const qint64 vale = voucher("100", formaPgto, QDate(2024, 1, 10), 15);
    const qint64 settledVale = voucher("100", formaPgto, QDate(2024, 1, 10), 16);
    const qint64 untouched = voucher("100", formaPgto, QDate(2024, 1, 10), 17);
    for (const qint64 id : { vale, settledVale, untouched })
        ASSERT_EQ(sales::GERAR_CONTAS_RECEBER(db(), author(), id), VoucherTitlesOutcome::Written);
    // The lowest id picks one title of the second voucher. It is then marked paid by hand, with a
    // matching payment of 33.33, the first third of 100.
    const qint64 settled = count(u"SELECT MIN(ID_C_PAGAR_RECEBER) FROM C_PAGAR_RECEBER WHERE ID_VALE = ?"_s, { settledVale });
    (void)db().execute(u"UPDATE C_PAGAR_RECEBER SET Valor_Pago = Valor, Valor_Saldo = 0 WHERE ID_C_PAGAR_RECEBER = ?"_s, { settled });
    (void)db().insert(u"C_PAGAR_RECEBER_MOV"_s, u"ID_C_PAGAR_RECEBER_MOV"_s,
        { { u"ID_C_PAGAR_RECEBER"_s, settled }, { u"Valor_Baixa"_s, QVariant::fromValue(dec("33.33")) }, { u"Data_Baixa"_s, QDate(2024, 2, 9) } });

    for (const qint64 id : { vale, settledVale })
        sales::excluirValeCancelandoTitulos(db(), m_stamp, m_empresa, id);
    for (const qint64 id : { vale, settledVale }) {
        // Titles are marked cancelled and deleted, not removed, so all three rows can still be
        // counted, the paid one included.
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM C_PAGAR_RECEBER WHERE ID_VALE = ? AND CANCELADA = ? AND EXCLUIDO = ?"_s, { id, true, true }), 3);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM VALES WHERE ID_VALE = ? AND EXCLUIDO = ?"_s, { id, true }), 1);
    }
    // The payment record outlives the cancellation of its title.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM C_PAGAR_RECEBER_MOV WHERE ID_C_PAGAR_RECEBER = ?"_s, { settled }), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM C_PAGAR_RECEBER WHERE ID_VALE = ? AND EXCLUIDO = ?"_s, { untouched, false }), 3);
    // A deleted voucher is gone for every write.
    EXPECT_THROW(sales::excluirValeCancelandoTitulos(db(), m_stamp, m_empresa, vale), VoucherRefusal);
}

TEST_F(VoucherTitlesTest, AFailedCancellationLeavesVoucherAndTitlesAsTheyWere)
{
    const qint64 vale = voucher("100", terms(3), QDate(2024, 1, 10), 15);
    ASSERT_EQ(sales::GERAR_CONTAS_RECEBER(db(), author(), vale), VoucherTitlesOutcome::Written);
    // No condition this time, so every update of a title fails, starting with the first.
    testing_support::failWritesOf(db(), u"C_PAGAR_RECEBER"_s, u"UPDATE"_s);
    EXPECT_THROW(sales::excluirValeCancelandoTitulos(db(), m_stamp, m_empresa, vale), platform::DatabaseError);
    testing_support::stopFailingWritesOf(db(), u"C_PAGAR_RECEBER"_s);
    // The voucher's own deletion must not survive when its titles can't be cancelled.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM VALES WHERE ID_VALE = ? AND EXCLUIDO = ?"_s, { vale, false }), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM C_PAGAR_RECEBER WHERE ID_VALE = ? AND EXCLUIDO = ? AND CANCELADA = ?"_s, { vale, false, false }), 3);
}

// Two workstations generate the same voucher's titles at once: the second waits for the
// voucher row, then finds the titles there and is refused.
TEST_F(VoucherTitlesTest, TwoWorkstationsWriteOneSetOfTitles)
{
    const qint64 vale = voucher("100", terms(3), QDate(2024, 1, 10), 15);
    // Keeps the first generation uncommitted, so its hold on the voucher row lasts until the
    // commit below.
    platform::Transaction first(db());
    ASSERT_EQ(sales::GERAR_CONTAS_RECEBER(db(), author(), vale), VoucherTitlesOutcome::Written);

    // Written by the thread and read only after join, so they need no lock.
    QString refusal;
    QString failure;
    std::thread other([&] {
        // Both errors are caught inside the thread, because an exception leaving a std::thread
        // function ends the whole program.
        try {
            // The second workstation needs its own connection; on the first one it would be part
            // of the same transaction and have nothing to wait for.
            auto connection = m_database.openAnother();
            (void)sales::GERAR_CONTAS_RECEBER(*connection, author(), vale);
        } catch (const VoucherRefusal& error) {
            refusal = error.message();
        } catch (const platform::DatabaseError& error) {
            failure = error.userText();
        }
    });
    // Proves that the two really overlap before the commit. It must not be fatal: returning here
    // would destroy a thread that has not been joined, which terminates the program.
    EXPECT_TRUE(m_database.waitForLockWaiter()) << "the second workstation never reached the voucher row";
    // Must come before the join, or this thread would wait for the other while the other waits for
    // the row.
    first.commit();
    other.join();

    // Checked first, so a lock timeout or other database error is shown with its own text rather
    // than as a missing refusal.
    EXPECT_EQ(failure, QString());
    EXPECT_EQ(refusal, u"Títulos já gerados para esse Vale."_s);
    EXPECT_EQ(titleCount(), 3);
}

} // namespace
