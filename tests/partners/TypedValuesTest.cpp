// The partner window's save against every hostile text, on either engine.
#include "FullSchema.h"
#include "TestDatabase.h"
#include "TypedValueTable.h"

#include "common/AuditStamp.h"
#include "partners/PartnerChecks.h"
#include "partners/PartnerRecord.h"
#include "partners/PartnerRepository.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace testing_support;

namespace {

// Each test gets a database made from the full schema template, and one fixed stamp of date, time
// and user for its saves, so nothing stored depends on the clock.
class TypedValues : public ::testing::Test {
protected:
    platform::Database& db() { return m_database.db(); }

    TestDatabase m_database { fullSchemaTemplate() };
    const common::AuditStamp m_stamp { QDate(2026, 3, 2), QTime(10, 30), u"ANA"_s };
};

// Runs the hostile texts through each box of the partner window by the steps of a save: check,
// read the texts into a record, store. The table ties a caption and a column to the PartnerTexts
// member that receives the typing. One callback saves and gives an id or a refusal, the other
// reads the column back for that id.
TEST_F(TypedValues, PartnerBoxesStoreExactlyOrRefuseNamingTheBox)
{
    using partners::PartnerTexts;
    // Boxes that share a pattern are held to the same outcomes. The name and the document have
    // their own, which differs from the indexed one in its first letter alone.
    const char* const text = "SSSSSSSSSSSSSRS";
    // The name, trade name and document are indexed: their columns hold what an index can.
    const char* const indexed = "SSSSSSSSSSSRSRS";
    const std::vector<RecordBox<PartnerTexts>> table {
        // The save asks for the name and the document first. The document's label reads
        // "CNPJ  (apenas números)", and the save's own message "CNPJ/CPF".
        { { "Razão Social", "RazaoSocial", BoxKind::Text, "RSSSSSSSSSSRSRS" }, &PartnerTexts::razaoSocial },
        { { "Nome Fantasia", "Fantasia", BoxKind::Text, indexed }, &PartnerTexts::fantasia },
        { { "CNPJ", "CNPJ", BoxKind::Text, "RSSSSSSSSSSRSRS" }, &PartnerTexts::cnpj },
        { { "I.E.", "IE", BoxKind::Text, text }, &PartnerTexts::ie },
        { { "I.E.-ST", "IE_SUBS", BoxKind::Text, text }, &PartnerTexts::ieSt },
        { { "Inscr.Municipal", "Inscr_Municipal", BoxKind::Text, text }, &PartnerTexts::im },
        { { "SUFRAMA", "Inscr_Suframa", BoxKind::Text, text }, &PartnerTexts::suframa },
        { { "CNAE", "CNAE", BoxKind::Text, text }, &PartnerTexts::cnae },
        { { "DT.Abertura", "Data_Abertura", BoxKind::Date, "SRRRRRRRRRRRRRR" }, &PartnerTexts::abertura },
        { { "Site", "Site", BoxKind::Text, text }, &PartnerTexts::site },
        { { "Email NFe", "Email_NFe", BoxKind::Text, text }, &PartnerTexts::emailNfe },
        { { "Email Principal", "Email", BoxKind::Text, text }, &PartnerTexts::email },
        { { "Telefone", "Telefone", BoxKind::Text, text }, &PartnerTexts::telefone },
        { { "FAX Principal", "Fax", BoxKind::Text, text }, &PartnerTexts::fax },
        { { "Observações", "OBS", BoxKind::Text, text }, &PartnerTexts::obs },
        { { "Limite Pré Aprovado R$", "Credito_Pre_Aprovado", BoxKind::Number, "SRRRRSSRRRSRRRR", true }, &PartnerTexts::limite },
        { { "% Comissão", "Comissao", BoxKind::Number, "SRRRRSSRRRSRRRR", true }, &PartnerTexts::comissao },
        { { "Observações Comerciais", "Observacao_Comercial", BoxKind::Text, text }, &PartnerTexts::obsComerciais },
    };
    runTypedRecordTable<PartnerTexts>(
        table,
        [&](const TypedBox& box, QString PartnerTexts::*member, const QString& typed) {
            PartnerTexts texts;
            // The name and document start out valid, then the box under test is overwritten. The
            // order matters: when that box is the name or the document itself, the typing must win
            // over the valid text.
            texts.razaoSocial = u"Cliente Alfa S/A"_s;
            texts.cnpj = u"11222333000181"_s;
            texts.*member = typed;
            const qint64 before = db().scalar(u"SELECT COUNT(*) FROM ENTIDADE"_s).toLongLong();
            partners::PartnerRecord record;
            record.Tipo_Cliente = true;
            // The texts are read into the record only once the first check passes, so its message
            // wins when both would refuse.
            QString refusal = partners::partnerSaveProblem(texts.razaoSocial, texts.cnpj, true, false, false);
            if (refusal.isEmpty())
                refusal = partners::readPartnerTexts(db(), texts, record);
            if (!refusal.isEmpty()) {
                // A refusal must leave nothing behind: the row count has to equal the one taken
                // before the checks.
                EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM ENTIDADE"_s).toLongLong(), before) << box.caption;
                return SaveOutcome { 0, refusal };
            }
            // Id 0 stores a new partner, so each typed text gets its own row, and the id returned
            // is the one the second callback reads.
            return SaveOutcome { partners::PartnerRepository(db()).save(0, record, m_stamp), {} };
        },
        [&](const TypedBox& box, qint64 id) {
            // A column name cannot be bound as a parameter, so it is put into the SQL text; it
            // comes from the table above, never from the typing.
            const QVariant stored
                = db().scalar(u"SELECT %1 FROM ENTIDADE WHERE ID_ENTIDADE = ?"_s.arg(QString::fromUtf8(box.column)), { id });
            // An empty trade name is kept as the asterisks every list shows for it.
            if (qstrcmp(box.column, "Fantasia") == 0 && stored.toString() == partners::fantasiaToStore({}))
                return QVariant();
            return stored;
        });
}

} // namespace
