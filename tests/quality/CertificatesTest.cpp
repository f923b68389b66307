// Certificates and their test lines on a throwaway database: numbering per company (also
// under two workstations at once), the boxes' rules for what is written, and the company wall.
#include "FullSchema.h"
#include "TestDatabase.h"
#include "ChangedMeanwhile.h"
#include "MaintenanceTestData.h"

#include "platform/data/DatabaseError.h"
#include "platform/data/SchemaMigrator.h"
#include "platform/data/Transaction.h"
#include "platform/text/Decimal.h"
#include "quality/CertificateLines.h"
#include "quality/Certificates.h"
#include "quality/MaintenanceRecords.h"
#include "schema/SchemaCatalog.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>

using namespace Qt::StringLiterals;
using platform::Decimal;
using quality::CertificateInput;

namespace {

// The two stamps differ in user, day and time, so a test can tell from a row which of two writes
// reached it.
const common::AuditStamp kStamp {QDate(2026, 3, 10), QTime(9, 30), u"ana"_s};
const common::AuditStamp kLater {QDate(2026, 3, 12), QTime(16, 5), u"bia"_s};

// Gives each test two companies of one owner and plays the part of a window: save() remembers in
// m_kept what each save returned and hands it back when the same certificate is saved again.
class CertificatesTest : public ::testing::Test {
protected:
    CertificatesTest()
    {
        const qint64 owner = db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, {{u"RazaoSocial"_s, u"Dona"_s}});
        m_one = db().insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, {{u"ID_ENTIDADE"_s, owner}});
        m_two = db().insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, {{u"ID_ENTIDADE"_s, owner}});
    }

    platform::Database& db() { return m_database.db(); }

    // The certificate saved as its window saves it: a stored one with what the window kept of
    // it after its last save here.
    quality::CertificateSaved save(qint64 company, const QString& number, bool proposed = false, qint64 id = 0)
    {
        // Only the number is filled in, so the other columns are saved as from empty boxes. An id
        // of 0 stores a new certificate, a positive one edits that certificate.
        CertificateInput input;
        input.Numero_Certificado = number;
        input.numeroProposto = proposed;
        if (id > 0)
            input.loaded = m_kept[id];
        quality::CertificateSaved saved = quality::SALVAR_CERTIFICADO(db(), kStamp, company, id, input);
        // Keyed by the id the save returned, so a new certificate can be edited next. Without this
        // the following edit would carry an outdated state of the row.
        m_kept[saved.ID_Certificado] = saved.loaded;
        return saved;
    }
    qint64 proposal(qint64 company) { return quality::RETORNAR_NOVO_NUMERO_CERTIFICADO(db(), company); }
    // The result is dereferenced unchecked, so the id must exist. Deleted rows are returned too.
    platform::Row stored(qint64 id) { return *db().selectOne(u"SELECT * FROM CERTIFICADO_MATERIAL WHERE ID_Certificado = ?"_s, {id}); }
    qint64 count(const QString& table) { return db().scalar(u"SELECT COUNT(*) FROM "_s + table).toLongLong(); }
    // The number is a QVariant so that a line without a number can be stored as null.
    qint64 line(qint64 certificate, const QVariant& number, bool deleted = false)
    {
        return db().insert(u"CERTIFICADO_MATERIAL_ITENS"_s, u"ID_CERTIFICADO_ITEM"_s,
                           {{u"ID_CERTIFICADO"_s, certificate}, {u"Item"_s, number}, {u"EXCLUIDO"_s, deleted}});
    }

    testing_support::TestDatabase m_database {testing_support::fullSchemaTemplate()};
    qint64 m_one = 0;
    qint64 m_two = 0;
    std::map<qint64, common::LoadedRecord> m_kept;
};

TEST_F(CertificatesTest, NumbersFollowTheCompanysHighestWholeNumber)
{
    // The second company now holds 1, 2 and 3 and the first holds nothing, which gives the
    // proposals 4 and 1 below.
    for (const QString& n : {u"1"_s, u"2"_s, u"3"_s})
        (void)save(m_two, n);
    EXPECT_EQ(proposal(m_one), 1);
    EXPECT_EQ(proposal(m_two), 4);

    const quality::CertificateSaved four = save(m_two, u"4"_s, true);
    EXPECT_EQ(four.Numero_Certificado, u"4"_s);
    ASSERT_TRUE(quality::EXCLUIR_CERTIFICADO(db(), kStamp, m_two, four.ID_Certificado));
    EXPECT_EQ(proposal(m_two), 5); // deleted numbers stay taken

    (void)save(m_two, u"100"_s);
    (void)save(m_two, u"A-7"_s);
    (void)save(m_two, u"9 99"_s);
    // "A-7" and "9 99" are not made of digits only, so they do not count; the highest is 100 and
    // the proposal 101.
    EXPECT_EQ(proposal(m_two), 101);
    (void)save(m_two, u"999 "_s); // stored without the blank: a whole number
    EXPECT_EQ(proposal(m_two), 1000);
    EXPECT_EQ(proposal(m_one), 1);
}

TEST_F(CertificatesTest, AProposedNumberIsTakenAgainWhenStored)
{
    (void)save(m_two, u"1"_s);
    // Both panels proposed 2; the first stores it and the second gets 3.
    EXPECT_EQ(save(m_two, u"2"_s, true).Numero_Certificado, u"2"_s);
    // The company holds 1 and 2 by now. Because the number is marked as proposed, the save moves
    // on to the next free one; the same number typed by hand would be refused.
    EXPECT_EQ(save(m_two, u"2"_s, true).Numero_Certificado, u"3"_s);
}

TEST_F(CertificatesTest, TwoWorkstationsConfirmingTogetherStoreConsecutiveNumbers)
{
    for (const QString& n : {u"1"_s, u"2"_s, u"3"_s})
        (void)save(m_two, n);
    // Both workstations send this same input, as if both panels had been opened while 3 was the
    // highest number.
    CertificateInput input;
    input.Numero_Certificado = u"4"_s;
    input.numeroProposto = true;

    // Each workstation needs its own connection, since one can only wait for the other's lock
    // across two of them.
    auto first = m_database.openAnother();
    auto second = m_database.openAnother();
    quality::CertificateSaved a;
    quality::CertificateSaved b;
    QString failure;
    {
        // The outer transaction keeps the first save uncommitted, and its locks held, until
        // commit() below.
        platform::Transaction held(*first);
        a = quality::SALVAR_CERTIFICADO(*first, kStamp, m_two, 0, input);
        std::thread other([&] {
            // An exception that left the thread function would end the whole program, so the text
            // is carried out and checked after the join.
            try {
                b = quality::SALVAR_CERTIFICADO(*second, kStamp, m_two, 0, input);
            } catch (const platform::DatabaseError& error) {
                failure = error.userText();
            }
        });
        // Commits only once the second save is seen waiting; otherwise it might start after the
        // commit and the two would never meet. This must stay an EXPECT: an ASSERT would return
        // with the thread still joinable, and destroying it then ends the program.
        EXPECT_TRUE(m_database.waitForLockWaiter());
        held.commit();
        // The join comes before b and failure are read, because the other thread writes them.
        other.join();
    }
    EXPECT_EQ(failure, QString());
    EXPECT_EQ(a.Numero_Certificado, u"4"_s);
    // The second save waited, found 4 taken and took 5 in place of its own proposal.
    EXPECT_EQ(b.Numero_Certificado, u"5"_s);
    EXPECT_EQ(stored(b.ID_Certificado).text(u"Numero_Certificado"_s), u"5"_s);
}

TEST_F(CertificatesTest, ATypedNumberTheCompanyHoldsIsRefusedAndNothingIsWritten)
{
    const qint64 two = save(m_two, u"2"_s).ID_Certificado;
    const qint64 three = save(m_two, u"3"_s).ID_Certificado;
    // Taken after the two valid saves, so the same count later proves that neither refusal left a
    // row behind.
    const qint64 before = count(u"CERTIFICADO_MATERIAL"_s);
    try {
        (void)save(m_two, u"2"_s);
        FAIL() << "a repeated number was stored";
    } catch (const quality::CertificateRefusal& refusal) {
        EXPECT_TRUE(refusal.message().contains(u"2"_s));
    }
    // The check also covers edits: certificate 3 may not be renumbered to the 2 that another
    // certificate of the company holds.
    EXPECT_THROW((void)save(m_two, u"2"_s, false, three), quality::CertificateRefusal); // an edit onto another's number
    EXPECT_EQ(count(u"CERTIFICADO_MATERIAL"_s), before);
    EXPECT_EQ(stored(three).text(u"Numero_Certificado"_s), u"3"_s);

    // A certificate is left out of the comparison with itself, otherwise no stored certificate
    // could be saved again under its number.
    EXPECT_EQ(save(m_two, u"2"_s, false, two).ID_Certificado, two); // its own number
    EXPECT_NE(save(m_one, u"2"_s).ID_Certificado, 0);               // another company's
    // The index stands behind the rule.
    EXPECT_THROW(db().insert(u"CERTIFICADO_MATERIAL"_s, u"ID_Certificado"_s, {{u"ID_EMPRESA"_s, m_two}, {u"Numero_Certificado"_s, u"3"_s}}),
                 platform::DatabaseError);
}

// A number is one number however it is typed: blanks around it are dropped, and digits-only
// numbers compare by value.
TEST_F(CertificatesTest, ANumberTypedWithZerosOrBlanksIsTheSameNumber)
{
    const qint64 five = save(m_two, u" 5 "_s).ID_Certificado;
    EXPECT_EQ(stored(five).text(u"Numero_Certificado"_s), u"5"_s);
    // Each of these comes down to the value 5, with zeros and blanks on either side, and so meets
    // the certificate stored above.
    for (const QString& typed : {u"05"_s, u" 5"_s, u"005"_s, u"5 "_s}) {
        EXPECT_THROW((void)save(m_two, typed), quality::CertificateRefusal) << typed.toStdString();
    }
    const qint64 code = save(m_two, u"A-7"_s).ID_Certificado;
    EXPECT_THROW((void)save(m_two, u" A-7"_s), quality::CertificateRefusal);
    EXPECT_NE(save(m_two, u"A-07"_s).ID_Certificado, code); // not digits only: compared as typed
    EXPECT_NE(save(m_two, u"50"_s).ID_Certificado, five);
    // "05" equals the certificate's own 5 by value, so this is an edit that keeps its number and
    // not a repeat.
    EXPECT_EQ(save(m_two, u"05"_s, false, five).ID_Certificado, five); // its own number
    EXPECT_NE(save(m_one, u"005"_s).ID_Certificado, 0);               // another company's
}

// Checks both halves of the rule: on a new certificate an empty box leaves its column null, and on
// a stored one it leaves the old value in place.
TEST_F(CertificatesTest, EmptyBoxesLeaveTheirColumnsUnwritten)
{
    const qint64 customer = db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, {{u"RazaoSocial"_s, u"D'Ávila"_s}});
    const qint64 item = db().insert(u"ITEM"_s, u"ID_ITEM"_s, {{u"DESCRI_EXT_ITEM"_s, u"Válvula"_s}, {u"COD_EXT_ITEM"_s, u"V-1"_s}});
    const qint64 bare = save(m_one, {}).ID_Certificado;
    const platform::Row empty = stored(bare);
    // One comparison serves both cases: each listed column must be null except DATA_ULT_ALT, which
    // the first save already fills.
    for (const QString& column : {u"Numero_Certificado"_s, u"ID_ENTIDADE"_s, u"ID_ITEM"_s, u"ID_NOTA_FISCAL_SAIDA_ITEM"_s, u"Lote"_s,
                                  u"Data_Certificado"_s, u"Quantidade"_s, u"DATA_ULT_ALT"_s})
        EXPECT_EQ(empty.isNull(column), column != u"DATA_ULT_ALT"_s) << column.toStdString();
    EXPECT_EQ(empty.text(u"USUARIO_CADASTRO"_s), u"ana"_s);
    EXPECT_FALSE(empty.flag(u"EXCLUIDO"_s));

    // Quotes, semicolons and a comment mark must come back exactly as typed, as plain text and not
    // as part of a statement.
    const QString hostile = u"D'Ávila'; DROP TABLE CERTIFICADO_MATERIAL; --"_s;
    const QString longText(10000, u'x');
    CertificateInput full;
    full.Numero_Certificado = u"7"_s;
    full.ID_ENTIDADE = customer;
    full.ID_ITEM = item;
    full.NUMERO_NFe = hostile;
    full.Data_Certificado = QDate(2026, 2, 28);
    full.Quantidade = *Decimal::fromSql(u"1234.5");
    full.Lote = u"L-9"_s;
    full.Cor = longText;
    const quality::CertificateSaved saved = quality::SALVAR_CERTIFICADO(db(), kStamp, m_one, 0, full);
    const qint64 id = saved.ID_Certificado;

    CertificateInput emptied; // every box emptied on the stored certificate
    // The state from the first save goes along, so the stored certificate is accepted as unchanged
    // and only the emptied boxes are under test.
    emptied.loaded = saved.loaded;
    (void)quality::SALVAR_CERTIFICADO(db(), kLater, m_one, id, emptied);
    // Nothing was filled in by the second save, so each value read here still comes from the first
    // one. The customer's and the item's texts come along with their ids.
    const std::optional<quality::CertificateRecord> record = quality::CARREGAR_CERTIFICADO_EDITANDO(db(), m_one, id);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Numero_Certificado, u"7"_s);
    EXPECT_EQ(record->ID_ENTIDADE, customer);
    EXPECT_EQ(record->RazaoSocial, u"D'Ávila"_s);
    EXPECT_EQ(record->ID_ITEM, item);
    EXPECT_EQ(record->DESCRI_EXT_ITEM, u"Válvula"_s);
    EXPECT_EQ(record->COD_EXT_ITEM, u"V-1"_s);
    EXPECT_EQ(record->NUMERO_NFe, hostile);
    EXPECT_EQ(record->Data_Certificado, QDate(2026, 2, 28));
    EXPECT_EQ(record->Quantidade, *Decimal::fromSql(u"1234.5"));
    EXPECT_EQ(record->Lote, u"L-9"_s);
    EXPECT_EQ(record->Cor, longText);
    const platform::Row after = stored(id);
    // An edit renews the user and date of the last change and leaves the user who created the
    // certificate alone.
    EXPECT_EQ(after.text(u"USUARIO_CADASTRO"_s), u"ana"_s);
    EXPECT_EQ(after.text(u"USUARIO_ULT_ALT"_s), u"bia"_s);
    EXPECT_EQ(after.date(u"DATA_ULT_ALT"_s), QDate(2026, 3, 12));
}

TEST_F(CertificatesTest, AnotherCompanysCertificateIsNeitherListedOpenedNorDeleted)
{
    // Four certificates cover the cases: two live ones of the first company, one it deleted, and
    // one of the second company that shares the number 1.
    const qint64 mine = save(m_one, u"1"_s).ID_Certificado;
    const qint64 newer = save(m_one, u"2"_s).ID_Certificado;
    const qint64 gone = save(m_one, u"3"_s).ID_Certificado;
    const qint64 theirs = save(m_two, u"1"_s).ID_Certificado;
    ASSERT_TRUE(quality::EXCLUIR_CERTIFICADO(db(), kStamp, m_one, gone));

    std::vector<qint64> listed;
    platform::Query list = quality::CARREGA_LISTVIEW_CERTIFICADO(db(), m_one);
    while (list.next())
        listed.push_back(list.int64(u"ID_CERTIFICADO"_s));
    // The list runs from the newest to the oldest and holds neither the deleted certificate nor
    // the other company's.
    EXPECT_EQ(listed, (std::vector<qint64> {newer, mine}));

    EXPECT_FALSE(quality::CARREGAR_CERTIFICADO_EDITANDO(db(), m_one, theirs));
    EXPECT_FALSE(quality::CARREGAR_CERTIFICADO_EDITANDO(db(), m_one, gone));
    EXPECT_FALSE(quality::isLiveCertificate(db(), m_one, theirs));
    EXPECT_FALSE(quality::isLiveCertificate(db(), m_one, gone));
    EXPECT_TRUE(quality::isLiveCertificate(db(), m_one, mine));
    // Deleting under the wrong company answers false and does not throw; the row must stay
    // unmarked.
    EXPECT_FALSE(quality::EXCLUIR_CERTIFICADO(db(), kStamp, m_one, theirs));
    EXPECT_FALSE(stored(theirs).flag(u"EXCLUIDO"_s));
    // An edit that finds no live certificate under this company is refused. It must not fall back
    // to storing a new one.
    EXPECT_THROW((void)save(m_one, u"9"_s, false, theirs), quality::CertificateRefusal);
    EXPECT_THROW((void)save(m_one, u"9"_s, false, gone), quality::CertificateRefusal);
    EXPECT_EQ(stored(theirs).text(u"Numero_Certificado"_s), u"1"_s);
}

TEST_F(CertificatesTest, DeletionStampsTheCertificateAndLeavesItsLines)
{
    const qint64 id = save(m_one, u"1"_s).ID_Certificado;
    const qint64 first = line(id, 1);
    ASSERT_TRUE(quality::EXCLUIR_CERTIFICADO(db(), kLater, m_one, id));
    const platform::Row row = stored(id);
    EXPECT_TRUE(row.flag(u"EXCLUIDO"_s));
    EXPECT_EQ(row.text(u"USUARIO_ULT_ALT"_s), u"bia"_s);
    EXPECT_EQ(row.date(u"DATA_ULT_ALT"_s), QDate(2026, 3, 12));
    EXPECT_EQ(row.text(u"USUARIO_CADASTRO"_s), u"ana"_s);
    // The mark goes on the certificate alone. Its lines keep EXCLUIDO false and are not stamped as
    // deleted with it.
    EXPECT_FALSE(db().selectOne(u"SELECT EXCLUIDO FROM CERTIFICADO_MATERIAL_ITENS WHERE ID_CERTIFICADO_ITEM = ?"_s, {first})->flag(u"EXCLUIDO"_s));
    // A certificate already marked is not deleted twice: the second call answers false.
    EXPECT_FALSE(quality::EXCLUIR_CERTIFICADO(db(), kLater, m_one, id));
}

TEST_F(CertificatesTest, LineNumbersFollowTheCertificatesHighestLine)
{
    const qint64 id = save(m_one, u"1"_s).ID_Certificado;
    const qint64 other = save(m_one, u"2"_s).ID_Certificado;
    EXPECT_EQ(quality::RETORNAR_NOVO_NUMERO_ITEM_ENSAIO(db(), id), 1);
    (void)line(id, QVariant());
    // A line with no number does not count, so the first number is still 1.
    EXPECT_EQ(quality::RETORNAR_NOVO_NUMERO_ITEM_ENSAIO(db(), id), 1);
    const qint64 two = line(id, 2);
    const qint64 one = line(id, 1);
    (void)line(id, 3, true);
    // Line numbers are not unique: this second line numbered 2 is accepted, unlike a repeated
    // certificate number.
    const qint64 again = line(id, 2);
    (void)line(other, 9);
    // The highest is the deleted line's 3, so the next is 4. The 9 belongs to the other
    // certificate and plays no part.
    EXPECT_EQ(quality::RETORNAR_NOVO_NUMERO_ITEM_ENSAIO(db(), id), 4);

    std::vector<qint64> listed;
    platform::Query list = quality::CARREGA_LISTVIEW_CERTIFICADO_ITENS(db(), id);
    while (list.next()) {
        // Databases differ on whether nulls sort first or last, so the line without a number is
        // kept out of the order compared.
        if (!list.isNull(u"Item"_s))
            listed.push_back(list.int64(u"ID_CERTIFICADO_ITEM"_s));
    }
    EXPECT_EQ(listed, (std::vector<qint64> {one, two, again}));
}

TEST_F(CertificatesTest, WholeNumbersAreDigitsOnly)
{
    // Leading zeros are accepted and an empty text is no number. " 4" gives nothing, so blanks
    // must be trimmed before the call. The 19-digit text would fit a qint64 and still gives
    // nothing, so the limit here is tighter than the type's.
    const struct {
        QString text;
        std::optional<qint64> number;
    } cases[] = {{u"7"_s, 7},          {u"0012"_s, 12},          {u""_s, std::nullopt},  {u"1,5"_s, std::nullopt},
                 {u"abc"_s, std::nullopt}, {u"-3"_s, std::nullopt}, {u" 4"_s, std::nullopt}, {u"1234567890123456789"_s, std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(quality::wholeNumber(c.text), c.number) << c.text.toStdString();
}

// A database made before the rule: numbers stored twice keep the oldest certificate's.
TEST(CertificateNumberUpgrade, NumbersStoredTwiceKeepTheOldestAndTheIndexFollows)
{
    // Starts without the full schema, so that the steps can be run in two stages.
    testing_support::TestDatabase database;
    platform::Database& db = database.db();
    // Stops at version 6, where a company can still hold the same number twice.
    platform::SchemaMigrator(db, schema::allSchemaSteps()).migrate(6);
    const auto certificate = [&db](qint64 company, const QString& number) {
        return db.insert(u"CERTIFICADO_MATERIAL"_s, u"ID_Certificado"_s, {{u"ID_EMPRESA"_s, company}, {u"Numero_Certificado"_s, number}});
    };
    const qint64 first = certificate(1, u"4"_s);
    const qint64 second = certificate(1, u"4"_s);
    // The same number in another company is no repeat and must come through the upgrade unchanged.
    const qint64 elsewhere = certificate(2, u"4"_s);
    (void)certificate(1, QString());
    (void)certificate(1, QString());

    platform::SchemaMigrator upgrade(db, schema::allSchemaSteps());
    // migrate() returns how many steps it ran, so exactly those after version 6 are expected. The
    // two certificates without a number must not get in the way of the index.
    EXPECT_EQ(upgrade.migrate(), upgrade.latestVersion() - 6);
    const auto number = [&db](qint64 id) {
        return db.scalar(u"SELECT Numero_Certificado FROM CERTIFICADO_MATERIAL WHERE ID_Certificado = ?"_s, {id}).toString();
    };
    EXPECT_EQ(number(first), u"4"_s);
    // The later certificate gets its own id added to the number, which keeps it unique: with an id
    // of 2 it would become "4-2".
    EXPECT_EQ(number(second), u"4-%1"_s.arg(second));
    EXPECT_EQ(number(elsewhere), u"4"_s);
    // The renamed number is not digits only, so 4 is still the highest whole number and 5 comes
    // next.
    EXPECT_EQ(quality::RETORNAR_NOVO_NUMERO_CERTIFICADO(db, 1), 5);
    EXPECT_THROW(certificate(2, u"4"_s), platform::DatabaseError);
}

// A certificate open on this workstation while another one (a second connection) deletes it:
// the save is refused with the message naming what happened and the delete is told, and
// nothing is written.
class StaleWindows : public CertificatesTest {};

TEST_F(StaleWindows, ACertificateDeletedElsewhereTakesNoWrite)
{
    const quality::CertificateSaved open = save(m_two, u"7"_s);
    // The deletion runs on a second connection, so this side learns of it only from the database.
    ASSERT_TRUE(quality::EXCLUIR_CERTIFICADO(*m_database.openAnother(), kLater, m_two, open.ID_Certificado));

    CertificateInput input;
    input.Numero_Certificado = u"8"_s;
    input.Lote = u"Qw'zPk"_s;
    // This state dates from before the deletion, as in a panel that was left open meanwhile.
    input.loaded = open.loaded;
    try {
        (void)quality::SALVAR_CERTIFICADO(db(), kStamp, m_two, open.ID_Certificado, input);
        // ADD_FAILURE does not leave the test, so the checks on the row below still run.
        ADD_FAILURE() << "saved";
    } catch (const quality::CertificateRefusal& refusal) {
        EXPECT_EQ(refusal.message(), u"O Certificado foi excluído em outra estação."_s);
    }
    EXPECT_FALSE(quality::EXCLUIR_CERTIFICADO(db(), kStamp, m_two, open.ID_Certificado));
    // The old number, the empty batch and the other workstation's user together show that neither
    // the save nor the second delete touched the row.
    const platform::Row row = stored(open.ID_Certificado);
    EXPECT_EQ(row.text(u"Numero_Certificado"_s), u"7"_s);
    EXPECT_TRUE(row.isNull(u"Lote"_s));
    EXPECT_EQ(row.text(u"USUARIO_ULT_ALT"_s), u"bia"_s);
}

// The certificate panel saving a certificate another workstation saved since it was opened; the
// panel's own save takes the new stored row, so its next save goes through.
TEST_F(StaleWindows, ChangedMeanwhileTheCertificatePanelsLaterSaveIsRefused)
{
    const qint64 company = m_two;
    // The editor gives the shared check its steps in order: a name for messages, the refusal
    // expected, how to read the loaded state, how to save, and how to read back what is stored.
    // The check plays two workstations with them.
    const testing_support::SavedBackEditor<qint64> editor { "certificate", u"O Certificado foi alterado em outra estação."_s,
        [company](platform::Database& db, const qint64& id) { return quality::CARREGAR_CERTIFICADO_EDITANDO(db, company, id)->loaded; },
        [company](platform::Database& db, const qint64& id, const common::LoadedRecord& loaded, bool first) {
            // A types the batch, B the colour.
            CertificateInput input;
            // Both sides keep the stored number, so a refusal can only come from the changed row
            // and not from the numbering.
            input.Numero_Certificado = u"7"_s;
            (first ? input.Lote : input.Cor) = first ? u"L-20x7"_s : u"Azul Royal"_s;
            input.loaded = loaded;
            // Turns the exception into a returned value, so the shared check can look at accepted
            // and refused saves alike.
            return testing_support::refusalOf<quality::CertificateRefusal>(
                [&] { (void)quality::SALVAR_CERTIFICADO(db, kStamp, company, id, input); });
        },
        [this](platform::Database&, const qint64& id) {
            // Both columns are read back together, so a refused save that still wrote its own
            // column would show.
            const platform::Row row = stored(id);
            return row.text(u"Lote"_s) + u" | "_s + row.text(u"Cor"_s);
        } };
    const auto other = m_database.openAnother();
    testing_support::expectTheLaterSaveRefused(db(), *other, editor, save(company, u"7"_s).ID_Certificado);

    // A save after the panel's own: it carries what that save stored.
    CertificateInput input;
    input.Numero_Certificado = u"7"_s;
    input.Tipo = u"Laminado"_s;
    const qint64 id = save(company, u"9"_s).ID_Certificado;
    input.loaded = quality::CARREGAR_CERTIFICADO_EDITANDO(db(), company, id)->loaded;
    input.Numero_Certificado = u"9"_s;
    const quality::CertificateSaved first = quality::SALVAR_CERTIFICADO(db(), kStamp, company, id, input);
    input.Tipo = u"Trefilado"_s;
    // The first save changed the row, so the state read before it is outdated. Without this line
    // the next save would carry that old state.
    input.loaded = first.loaded;
    EXPECT_NO_THROW((void)quality::SALVAR_CERTIFICADO(db(), kStamp, company, id, input));
    EXPECT_EQ(stored(id).text(u"Tipo"_s), u"Trefilado"_s);
}

// The maintenance panel saving a record another workstation saved since it was opened; the
// panel's own save reads the record again, so its next save goes through.
TEST_F(StaleWindows, ChangedMeanwhileTheMaintenancePanelsLaterSaveIsRefused)
{
    const qint64 company = m_one;
    const testing_support::SavedBackEditor<qint64> editor { "maintenance record", u"Esta manutenção foi alterada em outra estação."_s,
        [company](platform::Database& db, const qint64& id) { return quality::CARREGAR_MANUTENCAO_EDITANDO(db, company, id)->loaded; },
        [company](platform::Database& db, const qint64& id, const common::LoadedRecord& loaded, bool first) {
            // A and B type different dates.
            quality::MaintenanceRecord typed = *quality::CARREGAR_MANUTENCAO_EDITANDO(db, company, id);
            // The rest of the record is read again and kept as stored, so the two sides differ in
            // the date alone.
            typed.Data_Manutencao = first ? QDate(2026, 2, 3) : QDate(2026, 4, 21);
            // Puts back the state the caller loaded. The record just read carries the current one,
            // which would hide the other workstation's change.
            typed.loaded = loaded;
            return testing_support::refusalOf<common::DocumentRefused>(
                [&] { (void)quality::SALVAR_MANUTENCAO(db, kStamp, company, id, typed); });
        },
        [](platform::Database& db, const qint64& id) {
            return testing_support::storedColumns(db, u"R_MANUTENCAO"_s, u"ID_MANUTENCAO"_s, id, {u"Data_Manutencao"_s});
        } };
    const qint64 item = quality_test::addItem(db(), u"VALVULA GAVETA"_s, u"VG-7q"_s);
    // An id of 0 stores a new record, and the call returns its id.
    const qint64 record = quality::SALVAR_MANUTENCAO(db(), kStamp, company, 0, {0, item, 0, QDate(2026, 1, 15)});
    const auto other = m_database.openAnother();
    testing_support::expectTheLaterSaveRefused(db(), *other, editor, record);
}

} // namespace
