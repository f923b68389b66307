/*
 * Gives purchasing tests a filled database: SetUp inserts the base rows, parents before the rows
 * that refer to them, and keeps their keys in members that tests use through db() and count().
 */
#pragma once

#include "FaultInjection.h"
#include "FullSchema.h"
#include "TestDatabase.h"

#include "common/AuditStamp.h"
#include "platform/text/Decimal.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QTime>

// Two companies, a unit, a purchasable item and two suppliers on a throwaway database.
class PurchasingFixture : public ::testing::Test {
protected:
    // The result is dereferenced unchecked, so the text must be a valid decimal.
    static platform::Decimal dec(const char* text) { return *platform::Decimal::fromSql(QString::fromLatin1(text)); }

    void SetUp() override
    {
        using namespace Qt::StringLiterals;
        const qint64 owner = db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, { { u"RazaoSocial"_s, u"Quintara Ltda"_s } });
        m_empresa = db().insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, { { u"ID_ENTIDADE"_s, owner } });
        m_other = db().insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, { { u"ID_ENTIDADE"_s, owner } });
        m_unit = db().insert(u"UNIDADES"_s, u"ID_Unidade"_s, { { u"Unidade"_s, u"KG"_s } });
        m_item = db().insert(
            u"ITEM"_s, u"ID_ITEM"_s, { { u"DESCRI_EXT_ITEM"_s, u"AREIA FINA"_s }, { u"ID_Unidade"_s, m_unit }, { u"EXCLUIDO"_s, false } });
        // The apostrophe in this name would break any SQL that joined it in as text.
        m_supplier12 = db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, { { u"RazaoSocial"_s, u"Fornecedor D'Ávila"_s }, { u"Tipo_Fornecedor"_s, true } });
        m_supplier7 = db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, { { u"RazaoSocial"_s, u"Areal Sul"_s }, { u"Tipo_Fornecedor"_s, true } });
    }

    platform::Database& db() { return m_database.db(); }
    qint64 count(const QString& sql, const QVariantList& params = {}) { return db().scalar(sql, params).toLongLong(); }

    // GoogleTest builds a new fixture object for each test, so rows written by one test don't
    // reach the next.
    testing_support::TestDatabase m_database { testing_support::fullSchemaTemplate() };
    // A fixed date, time and user make the audit values written by a test predictable.
    common::AuditStamp m_stamp { QDate(2026, 2, 15), QTime(14, 5), QStringLiteral("demo") };
    qint64 m_empresa = 0;
    qint64 m_other = 0;
    qint64 m_unit = 0;
    qint64 m_item = 0;
    qint64 m_supplier12 = 0;
    qint64 m_supplier7 = 0;
};
