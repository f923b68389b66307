#include "platform/data/SchemaMigrator.h"

#include "platform/data/Database.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/SchemaWriter.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"

#include <algorithm>

namespace platform {

namespace {
const QString versionTable = QStringLiteral("SCHEMA_VERSION");
}

SchemaMigrator::SchemaMigrator(Database& db, SchemaSteps steps)
    : m_db(db)
    , m_steps(std::move(steps))
{
    std::stable_sort(m_steps.begin(), m_steps.end(), [](const SchemaStep& a, const SchemaStep& b) { return a.version < b.version; });
    for (size_t i = 0; i < m_steps.size(); ++i) {
        if (m_steps[i].version <= 0 || (i > 0 && m_steps[i].version == m_steps[i - 1].version))
            throw DatabaseError::usage(QStringLiteral("Versão de esquema repetida ou inválida: %1").arg(m_steps[i].version));
    }
}

int SchemaMigrator::latestVersion() const
{
    return m_steps.empty() ? 0 : m_steps.back().version;
}

void SchemaMigrator::ensureVersionTable()
{
    if (m_db.tableExists(versionTable))
        return;
    m_db.executeUnprepared(QStringLiteral("CREATE TABLE SCHEMA_VERSION (VERSION INTEGER PRIMARY KEY NOT NULL, "
                                          "DESCRIPTION VARCHAR(200), APPLIED_ON DATE)"));
}

int SchemaMigrator::currentVersion()
{
    if (!m_db.tableExists(versionTable))
        return 0;
    const QVariant version = m_db.scalar(QStringLiteral("SELECT MAX(VERSION) FROM SCHEMA_VERSION"));
    return version.isNull() ? 0 : version.toInt();
}

int SchemaMigrator::migrate(int target)
{
    if (target <= 0)
        target = latestVersion();
    ensureVersionTable();
    const int current = currentVersion();
    if (current > latestVersion())
        throw DatabaseError::usage(QStringLiteral("O banco de dados está na versão %1 do esquema, mais nova que a deste "
                                                  "programa (%2). Atualize o programa.")
                                       .arg(current)
                                       .arg(latestVersion()));
    int applied = 0;
    for (const SchemaStep& step : m_steps) {
        if (step.version <= current || step.version > target)
            continue;
        TransactionRetry::run(m_db, [&] {
            Transaction transaction(m_db);
            SchemaWriter writer(m_db);
            step.apply(writer);
            // The version row's key makes a second workstation upgrading at the same time fail
            // instead of applying the step twice.
            m_db.execute(QStringLiteral("INSERT INTO SCHEMA_VERSION (VERSION, DESCRIPTION, APPLIED_ON) VALUES (?, ?, ?)"),
                {step.version, step.description.left(200), QDate::currentDate()});
            transaction.commit();
        });
        ++applied;
    }
    return applied;
}

} // namespace platform
