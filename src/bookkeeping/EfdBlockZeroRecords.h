#pragma once

#include "bookkeeping/EfdDirection.h"

#include <QHash>
#include <QStringList>

namespace platform {
class Database;
}

namespace bookkeeping {

// Records 0150 (participants of the period's documents), 0190 (units) and 0200 (items), each
// group ascending by identifier. Every document of the period counts, whatever its type.
// Throws platform::DatabaseError when a query fails.
class EfdBlockZeroRecords {
public:
    EfdBlockZeroRecords(platform::Database& db, EfdSources sources, EfdPeriod period);

    [[nodiscard]] QStringList participantLines();
    // 0190 then 0200: the units listed are those the items and the period's lines name.
    [[nodiscard]] QStringList unitAndItemLines();

    // The participant code of a partner: its normalised CNPJ or CPF when valid, else "p" and
    // its key (each such partner is its own participant).
    [[nodiscard]] static QString participantCode(const QString& storedTaxId, qint64 idEntidade);
    // The normalised CNPJ or CPF when its check digits are right; else the empty text.
    [[nodiscard]] static QString validTaxId(const QString& storedTaxId);
    // The unit as the file writes it everywhere (0190, 0200 and C170).
    [[nodiscard]] static QString unitCode(const QString& stored);
    // TIPO_ITEM: the first two characters of the purchase group's name when they are a code
    // of the layout (00 to 10, 99), else empty.
    [[nodiscard]] static QString itemType(const QString& groupName);

private:
    [[nodiscard]] QString lineFilter() const;
    [[nodiscard]] QString groupName(qint64 idGrupo);

    platform::Database& m_db;
    EfdSources m_sources;
    EfdPeriod m_period;
    QHash<qint64, QString> m_groups;
};

} // namespace bookkeeping
