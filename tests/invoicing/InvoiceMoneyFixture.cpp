/*
 * Writes the rows the invoice's money tests start from and reads back the quantities and counts
 * they check. The keys returned by the writers link the rows: a customer's key goes into an order,
 * the order's into its lines, and a product, a warehouse and a line go into an invoice item. The
 * rows go straight into the tables, so a test sets up related figures, such as stock or delivered
 * quantities, by itself. Orders, lines, invoices and their items start out live, and where a
 * writer takes extra columns these replace its defaults.
 */
#include "InvoiceMoneyFixture.h"

#include "FullSchema.h"
#include "SchemaFixture.h"

#include <algorithm>

namespace invoice_money {

using namespace Qt::StringLiterals;

namespace {

// The defaults with the test's own values, which replace a default of the same column.
platform::ColumnValues joined(platform::ColumnValues values, const platform::ColumnValues& more)
{
    // A column already present gets the new value in place, since an INSERT that names a column
    // twice is refused. Given EXCLUIDO false and more with EXCLUIDO true, one EXCLUIDO remains,
    // set to true. A column repeated within more keeps its last value.
    for (const auto& [column, value] : more) {
        const auto same = std::find_if(values.begin(), values.end(), [&](const auto& pair) { return pair.first == column; });
        if (same != values.end())
            same->second = value;
        else
            values.emplace_back(column, value);
    }
    return values;
}

} // namespace

// Gives a Decimal to calculate and compare with; the column values in the rows below go through
// schema_fixture::dec instead.
platform::Decimal dec(const char* text)
{
    return schema_fixture::decimal(text);
}

// The database sits in a base class of its own, listed before InvoiceMoneyData, because bases are
// built in that order and before members: it must exist when InvoiceMoneyData takes its reference.
FullSchemaDatabase::FullSchemaDatabase()
    : m_database(testing_support::fullSchemaTemplate())
{
}

// A fixed day, time and user, so what the tests store does not depend on the clock.
common::AuditStamp InvoiceMoneyData::stamp()
{
    return { QDate(2024, 3, 15), QTime(10, 0), u"faturista"_s };
}

finance::TitleAuthor InvoiceMoneyData::author(qint64 company)
{
    return { company, stamp() };
}

// No address is written with the name, which is why the item window's tests pass over the header's
// message about it.
qint64 InvoiceMoneyData::customer(const QString& name)
{
    return db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, { { u"RazaoSocial"_s, name } });
}

qint64 InvoiceMoneyData::product(const QString& code)
{
    return db().insert(u"ITEM"_s, u"ID_ITEM"_s,
        { { u"COD_EXT_ITEM"_s, code }, { u"DESCRI_EXT_ITEM"_s, u"Produto "_s + code }, { u"EXCLUIDO"_s, false } });
}

qint64 InvoiceMoneyData::warehouse(const QString& name)
{
    return db().insert(u"ESTOQUE_DEPOSITOS"_s, u"ID_ESTOQUE_DEPOSITO"_s, { { u"Nome_Deposito"_s, name }, { u"EXCLUIDO"_s, false } });
}

qint64 InvoiceMoneyData::order(qint64 customerId, qint64 company)
{
    return db().insert(u"PEDIDO_VENDA"_s, u"ID_PEDIDO_VENDA"_s,
        { { u"ID_EMPRESA"_s, company }, { u"ID_ENTIDADE"_s, customerId }, { u"CANCELADO"_s, false }, { u"ENCERRADO"_s, false },
            { u"EXCLUIDO"_s, false } });
}

// The three quantities are stored as given, without a check against each other, so a line can be
// set up as partly or over-delivered. Passing "10" and "4" makes a line of 10 with 4 delivered.
qint64 InvoiceMoneyData::orderLine(qint64 orderId, int numItem, const char* quantidade, const char* entregue, const char* baixado,
    const platform::ColumnValues& more)
{
    return db().insert(u"PEDIDO_VENDA_ITENS"_s, u"ID_PEDIDO_VENDA_ITEM"_s,
        joined({ { u"ID_PEDIDO_VENDA"_s, orderId }, { u"NUM_ITEM"_s, numItem }, { u"Quantidade"_s, schema_fixture::dec(quantidade) },
                   { u"Quantidade_Entregue"_s, schema_fixture::dec(entregue) },
                   { u"Baixado_Manualmente"_s, schema_fixture::dec(baixado) }, { u"EXCLUIDO"_s, false } },
            more));
}

qint64 InvoiceMoneyData::invoice(qint64 number, const platform::ColumnValues& more, qint64 company)
{
    return db().insert(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s,
        joined({ { u"ID_EMPRESA"_s, company }, { u"NUMERO_NFe"_s, number }, { u"EXCLUIDO"_s, false }, { u"CANCELADA"_s, false },
                   { u"DEVOLUCAO"_s, false } },
            more));
}

// Only the item's row is written: neither the line's delivered quantity nor the warehouse's
// balance moves. Without an order line the column is given 0, not NULL.
qint64 InvoiceMoneyData::invoiceItem(qint64 invoiceId, qint64 productId, const char* quantidade, qint64 deposito, qint64 line,
    const platform::ColumnValues& more)
{
    return db().insert(u"NOTA_FISCAL_SAIDA_ITENS"_s, u"ID_NOTA_FISCAL_SAIDA_ITEM"_s,
        joined({ { u"ID_NOTA_FISCAL_SAIDA"_s, invoiceId }, { u"ID_ITEM"_s, productId },
                   { u"QUANTIDADE"_s, schema_fixture::dec(quantidade) }, { u"ID_ESTOQUE_DEPOSITO"_s, deposito },
                   { u"ID_PEDIDO_VENDA_ITEM"_s, line }, { u"EXCLUIDO"_s, false } },
            more));
}

qint64 InvoiceMoneyData::paymentTerms(int parcelas, const char* taxa, int fator, int incremental)
{
    return db().insert(u"FORMA_PGTO"_s, u"ID_FORMA_PGTO"_s,
        { { u"Descricao"_s, u"%1x"_s.arg(parcelas) }, { u"Parcelas"_s, parcelas }, { u"Taxa"_s, schema_fixture::dec(taxa) },
            { u"Fator"_s, fator }, { u"Incremental"_s, incremental }, { u"EXCLUIDO"_s, false } });
}

// The count comes first because the key is fixed by the caller and a second row under it would
// clash. The text is then read back, as a row already there may word it differently from the "3 -
// Regime" written for code 3.
QString InvoiceMoneyData::regime(qint64 idCrt)
{
    if (count(QStringLiteral("CRT"), QStringLiteral("ID_CRT = ?"), { idCrt }) == 0)
        db().execute(QStringLiteral("INSERT INTO CRT (ID_CRT, Descricao) VALUES (?, ?)"), { idCrt, QStringLiteral("%1 - Regime").arg(idCrt) });
    return db().scalar(QStringLiteral("SELECT Descricao FROM CRT WHERE ID_CRT = ?"), { idCrt }).toString();
}

// Inserts each time, so call it once per warehouse and product; stock() reads a single row of the
// pair. No movement is written, so movementCount stays as it was.
void InvoiceMoneyData::setStock(qint64 deposito, qint64 productId, const char* quantidade)
{
    db().insert(u"ESTOQUE_DEPOSITOS_PROD"_s, u"ID_ESTOQUE_DEPOSITO_PROD"_s,
        { { u"ID_ESTOQUE_DEPOSITO"_s, deposito }, { u"ID_ITEM"_s, productId }, { u"QUANTIDADE"_s, schema_fixture::dec(quantidade) },
            { u"EXCLUIDO"_s, false } });
}

std::pair<qint64, qint64> InvoiceMoneyData::mapProvisionAccounts(qint64 company, qint64 customerId)
{
    std::pair<qint64, qint64> accounts;
    // The first pass makes account 1.1 with Credito set, returned as first; the second makes 1.2
    // with Debito set, returned as second.
    for (const bool credit : { true, false }) {
        const qint64 account = db().insert(u"PLANO_DE_CONTAS"_s, u"ID_PLANO_DE_CONTA"_s,
            { { u"ID_EMPRESA"_s, company }, { u"Conta_Contabil"_s, credit ? u"1.1"_s : u"1.2"_s },
                { u"DESCRICAO"_s, credit ? u"Clientes C"_s : u"Clientes D"_s }, { u"EXCLUIDO"_s, false } });
        // Follows the account's insert because the mapping row carries its key.
        db().insert(u"PLANO_DE_CONTAS_MAPA"_s, u"ID_MAPA_CONTAS"_s,
            { { u"ID_EMPRESA"_s, company }, { u"ID_ENTIDADE"_s, customerId }, { u"ID_PLANO_DE_CONTA"_s, account },
                { u"Fornecedor"_s, false }, { u"Cliente"_s, true }, { u"Provisao"_s, true }, { u"Baixa"_s, false },
                { u"Desconto"_s, false }, { u"Acrescimento"_s, false }, { u"EXCLUIDO"_s, false }, { u"Credito"_s, credit }, { u"Debito"_s, !credit } });
        (credit ? accounts.first : accounts.second) = account;
    }
    return accounts;
}

// Zero also stands for a line that does not exist, so a wrong key looks like nothing delivered.
platform::Decimal InvoiceMoneyData::delivered(qint64 lineId)
{
    const auto row = db().selectOne(u"SELECT Quantidade_Entregue FROM PEDIDO_VENDA_ITENS WHERE ID_PEDIDO_VENDA_ITEM = ?"_s, { lineId });
    return row ? row->decimal(u"Quantidade_Entregue"_s) : platform::Decimal();
}

platform::Decimal InvoiceMoneyData::stock(qint64 deposito, qint64 productId)
{
    const auto row = db().selectOne(u"SELECT QUANTIDADE FROM ESTOQUE_DEPOSITOS_PROD WHERE ID_ESTOQUE_DEPOSITO = ? AND ID_ITEM = ?"_s,
        { deposito, productId });
    return row ? row->decimal(u"QUANTIDADE"_s) : platform::Decimal();
}

qint64 InvoiceMoneyData::movementCount(qint64 deposito, qint64 productId)
{
    return count(u"ESTOQUE_MOVIMENTOS"_s, u"ID_ESTOQUE_DEPOSITO = ? AND ID_ITEM = ?"_s, { deposito, productId });
}

// The table and the condition become part of the SQL, with the values bound through params; the
// condition comes without its WHERE. Left empty, every row counts, those marked EXCLUIDO too.
qint64 InvoiceMoneyData::count(const QString& table, const QString& where, const QVariantList& params)
{
    return db().scalar(u"SELECT COUNT(*) FROM "_s + table + (where.isEmpty() ? QString() : u" WHERE "_s + where), params).toLongLong();
}

} // namespace invoice_money
