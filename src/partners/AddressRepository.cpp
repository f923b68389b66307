#include "partners/AddressRepository.h"

#include "platform/data/Database.h"

namespace partners {

using namespace Qt::StringLiterals;

AddressRepository::AddressRepository(platform::Database& db)
    : m_db(db)
{
}

bool AddressRepository::hasMainAddress(qint64 idEntidade)
{
    return m_db
        .selectOne(u"SELECT ID_ENTIDADE_END FROM ENTIDADE_ENDERECO WHERE ID_ENTIDADE = ? AND EXCLUIDO = FALSE"
                   " AND UPPER(TIPO_END) = ?"_s,
            {idEntidade, u"PRINCIPAL"_s})
        .has_value();
}

} // namespace partners
