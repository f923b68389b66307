/*
 * Goes through the stored billing-agreement credentials once, at start, and encrypts those still
 * in clear. The configuration decides whether there is a key; with one, a single transaction first
 * reads and sorts the values, then updates them one by one. The counts gathered on the way, with
 * the flag for the demonstration key, become the report whose warnings the user reads.
 */
#include "finance/CredentialSealing.h"

#include "common/Session.h"
#include "finance/CredentialCipher.h"
#include "platform/data/Database.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"

#include <vector>

namespace finance {

using namespace Qt::StringLiterals;

namespace {

const QString kConvenioTable = u"BANCOS_CONTAS_CONVENIOS"_s;
const QString kConvenioKey = u"ID_BANCO_CONTA_CONVENIO"_s;
// These names go into the SQL as text, since a column name cannot be bound, so they must stay
// fixed identifiers.
const QStringList kCredentialColumns {u"ConvenioApiId"_s, u"ConvenioApiKey"_s, u"ConvenioApiSecret"_s};

// One credential, not one row: a row with all three columns in clear gives three entries, each
// updated by itself.
struct InClear {
    qint64 key = 0;
    QString column;
    QString plain;
};

} // namespace

QStringList SealingReport::warnings() const
{
    QStringList texts;
    // The two conditions are independent: with the demonstration key and notSealed at 3, the list
    // holds the key's text and the plural text with 3.
    if (demoKey) {
        texts << u"A chave das credenciais configurada nesta instalação é a chave pública de demonstração: "
                 "as credenciais dos convênios protegidas com ela não são secretas. "
                 "Configure uma chave própria antes de cadastrar credenciais reais."_s;
    }
    if (notSealed == 1) {
        texts << u"1 credencial dos convênios não pôde ser protegida: ela não abre com a chave configurada "
                 "(foi protegida com outra chave ou está danificada) e foi mantida como está."_s;
    } else if (notSealed > 1) {
        texts << u"%1 credenciais dos convênios não puderam ser protegidas: elas não abrem com a chave configurada "
                 "(foram protegidas com outra chave ou estão danificadas) e foram mantidas como estão."_s.arg(notSealed);
    }
    return texts;
}

SealingReport sealStoredCredentials(platform::Database& db, const CredentialCipher& cipher)
{
    SealingReport outcome;
    return platform::TransactionRetry::run(db, [&, outcome]() mutable {
        platform::Transaction transaction(db);
        // The values are collected first and written after the reading loop, so no row is updated
        // while the query is still being walked.
        std::vector<InClear> found;
        platform::Query rows = db.select(u"SELECT %1, %2 FROM %3 ORDER BY %1"_s.arg(kConvenioKey, kCredentialColumns.join(u", "_s), kConvenioTable));
        while (rows.next()) {
            for (const QString& column : kCredentialColumns) {
                const QString stored = rows.text(column);
                // A value that opens is already sealed; skipping it keeps a later start from
                // encrypting it twice.
                if (stored.isEmpty() || cipher.open(stored))
                    continue;
                // It has the sealed form but did not open, so encrypting it would only wrap an
                // unreadable value in a second layer.
                if (CredentialCipher::isSealed(stored))
                    ++outcome.notSealed;
                else
                    found.push_back({rows.int64(kConvenioKey), column, stored});
            }
        }
        for (const InClear& value : found) {
            // By the row's key; the value read guards against a change made meanwhile.
            const int changed = db.execute(u"UPDATE %1 SET %2 = ? WHERE %3 = ? AND %2 = ?"_s.arg(kConvenioTable, value.column, kConvenioKey),
                {cipher.encrypt(value.plain), value.key, value.plain});
            outcome.sealed += changed;
            // The value is no longer the one read. What is there now is read again and counted
            // only if it is neither empty nor opens under the key.
            if (changed == 0) {
                const QString now = db.scalar(u"SELECT %1 FROM %2 WHERE %3 = ?"_s.arg(value.column, kConvenioTable, kConvenioKey), {value.key}).toString();
                if (!now.isEmpty() && !cipher.open(now))
                    ++outcome.notSealed;
            }
        }
        transaction.commit();
        return outcome;
    });
}

SealingReport sealStoredCredentialsAtStart(common::Session& session)
{
    const QString iniFile = session.configuration().filePath;
    const std::optional<CredentialCipher> cipher = CredentialCipher::fromConfiguration(iniFile);
    SealingReport outcome = cipher ? sealStoredCredentials(session.database(), *cipher) : SealingReport();
    // Set even when nothing needed sealing, so the demonstration key is reported at each start;
    // without a key it stays false.
    outcome.demoKey = cipher && cipher->usesDemoKey();
    return outcome;
}

} // namespace finance
