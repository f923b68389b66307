#include "purchasing/ReceiptInvoiceLock.h"

#include "platform/data/Database.h"

namespace purchasing {

using namespace Qt::StringLiterals;

std::optional<platform::Row> lockLiveReceipt(platform::Database& db, qint64 company, qint64 idNotaFiscalEntrada)
{
    if (idNotaFiscalEntrada <= 0)
        return std::nullopt;
    return db.selectOne(u"SELECT ID_NOTA_FISCAL_ENTRADA, ID_ENTIDADE, NUMERO_NFe, DATA_EMISSAO, MODO_PAGAMENTO, "
                        u"TT_VALOR_FATURA FROM NOTA_FISCAL_ENTRADA "
                        u"WHERE ID_NOTA_FISCAL_ENTRADA = ? AND ID_EMPRESA = ? AND EXCLUIDO = ?"_s
            + db.dialect().rowLockSuffix,
        { idNotaFiscalEntrada, company, false });
}

} // namespace purchasing
