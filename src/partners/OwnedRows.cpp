#include "partners/OwnedRows.h"

#include "platform/data/DatabaseError.h"

#include <QStringList>

namespace partners {

using namespace Qt::StringLiterals;

QVariant textOrNull(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

void updateLiveOwnedRow(platform::Database& db, const QString& table, const QString& keyColumn, qint64 id, qint64 idEntidade,
    const platform::ColumnValues& values, const QString& goneText)
{
    QStringList assignments;
    QVariantList params;
    for (const auto& [column, value] : values) {
        assignments << platform::sqlIdentifier(platform::checkedColumnName(column)) + u" = ?"_s;
        params << value;
    }
    params << id << idEntidade;
    const QString sql = u"UPDATE %1 SET %2 WHERE %3 = ? AND ID_ENTIDADE = ? AND EXCLUIDO = FALSE"_s.arg(
        platform::checkedIdentifier(table), assignments.join(u", "_s), platform::sqlIdentifier(platform::checkedColumnName(keyColumn)));
    if (db.execute(sql, params) != 1)
        throw platform::DatabaseError::usage(goneText);
}

} // namespace partners
