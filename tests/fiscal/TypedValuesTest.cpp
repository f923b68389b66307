// The NCM exception's save against every hostile text in each rate box, on either engine: each
// text is stored exactly or refused naming the box by its caption.
#include "Form_Excecao_NCMTestData.h"
#include "TestSession.h"
#include "TypedValueTable.h"

#include "fiscal/IcmsRateBoxes.h"
#include "fiscal/NcmExcecoesEstado.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace testing_support;

namespace {

// Runs one table of typed texts against every rate box of an NCM exception. The test saves one
// exception to get a key, then builds a list of boxes from the caption and column tables. For each
// typed text, the first callback reads the rates and either returns the refusal or saves over that
// same row; the second callback reads the column back for comparison. The session supplies the
// database, and all saves share one fixed stamp.
class TypedValues : public ::testing::Test {
protected:
    platform::Database& db() { return m_session.db(); }

    TestSession m_session;
    const common::AuditStamp m_stamp { QDate(2026, 5, 4), QTime(9, 30), u"ANA"_s };
};

TEST_F(TypedValues, NcmExceptionRateBoxesStoreExactlyOrRefuseNamingTheBox)
{
    const qint64 ncm = excecao_ncm_test::ncmId(db(), u"73181500"_s);
    const qint64 sp = excecao_ncm_test::stateId(db(), u"SP"_s);
    ASSERT_GT(ncm, 0);
    fiscal::NcmExcecoesEstado exceptions(db());
    // Key 0 makes this a first save; the key it returns is the one each later save passes, so
    // accepted texts overwrite one row.
    const qint64 key = exceptions.SALVAR_NCM_EXCECAO(0, excecao_ncm_test::numberedExcecao(ncm, sp), m_stamp).key;
    ASSERT_GT(key, 0);

    // Rates are never negative, but the difference of two of them may be; an empty box is 0.
    std::vector<QByteArray> names; // the rows' captions and columns, kept alive here
    // Each rate adds two entries, caption then column. The boxes keep raw pointers into these
    // arrays, so names must outlive the table run.
    names.reserve(2 * fiscal::kNcmExcecaoRates);
    std::vector<TypedBox> boxes;
    for (int i = 0; i < fiscal::kNcmExcecaoRates; ++i) {
        names.push_back(QString::fromUtf16(fiscal::kIcmsRateBoxes[i].caption).toUtf8());
        names.push_back(fiscal::ncmExcecaoRateColumns()[i].toUtf8());
        // The two patterns differ only in their sixth letter: S for DIFERENCIAL_ALIQUOTA_INTER, R
        // for the other rates.
        const bool difference = fiscal::ncmExcecaoRateColumns()[i] == u"DIFERENCIAL_ALIQUOTA_INTER"_s;
        boxes.push_back({ names[names.size() - 2].constData(), names.back().constData(), BoxKind::Number,
            difference ? "SRRRRSSRRRSRRRR" : "SRRRRRSRRRSRRRR", true });
    }
    runTypedBoxTable(
        boxes,
        [&](const TypedBox& box, const QString& typed) {
            fiscal::NcmExcecaoRateTexts texts;
            const auto& columns = fiscal::ncmExcecaoRateColumns();
            // Only the box under test gets the typed text. The others hold a plain 1,5, so a
            // refusal can be traced to that one box.
            for (int i = 0; i < fiscal::kNcmExcecaoRates; ++i)
                texts[i] = columns[i] == QString::fromUtf8(box.column) ? typed : u"1,5"_s;
            const QStringList before = excecao_ncm_test::tableSnapshot(db());
            fiscal::NcmExcecao excecao;
            excecao.idNcm = ncm;
            excecao.idEstado = sp;
            if (QString refusal = fiscal::readNcmExcecaoRates(db(), texts, excecao); !refusal.isEmpty()) {
                EXPECT_EQ(excecao_ncm_test::tableSnapshot(db()), before) << box.caption;
                return SaveOutcome { 0, refusal };
            }
            // Passes the row as it is stored now, read afresh for each text, since the previous
            // accepted text has changed it.
            const fiscal::NcmExcecaoSaved saved = exceptions.SALVAR_NCM_EXCECAO(key, excecao, m_stamp, exceptions.stored(key));
            EXPECT_EQ(saved.outcome, fiscal::NcmExcecaoOutcome::Saved) << box.caption;
            return SaveOutcome { saved.key, {} };
        },
        [&](const TypedBox& box, qint64 id) {
            // A column name cannot be a bound parameter, so it is put into the SQL text; the id is
            // bound.
            return db().scalar(u"SELECT %1 FROM NCM_EXCECOES_ESTADO WHERE ID_NCM_EXCECAO = ?"_s.arg(QString::fromUtf8(box.column)), { id });
        });
}

} // namespace
