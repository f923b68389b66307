#pragma once

#include <QtGlobal>

namespace platform {
class Database;
}

namespace partners {

// Reads about a partner's addresses beyond the address tab's own rows. Errors are thrown as
// DatabaseError.
class AddressRepository {
public:
    explicit AddressRepository(platform::Database& db);

    // Whether the partner has a live address whose type reads "Principal" in any letter case.
    [[nodiscard]] bool hasMainAddress(qint64 idEntidade);

private:
    platform::Database& m_db;
};

} // namespace partners
