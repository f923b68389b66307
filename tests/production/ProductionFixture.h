/*
 * Gives the production tests a fresh database and short helpers that insert the rows they start
 * from. The helpers build on one another by key: a partner is needed for a sales order, an order
 * for its items, an item for routings, bill lines and balances. They write straight to the tables,
 * so a test can set up a state without going through the functions it checks. The reading helpers
 * then fetch balances and row counts for comparison.
 */
#pragma once

#include "FullSchema.h"
#include "TestDatabase.h"

#include "common/AuditStamp.h"
#include "common/StockPosting.h"
#include "platform/data/Database.h"
#include "platform/text/Decimal.h"

#include <gtest/gtest.h>

#include <ostream>

namespace platform {
// Failure messages show amounts as text (defined with the schema tests).
void PrintTo(const Decimal& value, std::ostream* out);
} // namespace platform

namespace production_test {

using namespace Qt::StringLiterals;

// Takes the amount as text with a decimal point, so 0.3333 never passes through a binary double.
// The text must be a valid number, since the result is dereferenced at once.
inline platform::Decimal dec(const char* text)
{
    return *platform::Decimal::fromSql(QString::fromLatin1(text));
}

// A throwaway database with the whole schema (and its live "Principal" deposit), and the rows
// the planning, order and posting tests build on.
class ProductionFixture : public ::testing::Test {
protected:
    platform::Database& db() { return m_database.db(); }
    // For tests that need a second connection to the same database or must wait until one is
    // blocked on a lock.
    testing_support::TestDatabase& database() { return m_database; }

    // Fixed, so tests can expect the user name ANA in the audit columns.
    const common::AuditStamp stamp { QDate(2026, 3, 2), QTime(10, 30), u"ANA"_s };

    // Returns the new row's key, which the other helpers and the tests use to link further rows.
    qint64 add(const QString& table, const QString& key, const platform::ColumnValues& values)
    {
        return db().insert(table, key, values);
    }

    qint64 addItem(const QString& description)
    {
        // The internal code is the first ten characters of the description, so descriptions that
        // start alike get the same code.
        return add(u"ITEM"_s, u"ID_ITEM"_s, { { u"COD_INT_ITEM"_s, description.left(10) }, { u"DESCRI_EXT_ITEM"_s, description } });
    }

    qint64 addPartner(const QString& name, bool employee = false)
    {
        return add(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, { { u"RazaoSocial"_s, name }, { u"Tipo_Funcionario"_s, employee } });
    }

    qint64 addSalesOrder(qint64 customer, qint64 company = 1)
    {
        return add(u"PEDIDO_VENDA"_s, u"ID_PEDIDO_VENDA"_s, { { u"ID_EMPRESA"_s, company }, { u"ID_ENTIDADE"_s, customer } });
    }

    qint64 addSalesOrderItem(qint64 order, int line, qint64 item, const char* quantity, const QDate& prazo = {}, bool hidden = false)
    {
        platform::ColumnValues values { { u"ID_PEDIDO_VENDA"_s, order }, { u"NUM_ITEM"_s, line }, { u"ID_ITEM"_s, item },
            { u"Quantidade"_s, QVariant::fromValue(dec(quantity)) }, { u"Ocultar_PCP"_s, hidden } };
        // A default QDate is invalid; the column is then left out, which gives an item without a
        // delivery date.
        if (prazo.isValid())
            values.emplace_back(u"Prazo_Entrega"_s, prazo);
        return add(u"PEDIDO_VENDA_ITENS"_s, u"ID_PEDIDO_VENDA_ITEM"_s, values);
    }

    // Builds the customer, order and order item that the line refers to, then inserts the line
    // directly. Unlike planSalesOrderItem, it does not set Adicionado_PCP or ID_PCP on the order
    // item.
    qint64 addPlanningLine(qint64 item, const char* quantity)
    {
        const qint64 orderItem = addSalesOrderItem(addSalesOrder(addPartner(u"Cliente"_s)), 1, item, quantity);
        return add(u"PCP"_s, u"ID_PCP"_s,
            { { u"ID_PEDIDO_VENDA_ITEM"_s, orderItem }, { u"ID_ITEM"_s, item }, { u"Quantidade"_s, QVariant::fromValue(dec(quantity)) } });
    }

    // The one quantity fills both Quantidade and Quantidade_OP, so the two start out equal.
    qint64 addOrder(qint64 item, const char* quantidadeOp, const QDate& prazo = QDate(2026, 4, 1), const QString& idsPcp = u"0"_s)
    {
        return add(u"ORDEM_PRODUCAO"_s, u"ID_OP"_s,
            { { u"ID_ITEM"_s, item }, { u"Quantidade"_s, QVariant::fromValue(dec(quantidadeOp)) },
                { u"Quantidade_OP"_s, QVariant::fromValue(dec(quantidadeOp)) }, { u"Prazo_Entrega"_s, prazo },
                { u"IDs_PCP_Consulta"_s, idsPcp } });
    }

    qint64 addRouting(qint64 item, const QString& name)
    {
        return add(u"ITEM_ROTEIROS"_s, u"ID_ITEM_ROTEIRO"_s, { { u"ID_ITEM"_s, item }, { u"Roteiro_Nome"_s, name } });
    }

    // Marks just the new step; a step already flagged as last stays so until the test updates it.
    qint64 addStep(qint64 routing, const QString& sequence, bool last, qint64 operation = 0)
    {
        return add(u"ITEM_ROTEIROS_OPERACOES"_s, u"ID_ITEM_ROTEIRO_OPERACAO"_s,
            { { u"ID_ITEM_ROTEIRO"_s, routing }, { u"Sequencia"_s, sequence }, { u"Ultima_Etapa"_s, last },
                { u"ID_OPERACOES"_s, operation } });
    }

    // The quantity is per unit of the parent: with "0.5", approving 95 parents uses 47.5 of the
    // component.
    void addBomLine(qint64 parent, qint64 component, const char* perUnit)
    {
        add(u"ITEM_ESTRUTURA"_s, u"ID_ITEM_ESTRUTURA"_s,
            { { u"ID_ITEM"_s, parent }, { u"ID_ITEM_PRODUTO"_s, component }, { u"Quantidade"_s, QVariant::fromValue(dec(perUnit)) } });
    }

    qint64 principal() { return common::RETORNA_ID_DEPOSITO_PRINCIPAL(db()); }

    // Inserts a balance row, so call it once per item; to change an existing balance, update the
    // row instead.
    void setBalance(qint64 item, const char* quantity)
    {
        add(u"ESTOQUE_DEPOSITOS_PROD"_s, u"ID_ESTOQUE_DEPOSITO_PROD"_s,
            { { u"ID_ESTOQUE_DEPOSITO"_s, principal() }, { u"ID_ITEM"_s, item }, { u"QUANTIDADE"_s, QVariant::fromValue(dec(quantity)) } });
    }

    platform::Decimal balance(qint64 item) { return common::RETORNA_SALDO_ESTOQUE_ITEM(db(), item, 0); }

    qint64 count(const QString& sql, const QVariantList& params = {}) { return db().scalar(sql, params).toLongLong(); }

    // Counts reversals as well as the original movements, so a delete that moves stock raises this
    // number and does not lower it.
    qint64 movements() { return count(u"SELECT COUNT(*) FROM ESTOQUE_MOVIMENTOS"_s); }

private:
    // GoogleTest builds a new fixture object for each test, so each one gets its own database and
    // no rows carry over.
    testing_support::TestDatabase m_database { testing_support::fullSchemaTemplate() };
};

} // namespace production_test
