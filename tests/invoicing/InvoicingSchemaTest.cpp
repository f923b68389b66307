/*
 * Tests what the invoicing tables and list views guarantee by themselves, with rows inserted
 * straight into a full-schema database and no screen or store code in between. Small helpers add
 * an invoice header and its items, and each test then reads the rows back or expects the database
 * layer to throw DatabaseError. The rules covered are number uniqueness, column defaults,
 * byte-exact storage of the XML, references between invoices, items and import rows, and the
 * columns of the two list views. Rows must be created parent first, invoice before item before
 * declaration, because the schema refuses orphans.
 */
#include "SchemaFixture.h"
#include "FullSchema.h"
#include "TestDatabase.h"

#include "platform/data/DatabaseError.h"

#include <gtest/gtest.h>

#include <QHash>

using namespace Qt::StringLiterals;
using platform::DatabaseError;
using schema_fixture::dec;
using schema_fixture::decimal;

namespace {

// GoogleTest builds a new fixture for each test, so each one starts from its own database made
// from the template. The tests rely on this: two of them store number 7 for company 1, which the
// uniqueness rule would refuse in a shared database.
class InvoicingSchemaTest : public ::testing::Test {
protected:

    platform::Database& db() { return m_database.db(); }

    // Returns the new row's key. The number is a QVariant so that a null one can be stored as a
    // header without number. Extra columns are appended after company and number, so they must not
    // name those two again.
    qint64 invoice(qint64 company, const QVariant& number, const platform::ColumnValues& more = {})
    {
        platform::ColumnValues values {{u"ID_EMPRESA"_s, company}, {u"NUMERO_NFe"_s, number}};
        values.insert(values.end(), more.begin(), more.end());
        return db().insert(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, values);
    }

    // With no extra columns only the parent invoice is written, and everything else is left to the
    // schema, which is what the defaults test needs.
    qint64 item(qint64 invoiceId, const platform::ColumnValues& more = {})
    {
        platform::ColumnValues values {{u"ID_NOTA_FISCAL_SAIDA"_s, invoiceId}};
        values.insert(values.end(), more.begin(), more.end());
        return db().insert(u"NOTA_FISCAL_SAIDA_ITENS"_s, u"ID_NOTA_FISCAL_SAIDA_ITEM"_s, values);
    }

    testing_support::TestDatabase m_database {testing_support::fullSchemaTemplate()};
};

TEST_F(InvoicingSchemaTest, InvoiceNumberIsUniqueWithinACompanyOnly)
{
    // Takes number 41 for company 1, the number the first case collides with. No series is given,
    // so this row has the default series 0.
    invoice(1, 41);
    struct Case {
        qint64 company;
        QVariant number;
        bool accepted;
        const char* why;
    };
    // The order matters, because accepted rows stay stored: number 42 of company 1 and number 41
    // of company 2 are the used numbers that the two checks after the loop run into. The header
    // without number appears twice since only the second one shows that nulls do not collide with
    // each other.
    const Case cases[] = {
        {1, 41, false, "same number, same company"},
        {1, 42, true, "next number, same company"},
        {2, 41, true, "same number, another company"},
        {1, QVariant(), true, "a header saved without number"},
        {1, QVariant(), true, "a second header without number"},
    };
    for (const Case& c : cases) {
        bool stored = true;
        try {
            // Series 2 differs from the first row's series 0, so the refusal of 41 in the first
            // case already happens across two series.
            invoice(c.company, c.number, {{u"SERIE"_s, 2}});
        } catch (const DatabaseError&) {
            // Only DatabaseError counts as a refusal; an exception of another type leaves the loop
            // and fails the test.
            stored = false;
        }
        EXPECT_EQ(stored, c.accepted) << c.why;
    }
    // The series plays no part: another series with a used number is refused too.
    EXPECT_THROW(invoice(1, 42, {{u"SERIE"_s, 7}}), DatabaseError);
    // A second workstation is refused the same way.
    EXPECT_THROW(m_database.openAnother()->insert(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s,
                     {{u"ID_EMPRESA"_s, 2}, {u"NUMERO_NFe"_s, 41}}),
        DatabaseError);
}

// Rows are added without the flags and amounts the screens never write; readers rely on
// these defaults.
TEST_F(InvoicingSchemaTest, NewRowsTakeTheDefaultsTheReadersRelyOn)
{
    // Chooses how a column is read and compared. Flag, Id and Amount must also be non-null, while
    // Null means the column has no default at all.
    enum class Kind { Flag, Id, Amount, Null };
    struct Expected {
        // The key is the name of the table's primary key column, used in the WHERE clause. The
        // value is text whatever the kind, converted when compared and ignored for Null.
        const char* table;
        const char* key;
        const char* column;
        Kind kind;
        const char* value;
    };
    // One row per table, parents first, each with little more than its references, so that the
    // columns checked below can only hold what the schema put there.
    const qint64 invoiceId = invoice(1, 1);
    const qint64 itemId = item(invoiceId);
    const qint64 declarationId = db().insert(u"NOTA_FISCAL_SAIDA_ITENS_DI"_s, u"ID_NOTA_FISCAL_SAIDA_ITEM_DI"_s,
        {{u"ID_NOTA_FISCAL_SAIDA_ITEM"_s, itemId}, {u"ID_NOTA_FISCAL_SAIDA"_s, invoiceId}});
    // The addition refers to the item and the invoice and names no declaration, and the row is
    // still accepted.
    const qint64 additionId = db().insert(u"NOTA_FISCAL_SAIDA_ITENS_DI_ADICAO"_s, u"ID_NOTA_FISCAL_SAIDA_ITEM_DI_AD"_s,
        {{u"ID_NOTA_FISCAL_SAIDA_ITEM"_s, itemId}, {u"ID_NOTA_FISCAL_SAIDA"_s, invoiceId}});
    const qint64 modelId = db().insert(u"NOTA_FISCAL_SAIDA_MODELOS"_s, u"ID_MODELO_NFe"_s, {{u"Nome_Modelo"_s, u"Venda"_s}});
    // A table listed in the expectations needs its entry here. A missing one would give key 0, and
    // the lookup would then find no row.
    const QHash<QString, qint64> keys {{u"NOTA_FISCAL_SAIDA"_s, invoiceId}, {u"NOTA_FISCAL_SAIDA_ITENS"_s, itemId},
        {u"NOTA_FISCAL_SAIDA_ITENS_DI"_s, declarationId}, {u"NOTA_FISCAL_SAIDA_ITENS_DI_ADICAO"_s, additionId},
        {u"NOTA_FISCAL_SAIDA_MODELOS"_s, modelId}};

    // IND_TOT_FAZ_PARTE is the one flag here that starts as true; the other flags start as false.
    const Expected expected[] = {
        {"NOTA_FISCAL_SAIDA", "ID_NOTA_FISCAL_SAIDA", "EXCLUIDO", Kind::Flag, "0"},
        {"NOTA_FISCAL_SAIDA", "ID_NOTA_FISCAL_SAIDA", "CANCELADA", Kind::Flag, "0"},
        {"NOTA_FISCAL_SAIDA", "ID_NOTA_FISCAL_SAIDA", "DEVOLUCAO", Kind::Flag, "0"},
        {"NOTA_FISCAL_SAIDA", "ID_NOTA_FISCAL_SAIDA", "SERIE", Kind::Id, "0"},
        {"NOTA_FISCAL_SAIDA", "ID_NOTA_FISCAL_SAIDA", "ID_ENTIDADE_CLIENTE", Kind::Id, "0"},
        {"NOTA_FISCAL_SAIDA", "ID_NOTA_FISCAL_SAIDA", "ID_MODELO_NFe", Kind::Id, "0"},
        {"NOTA_FISCAL_SAIDA", "ID_NOTA_FISCAL_SAIDA", "TT_VALOR_IPI_DEVOL", Kind::Amount, "0"},
        {"NOTA_FISCAL_SAIDA", "ID_NOTA_FISCAL_SAIDA", "TT_VALOR_FATURA", Kind::Amount, "0"},
        {"NOTA_FISCAL_SAIDA", "ID_NOTA_FISCAL_SAIDA", "TT_VALOR_TROCO", Kind::Amount, "0"},
        {"NOTA_FISCAL_SAIDA", "ID_NOTA_FISCAL_SAIDA", "DATA_SAIDA", Kind::Null, ""},
        {"NOTA_FISCAL_SAIDA", "ID_NOTA_FISCAL_SAIDA", "ChaveXML", Kind::Null, ""},
        {"NOTA_FISCAL_SAIDA_ITENS", "ID_NOTA_FISCAL_SAIDA_ITEM", "EXCLUIDO", Kind::Flag, "0"},
        {"NOTA_FISCAL_SAIDA_ITENS", "ID_NOTA_FISCAL_SAIDA_ITEM", "IND_TOT_FAZ_PARTE", Kind::Flag, "1"},
        {"NOTA_FISCAL_SAIDA_ITENS", "ID_NOTA_FISCAL_SAIDA_ITEM", "Destinada_Industrialicacao", Kind::Flag, "0"},
        {"NOTA_FISCAL_SAIDA_ITENS", "ID_NOTA_FISCAL_SAIDA_ITEM", "ID_PEDIDO_VENDA_ITEM", Kind::Id, "0"},
        {"NOTA_FISCAL_SAIDA_ITENS", "ID_NOTA_FISCAL_SAIDA_ITEM", "ID_ESTOQUE_DEPOSITO", Kind::Id, "0"},
        {"NOTA_FISCAL_SAIDA_ITENS", "ID_NOTA_FISCAL_SAIDA_ITEM", "NUM_ITEM", Kind::Null, ""},
        {"NOTA_FISCAL_SAIDA_ITENS", "ID_NOTA_FISCAL_SAIDA_ITEM", "VALOR_BC_ICMS_UF_DEST", Kind::Amount, "0"},
        {"NOTA_FISCAL_SAIDA_ITENS", "ID_NOTA_FISCAL_SAIDA_ITEM", "QUANT_UNID_IPI", Kind::Amount, "0"},
        {"NOTA_FISCAL_SAIDA_ITENS", "ID_NOTA_FISCAL_SAIDA_ITEM", "VALOR_CONFINS_ST", Kind::Amount, "0"},
        {"NOTA_FISCAL_SAIDA_ITENS", "ID_NOTA_FISCAL_SAIDA_ITEM", "Rastreio_Quantidade", Kind::Null, ""},
        {"NOTA_FISCAL_SAIDA_ITENS_DI", "ID_NOTA_FISCAL_SAIDA_ITEM_DI", "EXCLUIDO", Kind::Flag, "0"},
        {"NOTA_FISCAL_SAIDA_ITENS_DI", "ID_NOTA_FISCAL_SAIDA_ITEM_DI", "VALOR_AFRMM", Kind::Amount, "0"},
        {"NOTA_FISCAL_SAIDA_ITENS_DI_ADICAO", "ID_NOTA_FISCAL_SAIDA_ITEM_DI_AD", "EXCLUIDO", Kind::Flag, "0"},
        {"NOTA_FISCAL_SAIDA_ITENS_DI_ADICAO", "ID_NOTA_FISCAL_SAIDA_ITEM_DI_AD", "VALOR_DESCONTO_ADICAO", Kind::Amount, "0"},
        {"NOTA_FISCAL_SAIDA_MODELOS", "ID_MODELO_NFe", "EXCLUIDO", Kind::Flag, "0"},
        {"NOTA_FISCAL_SAIDA_MODELOS", "ID_MODELO_NFe", "PADRAO", Kind::Flag, "0"},
        {"NOTA_FISCAL_SAIDA_MODELOS", "ID_MODELO_NFe", "SERIE", Kind::Id, "0"},
        {"NOTA_FISCAL_SAIDA_MODELOS", "ID_MODELO_NFe", "ID_CFOP_PADRAO", Kind::Id, "0"},
    };
    for (const Expected& e : expected) {
        const QString table = QString::fromLatin1(e.table);
        const QString column = QString::fromLatin1(e.column);
        // Table and column names cannot be bound as parameters, so they are put into the text from
        // the constants above; only the key value is bound.
        const auto row = db().selectOne(u"SELECT %1 FROM %2 WHERE %3 = ?"_s.arg(column, table, QString::fromLatin1(e.key)), {keys.value(table)});
        // Must stop the test here, since the row is dereferenced below.
        ASSERT_TRUE(row) << e.table;
        const std::string where = std::string(e.table) + "." + e.column;
        switch (e.kind) {
        case Kind::Flag:
            // Null is checked apart from the value, so a missing default cannot pass as false or
            // zero through the typed reader.
            EXPECT_FALSE(row->isNull(column)) << where;
            // qstrcmp gives 0 for equal texts, so "1" expects true and "0" expects false.
            EXPECT_EQ(row->flag(column), qstrcmp(e.value, "1") == 0) << where;
            break;
        case Kind::Id:
            EXPECT_FALSE(row->isNull(column)) << where;
            EXPECT_EQ(row->int64(column), QByteArray(e.value).toLongLong()) << where;
            break;
        case Kind::Amount:
            EXPECT_FALSE(row->isNull(column)) << where;
            EXPECT_EQ(row->decimal(column), decimal(e.value)) << where;
            break;
        case Kind::Null:
            EXPECT_TRUE(row->isNull(column)) << where;
            break;
        }
    }
}

TEST_F(InvoicingSchemaTest, AuthorisedXmlKeepsItsExactBytesAndKey)
{
    const qint64 id = invoice(1, 7);
    // The content is chosen to expose any text handling on the way: bytes outside ASCII and a CRLF
    // here, then a zero byte, 0xff, which is never valid in UTF-8, and 200000 more bytes for size.
    QByteArray xml = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc>\xc3\xa7\xc3\xa3o</nfeProc>\r\n");
    // The char overload of append adds the zero as a real byte; a C string would end at it and add
    // nothing.
    xml.append('\0').append(char(0xff)).append(QByteArray(200000, 'x'));
    // The key has 44 digits, far more than a 64-bit integer holds, so it is stored and compared as
    // text.
    const QString key = u"35240112345678000195550010000000071000000070"_s;
    db().update(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, id, {{u"ChaveXML"_s, key}});
    db().writeBlob(u"NOTA_FISCAL_SAIDA"_s, u"Doc_XML"_s, u"ID_NOTA_FISCAL_SAIDA"_s, id, xml);

    // QByteArray equality covers length and content, so a document cut at the zero byte or with
    // its line ending changed would fail.
    EXPECT_EQ(db().readBlob(u"NOTA_FISCAL_SAIDA"_s, u"Doc_XML"_s, u"ID_NOTA_FISCAL_SAIDA"_s, id), xml);
    EXPECT_EQ(db().scalar(u"SELECT ChaveXML FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, {id}).toString(), key);
}

TEST_F(InvoicingSchemaTest, ItemsAndDeclarationsBelongToRowsThatExist)
{
    const qint64 invoiceId = invoice(1, 9);
    const qint64 itemId = item(invoiceId);
    // The database holds a single invoice at this point, so an id 1000 higher belongs to no row.
    EXPECT_THROW(item(invoiceId + 1000), DatabaseError);
    // The invoice given is real and only the item is missing, so the refusal comes from the item
    // reference.
    EXPECT_THROW(db().insert(u"NOTA_FISCAL_SAIDA_ITENS_DI"_s, u"ID_NOTA_FISCAL_SAIDA_ITEM_DI"_s,
                     {{u"ID_NOTA_FISCAL_SAIDA_ITEM"_s, itemId + 1000}, {u"ID_NOTA_FISCAL_SAIDA"_s, invoiceId}}),
        DatabaseError);
    EXPECT_THROW(db().insert(u"NOTA_FISCAL_SAIDA_ITENS_DI_ADICAO"_s, u"ID_NOTA_FISCAL_SAIDA_ITEM_DI_AD"_s,
                     {{u"ID_NOTA_FISCAL_SAIDA_ITEM"_s, itemId + 1000}, {u"ID_NOTA_FISCAL_SAIDA"_s, invoiceId}}),
        DatabaseError);
    // The same columns with an existing item are accepted, which shows that the refusals above
    // were about the missing item. This row is also the child that keeps the item from being
    // removed.
    db().insert(u"NOTA_FISCAL_SAIDA_ITENS_DI"_s, u"ID_NOTA_FISCAL_SAIDA_ITEM_DI"_s,
        {{u"ID_NOTA_FISCAL_SAIDA_ITEM"_s, itemId}, {u"ID_NOTA_FISCAL_SAIDA"_s, invoiceId}});
    // An invoice or an item that others hang from cannot be removed under them.
    EXPECT_THROW(db().remove(u"NOTA_FISCAL_SAIDA_ITENS"_s, u"ID_NOTA_FISCAL_SAIDA_ITEM"_s, itemId), DatabaseError);
    // The item survived the refused removal above, so the invoice still has rows hanging from it.
    EXPECT_THROW(db().remove(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, invoiceId), DatabaseError);
}

TEST_F(InvoicingSchemaTest, IssuedInvoicesListCustomerAndLiveItemCount)
{
    const qint64 customer = db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s,
        {{u"RazaoSocial"_s, u"Indústria Alfa Ltda"_s}, {u"Fantasia"_s, u"Alfa"_s}, {u"CNPJ"_s, u"12345678000195"_s}});
    // Amounts and dates are given distinct values so that a view column mapped to the wrong field
    // shows up.
    const qint64 withItems = invoice(1, 7,
        {{u"ID_ENTIDADE_CLIENTE"_s, customer}, {u"DATA_EMISSAO"_s, QDate(2024, 1, 15)}, {u"DATA_SAIDA"_s, QDate(2024, 1, 16)},
            {u"DESTINO_OPERACAO"_s, u"2 - Operação interestadual"_s}, {u"TT_VALOR_NOTA"_s, dec("1234567.89")},
            {u"TT_VALOR_FATURA"_s, dec("1000.10")}});
    item(withItems);
    item(withItems);
    // Deleted items do not count: three are stored and Qtde_Itens must be 2.
    item(withItems, {{u"EXCLUIDO"_s, true}});
    // Without a customer the column keeps its default 0, which matches no ENTIDADE row; the
    // invoice must be listed all the same.
    const qint64 withoutCustomer = invoice(1, 8);
    // This deleted invoice and the next one, of company 2, must both be kept out by the list's
    // filter; the final check that no third row follows proves it.
    invoice(1, 6, {{u"EXCLUIDO"_s, true}});
    invoice(2, 9, {{u"ID_ENTIDADE_CLIENTE"_s, customer}});

    const QString list = u"SELECT * FROM CON_NF_SAIDA_DASHBOARD WHERE EXCLUIDO = ? AND ID_EMPRESA = ?"_s;
    // Descending numbers put invoice 8, without customer or items, before invoice 7.
    platform::Query q = db().select(list + u" ORDER BY NUMERO_NFe DESC"_s, {false, 1});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.int64(u"ID_NOTA_FISCAL_SAIDA"_s), withoutCustomer);
    EXPECT_TRUE(q.isNull(u"RazaoSocial"_s));
    EXPECT_EQ(q.int64(u"Qtde_Itens"_s), 0);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.int64(u"ID_NOTA_FISCAL_SAIDA"_s), withItems);
    EXPECT_EQ(q.int64(u"ID_EMPRESA"_s), 1);
    EXPECT_EQ(q.int64(u"NUMERO_NFe"_s), 7);
    EXPECT_EQ(q.date(u"DATA_EMISSAO"_s), QDate(2024, 1, 15));
    EXPECT_EQ(q.date(u"DATA_SAIDA"_s), QDate(2024, 1, 16));
    EXPECT_EQ(q.text(u"RazaoSocial"_s), u"Indústria Alfa Ltda"_s);
    EXPECT_EQ(q.text(u"CNPJ"_s), u"12345678000195"_s);
    EXPECT_EQ(q.text(u"DESTINO_OPERACAO"_s), u"2 - Operação interestadual"_s);
    EXPECT_EQ(q.int64(u"Qtde_Itens"_s), 2);
    EXPECT_EQ(q.decimal(u"TT_VALOR_NOTA"_s), decimal("1234567.89"));
    EXPECT_EQ(q.decimal(u"TT_VALOR_FATURA"_s), decimal("1000.10"));
    EXPECT_FALSE(q.next());

    // The list's searches: customer name anywhere, CNPJ from its start.
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM CON_NF_SAIDA_DASHBOARD WHERE EXCLUIDO = ? AND ID_EMPRESA = ? "
                          "AND UPPER(RazaoSocial) LIKE ?"_s,
                  {false, 1, u"%ALFA%"_s})
                  .toInt(),
        1);
    // The pattern has no leading wildcard, so it matches from the first digit only. The count is 1
    // because invoice 8 has no CNPJ to compare and the customer's other invoice belongs to company
    // 2.
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM CON_NF_SAIDA_DASHBOARD WHERE EXCLUIDO = ? AND ID_EMPRESA = ? "
                          "AND UPPER(CNPJ) LIKE ?"_s,
                  {false, 1, u"1234%"_s})
                  .toInt(),
        1);
}

TEST_F(InvoicingSchemaTest, ItemListCarriesTheLineCodesAsTexts)
{
    using schema_fixture::upsert;
    const qint64 unit = upsert(db(), u"UNIDADES"_s, u"ID_Unidade"_s, u"Unidade"_s, u"PÇ"_s);
    const qint64 ncm = upsert(db(), u"NCM"_s, u"ID_NCM"_s, u"NCM"_s, u"84818099"_s);
    const qint64 cfop = upsert(db(), u"CFOP"_s, u"ID_CFOP"_s, u"CFOP"_s, u"5101"_s);
    // The product's description is shorter than the one on the invoice item below, so the list's
    // DESCRI_ITEM shows which of the two it carries: the item's own.
    const qint64 product = db().insert(u"ITEM"_s, u"ID_ITEM"_s,
        {{u"COD_INT_ITEM"_s, u"VLV-001"_s}, {u"DESCRI_EXT_ITEM"_s, u"Válvula de esfera"_s}, {u"ID_Unidade"_s, unit}});
    const qint64 invoiceId = invoice(1, 3);
    // The figures agree with each other but are stored as given, not worked out here: 2.5 ×
    // 12.123456789 is 30.31 at cents, 18 % of it is 5.46 and 3.25 % is 0.99. The unit price has
    // nine decimals to show that none is lost.
    const qint64 full = item(invoiceId,
        {{u"ID_ITEM"_s, product}, {u"ID_NCM"_s, ncm}, {u"ID_CFOP"_s, cfop}, {u"ID_Unidade"_s, unit},
            {u"DESCRI_ITEM"_s, u"Válvula de esfera 1/2\""_s}, {u"QUANTIDADE"_s, dec("2.5000")},
            {u"VALOR_UNITARIO"_s, dec("12.123456789")}, {u"VALOR_SUBTOTAL"_s, dec("30.31")},
            {u"VALOR_BC_ICMS"_s, dec("30.31")}, {u"ALIQ_ICMS"_s, dec("18")}, {u"VALOR_ICMS"_s, dec("5.46")},
            {u"ALIQ_IPI"_s, dec("3.25")}, {u"VALOR_IPI"_s, dec("0.99")}});
    // No product, NCM, CFOP or unit: the line whose codes have nothing to be looked up from.
    const qint64 bare = item(invoiceId, {{u"DESCRI_ITEM"_s, u"Serviço avulso"_s}});
    item(invoiceId, {{u"EXCLUIDO"_s, true}});
    item(invoice(1, 4));

    // The view itself keeps deleted items, giving 3 with the full, the bare and the deleted one,
    // so its readers must filter on EXCLUIDO as the next query does.
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM CON_NF_SAIDA_ITENS WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, {invoiceId}).toInt(), 3);
    platform::Query q = db().select(u"SELECT * FROM CON_NF_SAIDA_ITENS WHERE ID_NOTA_FISCAL_SAIDA = ? AND EXCLUIDO = ? "
                                    "ORDER BY ID_NOTA_FISCAL_SAIDA_ITEM"_s,
        {invoiceId, false});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.int64(u"ID_NOTA_FISCAL_SAIDA_ITEM"_s), full);
    EXPECT_EQ(q.int64(u"ID_ITEM"_s), product);
    EXPECT_EQ(q.text(u"COD_INT_ITEM"_s), u"VLV-001"_s);
    EXPECT_EQ(q.text(u"DESCRI_ITEM"_s), u"Válvula de esfera 1/2\""_s);
    EXPECT_EQ(q.text(u"NCM"_s), u"84818099"_s);
    EXPECT_EQ(q.text(u"CFOP"_s), u"5101"_s);
    EXPECT_EQ(q.text(u"Unidade"_s), u"PÇ"_s);
    // Stored as 2.5000 and compared by value, so trailing zeros make no difference.
    EXPECT_EQ(q.decimal(u"QUANTIDADE"_s), decimal("2.5"));
    EXPECT_EQ(q.decimal(u"VALOR_UNITARIO"_s), decimal("12.123456789"));
    EXPECT_EQ(q.decimal(u"VALOR_SUBTOTAL"_s), decimal("30.31"));
    EXPECT_EQ(q.decimal(u"VALOR_BC_ICMS"_s), decimal("30.31"));
    EXPECT_EQ(q.decimal(u"VALOR_ICMS"_s), decimal("5.46"));
    EXPECT_EQ(q.decimal(u"VALOR_IPI"_s), decimal("0.99"));
    EXPECT_EQ(q.decimal(u"ALIQ_ICMS"_s), decimal("18"));
    EXPECT_EQ(q.decimal(u"ALIQ_IPI"_s), decimal("3.25"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.int64(u"ID_NOTA_FISCAL_SAIDA_ITEM"_s), bare);
    EXPECT_EQ(q.text(u"DESCRI_ITEM"_s), u"Serviço avulso"_s);
    // A missing code must come back as null without dropping the line from the list.
    for (const QString& column : {u"COD_INT_ITEM"_s, u"NCM"_s, u"CFOP"_s, u"Unidade"_s})
        EXPECT_TRUE(q.isNull(column)) << column.toStdString();
    // Neither the deleted item nor the item of invoice 4 may follow.
    EXPECT_FALSE(q.next());
}

} // namespace
