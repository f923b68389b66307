#include "invoicing/InvoiceItemStore.h"

namespace invoicing {

const QStringList& transportRouteTypes()
{
    static const QStringList list{QStringLiteral("1 - Marítima"), QStringLiteral("2 - Fluvial"), QStringLiteral("3 - Lacustre"),
        QStringLiteral("4 - Aérea"), QStringLiteral("5 - Postal"), QStringLiteral("6 - Ferroviária"),
        QStringLiteral("7 - Rodoviária"), QStringLiteral("8 - Conduto / Rede Transmissão"), QStringLiteral("9 - Meios Próprios"),
        QStringLiteral("10 - Entrada / Saída Ficta"), QStringLiteral("11 - Courier"), QStringLiteral("12 - Handcarry")};
    return list;
}

const QStringList& intermediationTypes()
{
    static const QStringList list{QStringLiteral("1 - Por Conta Própria"), QStringLiteral("2 - Por Conta e Ordem"),
        QStringLiteral("3 - Por Encomenda")};
    return list;
}

InvoiceItemWriteResult saveInvoiceItem(platform::Database&, qint64, const InvoiceItemRecord&, const common::AuditStamp&)
{
    return {false, QStringLiteral("Não implementado."), 0};
}

InvoiceItemWriteResult deleteInvoiceItem(platform::Database&, qint64, qint64, const common::AuditStamp&)
{
    return {false, QStringLiteral("Não implementado."), 0};
}

std::optional<LoadedInvoiceItem> loadInvoiceItem(platform::Database&, qint64, const QString&)
{
    return std::nullopt;
}

std::vector<InvoiceItemListRow> listInvoiceItems(platform::Database&, qint64)
{
    return {};
}

QString CARREGA_DADOS_ULTIMA_ALTERACAO_ITENS(platform::Database&, qint64)
{
    return {};
}

} // namespace invoicing
