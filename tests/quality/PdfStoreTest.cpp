// The PDF document store on both engines.
#include "FaultInjection.h"
#include "FullSchema.h"
#include "MaintenanceTestData.h"
#include "TestDatabase.h"

#include "platform/data/DatabaseError.h"
#include "quality/PdfStore.h"
#include "quality/RecordRefusal.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Checks that a file's bytes can be stored as a row of PDF_PROTOTIPO, read back by id and listed.
// Each test runs on a new fixture with its own TestDatabase, built from the full schema template,
// and its own temporary folder. A test writes a source file there, passes its path to SALVAR_PDF,
// and compares the row count, stored bytes or list with what went in.
class PdfStoreTest : public ::testing::Test {
protected:
    platform::Database& db() { return m_database.db(); }
    QString file(const QString& name, const QByteArray& bytes) { return quality_test::writeFile(m_files.filePath(name), bytes); }
    qint64 rows() { return db().scalar(u"SELECT COUNT(*) FROM PDF_PROTOTIPO"_s).toLongLong(); }

    testing_support::TestDatabase m_database {testing_support::fullSchemaTemplate()};
    QTemporaryDir m_files;
};

TEST_F(PdfStoreTest, StoresExactBytesUnderTheNameAsTypedAndListsEveryRow)
{
    const QByteArray bytes = quality_test::patternBytes(4097);
    const QString path = file(u"manual de campo.pdf"_s, bytes);
    const qint64 unnamed = quality::SALVAR_PDF(db(), path, {});
    // The quote and the DROP TABLE would act as SQL if the name were spliced into a statement; the
    // tableExists check below would then fail.
    const qint64 named = quality::SALVAR_PDF(db(), path, u"D'Ávila'; DROP TABLE CERTIFICADO_MATERIAL; --"_s);

    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(quality::storedPdf(db(), unnamed), bytes);
    EXPECT_EQ(quality::storedPdf(db(), named), bytes);
    EXPECT_FALSE(quality::storedPdf(db(), named + 100));

    const auto list = quality::CARREGA_LISTVIEW_DOCS(db());
    ASSERT_EQ(list.size(), 2U);
    EXPECT_EQ(list[0].ID_DOCUMENTO, unnamed);
    EXPECT_TRUE(list[0].nome.isEmpty());
    EXPECT_EQ(list[1].nome, u"D'Ávila'; DROP TABLE CERTIFICADO_MATERIAL; --"_s);
    EXPECT_TRUE(db().tableExists(u"CERTIFICADO_MATERIAL"_s));
}

TEST_F(PdfStoreTest, TheListShowsTheFirst64CharactersOfTheBytesReadAsUtf16)
{
    const QString text = u"%PDF-1.7 relatório de manutenção da válvula "_s.repeated(4);
    // 44 characters repeated four times make 176, or 352 bytes, well past the 64-character
    // preview.
    const QByteArray utf16(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    quality::SALVAR_PDF(db(), file(u"a.pdf"_s, utf16), u"A"_s);
    quality::SALVAR_PDF(db(), file(u"b.pdf"_s, "abc"), u"B"_s);

    const auto list = quality::CARREGA_LISTVIEW_DOCS(db());
    ASSERT_EQ(list.size(), 2U);
    EXPECT_EQ(list[0].inicio, text.left(quality::kPdfStorePreviewChars));
    // Of the three bytes, 0x61 and 0x62 form the one unit 0x6261; the odd third byte is dropped.
    EXPECT_EQ(list[1].inicio, QString(QChar(u'a' | (u'b' << 8))));
}

TEST_F(PdfStoreTest, APathThatNamesNoReadableFileStoresNothing)
{
    for (const QString& path : {QString(), u"Text1"_s, m_files.filePath(u"sumiu.pdf"_s), m_files.path()})
        EXPECT_THROW(quality::SALVAR_PDF(db(), path, u"x"_s), quality::RecordRefusal) << path.toStdString();
    EXPECT_EQ(rows(), 0);
}

TEST_F(PdfStoreTest, AFailureBetweenTheRowAndItsBytesLeavesNoRow)
{
    // Only UPDATE fails, so the row is already inserted when the error comes.
    testing_support::failWritesOf(db(), u"PDF_PROTOTIPO"_s, u"UPDATE"_s);
    EXPECT_THROW(quality::SALVAR_PDF(db(), file(u"a.pdf"_s, "%PDF-1.4"), u"x"_s), platform::DatabaseError);
    testing_support::stopFailingWritesOf(db(), u"PDF_PROTOTIPO"_s);
    EXPECT_EQ(rows(), 0);
}

} // namespace
