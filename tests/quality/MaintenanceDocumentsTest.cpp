// The stored files of the maintenance records, their preview copies, on both engines.
#include "FaultInjection.h"
#include "FullSchema.h"
#include "HostileTexts.h"
#include "MaintenanceTestData.h"
#include "TestDatabase.h"

#include "platform/data/DatabaseError.h"
#include "quality/MaintenanceDocuments.h"
#include "quality/MaintenanceRecords.h"
#include "quality/PreviewFolder.h"
#include "quality/RecordRefusal.h"
#include "quality/StoredFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using platform::Decimal;
using quality::RecordRefusal;

namespace {

// The expected value is compared as text through toSql(), so trailing zeros count: a result of
// "10" would fail against "10.0000".
struct SizeCase {
    qint64 bytes;
    const char* kilobytes;
};

class SizeInKilobytesTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(SizeInKilobytesTest, IsBytesOver1024AtFourPlaces)
{
    EXPECT_EQ(quality::sizeInKilobytes(GetParam().bytes).toSql(), QString::fromUtf8(GetParam().kilobytes));
}

// 1000 / 1024 = 0.9765625 rounds up to 0.9766, and 10241 / 1024 = 10.0009765625 rounds to 10.0010,
// so one byte above a whole size still shows. Zero bytes keep their four places.
INSTANTIATE_TEST_SUITE_P(Sizes, SizeInKilobytesTest,
    ::testing::Values(SizeCase {10240, "10.0000"}, SizeCase {1000, "0.9766"}, SizeCase {10241, "10.0010"}, SizeCase {0, "0.0000"},
        SizeCase {20 * 1024 * 1024, "20480.0000"}));

// GoogleTest builds this fixture afresh for each test, so rows and files made by one test are not
// seen by the next.
class MaintenanceDocumentsTest : public ::testing::Test {
protected:
    platform::Database& db() { return m_database.db(); }

    // Id 0 makes the save insert a new record and return its key. The company is a parameter so
    // that a test can also make a record belonging to somebody else.
    qint64 record(qint64 empresa)
    {
        return quality::SALVAR_MANUTENCAO(db(), quality_test::stamp(), empresa, 0, {0, m_item, 0, QDate(2026, 1, 15)});
    }

    // The path comes back empty when the file could not be written, and storing would then be
    // asked to read an empty path.
    QString file(const QString& name, const QByteArray& bytes) { return quality_test::writeFile(m_files.filePath(name), bytes); }

    // The type is what the caller passes and is not taken from the file name. A refusal or
    // database error passes straight through to the test.
    qint64 store(qint64 empresa, qint64 idManutencao, const QString& path, const QString& nome = u"Laudo"_s,
        const QString& tipo = u"PDF"_s)
    {
        return quality::SALVAR_DOCUMENTO(db(), quality_test::stamp(), empresa, idManutencao, path, nome, tipo);
    }

    // Counts the whole table, deleted rows and other companies included, so a result of 0 proves
    // that nothing at all was left behind.
    qint64 documents() { return db().scalar(u"SELECT COUNT(*) FROM R_MANUTENCAO_DOCUMENTOS"_s).toLongLong(); }

    // Keeps the order of the listing, so comparing the result with a vector checks the order as
    // well as the content.
    std::vector<qint64> listed(qint64 empresa, qint64 idManutencao, const QString& tipo)
    {
        std::vector<qint64> ids;
        for (const auto& row : quality::CARREGA_LISTVIEW_DOCUMENTOS(db(), empresa, idManutencao, tipo))
            ids.push_back(row.ID_DOCUMENTO);
        return ids;
    }

    // Must stay above m_item, whose initializer already inserts through db(); members are
    // initialized in the order of their declaration.
    testing_support::TestDatabase m_database {testing_support::fullSchemaTemplate()};
    QTemporaryDir m_files;
    qint64 m_item = quality_test::addItem(db(), u"VALVULA"_s, u"V-1"_s);
};

TEST_F(MaintenanceDocumentsTest, StoresTheFilesExactBytesWithItsTypeNameAndSize)
{
    const qint64 id = record(1);
    // The pattern runs through all 256 byte values 40 times, zero bytes included, so handling the
    // content as text would damage it and fail the comparison.
    const QByteArray bytes = quality_test::patternBytes(10240);
    const qint64 doc = store(1, id, file(u"laudo.pdf"_s, bytes), u"Laudo técnico"_s);

    ASSERT_EQ(documents(), 1);
    const std::optional<platform::Row> row = db().selectOne(u"SELECT * FROM R_MANUTENCAO_DOCUMENTOS WHERE ID_DOCUMENTO = ?"_s, {doc});
    // Stops the test here when no row came back, because the lines below dereference the optional.
    ASSERT_TRUE(row);
    EXPECT_EQ(row->blob(u"Documento"_s), bytes);
    EXPECT_EQ(row->text(u"Tipo"_s), u"PDF"_s);
    EXPECT_EQ(row->text(u"Nome_Documento"_s), u"Laudo técnico"_s);
    // The size column holds kilobytes, not bytes: 10240 / 1024 = 10.
    EXPECT_EQ(row->decimal(u"Tamanho"_s), Decimal::fromInt(10));
    EXPECT_EQ(row->int64(u"ID_EMPRESA"_s), 1);
    EXPECT_EQ(row->int64(u"ID_MANUTENCAO"_s), id);
    // "demo" is the user in quality_test::stamp(). Creating a row fills the last-change user too,
    // not just the creating one.
    EXPECT_EQ(row->text(u"USUARIO_CADASTRO"_s), u"demo"_s);
    EXPECT_EQ(row->text(u"USUARIO_ULT_ALT"_s), u"demo"_s);
    EXPECT_FALSE(row->flag(u"EXCLUIDO"_s));

    // The same row must show under its own type and be absent under the other, which proves that
    // the type filters the list.
    EXPECT_EQ(listed(1, id, u"PDF"_s), std::vector<qint64> {doc});
    EXPECT_TRUE(listed(1, id, u"JPG"_s).empty());
}

TEST_F(MaintenanceDocumentsTest, AnEmptyNameIsStoredAsSemNomeAndHostileNamesRoundTrip)
{
    const qint64 id = record(1);
    // One file serves all three rows; only the names differ. Its own name carries an apostrophe
    // and spaces to try the path as well.
    const QString path = file(u"it's a file.jpg"_s, quality_test::patternBytes(1000));
    // Pasted into SQL text, the first apostrophe would end the literal and the DROP would run as a
    // statement. The table check further down shows that the name travelled as a value.
    const QString hostile = u"D'Ávila'; DROP TABLE CERTIFICADO_MATERIAL; --"_s;
    // Long enough that a column or parameter with a shorter limit would cut it or refuse it.
    const QString longName(10000, u'x');
    // The explicit {} passes a null name; leaving the argument out would pass the default "Laudo"
    // instead.
    store(1, id, path, {}, u"JPG"_s);
    store(1, id, path, hostile, u"JPG"_s);
    store(1, id, path, longName, u"JPG"_s);

    const auto rows = quality::CARREGA_LISTVIEW_DOCUMENTOS(db(), 1, id, u"JPG"_s);
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_EQ(rows[0].Nome_Documento, u"SEM NOME"_s);
    EXPECT_EQ(rows[1].Nome_Documento, hostile);
    EXPECT_EQ(rows[2].Nome_Documento, longName);
    EXPECT_EQ(rows[0].Tipo, u"JPG"_s);
    EXPECT_TRUE(db().tableExists(u"CERTIFICADO_MATERIAL"_s));
    // 1000 bytes are 0.9766 kilobytes. Only the first six characters are compared, so further
    // digits in the text form of the value do not matter.
    EXPECT_EQ(db().scalar(u"SELECT Tamanho FROM R_MANUTENCAO_DOCUMENTOS WHERE ID_DOCUMENTO = ?"_s, {rows[0].ID_DOCUMENTO}).toString().left(6),
        u"0.9766"_s);
}

TEST_F(MaintenanceDocumentsTest, RefusesUnsavedOrForeignRecordsAndUnreadableFiles)
{
    const qint64 mine = record(1);
    const qint64 theirs = record(2);
    // This file is readable, so the refusals in the loop below can only come from the record and
    // not from the file.
    const QString path = file(u"a.pdf"_s, "%PDF-1.4");

    // Three ways to have no usable record: 0 for one not yet saved, one of company 2 asked for by
    // company 1, and a number that was never given out. All three must give the same message.
    for (const auto& [empresa, id] : std::vector<std::pair<qint64, qint64>> {{1, 0}, {1, theirs}, {1, 99999}}) {
        try {
            store(empresa, id, path);
            // Unlike FAIL, ADD_FAILURE does not leave the test, so the remaining cases still run.
            ADD_FAILURE() << "stored under record " << id;
        } catch (const RecordRefusal& refusal) {
            EXPECT_EQ(refusal.message(), QString::fromUtf8(quality::kRecordNotFoundMessage));
        }
    }
    const QString missing = m_files.filePath(u"não existe.pdf"_s);
    try {
        store(1, mine, missing);
        ADD_FAILURE() << "a missing file was stored";
    } catch (const RecordRefusal& refusal) {
        // The refusal has to name the full path, accents included, so that the user can tell which
        // file was meant.
        EXPECT_TRUE(refusal.message().contains(missing)) << refusal.message().toStdString();
    }
    // A folder exists as a path but has no bytes to read, so a mere check for existence would not
    // be enough to refuse it.
    EXPECT_THROW(store(1, mine, m_files.path()), RecordRefusal);
    EXPECT_THROW(store(1, mine, QString()), RecordRefusal);
    EXPECT_EQ(documents(), 0);
}

TEST_F(MaintenanceDocumentsTest, AFailureBetweenTheRowAndItsBytesLeavesNoRow)
{
    const qint64 id = record(1);
    // Only UPDATE fails, so the insert of the row still goes through and the error strikes at the
    // later step. The count of 0 then shows that the insert was undone as well.
    testing_support::failWritesOf(db(), u"R_MANUTENCAO_DOCUMENTOS"_s, u"UPDATE"_s);
    EXPECT_THROW(store(1, id, file(u"a.pdf"_s, quality_test::patternBytes(2048))), platform::DatabaseError);
    testing_support::stopFailingWritesOf(db(), u"R_MANUTENCAO_DOCUMENTOS"_s);
    EXPECT_EQ(documents(), 0);
}

TEST_F(MaintenanceDocumentsTest, ListsAndPreviewsOnlyTheRecordsLiveFilesOfTheCompany)
{
    const qint64 id = record(1);
    // A second record of the same company: its file must not turn up in the list of the first.
    const qint64 other = record(1);
    const QString path = file(u"a.pdf"_s, quality_test::patternBytes(300));
    const qint64 kept = store(1, id, path);
    const qint64 deleted = store(1, id, path);
    // Sets the deletion flag directly; the row and its bytes stay in the table, so leaving it out
    // is up to the queries.
    db().execute(u"UPDATE R_MANUTENCAO_DOCUMENTOS SET EXCLUIDO = ? WHERE ID_DOCUMENTO = ?"_s, {true, deleted});
    store(1, other, path);
    // A row of another company under this record's number, as a faulty writer might leave.
    const qint64 foreign = store(1, id, path);
    // The row is stored under company 1 first, because storing refuses a company that does not own
    // the record, and is moved to company 2 afterwards.
    db().execute(u"UPDATE R_MANUTENCAO_DOCUMENTOS SET ID_EMPRESA = ? WHERE ID_DOCUMENTO = ?"_s, {2, foreign});

    EXPECT_EQ(listed(1, id, u"PDF"_s), std::vector<qint64> {kept});
    ASSERT_TRUE(quality::documentForPreview(db(), 1, kept));
    EXPECT_EQ(quality::documentForPreview(db(), 1, kept)->bytes, quality_test::patternBytes(300));
    EXPECT_EQ(quality::documentForPreview(db(), 1, kept)->Tipo, u"PDF"_s);
    EXPECT_FALSE(quality::documentForPreview(db(), 1, deleted));
    EXPECT_FALSE(quality::documentForPreview(db(), 1, foreign));
    // The key exists and the file is live, yet knowing the key is not enough: the company has to
    // match too.
    EXPECT_FALSE(quality::documentForPreview(db(), 2, kept));
}

TEST(PreviewFolderTest, EachCopyHoldsExactlyItsBytesUnderItsOwnNameInAPrivateFolder)
{
    // Declared outside the block so that the path can still be checked after the folder object is
    // gone.
    QString folderPath;
    {
        quality::PreviewFolder folder;
        folderPath = folder.path();
        const QByteArray longer = quality_test::patternBytes(5000);
        // Shorter than the first and starting at byte 7 instead of 0, so a copy that reused the
        // first file would show either wrong bytes or a leftover tail.
        const QByteArray shorter = quality_test::patternBytes(100, 7);
        const QString first = folder.write(longer, u"PDF"_s);
        const QString second = folder.write(shorter, u"PDF"_s);
        // Empty content still produces a file, of size 0, and not a missing one.
        const QString empty = folder.write({}, u"JPG"_s);

        EXPECT_NE(first, second);
        EXPECT_TRUE(first.endsWith(u".pdf"_s));
        EXPECT_TRUE(empty.endsWith(u".jpg"_s));
        for (const QString& path : {first, second, empty})
            EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(folderPath).absolutePath());
        // Both are read only after all three writes, so a later write that touched an earlier copy
        // would show. Being declared after the folder, they close before it is removed, which
        // matters on Windows, where an open file may block deletion.
        QFile a(first), b(second);
        ASSERT_TRUE(a.open(QIODevice::ReadOnly));
        ASSERT_TRUE(b.open(QIODevice::ReadOnly));
        EXPECT_EQ(a.readAll(), longer);
        EXPECT_EQ(b.readAll(), shorter);
        EXPECT_EQ(QFileInfo(empty).size(), 0);

        // The mask gathers each right of group and others; the & below is zero only when none of
        // them is set. Rights of the owner are not looked at.
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
            | QFileDevice::WriteOther | QFileDevice::ExeGroup | QFileDevice::ExeOther;
        EXPECT_FALSE(QFileInfo(folderPath).permissions() & others);
        EXPECT_FALSE(QFileInfo(first).permissions() & others);
        EXPECT_FALSE(folderPath.startsWith(u"C:"_s));
    }
    // Leaving the block destroyed the PreviewFolder, and its destructor has to take the folder and
    // the copies with it.
    EXPECT_FALSE(QFileInfo::exists(folderPath));
}

// The suffix comes from a stored type: only its letters and digits reach the file name.
TEST(PreviewFolderTest, AStoredTypeNamesTheSuffixOnlyAndNeverAPlace)
{
    // "../../Kq7" keeps Kq7 and becomes ".kq7", while "/.." keeps nothing and gets no suffix. At
    // most 16 characters remain, counted after the filtering: "p.d/f", 280 dashes and "x" give
    // ".pdfx", whereas cutting first would have lost the x. The character 0x6F22 counts as a
    // letter and takes three bytes in UTF-8, so the limit must hold for such text too.
    const struct {
        QString type;
        QString suffix; // what the file name ends in; empty: no suffix
    } cases[] = {
        {u"/../x"_s, u".x"_s},
        {u"../../Kq7"_s, u".kq7"_s},
        {u"..\\..\\w9"_s, u".w9"_s},
        {u"pd/f"_s, u".pdf"_s},
        {u"/.."_s, {}},
        {u"JPG"_s, u".jpg"_s},
        // A stored type far longer than a file name may be is cut, never refused.
        {testing_support::randomLetters(300, 5), u"."_s + testing_support::randomLetters(300, 5).left(16).toLower()},
        {QString(300, QChar(0x6F22)), u"."_s + QString(16, QChar(0x6F22))},
        {u"p.d/f"_s + QString(280, u'-') + u"x"_s, u".pdfx"_s},
    };
    for (const auto& c : cases) {
        // A new folder for each case, so that the count of files at the end of the loop can be
        // exactly 1.
        quality::PreviewFolder folder;
        const QString written = folder.write("bytes", c.type);
        EXPECT_EQ(QFileInfo(written).absolutePath(), QDir(folder.path()).absolutePath()) << c.type.toStdString();
        const QString name = QFileInfo(written).fileName();
        // Without a suffix there must be no dot at all, not even a trailing one.
        if (c.suffix.isEmpty()) {
            EXPECT_FALSE(name.contains(u'.')) << name.toStdString();
        } else {
            // Exactly one dot means that the dots inside the type were dropped and did not survive
            // in the middle of the name.
            EXPECT_TRUE(name.endsWith(c.suffix) && name.count(u'.') == 1) << name.toStdString();
        }
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 1) << c.type.toStdString();
    }
}

TEST(PreviewFolderTest, ClearingRemovesEveryCopyAndKeepsThePrivateFolder)
{
    quality::PreviewFolder folder;
    const QString first = folder.write("a", u"PDF"_s);
    const QString second = folder.write("b", u"JPG"_s);
    folder.clear();
    EXPECT_FALSE(QFileInfo::exists(first));
    EXPECT_FALSE(QFileInfo::exists(second));
    EXPECT_TRUE(QFileInfo(folder.path()).isDir());
    // The folder must remain usable after clear(), so a further write has to succeed.
    EXPECT_TRUE(QFileInfo::exists(folder.write("c", u"PDF"_s)));
}

TEST(PreviewFolderTest, TheRunsFolderIsOneFolder)
{
    EXPECT_EQ(quality::PreviewFolder::ofRun().path(), quality::PreviewFolder::ofRun().path());
    EXPECT_TRUE(QFileInfo(quality::PreviewFolder::ofRun().path()).isDir());
}

// Run twice: as itself, it starts this program again to write a copy and end, then checks that
// the copy and its folder went with that program.
TEST(PreviewFolderTest, TheRunsFolderIsGoneOnceTheProgramHasEnded)
{
    const char* childFlag = "QUINTARA_PREVIEW_FOLDER_CHILD";
    // The variable is set only in the child. Without this branch each run would start another copy
    // of the program without end.
    if (qEnvironmentVariableIsSet(childFlag)) {
        const QString copy = quality::PreviewFolder::ofRun().write("%PDF-1.4", u"PDF"_s);
        // The marker lets the parent find the path among GoogleTest's own output. qPrintable
        // writes the local 8-bit encoding, which the parent reads back with fromLocal8Bit.
        std::printf("PREVIEW_COPY=%s\n", qPrintable(copy));
        std::fflush(stdout);
        return;
    }
    QProcess child;
    // A process environment replaces the whole inherited one, so it starts from the system's; the
    // child would otherwise lack the variables it needs to load and run.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(childFlag), u"1"_s);
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {u"--gtest_filter=PreviewFolderTest.TheRunsFolderIsGoneOnceTheProgramHasEnded"_s});
    // False when the child did not start or ran for more than 60 seconds.
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitCode(), 0);
    const QString output = QString::fromLocal8Bit(child.readAllStandardOutput());
    const qsizetype at = output.indexOf(u"PREVIEW_COPY="_s);
    ASSERT_GE(at, 0) << output.toStdString();
    // 13 is the length of "PREVIEW_COPY=". The path runs to the end of that line, and trimmed()
    // drops the carriage return that Windows adds.
    const QString copy = output.mid(at + 13).section(u'\n', 0, 0).trimmed();
    // An empty path would also count as not existing, and the checks below would pass without
    // proving anything.
    ASSERT_FALSE(copy.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(copy).absolutePath()));
}

} // namespace
