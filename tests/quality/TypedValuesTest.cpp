// The certificate's and its test line's saves against every hostile text, on either engine.
#include "FullSchema.h"
#include "TestDatabase.h"
#include "TypedValueTable.h"

#include "common/AuditStamp.h"
#include "quality/CertificateLines.h"
#include "quality/Certificates.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace testing_support;

namespace {

// Holds a database with one company, which the certificate saves need as their owner.
class TypedValues : public ::testing::Test {
protected:
    // The partner row comes first because the company row refers to it by key.
    TypedValues()
    {
        const qint64 owner = db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, { { u"RazaoSocial"_s, u"Quintara Ltda"_s } });
        m_empresa = db().insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, { { u"ID_ENTIDADE"_s, owner } });
    }

    platform::Database& db() { return m_database.db(); }

    TestDatabase m_database { fullSchemaTemplate() };
    // A fixed date, time and user keep the saves independent of the clock and of whoever runs the
    // test.
    const common::AuditStamp m_stamp { QDate(2026, 3, 2), QTime(10, 30), u"ANA"_s };
    qint64 m_empresa = 0;
};

TEST_F(TypedValues, CertificateBoxesStoreExactlyOrRefuseNamingTheBox)
{
    using quality::CertificateTexts;
    // The number is stored without the blanks around it (none of these texts has any).
    const std::vector<RecordBox<CertificateTexts>> table {
        { { "Nº Certificado", "Numero_Certificado", BoxKind::Text, "SSSSSSSSSSSRSRS" }, &CertificateTexts::numero },
        { { "Nota Fiscal", "NUMERO_NFe", BoxKind::Text, "SSSSSSSSSSSSSRS" }, &CertificateTexts::notaFiscal },
        { { "Data", "Data_Certificado", BoxKind::Date, "SRRRRRRRRRRRRRR" }, &CertificateTexts::data },
        { { "Quantidade", "Quantidade", BoxKind::Number, "SRRRRRSRRRSRRRR" }, &CertificateTexts::quantidade },
        { { "Pedido Cliente", "N_PED_COMPRA_CLI", BoxKind::Text, "SSSSSSSSSSSSSRS" }, &CertificateTexts::pedido },
        { { "M. P.", "Materia_Prima", BoxKind::Text, "SSSSSSSSSSSSSRS" }, &CertificateTexts::materiaPrima },
        { { "Tipo", "Tipo", BoxKind::Text, "SSSSSSSSSSSSSRS" }, &CertificateTexts::tipo },
        { { "Lote", "Lote", BoxKind::Text, "SSSSSSSSSSSSSRS" }, &CertificateTexts::lote },
        { { "Cor", "Cor", BoxKind::Text, "SSSSSSSSSSSSSRS" }, &CertificateTexts::cor },
    };
    // The runner receives two callbacks: the first saves a typed text and reports either the new
    // key or a refusal with key 0, the second reads the stored column back by that key.
    runTypedRecordTable<CertificateTexts>(
        table,
        [&](const TypedBox&, QString CertificateTexts::*member, const QString& typed) {
            // Only the box under test is filled, through its member pointer. The other texts stay
            // empty, so the outcome can be put down to this one box.
            CertificateTexts texts;
            texts.*member = typed;
            quality::CertificateInput input;
            // A text can be turned down at two points: here while it is read, as a returned
            // message, or in the save below, as a CertificateRefusal. Both become the same kind of
            // outcome; other exceptions are not caught here.
            if (QString refusal = quality::readCertificateTexts(db(), texts, input); !refusal.isEmpty())
                return SaveOutcome { 0, refusal };
            try {
                return SaveOutcome { quality::SALVAR_CERTIFICADO(db(), m_stamp, m_empresa, 0, input).ID_Certificado, {} };
            } catch (const quality::CertificateRefusal& refusal) {
                return SaveOutcome { 0, refusal.message() };
            }
        },
        [&](const TypedBox& box, qint64 id) {
            // A placeholder can bind a value but not a column name, so the name from the table
            // above goes into the SQL text and the key is bound.
            return db().scalar(u"SELECT %1 FROM CERTIFICADO_MATERIAL WHERE ID_Certificado = ?"_s.arg(QString::fromUtf8(box.column)), { id });
        });
}

TEST_F(TypedValues, CertificateLineBoxesStoreExactlyOrRefuseNamingTheBox)
{
    // A line needs a stored certificate, so one made from default input serves as parent for all
    // the lines below.
    const qint64 certificate = quality::SALVAR_CERTIFICADO(db(), m_stamp, m_empresa, 0, {}).ID_Certificado;
    runTypedBoxTable(
        {
            { "Item", "Item", BoxKind::Whole, "SRRRRRSRRRRRRRR" },
            { "Encontrado", "Encontrado", BoxKind::Text, "SSSSSSSSSSSSSRS" },
        },
        [&](const TypedBox& box, const QString& typed) {
            // Item starts as "1" so that a line testing Encontrado has a valid number. When Item
            // is the box under test, the typed text replaces that 1.
            quality::CertificateLineTexts texts { u"1"_s, {} };
            (qstrcmp(box.column, "Item") == 0 ? texts.item : texts.encontrado) = typed;
            // Both checks run before the loop starts, and the first message that is not empty
            // becomes the outcome, with Item ahead of Encontrado.
            for (const QString& refusal : { quality::certificateLineItemRefusal(db(), texts.item),
                     quality::certificateLineFoundRefusal(db(), texts.encontrado) }) {
                if (!refusal.isEmpty())
                    return SaveOutcome { 0, refusal };
            }
            // The parent key goes in first and the helper adds the columns for the typed texts, so
            // a single insert stores the line.
            platform::ColumnValues values { { u"ID_CERTIFICADO"_s, certificate } };
            quality::addCertificateLineTexts(texts, values);
            return SaveOutcome { db().insert(u"CERTIFICADO_MATERIAL_ITENS"_s, u"ID_CERTIFICADO_ITEM"_s, values), {} };
        },
        [&](const TypedBox& box, qint64 id) {
            return db().scalar(
                u"SELECT %1 FROM CERTIFICADO_MATERIAL_ITENS WHERE ID_CERTIFICADO_ITEM = ?"_s.arg(QString::fromUtf8(box.column)), { id });
        });
}

} // namespace
