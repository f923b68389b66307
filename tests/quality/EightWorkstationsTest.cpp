// Eight workstations storing certificates with the number their panels proposed, all at once,
// each on a connection of its own: the numbers stored are consecutive and nobody is refused.
#include "FullSchema.h"
#include "TestDatabase.h"

#include "platform/data/DatabaseError.h"
#include "quality/Certificates.h"

#include <gtest/gtest.h>

#include <latch>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const common::AuditStamp kStamp {QDate(2026, 3, 10), QTime(9, 30), u"ana"_s};

TEST(EightWorkstations, StoreConsecutiveCertificateNumbers)
{
    constexpr int kWorkstations = 8;
    const int rounds = testing_support::TestDatabase::engine() == platform::Engine::Postgres ? 40 : 10;
    testing_support::TestDatabase database {testing_support::fullSchemaTemplate()};
    const qint64 owner = database.db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, {{u"RazaoSocial"_s, u"Dona"_s}});
    const qint64 company = database.db().insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, {{u"ID_ENTIDADE"_s, owner}});

    std::mutex mutex;
    std::vector<std::string> failures;
    std::latch allConnected(kWorkstations);
    auto workstation = [&] {
        auto own = database.openAnother();
        allConnected.arrive_and_wait();
        for (int round = 0; round < rounds; ++round) {
            try {
                quality::CertificateInput input;
                input.Numero_Certificado = QString::number(quality::RETORNAR_NOVO_NUMERO_CERTIFICADO(*own, company));
                input.numeroProposto = true;
                (void)quality::SALVAR_CERTIFICADO(*own, kStamp, company, 0, input);
            } catch (const std::exception& error) {
                const std::lock_guard lock(mutex);
                failures.emplace_back(error.what());
            }
        }
    };
    {
        std::vector<std::jthread> running;
        for (int w = 0; w < kWorkstations; ++w)
            running.emplace_back(workstation);
    }

    EXPECT_EQ(failures, std::vector<std::string>());
    std::set<qint64> numbers;
    platform::Query stored = database.db().select(u"SELECT Numero_Certificado FROM CERTIFICADO_MATERIAL WHERE ID_EMPRESA = ?"_s, {company});
    while (stored.next())
        numbers.insert(stored.text(u"Numero_Certificado"_s).toLongLong());
    const qint64 all = qint64(kWorkstations) * rounds;
    EXPECT_EQ(qint64(numbers.size()), all);
    EXPECT_EQ(numbers.empty() ? 0 : *numbers.begin(), 1);
    EXPECT_EQ(numbers.empty() ? 0 : *numbers.rbegin(), all);
}

} // namespace
