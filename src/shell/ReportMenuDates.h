#pragma once

#include "shell/MainMenuEntries.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace shell {

// One date question of a menu entry: the input box's prompt, its title (empty: the program's
// own) and the proposed answer.
struct DateQuestion {
    QString prompt;
    QString title;
    QString proposed;

    bool operator==(const DateQuestion&) const = default;
};

// How asking the dates of a menu entry ended.
enum class PeriodOutcome {
    Undated, // the entry asks nothing; the shared dates are not touched
    Accepted, // every answer was a date and the start is not after the end: the shared dates hold them
    Abandoned, // a question was cancelled
    StartAfterEnd, // refused; the shared dates keep their values
};

// The end of one round of questions; start and end hold the period the answers gave when it was
// accepted or refused for its order.
struct AskedPeriod {
    PeriodOutcome outcome = PeriodOutcome::Undated;
    QDate start;
    QDate end;
};

// The two dates that the main window's report and export entries share, DATA_INICIAL_RELATORIO
// and DATA_FINAL_RELATORIO, and the questions each entry asks to fill them. Only a whole period
// that was accepted is stored, so the pair is never half of one period and half of another.
class ReportMenuDates {
public:
    // Puts one question to the user: the typed text, or nothing when cancelled.
    using Ask = std::function<std::optional<QString>(const DateQuestion&)>;

    // The questions of a report or export entry in the order asked, the proposed answers taken
    // from the server's date; empty for an undated entry.
    [[nodiscard]] static std::vector<DateQuestion> questions(const MainMenuEntry& entry, const QDate& serverDate);

    // Tells the user an answer is not a date.
    using TellInvalid = std::function<void(const DateQuestion&)>;

    // Asks the entry's questions in turn and stops at the first one cancelled. An answer that is
    // not a date is told and asked again, proposing the text typed.
    [[nodiscard]] AskedPeriod ask(const MainMenuEntry& entry, const QDate& serverDate, const Ask& askUser, const TellInvalid& tellInvalid);

    // The zero date (30/12/1899) until a period is accepted.
    [[nodiscard]] const QDate& DATA_INICIAL_RELATORIO() const { return m_start; }
    [[nodiscard]] const QDate& DATA_FINAL_RELATORIO() const { return m_end; }

private:
    QDate m_start { 1899, 12, 30 };
    QDate m_end { 1899, 12, 30 };
};

} // namespace shell
