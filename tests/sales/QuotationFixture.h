/*
 * Gives quotation tests a database of their own with two companies, a customer and two items, plus
 * helpers to add quotations and lines and to read rows back. SetUp runs before each test and fills
 * the keys that the helpers and tests share. A test calls quotation first and passes the key it
 * returns to line. The helpers insert directly into the tables, so any state can be prepared,
 * including deleted lines, without passing the rules of the sales functions.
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

// Quotations of two companies, a customer and two items on a throwaway database. Lines are
// written as the line frame stores them.
class QuotationFixture : public ::testing::Test {
protected:
    // Expects a plain SQL number with a decimal point, such as "7.5"; the result is dereferenced
    // unchecked, so the text must be valid.
    static platform::Decimal dec(const char* text) { return *platform::Decimal::fromSql(QString::fromLatin1(text)); }
    static QVariant decv(const char* text) { return QVariant::fromValue(dec(text)); }

    void SetUp() override
    {
        using namespace Qt::StringLiterals;
        // The two companies share one partner, so only the company key tells their quotations
        // apart. The string literals are brought in inside the functions, which keeps them out of
        // the files that include this header.
        const qint64 companyPartner = db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, { { u"RazaoSocial"_s, u"Quintara Indústria Ltda"_s } });
        m_empresa = db().insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, { { u"ID_ENTIDADE"_s, companyPartner } });
        m_other = db().insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, { { u"ID_ENTIDADE"_s, companyPartner } });
        m_customer
            = db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, { { u"RazaoSocial"_s, u"Cliente D'Ávila"_s }, { u"Tipo_Cliente"_s, true } });
        m_item1 = db().insert(u"ITEM"_s, u"ID_ITEM"_s, { { u"DESCRI_INT_ITEM"_s, u"Eixo"_s }, { u"DESCRI_EXT_ITEM"_s, u"Eixo 20mm"_s } });
        m_item2 = db().insert(u"ITEM"_s, u"ID_ITEM"_s, { { u"DESCRI_INT_ITEM"_s, u"Bucha"_s }, { u"DESCRI_EXT_ITEM"_s, u"Bucha 20mm"_s } });
    }

    platform::Database& db() { return m_database.db(); }

    // The default date of 03/06 and the user ana differ from the 01/06 and bruno of m_stamp, so a
    // test can see whether a value was kept or stamped anew. The total is a fixed figure and does
    // not follow the lines added later.
    qint64 quotation(qint64 empresa, const QDate& date = QDate(2024, 6, 3))
    {
        using namespace Qt::StringLiterals;
        return db().insert(u"ORCAMENTO"_s, u"ID_ORCAMENTO"_s,
            { { u"ID_EMPRESA"_s, empresa }, { u"ID_ENTIDADE"_s, m_customer }, { u"Status"_s, u"Em Aberto"_s }, { u"DATA_CADASTRO"_s, date },
                { u"USUARIO_CADASTRO"_s, u"ana"_s }, { u"Tipo_Frete"_s, u"CIF - por conta do Fornecedor"_s },
                { u"Valor_Total"_s, decv("316") }, { u"Valor_Frete"_s, decv("10") } });
    }

    // Defaults describe an approved, live line of quantity one without an item. Tests name only
    // the fields that matter, as in { .idItem = m_item2, .excluido = true }; designated
    // initialisers must follow the order of declaration. Amounts are texts so that they become
    // exact decimals.
    struct Line {
        qint64 idItem = 0;
        QString descricao = QString();
        QString status = QStringLiteral("Aprovado");
        const char* quantidade = "1";
        const char* unitario = "1";
        const char* subTotal = "1";
        const char* frete = "0";
        int prazo = 0;
        bool diasUteis = false;
        bool excluido = false;
    };

    qint64 line(qint64 orcamento, const Line& l)
    {
        using namespace Qt::StringLiterals;
        // A line with an item stores a fixed marker text instead of its description, and descricao
        // is then ignored; only a line with idItem 0 keeps its own text. ID_RASTREIO and
        // Destinada_Producao always get values other than zero and false, so that a reset can be
        // noticed.
        return db().insert(u"ORCAMENTO_ITENS"_s, u"ID_ORCAMENTO_ITEM"_s,
            { { u"ID_ORCAMENTO"_s, orcamento }, { u"ID_ITEM"_s, l.idItem },
                { u"DESCRI_INT_ITEM"_s, l.idItem > 0 ? u"BUSCA PELO ID DO ITEM"_s : l.descricao }, { u"Status"_s, l.status },
                { u"Quantidade"_s, decv(l.quantidade) }, { u"Valor_Unitario"_s, decv(l.unitario) },
                { u"Valor_Unitario_Original"_s, decv(l.unitario) }, { u"Valor_SubTotal"_s, decv(l.subTotal) },
                { u"Valor_Frete"_s, decv(l.frete) }, { u"Prazo_Entrega"_s, l.prazo }, { u"PrazoDiasUteis"_s, l.diasUteis },
                { u"ID_RASTREIO"_s, 7 }, { u"Destinada_Producao"_s, true }, { u"EXCLUIDO"_s, l.excluido } });
    }

    std::optional<platform::Row> row(const QString& table, const QString& key, qint64 id)
    {
        // Table and column names cannot be bound as parameters and go into the SQL text, so pass
        // only fixed names here; the key value is bound. An unknown key is expected to give an
        // empty result, so check it before use if the row may be missing.
        return db().selectOne(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(table, key), { id });
    }

    qint64 count(const QString& sql, const QVariantList& params = {}) { return db().scalar(sql, params).toLongLong(); }

    const common::AuditStamp m_stamp { QDate(2024, 6, 1), QTime(9, 30), QStringLiteral("bruno") };
    testing_support::TestDatabase m_database { testing_support::fullSchemaTemplate() };
    // The keys are zero until SetUp has run, so they must not be used in member initialisers of
    // derived fixtures.
    qint64 m_empresa = 0;
    qint64 m_other = 0;
    qint64 m_customer = 0;
    qint64 m_item1 = 0;
    qint64 m_item2 = 0;
};
