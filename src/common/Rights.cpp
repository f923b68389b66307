#include "common/Rights.h"

#include "common/LoginAccess.h"
#include "common/Session.h"
#include "platform/data/Database.h"
#include "platform/data/DatabaseError.h"

#include <QStringList>

namespace common {

using namespace Qt::StringLiterals;

namespace {

// The right columns of USUARIOS. A name outside the list is granted by Master alone, and
// only a name from the list ever reaches the SQL text.
const QStringList& rightColumns()
{
    static const QStringList columns { u"Master"_s, u"Gestao_Cadastros"_s, u"Gestao_Recebimento_Nota"_s, u"Gestao_Estoque"_s,
        u"Gestao_Compras"_s, u"Gestao_Vendas"_s, u"Gestao_Faturamento"_s, u"Gestao_Financeira"_s, u"Gestao_PPCP"_s, u"Gestao_Qualidade"_s,
        u"Gestao_BI"_s, u"Aprovar_Cotacao"_s };
    return columns;
}

} // namespace

RightCheck checkRight(const QString& rightColumn)
{
    switch (loginKind()) {
    case LoginKind::Support:
    case LoginKind::FirstAccess:
        return { .granted = true, .errorText = {} };
    case LoginKind::None:
        return {};
    case LoginKind::User:
        break;
    }

    Session& session = currentSession();
    const qsizetype known = rightColumns().indexOf(rightColumn);
    const QString column = known >= 0 ? rightColumns().at(known) : u"Master"_s;
    try {
        // Read afresh at every check: a right taken away, or a user deleted, counts at once.
        const auto row = session.database().selectOne(
            u"SELECT Master, "_s + column + u" AS Granted FROM USUARIOS WHERE ID_USUARIO = ? AND EXCLUIDO = FALSE"_s,
            { session.login.ID_USUARIO_LOGADO });
        return { .granted = row && (row->flag(u"Master"_s) || row->flag(u"Granted"_s)), .errorText = {} };
    } catch (const platform::DatabaseError& error) {
        return { .granted = false, .errorText = error.userText() };
    }
}

} // namespace common
