/*
 * Finds a mapped account by turning a posting kind into SQL conditions. The kind's number picks a
 * row of flag column names, each name becomes a condition that must be true, and the first live
 * match by key gives the account. The enum overload only converts its value and calls the numeric
 * one.
 */
#include "common/AccountLookup.h"

#include "platform/data/Database.h"

#include <QStringList>

#include <array>

namespace common {

namespace {

// The flags each kind requires, in the kinds' order.
const std::array<QStringList, 12>& kindFlags()
{
    // A row's position is its kind's number, so the order must follow AccountMapKind: kind 6 picks
    // Cliente, Baixa and Credito.
    static const std::array<QStringList, 12> flags = { {
        { QStringLiteral("Fornecedor"), QStringLiteral("Provisao"), QStringLiteral("Credito") },
        { QStringLiteral("Fornecedor"), QStringLiteral("Provisao"), QStringLiteral("Debito") },
        { QStringLiteral("Fornecedor"), QStringLiteral("Baixa"), QStringLiteral("Credito") },
        { QStringLiteral("Fornecedor"), QStringLiteral("Baixa"), QStringLiteral("Debito") },
        { QStringLiteral("Cliente"), QStringLiteral("Provisao"), QStringLiteral("Credito") },
        { QStringLiteral("Cliente"), QStringLiteral("Provisao"), QStringLiteral("Debito") },
        { QStringLiteral("Cliente"), QStringLiteral("Baixa"), QStringLiteral("Credito") },
        { QStringLiteral("Cliente"), QStringLiteral("Baixa"), QStringLiteral("Debito") },
        { QStringLiteral("Desconto"), QStringLiteral("Credito") },
        { QStringLiteral("Desconto"), QStringLiteral("Debito") },
        { QStringLiteral("Acrescimento"), QStringLiteral("Credito") },
        { QStringLiteral("Acrescimento"), QStringLiteral("Debito") },
    } };
    return flags;
}

} // namespace

qint64 CONTA_CONTABIL_MAPA(platform::Database& db, qint64 idEmpresa, qint64 idEntidade, int kind)
{
    // The range test has to come before the table is indexed with the kind below.
    if (idEmpresa == 0 || idEntidade == 0 || kind < 0 || kind >= static_cast<int>(kindFlags().size()))
        return 0;
    QString sql = QStringLiteral("SELECT ID_PLANO_DE_CONTA FROM PLANO_DE_CONTAS_MAPA WHERE ID_EMPRESA = ? AND ID_ENTIDADE = ?");
    QVariantList params { idEmpresa, idEntidade };
    // Column names cannot be bound, so they are joined into the text, and come only from the fixed
    // table. Each placeholder needs its value appended in the same order: kind 8 adds Desconto = ?
    // and Credito = ? with two trues.
    for (const QString& flag : kindFlags()[static_cast<std::size_t>(kind)]) {
        sql += QStringLiteral(" AND ") + flag + QStringLiteral(" = ?");
        params << true;
    }
    sql += QStringLiteral(" AND EXCLUIDO = ? ORDER BY ID_MAPA_CONTAS LIMIT 1");
    params << false;
    return db.scalar(sql, params).toLongLong();
}

qint64 CONTA_CONTABIL_MAPA(platform::Database& db, qint64 idEmpresa, qint64 idEntidade, AccountMapKind kind)
{
    return CONTA_CONTABIL_MAPA(db, idEmpresa, idEntidade, static_cast<int>(kind));
}

} // namespace common
