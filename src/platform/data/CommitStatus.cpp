#include "platform/data/CommitStatus.h"

#include "platform/data/ServerQuestion.h"

#include <QByteArray>
#include <QtDebug>

namespace platform {

namespace {

// The status of the noted id (none for an id the server has not handed out since it started
// again: it refuses to tell of one "in the future"; the question's own id is the next one it hands
// out, since a snapshot's bound leaves out ids still running), whether every statement starting
// now sees it as ended, and whether the unit's mark is stored, all in one snapshot.
const char* const kStatusQuestion = "SELECT CASE WHEN noted.id < pg_current_xact_id() THEN pg_xact_status(noted.id) END, "
                                    "pg_visible_in_snapshot(noted.id, pg_current_snapshot()), "
                                    "EXISTS (SELECT 1 FROM COMMIT_MARKS WHERE TOKEN = $2) "
                                    "FROM (SELECT CAST($1 AS xid8) AS id) AS noted";
// The same for a unit that left no mark (a database without the marks' table): the id alone.
const char* const kUnmarkedStatusQuestion = "SELECT CASE WHEN noted.id < pg_current_xact_id() THEN pg_xact_status(noted.id) END, "
                                            "pg_visible_in_snapshot(noted.id, pg_current_snapshot()) "
                                            "FROM (SELECT CAST($1 AS xid8) AS id) AS noted";

// While the id runs, the unit may still commit or abort: unknown. Committed a moment ago but not
// yet seen by a statement starting now: unknown for an instant, so that what the window reads next
// holds its rows. Otherwise the unit is not running (the id ended, or was never handed out since
// the server started again, or was handed out again to another workstation's unit, the lost one
// gone with the crash): its mark, stored exactly when the unit was, decides. Without a mark only
// the id's own "committed" or "aborted" says.
CommitOutcome outcomeOf(const std::optional<AnsweredRow>& row, bool marked)
{
    if (!row || row->size() != (marked ? 3 : 2) || (marked && !row->at(2)))
        return CommitOutcome::Unknown;
    const QByteArray status = row->at(0).value_or(QByteArray());
    if (status == "in progress" || (status == "committed" && row->at(1).value_or(QByteArray()) != "t"))
        return CommitOutcome::Unknown;
    if (marked)
        return *row->at(2) == "t" ? CommitOutcome::Committed : CommitOutcome::Aborted;
    if (status == "committed")
        return CommitOutcome::Committed;
    return status == "aborted" ? CommitOutcome::Aborted : CommitOutcome::Unknown;
}

} // namespace

CommitOutcome askCommitStatus(const ConnectionSettings& settings, const LostUnit& unit, std::chrono::milliseconds budget)
{
    const bool marked = !unit.markToken.isEmpty();
    QList<QByteArray> values {QByteArray::number(unit.transactionId)};
    if (marked)
        values.append(unit.markToken.toLatin1());
    QList<ServerStatement> question;
    question.append(ServerStatement {marked ? kStatusQuestion : kUnmarkedStatusQuestion, values});
    const CommitOutcome outcome = outcomeOf(askServer(settings, question, budget), marked);
    if (outcome == CommitOutcome::Unknown)
        qWarning().noquote() << "the database server has not said what became of transaction" << unit.transactionId;
    return outcome;
}

} // namespace platform
