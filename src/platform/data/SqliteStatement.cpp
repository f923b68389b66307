/*
 * Runs one prepared SQLite command and reads its rows as the program's types. The constructor
 * compiles the SQL and notes what each column was declared as; run() binds the values and takes
 * the first step, next() hands out that row and then steps on, and the readers look at the current
 * row, so they belong after a next() that returned true. Bound bytes are not copied by SQLite:
 * m_params and m_texts own them while the command runs. Errors from binding and stepping go
 * through fail(), which resets the command and throws.
 */
#include "platform/data/SqliteStatement.h"

#include "platform/data/DatabaseError.h"
#include "platform/data/SqlValues.h"

#include <QDateTime>

#include <sqlite3.h>

namespace platform {

namespace {

const char* const runFailed = "Não foi possível executar o comando no banco de dados.";

// The scale inside "NUMERIC(18,2)"; 0 for "NUMERIC(18)"; -1 when not given.
int declaredScale(const QByteArray& type)
{
    const qsizetype open = type.indexOf('(');
    if (open < 0)
        return -1;
    const qsizetype comma = type.indexOf(',', open);
    if (comma < 0)
        return 0;
    bool ok = false;
    // In "NUMERIC(18, 2)" the part between comma and bracket is " 2", trimmed to 2.
    const int scale = type.mid(comma + 1, type.indexOf(')', comma) - comma - 1).trimmed().toInt(&ok);
    return ok ? scale : -1;
}

} // namespace

SqliteStatement::SqliteStatement(sqlite3* db, const QString& sql)
    : m_db(db)
    , m_sql(sql)
    , m_columns(std::make_shared<ResultColumns>())
{
    const QByteArray text = sql.toUtf8();
    const char* tail = nullptr;
    // SQLITE_PREPARE_PERSISTENT tells SQLite the statement will be kept and used again. The tail
    // points into the local text, which must therefore outlive the check below.
    const int rc = sqlite3_prepare_v3(m_db, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &m_statement, &tail);
    if (rc != SQLITE_OK) {
        // The error is built before any further SQLite call, because code and message belong to
        // the connection and a later call may replace them.
        const DatabaseError error(QString::number(sqlite3_extended_errcode(m_db)),
            QStringLiteral("Não foi possível preparar o comando no banco de dados."), QString::fromUtf8(sqlite3_errmsg(m_db)), sql);
        sqlite3_finalize(m_statement);
        throw error;
    }
    // SQLite accepts an empty text or a mere comment, but gives no statement for it.
    if (!m_statement)
        throw DatabaseError(QString::number(SQLITE_MISUSE), QStringLiteral("Comando vazio."), QString(), sql);
    // Blanks after the closing semicolon pass; anything else there, even a comment, counts as a
    // second command. The destructor does not run when a constructor throws, so the statement is
    // finalized here.
    if (tail && !QByteArray(tail).trimmed().isEmpty()) {
        sqlite3_finalize(m_statement);
        throw DatabaseError(QString::number(SQLITE_MISUSE), QStringLiteral("Só um comando pode ser executado por vez."), QString(), sql);
    }
    const int count = sqlite3_column_count(m_statement);
    m_columns->decimalScales.assign(size_t(count), -1);
    m_declared.assign(size_t(count), Declared::Other);
    QStringList names;
    for (int i = 0; i < count; ++i) {
        names << QString::fromUtf8(sqlite3_column_name(m_statement, i)).remove(QLatin1Char('"'));
        // SQLite gives no declared type for an expression, only for a result that is directly a
        // table's column.
        const char* declared = sqlite3_column_decltype(m_statement, i);
        if (!declared) {
            m_declared[size_t(i)] = Declared::Expression;
            continue;
        }
        const QByteArray type = QByteArray(declared).trimmed().toUpper();
        // The match is exact, so a DATETIME column stays Declared::Other and its text keeps the
        // time.
        if (type == "DATE") {
            m_declared[size_t(i)] = Declared::Date;
        } else if (type.startsWith("NUMERIC") || type.startsWith("DECIMAL")) {
            m_declared[size_t(i)] = Declared::Decimal;
            m_columns->decimalScales[size_t(i)] = declaredScale(type);
        }
    }
    m_columns->setNames(std::move(names));
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_statement);
}

void SqliteStatement::bind(int position, const QVariant& value)
{
    int rc = SQLITE_OK;
    // SQLITE_STATIC makes SQLite keep the pointer without copying, so the bytes are first moved
    // into m_texts, where they stay until the next run() or finish().
    const auto bindText = [&](QByteArray utf8) {
        m_texts.push_back(std::move(utf8));
        rc = sqlite3_bind_text(m_statement, position, m_texts.back().constData(), int(m_texts.back().size()), SQLITE_STATIC);
    };
    if (sqlvalues::isNullValue(value)) {
        rc = sqlite3_bind_null(m_statement, position);
    } else if (value.metaType() == QMetaType::fromType<Decimal>()) {
        // A decimal is bound as text rather than passed through a double here; a column of numeric
        // affinity converts it when storing.
        bindText(value.value<Decimal>().toSql().toLatin1());
    } else {
        switch (value.typeId()) {
        case QMetaType::QByteArray: {
            const auto* bytes = static_cast<const QByteArray*>(value.constData());
            // These bytes belong to the variant itself, so bind() must be given an element of
            // m_params, not a temporary.
            rc = sqlite3_bind_blob(m_statement, position, bytes->constData(), int(bytes->size()), SQLITE_STATIC);
            break;
        }
        case QMetaType::Int:
        case QMetaType::Bool:
            rc = sqlite3_bind_int(m_statement, position, value.toInt());
            break;
        case QMetaType::Double:
            rc = sqlite3_bind_double(m_statement, position, value.toDouble());
            break;
        // An unsigned int may exceed what a 32-bit signed integer holds, hence the 64-bit binding.
        case QMetaType::UInt:
        case QMetaType::LongLong:
            rc = sqlite3_bind_int64(m_statement, position, value.toLongLong());
            break;
        case QMetaType::QDateTime:
            bindText(value.toDateTime().toString(Qt::ISODateWithMs).toUtf8());
            break;
        case QMetaType::QTime:
            bindText(value.toTime().toString(u"hh:mm:ss.zzz").toUtf8());
            break;
        case QMetaType::QString:
            bindText(static_cast<const QString*>(value.constData())->toUtf8());
            break;
        default:
            // A QDate comes here too, and QVariant writes it as yyyy-MM-dd, the form the date
            // readers expect.
            bindText(value.toString().toUtf8());
            break;
        }
    }
    if (rc != SQLITE_OK)
        fail(rc);
}

void SqliteStatement::run(const QVariantList& params)
{
    // SQLite refuses to bind to a statement that is still being stepped, so the reset comes first.
    sqlite3_reset(m_statement);
    m_rowPending = false;
    // Set until a row is there, so that next() gives none if anything below throws.
    m_done = true;
    if (sqlite3_bind_parameter_count(m_statement) != params.size())
        throw DatabaseError(QString::number(SQLITE_RANGE),
            QStringLiteral("O comando recebeu %1 valores para %2 parâmetros.").arg(params.size()).arg(sqlite3_bind_parameter_count(m_statement)),
            QString(), m_sql);
    // The copy keeps blob bytes alive beyond the caller's list.
    m_params = params;
    m_texts.clear();
    m_texts.reserve(size_t(params.size()));
    // SQLite numbers parameters from 1, the list from 0.
    for (int i = 0; i < m_params.size(); ++i)
        bind(i + 1, m_params.at(i));
    // The first step is taken here so that a writing command takes effect, and its error is
    // thrown, without a call to next(). A row it yields is held back for next().
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW) {
        m_rowPending = true;
        m_done = false;
    } else if (rc != SQLITE_DONE) {
        fail(rc);
    }
    // Both figures are the connection's: after a SELECT they still tell of an earlier write. They
    // are copied at once, before another statement can change them.
    m_changes = sqlite3_changes(m_db);
    m_rowId = sqlite3_last_insert_rowid(m_db);
}

bool SqliteStatement::next()
{
    if (m_rowPending) {
        m_rowPending = false;
        return true;
    }
    // Stepping a finished statement again would make SQLite start it over, repeating a write.
    if (m_done)
        return false;
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return true;
    m_done = true;
    if (rc != SQLITE_DONE)
        fail(rc);
    return false;
}

void SqliteStatement::fail(int code)
{
    // The extended code tells more, such as which kind of constraint failed; the code passed in
    // serves only when the connection reports none.
    const int extended = sqlite3_extended_errcode(m_db);
    const QString message = QString::fromUtf8(sqlite3_errmsg(m_db));
    sqlite3_reset(m_statement);
    m_rowPending = false;
    m_done = true;
    throw DatabaseError(QString::number(extended != SQLITE_OK ? extended : code), QString::fromUtf8(runFailed), message, m_sql);
}

void SqliteStatement::finish()
{
    // The reset ends the execution before the bound bytes are let go. The statement stays
    // prepared, and run() binds each parameter anew before stepping.
    sqlite3_reset(m_statement);
    m_params.clear();
    m_texts.clear();
    m_rowPending = false;
    m_done = true;
}

QString SqliteStatement::textAt(int index) const
{
    // The text is fetched before its size, since fetching may convert the value and change its
    // length.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, index));
    return sqlvalues::textFromUtf8(QByteArrayView(text, sqlite3_column_bytes(m_statement, index)));
}

QVariant SqliteStatement::value(int index) const
{
    switch (sqlite3_column_type(m_statement, index)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(m_statement, index)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_statement, index));
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB:
        // The blob is copied, as SQLite's pointer lasts only until the next step or reset.
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(m_statement, index)), sqlite3_column_bytes(m_statement, index));
    default: {
        const QString text = textAt(index);
        const Declared declared = m_declared[size_t(index)];
        // SQLite keeps dates as ISO text; PostgreSQL hands back dates. An expression of
        // dates (MAX, COALESCE, date('now')) has no declared type: its bare ISO date counts.
        if (declared == Declared::Date || (declared == Declared::Expression && text.size() == 10)) {
            // A text expression giving "2024-01-15" thus becomes a date, while "2024-13-45" is no
            // valid date and stays text.
            const QDate date = sqlvalues::isoDate(text);
            if (date.isValid())
                return date;
        }
        return text;
    }
    }
}

bool SqliteStatement::isNull(int index) const
{
    return sqlite3_column_type(m_statement, index) == SQLITE_NULL;
}

qint64 SqliteStatement::int64(int index) const
{
    switch (sqlite3_column_type(m_statement, index)) {
    case SQLITE_INTEGER:
        return sqlite3_column_int64(m_statement, index);
    case SQLITE_NULL:
        return 0;
    default:
        return Statement::int64(index);
    }
}

QString SqliteStatement::text(int index) const
{
    switch (sqlite3_column_type(m_statement, index)) {
    case SQLITE_TEXT:
        // Read directly, because value() could turn an ISO date into a QDate.
        return textAt(index);
    case SQLITE_NULL:
        return {};
    default:
        return value(index).toString();
    }
}

std::optional<Decimal> SqliteStatement::decimal(int index) const
{
    switch (sqlite3_column_type(m_statement, index)) {
    case SQLITE_INTEGER:
        // Numeric affinity stores a whole amount such as 12.00 as the integer 12, so decimal
        // columns come here too.
        return Decimal::fromInt(sqlite3_column_int64(m_statement, index));
    case SQLITE_FLOAT:
        // In a NUMERIC(18,2) column 12.5 becomes 1250 at scale 2.
        return sqlvalues::decimalFromDouble(sqlite3_column_double(m_statement, index), m_columns->scaleAt(index));
    case SQLITE_NULL:
        return std::nullopt;
    case SQLITE_TEXT:
        return Decimal::fromSql(textAt(index));
    default:
        return Statement::decimal(index);
    }
}

QDate SqliteStatement::date(int index) const
{
    if (sqlite3_column_type(m_statement, index) != SQLITE_TEXT)
        return Statement::date(index);
    // A date as SQLite keeps it, "yyyy-MM-dd" and whatever follows, is read from its bytes:
    // a list reads one per row. Any other text goes through the general reader.
    const auto* text = sqlite3_column_text(m_statement, index);
    // Reads a run of ASCII digits as a number, or gives -1 at the first byte that is no digit.
    const auto digits = [text](int from, int count) {
        int value = 0;
        for (int i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return -1;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    // The length is tested before bytes 4 and 7 are read. "2024-03-05T10:00" gives 2024, 3 and 5,
    // and the rest is ignored.
    if (sqlite3_column_bytes(m_statement, index) >= 10 && text[4] == '-' && text[7] == '-') {
        const int year = digits(0, 4);
        const int month = digits(5, 2);
        const int day = digits(8, 2);
        // QDate checks the calendar itself: month 13 gives an invalid date.
        if (year >= 0 && month >= 0 && day >= 0)
            return QDate(year, month, day);
    }
    return QDate::fromString(textAt(index).left(10), Qt::ISODate);
}

} // namespace platform
