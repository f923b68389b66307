#include "invoicing/InvoiceNumbering.h"

#include "platform/data/DatabaseError.h"
#include "platform/data/Transaction.h"

namespace invoicing {

using namespace Qt::StringLiterals;

namespace {

const QString kTable = u"NOTA_FISCAL_SAIDA"_s;
const QString kKey = u"ID_NOTA_FISCAL_SAIDA"_s;
const QString kNumber = u"NUMERO_NFe"_s;

// One more try after a clash: the clash means another workstation has just stored it.
constexpr int kNumberAttempts = 2;

} // namespace

InvoiceNumbering::InvoiceNumbering(platform::Database& db, qint64 idEmpresa)
    : m_db(db)
    , m_idEmpresa(idEmpresa)
{
}

qint64 InvoiceNumbering::GERA_NOVO_COD_NF()
{
    const QVariant highest = m_db.scalar(u"SELECT MAX(NUMERO_NFe) FROM NOTA_FISCAL_SAIDA WHERE ID_EMPRESA = ?"_s, { m_idEmpresa });
    return highest.isNull() ? 1 : highest.toLongLong() + 1;
}

std::optional<platform::DatabaseError> InvoiceNumbering::tryInsert(const platform::ColumnValues& values, qint64& key)
{
    // A savepoint, so that a number stored meanwhile spoils only this attempt.
    platform::Transaction savepoint(m_db);
    try {
        key = m_db.insert(kTable, kKey, values);
        savepoint.commit();
        return std::nullopt;
    } catch (const platform::DatabaseError& error) {
        return error;
    }
}

bool InvoiceNumbering::numberTaken(qint64 number, qint64 exceptId)
{
    return m_db
        .selectOne(u"SELECT ID_NOTA_FISCAL_SAIDA FROM NOTA_FISCAL_SAIDA WHERE ID_EMPRESA = ? AND NUMERO_NFe = ? "
                   "AND ID_NOTA_FISCAL_SAIDA <> ?"_s,
            { m_idEmpresa, number, exceptId })
        .has_value();
}

qint64 InvoiceNumbering::insertWithNextNumber(platform::ColumnValues values, qint64& number)
{
    values.emplace_back(kNumber, 0);
    for (int attempt = 1;; ++attempt) {
        number = GERA_NOVO_COD_NF();
        values.back().second = number;
        qint64 key = 0;
        const std::optional<platform::DatabaseError> failure = tryInsert(values, key);
        if (!failure)
            return key;
        // Only a clash on the number is worth another try; any other refusal goes up.
        if (attempt >= kNumberAttempts || !numberTaken(number))
            throw *failure;
    }
}

std::optional<qint64> InvoiceNumbering::insertWithNumber(platform::ColumnValues values, std::optional<qint64> number)
{
    if (number && numberTaken(*number))
        return std::nullopt;
    values.emplace_back(kNumber, number ? QVariant(*number) : QVariant(QMetaType::fromType<qint64>()));
    qint64 key = 0;
    const std::optional<platform::DatabaseError> failure = tryInsert(values, key);
    if (!failure)
        return key;
    if (number && numberTaken(*number))
        return std::nullopt;
    throw *failure;
}

} // namespace invoicing
