/*
 * Shared ground for tests of quotation lines: a builder of priced lines, and a fixture that fills
 * a new database with two companies and offers helpers to insert quotations, items and item
 * components. Amounts are given as text and turned into decimals, so no binary rounding enters the
 * examples. Stored results are read back with lineValue and headerValue.
 */
#pragma once

#include "FullSchema.h"
#include "QuotationTestValues.h"
#include "TestDatabase.h"

#include "common/AuditStamp.h"
#include "platform/data/Database.h"
#include "platform/text/Decimal.h"
#include "sales/QuotationLine.h"

#include <QDate>
#include <QTime>

#include <gtest/gtest.h>

namespace quotation_testing {

using namespace Qt::StringLiterals;

// A line priced as the examples give it: original price, discount, quantity, freight, other.
inline sales::QuotationLine pricedLine(const char* original, const char* discount, const char* quantity, const char* frete = "0",
                                       const char* outras = "0")
{
    // Sets only what a user would enter; totals are left at their defaults for the code under test
    // to work out.
    sales::QuotationLine line;
    line.descricao = u"Peça avulsa"_s;
    line.status = u"Em Aberto"_s;
    line.valorUnitarioOriginal = dec(original);
    line.aliqDesconto = dec(discount);
    line.quantidade = dec(quantity);
    line.valorFrete = dec(frete);
    line.valorOutras = dec(outras);
    return line;
}

// Two companies, items and quotations on a throwaway database of the engine under test.
class QuotationLineFixture : public ::testing::Test {
protected:
    QuotationLineFixture()
    {
        // Both companies point to the same ENTIDADE row, so tests can tell them apart by
        // ID_EMPRESA but not by name.
        const qint64 partner = db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, { { u"RazaoSocial"_s, u"Quintara Ltda"_s } });
        m_empresa = db().insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, { { u"ID_ENTIDADE"_s, partner } });
        m_other = db().insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, { { u"ID_ENTIDADE"_s, partner } });
    }

    platform::Database& db() { return m_database.db(); }
    qint64 count(const QString& sql, const QVariantList& params = {}) { return db().scalar(sql, params).toLongLong(); }
    platform::Decimal decimalOf(const QString& sql, const QVariantList& params)
    {
        // A NULL or unreadable value comes back as zero, so a test that must tell NULL from 0
        // cannot use this helper.
        return platform::Decimal::fromVariant(db().scalar(sql, params)).value_or(platform::Decimal());
    }

    qint64 quotation(qint64 empresa = 0, const char* desconto = "0")
    {
        // An empresa of 0 stands for m_empresa.
        return db().insert(u"ORCAMENTO"_s, u"ID_ORCAMENTO"_s,
            { { u"ID_EMPRESA"_s, empresa ? empresa : m_empresa }, { u"Status"_s, u"Em Aberto"_s },
                { u"Desconto_Geral"_s, decValue(desconto) }, { u"EXCLUIDO"_s, false } });
    }

    qint64 item(const QString& code, const char* venda = "0")
    {
        // The four texts derive from the code, so a test can tell which one was copied: "A" gives
        // "A", "A int", "A-X" and "A ext".
        return db().insert(u"ITEM"_s, u"ID_ITEM"_s,
            { { u"COD_INT_ITEM"_s, code }, { u"DESCRI_INT_ITEM"_s, code + u" int"_s }, { u"COD_EXT_ITEM"_s, code + u"-X"_s },
                { u"DESCRI_EXT_ITEM"_s, code + u" ext"_s }, { u"VALOR_VENDA"_s, decValue(venda) }, { u"EXCLUIDO"_s, false } });
    }

    void component(qint64 parent, qint64 child, const char* quantity, bool deleted = false)
    {
        (void)db().insert(u"ITEM_ESTRUTURA"_s, u"ID_ITEM_ESTRUTURA"_s,
            { { u"ID_ITEM"_s, parent }, { u"ID_ITEM_PRODUTO"_s, child }, { u"Quantidade"_s, decValue(quantity) },
                { u"EXCLUIDO"_s, deleted } });
    }

    platform::Decimal lineValue(qint64 idLinha, const QString& column)
    {
        // The column is put into the text because a placeholder can stand for a value but not for
        // a name; the id is still bound.
        return decimalOf(u"SELECT %1 FROM ORCAMENTO_ITENS WHERE ID_ORCAMENTO_ITEM = ?"_s.arg(column), { idLinha });
    }

    platform::Decimal headerValue(qint64 idOrcamento, const QString& column)
    {
        return decimalOf(u"SELECT %1 FROM ORCAMENTO WHERE ID_ORCAMENTO = ?"_s.arg(column), { idOrcamento });
    }

    // Initialised before the constructor body, which already inserts through it.
    testing_support::TestDatabase m_database { testing_support::fullSchemaTemplate() };
    common::AuditStamp m_stamp { QDate(2024, 3, 15), QTime(14, 5), u"demo"_s };
    qint64 m_empresa = 0;
    qint64 m_other = 0;
};

} // namespace quotation_testing
