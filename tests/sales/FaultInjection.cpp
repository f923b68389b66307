/*
 * Makes writes fail inside the database itself, through a BEFORE trigger on the table that raises
 * an error for the chosen event.
 */
#include "FaultInjection.h"

namespace sales_test {

using namespace Qt::StringLiterals;

void failWritesOf(platform::Database& db, const QString& table, const QString& event)
{
    if (db.engine() == platform::Engine::Sqlite) {
        db.executeUnprepared(u"CREATE TRIGGER FALHA_%1 BEFORE %2 ON %1 BEGIN SELECT RAISE(ABORT, 'falha provocada no teste'); END"_s.arg(table, event));
        return;
    }
    // PostgreSQL triggers can only call a function, so it has to exist before the trigger names
    // it.
    db.executeUnprepared(u"CREATE FUNCTION FALHA_%1() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                         u"RAISE EXCEPTION 'falha provocada no teste'; END $$"_s.arg(table));
    db.executeUnprepared(u"CREATE TRIGGER FALHA_%1 BEFORE %2 ON %1 FOR EACH ROW EXECUTE FUNCTION FALHA_%1()"_s.arg(table, event));
}

} // namespace sales_test
