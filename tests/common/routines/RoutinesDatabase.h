/*
 * Gives tests of database routines a common base: gtest builds a new fixture object for each test,
 * so each one works on its own m_database, made from the full schema template. The add helpers
 * fill in just a few columns and return the key of the new row, which a test passes on to
 * dependent rows or to the routine it checks. PrintTo has to stay in Decimal's own namespace,
 * because gtest finds it by argument-dependent lookup.
 */
#pragma once

#include "FullSchema.h"
#include "TestDatabase.h"

#include "platform/data/Database.h"
#include "platform/text/Decimal.h"

#include <gtest/gtest.h>

#include <ostream>

namespace platform {
// Failed comparisons show the number, not its bytes.
inline void PrintTo(const Decimal& value, std::ostream* out)
{
    *out << value.toSql().toStdString();
}
} // namespace platform

// A fresh database with the whole schema for each test, and short ways to add the rows the
// shared routines read.
class RoutinesDatabase : public testing::Test {
protected:

    platform::Database& db() { return m_database.db(); }

    // The parsed result is dereferenced without a check, so the text must be one that fromSql
    // accepts, such as "2.5".
    static QVariant dec(const char* text) { return QVariant::fromValue(*platform::Decimal::fromSql(QString::fromLatin1(text))); }
    static platform::Decimal decimal(const char* text) { return *platform::Decimal::fromSql(QString::fromLatin1(text)); }

    qint64 add(const QString& table, const QString& key, const platform::ColumnValues& values) { return db().insert(table, key, values); }

    qint64 addItem(const QString& code = QStringLiteral("ITEM"))
    {
        return add(QStringLiteral("ITEM"), QStringLiteral("ID_ITEM"), { { QStringLiteral("COD_INT_ITEM"), code } });
    }

    qint64 addWarehouse(const QString& name, bool deleted = false)
    {
        return add(QStringLiteral("ESTOQUE_DEPOSITOS"), QStringLiteral("ID_ESTOQUE_DEPOSITO"),
            { { QStringLiteral("Nome_Deposito"), name }, { QStringLiteral("EXCLUIDO"), deleted } });
    }

    qint64 addPartner(const QString& cnpj = {}, bool deleted = false)
    {
        return add(QStringLiteral("ENTIDADE"), QStringLiteral("ID_ENTIDADE"),
            { { QStringLiteral("RazaoSocial"), QStringLiteral("Parceiro") }, { QStringLiteral("CNPJ"), cnpj },
                { QStringLiteral("EXCLUIDO"), deleted } });
    }

private:
    testing_support::TestDatabase m_database {testing_support::fullSchemaTemplate()};
};
