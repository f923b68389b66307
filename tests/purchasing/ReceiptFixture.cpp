/*
 * Fills a test database with the rows a supplier receipt needs and reads back what the purchasing
 * routines left there. Master data, stock balances and purchase orders are inserted directly,
 * while invoices and their lines go through the purchasing save routines, so those rows are the
 * ones the routines themselves write. Keys returned by one helper feed the next: supplier into
 * invoice, invoice and product into line, order into orderLine. The helpers share one database
 * connection, and readers such as stock, movements and received query it anew on each call.
 */
#include "ReceiptFixture.h"

#include "FullSchema.h"

namespace receipt_fixture {

using namespace Qt::StringLiterals;

// The parsed result is unwrapped with no fallback, so pass only literals that fromSql can read.
platform::Decimal dec(const char* text)
{
    return platform::Decimal::fromSql(QString::fromLatin1(text)).value();
}

QVariant decValue(const char* text)
{
    return QVariant::fromValue(dec(text));
}

// ReceiptTest lists this struct before ReceiptData among its bases, so the database is already
// built when its connection is handed to ReceiptData. Swapping those bases would pass on a member
// not yet constructed.
FullSchemaDatabase::FullSchemaDatabase()
    : m_database(testing_support::fullSchemaTemplate())
{
}

// The moment and user are fixed, so what a routine derives from its author does not vary with the
// day the test runs.
purchasing::ReceiptAuthor ReceiptData::author(qint64 company)
{
    return { company, { QDate(2024, 3, 15), QTime(10, 0), u"recebedor"_s } };
}

qint64 ReceiptData::supplier(const QString& name, const QString& cnpj)
{
    return db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s,
        { { u"RazaoSocial"_s, name }, { u"CNPJ"_s, cnpj }, { u"Tipo_Fornecedor"_s, true }, { u"EXCLUIDO"_s, false } });
}

qint64 ReceiptData::product(const QString& code, qint64 idNcm, qint64 idUnidade)
{
    // A purchase item, as the receipt's product lists offer.
    qint64 purpose = db().scalar(u"SELECT ID_FINALIDADE_PROD FROM FINALIDADE_PRODUTO WHERE Finalidade_Produto = ?"_s, { u"COMPRA"_s })
                         .toLongLong();
    // A lookup that finds nothing converts to 0, which means the purpose must be created. With
    // products A and B, the first call inserts the COMPRA row and the second reuses its key.
    if (purpose == 0)
        purpose = db().insert(u"FINALIDADE_PRODUTO"_s, u"ID_FINALIDADE_PROD"_s,
            { { u"Finalidade_Produto"_s, u"COMPRA"_s }, { u"EXCLUIDO"_s, false } });
    // The other texts derive from the code: P-1 gives "Produto P-1", "Interno P-1" and the
    // internal code "I-P-1".
    return db().insert(u"ITEM"_s, u"ID_ITEM"_s,
        { { u"ID_FINALIDADE_PROD"_s, purpose }, { u"COD_EXT_ITEM"_s, code }, { u"DESCRI_EXT_ITEM"_s, u"Produto "_s + code }, { u"DESCRI_INT_ITEM"_s, u"Interno "_s + code },
            { u"COD_INT_ITEM"_s, u"I-"_s + code }, { u"ID_NCM"_s, idNcm }, { u"ID_Unidade"_s, idUnidade }, { u"EXCLUIDO"_s, false } });
}

qint64 ReceiptData::warehouse(const QString& name)
{
    return db().insert(u"ESTOQUE_DEPOSITOS"_s, u"ID_ESTOQUE_DEPOSITO"_s, { { u"Nome_Deposito"_s, name }, { u"EXCLUIDO"_s, false } });
}

qint64 ReceiptData::cfop(const QString& code, bool geraReceita)
{
    return db().insert(u"CFOP"_s, u"ID_CFOP"_s, { { u"CFOP"_s, code }, { u"Gera_Receita"_s, geraReceita }, { u"EXCLUIDO"_s, false } });
}

// The description is built from the instalment count, so 3 gives "3x".
qint64 ReceiptData::paymentTerms(int parcelas, const char* taxa, int fator, int incremental)
{
    return db().insert(u"FORMA_PGTO"_s, u"ID_FORMA_PGTO"_s,
        { { u"Descricao"_s, u"%1x"_s.arg(parcelas) }, { u"Parcelas"_s, parcelas }, { u"Taxa"_s, decValue(taxa) }, { u"Fator"_s, fator },
            { u"Incremental"_s, incremental }, { u"EXCLUIDO"_s, false } });
}

// Inserts a balance without looking for an existing one, so call it once for each warehouse and
// product; stock reads a single row.
void ReceiptData::setStock(qint64 deposito, qint64 productId, const char* quantidade)
{
    db().insert(u"ESTOQUE_DEPOSITOS_PROD"_s, u"ID_ESTOQUE_DEPOSITO_PROD"_s,
        { { u"ID_ESTOQUE_DEPOSITO"_s, deposito }, { u"ID_ITEM"_s, productId }, { u"QUANTIDADE"_s, decValue(quantidade) },
            { u"EXCLUIDO"_s, false } });
}

// A missing row yields a default Decimal; use hasBalanceRow where a test must tell no balance row
// from a stored zero.
platform::Decimal ReceiptData::stock(qint64 deposito, qint64 productId)
{
    const auto row = db().selectOne(u"SELECT QUANTIDADE FROM ESTOQUE_DEPOSITOS_PROD WHERE ID_ESTOQUE_DEPOSITO = ? AND ID_ITEM = ?"_s,
        { deposito, productId });
    return row ? row->decimal(u"QUANTIDADE"_s) : platform::Decimal();
}

bool ReceiptData::hasBalanceRow(qint64 deposito, qint64 productId)
{
    return count(u"ESTOQUE_DEPOSITOS_PROD"_s, u"ID_ESTOQUE_DEPOSITO = ? AND ID_ITEM = ?"_s, { deposito, productId }) > 0;
}

QStringList ReceiptData::movements(qint64 deposito, qint64 productId)
{
    QStringList rows;
    platform::Query q = db().select(u"SELECT QUANTIDADE_ORIGINAL, QUANTIDADE_ALTERADA, ID_NOTA_FISCAL_ENTRADA, NUM_NFe_Entrada "
                                    u"FROM ESTOQUE_MOVIMENTOS WHERE ID_ESTOQUE_DEPOSITO = ? AND ID_ITEM = ? "
                                    u"ORDER BY ID_ESTOQUE_MOVIMENTO"_s,
        { deposito, productId });
    // Both quantities are rounded to whole numbers, so a fractional change may not show here. A
    // move from 5 to 8 by invoice 12 with number 512 reads "5->8 #12/512".
    while (q.next())
        rows << u"%1->%2 #%3/%4"_s.arg(q.decimal(u"QUANTIDADE_ORIGINAL"_s).rounded(0).toSql(),
            q.decimal(u"QUANTIDADE_ALTERADA"_s).rounded(0).toSql())
                    .arg(q.int64(u"ID_NOTA_FISCAL_ENTRADA"_s))
                    .arg(q.int64(u"NUM_NFe_Entrada"_s));
    return rows;
}

// An empty condition counts the whole table, rows flagged EXCLUIDO included. Table and condition
// become part of the SQL text; values belong in params, in the order of their question marks.
qint64 ReceiptData::count(const QString& table, const QString& where, const QVariantList& params)
{
    return db().scalar(u"SELECT COUNT(*) FROM "_s + table + (where.isEmpty() ? QString() : u" WHERE "_s + where), params).toLongLong();
}

qint64 ReceiptData::order(qint64 company, bool excluido)
{
    return db().insert(u"COMPRAS_PEDIDO"_s, u"ID_PEDIDO_COMPRA"_s, { { u"ID_EMPRESA"_s, company }, { u"EXCLUIDO"_s, excluido } });
}

// The unit price is always 10 and the subtotal is stored as given, not calculated. Keep them
// consistent: quantity 2 goes with 20, quantity 3 with 30.
qint64 ReceiptData::orderLine(qint64 orderId, int numItem, qint64 productId, const char* quantidade, const char* subTotal,
    bool recebido, bool excluido)
{
    return db().insert(u"COMPRAS_PEDIDO_ITENS"_s, u"ID_PEDIDO_COMPRA_ITEM"_s,
        { { u"ID_PEDIDO_COMPRA"_s, orderId }, { u"NUM_ITEM"_s, numItem }, { u"ID_ITEM"_s, productId },
            { u"Quantidade"_s, decValue(quantidade) }, { u"Valor_Unitario"_s, decValue("10") }, { u"IPI"_s, decValue("5") },
            { u"ICMS"_s, decValue("18") }, { u"SubTotal"_s, decValue(subTotal) }, { u"RECEBIDO"_s, recebido },
            { u"EXCLUIDO"_s, excluido } });
}

// The key must belong to a stored order line, because the row is read without checking that one
// was found.
bool ReceiptData::received(qint64 orderLine)
{
    return db().selectOne(u"SELECT RECEBIDO FROM COMPRAS_PEDIDO_ITENS WHERE ID_PEDIDO_COMPRA_ITEM = ?"_s, { orderLine })
        ->flag(u"RECEBIDO"_s);
}

purchasing::ReceiptHeaderInput ReceiptData::headerInput(qint64 supplierId, const QString& numero, const QString& emissao)
{
    purchasing::ReceiptHeaderInput input;
    input.choice.idEntidade = supplierId;
    input.texts.numero = numero;
    input.texts.dataEmissao = emissao;
    return input;
}

qint64 ReceiptData::invoice(qint64 supplierId, const QString& numero, qint64 company, const QString& emissao)
{
    return purchasing::SALVAR_RECEBIMENTO_NOTA(db(), author(company), headerInput(supplierId, numero, emissao));
}

// A lineId of 0 skips the lookup and leaves the loaded part at its default, as for a new line.
// Lookup and author both use kCompany, so this helper suits invoices of that company only.
qint64 ReceiptData::line(qint64 invoiceId, qint64 productId, const QString& quantidade, qint64 deposito, qint64 lineId,
    const QString& valorUnitario, qint64 idCfop)
{
    purchasing::ReceiptLineInput input;
    input.idLinha = lineId;
    input.idNotaFiscalEntrada = invoiceId;
    input.choice.idItem = productId;
    input.choice.idDeposito = deposito;
    input.choice.idCfop = idCfop;
    input.texts.quantidade = quantidade;
    input.texts.valorUnitario = valorUnitario;
    // A stored line is saved back with what its frame loaded of it, as stored now.
    if (const auto stored = lineId > 0 ? purchasing::loadReceiptLine(db(), kCompany, lineId) : std::nullopt)
        input.loaded = stored->loaded;
    return purchasing::SALVAR_RECEBIMENTO_NOTA_ITEM(db(), author(), input);
}

std::optional<platform::Row> ReceiptData::header(qint64 invoiceId)
{
    return db().selectOne(u"SELECT * FROM NOTA_FISCAL_ENTRADA WHERE ID_NOTA_FISCAL_ENTRADA = ?"_s, { invoiceId });
}

} // namespace receipt_fixture

namespace receipt_fixture {

std::vector<purchasing::OpenOrderLine> ReceiptData::asListed(const std::vector<qint64>& orderLines, qint64 company)
{
    std::vector<purchasing::OpenOrderLine> lines;
    for (const qint64 id : orderLines) {
        const qint64 orderId
            = m_db.scalar(QStringLiteral("SELECT ID_PEDIDO_COMPRA FROM COMPRAS_PEDIDO_ITENS WHERE ID_PEDIDO_COMPRA_ITEM = ?"), {id}).toLongLong();
        purchasing::OpenOrderLine listed;
        // The key is set before the search, so a line that is not among the order's open ones
        // keeps it and nothing else. A match replaces the whole entry. Either way one entry is
        // added per key, keeping the result in the caller's order and length.
        listed.id = id;
        for (const purchasing::OpenOrderLine& open : purchasing::openOrderLines(m_db, company, orderId))
            if (open.id == id)
                listed = open;
        lines.push_back(listed);
    }
    return lines;
}

} // namespace receipt_fixture
