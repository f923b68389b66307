#include "common/TextRoutines.h"

#include "common/FiscalTextRoutines.h"

namespace common {

QString LIMPA_CARACTERES(const QString& text)
{
    // The same cleaning as the fiscal files', except that ";" goes too (removed first, as the
    // registry answers use it to join values) and "|" is removed rather than made a blank: it
    // separates no field here.
    return RETIRA_ACENTOS(QString(text).remove(QLatin1Char(';')).remove(QLatin1Char('|')));
}

qint64 rowLimit(const QString& text)
{
    const QString digits = text.trimmed();
    if (digits.isEmpty() || digits.size() > 9)
        return 0;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    }
    return digits.toLongLong();
}

} // namespace common
