#pragma once

#include "platform/data/Database.h"

#include <QDate>
#include <QString>
#include <QTime>

namespace partners {

// Who changed a partner row and when: the server's date of the run, the workstation's time
// and the logged user. Written into the audit columns of ENTIDADE and its addresses and
// contacts.
struct RecordStamp {
    QDate date;
    QTime time;
    QString user;

    [[nodiscard]] static RecordStamp fromSession();

    // DATA_CADASTRO and USUARIO_CADASTRO, for a new row.
    void addCreation(platform::ColumnValues& values) const;
    // DATA_ULT_ALT, HORA_ULT_ALT and USUARIO_ULT_ALT, for every write.
    void addChange(platform::ColumnValues& values) const;
};

} // namespace partners
