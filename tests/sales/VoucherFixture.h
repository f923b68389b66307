/*
 * Gives voucher tests a fresh database and short builders for the rows they need. Payment terms
 * come first, since a voucher takes their id; the voucher is then saved through the application's
 * own functions, followed by its line. Unless told otherwise, the builders and the author act for
 * the first company, and the second exists to test that companies are kept apart.
 */
#pragma once

#include "FaultInjection.h"
#include "FullSchema.h"
#include "TestDatabase.h"

#include "common/AuditStamp.h"
#include "finance/TitleRow.h"
#include "platform/text/Decimal.h"
#include "sales/Vouchers.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QTime>

// Vouchers of two companies, a customer and payment terms on a throwaway database.
class VoucherFixture : public ::testing::Test {
protected:
    // Takes plain SQL notation with a point, such as "33.33". The text must be a valid number,
    // because the optional is dereferenced unchecked.
    static platform::Decimal dec(const char* text) { return *platform::Decimal::fromSql(QString::fromLatin1(text)); }

    // Both companies share the customer's partner row, which must exist before them.
    void SetUp() override
    {
        using namespace Qt::StringLiterals;
        m_customer = db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, { { u"RazaoSocial"_s, u"Cliente D'Ávila"_s } });
        m_empresa = db().insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, { { u"ID_ENTIDADE"_s, m_customer } });
        m_other = db().insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, { { u"ID_ENTIDADE"_s, m_customer } });
    }

    platform::Database& db() { return m_database.db(); }

    // Rate is in percent, and fator and incremental are in days: the defaults 30 and 30 make
    // instalments due 30, 60 and 90 days after the voucher's date.
    qint64 terms(int parcelas, const char* taxa = "0", int fator = 30, int incremental = 30)
    {
        using namespace Qt::StringLiterals;
        return db().insert(u"FORMA_PGTO"_s, u"ID_FORMA_PGTO"_s,
            { { u"Descricao"_s, u"%1 parcelas"_s.arg(parcelas) }, { u"Parcelas"_s, parcelas }, { u"Taxa"_s, QVariant::fromValue(dec(taxa)) },
                { u"Fator"_s, fator }, { u"Incremental"_s, incremental } });
    }

    // A voucher with one line of the given subtotal (none for "0").
    qint64 voucher(const char* subtotal, qint64 formaPgto, const QDate& date = QDate(2024, 1, 10), std::optional<qint64> number = {},
        qint64 empresa = 0)
    {
        sales::VoucherHeader header;
        header.NUMERO_VALE = number;
        header.ID_ENTIDADE = m_customer;
        header.ID_FORMA_PGTO = formaPgto;
        header.Data_Vale = date;
        // 0 stands for the fixture's first company.
        const qint64 company = empresa ? empresa : m_empresa;
        // The voucher is saved before its line, which needs the new id. The trailing {} is where
        // an edit would pass the state it loaded.
        const qint64 id = sales::SALVAR_VALE(db(), m_stamp, company, 0, header, {});
        if (dec(subtotal) != platform::Decimal())
            (void)line(id, subtotal, company);
        return id;
    }

    // Quantity 1 makes unit price and subtotal the same amount.
    qint64 line(qint64 vale, const char* subtotal, qint64 empresa = 0)
    {
        sales::VoucherLine line;
        line.Quantidade = dec("1");
        line.Valor_Unit = dec(subtotal);
        line.Valor_SubTotal = dec(subtotal);
        return sales::SALVAR_VALE_ITEM(db(), m_stamp, empresa ? empresa : m_empresa, vale, 0, line, {}).ID_VALE_ITEM;
    }

    // Fetches any single number, not only a COUNT: tests also use it for a smallest id or a
    // voucher number.
    qint64 count(const QString& sql, const QVariantList& params = {}) { return db().scalar(sql, params).toLongLong(); }

    finance::TitleAuthor author() const { return { m_empresa, m_stamp }; }

    testing_support::TestDatabase m_database { testing_support::fullSchemaTemplate() };
    // Later than the vouchers' default date of 10 January, so the two dates can be told apart in
    // stored rows.
    common::AuditStamp m_stamp { QDate(2024, 3, 15), QTime(14, 5), QStringLiteral("demo") };
    qint64 m_customer = 0;
    qint64 m_empresa = 0;
    qint64 m_other = 0;
};
