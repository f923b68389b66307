/*
 * Installs a trigger that turns matching title inserts into database errors, as one statement on
 * SQLite and as a function plus trigger on the other engine.
 */
#include "TitleFaults.h"

namespace finance_test {

using namespace Qt::StringLiterals;

void failTitleInsertsWhen(platform::Database& db, const QString& condition)
{
    if (db.engine() == platform::Engine::Sqlite) {
        db.executeUnprepared(u"CREATE TRIGGER FALHA_TITULO BEFORE INSERT ON C_PAGAR_RECEBER WHEN %1 "
                             u"BEGIN SELECT RAISE(ABORT, 'falha provocada no teste'); END"_s.arg(condition));
        return;
    }
    // A PostgreSQL trigger runs a function, which must exist before the trigger is created.
    db.executeUnprepared(u"CREATE FUNCTION FALHA_TITULO() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                         u"IF %1 THEN RAISE EXCEPTION 'falha provocada no teste'; END IF; RETURN NEW; END $$"_s.arg(condition));
    db.executeUnprepared(u"CREATE TRIGGER FALHA_TITULO BEFORE INSERT ON C_PAGAR_RECEBER FOR EACH ROW EXECUTE FUNCTION FALHA_TITULO()"_s);
}

} // namespace finance_test
