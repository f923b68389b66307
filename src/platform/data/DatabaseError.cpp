/*
 * Turns what the Qt drivers, PostgreSQL and SQLite report about a failed action into one
 * DatabaseFailure value and a Portuguese text for the clerk. The constructor classifies the native
 * code, with help from the database's text and the statement, and puts the shown text in the
 * exception's what(). The engine is told from the shape of the code alone: five characters go to
 * the SQLSTATE table, other numbers to the SQLite one. userText and upgradeText later choose the
 * wording for ordinary work and for a schema upgrade, and both log the technical details that the
 * clerk's sentence leaves out. Refusals are the exception: they carry their own text, which is
 * shown as it is and not logged.
 */
#include "platform/data/DatabaseError.h"

#include <QDebug>
#include <QRegularExpression>
#include <QSqlError>

namespace platform {

namespace {

// PostgreSQL's message is "ERROR:  reason\nLINE 1: <statement>\n  ^\nDETAIL: ..." and the Qt
// driver appends "(SQLSTATE)"; SQLite's syntax errors start with 'near "<token>": '. Only
// the reason stays.
QString reasonOf(const QString& text)
{
    QString reason = text.section(QLatin1Char('\n'), 0, 0).trimmed();
    static const QRegularExpression severity(QStringLiteral("^(ERROR|FATAL|PANIC|ERRO|PÂNICO):\\s*"));
    // Anchored to the end of the first line, so a parenthesis in the middle of a message stays. It
    // must run on the cut and trimmed text: in a message of several lines, a code at the very end
    // has already gone with the other lines.
    static const QRegularExpression sqlState(QStringLiteral("\\s*\\([0-9A-Z]{5}\\)$"));
    static const QRegularExpression sqliteNear(QStringLiteral("^near \"[^\"]*\":\\s*"));
    static const QRegularExpression postgresNear(QStringLiteral("\\s+at or near \"[^\"]*\"|\\s+at end of input"));
    reason.remove(severity);
    reason.remove(sqlState);
    reason.remove(sqliteNear);
    reason.remove(postgresNear);
    return reason.trimmed();
}

// Our own texts (usage errors, the driver's) are shown whole.
QString userReason(const QString& driverText, const QString& databaseText)
{
    // A database text that is empty, or that holds nothing but the parts reasonOf strips, falls
    // back to the driver's text.
    const QString reason = reasonOf(databaseText);
    return reason.isEmpty() ? driverText : reason;
}

// Looks only at the first word after leading blanks, in either case. An empty statement counts as
// no delete, so a foreign key failure without its statement is read as a missing reference.
bool isDelete(const QString& statement)
{
    return statement.trimmed().startsWith(QLatin1String("DELETE"), Qt::CaseInsensitive);
}

// A SQLSTATE has five characters; SQLite's result codes are numbers of one to four digits
// (the extended ones carry the primary code in their low byte).
DatabaseFailure postgresFailure(const QString& state, const QString& databaseText, const QString& statement)
{
    // The session's login is looked up by the number it logged in with: dropped since (and perhaps
    // made again under the same name, a pooler still holding server connections of the old one).
    static const QRegularExpression loginGone(QStringLiteral("invalid role OID|role [0-9]+ was concurrently dropped|role with OID [0-9]+ does not exist"));
    // 42704 is PostgreSQL's code for any undefined object, a missing type for instance, so the
    // text has to confirm that it is the login that is gone. Without a match the code runs through
    // the tests below and ends as Other.
    if (state == QLatin1String("42704") && loginGone.match(databaseText).hasMatch())
        return DatabaseFailure::LoginGone;
    // The server ending the session, whatever the reason it gives: shut down, crashed, the
    // database dropped, a unit or a session quiet past its limit.
    static const QStringList sessionEnded {QStringLiteral("57P01"), QStringLiteral("57P02"), QStringLiteral("57P04"),
                                           QStringLiteral("57P05"), QStringLiteral("25P03")};
    // PgBouncer's pause after the server refused it a log-in: it ends the connection under its one
    // code, in its own words, with no server connection tried.
    if (state == QLatin1String("08P01") && databaseText.contains(QLatin1String("server login has been failing")))
        return DatabaseFailure::PoolerLoginPaused;
    // Takes the whole connection class 08, so the pooler's 08P01 pause has to be tested before
    // this line; after it, the pause would be reported as a lost connection.
    if (state.startsWith(QLatin1String("08")) || sessionEnded.contains(state))
        return DatabaseFailure::ConnectionLost;
    // The server answers but takes no sessions at the moment, as while it starts up or shuts down.
    // Unlike the codes above, no session existed that could be lost.
    if (state == QLatin1String("57P03"))
        return DatabaseFailure::ServerUnreachable;
    // One code covers both limits, and only the text tells them apart. Any wording but the one for
    // a role counts as the server's own limit.
    if (state == QLatin1String("53300"))
        return databaseText.contains(QLatin1String("too many connections for role")) ? DatabaseFailure::LoginFull : DatabaseFailure::ServerFull;
    // The server gives this code for a statement cancelled by its time-out and for one cancelled
    // on request, so a deliberate interruption is also classified as TimedOut.
    if (state == QLatin1String("57014"))
        return DatabaseFailure::TimedOut;
    // A lock not obtained within the lock time-out, or at once under NOWAIT.
    if (state == QLatin1String("55P03"))
        return DatabaseFailure::RecordInUse;
    // A deadlock or a serialization failure: the server has aborted the transaction, so the whole
    // unit has to run again, not just the last statement. The clerk reads the same sentence as for
    // RecordInUse, but the value stays distinct for code that tests it.
    if (state == QLatin1String("40P01") || state == QLatin1String("40001"))
        return DatabaseFailure::Conflict;
    // A read-only transaction and a missing privilege share one value. The ordinary sentence
    // speaks of a read-only database, while upgradeReason words the server case as a permission to
    // ask for.
    if (state == QLatin1String("25006") || state == QLatin1String("42501"))
        return DatabaseFailure::ReadOnly;
    if (state == QLatin1String("53100"))
        return DatabaseFailure::DiskFull;
    if (state == QLatin1String("23505"))
        return DatabaseFailure::Duplicate;
    // A foreign key breaks from either side under the same code: a row written with a reference to
    // nothing, or a row deleted while others point at it. Only the statement tells which.
    if (state == QLatin1String("23503"))
        return isDelete(statement) ? DatabaseFailure::StillReferenced : DatabaseFailure::ReferenceGone;
    // Codes not listed, such as 23502 for a null in a required column, end here, and the clerk is
    // shown the code itself.
    return DatabaseFailure::Other;
}

// Takes a primary or an extended result code. The switch works on the low byte, so 517 (2 * 256 +
// 5) is handled as 5, busy, and every extended form of a listed code lands in the same case.
DatabaseFailure sqliteFailure(int code, const QString& statement)
{
    switch (code & 0xff) {
    case 5:  // SQLITE_BUSY
    case 6:  // SQLITE_LOCKED
        return DatabaseFailure::RecordInUse;
    case 8:  // SQLITE_READONLY
        return DatabaseFailure::ReadOnly;
    case 9:  // SQLITE_INTERRUPT: the statement time-out
        return DatabaseFailure::TimedOut;
    case 13: // SQLITE_FULL
        return DatabaseFailure::DiskFull;
    case 19: // SQLITE_CONSTRAINT
        // The kind of constraint is only in the full code: 2067 is 8 * 256 + 19, 1555 is 6 * 256 +
        // 19 and 787 is 3 * 256 + 19. So these tests compare `code`, not its low byte. A bare 19,
        // or another kind such as 1299 for NOT NULL, stays Other.
        if (code == 2067 || code == 1555) // UNIQUE, PRIMARYKEY
            return DatabaseFailure::Duplicate;
        if (code == 787) // FOREIGNKEY
            return isDelete(statement) ? DatabaseFailure::StillReferenced : DatabaseFailure::ReferenceGone;
        return DatabaseFailure::Other;
    default:
        return DatabaseFailure::Other;
    }
}

// An error without a code is our own refusal, unless the engine said something: the Qt
// driver gives no code when the connection itself failed.
DatabaseFailure failureOf(const QString& code, const QString& databaseText, const QString& statement)
{
    if (code.isEmpty())
        return databaseText.isEmpty() ? DatabaseFailure::Refusal : DatabaseFailure::Other;
    bool number = false;
    const int value = code.toInt(&number);
    // The length has to be tested before the number, because many SQLSTATEs are all digits:
    // "23505" converts cleanly to 23505, and its low byte, 209, would make it an unknown SQLite
    // error instead of a duplicate.
    if (code.size() == 5)
        return postgresFailure(code, databaseText, statement);
    return number ? sqliteFailure(value, statement) : DatabaseFailure::Other;
}

// Picks the text for what(). Only the sentence of Other holds a %1, so only that one goes through
// arg(), which would print a warning for a text without a place marker.
QString shownText(DatabaseFailure failure, const QString& code, const QString& driverText, const QString& databaseText)
{
    if (failure == DatabaseFailure::Refusal)
        return userReason(driverText, databaseText);
    if (failure == DatabaseFailure::Other)
        return DatabaseError::sentence(failure).arg(code.isEmpty() ? QStringLiteral("desconhecido") : code);
    return DatabaseError::sentence(failure);
}

} // namespace

// The failure is worked out twice. The base class is built first, from the parameters while they
// still hold their values; m_failure is then computed from the members, since the parameters have
// been moved from. Members are initialised in their order of declaration, so m_failure has to be
// declared after the code, the database text and the statement it reads.
DatabaseError::DatabaseError(QString nativeCode, QString driverText, QString databaseText, QString statement)
    : std::runtime_error(shownText(failureOf(nativeCode, databaseText, statement), nativeCode, driverText, databaseText).toStdString())
    , m_nativeCode(std::move(nativeCode))
    , m_driverText(std::move(driverText))
    , m_databaseText(std::move(databaseText))
    , m_statement(std::move(statement))
    , m_failure(failureOf(m_nativeCode, m_databaseText, m_statement))
{
}

// The trimming matters to the classification: a text of blanks alone counts as empty, and without
// a code such an error becomes a Refusal that shows the driver's text.
DatabaseError DatabaseError::fromSqlError(const QSqlError& error, const QString& statement)
{
    return DatabaseError(error.nativeErrorCode(), error.driverText(), error.databaseText().trimmed(), statement);
}

// With neither a code nor a database text, failureOf yields Refusal, and userReason returns `text`
// untouched. It goes in as the driver's text because the database's text would pass through
// reasonOf and lose everything after its first line.
DatabaseError DatabaseError::usage(const QString& text)
{
    return DatabaseError(QString(), text, QString());
}

// A copy under another failure, for a caller that knows more than the code tells. The code, texts
// and statement stay, so m_failure may then differ from what failureOf would give for them.
DatabaseError DatabaseError::as(DatabaseFailure failure) const
{
    DatabaseError changed(*this);
    // std::runtime_error has no way to change its message, so the base part of the copy is
    // assigned from a new one. Without this, what() would still give the sentence of the old
    // failure.
    static_cast<std::runtime_error&>(changed) = std::runtime_error(shownText(failure, m_nativeCode, m_driverText, m_databaseText).toStdString());
    changed.m_failure = failure;
    return changed;
}

// The engine's or driver's own words for any failure, where what() holds the clerk's sentence for
// all but a Refusal.
QString DatabaseError::reason() const
{
    return userReason(m_driverText, m_databaseText);
}

// The names of the columns in the violated key, read from the engine's message; empty for any
// failure but Duplicate, and when the message has neither known form. PostgreSQL's text for an
// index on an expression, such as "Key (lower(A))=(x)", does not match either, because the pattern
// stops at the first closing parenthesis.
QStringList DatabaseError::keyColumns() const
{
    if (m_failure != DatabaseFailure::Duplicate)
        return {};
    // PostgreSQL: "DETAIL:  Key (A, B)=(1, 2) already exists."; SQLite: "UNIQUE constraint
    // failed: T.A, T.B".
    static const QRegularExpression postgresKey(QStringLiteral("Key \\(([^)]*)\\)="));
    static const QRegularExpression sqliteKey(QStringLiteral("constraint failed: (.*)$"));
    QStringList columns;
    // PostgreSQL's key stands in the DETAIL line, so the whole text is searched; SQLite's is in
    // the first line. "T.A, T.B" is split at the comma, and the part after each last dot is kept,
    // giving A and B.
    if (const QRegularExpressionMatch m = postgresKey.match(m_databaseText); m.hasMatch()) {
        columns = m.captured(1).split(QLatin1Char(','));
    } else if (const QRegularExpressionMatch s = sqliteKey.match(m_databaseText.section(QLatin1Char('\n'), 0, 0)); s.hasMatch()) {
        for (const QString& qualified : s.captured(1).split(QLatin1Char(',')))
            columns << qualified.section(QLatin1Char('.'), -1);
    }
    // The pieces after a comma still begin with a blank, and PostgreSQL puts quotes around names
    // that need them. Both must go, or a lookup by the plain column name would fail.
    for (QString& column : columns)
        column = column.trimmed().remove(QLatin1Char('"'));
    columns.removeAll(QString());
    return columns;
}

// The empty function tests as false in the overload below, so a duplicate gets the general
// sentence without captions.
QString DatabaseError::userText() const
{
    return userText({});
}

// captionOf gives the label the clerk knows a column by, or an empty string when there is none; it
// may itself be empty. Each call for anything but a Refusal writes the log line again, so call it
// once per failure shown.
QString DatabaseError::userText(const std::function<QString(const QString& column)>& captionOf) const
{
    if (m_failure == DatabaseFailure::Refusal)
        return reason();
    // The first two lines are logged as one: the second often holds the DETAIL or the place in the
    // statement, and simplified() turns the line break into a blank.
    qWarning().noquote() << "database failure" << m_nativeCode << ":" << m_databaseText.section(QLatin1Char('\n'), 0, 1).simplified()
                         << "|" << m_driverText;
    if (m_failure == DatabaseFailure::Duplicate && captionOf) {
        QStringList captions;
        for (const QString& column : keyColumns()) {
            const QString caption = captionOf(column);
            // One column without a caption gives up the detailed text altogether: naming only part
            // of a key of two columns would wrongly tell the clerk that this one value is already
            // taken.
            if (caption.isEmpty())
                return QString::fromUtf8(what());
            captions << caption;
        }
        if (!captions.isEmpty())
            return QStringLiteral("Já existe um registro com este valor de %1.").arg(captions.join(QStringLiteral(", ")));
    }
    return QString::fromUtf8(what());
}

// The fixed text of each failure. Refusal has none, as its text belongs to the single error, and
// the text of Other comes back with %1 still in it, for the caller to fill with the code.
QString DatabaseError::sentence(DatabaseFailure failure)
{
    switch (failure) {
    case DatabaseFailure::Refusal:
        return {};
    // States that nothing was saved, so it fits only a loss before the commit was sent. A loss
    // while the commit was under way belongs to OutcomeUnknown, whose sentence asks the clerk to
    // check before repeating.
    case DatabaseFailure::ConnectionLost:
        return QStringLiteral("A conexão com o servidor do banco de dados foi perdida. Nada desta operação foi gravado: repita-a.");
    case DatabaseFailure::ServerUnreachable:
        return QStringLiteral("O servidor do banco de dados não está respondendo. Tente novamente em instantes; se continuar, avise o suporte.");
    case DatabaseFailure::NoFreeConnection:
        return QStringLiteral("O servidor do banco de dados não tem conexão livre agora (o pool de conexões está cheio). Tente novamente "
                              "em instantes; se continuar, avise o suporte.");
    case DatabaseFailure::ServerFull:
        return QStringLiteral("O servidor do banco de dados não aceita mais conexões agora: chegou ao seu limite de conexões. Tente "
                              "novamente em instantes; se continuar, avise o suporte.");
    case DatabaseFailure::LoginFull:
        return QStringLiteral("O servidor do banco de dados não aceita mais conexões deste usuário agora: o usuário chegou ao seu limite "
                              "de conexões. Tente novamente em instantes; se continuar, avise o suporte.");
    case DatabaseFailure::PoolerLoginPaused:
        return QStringLiteral("O pool de conexões não consegue entrar no servidor do banco de dados agora e tenta de novo em alguns "
                              "segundos: nada desta operação foi gravado. Tente novamente em instantes; se continuar, avise o suporte.");
    case DatabaseFailure::PoolerNotInSessionMode:
        // A connection pooler that hands each transaction to any of its server connections keeps
        // nothing of the session the program relies on.
        return QStringLiteral("O servidor do banco de dados é acessado por um pool de conexões que não está no modo de sessão: "
                              "configure o pool no modo session (pool_mode = session).");
    case DatabaseFailure::PoolerModeUntold:
        return QStringLiteral("O servidor do banco de dados é acessado por um pool de conexões cujo modo não pôde ser verificado agora: "
                              "a atualização da estrutura do banco de dados só é feita com o pool no modo de sessão. Tente novamente "
                              "em instantes; se continuar, avise o suporte.");
    case DatabaseFailure::LoginGone:
        return QStringLiteral("O servidor do banco de dados não reconhece mais o usuário com que esta conexão entrou (ele foi excluído ou "
                              "recriado): nada desta operação foi gravado. Tente novamente; se continuar, peça ao responsável pelo "
                              "servidor que reinicie o pool de conexões.");
    // tellsOutcomeUnknown finds this sentence and the next by their exact words inside longer
    // texts. Keep them free of place markers: once one was filled in, the text would no longer
    // match.
    case DatabaseFailure::OutcomeUnknown:
        return QStringLiteral("A conexão com o servidor do banco de dados foi perdida enquanto a gravação era concluída: não é possível "
                              "saber se foi gravada. Confira se foi gravada antes de repetir.");
    case DatabaseFailure::OutcomeStillUnknown:
        return QStringLiteral("Ainda não se sabe se o registro foi gravado: o servidor do banco de dados não confirmou. Aguarde alguns "
                              "instantes e tente novamente.");
    case DatabaseFailure::TimedOut:
        return QStringLiteral("O servidor do banco de dados não respondeu a tempo. Tente novamente em instantes.");
    case DatabaseFailure::RecordInUse:
    case DatabaseFailure::Conflict:
        return QStringLiteral("O registro está em uso em outra estação de trabalho. Tente novamente em instantes.");
    case DatabaseFailure::ReadOnly:
        return QStringLiteral("O banco de dados está somente para leitura: nada pode ser gravado. Avise o suporte.");
    case DatabaseFailure::DiskFull:
        return QStringLiteral("O disco do banco de dados está cheio: nada pode ser gravado. Avise o suporte.");
    case DatabaseFailure::Duplicate:
        return QStringLiteral("Já existe um registro com este valor.");
    case DatabaseFailure::ReferenceGone:
        return QStringLiteral("Um registro a que este se refere não existe mais (pode ter sido excluído em outra estação).");
    case DatabaseFailure::StillReferenced:
        return QStringLiteral("O registro não pode ser excluído: outros registros se referem a ele.");
    // Leaves the switch for the sentence with the code, which also serves any value without a case
    // of its own.
    case DatabaseFailure::Other:
        break;
    }
    return QStringLiteral("Erro no banco de dados (código %1). Informe o código ao suporte.");
}

namespace {

// Why a step of a schema upgrade failed, with what the clerk can do: of the file where there is
// no server.
QString upgradeReason(DatabaseFailure failure, Engine engine)
{
    const bool file = engine == Engine::Sqlite;
    switch (failure) {
    case DatabaseFailure::DiskFull:
        return file ? QStringLiteral("Não há espaço no disco onde fica o arquivo do banco de dados. Libere espaço nesse disco e abra o "
                                     "programa de novo.")
                    : QStringLiteral("O disco do servidor do banco de dados está cheio. Peça ao responsável pelo servidor que libere "
                                     "espaço e abra o programa de novo.");
    case DatabaseFailure::ReadOnly:
        return file ? QStringLiteral("O arquivo do banco de dados, ou a pasta onde ele fica, não permite gravação. Peça ao suporte que "
                                     "libere a gravação do arquivo e da pasta e abra o programa de novo.")
                    : QStringLiteral("O servidor do banco de dados não permite que este usuário altere a estrutura do banco de dados. "
                                     "Peça essa permissão ao responsável pelo servidor e abra o programa de novo.");
    case DatabaseFailure::RecordInUse:
    case DatabaseFailure::Conflict:
        return file ? QStringLiteral("O arquivo do banco de dados está bloqueado por outro programa. Feche os programas que usam o "
                                     "arquivo e abra este programa de novo.")
                    : QStringLiteral("Outra estação de trabalho usava o que a atualização precisava alterar, e o servidor do banco de "
                                     "dados interrompeu a atualização. Abra o programa de novo; se voltar a acontecer, feche o "
                                     "programa nas outras estações antes.");
    case DatabaseFailure::TimedOut:
        return file ? QStringLiteral("A atualização foi interrompida antes do fim. Abra o programa de novo.")
                    : QStringLiteral("O servidor do banco de dados interrompeu a atualização antes do fim. Abra o programa de novo.");
    case DatabaseFailure::ConnectionLost:
    case DatabaseFailure::ServerUnreachable:
        return QStringLiteral("A conexão com o servidor do banco de dados foi perdida durante a atualização. Verifique a rede e o "
                              "servidor e abra o programa de novo.");
    // These concern reaching the server or logging in to it, not the upgrade step, so the ordinary
    // sentences serve. None of them holds a %1.
    case DatabaseFailure::NoFreeConnection:
    case DatabaseFailure::ServerFull:
    case DatabaseFailure::LoginFull:
    case DatabaseFailure::PoolerLoginPaused:
    case DatabaseFailure::PoolerNotInSessionMode:
    case DatabaseFailure::PoolerModeUntold:
    case DatabaseFailure::LoginGone:
        return DatabaseError::sentence(failure);
    // Constraint failures such as Duplicate come here along with Other: during an upgrade the
    // clerk can do nothing about them but pass on the code, which upgradeText fills in.
    default:
        break;
    }
    return file ? QStringLiteral("Não foi possível ler ou gravar o arquivo do banco de dados (código %1). Informe o código ao suporte.")
                : QStringLiteral("O servidor do banco de dados recusou a atualização (código %1). Informe o código ao suporte.");
}

} // namespace

// The text for a failed upgrade step: the cause with what to do about it, then the assurance that
// the upgrade resumes. A Refusal is returned alone, without log line or assurance.
QString DatabaseError::upgradeText(Engine engine) const
{
    if (m_failure == DatabaseFailure::Refusal)
        return reason();
    qWarning().noquote() << "schema upgrade failure" << m_nativeCode << ":" << m_databaseText.section(QLatin1Char('\n'), 0, 1).simplified()
                         << "|" << m_driverText;
    // Has to return before the closing paragraph, which says that the interrupted step was undone:
    // here the step may just as well have been stored.
    if (m_failure == DatabaseFailure::OutcomeUnknown)
        return QStringLiteral("A conexão com o servidor do banco de dados foi perdida enquanto uma etapa da atualização era concluída. "
                              "Abra o programa de novo: a atualização continua de onde parou, sem nada perdido.");
    QString reason = upgradeReason(m_failure, engine);
    // Only the two fallback texts of upgradeReason have a place for the code; a 23502 on the
    // server, for instance, ends in "(código 23502)". The test keeps arg() away from the texts
    // without a marker.
    if (reason.contains(QLatin1String("%1")))
        reason = reason.arg(m_nativeCode.isEmpty() ? QStringLiteral("desconhecido") : m_nativeCode);
    // This promise is true only when the failed step ran in a transaction that was rolled back
    // whole, which is up to the code that runs the steps.
    return reason
        + QStringLiteral("\n\nNada se perdeu: a etapa interrompida foi desfeita por inteiro, e a atualização continua de onde parou "
                         "quando o programa for aberto de novo.");
}

// Works on text alone, for places where the error object is gone and its sentence may stand inside
// a longer message. It compares with sentence() itself, so rewording there needs no change here.
// The text upgradeText gives for OutcomeUnknown is worded differently and is not recognised.
bool DatabaseError::tellsOutcomeUnknown(const QString& text)
{
    return text.contains(sentence(DatabaseFailure::OutcomeUnknown)) || text.contains(sentence(DatabaseFailure::OutcomeStillUnknown));
}

} // namespace platform
