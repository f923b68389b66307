#pragma once

#include "finance/BoletoInput.h"

#include "common/AuditStamp.h"
#include "common/DocumentGuard.h"
#include "common/LiveRows.h"
#include "platform/data/Database.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace finance {

struct BoletoListRow {
    qint64 ID_BOLETO = 0;
    qint64 ID_EMPRESA = 0;
    qint64 ID_ENTIDADE_SACADO = 0;
    QString sacado; // the payer's RazaoSocial; empty for a missing or deleted payer
    QString NOSSO_NUMERO;
};

inline const QString kSlipDeletedElsewhere = common::deletedElsewhere(QStringLiteral("Este boleto"));
inline const QString kSlipChangedElsewhere = common::happenedElsewhere(QStringLiteral("Este boleto"), QStringLiteral("alterado"));

// What a save did: the slip written and its number, or why nothing was written.
struct BoletoSaveResult {
    qint64 id = 0;
    QString nossoNumero;
    QString refusal; // empty when the slip was written
};

// The bank slips (BOLETOS) of one company: every read and write sees only that company's
// rows. Amounts are typed pt-BR and dates dd/mm/yyyy; a text that is neither is refused
// naming its box, before anything is written. Slip numbers are unique per company, deleted
// slips included, and taken inside the insert's transaction. Database errors come as
// DatabaseError.
class BoletosRegister {
public:
    BoletosRegister(platform::Database& db, qint64 idEmpresa)
        : m_db(db)
        , m_idEmpresa(idEmpresa)
    {
    }

    // The columns the window writes as text, as amounts and as dates, in the save's order.
    static const QStringList& textColumns();
    static const QStringList& amountColumns();
    static const QStringList& dateColumns();
    // The caption of the box of a column, as messages name it.
    static QString caption(const QString& column);

    // The company's live slips, oldest first.
    [[nodiscard]] std::vector<BoletoListRow> list();
    // A live slip of the company.
    [[nodiscard]] std::optional<platform::Row> load(qint64 id);
    // What the window loaded of a slip (a row of load()), for its save to compare: the
    // columns a save writes.
    [[nodiscard]] static common::LoadedRecord loadedOf(const platform::RowReader& row);
    // Inserts (id 0) or updates the company's slip id; an update of a slip that is not a
    // live slip of the company, or that no longer holds `loaded` (saved on another
    // workstation since the window loaded it), is refused and writes nothing.
    [[nodiscard]] BoletoSaveResult save(qint64 id, const BoletoInput& input, const common::AuditStamp& stamp,
                                        const common::LoadedRecord& loaded);
    // Marks the company's slip deleted; false when it is not a live slip of the company (also
    // when another workstation deleted it meanwhile).
    [[nodiscard]] bool remove(qint64 id, const common::AuditStamp& stamp);

private:
    // Every box checked once against its column into the values of the text, amount and date
    // columns (amounts never negative, an empty one 0), or the refusal naming the first box
    // that does not fit; nothing is written before.
    [[nodiscard]] QString readBoxes(const BoletoInput& input, platform::ColumnValues& boxes) const;
    // `tried` is the number the write went for, so that a failure can be told a clash of it.
    BoletoSaveResult write(qint64 id, const BoletoInput& input, const platform::ColumnValues& boxes, const common::AuditStamp& stamp,
                           const common::LoadedRecord& loaded, QString& tried);
    // The slip as the guard names it.
    [[nodiscard]] common::GuardedDocument slipDocument(qint64 id, const common::LoadedRecord& loaded) const;
    // The company's slip while it is live.
    [[nodiscard]] common::LiveRows companySlip(qint64 id) const;
    // Whether the company has the slip, deleted or not.
    [[nodiscard]] bool companySlipExists(qint64 id);

    platform::Database& m_db;
    qint64 m_idEmpresa;
};

} // namespace finance
