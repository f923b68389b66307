#include "platform/data/SchemaMigrator.h"

#include "platform/data/Database.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/LiftedTimeouts.h"
#include "platform/data/SchemaProgress.h"
#include "platform/data/SchemaWriter.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"

#include <QDebug>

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
    // In a unit, which proves the session and carries the upgrade's limits.
    Transaction unit(m_db);
    m_db.executeUnprepared(QStringLiteral("CREATE TABLE SCHEMA_VERSION (VERSION INTEGER PRIMARY KEY NOT NULL, "
                                          "DESCRIPTION VARCHAR(200), APPLIED_ON DATE)"));
    unit.commit();
}

int SchemaMigrator::currentVersion()
{
    const LiftedTimeouts lifted(m_db, m_progress);
    return storedVersion();
}

int SchemaMigrator::storedVersion()
{
    if (!m_db.tableExists(versionTable))
        return 0;
    const QVariant version = m_db.scalar(QStringLiteral("SELECT MAX(VERSION) FROM SCHEMA_VERSION"));
    return version.isNull() ? 0 : version.toInt();
}

std::vector<const SchemaStep*> SchemaMigrator::stepsAbove(int current, int target) const
{
    if (target <= 0)
        target = latestVersion();
    std::vector<const SchemaStep*> steps;
    for (const SchemaStep& step : m_steps) {
        if (step.version > current && step.version <= target)
            steps.push_back(&step);
    }
    return steps;
}

int SchemaMigrator::versionToUpgrade()
{
    const int current = storedVersion();
    if (current > latestVersion())
        throw DatabaseError::usage(QStringLiteral("O banco de dados está na versão %1 do esquema, mais nova que a deste "
                                                  "programa (%2). Atualize o programa.")
                                       .arg(current)
                                       .arg(latestVersion()));
    return current;
}

int SchemaMigrator::pendingSteps(int target)
{
    const LiftedTimeouts lifted(m_db, m_progress);
    return int(stepsAbove(versionToUpgrade(), target).size());
}

int SchemaMigrator::migrate(int target)
{
    // The version's table and its read go without the clerk's limits as the steps do: on a busy
    // machine, or behind another workstation's lock, they too may take longer than a save.
    const LiftedTimeouts lifted(m_db, m_progress);
    ensureVersionTable();
    const std::vector<const SchemaStep*> steps = stepsAbove(versionToUpgrade(), target);
    if (steps.empty())
        return 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        if (m_progress)
            m_progress->stepStarted(int(i) + 1, int(steps.size()));
        apply(*steps[i]);
    }
    return int(steps.size());
}

// A step that rebuilds tables runs with the references unchecked from before its transaction
// begins (SQLite ignores the switch inside one) until after it ends, whatever ended it; the
// session the clerk goes on with checks them again.
void SchemaMigrator::apply(const SchemaStep& step)
{
    const Dialect& dialect = m_db.dialect();
    if (!step.rebuildsTables || dialect.rebuildStart.isEmpty()) {
        commitStep(step);
        return;
    }
    try {
        for (const QString& statement : dialect.rebuildStart)
            m_db.executeUnprepared(statement);
        commitStep(step);
    } catch (...) {
        try {
            for (const QString& statement : dialect.rebuildEnd)
                m_db.executeUnprepared(statement);
        } catch (const DatabaseError& error) {
            qWarning().noquote() << "the references could not be checked again after a failed step:" << error.reason();
        }
        throw;
    }
    for (const QString& statement : dialect.rebuildEnd)
        m_db.executeUnprepared(statement);
}

void SchemaMigrator::commitStep(const SchemaStep& step)
{
    const Dialect& dialect = m_db.dialect();
    const bool checkReferences = step.rebuildsTables && !dialect.referencesCheck.isEmpty();
    TransactionRetry::run(m_db, [&] {
        Transaction transaction(m_db);
        SchemaWriter writer(m_db, m_progress);
        step.apply(writer);
        if (checkReferences) {
            if (m_progress)
                m_progress->statementStarting(dialect.referencesCheck);
            // One row per reference to a row that does not exist: the step is refused whole.
            Query broken = m_db.select(dialect.referencesCheck);
            if (broken.next())
                throw DatabaseError::usage(QStringLiteral("A atualização deixaria registros de %1 que se referem a registros de %2 "
                                                          "que não existem; nada foi alterado. Avise o suporte.")
                                               .arg(broken.textAt(0), broken.textAt(2)));
        }
        // The version row's key makes a second workstation upgrading at the same time fail
        // instead of applying the step twice.
        m_db.execute(QStringLiteral("INSERT INTO SCHEMA_VERSION (VERSION, DESCRIPTION, APPLIED_ON) VALUES (?, ?, ?)"),
            {step.version, step.description.left(200), QDate::currentDate()});
        if (m_progress)
            m_progress->statementStarting(QStringLiteral("COMMIT"));
        transaction.commit();
    });
}

} // namespace platform
