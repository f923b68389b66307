// Eight workstations storing bank slips with the number their windows proposed, all at once,
// each on a connection of its own: the numbers stored are consecutive and nobody is refused.
#include "FullSchema.h"
#include "TestDatabase.h"

#include "finance/BoletosRegister.h"
#include "finance/NossoNumero.h"

#include <gtest/gtest.h>

#include <latch>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

TEST(EightWorkstations, StoreConsecutiveSlipNumbers)
{
    constexpr int kWorkstations = 8;
    const int rounds = testing_support::TestDatabase::engine() == platform::Engine::Postgres ? 40 : 10;
    const common::AuditStamp stamp {QDate(2026, 3, 5), QTime(10, 0), u"ANA"_s};
    testing_support::TestDatabase database {testing_support::fullSchemaTemplate()};
    const qint64 owner = database.db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, {{u"RazaoSocial"_s, u"Dona"_s}});
    const qint64 company = database.db().insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, {{u"ID_ENTIDADE"_s, owner}});

    std::mutex mutex;
    std::vector<std::string> failures;
    std::latch allConnected(kWorkstations);
    auto workstation = [&] {
        auto own = database.openAnother();
        finance::BoletosRegister boletos {*own, company};
        allConnected.arrive_and_wait();
        for (int round = 0; round < rounds; ++round) {
            try {
                finance::BoletoInput input;
                input.texts.insert(u"NOSSO_NUMERO"_s, finance::GERA_NOVO_NOSSO_NUMERO(*own, company));
                input.numeroProposto = true;
                const finance::BoletoSaveResult saved = boletos.save(0, input, stamp);
                if (!saved.refusal.isEmpty())
                    throw std::runtime_error(saved.refusal.toStdString());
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
    platform::Query stored = database.db().select(u"SELECT NOSSO_NUMERO FROM BOLETOS WHERE ID_EMPRESA = ?"_s, {company});
    while (stored.next())
        numbers.insert(stored.text(u"NOSSO_NUMERO"_s).toLongLong());
    const qint64 all = qint64(kWorkstations) * rounds;
    EXPECT_EQ(qint64(numbers.size()), all);
    EXPECT_EQ(numbers.empty() ? 0 : *numbers.begin(), 1);
    EXPECT_EQ(numbers.empty() ? 0 : *numbers.rbegin(), all);
}

} // namespace
