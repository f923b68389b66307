#include "sales/PedidoVendaLock.h"

#include "common/DocumentGuard.h"

namespace sales {

using namespace Qt::StringLiterals;

bool lockLivePedidoVenda(platform::Database& db, qint64 idEmpresa, qint64 idPedidoVenda)
{
    return static_cast<bool>(common::lockLiveDocument(
        db, {u"PEDIDO_VENDA"_s, u"ID_PEDIDO_VENDA"_s, idPedidoVenda, u"O Pedido de Venda"_s, idEmpresa}));
}

} // namespace sales
