#pragma once

#include "platform/data/Database.h"

#include <QDate>
#include <QString>
#include <QTime>

namespace common {

// Which audit columns a table has: every table with a stamp has DATA_CADASTRO and
// USUARIO_CADASTRO; most also DATA_ULT_ALT, HORA_ULT_ALT and USUARIO_ULT_ALT, which a table
// without them must never be sent.
enum class AuditColumns { CreationAndChange, CreationOnly };

// What a write stamps: a new row its creation columns and its last change, a change or a
// soft delete only the last change.
enum class AuditWrite { Insert, Change };

// Who wrote a row and when: the server's date of the run, the workstation's time of day and
// the logged user. The only writer of the audit columns.
struct AuditStamp {
    QDate date;
    QTime time;
    QString user;

    // The logged user, the server's date read at start-up and the time now.
    [[nodiscard]] static AuditStamp fromSession();

    // Appends the audit columns this write stamps on a table with the given columns.
    void addTo(platform::ColumnValues& values, AuditWrite write,
               AuditColumns columns = AuditColumns::CreationAndChange) const;
    // The audit columns this write stamps, as a list of their own.
    [[nodiscard]] platform::ColumnValues columns(AuditWrite write,
                                                 AuditColumns columns = AuditColumns::CreationAndChange) const;

    bool operator==(const AuditStamp&) const = default;
};

} // namespace common
