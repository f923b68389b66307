/*
 * Reaches the NCM, ESTADOS and NCM_EXCECOES_ESTADO tables with plain SQL, so a test can prepare
 * keys and judge the stored rows without going through the code under test. The ids from the two
 * lookups feed the exception builder and the live count. The failure trigger stays in the database
 * once created, so rows a test needs for that state have to be written before it.
 */
#include "Form_Excecao_NCMTestData.h"

#include "platform/text/NumberFormat.h"

namespace excecao_ncm_test {

using namespace Qt::StringLiterals;

// When several rows share a code, the lowest ID_NCM is taken, so the answer does not depend on row
// order.
qint64 ncmId(platform::Database& db, const QString& code)
{
    return db.scalar(u"SELECT ID_NCM FROM NCM WHERE NCM = ? ORDER BY ID_NCM LIMIT 1"_s, {code}).toLongLong();
}

qint64 stateId(platform::Database& db, const QString& uf)
{
    return db.scalar(u"SELECT ID_ESTADO FROM ESTADOS WHERE UF = ?"_s, {uf}).toLongLong();
}

fiscal::NcmExcecao numberedExcecao(qint64 idNcm, qint64 idEstado, int offset)
{
    fiscal::NcmExcecao excecao;
    excecao.idNcm = idNcm;
    excecao.idEstado = idEstado;
    // Offset 20 gives 21, 22, ... 32: neighbouring rates differ, so a value stored in the wrong
    // column is noticed.
    for (int i = 0; i < fiscal::kNcmExcecaoRates; ++i)
        excecao.rates[i] = platform::Decimal::fromInt(i + 1 + offset);
    excecao.st = true;
    return excecao;
}

qint64 liveExceptions(platform::Database& db, qint64 idNcm, qint64 idEstado)
{
    if (idEstado == 0)
        return db.scalar(u"SELECT COUNT(*) FROM NCM_EXCECOES_ESTADO WHERE ID_NCM = ? AND EXCLUIDO = ?"_s, {idNcm, false}).toLongLong();
    return db.scalar(u"SELECT COUNT(*) FROM NCM_EXCECOES_ESTADO WHERE ID_NCM = ? AND ID_ESTADO = ? AND EXCLUIDO = ?"_s,
                     {idNcm, idEstado, false})
        .toLongLong();
}

QStringList tableSnapshot(platform::Database& db)
{
    QStringList rows;
    platform::Query query = db.select(u"SELECT * FROM NCM_EXCECOES_ESTADO ORDER BY ID_NCM_EXCECAO"_s);
    while (query.next()) {
        QStringList cells;
        for (int i = 0; i < query.columnCount(); ++i)
            cells << query.valueAt(i).toString();
        rows << cells.join(u'|');
    }
    return rows;
}

void failWritesForState(platform::Database& db, const QString& uf)
{
    // A trigger is the database itself refusing the write, as a full disk or a lost
    // connection would; the state is looked up inside it.
    const QString state = u"(SELECT ID_ESTADO FROM ESTADOS WHERE UF = '%1')"_s.arg(uf);
    if (db.engine() == platform::Engine::Sqlite) {
        // A SQLite trigger takes a single event, so UF SP gets FALHA_SP_INSERT and
        // FALHA_SP_UPDATE.
        for (const QString& event : {u"INSERT"_s, u"UPDATE"_s}) {
            db.executeUnprepared(u"CREATE TRIGGER FALHA_%1_%2 BEFORE %2 ON NCM_EXCECOES_ESTADO WHEN NEW.ID_ESTADO = %3 "
                                 u"BEGIN SELECT RAISE(ABORT, 'falha provocada no teste'); END"_s.arg(uf, event, state));
        }
        return;
    }
    // RETURN NEW lets the rows of other states through; returning null from a BEFORE trigger would
    // silently skip them.
    db.executeUnprepared(u"CREATE FUNCTION FALHA_%1() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                         u"IF NEW.ID_ESTADO = %2 THEN RAISE EXCEPTION 'falha provocada no teste'; END IF; RETURN NEW; END $$"_s.arg(uf, state));
    db.executeUnprepared(u"CREATE TRIGGER FALHA_%1 BEFORE INSERT OR UPDATE ON NCM_EXCECOES_ESTADO "
                         u"FOR EACH ROW EXECUTE FUNCTION FALHA_%1()"_s.arg(uf));
}

} // namespace excecao_ncm_test
