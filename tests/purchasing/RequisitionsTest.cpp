/*
 * Follows a purchase requisition through entry, edit, send, cancellation, deletion and listing
 * against the test database. The tests store rows with requisition() or an entry of their own, act
 * through the purchasing functions and read the result back with flags(), listed() or plain SQL.
 * The state lies in two columns: APROVADA and REPROVADA both false is pending, the first alone is
 * sent, the second alone is cancelled. A new row is saved with key 0 and an empty loaded record,
 * an edit with its key and the record obtained by loading it. One test uses a second connection to
 * hold a row lock while a send runs.
 */
#include "PurchasingFixture.h"

#include "purchasing/PurchasingRefusal.h"
#include "purchasing/Requisitions.h"

#include "platform/data/DatabaseError.h"
#include "platform/data/Transaction.h"

#include <thread>

using namespace Qt::StringLiterals;
using purchasing::RequisitionRefusal;
using purchasing::RequisitionState;

namespace {

class RequisitionsTest : public PurchasingFixture {
protected:
    // Stores a pending requisition and returns its key. An empresa of 0 stands for the fixture's
    // own company.
    qint64 requisition(const QDate& prazo = QDate(2026, 2, 20), qint64 empresa = 0)
    {
        purchasing::RequisitionEntry entry;
        entry.ID_ITEM = m_item;
        entry.QUANTIDADE = dec("2.5");
        entry.PRAZO_REQUISICAO = prazo;
        entry.HORA_REQUISICAO = QTime(9, 30, 15);
        return purchasing::SALVAR_REQUISICAO(db(), m_stamp, empresa ? empresa : m_empresa, 0, entry, {});
    }
    // Returns APROVADA and REPROVADA in that order. It reads by key alone, so rows of any company
    // can be checked, but the row must exist because the result is dereferenced.
    std::pair<bool, bool> flags(qint64 id)
    {
        const auto row = db().selectOne(u"SELECT APROVADA, REPROVADA FROM COMPRAS_REQUISICAO WHERE ID_REQUISICAO = ?"_s, { id });
        return { row->flag(u"APROVADA"_s), row->flag(u"REPROVADA"_s) };
    }
    // The keys keep the order of the list, so callers check the sorting as well as the content.
    // The two empty dates leave the period open.
    std::vector<qint64> listed(RequisitionState state)
    {
        std::vector<qint64> ids;
        for (const auto& record : purchasing::CARREGA_LISTVIEW_REQUSICOES(db(), m_empresa, { state, {}, {} }))
            ids.push_back(record.ID_REQUISICAO);
        return ids;
    }
};

TEST(RequisitionPeriod, IsTheServerDatesMonth)
{
    struct Case {
        QDate server, first, last;
    };
    // February is tried in a common and in a leap year, and 31 December checks that the last day
    // is found without slipping into the next year.
    for (const Case& c : { Case { QDate(2026, 2, 15), QDate(2026, 2, 1), QDate(2026, 2, 28) },
             Case { QDate(2028, 2, 10), QDate(2028, 2, 1), QDate(2028, 2, 29) },
             Case { QDate(2026, 12, 31), QDate(2026, 12, 1), QDate(2026, 12, 31) } }) {
        const auto [first, last] = purchasing::IMPUT_DATA(c.server);
        EXPECT_EQ(first, c.first) << c.server.toString().toStdString();
        EXPECT_EQ(last, c.last) << c.server.toString().toStdString();
    }
}

TEST_F(RequisitionsTest, TheForecastIsTheHighestNumberEverGivenPlusOne)
{
    // An empty table forecasts 1.
    EXPECT_EQ(purchasing::Numero_Requisicao(db()), 1);
    (void)requisition();
    // The row with key 57 belongs to another company and is deleted, yet it still counts: its
    // number was given, so the forecast is 58.
    db().insert(u"COMPRAS_REQUISICAO"_s, u"ID_REQUISICAO"_s,
        { { u"ID_REQUISICAO"_s, 57 }, { u"ID_EMPRESA"_s, m_other }, { u"EXCLUIDO"_s, true } });
    EXPECT_EQ(purchasing::Numero_Requisicao(db()), 58);
}

TEST_F(RequisitionsTest, ANewRequisitionIsStoredPendingWithItsRequesterAndNulls)
{
    // Quantity, remarks and customer reference are left unset on purpose, to see what is stored
    // for them.
    purchasing::RequisitionEntry entry;
    entry.ID_ITEM = m_item;
    entry.PRAZO_REQUISICAO = QDate(2026, 3, 1);
    entry.HORA_REQUISICAO = QTime(8, 0, 1);
    const qint64 id = purchasing::SALVAR_REQUISICAO(db(), m_stamp, m_empresa, 0, entry, {});
    const auto row = db().selectOne(u"SELECT * FROM COMPRAS_REQUISICAO WHERE ID_REQUISICAO = ?"_s, { id });
    ASSERT_TRUE(row);
    // A quantity that was not given is stored as zero, while empty texts become null.
    EXPECT_EQ(row->decimal(u"QUANTIDADE"_s), dec("0"));
    EXPECT_TRUE(row->isNull(u"OBS"_s));
    EXPECT_TRUE(row->isNull(u"Referencia_Cliente"_s));
    // The requester is not part of the entry; it comes from the stamp's user, as does the
    // registration.
    EXPECT_EQ(row->text(u"SOLICITANTE"_s), u"demo"_s);
    EXPECT_EQ(row->text(u"USUARIO_CADASTRO"_s), u"demo"_s);
    EXPECT_EQ(row->date(u"DATA_CADASTRO"_s), QDate(2026, 2, 15));
    EXPECT_EQ(row->int64(u"ID_EMPRESA"_s), m_empresa);
    EXPECT_EQ(flags(id), std::make_pair(false, false));
    EXPECT_FALSE(row->flag(u"Pedido_Gerado"_s));
    EXPECT_EQ(listed(RequisitionState::Pending), std::vector<qint64> { id });

    // Hostile and long texts come back as they went in.
    const QString hostile = u"D'Ávila'; DROP TABLE COMPRAS_PEDIDO; --"_s;
    // The remarks take more than 10000 characters. The reference gets only the short text, since
    // its column refuses that length.
    entry.OBS = hostile + QString(10000, u'x');
    entry.Referencia_Cliente = hostile;
    (void)purchasing::SALVAR_REQUISICAO(db(), m_stamp, m_empresa, id, entry, purchasing::CARREGA_REQUSISICAO_EDITANDO(db(), m_empresa, id)->loaded);
    const auto loaded = purchasing::CARREGA_REQUSISICAO_EDITANDO(db(), m_empresa, id);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->entry.OBS, entry.OBS);
    EXPECT_EQ(loaded->entry.Referencia_Cliente, hostile);
    // The second is kept, so the time is not cut to hours and minutes.
    EXPECT_EQ(loaded->entry.HORA_REQUISICAO, QTime(8, 0, 1));
    // Description and unit are not in the entry; the load brings them from the item.
    EXPECT_EQ(loaded->DESCRI_EXT_ITEM, u"AREIA FINA"_s);
    EXPECT_EQ(loaded->Unidade, u"KG"_s);
}

TEST_F(RequisitionsTest, AnEntryWithoutItemOrDateIsRefused)
{
    // The date is valid here, so the missing item is the only thing that can be refused.
    purchasing::RequisitionEntry entry;
    entry.PRAZO_REQUISICAO = QDate(2026, 3, 1);
    try {
        (void)purchasing::SALVAR_REQUISICAO(db(), m_stamp, m_empresa, 0, entry, {});
        FAIL();
    } catch (const RequisitionRefusal& refusal) {
        EXPECT_EQ(refusal.message(), u"Adicione um Item válido."_s);
    }
    entry.ID_ITEM = m_item;
    // 31 February makes an invalid QDate, which counts as no date at all.
    entry.PRAZO_REQUISICAO = QDate(2026, 2, 31);
    EXPECT_THROW((void)purchasing::SALVAR_REQUISICAO(db(), m_stamp, m_empresa, 0, entry, {}), RequisitionRefusal);
    // Neither attempt left a row behind.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM COMPRAS_REQUISICAO"_s), 0);
}

TEST_F(RequisitionsTest, SendingAndCancellingTouchOnlyPendingRowsOfTheCompany)
{
    const qint64 first = requisition();
    const qint64 second = requisition();
    const qint64 cancelled = requisition();
    // The same item and date but for the other company, so only the company can keep it out of the
    // send.
    const qint64 foreign = requisition(QDate(2026, 2, 20), m_other);
    // Another workstation cancels one between the tick and the send.
    EXPECT_EQ(purchasing::CANCELAR_REQUISICAO(db(), m_stamp, m_empresa, { cancelled }), 1);

    // Four keys go in and two rows change. The cancelled and the foreign one are passed over
    // without an error, and the return value tells the caller how many were really sent.
    EXPECT_EQ(purchasing::APROVAR_REQUISICAO(db(), m_stamp, m_empresa, { first, second, cancelled, foreign }), 2);
    EXPECT_EQ(flags(first), std::make_pair(true, false));
    EXPECT_EQ(flags(second), std::make_pair(true, false));
    EXPECT_EQ(flags(cancelled), std::make_pair(false, true));
    EXPECT_EQ(flags(foreign), std::make_pair(false, false));
    // A sent requisition can no longer be cancelled, and an empty selection is accepted and
    // changes nothing.
    EXPECT_EQ(purchasing::CANCELAR_REQUISICAO(db(), m_stamp, m_empresa, { first }), 0);
    EXPECT_EQ(purchasing::APROVAR_REQUISICAO(db(), m_stamp, m_empresa, {}), 0);

    // Sent requisitions come with the higher key first.
    EXPECT_EQ(listed(RequisitionState::Sent), (std::vector<qint64> { second, first }));
    EXPECT_EQ(listed(RequisitionState::Cancelled), std::vector<qint64> { cancelled });
    EXPECT_TRUE(listed(RequisitionState::Pending).empty());

    // The answer is true once the row has been sent or cancelled, that is, when it is no longer
    // pending. Key 0, a requisition not yet saved, gives false.
    EXPECT_TRUE(purchasing::VERIFICAR_REQUISICAO_PENDENDTE(db(), m_empresa, first));
    EXPECT_TRUE(purchasing::VERIFICAR_REQUISICAO_PENDENDTE(db(), m_empresa, cancelled));
    EXPECT_FALSE(purchasing::VERIFICAR_REQUISICAO_PENDENDTE(db(), m_empresa, 0));
}

// Two connections meet on one row: the cancellation holds it uncommitted while the send wants it.
// The send must wait, look at the row as committed and skip it.
TEST_F(RequisitionsTest, ARequisitionCancelledByAnotherWorkstationDuringTheSendStaysCancelled)
{
    const qint64 first = requisition();
    const qint64 contested = requisition();
    auto other = m_database.openAnother();
    // Starts at -1 so that a send that threw is not mistaken for one that changed 0 rows.
    int sent = -1;
    QString failure;
    {
        // The open transaction keeps the contested row locked until the commit below.
        platform::Transaction cancelling(*other);
        EXPECT_EQ(purchasing::CANCELAR_REQUISICAO(*other, m_stamp, m_empresa, { contested }), 1);
        // The send runs in its own thread because it blocks on the lock. The database error is
        // caught inside, since an exception leaving a std::thread ends the whole process.
        std::thread send([&] {
            try {
                sent = purchasing::APROVAR_REQUISICAO(db(), m_stamp, m_empresa, { first, contested });
            } catch (const platform::DatabaseError& error) {
                failure = error.userText();
            }
        });
        // Without this wait the commit could come before the send had reached the row, and the two
        // would simply run one after the other. The check is not fatal on purpose of flow: leaving
        // here with the thread unjoined would end the process.
        EXPECT_TRUE(m_database.waitForLockWaiter());
        cancelling.commit();
        // The join must come before sent and failure are read, as the other thread writes both.
        send.join();
    }
    // Compared as text so that an unexpected database error shows its message in the test output.
    EXPECT_EQ(failure, QString());
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(flags(first), std::make_pair(true, false));
    EXPECT_EQ(flags(contested), std::make_pair(false, true));
}

TEST_F(RequisitionsTest, ATextLongerThanItsColumnIsRefusedWithAMessage)
{
    purchasing::RequisitionEntry entry;
    entry.ID_ITEM = m_item;
    entry.PRAZO_REQUISICAO = QDate(2026, 3, 1);
    entry.Referencia_Cliente = QString(10000, u'r');
    try {
        (void)purchasing::SALVAR_REQUISICAO(db(), m_stamp, m_empresa, 0, entry, {});
        FAIL();
    } catch (const platform::DatabaseError& error) {
        // The message has to name the column, so that the user knows which box to shorten.
        EXPECT_TRUE(error.userText().contains(u"Referencia_Cliente"_s)) << error.userText().toStdString();
    }
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM COMPRAS_REQUISICAO"_s), 0);
}

TEST_F(RequisitionsTest, TheSendIsOneTransaction)
{
    const qint64 first = requisition();
    const qint64 second = requisition();
    // Only the update of the second row fails, so the first has a chance to be changed before the
    // error.
    testing_support::failWritesOf(db(), u"COMPRAS_REQUISICAO"_s, u"UPDATE"_s, u"NEW.ID_REQUISICAO = %1"_s.arg(second));
    EXPECT_ANY_THROW(purchasing::APROVAR_REQUISICAO(db(), m_stamp, m_empresa, { first, second }));
    testing_support::stopFailingWritesOf(db(), u"COMPRAS_REQUISICAO"_s);
    // The first row is pending again, so its change was undone with the failed one.
    EXPECT_EQ(flags(first), std::make_pair(false, false));
}

TEST_F(RequisitionsTest, EditingReturnsToPendingUnlessTheOrderWasGenerated)
{
    const qint64 id = requisition();
    (void)purchasing::CANCELAR_REQUISICAO(db(), m_stamp, m_empresa, { id });
    // Loaded after the cancellation, so the record handed back with the save matches the stored
    // row.
    auto record = purchasing::CARREGA_REQUSISICAO_EDITANDO(db(), m_empresa, id);
    ASSERT_TRUE(record);
    record->entry.QUANTIDADE = dec("7");
    // Another user and another day, to tell the columns an edit may change from those it must
    // keep.
    const common::AuditStamp later { QDate(2026, 2, 16), QTime(10, 0), u"ana"_s };
    EXPECT_EQ(purchasing::SALVAR_REQUISICAO(db(), later, m_empresa, id, record->entry, record->loaded), id);
    const auto row = db().selectOne(u"SELECT * FROM COMPRAS_REQUISICAO WHERE ID_REQUISICAO = ?"_s, { id });
    // Saving clears the cancellation. Requester and registration date stay those of the first
    // save; only the last-change user becomes ana.
    EXPECT_EQ(flags(id), std::make_pair(false, false));
    EXPECT_EQ(row->decimal(u"QUANTIDADE"_s), dec("7"));
    EXPECT_EQ(row->text(u"SOLICITANTE"_s), u"demo"_s);
    EXPECT_EQ(row->date(u"DATA_CADASTRO"_s), QDate(2026, 2, 15));
    EXPECT_EQ(row->text(u"USUARIO_ULT_ALT"_s), u"ana"_s);

    // The order flag is set straight in the table, as if an order had been generated from the sent
    // requisition. From then on the edit is refused.
    db().execute(u"UPDATE COMPRAS_REQUISICAO SET APROVADA = ?, Pedido_Gerado = ? WHERE ID_REQUISICAO = ?"_s, { true, true, id });
    record->entry.QUANTIDADE = dec("9");
    try {
        (void)purchasing::SALVAR_REQUISICAO(db(), later, m_empresa, id, record->entry, record->loaded);
        FAIL();
    } catch (const RequisitionRefusal& refusal) {
        EXPECT_EQ(refusal.message(), u"Requisição já sofreu uma ação."_s);
    }
    // The refused save did not send the requisition back to pending.
    EXPECT_EQ(flags(id), std::make_pair(true, false));
    // Another company's requisition is neither loaded nor saved.
    EXPECT_FALSE(purchasing::CARREGA_REQUSISICAO_EDITANDO(db(), m_other, id));
    EXPECT_THROW((void)purchasing::SALVAR_REQUISICAO(db(), later, m_other, id, record->entry, record->loaded), RequisitionRefusal);
}

TEST_F(RequisitionsTest, OnlyAPendingRequisitionIsDeleted)
{
    const qint64 pending = requisition();
    const qint64 sent = requisition();
    (void)purchasing::APROVAR_REQUISICAO(db(), m_stamp, m_empresa, { sent });
    // Deletion marks the row instead of removing it: the count by EXCLUIDO below finds it, while
    // the load and the list do not.
    purchasing::EXCLUIR_REQUISICAO(db(), m_stamp, m_empresa, pending);
    EXPECT_THROW(purchasing::EXCLUIR_REQUISICAO(db(), m_stamp, m_empresa, sent), RequisitionRefusal);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM COMPRAS_REQUISICAO WHERE EXCLUIDO = ?"_s, { true }), 1);
    EXPECT_FALSE(purchasing::CARREGA_REQUSISICAO_EDITANDO(db(), m_empresa, pending));
    EXPECT_TRUE(listed(RequisitionState::Pending).empty());
}

TEST_F(RequisitionsTest, ThePendingListIsByNeedDateWithinThePeriod)
{
    // The one needed later is stored first, so ascending keys would give the opposite of the
    // expected order.
    const qint64 late = requisition(QDate(2026, 3, 10));
    const qint64 early = requisition(QDate(2026, 2, 16));
    // Moves its registration to the day before the period starts.
    db().execute(u"UPDATE COMPRAS_REQUISICAO SET DATA_CADASTRO = ? WHERE ID_REQUISICAO = ?"_s, { QDate(2026, 1, 31), late });
    EXPECT_EQ(listed(RequisitionState::Pending), (std::vector<qint64> { early, late }));
    const auto february = purchasing::CARREGA_LISTVIEW_REQUSICOES(
        db(), m_empresa, { RequisitionState::Pending, QDate(2026, 2, 1), QDate(2026, 2, 28) });
    // Fatal, because front() on an empty list is undefined.
    ASSERT_EQ(february.size(), 1u);
    EXPECT_EQ(february.front().ID_REQUISICAO, early);
}

} // namespace
