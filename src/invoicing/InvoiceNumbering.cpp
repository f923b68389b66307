/*
 * Numbers and inserts a company's outgoing invoices. Both inserts lock the company's row first and
 * only then read the stored numbers, so that what they read still holds when the new row goes in.
 * The caller's transaction must therefore be open before the call.
 */
#include "invoicing/InvoiceNumbering.h"

#include "common/DocumentGuard.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Transaction.h"

namespace invoicing {

using namespace Qt::StringLiterals;

namespace {

const QString kTable = u"NOTA_FISCAL_SAIDA"_s;
const QString kKey = u"ID_NOTA_FISCAL_SAIDA"_s;
const QString kNumber = u"NUMERO_NFe"_s;

} // namespace

InvoiceNumbering::InvoiceNumbering(platform::Database& db, qint64 idEmpresa)
    : m_db(db)
    , m_idEmpresa(idEmpresa)
{
}

qint64 InvoiceNumbering::GERA_NOVO_COD_NF()
{
    // MAX over no rows, or over null numbers only, is null, hence the 1. With 7 and 12 stored the
    // result is 13: gaps are not filled.
    const QVariant highest = m_db.scalar(u"SELECT MAX(NUMERO_NFe) FROM NOTA_FISCAL_SAIDA WHERE ID_EMPRESA = ?"_s, { m_idEmpresa });
    return highest.isNull() ? 1 : highest.toLongLong() + 1;
}

void InvoiceNumbering::lockCompanyNumbers()
{
    common::lockCompanyRow(m_db, m_idEmpresa);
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
    lockCompanyNumbers();
    number = GERA_NOVO_COD_NF();
    values.emplace_back(kNumber, number);
    return m_db.insert(kTable, kKey, values);
}

std::optional<qint64> InvoiceNumbering::insertWithNumber(platform::ColumnValues values, std::optional<qint64> number)
{
    lockCompanyNumbers();
    if (number && numberTaken(*number))
        return std::nullopt;
    // The null is typed as qint64 and stores an invoice without a number, which MAX later passes
    // over.
    values.emplace_back(kNumber, number ? QVariant(*number) : QVariant(QMetaType::fromType<qint64>()));
    return m_db.insert(kTable, kKey, values);
}

} // namespace invoicing
