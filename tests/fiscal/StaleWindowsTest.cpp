// The fiscal registers' editors saving a record another workstation (a second connection)
// saved since the window loaded it: the later save is refused with the guard's message and
// writes nothing; read again, it goes through.
#include "ChangedMeanwhile.h"
#include "Form_Excecao_NCMTestData.h"
#include "TestSession.h"

#include "fiscal/AliquotaEstadoRegister.h"
#include "fiscal/NcmExcecoesEstado.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using namespace excecao_ncm_test;

// The rows the editors write back: a state, one of its interstate pairs and an NCM exception.
struct FiscalRecords {
    // The keys stay 0 until the test has found or added the rows.
    qint64 state = 0;
    qint64 pair = 0;
    qint64 exception = 0;
};

const common::AuditStamp kStamp {QDate(2026, 5, 4), QTime(9, 30), u"ANA"_s};

// Runs a save and gives the text of its DocumentRefused, so that a test can compare the message
// the user would read.
QString refusalText(const std::function<void()>& write)
{
    return testing_support::refusalOf<common::DocumentRefused>(write);
}

// Each editor entry gives a name, the expected message and three steps: load the record, save over
// what was loaded, and read the stored columns back. The steps take the database as an argument,
// so the same ones can run on either connection.
TEST(StaleWindows, ChangedMeanwhileTheLaterSaveOfEveryFiscalRegisterIsRefused)
{
    testing_support::TestSession session;
    platform::Database& db = session.db();
    using Editor = testing_support::SavedBackEditor<FiscalRecords>;
    const std::vector<Editor> editors {
        {"state rates", u"Este estado foi alterado em outra estação."_s,
            [](platform::Database& db, const FiscalRecords& r) {
                common::LoadedRecord loaded;
                EXPECT_TRUE(fiscal::AliquotaEstadoRegister(db).state(r.state, &loaded));
                return loaded;
            },
            [](platform::Database& db, const FiscalRecords& r, const common::LoadedRecord& loaded, bool first) {
                // A types the internal rate, B the type of the ST calculation.
                fiscal::AliquotaEstadoRegister states(db);
                // The values are read afresh and one of them is changed. What ties the save to an
                // earlier load is the record passed separately as loaded, so the guard has to work
                // from that and not from the values.
                fiscal::EstadoAliquotas typed = states.state(r.state)->second;
                if (first)
                    typed.rates[0] = *platform::Decimal::fromSql(u"19.5"_s);
                else
                    typed.tipoCalcSt = u"Bq7"_s;
                return refusalText([&] { states.saveState(r.state, typed, loaded); });
            },
            [](platform::Database& db, const FiscalRecords& r) {
                // One column for each of the two edits: the first rate is what A types and the
                // calculation type is what B types, so a write by either shows.
                return testing_support::storedColumns(db, u"ESTADOS"_s, u"ID_ESTADO"_s, r.state,
                                                      {fiscal::estadoRates()[0].column, u"TIPO_CALC_ST"_s});
            }},
        {"interstate rate", u"Esta alíquota interestadual foi alterada em outra estação."_s,
            [](platform::Database& db, const FiscalRecords& r) {
                common::LoadedRecord loaded;
                EXPECT_TRUE(fiscal::AliquotaEstadoRegister(db).pair(r.pair, &loaded));
                return loaded;
            },
            [](platform::Database& db, const FiscalRecords& r, const common::LoadedRecord& loaded, bool first) {
                const platform::Decimal rate = *platform::Decimal::fromSql(first ? u"7"_s : u"4"_s);
                // A different user for each save lets USUARIO_ULT_ALT tell whose write is stored,
                // next to the rate of 7 or 4.
                const common::AuditStamp stamp {QDate(2026, 5, 4), QTime(9, 30), first ? u"BIA"_s : u"ANA"_s};
                return refusalText([&] { fiscal::AliquotaEstadoRegister(db).savePair(r.pair, rate, stamp, loaded); });
            },
            [](platform::Database& db, const FiscalRecords& r) {
                return testing_support::storedColumns(db, u"ESTADOS_ALIQ_DESTINO"_s, u"ID_ESTADO_ALI_INTER"_s, r.pair,
                                                      {u"ICMS_INTER_ESTADUAL"_s, u"USUARIO_ULT_ALT"_s});
            }},
        {"NCM exception", u"Esta exceção foi alterada em outra estação."_s,
            [](platform::Database& db, const FiscalRecords& r) { return fiscal::NcmExcecoesEstado(db).stored(r.exception); },
            [](platform::Database& db, const FiscalRecords& r, const common::LoadedRecord& loaded, bool first) {
                // A and B type different rates over the same exception.
                const qint64 sp = stateId(db, u"SP"_s);
                // The offsets number the rates differently, so ICMS_INTERNO is 21 for the first
                // save and 41 for the other. NCM and state stay the same, so the save cannot be
                // refused as a duplicate of another pair.
                const fiscal::NcmExcecao typed = numberedExcecao(ncmId(db, u"73181500"_s), sp, first ? 20 : 40);
                return refusalText([&] { (void)fiscal::NcmExcecoesEstado(db).SALVAR_NCM_EXCECAO(r.exception, typed, kStamp, loaded); });
            },
            [](platform::Database& db, const FiscalRecords& r) {
                return testing_support::storedColumns(db, u"NCM_EXCECOES_ESTADO"_s, u"ID_NCM_EXCECAO"_s, r.exception,
                                                      {u"ICMS_INTERNO"_s, u"ST"_s});
            }},
    };

    const qint64 sp = stateId(db, u"SP"_s);
    FiscalRecords records;
    records.state = sp;
    // The direction counts: this is the row with SP as origin and RJ as destination. A missing row
    // would give 0 here, which the check below catches before the key is used.
    records.pair = db.scalar(u"SELECT ID_ESTADO_ALI_INTER FROM ESTADOS_ALIQ_DESTINO WHERE ID_ESTADO_ORIGEM = ? AND ID_ESTADO_DESTINO = ?"_s,
                             {sp, stateId(db, u"RJ"_s)})
                       .toLongLong();
    ASSERT_NE(records.pair, 0);
    // Key 0 adds a new exception; the key it returns is what the editor later saves over.
    const fiscal::NcmExcecaoSaved added = fiscal::NcmExcecoesEstado(db).SALVAR_NCM_EXCECAO(0, numberedExcecao(ncmId(db, u"73181500"_s), sp), kStamp);
    ASSERT_EQ(added.outcome, fiscal::NcmExcecaoOutcome::Saved);
    records.exception = added.key;

    // A second connection to the same data plays the other workstation.
    const auto other = session.openAnother();
    // The three editors write to different tables, so one set of records serves them all.
    for (const Editor& editor : editors)
        testing_support::expectTheLaterSaveRefused(db, *other, editor, records);
}

// A state or pair row that is not there is told, not written.
TEST(StaleWindows, AStateRowThatIsNotThereTakesNoWrite)
{
    testing_support::TestSession session;
    platform::Database& db = session.db();
    fiscal::AliquotaEstadoRegister states(db);
    common::LoadedRecord loaded;
    // A genuine loaded record from SP is passed on, so the refusal below comes from the unknown
    // key and not from an empty record.
    ASSERT_TRUE(states.state(stateId(db, u"SP"_s), &loaded));
    // A missing row has its own message, apart from the one for a state changed by another
    // workstation.
    EXPECT_EQ(refusalText([&] { states.saveState(987654321, fiscal::EstadoAliquotas {}, loaded); }), u"Este estado não foi encontrado."_s);
}

} // namespace
