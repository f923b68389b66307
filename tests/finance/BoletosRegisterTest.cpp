// The bank slips of one company: numbering, refusals and what each company sees, on both
// engines.
#include "TestSession.h"

#include "finance/BoletosRegister.h"
#include "finance/NossoNumero.h"
#include "platform/data/DatabaseError.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using finance::BoletoInput;
using finance::BoletosRegister;

// Checks what the register accepts, refuses and stores for the bank slips of one company. The
// register is bound to kEmpresa when it is built; rows of other companies, deleted rows and odd
// numbers are put straight into the table by slip(). Save with id 0 adds a slip, while any other
// id changes that slip and takes the values it was loaded with. A refusal comes back as a text in
// the result, so the tests look at that text, then count or read the rows to see what was really
// stored.
constexpr qint64 kEmpresa = 1;
constexpr qint64 kOutraEmpresa = 2;

class Boletos : public ::testing::Test {
protected:
    // Inserts without going through save, so a test can set up rows as it needs them, such as
    // deleted slips or a null number.
    qint64 slip(qint64 empresa, const QVariant& numero, bool excluido = false)
    {
        return run.db().insert(u"BOLETOS"_s, u"ID_BOLETO"_s,
                               {{u"ID_EMPRESA"_s, empresa}, {u"NOSSO_NUMERO"_s, numero}, {u"EXCLUIDO"_s, excluido}});
    }
    // Fills in the number alone and does not mark it as proposed, so save treats it as typed by
    // the user.
    BoletoInput typed(const QString& numero)
    {
        BoletoInput input;
        input.texts.insert(u"NOSSO_NUMERO"_s, numero);
        return input;
    }
    // Counts the rows of all companies, deleted ones included: an unchanged count after a refusal
    // means that no row was added anywhere.
    qint64 count() { return run.db().scalar(u"SELECT COUNT(*) FROM BOLETOS"_s).toLongLong(); }

    // Has to stay above the register, which takes run.db() when it is built; members are
    // initialised in the order they are declared.
    testing_support::TestSession run;
    BoletosRegister boletos{run.db(), kEmpresa};
    const common::AuditStamp stamp{QDate(2015, 3, 5), QTime(10, 0), u"ANA"_s};
};

struct ProposalCase {
    const char* name;
    // The number is a QVariant so that a case can also hold a null one.
    std::vector<std::pair<QVariant, bool>> slips; // number and deleted, oldest first
    const char* proposed;
};

class Proposal : public Boletos, public ::testing::WithParamInterface<ProposalCase> {};

TEST_P(Proposal, FollowsTheNewestWholeNumberOfTheCompany)
{
    // The other company gets the first row and the last. If companies were mixed, the newest
    // number would be 901 and the proposal 902 in each case.
    slip(kOutraEmpresa, u"900"_s); // another company's numbers never count
    for (const auto& [numero, excluido] : GetParam().slips)
        slip(kEmpresa, numero, excluido);
    slip(kOutraEmpresa, u"901"_s);
    EXPECT_EQ(finance::GERA_NOVO_NOSSO_NUMERO(run.db(), kEmpresa), QString::fromUtf8(GetParam().proposed));
}

// The newest slip counts, not the highest number: 50 followed by 41 proposes 42. A deleted slip
// still counts, so 41 and a deleted 77 give 78. Numbers that are not whole are passed over: after
// ABC and a null, the 41 before them gives 42. With no usable number the proposal is 1. Leading
// zeros are lost, 000123 giving 124, and the length may grow, 9999999 giving 10000000.
INSTANTIATE_TEST_SUITE_P(
    Cases, Proposal,
    ::testing::Values(ProposalCase{"none", {}, "1"}, ProposalCase{"newest", {{u"50"_s, false}, {u"41"_s, false}}, "42"},
                      ProposalCase{"zeros", {{u"000123"_s, false}}, "124"},
                      ProposalCase{"tenMillion", {{u"9999999"_s, false}}, "10000000"},
                      ProposalCase{"deletedNewest", {{u"41"_s, false}, {u"77"_s, true}}, "78"},
                      ProposalCase{"notANumber", {{u"41"_s, false}, {u"ABC"_s, false}, {QVariant(QMetaType(QMetaType::QString)), false}}, "42"},
                      ProposalCase{"noWholeNumber", {{u"X1"_s, false}}, "1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Boletos, AProposedNumberTakenMeanwhileMovesOnAtTheSave)
{
    slip(kEmpresa, u"41"_s);
    const QString proposed = finance::GERA_NOVO_NOSSO_NUMERO(run.db(), kEmpresa);
    ASSERT_EQ(proposed, u"42"_s);
    slip(kEmpresa, u"42"_s); // another workstation confirms first
    BoletoInput input = typed(proposed);
    // This mark is what separates the case from a typed number: a proposed 42 that is already
    // taken moves on to 43, while the same number typed by the user is refused.
    input.numeroProposto = true;
    const auto result = boletos.save(0, input, stamp, {});
    ASSERT_TRUE(result.refusal.isEmpty()) << result.refusal.toStdString();
    // The number really stored comes back in the result, as it can differ from the one on the
    // user's screen.
    EXPECT_EQ(result.nossoNumero, u"43"_s);
    EXPECT_EQ(run.db().scalar(u"SELECT NOSSO_NUMERO FROM BOLETOS WHERE ID_BOLETO = ?"_s, {result.id}).toString(), u"43"_s);
}

TEST_F(Boletos, ATypedNumberAlreadyUsedIsRefusedDeletedSlipsIncluded)
{
    slip(kEmpresa, u"42"_s);
    // Deleting a slip does not free its number: 50 is refused below just like 42.
    slip(kEmpresa, u"50"_s, true);
    slip(kOutraEmpresa, u"60"_s);
    const qint64 before = count();
    for (const QString& numero : {u"42"_s, u"50"_s}) {
        const auto result = boletos.save(0, typed(numero), stamp, {});
        EXPECT_EQ(result.refusal, u"Nosso Número já utilizado para essa empresa."_s) << numero.toStdString();
    }
    EXPECT_EQ(count(), before);
    EXPECT_TRUE(boletos.save(0, typed(u"60"_s), stamp, {}).refusal.isEmpty()) << "another company's number is free";
    const qint64 mine = boletos.save(0, typed(u"70"_s), stamp, {}).id;
    // Saving again under the slip's own id has to leave that row out of the search for duplicates,
    // or no slip could be changed without a new number.
    EXPECT_TRUE(boletos.save(mine, typed(u"70"_s), stamp, BoletosRegister::loadedOf(*boletos.load(mine))).refusal.isEmpty()) << "a slip keeps its own number";
}

TEST_F(Boletos, AnEmptySlipStoresZerosNoAndNulls)
{
    const auto result = boletos.save(0, BoletoInput{}, stamp, {});
    ASSERT_TRUE(result.refusal.isEmpty());
    const auto row = run.db().selectOne(u"SELECT * FROM BOLETOS WHERE ID_BOLETO = ?"_s, {result.id});
    ASSERT_TRUE(row);
    // The column names come from the register itself, so a column added to its lists is checked
    // here too.
    for (const QString& column : BoletosRegister::amountColumns())
        EXPECT_TRUE(row->decimal(column).isZero()) << column.toStdString();
    // Empty texts and dates are stored as null, whereas empty amounts become zero.
    for (const QString& column : BoletosRegister::textColumns() + BoletosRegister::dateColumns())
        EXPECT_TRUE(row->isNull(column)) << column.toStdString();
    EXPECT_EQ(row->text(u"ACEITE"_s), u"N"_s);
    for (const char* column : {"ID_ENTIDADE_SACADO", "ID_ENTIDADE_AVALISTA", "ID_BANCO", "ID_BANCO_CONTA", "ID_BANCO_CONTA_CONVENIO"})
        EXPECT_EQ(row->int64(QString::fromLatin1(column)), 0) << column;
    EXPECT_EQ(row->int64(u"ID_EMPRESA"_s), kEmpresa);
    EXPECT_FALSE(row->value(u"EXCLUIDO"_s).toBool());
}

TEST_F(Boletos, AmountsAndDatesThatAreNotSoAreRefusedNamingTheBox)
{
    // The two dates fail for different reasons: 31/02/2024 has the right form but is no real day,
    // while 2024-01-01 is a real day in the wrong form.
    const std::pair<const char*, const char*> cases[] = {
        {"VALOR", "12,3x"}, {"VALOR_JUROS", "abc"}, {"DATA_VENCIMENTO", "31/02/2024"}, {"DATA_EMISSAO", "2024-01-01"}};
    for (const auto& [column, text] : cases) {
        BoletoInput input;
        input.texts.insert(QString::fromLatin1(column), QString::fromLatin1(text));
        const auto result = boletos.save(0, input, stamp, {});
        // The refusal has to hold the box's caption, so the user can tell which entry to correct.
        EXPECT_TRUE(result.refusal.contains(BoletosRegister::caption(QString::fromLatin1(column)))) << result.refusal.toStdString();
    }
    EXPECT_EQ(count(), 0);

    BoletoInput good;
    // The dot groups thousands and the comma starts the decimals, so this is 123456 cents.
    good.texts.insert(u"VALOR"_s, u"1.234,56"_s);
    // A valid date, because 2024 is a leap year.
    good.texts.insert(u"DATA_VENCIMENTO"_s, u"29/02/2024"_s);
    const auto saved = boletos.save(0, good, stamp, {});
    ASSERT_TRUE(saved.refusal.isEmpty());
    const auto row = boletos.load(saved.id);
    EXPECT_EQ(row->decimal(u"VALOR"_s), platform::Decimal::fromCents(123456));
    EXPECT_EQ(row->date(u"DATA_VENCIMENTO"_s), QDate(2024, 2, 29));
}

TEST_F(Boletos, HostileTextsRoundTripAndLongOnesNeverReachTheDatabaseHalfWay)
{
    // If the text were pasted into the statement, its apostrophe would end the SQL string and the
    // rest would be read as commands. Reading back the same text shows that it was handled as a
    // value.
    const QString hostile = u"D'Ávila'; DROP TABLE BOLETOS; --"_s;
    BoletoInput input = typed(hostile);
    for (const QString& column : {u"NUMERO_DOCUMENTO"_s, u"LOCAL_PAGAMENTO"_s, u"DOC_ESPECIE"_s, u"CODIGO_MULTA"_s})
        input.texts.insert(column, hostile);
    const auto saved = boletos.save(0, input, stamp, {});
    ASSERT_TRUE(saved.refusal.isEmpty());
    const auto row = boletos.load(saved.id);
    for (const QString& column : {u"NOSSO_NUMERO"_s, u"NUMERO_DOCUMENTO"_s, u"LOCAL_PAGAMENTO"_s, u"DOC_ESPECIE"_s, u"CODIGO_MULTA"_s})
        EXPECT_EQ(row->text(column), hostile) << column.toStdString();

    BoletoInput longDocument;
    // Ten thousand characters are accepted for the document number, while the same length is
    // refused for the place of payment below.
    longDocument.texts.insert(u"NUMERO_DOCUMENTO"_s, QString(10000, u'9'));
    const auto stored = boletos.save(0, longDocument, stamp, {});
    EXPECT_EQ(boletos.load(stored.id)->text(u"NUMERO_DOCUMENTO"_s).size(), 10000) << "stored whole";

    BoletoInput longPlace;
    longPlace.texts.insert(u"LOCAL_PAGAMENTO"_s, QString(10000, u'x'));
    const qint64 before = count();
    const auto refused = boletos.save(0, longPlace, stamp, {});
    EXPECT_TRUE(refused.refusal.contains(BoletosRegister::caption(u"LOCAL_PAGAMENTO"_s))) << refused.refusal.toStdString();
    // The message speaks of the box by its caption, not by the name of the database column.
    EXPECT_FALSE(refused.refusal.contains(u"LOCAL_PAGAMENTO"_s));
    EXPECT_EQ(count(), before);
}

// A slip number is stored without the blanks around it, and digits-only numbers are one number
// however many zeros lead them.
TEST_F(Boletos, ANumberTypedWithZerosOrBlanksIsTheSameNumber)
{
    const auto stored = boletos.save(0, typed(u" 42 "_s), stamp, {});
    ASSERT_TRUE(stored.refusal.isEmpty()) << stored.refusal.toStdString();
    EXPECT_EQ(stored.nossoNumero, u"42"_s);
    EXPECT_EQ(boletos.load(stored.id)->text(u"NOSSO_NUMERO"_s), u"42"_s);
    const qint64 before = count();
    // Blanks and leading zeros are set aside before comparing, so each of these is the stored 42
    // once more.
    for (const QString& numero : {u"042"_s, u" 42"_s, u"0042"_s, u"42 "_s})
        EXPECT_EQ(boletos.save(0, typed(numero), stamp, {}).refusal, u"Nosso Número já utilizado para essa empresa."_s) << numero.toStdString();
    EXPECT_EQ(count(), before);
    // Only zeros in front are ignored; the one at the end of 420 makes it another number.
    EXPECT_TRUE(boletos.save(0, typed(u"420"_s), stamp, {}).refusal.isEmpty());
    EXPECT_TRUE(boletos.save(stored.id, typed(u"042"_s), stamp, BoletosRegister::loadedOf(*boletos.load(stored.id))).refusal.isEmpty()) << "a slip keeps its own number";
}

// Slip amounts are never negative and dates never before 1900: refused naming the box.
TEST_F(Boletos, NegativeAmountsAndDatesBefore1900AreRefusedNamingTheBox)
{
    // One reason for each case: a negative amount, the smallest negative one in cents, a third
    // decimal, a year before 1900, and an amount of 31 digits.
    const std::pair<const char*, const char*> cases[] = {
        {"VALOR", "-5"}, {"VALOR_JUROS", "-0,01"}, {"VALOR", "2,125"}, {"DATA_VENCIMENTO", "01/01/0024"}, {"VALOR", "1234567890123456789012345678901"}};
    for (const auto& [column, text] : cases) {
        // A new input for each case, so only the box being tested can cause the refusal.
        BoletoInput input;
        input.texts.insert(QString::fromLatin1(column), QString::fromLatin1(text));
        const auto result = boletos.save(0, input, stamp, {});
        EXPECT_TRUE(result.refusal.contains(BoletosRegister::caption(QString::fromLatin1(column)))) << text << ": " << result.refusal.toStdString();
        EXPECT_FALSE(result.refusal.contains(QString::fromLatin1(column))) << text;
    }
    EXPECT_EQ(count(), 0);
}

TEST_F(Boletos, AnotherCompanysSlipIsNeitherListedLoadedChangedNorDeleted)
{
    const qint64 mine = slip(kEmpresa, u"1"_s);
    const qint64 theirs = slip(kOutraEmpresa, u"2"_s);
    // A deleted slip of the same company, so the single row listed below shows that both the
    // company and the deletion mark are respected.
    slip(kEmpresa, u"3"_s, true);
    const auto rows = boletos.list();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front().ID_BOLETO, mine);
    EXPECT_FALSE(boletos.load(theirs).has_value());
    // Changing another company's slip gives the answer that it was not found, not a message about
    // whose it is.
    EXPECT_EQ(boletos.save(theirs, typed(u"9"_s), stamp, {}).refusal, u"Boleto não encontrado."_s);
    EXPECT_FALSE(boletos.remove(theirs, stamp));
    // Read straight from the table, because the register does not load the other company's row.
    EXPECT_EQ(run.db().scalar(u"SELECT NOSSO_NUMERO FROM BOLETOS WHERE ID_BOLETO = ?"_s, {theirs}).toString(), u"2"_s);
    EXPECT_TRUE(boletos.remove(mine, stamp));
    EXPECT_TRUE(boletos.list().empty());
    // The row can still be read after remove: deleting marks the slip and records the user from
    // the stamp, and the record itself stays.
    EXPECT_EQ(run.db().scalar(u"SELECT USUARIO_ULT_ALT FROM BOLETOS WHERE ID_BOLETO = ?"_s, {mine}).toString(), u"ANA"_s);
}

} // namespace
