#include "schema/SchemaCatalog.h"

#include "bookkeeping/schema/BookkeepingSchema.h"
#include "common/TextSearch.h"
#include "finance/schema/FinanceSchema.h"
#include "fiscal/schema/FiscalSchema.h"
#include "invoicing/schema/InvoicingSchema.h"
#include "items/schema/ItemsSchema.h"
#include "partners/schema/PartnersSchema.h"
#include "platform/data/CommitMarks.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/SchemaWriter.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"
#include "production/schema/ProductionSchema.h"
#include "purchasing/schema/PurchasingSchema.h"
#include "quality/schema/QualitySchema.h"
#include "registers/schema/RegistersSchema.h"
#include "sales/schema/SalesSchema.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <functional>
#include <list>
#include <optional>

namespace schema {

namespace {

template <typename T>
void append(std::vector<T>& all, std::vector<T> more)
{
    all.insert(all.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

void createTables(platform::SchemaWriter& writer)
{
    const std::vector<platform::TableDef> tables = allTables();
    for (size_t i = 0; i < tables.size(); ++i) {
        writer.tableStarted(int(i) + 1, int(tables.size()), tables[i].name());
        writer.createTable(tables[i]);
    }
    sales::createSalesLineNumberIndexes(writer);
    purchasing::createPurchasingLineNumberIndexes(writer);
}

// Views stand on other views: each pass runs the step on every view it can, each in its own
// transaction, until all are done or a pass makes no progress (then the first error is the one
// to report).
void inPasses(platform::SchemaWriter& writer, const std::function<void(const platform::ViewDef&)>& step)
{
    const std::vector<platform::ViewDef> views = allViews();
    std::list<const platform::ViewDef*> pending;
    for (const platform::ViewDef& view : views)
        pending.push_back(&view);
    while (!pending.empty()) {
        const size_t before = pending.size();
        std::optional<platform::DatabaseError> firstError;
        for (auto it = pending.begin(); it != pending.end();) {
            try {
                platform::TransactionRetry::run(writer.database(), [&] {
                    platform::Transaction attempt(writer.database());
                    step(**it);
                    attempt.commit();
                });
                it = pending.erase(it);
            } catch (const platform::DatabaseError& error) {
                if (!firstError)
                    firstError = error;
                ++it;
            }
        }
        if (pending.size() == before)
            throw *firstError;
    }
}

void createViews(platform::SchemaWriter& writer)
{
    inPasses(writer, [&writer](const platform::ViewDef& view) { writer.createView(view); });
}

// Separate from the tables, so that a database made before these indexes gets them too.
void createTextSearchIndexes(platform::SchemaWriter& writer)
{
    for (const platform::TableDef& table : allTables())
        (void)writer.createTextSearchIndexes(table);
}

// Stored copies of columns of one table, each with its index for text anywhere in it and the
// index on (EXCLUIDO, copy) a count reads alone. The text-search indexes move from the columns to
// the copies.
void addLowerCaseCopies(platform::SchemaWriter& writer, const platform::TableDef& table,
                        const std::vector<std::pair<QString, QString>>& copies)
{
    if (!writer.addLowerCaseCopies(table.name(), copies))
        return;
    for (const auto& [copy, column] : copies) {
        for (const platform::IndexDef& index : table.textSearchIndexes()) {
            if (index.columns.value(0).compare(column, Qt::CaseInsensitive) == 0)
                writer.dropIndex(index.name);
        }
        (void)writer.createTextSearchIndex(table.name(), QStringLiteral("TX_%1_%2").arg(table.name(), copy), copy);
        writer.createIndex(table.name(),
            {QStringLiteral("IX_%1_EXCLUIDO_%2").arg(table.name(), copy), {QStringLiteral("EXCLUIDO"), copy}});
    }
}

// The declaration of the table of that name, whatever its case; null when none.
const platform::TableDef* declaredTable(const std::vector<platform::TableDef>& tables, const QString& name)
{
    const auto table = std::find_if(tables.begin(), tables.end(),
        [&name](const platform::TableDef& t) { return t.name().compare(name, Qt::CaseInsensitive) == 0; });
    return table == tables.end() ? nullptr : &*table;
}

// Lower-case copies of the searched columns where the engine keeps them. A search compares the
// copy instead of folding the case of every row it reads, and a count reads the copy from an
// index on (EXCLUIDO, copy) alone.
void createLowerCaseCopies(platform::SchemaWriter& writer)
{
    if (writer.database().dialect().lowerCaseCopyColumn.isEmpty())
        return;
    const std::vector<platform::TableDef> tables = allTables();
    for (const platform::TableDef& table : tables) {
        std::vector<std::pair<QString, QString>> copies;
        for (const common::LowerCaseCopy& copy : common::lowerCaseCopies()) {
            if (copy.table.compare(table.name(), Qt::CaseInsensitive) == 0)
                copies.emplace_back(copy.copy, copy.column);
        }
        addLowerCaseCopies(writer, table, copies);
    }
}

// Indexes that serve the searches of the start of a copy (a CNPJ, a commercial code) under any
// collation, on (EXCLUIDO, copy) as the list and its count read it. The text-search index of
// such a copy finds "0001" in every CNPJ and leaves each row to be checked again.
void createPrefixSearchIndexes(platform::SchemaWriter& writer)
{
    if (writer.database().dialect().lowerCaseCopyColumn.isEmpty())
        return;
    for (const common::LowerCaseCopy& copy : common::lowerCaseCopies()) {
        if (copy.searched == common::MatchAt::Start)
            (void)writer.createPrefixSearchIndex(copy.table, QStringLiteral("PX_%1_%2").arg(copy.table, copy.copy),
                {QStringLiteral("EXCLUIDO")}, copy.copy);
    }
}

// Indexes of the searched columns that carry the key, (EXCLUIDO, column, key), where the engine
// keeps copies: a list walks one in its order and matches the column's lower() on its entries
// without reading the table. SQLite's index of (EXCLUIDO, column) carries the key already.
void createSearchWalkIndexes(platform::SchemaWriter& writer)
{
    if (writer.database().dialect().lowerCaseCopyColumn.isEmpty())
        return;
    const std::vector<platform::TableDef> tables = allTables();
    for (const common::LowerCaseCopy& copy : common::lowerCaseCopies()) {
        const platform::TableDef* table = declaredTable(tables, copy.table);
        if (!table)
            throw platform::DatabaseError::usage(QStringLiteral("Tabela %1 sem declaração").arg(copy.table));
        writer.createIndex(copy.table, {QStringLiteral("WX_%1_%2").arg(copy.table, copy.column),
                                           {QStringLiteral("EXCLUIDO"), copy.column, table->keyColumn()}});
    }
}

// Runs each statement with %1, %2... standing for the values in turn. Replaced by name: not every
// statement holds every one, which arg() would renumber.
void executeFilledIn(platform::SchemaWriter& writer, const QStringList& statements, const QStringList& values)
{
    for (QString statement : statements) {
        for (qsizetype i = 0; i < values.size(); ++i)
            statement.replace(QLatin1Char('%') + QString::number(i + 1), values[i]);
        writer.execute(statement);
    }
}

// Indexes of the text after the first letter of columns searched anywhere, where the engine keeps
// them, filled with the rows already there and kept up to date by the engine itself. SQLite's
// triggers name the column: a later step that rebuilds one of these tables drops them first.
void createInnerTextIndexes(platform::SchemaWriter& writer)
{
    const QStringList& statements = common::innerTextIndexStatements(writer.database().dialect());
    for (const common::InnerTextIndex& index : common::innerTextIndexes())
        executeFilledIn(writer, statements, {index.index, index.table, index.column, index.key});
}

// The same indexes where the engine keeps lower-case copies: a trigram index of the copy's text
// after its first letter, which the engine keeps up to date as it does every index.
void createInnerTrigramIndexes(platform::SchemaWriter& writer)
{
    const platform::Dialect& dialect = writer.database().dialect();
    for (const common::InnerTextIndex& index : common::innerTextIndexes()) {
        if (const QString copy = common::lowerCaseCopyOf(dialect, index.table, index.column); !copy.isEmpty())
            (void)writer.createInnerTextSearchIndex(index.table, index.index, copy);
    }
}

// Indexes of the letter pairs of the same texts where the engine keeps lower-case copies: a search
// of two letters finds there the rows that hold them after the first letter.
void createLetterPairIndexes(platform::SchemaWriter& writer)
{
    const platform::Dialect& dialect = writer.database().dialect();
    for (const common::InnerTextIndex& index : common::innerTextIndexes()) {
        if (const QString copy = common::lowerCaseCopyOf(dialect, index.table, index.column); !copy.isEmpty())
            executeFilledIn(writer, common::letterPairIndexStatements(dialect), {index.pairIndex, index.table, copy});
    }
}

void dropViews(platform::SchemaWriter& writer)
{
    inPasses(writer, [&writer](const platform::ViewDef& view) { writer.dropView(view.name); });
}

// The indexed text columns declared unbounded before: PostgreSQL refused a long value in them
// with an error about the index, where the box now refuses it first. A longer value kept from
// before is cut to the length. The views and lower-case copies that read a column are made
// again around the change, which PostgreSQL refuses while they stand.
void boundIndexedTexts(platform::SchemaWriter& writer)
{
    static const char* const indexedTexts[][2] = {
        {"BOLETOS", "NOSSO_NUMERO"}, {"CELI", "COD"}, {"CERTIFICADO_MATERIAL", "Numero_Certificado"},
        {"CERTIFICADO_MATERIAL_ENSAIO", "ENSAIO"}, {"CERTIFICADO_MATERIAL_NORMA", "NORMA"}, {"CEST", "CEST"}, {"CFOP", "CFOP"},
        {"CIDADES", "Cidade"}, {"CRT", "Descricao"}, {"CST_COFINS", "CST_COFINS"}, {"CST_ICMS", "CST_ICMS"},
        {"CST_IPI", "CST_IPI"}, {"CST_PIS", "CST_PIS"}, {"C_PAGAR_RECEBER", "Titulo"}, {"ENTIDADE", "CNPJ"},
        {"ENTIDADE", "Fantasia"}, {"ENTIDADE", "RazaoSocial"}, {"ENTIDADE_CONTATO", "Nome"}, {"ENTIDADE_ENDERECO", "TIPO_END"},
        {"FORMA_PGTO", "Descricao"}, {"GRUPOS_EMPRESAS", "Descricao_Grupo"}, {"GRUPO_COMPRAS", "Grupo_Compras"},
        {"ITEM", "COD_EXT_ITEM"}, {"ITEM", "COD_INT_ITEM"}, {"ITEM", "DESCRI_EXT_ITEM"}, {"ITEM", "DESCRI_INT_ITEM"},
        {"ITEM_ROTEIROS", "Roteiro_Nome"}, {"ITEM_ROTEIROS_OPERACOES", "Sequencia"}, {"LISTA_PRECO", "Nome_Lista"},
        {"MAQUINAS_EQUIPAMENTOS", "Descricaco_Maq_Equip"}, {"MOEDAS", "SIMBOLO"}, {"MOTIVO_DESON_ICMS", "Motivo_Deson_ICMS"},
        {"NOTA_FISCAL_SAIDA_MODELOS", "Nome_Modelo"}, {"ORIGEM", "ORIGEM"}, {"PAIS", "Pais"},
        {"PLANO_DE_CONTAS", "Conta_Contabil"}, {"PLANO_DE_CONTAS", "CONTA_REDUZIDA"}, {"PLANO_DE_CONTAS", "DESCRICAO"},
        {"SEGMENTO_MERCADO", "Segmento"}, {"TERMOS_FISCAIS", "Nome"}, {"UNIDADES", "Unidade"},
    };
    platform::Database& db = writer.database();
    const std::vector<platform::TableDef> tables = allTables();
    struct Change {
        const platform::TableDef* table;
        QString column;
        int length;
    };
    std::vector<Change> changes;
    for (const auto& [tableName, columnName] : indexedTexts) {
        const QString name = QString::fromLatin1(tableName);
        const QString column = QString::fromLatin1(columnName);
        const platform::TableDef* table = declaredTable(tables, name);
        const platform::ColumnDef* declared = table ? table->column(column) : nullptr;
        if (!declared || declared->length <= 0)
            throw platform::DatabaseError::usage(QStringLiteral("Coluna %1 sem tamanho declarado em %2").arg(column, name));
        const std::optional<platform::ColumnCapacity> stored = db.columnCapacity(name, column);
        if (stored && stored->length == declared->length)
            continue; // a database made with the length already
        changes.push_back({table, column, declared->length});
    }
    if (changes.empty())
        return;
    dropViews(writer);
    for (const Change& change : changes) {
        std::vector<std::pair<QString, QString>> copies;
        for (const common::LowerCaseCopy& copy : common::lowerCaseCopies()) {
            if (copy.table.compare(change.table->name(), Qt::CaseInsensitive) == 0
                && copy.column.compare(change.column, Qt::CaseInsensitive) == 0 && db.columnExists(copy.table, copy.copy)) {
                writer.execute(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(copy.table, copy.copy));
                copies.emplace_back(copy.copy, copy.column);
            }
        }
        writer.boundTextColumn(change.table->name(), change.column, change.length);
        addLowerCaseCopies(writer, *change.table, copies);
    }
    createViews(writer);
}

// Keys never given twice in a database whose tables gave the key of a deleted last row again:
// each such table is made again with the key that never does, its rows, keys, indexes and
// triggers kept, and its next key above the highest kept.
void giveKeysOnce(platform::SchemaWriter& writer)
{
    const std::vector<platform::TableDef> tables = allTables();
    for (size_t i = 0; i < tables.size(); ++i) {
        writer.tableStarted(int(i) + 1, int(tables.size()), tables[i].name());
        (void)writer.giveKeysOnce(tables[i]);
    }
}

// Key generators past the keys stored in a database whose reference rows were stored with keys
// of their own, which the generator did not see: the next row added takes a key above them. One
// look at each table's highest key (its primary key's index), whatever the table's size.
void keysPastStoredKeys(platform::SchemaWriter& writer)
{
    const std::vector<platform::TableDef> tables = allTables();
    for (size_t i = 0; i < tables.size(); ++i) {
        writer.tableStarted(int(i) + 1, int(tables.size()), tables[i].name());
        if (const QString key = tables[i].keyColumn(); !key.isEmpty())
            writer.database().keyPastStoredKeys(tables[i].name(), key);
    }
}

void seedRows(platform::Database& db, const QString& referenceFolder)
{
    fiscal::seedFiscalReferenceRows(db, referenceFolder);
    fiscal::seedFiscalRows(db);
    registers::seedRegistersRows(db);
    partners::seedPartnersRows(db);
    items::seedItemsRows(db);
    purchasing::seedPurchasingRows(db);
}

} // namespace

QString referenceDataFolder()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("referencia"));
}

std::vector<platform::TableDef> allTables()
{
    std::vector<platform::TableDef> tables;
    append(tables, registers::registersTables());
    append(tables, partners::partnersTables());
    append(tables, fiscal::fiscalTables());
    append(tables, items::itemsTables());
    append(tables, invoicing::invoicingTables());
    append(tables, sales::salesTables());
    append(tables, purchasing::purchasingTables());
    append(tables, finance::financeTables());
    append(tables, production::productionTables());
    append(tables, quality::qualityTables());
    append(tables, bookkeeping::bookkeepingTables());
    return tables;
}

std::vector<platform::ViewDef> allViews()
{
    std::vector<platform::ViewDef> views;
    append(views, registers::registersViews());
    append(views, partners::partnersViews());
    append(views, fiscal::fiscalViews());
    append(views, items::itemsViews());
    append(views, invoicing::invoicingViews());
    append(views, sales::salesViews());
    append(views, purchasing::purchasingViews());
    append(views, finance::financeViews());
    append(views, production::productionViews());
    append(views, quality::qualityViews());
    append(views, bookkeeping::bookkeepingViews());
    return views;
}

namespace {

// The marks that settle a COMMIT whose answer was lost on the shared server (CommitMarks); the
// table stands on both engines, so that the schema is one. As the table first was: the time
// of each mark comes with the next step.
void createCommitMarks(platform::SchemaWriter& writer)
{
    writer.execute(QStringLiteral("CREATE TABLE COMMIT_MARKS (TOKEN VARCHAR(32) NOT NULL PRIMARY KEY)"));
}

// Each mark carries the time it was written, so that one left behind can be told from one a
// question may still need; the marks already stored count from the upgrade, in UTC as the marks
// written after it and the sweep.
void timeCommitMarks(platform::SchemaWriter& writer)
{
    writer.execute(QStringLiteral("ALTER TABLE COMMIT_MARKS ADD COLUMN WRITTEN_AT TIMESTAMP"));
    platform::Database& db = writer.database();
    db.execute(QStringLiteral("UPDATE COMMIT_MARKS SET WRITTEN_AT = ") + db.dialect().currentUtcTime);
}

// Every view made again from its definition, for a database made before a view's columns
// changed.
void remakeViews(platform::SchemaWriter& writer)
{
    dropViews(writer);
    createViews(writer);
}

} // namespace

platform::SchemaSteps allSchemaSteps(const QString& referenceFolder)
{
    return {
        {1, QStringLiteral("tables of every area"), &createTables},
        {2, QStringLiteral("read-only lists"), &createViews},
        {3, QStringLiteral("reference rows"), [referenceFolder](platform::SchemaWriter& writer) { seedRows(writer.database(), referenceFolder); }},
        {4, QStringLiteral("indexes for searches of text anywhere in a column"), &createTextSearchIndexes},
        {5, QStringLiteral("room for the sealed bank interface credentials"), &finance::widenCredentialColumns},
        {6, QStringLiteral("lower-case copies of the searched columns"), &createLowerCaseCopies},
        {7, QStringLiteral("certificate numbers unique per company"), &quality::addCertificateNumberIndex},
        {8, QStringLiteral("one live planning line per sales-order item"), &production::addPlanningLineIndex},
        {9, QStringLiteral("stock movements tied to their production posting"), &items::addProductionPostingTie},
        {10, QStringLiteral("a length for every indexed text"), &boundIndexedTexts},
        {11, QStringLiteral("indexes for searches of the start of a column"), &createPrefixSearchIndexes},
        {12, QStringLiteral("an index the ledger list reads alone"), &finance::addTitleListIndex},
        {13, QStringLiteral("search indexes walked in the order of their column"), &createSearchWalkIndexes},
        {14, QStringLiteral("indexes of the text after the first letter of trade names and item descriptions"), &createInnerTextIndexes},
        {15, QStringLiteral("trigram indexes of the text after the first letter of trade names and item descriptions"), &createInnerTrigramIndexes},
        {16, QStringLiteral("indexes of the letter pairs of the text after the first letter of trade names and item descriptions"), &createLetterPairIndexes},
        {17, QStringLiteral("production postings that know their movements are tied to them"), &production::addPostingMovementsTie},
        {18, QStringLiteral("keys never given twice"), &giveKeysOnce, true},
        {19, QStringLiteral("key generators past the keys stored"), &keysPastStoredKeys},
        {20, QStringLiteral("marks that settle a COMMIT whose answer was lost"), &createCommitMarks},
        {21, QStringLiteral("the time each such mark was written"), &timeCommitMarks},
        {22, QStringLiteral("the purpose and means of payment of the invoices in the bookkeeping file's documents"), &remakeViews},
    };
}

} // namespace schema
