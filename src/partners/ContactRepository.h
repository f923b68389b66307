#pragma once

#include "common/AuditStamp.h"

#include <QString>

#include <optional>
#include <vector>

namespace platform {
class Database;
}

namespace partners {

// One ENTIDADE_CONTATO row as the contact tab edits it; texts as typed (empty: null).
struct PartnerContact {
    QString Nome;
    QString Departamento;
    QString Cargo;
    QString Email;
    QString Skype;
    QString Telefone;
    QString Celular;
    QString Radio;
    QString Fax;
};

struct PartnerContactRow {
    qint64 id = 0;
    qint64 idEntidade = 0;
    PartnerContact contact;
};

// Reads and writes of a partner's contacts, with the same guards as the addresses: every
// write names the owning partner and only touches a live row. Errors are thrown as
// DatabaseError.
class ContactRepository {
public:
    explicit ContactRepository(platform::Database& db);

    // The partner's live contacts, in key order.
    [[nodiscard]] std::vector<PartnerContactRow> list(qint64 idEntidade);
    [[nodiscard]] std::optional<PartnerContact> load(qint64 id, qint64 idEntidade);
    // Key 0 adds a contact (live by the column's default); any other key rewrites that live
    // contact of the partner, or throws when it is gone.
    qint64 save(qint64 id, qint64 idEntidade, const PartnerContact& contact, const common::AuditStamp& stamp);
    void softDelete(qint64 id, qint64 idEntidade, const common::AuditStamp& stamp);

private:
    platform::Database& m_db;
};

} // namespace partners
