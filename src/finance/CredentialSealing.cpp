#include "finance/CredentialSealing.h"

#include "common/Session.h"
#include "finance/CredentialCipher.h"
#include "platform/data/Database.h"
#include "platform/data/Transaction.h"

#include <vector>

namespace finance {

using namespace Qt::StringLiterals;

namespace {

const QString kTable = u"BANCOS_CONTAS_CONVENIOS"_s;
const QString kKey = u"ID_BANCO_CONTA_CONVENIO"_s;
const QStringList kCredentialColumns {u"ConvenioApiId"_s, u"ConvenioApiKey"_s, u"ConvenioApiSecret"_s};

struct InClear {
    qint64 key = 0;
    QString column;
    QString plain;
};

} // namespace

int sealStoredCredentials(platform::Database& db, const CredentialCipher& cipher)
{
    platform::Transaction transaction(db);
    std::vector<InClear> found;
    platform::Query rows = db.select(u"SELECT %1, %2 FROM %3 ORDER BY %1"_s.arg(kKey, kCredentialColumns.join(u", "_s), kTable));
    while (rows.next()) {
        for (const QString& column : kCredentialColumns) {
            const QString stored = rows.text(column);
            if (!stored.isEmpty() && !CredentialCipher::isSealed(stored))
                found.push_back({rows.int64(kKey), column, stored});
        }
    }
    int sealed = 0;
    for (const InClear& value : found)
        sealed += db.execute(u"UPDATE %1 SET %2 = ? WHERE %3 = ? AND %2 = ?"_s.arg(kTable, value.column, kKey),
            {cipher.encrypt(value.plain), value.key, value.plain});
    transaction.commit();
    return sealed;
}

int sealStoredCredentialsAtStart(common::Session& session)
{
    const std::optional<CredentialCipher> cipher = CredentialCipher::fromConfiguration(session.configuration().filePath);
    return cipher ? sealStoredCredentials(session.database(), *cipher) : 0;
}

} // namespace finance
