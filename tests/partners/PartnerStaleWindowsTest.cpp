// Two workstations on one partner, on either engine: the partner window's save of a partner
// another workstation saved or deleted since the window loaded it is refused with the message
// naming what happened, and the row stays as the other workstation left it.
#include "ChangedMeanwhile.h"
#include "TestSession.h"

#include "common/DocumentGuard.h"
#include "common/LiveRows.h"
#include "partners/PartnerRepository.h"
#include "platform/data/Transaction.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

const common::AuditStamp kStamp { QDate(2025, 3, 14), QTime(10, 0), u"ANA"_s };

class StaleWindows : public ::testing::Test {
protected:
    // Saving under key 0 creates the partner, and the key returned is what the tests then work
    // with.
    qint64 partner()
    {
        partners::PartnerRecord record;
        record.RazaoSocial = u"Fundição Quatro Ventos"_s;
        record.Fantasia = u"Quatro Ventos"_s;
        record.Tipo_Cliente = true;
        return partners::PartnerRepository(db()).save(0, record, kStamp);
    }

    platform::Database& db() { return m_session.db(); }

    // The window's save: the record as the window shows it, with one box typed.
    static QString save(platform::Database& db, qint64 key, const common::LoadedRecord& loaded, bool first)
    {
        // The record is read afresh here, while loaded comes from the caller and dates from when
        // the window opened. The refusal therefore has to rest on loaded, as the fresh record
        // already holds the other workstation's changes.
        partners::PartnerRepository repository(db);
        partners::PartnerRecord record = repository.load(key).value();
        // The two savers change different columns, so a later save that slipped through would show
        // in the stored row even beside the first one's change.
        if (first)
            record.Fantasia = u"Ventos Fundidos"_s;
        else
            record.Email_NFe = u"nfe@qvxt.com.br"_s;
        // An empty return means the save went through. Only DocumentRefused becomes text; other
        // exceptions leave the function and fail the test.
        try {
            (void)repository.save(key, record, kStamp, loaded);
        } catch (const common::DocumentRefused& refused) {
            return refused.message();
        }
        return {};
    }

    QString stored(qint64 key)
    {
        const auto row = db().selectOne(u"SELECT Fantasia, Email_NFe, EXCLUIDO FROM ENTIDADE WHERE ID_ENTIDADE = ?"_s, { key });
        // Folds the columns the tests touch into one comparable string, for instance "Ventos
        // Fundidos |  | live" when the e-mail is blank.
        return row->text(u"Fantasia"_s) + u" | "_s + row->text(u"Email_NFe"_s) + (row->flag(u"EXCLUIDO"_s) ? u" | deleted"_s : u" | live"_s);
    }

    testing_support::TestSession m_session;
};

TEST_F(StaleWindows, ChangedMeanwhileThePartnerWindowsLaterSaveIsRefused)
{
    // The last callback ignores the connection it is given and reads through the fixture's own. It
    // captures this, so the editor must not outlive the test.
    const testing_support::SavedBackEditor<qint64> editor { "partner", u"O Participante foi alterado em outra estação."_s,
        [](platform::Database& db, const qint64& key) { return partners::PartnerRepository(db).loadForEdit(key)->loaded; },
        [](platform::Database& db, const qint64& key, const common::LoadedRecord& loaded, bool first) { return save(db, key, loaded, first); },
        [this](platform::Database&, const qint64& key) { return stored(key); } };
    const auto other = m_session.openAnother();
    testing_support::expectTheLaterSaveRefused(db(), *other, editor, partner());
}

TEST_F(StaleWindows, ChangedMeanwhileAPartnerDeletedOnAnotherWorkstationIsNotSaved)
{
    const qint64 key = partner();
    // Has to be taken before the delete below, so that it describes the partner while still live.
    const common::LoadedRecord loaded = partners::PartnerRepository(db()).loadForEdit(key)->loaded;
    const auto other = m_session.openAnother();
    ASSERT_EQ(partners::PartnerRepository(*other).softDelete(key, kStamp), partners::PartnerDeleteOutcome::Deleted);
    // Taken after the delete, so the final comparison proves the refused save neither revived the
    // row nor wrote the e-mail address.
    const QString before = stored(key);

    EXPECT_EQ(save(db(), key, loaded, false), u"O Participante foi excluído em outra estação."_s);
    EXPECT_EQ(stored(key), before);
}

} // namespace
