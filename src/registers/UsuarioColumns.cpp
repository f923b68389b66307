/*
 * Prepares the column values for a user's rights, approval limit and password.
 */
#include "registers/UsuarioColumns.h"

#include "platform/text/NumberFormat.h"
#include "common/PasswordHash.h"

namespace registers {

using namespace Qt::StringLiterals;

const QStringList& usuarioRightColumns()
{
    // Built once on first use, so the returned reference stays valid for the whole run.
    static const QStringList columns { u"Gestao_Cadastros"_s, u"Gestao_Recebimento_Nota"_s, u"Gestao_Estoque"_s, u"Gestao_Compras"_s,
        u"Gestao_Vendas"_s, u"Gestao_Faturamento"_s, u"Gestao_Financeira"_s, u"Gestao_PPCP"_s, u"Gestao_Qualidade"_s, u"Gestao_BI"_s,
        u"Master"_s };
    return columns;
}

platform::Decimal parseValorAprovado(const QString& text)
{
    return platform::parseNumber(text.trimmed()).value_or(platform::Decimal());
}

platform::ColumnValues valorAprovadoColumns(bool aprovarCotacao, const QString& limitText)
{
    // The column is written in both cases, so withdrawing the right also clears an earlier limit:
    // "1.234,56" without the right is stored as 0.
    const platform::Decimal limit = aprovarCotacao ? parseValorAprovado(limitText) : platform::Decimal();
    return { { u"Valor_Aprovado"_s, QVariant::fromValue(limit) } };
}

platform::ColumnValues passwordColumns(const QString& typedPassword)
{
    // With no entry returned, SenhaHash stays out of the statement altogether. The text is not
    // trimmed, so blanks count as a typed password.
    if (typedPassword.isEmpty())
        return {};
    return { { u"SenhaHash"_s, common::hashPassword(typedPassword) } };
}

} // namespace registers
