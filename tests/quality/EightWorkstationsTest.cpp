// Eight workstations storing certificates with the number their panels proposed, all at once,
// each on a connection of its own: the numbers stored are consecutive and nobody is refused.
#include "FullSchema.h"
#include "TestDatabase.h"
#include "Workstations.h"

#include "platform/data/DatabaseError.h"
#include "quality/Certificates.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

// One stamp serves all workstations, since only the numbers matter here.
const common::AuditStamp kWorkstationStamp {QDate(2026, 3, 10), QTime(9, 30), u"ana"_s};

TEST(EightWorkstations, StoreConsecutiveCertificateNumbers)
{
    constexpr int kWorkstations = 8;
    // With 8 workstations this makes 320 certificates on Postgres and 80 on the other engine.
    const int rounds = testing_support::TestDatabase::engine() == platform::Engine::Postgres ? 40 : 10;
    testing_support::TestDatabase database {testing_support::fullSchemaTemplate()};
    const qint64 owner = database.db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, {{u"RazaoSocial"_s, u"Dona"_s}});
    const qint64 company = database.db().insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, {{u"ID_ENTIDADE"_s, owner}});

    const std::vector<std::string> failures = testing_support::runWorkstations(database, kWorkstations, rounds, [&](platform::Database& own) {
        quality::CertificateInput input;
        // Reading the proposal and saving are two separate steps, so several workstations can
        // propose the same number. The mark as proposed lets the later ones move on without being
        // refused.
        input.Numero_Certificado = QString::number(quality::RETORNAR_NOVO_NUMERO_CERTIFICADO(own, company));
        input.numeroProposto = true;
        (void)quality::SALVAR_CERTIFICADO(own, kWorkstationStamp, company, 0, input);
    });

    // Comparing with an empty list, and not just its size, prints the failures' texts.
    EXPECT_EQ(failures, std::vector<std::string>());
    // The highest number expected equals the count of saves, so a gap and a repeat would both
    // show.
    testing_support::expectOneToAll(testing_support::storedNumbers(database.db(),
                                        u"SELECT Numero_Certificado FROM CERTIFICADO_MATERIAL WHERE ID_EMPRESA = ?"_s,
                                        {company}, u"Numero_Certificado"_s),
        qint64(kWorkstations) * rounds);
}

} // namespace
