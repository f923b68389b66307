#include "platform/data/PostgresStatement.h"

#include "platform/data/DatabaseError.h"
#include "platform/data/LibPq.h"
#include "platform/data/SqlValues.h"

#include <QDateTime>
#include <QStringEncoder>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace platform {

// The server's type numbers, and the kinds of value the Qt driver reads them into.
enum class PostgresStatement::Kind : unsigned char { Text, Bool, Int64, Int, Numeric, Double, Date, Time, DateTime, Bytes };

namespace {

using Kind = PostgresStatement::Kind;

Kind kindOf(unsigned type)
{
    switch (type) {
    case 16:
        return Kind::Bool;
    case 20:
        return Kind::Int64;
    case 21: // smallint
    case 23: // integer
    case 24: // regproc
    case 28: // xid
    case 29: // cid
        return Kind::Int;
    case 1700:
        return Kind::Numeric;
    case 700:
    case 701:
        return Kind::Double;
    case 1082:
        return Kind::Date;
    case 1083: // time
    case 1266: // time with time zone
        return Kind::Time;
    case 1114:
    case 1184:
        return Kind::DateTime;
    case 17:
        return Kind::Bytes;
    default:
        return Kind::Text;
    }
}

QMetaType metaTypeOf(Kind kind)
{
    switch (kind) {
    case Kind::Bool:
        return QMetaType::fromType<bool>();
    case Kind::Int64:
        return QMetaType::fromType<qlonglong>();
    case Kind::Int:
        return QMetaType::fromType<int>();
    case Kind::Numeric: // a null number reads as the Qt driver's: a null double
    case Kind::Double:
        return QMetaType::fromType<double>();
    case Kind::Date:
        return QMetaType::fromType<QDate>();
    case Kind::Time:
        return QMetaType::fromType<QTime>();
    case Kind::DateTime:
        return QMetaType::fromType<QDateTime>();
    case Kind::Bytes:
        return QMetaType::fromType<QByteArray>();
    case Kind::Text:
        break;
    }
    return QMetaType::fromType<QString>();
}

// A number as the server writes a numeric or an integer ("-1234.50", "12"), read straight from its
// bytes when its digits fit in 64 bits: the value fromSql would give, without its text copied
// twice. Anything else (an exponent, NaN, more digits) is read by fromSql.
std::optional<Decimal> numberOf(const char* text, int length)
{
    const char* at = text;
    const char* const end = text + length;
    const bool negative = at < end && *at == '-';
    if (negative)
        ++at;
    qint64 mantissa = 0;
    int digits = 0;
    int places = -1;
    for (; at < end; ++at) {
        if (*at == '.' && places < 0) {
            places = 0;
            continue;
        }
        if (*at < '0' || *at > '9' || ++digits > 18)
            return Decimal::fromSql(QString::fromLatin1(text, length));
        mantissa = mantissa * 10 + (*at - '0');
        if (places >= 0)
            ++places;
    }
    if (digits == 0)
        return Decimal::fromSql(QString::fromLatin1(text, length));
    return Decimal::fromUnscaled(negative ? -mantissa : mantissa, std::max(places, 0));
}

// A date as the server writes it in its ISO style ("2024-02-29"), read straight from its bytes;
// any other form (a year past 9999, BC, infinity) as QDate reads ISO text.
QDate dateOf(const char* text, int length)
{
    const auto digit = [text](int i) { return text[i] >= '0' && text[i] <= '9'; };
    if (length == 10 && text[4] == '-' && text[7] == '-' && digit(0) && digit(1) && digit(2) && digit(3) && digit(5) && digit(6)
        && digit(8) && digit(9)) {
        const auto number = [text](int from, int count) {
            int value = 0;
            for (int i = from; i < from + count; ++i)
                value = value * 10 + (text[i] - '0');
            return value;
        };
        return QDate(number(0, 4), number(5, 2), number(8, 2));
    }
    return QDate::fromString(QString::fromLatin1(text, length), Qt::ISODate);
}

double doubleOf(const char* text)
{
    if (qstricmp(text, "NaN") == 0)
        return qQNaN();
    if (qstricmp(text, "Infinity") == 0)
        return qInf();
    if (qstricmp(text, "-Infinity") == 0)
        return -qInf();
    // As the server writes it, whatever the workstation's locale.
    double number = 0;
    std::from_chars(text, text + std::strlen(text), number);
    return number;
}

// Appends a value as the server reads it from text to `out`; bytes go as they are (binary).
// Whether they are bytes.
bool appendEncoded(const QVariant& value, std::vector<char>& out)
{
    const auto append = [&out](QByteArrayView bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); };
    const auto appendNumber = [&out](auto number) {
        char digits[24];
        const auto [end, error] = std::to_chars(std::begin(digits), std::end(digits), number);
        out.insert(out.end(), std::begin(digits), end);
    };
    if (value.metaType() == QMetaType::fromType<Decimal>()) {
        append(value.value<Decimal>().toSql().toLatin1());
        return false;
    }
    switch (value.typeId()) {
    case QMetaType::QString: {
        const QString& text = *static_cast<const QString*>(value.constData());
        QStringEncoder utf8(QStringEncoder::Utf8);
        const size_t at = out.size();
        out.resize(at + size_t(utf8.requiredSpace(text.size())));
        char* const end = utf8.appendToBuffer(out.data() + at, text);
        out.resize(size_t(end - out.data()));
        return false;
    }
    case QMetaType::QByteArray:
        append(*static_cast<const QByteArray*>(value.constData()));
        return true;
    case QMetaType::Bool:
        append(value.toBool() ? "true" : "false");
        return false;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Long:
    case QMetaType::LongLong:
        appendNumber(value.toLongLong());
        return false;
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        appendNumber(value.toULongLong());
        return false;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        if (std::isnan(number))
            append("NaN");
        else if (std::isinf(number))
            append(number > 0 ? "Infinity" : "-Infinity");
        else
            append(QByteArray::number(number, 'g', QLocale::FloatingPointShortest));
        return false;
    }
    case QMetaType::QDate:
        append(value.toDate().toString(Qt::ISODate).toLatin1());
        return false;
    case QMetaType::QTime:
        append(value.toTime().toString(u"hh:mm:ss.zzz").toLatin1());
        return false;
    case QMetaType::QDateTime: {
        // The workstation's wall-clock time and its offset: a column without a zone keeps the
        // wall-clock time, one with a zone the moment.
        const QDateTime local = value.toDateTime().toLocalTime();
        append(local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODateWithMs).toLatin1());
        return false;
    }
    default:
        append(value.toString().toUtf8());
        return false;
    }
}

// What another user of the connection left unread goes first, as PQexec lets it go: libpq sends
// nothing while a result waits.
void dropLeftovers(PGconn* pg)
{
    while (PGresult* left = PQgetResult(pg))
        PQclear(left);
}

// Values of this many bytes may take longer to cross a slow line than the server lets a unit stay
// quiet (idle_in_transaction_session_timeout). The server arms that limit each time it tells the
// program it is ready for the next statement (at a sync), and disarms it as the first message
// after that has arrived whole: sent alone, the message that carries the value arrives whole only
// once the value has crossed, and the limit runs all that while, ending the unit of a value slower
// than it. Sent behind another message of the same batch, no sync between them, the limit is
// disarmed as soon as that first message arrives, and armed again only at the batch's sync, once
// the statement has run: a COMMIT the network swallows afterwards is ended by the limit as before.
// The message ahead is a Flush, which asks the server only to send what it holds: it costs no
// round trip and no statement.
constexpr size_t kLongCrossingBytes = 64 * 1024;

// Runs what `send` queues behind a Flush, in one batch with a single sync: the statement's result,
// or its failure; null when the connection gave none.
PGresult* runBehindAFlush(PGconn* pg, StatementDeadline::Watch& watch, const std::function<int(PGconn*)>& send)
{
    if (!PQenterPipelineMode(pg))
        return nullptr;
    PGresult* answer = nullptr;
    if (watch.sent(pg, [&send](PGconn* c) { return PQsendFlushRequest(c) && send(c) && PQpipelineSync(c); })) {
        // The statement's results end with a null; the sync's own result comes last.
        answer = watch.results(pg);
        PGresult* synced = answer ? watch.results(pg) : nullptr;
        if (PQresultStatus(synced) != PGRES_PIPELINE_SYNC && PQresultStatus(answer) != PGRES_FATAL_ERROR) {
            PQclear(answer);
            answer = synced;
            synced = nullptr;
        }
        PQclear(synced);
    }
    // Left in pipeline mode only on a connection that failed, which is not used again.
    (void)PQexitPipelineMode(pg);
    return answer;
}

// Runs what `send` queues behind the session's proof, in one batch with a single sync: one implicit
// transaction, which any pooler keeps on one server connection, at the round trips of the
// statement alone. Where the proof fails the server runs nothing more of the batch: the proof's
// failure is the answer. Otherwise the statement's result, or its failure; null when the
// connection gave none.
PGresult* runBehindTheProof(PGconn* pg, StatementDeadline::Watch& watch, const QByteArray& proof, const std::function<int(PGconn*)>& send)
{
    if (!PQenterPipelineMode(pg))
        return nullptr;
    PGresult* answer = nullptr;
    if (watch.sent(pg, [&](PGconn* c) {
            return PQsendQueryParams(c, proof.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0) && send(c) && PQpipelineSync(c);
        })) {
        PGresult* proved = watch.results(pg);
        answer = proved ? watch.results(pg) : nullptr;
        PGresult* synced = answer ? watch.results(pg) : nullptr;
        if (PQresultStatus(proved) != PGRES_TUPLES_OK) {
            PQclear(answer);
            answer = proved;
            proved = nullptr;
        } else if (PQresultStatus(synced) != PGRES_PIPELINE_SYNC && PQresultStatus(answer) != PGRES_FATAL_ERROR) {
            PQclear(answer);
            answer = synced;
            synced = nullptr;
        }
        PQclear(proved);
        PQclear(synced);
    }
    // Left in pipeline mode only on a connection that failed, which is not used again.
    (void)PQexitPipelineMode(pg);
    return answer;
}

} // namespace

QString PostgresStatement::numberedParameters(const QString& sql, int& count)
{
    QString numbered;
    numbered.reserve(sql.size() + 16);
    count = 0;
    QChar quote;
    for (const QChar c : sql) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'?') {
            numbered += u'$' + QString::number(++count);
            continue;
        }
        numbered += c;
    }
    return numbered;
}

PostgresStatement::PostgresStatement(PGconn* server, Session session, const QString& sql, std::shared_ptr<StatementDeadline> deadline)
    : m_session(std::move(session))
    , m_deadline(std::move(deadline))
    , m_sql(sql)
    , m_columns(std::make_shared<ResultColumns>())
{
    if (m_session && m_session->open)
        m_connection = server;
    PGconn* pg = connection();
    if (!pg)
        throw DatabaseError::usage(QStringLiteral("A conexão com o banco de dados PostgreSQL não está aberta."));
    m_text = numberedParameters(sql, m_parameterCount).toUtf8();
    prepare(pg);
}

void PostgresStatement::prepare(PGconn* pg)
{
    const quint64 forgotten = m_session->forgotten;
    if (m_name.isEmpty()) {
        m_name = "quintara_" + m_session->token + '_' + QByteArray::number(++m_session->named);
    } else if (stillPrepared(pg)) {
        // The server forgot others of the connection's statements (a DEALLOCATE of its own), not
        // this one: it runs on under its name.
        m_preparedAt = forgotten;
        return;
    }
    PGresult* result = exchange(pg, [this](PGconn* c) { return PQsendPrepare(c, m_name.constData(), m_text.constData(), 0, nullptr); });
    if (!result || PQresultStatus(result) != PGRES_COMMAND_OK)
        throw failure(result, "Não foi possível preparar o comando no banco de dados.");
    PQclear(result);
    m_preparedAt = forgotten;
}

bool PostgresStatement::stillPrepared(PGconn* pg)
{
    const char* const name[] = {m_name.constData()};
    PGresult* result = exchange(pg, [&name](PGconn* c) {
        return PQsendQueryParams(c, "SELECT 1 FROM pg_prepared_statements WHERE name = $1", 1, nullptr, name, nullptr, nullptr, 0);
    });
    if (!result || PQresultStatus(result) != PGRES_TUPLES_OK)
        throw failure(result, "Não foi possível preparar o comando no banco de dados.");
    const bool prepared = PQntuples(result) > 0;
    PQclear(result);
    return prepared;
}

PostgresStatement::~PostgresStatement()
{
    finish();
    // The server keeps a prepared statement until its connection ends, or until it forgets them
    // all.
    PGconn* pg = connection();
    if (pg && m_preparedAt == m_session->forgotten) {
        StatementDeadline::Watch watch(m_deadline.get());
        const QByteArray deallocate = "DEALLOCATE " + m_name;
        dropLeftovers(pg);
        if (watch.sent(pg, [&deallocate](PGconn* c) { return PQsendQuery(c, deallocate.constData()); }))
            PQclear(watch.results(pg));
    }
}

PGresult* PostgresStatement::exchange(PGconn* pg, const std::function<int(PGconn*)>& send, bool longValues) const
{
    StatementDeadline::Watch watch(m_deadline.get());
    dropLeftovers(pg);
    const PGTransactionStatusType unit = PQtransactionStatus(pg);
    if (unit == PQTRANS_IDLE)
        return runBehindTheProof(pg, watch, m_session->proof, send);
    if (longValues && unit == PQTRANS_INTRANS)
        return runBehindAFlush(pg, watch, send);
    return watch.sent(pg, send) ? watch.results(pg) : nullptr;
}

PGconn* PostgresStatement::connection() const
{
    return m_session && m_session->open ? m_connection : nullptr;
}

DatabaseError PostgresStatement::failure(PGresult* result, const char* driverText) const
{
    QString code;
    QString text;
    if (result) {
        code = QString::fromLatin1(PQresultErrorField(result, PG_DIAG_SQLSTATE));
        text = QString::fromUtf8(PQresultErrorMessage(result));
        PQclear(result);
    }
    if (text.isEmpty()) {
        const PGconn* pg = connection();
        text = pg ? QString::fromUtf8(PQerrorMessage(pg)) : QString();
    }
    // Still libpq's failure, never a refusal of the program's, should libpq give no words.
    if (text.trimmed().isEmpty())
        text = QString::fromUtf8(driverText);
    const DatabaseError failed(code, QString::fromUtf8(driverText), text.trimmed(), m_sql);
    return m_deadline && m_deadline->expired() ? failed.as(m_deadline->givenUpAs()) : failed;
}

void PostgresStatement::run(const QVariantList& params)
{
    finish();
    PGconn* pg = connection();
    if (!pg)
        throw DatabaseError::usage(QStringLiteral("A conexão com o banco de dados PostgreSQL não está aberta."));
    if (params.size() != m_parameterCount)
        throw DatabaseError::usage(QStringLiteral("O comando recebeu %1 valores para %2 parâmetros.").arg(params.size()).arg(m_parameterCount));
    // The values one after the other in one buffer, kept from run to run.
    constexpr size_t null = size_t(-1);
    const size_t count = size_t(params.size());
    m_bytes.clear();
    m_starts.assign(count, null);
    m_lengths.assign(count, 0);
    m_formats.assign(count, 0);
    m_values.assign(count, nullptr);
    for (size_t i = 0; i < count; ++i) {
        const QVariant& value = params.at(qsizetype(i));
        if (sqlvalues::isNullValue(value))
            continue;
        m_starts[i] = m_bytes.size();
        m_formats[i] = appendEncoded(value, m_bytes) ? 1 : 0;
        m_lengths[i] = int(m_bytes.size() - m_starts[i]);
        // libpq reads a text up to its NUL, whatever its length.
        m_bytes.push_back('\0');
    }
    for (size_t i = 0; i < count; ++i) {
        if (m_starts[i] != null)
            m_values[i] = m_bytes.data() + m_starts[i];
    }
    if (m_preparedAt != m_session->forgotten)
        prepare(pg);
    const auto send = [this, count](PGconn* c) {
        return PQsendQueryPrepared(c, m_name.constData(), int(count), m_values.data(), m_lengths.data(), m_formats.data(), 0);
    };
    // Outside a unit the server waits for a statement without a limit.
    PGresult* result = exchange(pg, send, m_bytes.size() >= kLongCrossingBytes);
    const int status = result ? PQresultStatus(result) : -1;
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        // Forgotten, and so are the others of the connection: nothing but the program's own
        // statements goes by these names.
        if (result && qstrcmp(PQresultErrorField(result, PG_DIAG_SQLSTATE), kForgottenStatement) == 0)
            m_session->forgotten = std::max(m_session->forgotten, m_preparedAt + 1);
        throw failure(result, "Não foi possível executar o comando no banco de dados.");
    }
    m_result = result;
    m_rows = PQntuples(result);
    m_row = -1;
    if (!m_columnsRead) {
        QStringList names;
        const int columns = PQnfields(result);
        names.reserve(columns);
        for (int i = 0; i < columns; ++i)
            names.append(QString::fromUtf8(PQfname(result, i)));
        m_columns->decimalScales.assign(size_t(columns), -1);
        m_columns->setNames(std::move(names));
        m_kinds.resize(size_t(columns));
        for (int i = 0; i < columns; ++i)
            m_kinds[size_t(i)] = kindOf(PQftype(result, i));
        m_columnsRead = true;
    }
}

int PostgresStatement::rowsAffected() const
{
    return m_result ? std::atoi(PQcmdTuples(m_result)) : 0;
}

bool PostgresStatement::next()
{
    if (!m_result || m_row + 1 >= m_rows)
        return false;
    ++m_row;
    return true;
}

void PostgresStatement::finish()
{
    if (m_result)
        PQclear(m_result);
    m_result = nullptr;
    m_rows = 0;
    m_row = -1;
}

const char* PostgresStatement::cell(int index) const
{
    return PQgetvalue(m_result, m_row, index);
}

int PostgresStatement::cellLength(int index) const
{
    return PQgetlength(m_result, m_row, index);
}

PostgresStatement::Kind PostgresStatement::kindAt(int index) const
{
    return index >= 0 && size_t(index) < m_kinds.size() ? m_kinds[size_t(index)] : kindOf(PQftype(m_result, index));
}

bool PostgresStatement::isNull(int index) const
{
    return PQgetisnull(m_result, m_row, index) != 0;
}

QVariant PostgresStatement::value(int index) const
{
    const Kind kind = kindAt(index);
    if (isNull(index))
        return QVariant(metaTypeOf(kind));
    const char* text = cell(index);
    switch (kind) {
    case Kind::Bool:
        return QVariant(text[0] == 't');
    case Kind::Int64:
        return QVariant(qlonglong(std::strtoll(text, nullptr, 10)));
    case Kind::Int:
        return QVariant(std::atoi(text));
    case Kind::Numeric: // exact, as its text
        return QVariant(QString::fromLatin1(text, cellLength(index)));
    case Kind::Double:
        return QVariant(doubleOf(text));
    case Kind::Date:
        return QVariant(dateOf(text, cellLength(index)));
    case Kind::Time:
        return QVariant(QTime::fromString(QString::fromLatin1(text, cellLength(index)), Qt::ISODate));
    case Kind::DateTime: {
        const QDateTime moment = QDateTime::fromString(QString::fromLatin1(text, cellLength(index)), Qt::ISODate);
        return QVariant(moment.timeSpec() == Qt::LocalTime ? moment : moment.toLocalTime());
    }
    case Kind::Bytes: {
        size_t length = 0;
        unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &length);
        QByteArray copied(reinterpret_cast<const char*>(bytes), qsizetype(length));
        PQfreemem(bytes);
        return QVariant(copied);
    }
    case Kind::Text:
        break;
    }
    return QVariant(sqlvalues::textFromUtf8(QByteArrayView(text, cellLength(index))));
}

qint64 PostgresStatement::int64(int index) const
{
    const Kind kind = kindAt(index);
    if (kind != Kind::Int64 && kind != Kind::Int)
        return Statement::int64(index);
    return isNull(index) ? 0 : std::strtoll(cell(index), nullptr, 10);
}

QString PostgresStatement::text(int index) const
{
    if (kindAt(index) != Kind::Text)
        return value(index).toString();
    return isNull(index) ? QString() : sqlvalues::textFromUtf8(QByteArrayView(cell(index), cellLength(index)));
}

std::optional<Decimal> PostgresStatement::decimal(int index) const
{
    const Kind kind = kindAt(index);
    if (kind != Kind::Numeric && kind != Kind::Int64 && kind != Kind::Int)
        return Statement::decimal(index);
    if (isNull(index))
        return std::nullopt;
    return numberOf(cell(index), cellLength(index));
}

QDate PostgresStatement::date(int index) const
{
    if (kindAt(index) != Kind::Date)
        return Statement::date(index);
    return isNull(index) ? QDate() : dateOf(cell(index), cellLength(index));
}

} // namespace platform
