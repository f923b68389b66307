#include "FaultInjection.h"

namespace testing_support {

using namespace Qt::StringLiterals;

void failWritesOf(platform::Database& db, const QString& table, const QString& event, const QString& condition)
{
    const QString when = condition.isEmpty() ? u"1 = 1"_s : condition;
    if (db.engine() == platform::Engine::Sqlite) {
        db.executeUnprepared(u"CREATE TRIGGER FALHA_%1 BEFORE %2 ON %1 WHEN %3 "
                             u"BEGIN SELECT RAISE(ABORT, 'falha provocada no teste'); END"_s.arg(table, event, when));
        return;
    }
    db.executeUnprepared(u"CREATE FUNCTION FALHA_%1() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                         u"IF %2 THEN RAISE EXCEPTION 'falha provocada no teste'; END IF; RETURN NEW; END $$"_s.arg(table, when));
    db.executeUnprepared(u"CREATE TRIGGER FALHA_%1 BEFORE %2 ON %1 FOR EACH ROW EXECUTE FUNCTION FALHA_%1()"_s.arg(table, event));
}

void stopFailingWritesOf(platform::Database& db, const QString& table)
{
    const bool postgres = db.engine() == platform::Engine::Postgres;
    db.executeUnprepared(u"DROP TRIGGER FALHA_%1"_s.arg(table) + (postgres ? u" ON %1"_s.arg(table) : QString()));
    // The trigger's function goes too, so the same table can be made to fail again.
    if (postgres)
        db.executeUnprepared(u"DROP FUNCTION FALHA_%1()"_s.arg(table));
}

} // namespace testing_support
