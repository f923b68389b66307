#pragma once

#include "common/AuditStamp.h"

#include <QString>

#include <optional>
#include <vector>

namespace platform {
class Database;
}

namespace partners {

// One ENTIDADE_ENDERECO row as the address tab edits it. Texts as typed (empty: null);
// country, state and city keys 0 for none.
struct PartnerAddress {
    QString TIPO_END;
    qint64 ID_PAIS = 0;
    QString Cod_Pais;
    qint64 ID_ESTADO = 0;
    QString Cod_Estado;
    qint64 ID_CIDADE = 0;
    QString Cod_Cidade;
    QString CEP;
    QString Rua;
    QString Numero;
    QString Bairro;
    QString Complemento;
    QString OBS;
    QString IE;
};

struct PartnerAddressRow {
    qint64 id = 0;
    qint64 idEntidade = 0;
    PartnerAddress address;
};

// Reads and writes of a partner's addresses. Rows are never removed: deletion marks them.
// Every write names the owning partner too, so a key left over from another partner's list
// can never change a row of that partner. Errors are thrown as DatabaseError.
class AddressRepository {
public:
    explicit AddressRepository(platform::Database& db);

    // The partner's live addresses, in key order.
    [[nodiscard]] std::vector<PartnerAddressRow> list(qint64 idEntidade);
    // Whether the partner has a live address whose type reads "Principal" in any letter case.
    [[nodiscard]] bool hasMainAddress(qint64 idEntidade);
    // A live address of the partner; nothing when it is gone or deleted.
    [[nodiscard]] std::optional<PartnerAddress> load(qint64 id, qint64 idEntidade);
    // Key 0 adds a live address; any other key rewrites that live address of the partner.
    // A row deleted meanwhile is not brought back: the save throws and writes nothing.
    qint64 save(qint64 id, qint64 idEntidade, const PartnerAddress& address, const common::AuditStamp& stamp);
    // Throws when the row is not a live address of the partner.
    void softDelete(qint64 id, qint64 idEntidade, const common::AuditStamp& stamp);

private:
    platform::Database& m_db;
};

} // namespace partners
