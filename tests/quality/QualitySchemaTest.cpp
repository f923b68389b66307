/*
 * Stores rows in the quality tables and reads them back through the list views or as blobs, to pin
 * down what the schema must keep. Each test works on its own database made from the full schema
 * template. The helpers insert a partner, an item, a certificate or a maintenance record and
 * return the new key, which later inserts use as a reference. The view tests add rows that the
 * query must leave out and end by checking that no further row comes. Optional references must
 * yield null names without losing the row, while a reference to a missing parent must throw.
 */
#include "FullSchema.h"
#include "TestDatabase.h"

#include "items/schema/ItemsSchema.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/SchemaMigrator.h"
#include "platform/data/SchemaWriter.h"
#include "platform/text/Decimal.h"
#include "quality/schema/QualitySchema.h"
#include "schema/SchemaCatalog.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using platform::DatabaseError;
using platform::Decimal;
using platform::TableDef;

namespace {


class QualitySchemaTest : public ::testing::Test {
protected:

    platform::Database& db() { return m_database.db(); }

    // The two names differ on purpose: "Cliente Alfa" gets the Fantasia "Cliente Alfa Ltda", so a
    // view that mixed up the columns would be noticed.
    qint64 partner(const QString& name)
    {
        return db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, {{u"RazaoSocial"_s, name}, {u"Fantasia"_s, name + u" Ltda"_s}});
    }

    // One description yields four distinct texts: "Valvula" gives "Valvula", "C-Valvula",
    // "valvula" and "I-Valvula". Each view column can thus be traced to its source column.
    qint64 item(const QString& description)
    {
        return db().insert(u"ITEM"_s, u"ID_ITEM"_s,
            {{u"DESCRI_EXT_ITEM"_s, description}, {u"COD_EXT_ITEM"_s, u"C-"_s + description},
                {u"DESCRI_INT_ITEM"_s, description.toLower()}, {u"COD_INT_ITEM"_s, u"I-"_s + description}});
    }

    // The counter runs across companies, giving N1, N2 and so on within one test, so callers need
    // not think about clashes. Further columns go in through `more`, after the two set here.
    qint64 certificate(qint64 company, const platform::ColumnValues& more = {})
    {
        // Numbers are unique within a company.
        platform::ColumnValues values {{u"ID_EMPRESA"_s, company}, {u"Numero_Certificado"_s, u"N%1"_s.arg(++m_numbers)}};
        values.insert(values.end(), more.begin(), more.end());
        return db().insert(u"CERTIFICADO_MATERIAL"_s, u"ID_Certificado"_s, values);
    }

    // Pass 0 as partnerId for a record without a customer; the insert has to accept it and the
    // list view then gives null names.
    qint64 record(qint64 company, qint64 itemId, qint64 partnerId, const QDate& date)
    {
        return db().insert(u"R_MANUTENCAO"_s, u"ID_MANUTENCAO"_s,
            {{u"ID_EMPRESA"_s, company}, {u"ID_ITEM"_s, itemId}, {u"ID_ENTIDADE"_s, partnerId}, {u"Data_Manutencao"_s, date}});
    }

    testing_support::TestDatabase m_database {testing_support::fullSchemaTemplate()};
    int m_numbers = 0;
};

TEST_F(QualitySchemaTest, CertificateListShowsTheCompanysLiveCertificatesWithTheirNames)
{
    const qint64 customer = partner(u"Cliente Alfa"_s);
    const qint64 valve = item(u"Valvula"_s);
    // The invoice number has leading zeros, which would be lost if the column were numeric, and
    // the date is a leap day.
    const qint64 full = certificate(1,
        {{u"ID_ENTIDADE"_s, customer}, {u"ID_ITEM"_s, valve}, {u"NUMERO_NFe"_s, u"000123"_s}, {u"Data_Certificado"_s, QDate(2024, 2, 29)},
            {u"Quantidade"_s, QVariant::fromValue(*Decimal::fromSql(u"1250.5"))}, {u"Lote"_s, u"L-7"_s}});
    const qint64 bare = certificate(1);
    // The deleted certificate and the one of company 2 each fail one condition of the query; the
    // closing next() proves that both stay out.
    certificate(1, {{u"EXCLUIDO"_s, true}});
    certificate(2);

    platform::Query q = db().select(u"SELECT * FROM CON_CERTIFICADO_MATERIAL WHERE EXCLUIDO = FALSE AND ID_EMPRESA = ? ORDER BY ID_CERTIFICADO DESC"_s, {1});
    ASSERT_TRUE(q.next());
    // The bare certificate was stored last and has the higher key, so it leads the descending
    // order. It names no partner or item, and an inner join in the view would drop it.
    EXPECT_EQ(q.int64(u"ID_CERTIFICADO"_s), bare);
    EXPECT_TRUE(q.isNull(u"RazaoSocial"_s));
    EXPECT_TRUE(q.isNull(u"DESCRI_EXT_ITEM"_s));
    EXPECT_TRUE(q.isNull(u"ID_ITEM"_s));

    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.int64(u"ID_CERTIFICADO"_s), full);
    EXPECT_EQ(q.text(u"RazaoSocial"_s), u"Cliente Alfa"_s);
    EXPECT_EQ(q.text(u"Fantasia"_s), u"Cliente Alfa Ltda"_s);
    EXPECT_EQ(q.text(u"DESCRI_EXT_ITEM"_s), u"Valvula"_s);
    EXPECT_EQ(q.text(u"DESCRI_INT_ITEM"_s), u"valvula"_s);
    EXPECT_EQ(q.text(u"COD_EXT_ITEM"_s), u"C-Valvula"_s);
    EXPECT_EQ(q.text(u"COD_INT_ITEM"_s), u"I-Valvula"_s);
    EXPECT_EQ(q.text(u"NUMERO_NFe"_s), u"000123"_s);
    EXPECT_EQ(q.date(u"Data_Certificado"_s), QDate(2024, 2, 29));
    EXPECT_EQ(q.decimal(u"Quantidade"_s), *Decimal::fromSql(u"1250.5"));
    EXPECT_EQ(q.text(u"Lote"_s), u"L-7"_s);
    EXPECT_FALSE(q.next());
}

TEST_F(QualitySchemaTest, CertificateLinesCarryTheNamesOfTestAndStandard)
{
    const qint64 cert = certificate(1);
    const qint64 hardness = db().insert(u"CERTIFICADO_MATERIAL_ENSAIO"_s, u"ID_ENSAIO"_s, {{u"ENSAIO"_s, u"Dureza"_s}});
    const qint64 astm = db().insert(u"CERTIFICADO_MATERIAL_NORMA"_s, u"ID_NORMA"_s, {{u"NORMA"_s, u"ASTM E18"_s}});
    // An empty QVariant leaves the test or the standard null, while the certificate and the found
    // value are the same for each line.
    const auto line = [&](const QVariant& number, const QVariant& test, const QVariant& standard, bool deleted) {
        return db().insert(u"CERTIFICADO_MATERIAL_ITENS"_s, u"ID_CERTIFICADO_ITEM"_s,
            {{u"ID_CERTIFICADO"_s, cert}, {u"Item"_s, number}, {u"ID_ENSAIO"_s, test}, {u"ID_NORMA"_s, standard},
                {u"Encontrado"_s, u"45 HRC"_s}, {u"EXCLUIDO"_s, deleted}});
    };
    const qint64 second = line(2, QVariant(), QVariant(), false);
    const qint64 first = line(1, hardness, astm, false);
    line(3, hardness, astm, true);
    line(1, hardness, astm, false); // numbers may repeat

    platform::Query q = db().select(u"SELECT * FROM CON_CERTIFICADO_MATERIAL_ITENS WHERE EXCLUIDO = FALSE AND ID_CERTIFICADO = ? ORDER BY Item, ID_CERTIFICADO_ITEM"_s, {cert});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.int64(u"ID_CERTIFICADO_ITEM"_s), first);
    EXPECT_EQ(q.text(u"ENSAIO"_s), u"Dureza"_s);
    EXPECT_EQ(q.text(u"NORMA"_s), u"ASTM E18"_s);
    EXPECT_EQ(q.text(u"Encontrado"_s), u"45 HRC"_s);
    ASSERT_TRUE(q.next());
    // The repeated number 1 comes second because the key breaks the tie in the ORDER BY.
    EXPECT_EQ(q.int64(u"Item"_s), 1);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.int64(u"ID_CERTIFICADO_ITEM"_s), second);
    EXPECT_TRUE(q.isNull(u"ENSAIO"_s));
    EXPECT_TRUE(q.isNull(u"NORMA"_s));
    EXPECT_FALSE(q.next());

    // A line belongs to a stored certificate.
    EXPECT_THROW(db().insert(u"CERTIFICADO_MATERIAL_ITENS"_s, u"ID_CERTIFICADO_ITEM"_s, {{u"ID_CERTIFICADO"_s, cert + 1000}}), DatabaseError);
}

TEST_F(QualitySchemaTest, MaintenanceListKeepsRecordsWithoutCustomer)
{
    const qint64 customer = partner(u"Cliente Beta"_s);
    const qint64 valve = item(u"Valvula"_s);
    const qint64 withCustomer = record(1, valve, customer, QDate(2024, 11, 5));
    const qint64 withoutCustomer = record(1, valve, 0, QDate(2024, 12, 20));
    record(1, valve, customer, QDate(2025, 2, 1)); // outside the range
    record(2, valve, customer, QDate(2024, 11, 6)); // another company

    // The range runs across the new year, from 1 November 2024 to 31 January 2025. The records of
    // 5 November and 20 December fall inside it; the one of 1 February misses it by a day.
    platform::Query q = db().select(u"SELECT * FROM CON_RASTREABILIDADE_MANUTENCAO WHERE EXCLUIDO = FALSE AND ID_EMPRESA = ? "
                                    "AND ID_ITEM = ? AND Data_Manutencao BETWEEN ? AND ? ORDER BY Data_Manutencao"_s,
        {1, valve, QDate(2024, 11, 1), QDate(2025, 1, 31)});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.int64(u"ID_MANUTENCAO"_s), withCustomer);
    EXPECT_EQ(q.text(u"RazaoSocial"_s), u"Cliente Beta"_s);
    EXPECT_EQ(q.text(u"DESCRI_EXT_ITEM"_s), u"Valvula"_s);
    EXPECT_EQ(q.text(u"COD_EXT_ITEM"_s), u"C-Valvula"_s);
    EXPECT_EQ(q.date(u"Data_Manutencao"_s), QDate(2024, 11, 5));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.int64(u"ID_MANUTENCAO"_s), withoutCustomer);
    // The record must stay listed although it has no partner, so the view may not require one.
    EXPECT_TRUE(q.isNull(u"RazaoSocial"_s));
    EXPECT_FALSE(q.next());
}

TEST_F(QualitySchemaTest, StoredFilesKeepTheirExactBytes)
{
    QByteArray bytes;
    // Fills 307200 bytes. As 7 is odd, each run of 256 takes every byte value once, and i / 256
    // shifts the next run by one: i = 0 gives 0 and i = 256 gives 1793 & 0xFF = 1. Lost or swapped
    // blocks would therefore show.
    for (int i = 0; i < 300 * 1024; ++i)
        bytes.append(char((i * 7 + i / 256) & 0xFF));
    // A zero at the very end would reveal storage that trims trailing nulls.
    bytes.append('\0');
    // The length 11 is needed because the text holds a null: nine characters up to the line break,
    // then the bytes 0 and 0xFF. Without it the prefix would stop after nine.
    bytes.prepend("%PDF-1.4\n\0\xFF", 11);

    const qint64 rec = record(1, item(u"Valvula"_s), 0, QDate(2024, 1, 10));
    const qint64 doc = db().insert(u"R_MANUTENCAO_DOCUMENTOS"_s, u"ID_DOCUMENTO"_s,
        {{u"ID_MANUTENCAO"_s, rec}, {u"ID_EMPRESA"_s, 1}, {u"Nome_Documento"_s, u"Laudo"_s}, {u"Tipo"_s, u"PDF"_s}, {u"Documento"_s, bytes}});
    EXPECT_EQ(db().readBlob(u"R_MANUTENCAO_DOCUMENTOS"_s, u"Documento"_s, u"ID_DOCUMENTO"_s, doc), bytes);
    // The insert did not give EXCLUIDO, so the false read here is the column's default.
    EXPECT_FALSE(db().selectOne(u"SELECT EXCLUIDO FROM R_MANUTENCAO_DOCUMENTOS WHERE ID_DOCUMENTO = ?"_s, {doc})->flag(u"EXCLUIDO"_s));
    // A file hangs from a saved record.
    EXPECT_THROW(db().insert(u"R_MANUTENCAO_DOCUMENTOS"_s, u"ID_DOCUMENTO"_s, {{u"ID_MANUTENCAO"_s, rec + 1000}, {u"Tipo"_s, u"JPG"_s}}), DatabaseError);

    const qint64 stored = db().insert(u"PDF_PROTOTIPO"_s, u"ID_DOCUMENTO"_s, {{u"Nome Documento"_s, u"Desenho"_s}, {u"Documento"_s, bytes}});
    EXPECT_EQ(db().readBlob(u"PDF_PROTOTIPO"_s, u"Documento"_s, u"ID_DOCUMENTO"_s, stored), bytes);
    // The column name contains a space, so handwritten SQL must quote it, whereas insert() is
    // given the plain name.
    EXPECT_EQ(db().scalar(uR"(SELECT "Nome Documento" FROM PDF_PROTOTIPO WHERE ID_DOCUMENTO = ?)"_s, {stored}).toString(), u"Desenho"_s);
}

} // namespace
