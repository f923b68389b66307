/*
 * Proposes the next slip number of a company and checks whether a number is taken. Numbers are
 * handled as digit text, so their length is not bound by an integer type.
 */
#include "finance/NossoNumero.h"

#include "common/DocumentNumbers.h"

#include "platform/data/Database.h"

namespace finance {

using namespace Qt::StringLiterals;

std::optional<QString> nextWholeNumber(const QString& text)
{
    QString digits = text.trimmed();
    if (digits.isEmpty())
        return std::nullopt;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    // Add 1 from the right, carrying; leading zeros are not kept.
    int i = static_cast<int>(digits.size()) - 1;
    // Each trailing 9 becomes 0 and the carry moves left: "199" ends as "200", while "999" runs
    // out of digits and gets a 1 in front, "1000".
    while (i >= 0 && digits[i] == u'9')
        digits[i--] = u'0';
    if (i < 0)
        digits.prepend(u'1');
    else
        digits[i] = QChar(digits[i].unicode() + 1);
    qsizetype zeros = 0;
    // Stops before the last digit, so the result is never empty; "0099" becomes "0100" and then
    // "100".
    while (zeros < digits.size() - 1 && digits[zeros] == u'0')
        ++zeros;
    return digits.mid(zeros);
}

QString GERA_NOVO_NOSSO_NUMERO(platform::Database& db, qint64 idEmpresa)
{
    // Newest first, so the loop ends at the first number that can be raised.
    platform::Query rows = db.select(u"SELECT NOSSO_NUMERO FROM BOLETOS WHERE ID_EMPRESA = ? ORDER BY ID_BOLETO DESC"_s, {idEmpresa});
    while (rows.next()) {
        if (rows.isNull(u"NOSSO_NUMERO"_s))
            continue;
        if (const auto next = nextWholeNumber(rows.text(u"NOSSO_NUMERO"_s)))
            return *next;
    }
    return u"1"_s;
}

bool nossoNumeroUsed(platform::Database& db, qint64 idEmpresa, const QString& numero, qint64 exceptId)
{
    // "42" stored makes "042" and " 42" taken too: one number however it is typed.
    const common::DocumentNumberMatch same = common::sameDocumentNumber(u"NOSSO_NUMERO"_s, numero);
    // Only the condition's text enters the SQL; the number itself is bound.
    return db.selectOne(u"SELECT ID_BOLETO FROM BOLETOS WHERE ID_EMPRESA = ? AND %1 AND ID_BOLETO <> ?"_s.arg(same.condition),
                        {idEmpresa, same.value, exceptId})
        .has_value();
}

} // namespace finance
