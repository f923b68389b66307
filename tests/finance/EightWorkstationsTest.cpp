// Eight workstations storing bank slips with the number their windows proposed, all at once,
// each on a connection of its own: the numbers stored are consecutive and nobody is refused.
#include "FullSchema.h"
#include "TestDatabase.h"
#include "Workstations.h"

#include "finance/BoletosRegister.h"
#include "finance/NossoNumero.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Workers ask for a proposal and save a slip with it on the connection runWorkstations hands in,
// and the stored numbers are read back after it returns. A refusal is thrown as an exception so
// that it can reach the failures list, which has to stay empty.
TEST(EightWorkstations, StoreConsecutiveSlipNumbers)
{
    constexpr int kWorkstations = 8;
    const int rounds = testing_support::TestDatabase::engine() == platform::Engine::Postgres ? 40 : 10;
    const common::AuditStamp stamp {QDate(2026, 3, 5), QTime(10, 0), u"ANA"_s};
    testing_support::TestDatabase database {testing_support::fullSchemaTemplate()};
    const qint64 owner = database.db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, {{u"RazaoSocial"_s, u"Dona"_s}});
    const qint64 company = database.db().insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, {{u"ID_ENTIDADE"_s, owner}});

    const std::vector<std::string> failures = testing_support::runWorkstations(database, kWorkstations, rounds, [&](platform::Database& own) {
        finance::BoletosRegister boletos {own, company};
        finance::BoletoInput input;
        input.texts.insert(u"NOSSO_NUMERO"_s, finance::GERA_NOVO_NOSSO_NUMERO(own, company));
        // Tells the save that the number was proposed, not typed: another workstation can take it
        // between the two calls, and the save then has to move on instead of refusing.
        input.numeroProposto = true;
        const finance::BoletoSaveResult saved = boletos.save(0, input, stamp, {});
        if (!saved.refusal.isEmpty())
            throw std::runtime_error(saved.refusal.toStdString());
    });

    EXPECT_EQ(failures, std::vector<std::string>());
    // With 40 rounds the numbers must run from 1 to 320, with 10 rounds from 1 to 80.
    testing_support::expectOneToAll(
        testing_support::storedNumbers(database.db(), u"SELECT NOSSO_NUMERO FROM BOLETOS WHERE ID_EMPRESA = ?"_s, {company}, u"NOSSO_NUMERO"_s),
        qint64(kWorkstations) * rounds);
}

} // namespace
