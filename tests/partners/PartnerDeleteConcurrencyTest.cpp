#include "TestSession.h"

#include "partners/PartnerRepository.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Transaction.h"
#include "registers/EmpresasRegister.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

namespace {

using namespace Qt::StringLiterals;
using partners::PartnerDeleteOutcome;
using registers::AddEmpresaOutcome;

// Two workstations at once: one registers a partner as a company while the other deletes it.
// Whoever comes second waits for the first and then refuses, so a company never ends up on a
// deleted partner. (SQLite, the single-workstation engine, may refuse the second writer with
// its lock error instead; nothing is half-written either way.)
class PartnerAcrossWorkstations : public ::testing::Test {
protected:
    qint64 livePartner()
    {
        return m_session.db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, { { u"RazaoSocial"_s, u"FILIAL"_s }, { u"EXCLUIDO"_s, false } });
    }

    // Runs the other workstation's step on its own connection, in its own thread, while this
    // one still holds its transaction open; this one then commits.
    template <typename Step> void whileTheFirstIsOpen(const std::function<void(platform::Database&)>& first, Step step)
    {
        platform::Database& db = m_session.db();
        platform::Transaction open(db);
        first(db);
        std::thread other([&] {
            try {
                const std::unique_ptr<platform::Database> second = platform::Database::open(db.settings());
                step(*second);
            } catch (const platform::DatabaseError& error) {
                m_otherError = error.userText();
            }
        });
        open.commit();
        other.join();
    }

    bool postgres() const { return testing_support::TestDatabase::engine() == platform::Engine::Postgres; }
    qint64 count(const QString& sql, qint64 partner) { return m_session.db().scalar(sql, { partner }).toLongLong(); }

    testing_support::TestSession m_session;
    const common::AuditStamp m_partnerStamp { QDate(2025, 3, 14), QTime(10, 0), u"ANA"_s };
    const common::AuditStamp m_companyStamp { QDate(2025, 3, 14), QTime(10, 0), u"BIA"_s };
    QString m_otherError;
};

TEST_F(PartnerAcrossWorkstations, ADeleteBehindACompanyAddIsRefused)
{
    const qint64 partner = livePartner();
    std::optional<PartnerDeleteOutcome> deleted;
    whileTheFirstIsOpen(
        [&](platform::Database& db) {
            ASSERT_EQ(registers::EmpresasRegister(db).add(partner, m_companyStamp).outcome, AddEmpresaOutcome::Added);
        },
        [&](platform::Database& db) { deleted = partners::PartnerRepository(db).softDelete(partner, m_partnerStamp); });

    if (postgres() || m_otherError.isEmpty()) {
        EXPECT_TRUE(m_otherError.isEmpty()) << m_otherError.toStdString();
        EXPECT_EQ(deleted, PartnerDeleteOutcome::IsCompany);
    }
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ENTIDADE WHERE ID_ENTIDADE = ? AND EXCLUIDO = FALSE"_s, partner), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM EMPRESAS WHERE ID_ENTIDADE = ?"_s, partner), 1);
}

TEST_F(PartnerAcrossWorkstations, ACompanyAddBehindADeleteIsRefused)
{
    const qint64 partner = livePartner();
    std::optional<AddEmpresaOutcome> added;
    whileTheFirstIsOpen(
        [&](platform::Database& db) {
            ASSERT_EQ(partners::PartnerRepository(db).softDelete(partner, m_partnerStamp), PartnerDeleteOutcome::Deleted);
        },
        [&](platform::Database& db) { added = registers::EmpresasRegister(db).add(partner, m_companyStamp).outcome; });

    if (postgres() || m_otherError.isEmpty()) {
        EXPECT_TRUE(m_otherError.isEmpty()) << m_otherError.toStdString();
        EXPECT_EQ(added, AddEmpresaOutcome::NoPartner);
    }
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ENTIDADE WHERE ID_ENTIDADE = ? AND EXCLUIDO = TRUE"_s, partner), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM EMPRESAS WHERE ID_ENTIDADE = ?"_s, partner), 0);
}

} // namespace
