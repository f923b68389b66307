/*
 * Answers short questions of the register and purchasing windows by reading the database; nothing
 * here writes. Several functions return their neutral answer for key 0 before any query, and a row
 * that is not found leads to the same kind of answer. Values are bound as parameters; the one
 * piece of SQL text that varies, the column in ALERTA_ENTIDADE_NA_TELA, comes from a fixed table.
 * VERIFICA_ENTIDADE_BLOQUEADA is the one that also talks to the user.
 */
#include "common/RegisterChecks.h"

#include "platform/data/Database.h"
#include "platform/text/NumberFormat.h"
#include "platform/widgets/DialogService.h"

namespace common {

using platform::Decimal;

QString RETORNA_ID_UNIDADE_ITEM(platform::Database& db, qint64 idItem)
{
    if (idItem == 0)
        return {};
    // The inner join drops an item whose unit key is 0, null or names no UNIDADES row, so each of
    // these ends in the empty text below.
    const auto row = db.selectOne(QStringLiteral("SELECT U.Unidade FROM ITEM I JOIN UNIDADES U ON U.ID_Unidade = I.ID_Unidade "
                                                 "WHERE I.ID_ITEM = ? AND I.ID_Unidade > 0"),
        { idItem });
    return row ? row->text(QStringLiteral("Unidade")) : QString();
}

Decimal RETORNA_COMISSAO_ENTIDADE(platform::Database& db, qint64 idEntidade)
{
    if (idEntidade == 0)
        return {};
    const auto row
        = db.selectOne(QStringLiteral("SELECT Comissao FROM ENTIDADE WHERE ID_ENTIDADE = ? AND EXCLUIDO = ?"), { idEntidade, false });
    return row ? row->decimal(QStringLiteral("Comissao")) : Decimal();
}

bool VERIFICA_ENTIDADE_BLOQUEADA(platform::Database& db, platform::DialogService& dialogs, qint64 idEntidade)
{
    if (idEntidade == 0)
        return false;
    const auto row
        = db.selectOne(QStringLiteral("SELECT Bloqueado FROM ENTIDADE WHERE ID_ENTIDADE = ? AND EXCLUIDO = ?"), { idEntidade, false });
    if (!row || !row->flag(QStringLiteral("Bloqueado")))
        return false;
    const platform::DialogAnswer answer
        = dialogs.message({ .text = QStringLiteral("Cliente marcado como Bloqueado. Deseja continuar mesmo assim?"),
            .title = QStringLiteral("ATENÇÃO."),
            .icon = platform::MessageIcon::Question,
            .buttons = platform::MessageButtons::YesNo,
            .defaultButton = 2 });
    // True means stop: any answer other than Yes counts as a refusal.
    return answer != platform::DialogAnswer::Yes;
}

bool ENTIDADE_E_EMPRESA(platform::Database& db, qint64 idEntidade)
{
    if (idEntidade == 0)
        return false;
    // Only the existence of a row matters, so one is enough and its value is not read.
    return db
        .selectOne(QStringLiteral("SELECT ID_EMPRESA FROM EMPRESAS WHERE ID_ENTIDADE = ? AND EXCLUIDO = ? LIMIT 1"), { idEntidade, false })
        .has_value();
}

qint64 CONTA_ITENS_LISTA_PRECO(platform::Database& db, qint64 idListaPreco)
{
    return db
        .scalar(QStringLiteral("SELECT COUNT(*) FROM LISTA_PRECO_ITENS WHERE ID_LISTA_PRECO = ? AND EXCLUIDO = ?"), { idListaPreco, false })
        .toLongLong();
}

bool ITEM_TEM_ESTRUTURA(platform::Database& db, qint64 idItem)
{
    if (idItem == 0)
        return false;
    return db
        .selectOne(
            QStringLiteral("SELECT ID_ITEM_ESTRUTURA FROM ITEM_ESTRUTURA WHERE ID_ITEM = ? AND EXCLUIDO = ? LIMIT 1"), { idItem, false })
        .has_value();
}

qint64 PROXIMO_NUM_ITEM_PEDIDO_COMPRA(platform::Database& db, qint64 idPedidoCompra)
{
    if (idPedidoCompra == 0)
        return 0;
    const QVariant highest
        = db.scalar(QStringLiteral("SELECT MAX(NUM_ITEM) FROM COMPRAS_PEDIDO_ITENS WHERE ID_PEDIDO_COMPRA = ? AND EXCLUIDO = ?"),
            { idPedidoCompra, false });
    return highest.isNull() ? 1 : highest.toLongLong() + 1;
}

bool COTACAO_DENTRO_LIMITE_APROVACAO(platform::Database& db, qint64 idUsuario, qint64 idCotacao, const QString& valor)
{
    const auto user
        = db.selectOne(QStringLiteral("SELECT Valor_Aprovado FROM USUARIOS WHERE ID_USUARIO = ? AND EXCLUIDO = ?"), { idUsuario, false });
    if (!user)
        return false;
    // Stays empty when the quotation is missing or the text does not parse, which the final test
    // turns into false. A plain zero would instead pass any limit of 0 or more.
    std::optional<Decimal> value;
    // Text of blanks alone counts as empty and so falls back to the quotation's SubTotal.
    if (valor.trimmed().isEmpty()) {
        const auto quotation = db.selectOne(QStringLiteral("SELECT SubTotal FROM COMPRAS_COTACAO WHERE ID_COTACAO = ?"), { idCotacao });
        if (quotation)
            value = quotation->decimal(QStringLiteral("SubTotal"));
    } else {
        value = platform::parseNumber(valor);
    }
    // The limit itself is included: with Valor_Aprovado 1000.00, "1.000,00" is accepted and
    // "1.000,01" is not.
    return value && user->decimal(QStringLiteral("Valor_Aprovado")) >= *value;
}

bool ALERTA_ENTIDADE_NA_TELA(platform::Database& db, qint64 idEntidade, const QString& windowName)
{
    struct WindowAlert {
        const char* window;
        const char* column;
    };
    // To let another window alert, add its name and its ENTIDADE flag column here; the loop needs
    // no change.
    static constexpr WindowAlert kAlerts[] = {
        { "Form_Orcamento", "tela_orcamento" },
        { "Form_PedidoVendas", "tela_ped_venda" },
        { "Form_FATURAMENTO", "tela_faturamento" },
    };
    for (const WindowAlert& alert : kAlerts) {
        if (windowName != QLatin1String(alert.window))
            continue;
        const QString column = QString::fromLatin1(alert.column);
        // The column name is joined into the SQL because a placeholder can bind only values. It
        // comes from kAlerts, never from windowName.
        const auto row
            = db.selectOne(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM ENTIDADE WHERE ID_ENTIDADE = ?"), { idEntidade });
        return row && row->flag(column);
    }
    return false;
}

} // namespace common
