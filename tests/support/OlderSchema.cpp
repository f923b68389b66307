/*
 * Builds a database at an earlier schema version, and fills a SQLite file with company rows in
 * bulk. The first job runs the program's own migrator over a shortened list of steps. The second
 * goes straight to sqlite3, and the file must already hold the tables: it sets their indexes
 * aside, inserts parents before the rows that name them, then makes the indexes again, all in one
 * transaction. Errors of SQLite are thrown as std::runtime_error.
 */
#include "OlderSchema.h"

#include "platform/data/SchemaMigrator.h"
#include "platform/data/SchemaWriter.h"
#include "schema/SchemaCatalog.h"

#include <QDate>

#include <algorithm>
#include <stdexcept>

#include <sqlite3.h>

namespace testing_support {

void migrateAsBeforeKeysGivenOnce(platform::Database& db)
{
    platform::SchemaSteps steps = schema::allSchemaSteps();
    // The step of kBeforeKeysGivenOnce itself stays. Taking steps.back() below as that version's
    // last step relies on the list being in version order and not empty.
    std::erase_if(steps, [](const platform::SchemaStep& step) { return step.version > kBeforeKeysGivenOnce; });
    const platform::Dialect& dialect = db.dialect();
    if (!dialect.reusingKeyColumnType.isEmpty()) {
        // The last step of that version also declares every key the older way, through the
        // procedure that makes tables again.
        platform::SchemaStep& last = steps.back();
        last.rebuildsTables = true;
        // The capture copies the step's own apply before the assignment replaces it, so the call
        // inside runs the original work and not this lambda again. The dialect is held by
        // reference, so the steps must not outlive db.
        last.apply = [apply = last.apply, &dialect](platform::SchemaWriter& writer) {
            apply(writer);
            for (const platform::TableDef& table : schema::allTables()) {
                QString sql = writer.storedTableSql(table.name());
                // Replacing a text that is not there would change nothing and pass unnoticed,
                // leaving a table with the newer key in a database meant to be older.
                if (!sql.contains(dialect.keyColumnType))
                    throw std::runtime_error("no newer key in " + table.name().toStdString());
                writer.rebuildTable(table.name(), sql.replace(dialect.keyColumnType, dialect.reusingKeyColumnType));
            }
        };
    }
    platform::SchemaMigrator(db, steps).migrate();
}

namespace {

// A prepared insert of one table, its values bound by position.
class RawInsert {
public:
    RawInsert(sqlite3* db, const char* sql)
    {
        // The length -1 makes SQLite read the statement up to its closing NUL.
        if (sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    }
    ~RawInsert() { sqlite3_finalize(m_statement); }
    RawInsert(const RawInsert&) = delete;
    RawInsert& operator=(const RawInsert&) = delete;

    RawInsert& operator<<(qint64 value)
    {
        // SQLite numbers parameters from 1, hence the increment before the bind. Values must be
        // given in the order of the question marks.
        sqlite3_bind_int64(m_statement, ++m_position, value);
        return *this;
    }
    // A null text binds NULL.
    RawInsert& operator<<(const QByteArray& text)
    {
        // Null and empty differ: QByteArray() stores NULL, an empty but non-null array stores an
        // empty text. SQLITE_TRANSIENT makes SQLite copy the bytes, needed because callers pass
        // temporaries that are gone before run().
        if (text.isNull())
            sqlite3_bind_null(m_statement, ++m_position);
        else
            sqlite3_bind_text(m_statement, ++m_position, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    void run()
    {
        if (sqlite3_step(m_statement) != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(sqlite3_db_handle(m_statement)));
        // A reset keeps the bound values, so a parameter left out of the next row would silently
        // repeat this row's value.
        sqlite3_reset(m_statement);
        m_position = 0;
    }

private:
    sqlite3_stmt* m_statement = nullptr;
    int m_position = 0;
};

void exec(sqlite3* db, const char* sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
}

// As the program stores them: ISO dates, decimals as text.
QByteArray isoDate(int day)
{
    // Day 0 is 2022-01-01 and day 31 is 2022-02-01. Day 1459 gives 2025-12-30, and day 1460 starts
    // again at 2022-01-01.
    return QDate(2022, 1, 1).addDays(day % 1460).toString(Qt::ISODate).toLatin1();
}

QByteArray money(qint64 cents)
{
    // The cents are padded to two digits: 1205 gives "12.05", where plain joining would give
    // "12.5". Expects an amount that is not negative.
    return QByteArray::number(cents / 100) + '.' + QByteArray::number(cents % 100).rightJustified(2, '0');
}

// The highest key the table holds (its reference rows), 0 for none.
qint64 highestKey(sqlite3* db, const char* table, const char* key)
{
    sqlite3_stmt* statement = nullptr;
    // Names of tables and columns cannot be bound as parameters, so they are joined into the text.
    // The aggregate gives one row even for an empty table, so a step without a row is an error.
    const QByteArray sql = QByteArray("SELECT COALESCE(MAX(") + key + "), 0) FROM " + table;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr) != SQLITE_OK || sqlite3_step(statement) != SQLITE_ROW)
        throw std::runtime_error(sqlite3_errmsg(db));
    const qint64 highest = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return highest;
}

QByteArray numbered(const char* text, qint64 number)
{
    return QByteArray(text) + QByteArray::number(number);
}

} // namespace

// The number of titles sets the size of the rest: 10000 titles bring 200 partners, 100 items, 5000
// settlements and 10000 stock movements, over 5 warehouses.
void fillCompanyRows(const QString& file, int titles)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(file.toUtf8().constData(), &db) != SQLITE_OK)
        throw std::runtime_error("cannot open " + file.toStdString());
    // At least one partner and one item, since both counts are divisors in the remainders below.
    const qint64 partners = std::max(titles / 50, 1);
    const qint64 items = std::max(titles / 100, 1);
    constexpr qint64 kWarehouses = 5;
    // Set before BEGIN, because SQLite ignores a change of foreign_keys inside a transaction.
    exec(db, "PRAGMA foreign_keys = ON");
    // A throwaway file made in one go: no journal, no waits for the disk, the indexes in memory.
    exec(db, "PRAGMA journal_mode = OFF");
    exec(db, "PRAGMA synchronous = OFF");
    // A negative size is in KiB, so this allows a cache of 1 GiB.
    exec(db, "PRAGMA cache_size = -1048576");
    exec(db, "BEGIN");
    // The indexes of the filled tables are made again after their rows, in one sort each.
    QList<QByteArray> indexes;
    {
        sqlite3_stmt* statement = nullptr;
        // Indexes without SQL text are those SQLite makes itself for UNIQUE and PRIMARY KEY
        // constraints; they cannot be dropped, and stay in place during the inserts.
        if (sqlite3_prepare_v2(db, "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL AND tbl_name IN "
                                   "('ENTIDADE', 'ITEM', 'ESTOQUE_DEPOSITOS', 'C_PAGAR_RECEBER', 'C_PAGAR_RECEBER_MOV', 'ESTOQUE_MOVIMENTOS')",
                -1, &statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
        QList<QByteArray> names;
        // Names and statements are copied out first, and the query finalized, because SQLite
        // refuses to drop an index while a read is still open on the connection.
        while (sqlite3_step(statement) == SQLITE_ROW) {
            names << reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            indexes << reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
        }
        sqlite3_finalize(statement);
        for (const QByteArray& name : names)
            exec(db, ("DROP INDEX " + name).constData());
    }
    {
        // After the reference rows the schema stored.
        const qint64 partner0 = highestKey(db, "ENTIDADE", "ID_ENTIDADE");
        const qint64 item0 = highestKey(db, "ITEM", "ID_ITEM");
        const qint64 warehouse0 = highestKey(db, "ESTOQUE_DEPOSITOS", "ID_ESTOQUE_DEPOSITO");
        const qint64 title0 = highestKey(db, "C_PAGAR_RECEBER", "ID_C_PAGAR_RECEBER");
        // Counted up as rows are made, since only every second title has a settlement and its key
        // cannot be derived from the title's.
        qint64 settlements = highestKey(db, "C_PAGAR_RECEBER_MOV", "ID_C_PAGAR_RECEBER_MOV");
        const qint64 movement0 = highestKey(db, "ESTOQUE_MOVIMENTOS", "ID_ESTOQUE_MOVIMENTO");
        // The prepared inserts live in this inner block so that they are finalized before the
        // indexes are made and the file is closed; sqlite3_close refuses a connection that still
        // has statements.
        RawInsert partner(db, "INSERT INTO ENTIDADE (ID_ENTIDADE, RazaoSocial, Fantasia, CNPJ, Tipo_Cliente, Tipo_Fornecedor, EXCLUIDO, "
                              "DATA_CADASTRO, USUARIO_CADASTRO) VALUES (?, ?, ?, ?, ?, ?, 0, ?, 'demo')");
        for (qint64 i = 1; i <= partners; ++i) {
            partner << partner0 + i << numbered("PARCEIRO COMERCIO E INDUSTRIA LTDA ", i) << numbered("PARCEIRO ", i)
                    << QByteArray::number(10000000000000LL + i) << qint64(i % 3 != 0) << qint64(i % 3 == 0) << isoDate(int(i));
            partner.run();
        }
        RawInsert item(db, "INSERT INTO ITEM (ID_ITEM, DESCRI_INT_ITEM, COD_INT_ITEM, DESCRI_EXT_ITEM, COD_EXT_ITEM, Inativo, "
                           "DATA_CADASTRO, USUARIO_CADASTRO) VALUES (?, ?, ?, ?, ?, 0, ?, 'demo')");
        for (qint64 i = 1; i <= items; ++i) {
            item << item0 + i << numbered("PECA USINADA ", i) << numbered("P", 100000 + i) << numbered("PECA USINADA EM ACO CARBONO ", i)
                 << numbered("E", 100000 + i) << isoDate(int(i));
            item.run();
        }
        RawInsert warehouse(db, "INSERT INTO ESTOQUE_DEPOSITOS (ID_ESTOQUE_DEPOSITO, Nome_Deposito, ID_EMPRESA, EXCLUIDO) "
                                "VALUES (?, ?, 1, 0)");
        for (qint64 i = 1; i <= kWarehouses; ++i) {
            warehouse << warehouse0 + i << numbered("DEPOSITO ", i);
            warehouse.run();
        }
        RawInsert title(db, "INSERT INTO C_PAGAR_RECEBER (ID_C_PAGAR_RECEBER, ID_EMPRESA, C_PAGAR, C_RECEBER, ID_ENTIDADE, Titulo, "
                            "NotaFiscal, Parcela_Atual, Parcelas_Totais, Data_Lancamento, Data_Emissao, Data_Vencimento_Inicial, "
                            "Data_Vencimento, Valor_Inicial, Valor, Valor_Final, Valor_Pago, Valor_Saldo, MODO_PAGAMENTO, OBS, "
                            "CANCELADA, EXCLUIDO, DATA_CADASTRO, USUARIO_CADASTRO) "
                            "VALUES (?, 1, ?, ?, ?, ?, ?, ?, 4, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'BOLETO', ?, 0, 0, ?, 'demo')");
        RawInsert settlement(db, "INSERT INTO C_PAGAR_RECEBER_MOV (ID_C_PAGAR_RECEBER_MOV, ID_C_PAGAR_RECEBER, Data_Baixa, Valor_Baixa, "
                                 "MODO_PAGAMENTO, EXCLUIDO, CANCELADA, DATA_CADASTRO, USUARIO_CADASTRO) "
                                 "VALUES (?, ?, ?, ?, 'BOLETO', 0, 0, ?, 'demo')");
        RawInsert movement(db, "INSERT INTO ESTOQUE_MOVIMENTOS (ID_ESTOQUE_MOVIMENTO, ID_ESTOQUE_DEPOSITO, ID_ITEM, DATA_LANCAMENTO, "
                               "HORA_LANCAMENTO, QUANTIDADE_ORIGINAL, QUANTIDADE_ALTERADA, USUARIO_CADASTRO, NUM_NFe_Saida, "
                               "ID_NOTA_FISCAL_SAIDA) VALUES (?, ?, ?, ?, '10:15:00.000', ?, ?, 'demo', ?, ?)");
        for (qint64 i = 1; i <= titles; ++i) {
            // Amounts run from 1000 to 137452 cents, that is 10.00 to 1374.52, and repeat every
            // 997 titles.
            const qint64 cents = 1000 + (i % 997) * 137;
            const bool settled = i % 2 == 0;
            // 700 titles share a day: title 699 falls on day 0, title 700 on day 1.
            const int day = int(i / 700);
            // Four titles in a row share a number and differ in their part: i = 4 to 7 give "1-1"
            // to "1-4". The first group starts at i = 1, so it has only "0-2" to "0-4". The
            // partner's remainder is added to partner0 + 1, which keeps it among the partners
            // inserted above.
            title << title0 + i << qint64(i % 3 == 0) << qint64(i % 3 != 0) << partner0 + 1 + i % partners
                  << QByteArray::number(i / 4) + '-' + QByteArray::number(i % 4 + 1) << QByteArray::number(i / 4) << i % 4 + 1
                  << isoDate(day) << isoDate(day) << isoDate(day + 30) << isoDate(day + 30) << money(cents) << money(cents) << money(cents)
                  << money(settled ? cents : 0) << money(settled ? 0 : cents)
                  << (i % 10 == 0 ? QByteArray("PARCELA RENEGOCIADA") : QByteArray()) << isoDate(day);
            title.run();
            if (settled) {
                // Paid in full on the due date, 30 days after the issue; the title's row goes in
                // first because this one names its key.
                settlement << ++settlements << title0 + i << isoDate(day + 30) << money(cents) << isoDate(day + 30);
                settlement.run();
            }
            // The second quantity is 1 to 7 above the first: i = 503 gives 3 and 10. Every fifth
            // movement carries the title's number i / 4 as its invoice key, the others 0 and not
            // NULL.
            movement << movement0 + i << warehouse0 + 1 + i % kWarehouses << item0 + 1 + i % items << isoDate(day) << i % 500 << i % 500 + 1 + i % 7 << i / 4
                     << (i % 5 == 0 ? i / 4 : 0);
            movement.run();
        }
    }
    // A unique index is checked only here, so duplicate rows would fail at this point and not at
    // their insert.
    for (const QByteArray& index : indexes)
        exec(db, index.constData());
    exec(db, "COMMIT");
    sqlite3_close(db);
}

} // namespace testing_support
