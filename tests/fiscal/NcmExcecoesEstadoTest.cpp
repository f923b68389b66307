#include "ChangedMeanwhile.h"
#include "Form_Excecao_NCMTestData.h"
#include "TestSession.h"

#include "common/LiveRows.h"
#include "fiscal/NcmExcecoesEstado.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Transaction.h"

#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

namespace {

using namespace Qt::StringLiterals;
using namespace excecao_ncm_test;
using fiscal::NcmExcecaoOutcome;
using fiscal::NcmExcecoesEstado;

class NcmExceptions : public ::testing::Test {
protected:
    platform::Database& db() { return m_session.db(); }
    // A save from the edit frame: a stored row is saved over what the frame loaded of it.
    NcmExcecaoOutcome save(qint64 key, const fiscal::NcmExcecao& excecao)
    {
        const common::LoadedRecord loaded = key != 0 ? exceptions().stored(key) : common::LoadedRecord();
        return exceptions().SALVAR_NCM_EXCECAO(key, excecao, m_stamp, loaded).outcome;
    }
    qint64 add(const QString& uf, int offset = 0)
    {
        const auto saved = exceptions().SALVAR_NCM_EXCECAO(0, numberedExcecao(m_ncm, stateId(db(), uf), offset), m_stamp);
        EXPECT_EQ(saved.outcome, NcmExcecaoOutcome::Saved);
        return saved.key;
    }
    NcmExcecoesEstado exceptions() { return NcmExcecoesEstado(db()); }
    void deleteRow(qint64 key)
    {
        ASSERT_EQ(common::softDelete(db(), common::LiveRows::byKey(u"NCM_EXCECOES_ESTADO"_s, u"ID_NCM_EXCECAO"_s, key), m_stamp), 1);
    }
    bool postgres() { return db().engine() == platform::Engine::Postgres; }

    testing_support::TestSession m_session;
    const common::AuditStamp m_stamp {QDate(2026, 5, 4), QTime(9, 30), u"ANA"_s};
    const qint64 m_ncm = ncmId(db(), u"73181500"_s);
};

TEST_F(NcmExceptions, APairHoldsOneLiveExceptionWhetherAddedOrMovedThereByAnEdit)
{
    ASSERT_GT(m_ncm, 0);
    const qint64 sp = add(u"SP"_s);
    const qint64 rj = add(u"RJ"_s);
    const QStringList stored = tableSnapshot(db());

    EXPECT_EQ(save(0, numberedExcecao(m_ncm, stateId(db(), u"RJ"_s), 50)), NcmExcecaoOutcome::Duplicate);
    EXPECT_EQ(save(sp, numberedExcecao(m_ncm, stateId(db(), u"RJ"_s), 50)), NcmExcecaoOutcome::Duplicate);
    EXPECT_EQ(tableSnapshot(db()), stored) << "a refused save writes nothing";

    // An edit that keeps its own pair is no duplicate of itself.
    EXPECT_EQ(save(sp, numberedExcecao(m_ncm, stateId(db(), u"SP"_s), 50)), NcmExcecaoOutcome::Saved);
    EXPECT_EQ(db().scalar(u"SELECT ICMS_INTERNO FROM NCM_EXCECOES_ESTADO WHERE ID_NCM_EXCECAO = ?"_s, {sp}).toString().toDouble(), 51);

    // A deleted exception leaves its pair free.
    deleteRow(rj);
    EXPECT_FALSE(exceptions().VERIFICAR_EXCESSAO_CADASTRADA(m_ncm, stateId(db(), u"RJ"_s)));
    EXPECT_EQ(save(sp, numberedExcecao(m_ncm, stateId(db(), u"RJ"_s))), NcmExcecaoOutcome::Saved);
    EXPECT_EQ(liveExceptions(db(), m_ncm, stateId(db(), u"RJ"_s)), 1);
    EXPECT_EQ(liveExceptions(db(), m_ncm, stateId(db(), u"SP"_s)), 0);
}

TEST_F(NcmExceptions, AnUnknownNcmOrStateOrADeletedRowIsRefusedWithoutWriting)
{
    const qint64 sp = add(u"SP"_s);
    const common::LoadedRecord opened = exceptions().stored(sp);
    deleteRow(sp);
    const QStringList stored = tableSnapshot(db());

    EXPECT_EQ(save(0, numberedExcecao(987654321, stateId(db(), u"SP"_s))), NcmExcecaoOutcome::NcmMissing);
    EXPECT_EQ(save(0, numberedExcecao(m_ncm, 987654321)), NcmExcecaoOutcome::StateMissing);
    EXPECT_EQ(testing_support::refusalOf<common::DocumentRefused>([&] {
                  static_cast<void>(exceptions().SALVAR_NCM_EXCECAO(sp, numberedExcecao(m_ncm, stateId(db(), u"SP"_s)), m_stamp, opened));
              }),
              u"Esta exceção foi excluída em outra estação."_s);
    EXPECT_EQ(tableSnapshot(db()), stored);
}

TEST_F(NcmExceptions, ReplicationLeavesOneLiveExceptionWithTheValuesInEveryState)
{
    const qint64 sp = add(u"SP"_s, 30);
    // Two live rows of one pair, as older versions could leave them, and a deleted one.
    const qint64 mg = stateId(db(), u"MG"_s);
    const auto legacy = [&](qint64 estado) {
        return db().insert(u"NCM_EXCECOES_ESTADO"_s, u"ID_NCM_EXCECAO"_s, {{u"ID_NCM"_s, m_ncm}, {u"ID_ESTADO"_s, estado}});
    };
    const qint64 mgFirst = legacy(mg);
    const qint64 mgSecond = legacy(mg);
    deleteRow(legacy(stateId(db(), u"BA"_s)));

    // Replicated after its save, as the window asks.
    const fiscal::NcmExcecao values = numberedExcecao(m_ncm, stateId(db(), u"SP"_s), 100);
    const fiscal::NcmExcecaoSaved saved = exceptions().SALVAR_NCM_EXCECAO(sp, values, m_stamp, exceptions().stored(sp));
    EXPECT_EQ(exceptions().POPULAR_TODOS_ESTADOS_ALIQUOTAS_NCM(saved, values, m_stamp), 27);

    EXPECT_EQ(db().scalar(u"SELECT COUNT(DISTINCT ID_ESTADO) FROM NCM_EXCECOES_ESTADO WHERE ID_NCM = ? AND EXCLUIDO = ?"_s, {m_ncm, false}).toInt(), 27);
    EXPECT_EQ(liveExceptions(db(), m_ncm), 27);
    platform::Query rows = db().select(u"SELECT * FROM NCM_EXCECOES_ESTADO WHERE ID_NCM = ? AND EXCLUIDO = ?"_s, {m_ncm, false});
    while (rows.next()) {
        for (int i = 0; i < fiscal::kNcmExcecaoRates; ++i)
            EXPECT_EQ(rows.decimal(fiscal::ncmExcecaoRateColumns()[i]), platform::Decimal::fromInt(101 + i)) << fiscal::ncmExcecaoRateColumns()[i].toStdString();
        EXPECT_TRUE(rows.flag(u"ST"_s));
        EXPECT_EQ(rows.date(u"DATA_ULT_ALT"_s), m_stamp.date);
        EXPECT_EQ(rows.text(u"USUARIO_ULT_ALT"_s), m_stamp.user);
        EXPECT_EQ(rows.text(u"USUARIO_CADASTRO"_s).isEmpty(), rows.int64(u"ID_NCM_EXCECAO"_s) == mgFirst);
    }
    // Existing exceptions are overwritten in place; the surplus one is deleted.
    EXPECT_EQ(db().scalar(u"SELECT EXCLUIDO FROM NCM_EXCECOES_ESTADO WHERE ID_NCM_EXCECAO = ?"_s, {sp}).toBool(), false);
    EXPECT_EQ(db().scalar(u"SELECT EXCLUIDO FROM NCM_EXCECOES_ESTADO WHERE ID_NCM_EXCECAO = ?"_s, {mgFirst}).toBool(), false);
    EXPECT_EQ(db().scalar(u"SELECT EXCLUIDO FROM NCM_EXCECOES_ESTADO WHERE ID_NCM_EXCECAO = ?"_s, {mgSecond}).toBool(), true);
}

TEST_F(NcmExceptions, AReplicationThatFailsAtOneStateWritesNoStateAtAll)
{
    const qint64 rj = add(u"RJ"_s);
    const fiscal::NcmExcecaoSaved saved {NcmExcecaoOutcome::Saved, rj, exceptions().stored(rj)};
    const QStringList stored = tableSnapshot(db());
    failWritesForState(db(), u"PA"_s); // the 14th state in UF order
    EXPECT_THROW(static_cast<void>(exceptions().POPULAR_TODOS_ESTADOS_ALIQUOTAS_NCM(saved, numberedExcecao(m_ncm, 0, 100), m_stamp)),
                 platform::DatabaseError);
    EXPECT_EQ(tableSnapshot(db()), stored);
    EXPECT_EQ(exceptions().POPULAR_TODOS_ESTADOS_ALIQUOTAS_NCM(saved, numberedExcecao(987654321, 0), m_stamp), 0);
    EXPECT_EQ(tableSnapshot(db()), stored);
}

// The replication question open while another workstation saves or deletes the exception just
// saved: its values are not spread and no state is written.
TEST_F(NcmExceptions, AReplicationOfAnExceptionChangedMeanwhileWritesNoState)
{
    for (const bool deleted : {false, true}) {
        SCOPED_TRACE(deleted ? "deleted" : "saved");
        const QString uf = deleted ? u"RJ"_s : u"SP"_s;
        const fiscal::NcmExcecao values = numberedExcecao(m_ncm, stateId(db(), uf), 100);
        const fiscal::NcmExcecaoSaved saved = exceptions().SALVAR_NCM_EXCECAO(0, values, m_stamp);
        ASSERT_EQ(saved.outcome, NcmExcecaoOutcome::Saved);
        {
            const auto other = m_session.openAnother();
            if (deleted)
                ASSERT_EQ(common::softDelete(*other, common::LiveRows::byKey(u"NCM_EXCECOES_ESTADO"_s, u"ID_NCM_EXCECAO"_s, saved.key), m_stamp), 1);
            else
                ASSERT_EQ(NcmExcecoesEstado(*other)
                              .SALVAR_NCM_EXCECAO(saved.key, numberedExcecao(m_ncm, stateId(db(), uf), 7), m_stamp, exceptions().stored(saved.key))
                              .outcome,
                          NcmExcecaoOutcome::Saved);
        }
        const QStringList stored = tableSnapshot(db());
        EXPECT_EQ(testing_support::refusalOf<common::DocumentRefused>(
                      [&] { static_cast<void>(exceptions().POPULAR_TODOS_ESTADOS_ALIQUOTAS_NCM(saved, values, m_stamp)); }),
                  deleted ? u"Esta exceção foi excluída em outra estação."_s : u"Esta exceção foi alterada em outra estação."_s);
        EXPECT_EQ(tableSnapshot(db()), stored);
    }
}

// Two workstations add the same NCM and state at once. The second waits for the first to
// commit and is then refused, so the pair never holds two live exceptions. (SQLite, the
// single-workstation engine, may refuse the second writer with its lock error instead.)
TEST_F(NcmExceptions, TwoWorkstationsAddingTheSamePairLeaveOneException)
{
    const fiscal::NcmExcecao rj = numberedExcecao(m_ncm, stateId(db(), u"RJ"_s));
    std::optional<NcmExcecaoOutcome> second;
    QString secondError;
    std::atomic<bool> secondDone {false};
    {
        platform::Transaction first(db());
        ASSERT_EQ(save(0, rj), NcmExcecaoOutcome::Saved);
        std::thread other([&] {
            try {
                const std::unique_ptr<platform::Database> workstation = platform::Database::open(db().settings());
                second = NcmExcecoesEstado(*workstation).SALVAR_NCM_EXCECAO(0, rj, m_stamp).outcome;
            } catch (const platform::DatabaseError& error) {
                secondError = error.userText();
            }
            secondDone = true;
        });
        // On PostgreSQL the first commits only once the second waits for its lock (or is done,
        // which a missing lock would let it be). A third connection watches: inside a
        // transaction the server's activity view stays as it was first read.
        if (postgres()) {
            const std::unique_ptr<platform::Database> observer = platform::Database::open(db().settings());
            while (!secondDone
                   && observer->scalar(u"SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() AND wait_event_type = ?"_s,
                                       {u"Lock"_s})
                              .toLongLong()
                       == 0)
                QThread::msleep(2);
        }
        first.commit();
        other.join();
    }
    if (postgres() || secondError.isEmpty()) {
        EXPECT_TRUE(secondError.isEmpty()) << secondError.toStdString();
        EXPECT_EQ(second, NcmExcecaoOutcome::Duplicate);
    }
    EXPECT_EQ(liveExceptions(db(), m_ncm, rj.idEstado), 1);
}

} // namespace
