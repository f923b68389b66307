/*
 * Checks which ICMS rates are chosen for an origin state, an NCM code and a destination state. A
 * live exception for the code in the destination state comes first; without one, the origin
 * state's own rates are joined with the interstate rate of the pair. The fixture writes known
 * rates over the reference data, and ask runs the lookup with scripted dialogs, whose recorded
 * messages show whether the user was told of an exception. The values in setState and stateRecord
 * mirror each other and have to change together.
 */
#include "RoutinesDatabase.h"

#include "common/IcmsRates.h"
#include "platform/widgets/ScriptedDialogs.h"

namespace common {
// Googletest finds this through the record's namespace, so it has to stand in common. With it a
// failed comparison shows the rates as numbers instead of raw bytes.
void PrintTo(const REGISTRO_ALIQUOTAS_ICMS& r, std::ostream* out)
{
    for (const platform::Decimal* field : { &r.ICMS_INTERNO, &r.ICMS_RED_BC, &r.ICMS_DIFERIMENTO, &r.ICMS_APLICAVEL_SN, &r.ICMS_MVA,
             &r.ICMS_MVA_AJUSTADA, &r.ICMS_MVA_AJUSTADA_4, &r.ICMS_ST, &r.ICMS_ST_RED_BC, &r.FECP, &r.ICMS_INTER_ESTADUAL })
        *out << field->toSql().toStdString() << ' ';
}
} // namespace common

namespace {

using common::REGISTRO_ALIQUOTAS_ICMS;

class IcmsRates : public RoutinesDatabase {
protected:
    IcmsRates()
    {
        // The states differ in ICMS_INTERNO or ICMS_MVA, and the pairs from SP carry 12, 18 and 7,
        // so a rate taken from the wrong row shows up in the comparison.
        sp = setState(QStringLiteral("SP"), "18", "12");
        rj = setState(QStringLiteral("RJ"), "20", "4");
        mg = setState(QStringLiteral("MG"), "18", "0");
        setPair(sp, rj, "12");
        setPair(sp, sp, "18");
        setPair(sp, mg, "7");
        // The reference data may hold this pair, and the "pair without a row" case needs it gone.
        db().execute(QStringLiteral("DELETE FROM ESTADOS_ALIQ_DESTINO WHERE ID_ESTADO_ORIGEM = ? AND ID_ESTADO_DESTINO = ?"), { rj, sp });
        ncm = ncmCode(QStringLiteral("84719012"));
        // The key is not kept: the code only has to exist in NCM, so that a test can ask for one
        // that has no exception.
        ncmCode(QStringLiteral("73181500"));
    }

    // The first row of the code, from the reference data or added.
    qint64 ncmCode(const QString& code)
    {
        // MIN over no rows gives null, which turns into 0, so 0 stands for "not there" and the row
        // is added.
        const qint64 id = db().scalar(QStringLiteral("SELECT MIN(ID_NCM) FROM NCM WHERE NCM = ?"), { code }).toLongLong();
        return id != 0 ? id : add(QStringLiteral("NCM"), QStringLiteral("ID_NCM"), { { QStringLiteral("NCM"), code } });
    }

    // The state's rows come with the reference data; the tests set their rates.
    qint64 setState(const QString& uf, const char* interno, const char* mva)
    {
        qint64 id = db().scalar(QStringLiteral("SELECT ID_ESTADO FROM ESTADOS WHERE UF = ?"), { uf }).toLongLong();
        if (id == 0)
            id = add(QStringLiteral("ESTADOS"), QStringLiteral("ID_ESTADO"), { { QStringLiteral("UF"), uf } });
        // Writes every rate that stateRecord expects from the state, so no reference value can
        // slip into a comparison. The interstate rate is missing here because it belongs to the
        // pair.
        db().update(QStringLiteral("ESTADOS"), QStringLiteral("ID_ESTADO"), id,
            { { QStringLiteral("ICMS_INTERNO"), dec(interno) }, { QStringLiteral("ICMS_RED_BC"), dec("10") },
                { QStringLiteral("ICMS_DIFERIMENTO"), dec("0") }, { QStringLiteral("ICMS_APLICAVEL_SN"), dec("1.25") },
                { QStringLiteral("ICMS_MVA"), dec(mva) }, { QStringLiteral("ICMS_MVA_AJUSTADA"), dec("30.5") },
                { QStringLiteral("ICMS_MVA_AJUSTADA_4"), dec("45.1234") }, { QStringLiteral("ICMS_ST"), dec("17") },
                { QStringLiteral("ICMS_ST_RED_BC"), dec("5") }, { QStringLiteral("FECP"), dec("2") } });
        return id;
    }

    // The pairs come with the reference data too, most of them.
    void setPair(qint64 origin, qint64 destination, const char* rate)
    {
        // Updates first and inserts only when no row was changed, so a pair that is already there
        // does not get a second row.
        if (db().execute(QStringLiteral("UPDATE ESTADOS_ALIQ_DESTINO SET ICMS_INTER_ESTADUAL = ? "
                                        "WHERE ID_ESTADO_ORIGEM = ? AND ID_ESTADO_DESTINO = ?"),
                { dec(rate), origin, destination })
            > 0)
            return;
        add(QStringLiteral("ESTADOS_ALIQ_DESTINO"), QStringLiteral("ID_ESTADO_ALI_INTER"),
            { { QStringLiteral("ID_ESTADO_ORIGEM"), origin }, { QStringLiteral("ID_ESTADO_DESTINO"), destination },
                { QStringLiteral("ICMS_INTER_ESTADUAL"), dec(rate) } });
    }

    // Sets only three of the rates, always for the fixture's NCM code; the MVA is fixed at 50, and
    // the other rates are left out of the row.
    void addException(qint64 state, const char* interno, const char* inter, bool deleted = false)
    {
        add(QStringLiteral("NCM_EXCECOES_ESTADO"), QStringLiteral("ID_NCM_EXCECAO"),
            { { QStringLiteral("ID_NCM"), ncm }, { QStringLiteral("ID_ESTADO"), state }, { QStringLiteral("ICMS_INTERNO"), dec(interno) },
                { QStringLiteral("ICMS_MVA"), dec("50") }, { QStringLiteral("ICMS_INTER_ESTADUAL"), dec(inter) },
                { QStringLiteral("EXCLUIDO"), deleted } });
    }

    // The values are matched to the fields by position, so a change in the record's field order
    // would misplace them without a compile error. The fixed numbers are those setState writes.
    static REGISTRO_ALIQUOTAS_ICMS stateRecord(const char* interno, const char* mva, const char* inter)
    {
        return { decimal(interno), decimal("10"), decimal("0"), decimal("1.25"), decimal(mva), decimal("30.5"), decimal("45.1234"),
            decimal("17"), decimal("5"), decimal("2"), decimal(inter) };
    }

    REGISTRO_ALIQUOTAS_ICMS ask(const char* origin, const char* code, const char* destination)
    {
        return common::ALIQUOTAS_ICMS_NCM(
            db(), dialogs, QString::fromLatin1(origin), QString::fromLatin1(code), QString::fromLatin1(destination));
    }

    qint64 sp = 0;
    qint64 rj = 0;
    qint64 mg = 0;
    qint64 ncm = 0;
    // Records the messages it is asked to show, which lets the tests count them and compare their
    // contents.
    platform::ScriptedDialogs dialogs;
};

TEST_F(IcmsRates, StatePathTakesOriginRatesAndThePairsInterstateRate)
{
    struct Case {
        const char* origin;
        const char* code;
        const char* destination;
        REGISTRO_ALIQUOTAS_ICMS expected;
        const char* why;
    };
    // A missing piece on the destination side costs only the interstate rate: RJ to SP keeps 20
    // and 4 from RJ and gets 0. A missing or unknown origin leaves the whole record at its
    // defaults.
    const Case cases[] = {
        { "SP", "84719012", "RJ", stateRecord("18", "12", "12"), "no exception: origin rates, pair rate" },
        { "SP", "", "RJ", stateRecord("18", "12", "12"), "no NCM code" },
        { "SP", "84719012", "SP", stateRecord("18", "12", "18"), "a state with itself" },
        { "RJ", "84719012", "SP", stateRecord("20", "4", "0"), "pair without a row" },
        { "SP", "84719012", "", stateRecord("18", "12", "0"), "no destination" },
        { "SP", "84719012", "XX", stateRecord("18", "12", "0"), "unknown destination" },
        { "", "84719012", "RJ", {}, "no origin" },
        { "XX", "84719012", "RJ", {}, "unknown origin" },
        { "SP'--", "84719012", "RJ", {}, "a quote is only text" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ask(c.origin, c.code, c.destination), c.expected) << c.why;
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST_F(IcmsRates, ALiveNcmExceptionForTheDestinationWinsAndIsAnnounced)
{
    // The deleted row has the same rates as the live one added later, so only its EXCLUIDO flag
    // can explain why the state's rates come back.
    addException(rj, "7", "4", true); // deleted: ignored
    EXPECT_EQ(ask("SP", "84719012", "RJ"), stateRecord("18", "12", "12"));
    EXPECT_TRUE(dialogs.messages().empty());

    addException(rj, "7", "4");
    // An exception replaces the whole record. The fields not set here are expected at their
    // defaults and are not filled from the origin state, so ICMS_ST is not SP's 17.
    REGISTRO_ALIQUOTAS_ICMS expected;
    expected.ICMS_INTERNO = decimal("7");
    expected.ICMS_MVA = decimal("50");
    expected.ICMS_INTER_ESTADUAL = decimal("4");
    EXPECT_EQ(ask("SP", "84719012", "RJ"), expected);
    EXPECT_EQ(ask("", "84719012", "RJ"), expected); // whatever the origin
    EXPECT_EQ(ask("SP", "73181500", "RJ"), stateRecord("18", "12", "12")); // another code
    EXPECT_EQ(ask("SP", "84719012", "MG"), stateRecord("18", "12", "7")); // another state
    // Of the five lookups through ask so far, only the two that hit the live exception showed a
    // message.
    ASSERT_EQ(dialogs.messages().size(), 2u);
    EXPECT_EQ(dialogs.messages()[0],
        (platform::MessageRequest { .text = QStringLiteral("Alíquotas por NCM detectadas."),
            .title = QStringLiteral(" "),
            .icon = platform::MessageIcon::Information,
            .buttons = platform::MessageButtons::Ok }));

    // The same choice without a dialog: the exception is reported in a flag, and the message count
    // stays at two.
    const common::IcmsRatesLookup silent
        = common::lookupIcmsRates(db(), QStringLiteral("SP"), QStringLiteral("84719012"), QStringLiteral("RJ"));
    EXPECT_TRUE(silent.ncmException);
    EXPECT_EQ(silent.rates, expected);
    EXPECT_EQ(dialogs.messages().size(), 2u);
}

TEST_F(IcmsRates, OneStatesOwnRates)
{
    // With a single state there is no pair, so the interstate rate is 0. An empty or unknown UF
    // gives a record of defaults, not an error.
    EXPECT_EQ(common::ALIQUOTAS_ICMS_ESTADO(db(), QStringLiteral("SP")), stateRecord("18", "12", "0"));
    EXPECT_EQ(common::ALIQUOTAS_ICMS_ESTADO(db(), QStringLiteral("")), REGISTRO_ALIQUOTAS_ICMS {});
    EXPECT_EQ(common::ALIQUOTAS_ICMS_ESTADO(db(), QStringLiteral("XX")), REGISTRO_ALIQUOTAS_ICMS {});
}

} // namespace
