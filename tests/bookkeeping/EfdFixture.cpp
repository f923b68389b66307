/*
 * Fills a test database with a small set of invoices around March 2024 and runs the EFD block C
 * writer over it. The constructor starts from the rows m_nfe already holds, adjusts the exit
 * invoice, then adds a cancelled one, the master data and a purchase from a supplier. Ids stored
 * along the way, such as the piece unit and the CFOP, link the later rows to the earlier ones. The
 * lines methods return the export as checked file lines, and efdFieldCount tells how many fields a
 * record should have.
 */
#include "EfdFixture.h"

#include "OutsideFileCheck.h"
#include "SchemaFixture.h"

#include "bookkeeping/EfdBlockCWriter.h"
#include "platform/data/Database.h"

using namespace Qt::StringLiterals;
using schema_fixture::upsert;

namespace bookkeeping_test {

const QString EfdFixture::kExitKey = u"35240311222333000181550010000012341000012345"_s;
const QString EfdFixture::kEntryKey = u"35240312345678000195550010000056781000056789"_s;

// writeBlockZeroRows has to run before writeEntries, because the purchase line refers to item 1004
// and to pieceUnitId, and both come from there.
EfdFixture::EfdFixture()
{
    writeExits();
    writeBlockZeroRows();
    writeEntries();
}

// Covers the whole month for the company of m_nfe; the cancelled exit and the built-in purchase,
// both dated 6 March, fall inside it.
bookkeeping::EfdPeriod EfdFixture::march() const
{
    return {QDate(2024, 3, 1), QDate(2024, 3, 31), m_nfe.companyId};
}

QStringList EfdFixture::lines(bookkeeping::EfdDirection direction)
{
    return lines(direction, march());
}

// The callback gathers the writer's records in a local list, which is then turned into file bytes
// and split again, so callers compare what a reader of the file would get.
QStringList EfdFixture::lines(bookkeeping::EfdDirection direction, const bookkeeping::EfdPeriod& period)
{
    QStringList lines;
    bookkeeping::EfdBlockCWriter(db(), direction, period).write([&](const QString& line) { lines.append(line); });
    // As the file holds them, checked as every file for an outside reader is.
    return testing_support::checkedOutsideFileLines(testing_support::outsideFileBytes(lines));
}

void EfdFixture::writeExits()
{
    platform::Database& d = db();
    // m_nfe must already hold this invoice with at least three items, as the third is flagged
    // EXCLUIDO below while its row stays in the table.
    const qint64 invoice = nfe_text_test::NfeFixture::kInvoiceId;
    // The first two items only; the header's totals are theirs.
    d.update(u"NOTA_FISCAL_SAIDA_ITENS"_s, u"ID_NOTA_FISCAL_SAIDA_ITEM"_s, m_nfe.itemIds[2], {{u"EXCLUIDO"_s, true}});
    d.update(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, invoice,
        {{u"TT_VALOR_PRODUTOS"_s, schema_fixture::dec("700.00")}, {u"TT_VALOR_NOTA"_s, schema_fixture::dec("837.15")}, {u"TT_VALOR_FATURA"_s, schema_fixture::dec("837.15")},
            {u"ChaveXML"_s, kExitKey}, {u"CANCELADA"_s, false}});
    // A second exit for the same company and recipient, with CANCELADA set, gives the writer a
    // cancelled document beside the valid one. Its single line of 10.00 equals its header total.
    d.insert(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s,
        {{u"ID_NOTA_FISCAL_SAIDA"_s, kCancelledInvoiceId}, {u"ID_EMPRESA"_s, m_nfe.companyId}, {u"MODELO"_s, u"55"_s},
            {u"NUMERO_NFe"_s, 1235}, {u"SERIE"_s, 1}, {u"DATA_EMISSAO"_s, QDate(2024, 3, 6)},
            {u"DATA_SAIDA"_s, QDate(2024, 3, 6)}, {u"TIPO_OPERACAO"_s, u"1 - Saida"_s},
            {u"ID_ENTIDADE_CLIENTE"_s, m_nfe.recipientId}, {u"ChaveXML"_s, u"35240311222333000181550010000012351000012350"_s},
            {u"TT_VALOR_NOTA"_s, schema_fixture::dec("10.00")}, {u"CANCELADA"_s, true}, {u"EXCLUIDO"_s, false}});
    d.insert(u"NOTA_FISCAL_SAIDA_ITENS"_s, u"ID_NOTA_FISCAL_SAIDA_ITEM"_s,
        {{u"ID_NOTA_FISCAL_SAIDA"_s, kCancelledInvoiceId}, {u"ID_ITEM"_s, 1003}, {u"QUANTIDADE"_s, schema_fixture::dec("1")},
            {u"VALOR_SUBTOTAL"_s, schema_fixture::dec("10.00")}, {u"EXCLUIDO"_s, false}});
}

void EfdFixture::writeBlockZeroRows()
{
    platform::Database& d = db();
    d.update(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, m_nfe.emitterId, {{u"Email"_s, u"contato@exemplo.com.br"_s}});
    // CPF, CEP and phone are stored with their punctuation, so reducing them to digits is left to
    // the export.
    d.insert(u"CONTABILISTA"_s, u"ID_CONTABILISTA"_s,
        {{u"NOME"_s, u"Joana Contadora"_s}, {u"CPF"_s, u"123.456.789-09"_s}, {u"CRC"_s, u"SP-123456/O-8"_s},
            {u"CEP"_s, u"01310-100"_s}, {u"ENDERECO"_s, u"Av. Paulista"_s}, {u"NUM"_s, u"1000"_s},
            {u"BAIRRO"_s, u"Bela Vista"_s}, {u"FONE"_s, u"(11) 3333-4444"_s}, {u"EMAIL"_s, u"joana@contab.com.br"_s},
            {u"COD_MUN"_s, u"3550308"_s}});
    upsert(d, u"UNIDADES"_s, u"ID_Unidade"_s, u"Unidade"_s, u"UN"_s, {{u"Descricao"_s, u"Unidade"_s}});
    pieceUnitId = upsert(d, u"UNIDADES"_s, u"ID_Unidade"_s, u"Unidade"_s, u"PC"_s, {{u"Descricao"_s, u"Peça"_s}});
    groupId = d.insert(u"GRUPO_COMPRAS"_s, u"ID_GRUPO_COMPRAS"_s, {{u"Grupo_Compras"_s, u"04 - Produto Acabado"_s}, {u"EXCLUIDO"_s, false}});
    // Repeats the UN key for the id it returns, which the three items below are linked to.
    const qint64 unit = upsert(d, u"UNIDADES"_s, u"ID_Unidade"_s, u"Unidade"_s, u"UN"_s);
    // ITEM refers to an NCM row by id, so the code is turned into that id first.
    const auto ncm = [&](const QString& value) { return upsert(d, u"NCM"_s, u"ID_NCM"_s, u"NCM"_s, value); };
    const struct {
        qint64 id;
        const char* description;
        const char* ncm;
    } items[] = {{1001, "PARAFUSO SEXTAVADO M8", "73181500"}, {1002, "VALVULA ESFERA 1/2 POL", "84818099"},
        {1003, "ANEL DE VEDACAO 20MM", "40169300"}};
    // These three items are updated, not inserted, so they must exist beforehand.
    for (const auto& item : items) {
        d.update(u"ITEM"_s, u"ID_ITEM"_s, item.id,
            {{u"DESCRI_EXT_ITEM"_s, QString::fromLatin1(item.description)}, {u"ID_Unidade"_s, unit},
                {u"ID_GRUPO_COMPRAS"_s, groupId}, {u"ID_NCM"_s, ncm(QString::fromLatin1(item.ncm))}});
    }
    // The id is fixed at 1004 because purchase names it literally.
    d.insert(u"ITEM"_s, u"ID_ITEM"_s,
        {{u"ID_ITEM"_s, 1004}, {u"COD_EXT_ITEM"_s, u"CHP-10"_s}, {u"DESCRI_EXT_ITEM"_s, u"CHAPA ACO 10MM"_s},
            {u"ID_Unidade"_s, pieceUnitId}, {u"ID_GRUPO_COMPRAS"_s, groupId}, {u"ID_NCM"_s, ncm(u"72085100"_s)},
            {u"EXCLUIDO"_s, false}});
}

// Partners differ only in name and tax id; the state registration and the address are the same for
// each. The returned id can be passed to purchase as the supplier.
qint64 EfdFixture::partner(const QString& name, const QString& taxId)
{
    const qint64 id = db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s,
        {{u"RazaoSocial"_s, name}, {u"CNPJ"_s, taxId}, {u"IE"_s, u"110042490114"_s}, {u"EXCLUIDO"_s, false}});
    m_nfe.address(id, u"Principal"_s, u"Rua do Fornecedor"_s, u"50"_s, u"3550308"_s, u"SP"_s);
    return id;
}

// The issue date is two days before the entry date, so goods entered on 1 March 2024 carry an
// invoice issued on 28 February. Only number 5678 gets kEntryKey; other numbers have an empty key.
// m_cfopIn must be set before the call.
qint64 EfdFixture::purchase(qint64 supplier, const QString& type, int number, const QDate& entered)
{
    platform::Database& d = db();
    const qint64 document = upsert(d, u"DOCUMENTO_ELETRONICO"_s, u"ID_DOCUMENTO_ELETRONICO"_s, u"COD"_s, type);
    // The totals are fixed and agree with the single line: 50 pieces at 20 make 1000.00, 18% ICMS
    // is 180.00, 5% IPI is 50.00, and products plus IPI give 1050.00.
    const qint64 id = d.insert(u"NOTA_FISCAL_ENTRADA"_s, u"ID_NOTA_FISCAL_ENTRADA"_s,
        {{u"ID_EMPRESA"_s, m_nfe.companyId}, {u"ID_ENTIDADE"_s, supplier}, {u"ID_TIPO_DOCUMENTO"_s, document},
            {u"NUMERO_NFe"_s, number}, {u"SERIE"_s, 1}, {u"CHAVE_NFE"_s, number == 5678 ? kEntryKey : QString()},
            {u"DATA_EMISSAO"_s, entered.addDays(-2)}, {u"DATA_ENTRADA"_s, entered},
            {u"MODALIDADE_FRETE"_s, u"1 - do destinatário/remtente"_s}, {u"TT_BC_ICMS"_s, schema_fixture::dec("1000.00")},
            {u"TT_VALOR_ICMS"_s, schema_fixture::dec("180.00")}, {u"TT_VALOR_IPI"_s, schema_fixture::dec("50.00")}, {u"TT_VALOR_PRODUTOS"_s, schema_fixture::dec("1000.00")},
            {u"TT_VALOR_NOTA"_s, schema_fixture::dec("1050.00")}, {u"TT_PIS"_s, schema_fixture::dec("16.50")}, {u"TT_COFINS"_s, schema_fixture::dec("76.00")},
            {u"EXCLUIDO"_s, false}});
    // Each call overwrites purchaseLineId, so after several purchases it refers to the line of the
    // latest one.
    purchaseLineId = d.insert(u"NOTA_FISCAL_ENTRADA_ITENS"_s, u"ID_NOTA_FISCAL_ENTRADA_ITEM"_s,
        {{u"ID_NOTA_FISCAL_ENTRADA"_s, id}, {u"ID_CFOP"_s, m_cfopIn}, {u"ID_ITEM"_s, 1004}, {u"ID_Unidade"_s, pieceUnitId},
            {u"ID_ESTOQUE_DEPOSITO"_s, 1}, {u"QUANTIDADE"_s, schema_fixture::dec("50")}, {u"VALOR_UNITARIO"_s, schema_fixture::dec("20")},
            {u"VALOR_SUBTOTAL"_s, schema_fixture::dec("1000.00")}, {u"ALIQ_ICMS"_s, schema_fixture::dec("18")}, {u"VALOR_ICMS"_s, schema_fixture::dec("180.00")},
            {u"ALIQ_IPI"_s, schema_fixture::dec("5")}, {u"VALOR_IPI"_s, schema_fixture::dec("50.00")}, {u"EXCLUIDO"_s, false}});
    return id;
}

void EfdFixture::writeEntries()
{
    platform::Database& d = db();
    // The id column is built as ID_ plus the table name, CST_ICMS giving ID_CST_ICMS, so this
    // helper suits only tables that follow that pattern.
    const auto code = [&](const char* table, const char* column, const QString& value) {
        const QString t = QString::fromLatin1(table);
        return upsert(d, t, u"ID_"_s + t, QString::fromLatin1(column), value);
    };
    // Has to come before the purchase below, which stores this id in its line. The rates 1.65 and
    // 7.60 on 1000.00 give the 16.50 and 76.00 written in the purchase header.
    m_cfopIn = upsert(d, u"CFOP"_s, u"ID_CFOP"_s, u"CFOP"_s, u"1101"_s,
        {{u"ID_ORIGEM"_s, code("ORIGEM", "COD_ORIGEM", u"0"_s)}, {u"ID_CST_ICMS"_s, code("CST_ICMS", "COD_CST_ICMS", u"00"_s)},
            {u"ID_CST_IPI"_s, code("CST_IPI", "COD_CST_IPI", u"00"_s)}, {u"ID_CELI"_s, code("CELI", "COD", u"999"_s)},
            {u"ID_CST_PIS"_s, code("CST_PIS", "COD_CST_PIS", u"50"_s)},
            {u"ID_CST_COFINS"_s, code("CST_COFINS", "COD_CST_COFINS", u"50"_s)}, {u"Impor_PIS"_s, true},
            {u"Aliq_PIS"_s, schema_fixture::dec("1.65")}, {u"Impor_COFINS"_s, true}, {u"Aliq_COFINS"_s, schema_fixture::dec("7.60")}});
    supplierId = db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s,
        {{u"RazaoSocial"_s, u"Siderúrgica Fornecedora S.A."_s}, {u"CNPJ"_s, u"12.345.678/0001-95"_s},
            {u"IE"_s, u"114477225110"_s}, {u"EXCLUIDO"_s, false}});
    m_nfe.address(supplierId, u"Principal"_s, u"Rodovia Anhanguera"_s, u"km 30"_s, u"3509502"_s, u"SP"_s);
    purchase(supplierId, u"55"_s, 5678, QDate(2024, 3, 6));
}

// Counts the fields after the identifier, so |0001|0| has one. An identifier not in the table
// yields -1, which no real count can equal.
int efdFieldCount(const QString& identifier)
{
    static const QHash<QString, int> counts {{u"0000"_s, 14}, {u"0001"_s, 1}, {u"0002"_s, 1}, {u"0005"_s, 9},
        {u"0100"_s, 13}, {u"0150"_s, 12}, {u"0190"_s, 2}, {u"0200"_s, 12}, {u"C100"_s, 28}, {u"C170"_s, 37}};
    return counts.value(identifier, -1);
}

} // namespace bookkeeping_test
