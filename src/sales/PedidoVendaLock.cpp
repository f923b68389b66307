#include "sales/PedidoVendaLock.h"

namespace sales {

using namespace Qt::StringLiterals;

bool lockLivePedidoVenda(platform::Database& db, qint64 idEmpresa, qint64 idPedidoVenda)
{
    return db
        .selectOne(u"SELECT ID_PEDIDO_VENDA FROM PEDIDO_VENDA WHERE ID_PEDIDO_VENDA = ? AND ID_EMPRESA = ? AND EXCLUIDO = ?"_s
                + db.dialect().rowLockSuffix,
            { idPedidoVenda, idEmpresa, false })
        .has_value();
}

} // namespace sales
