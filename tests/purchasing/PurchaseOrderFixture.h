/*
 * Gives purchase order tests a database of their own and short helpers that insert suppliers,
 * requisitions, quotations and orders with workable defaults. SetUp creates the shared master
 * records and keeps their ids in members, which the helpers then use as foreign keys, so the
 * helpers depend on SetUp having run. A test usually inserts a requisition, passes its id to
 * quotation and overrides single columns through the extra values.
 */
#pragma once

#include "FullSchema.h"
#include "TestDatabase.h"

#include "common/AuditStamp.h"
#include "platform/data/Database.h"
#include "platform/text/Decimal.h"

#include <gtest/gtest.h>

#include <QDate>

#include <algorithm>

// A company with two suppliers, items and the requisitions, quotations and orders the purchase
// order tests build on.
class PurchaseOrderFixture : public ::testing::Test {
protected:
    // The steps build on one another: the companies need the partner's id, and item reads m_unit,
    // so the unit has to be stored before the item.
    void SetUp() override
    {
        const qint64 companyPartner = partner(QStringLiteral("Quintara Indústria Ltda"));
        m_empresa
            = db().insert(QStringLiteral("EMPRESAS"), QStringLiteral("ID_EMPRESA"), { { QStringLiteral("ID_ENTIDADE"), companyPartner } });
        m_otherEmpresa
            = db().insert(QStringLiteral("EMPRESAS"), QStringLiteral("ID_EMPRESA"), { { QStringLiteral("ID_ENTIDADE"), companyPartner } });
        // Inserted before the other supplier so that it gets the lower id; a test of the order in
        // which suppliers are handled relies on this.
        m_lowSupplier = partner(QStringLiteral("Fornecedor Sete"));
        m_highSupplier = partner(QStringLiteral("Fornecedor Doze"));
        m_unit = db().insert(
            QStringLiteral("UNIDADES"), QStringLiteral("ID_Unidade"), { { QStringLiteral("Unidade"), QStringLiteral("KG") } });
        m_item = item(QStringLiteral("CHAPA ACO 2MM"));
    }

    platform::Database& db() { return m_database.db(); }

    // The text must be a number that fromSql accepts, since the result is dereferenced directly.
    // Passing text rather than a double keeps values such as 20.01 exact.
    static platform::Decimal dec(const char* text) { return *platform::Decimal::fromSql(QString::fromLatin1(text)); }
    static QVariant num(const char* text) { return QVariant::fromValue(dec(text)); }

    qint64 partner(const QString& name)
    {
        return db().insert(QStringLiteral("ENTIDADE"), QStringLiteral("ID_ENTIDADE"),
            { { QStringLiteral("RazaoSocial"), name }, { QStringLiteral("Tipo_Fornecedor"), true } });
    }

    qint64 item(const QString& description)
    {
        return db().insert(QStringLiteral("ITEM"), QStringLiteral("ID_ITEM"),
            { { QStringLiteral("DESCRI_EXT_ITEM"), description }, { QStringLiteral("COD_EXT_ITEM"), QStringLiteral("X-") + description },
                { QStringLiteral("ID_Unidade"), m_unit } });
    }

    // A requisition sent for quotation.
    qint64 requisition(const QString& reference = {}, qint64 empresa = 0)
    {
        // An empresa of 0 stands for m_empresa, and an empty reference is stored as NULL, not as
        // an empty string.
        return db().insert(QStringLiteral("COMPRAS_REQUISICAO"), QStringLiteral("ID_REQUISICAO"),
            { { QStringLiteral("ID_EMPRESA"), empresa ? empresa : m_empresa }, { QStringLiteral("ID_ITEM"), m_item },
                { QStringLiteral("QUANTIDADE"), num("3") }, { QStringLiteral("APROVADA"), true },
                { QStringLiteral("Referencia_Cliente"), reference.isEmpty() ? QVariant() : QVariant(reference) } });
    }

    // The defaults agree with each other: quantity 1 at a unit price equal to subTotal. A test
    // that passes another Quantidade should pass a matching Valor_Unitario too, for instance 3 at
    // 6.67 for a subTotal of 20.01, as nothing is recalculated here.
    qint64 quotation(qint64 idRequisicao, qint64 supplier, const char* subTotal, bool fit = true, platform::ColumnValues extra = {})
    {
        const platform::ColumnValues defaults { { QStringLiteral("ID_EMPRESA"), m_empresa },
            { QStringLiteral("ID_REQUISICAO"), idRequisicao }, { QStringLiteral("ID_ITEM"), m_item },
            { QStringLiteral("ID_ENTIDADE"), supplier }, { QStringLiteral("Quantidade"), num("1") },
            { QStringLiteral("Valor_Unitario"), num(subTotal) }, { QStringLiteral("SubTotal"), num(subTotal) },
            { QStringLiteral("Gerar_Pedido"), fit } };
        return db().insert(QStringLiteral("COMPRAS_COTACAO"), QStringLiteral("ID_COTACAO"), withDefaults(extra, defaults));
    }

    // Inserts an order header without lines, for tests that need an order to exist before
    // generation runs.
    qint64 order(qint64 supplier, platform::ColumnValues extra = {})
    {
        return db().insert(QStringLiteral("COMPRAS_PEDIDO"), QStringLiteral("ID_PEDIDO_COMPRA"),
            withDefaults(extra,
                { { QStringLiteral("ID_EMPRESA"), m_empresa }, { QStringLiteral("ID_ENTIDADE"), supplier },
                    { QStringLiteral("DATA_CADASTRO"), QDate(2026, 2, 15) } }));
    }

    // The given values, and each default whose column they do not name.
    static platform::ColumnValues withDefaults(platform::ColumnValues given, const platform::ColumnValues& defaults)
    {
        for (const auto& value : defaults) {
            // Columns are matched by name, so a given value replaces the default instead of naming
            // the column twice in the INSERT. With Quantidade 3 given, the default of 1 is dropped
            // and the other defaults are appended.
            if (std::none_of(given.begin(), given.end(), [&](const auto& named) { return named.first == value.first; }))
                given.push_back(value);
        }
        return given;
    }

    // A NULL result becomes 0, so an expected 0 cannot tell the two apart.
    qint64 scalarInt(const QString& sql, const QVariantList& params = {}) { return db().scalar(sql, params).toLongLong(); }

    testing_support::TestDatabase m_database { testing_support::fullSchemaTemplate() };
    // Date, time and user name stamped on generated records; the user name is what a test expects
    // in USUARIO_CADASTRO.
    common::AuditStamp m_stamp { QDate(2026, 2, 15), QTime(10, 30), QStringLiteral("COMPRADOR") };
    qint64 m_empresa = 0;
    qint64 m_otherEmpresa = 0;
    qint64 m_lowSupplier = 0;
    qint64 m_highSupplier = 0;
    qint64 m_unit = 0;
    qint64 m_item = 0;
};
