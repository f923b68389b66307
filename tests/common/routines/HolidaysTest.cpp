/*
 * Checks that CARREGA_FERIADOS fills the shared holiday calendar that VERIFICA_FERIADO and
 * SOMA_DIAS_UTEIS use when they are given none. Rows added to FERIADOS count only from the next
 * load on.
 */
#include "RoutinesDatabase.h"

#include "common/Calendar.h"
#include "common/Holidays.h"

namespace {

class HolidayRegister : public RoutinesDatabase {
protected:
    qint64 addHoliday(int day, int month, bool deleted = false)
    {
        return add(QStringLiteral("FERIADOS"), QStringLiteral("ID_FERIADO"),
            { { QStringLiteral("Data_Feriado"), QDate(2000, month, day) }, { QStringLiteral("Nome_Feriado"), QStringLiteral("F") },
                { QStringLiteral("EXCLUIDO"), deleted } });
    }
};

TEST_F(HolidayRegister, LoadBuildsFeastsOfTheServerYearThenLiveRegisterDates)
{
    common::CARREGA_FERIADOS(db());
    // The year is asked of the database, as the load does, so a different local clock cannot upset
    // the comparison.
    const int year = db().currentDate().year();
    const auto feasts = common::movableFeasts(year);
    EXPECT_EQ(common::ARRAY_FERIADOS(), std::vector<QDate>(feasts.begin(), feasts.end()));

    addHoliday(25, 12);
    addHoliday(1, 5, true);
    common::CARREGA_FERIADOS(db());
    // Five feasts and one live row make six: the deleted 1 May is left out, and the second load
    // replaces the first one's entries instead of adding to them.
    ASSERT_EQ(common::ARRAY_FERIADOS().size(), 6u);
    EXPECT_EQ(common::ARRAY_FERIADOS()[5], QDate(2000, 12, 25));
    EXPECT_TRUE(common::VERIFICA_FERIADO(QDate(2031, 12, 25)));
    EXPECT_FALSE(common::VERIFICA_FERIADO(QDate(2031, 5, 1)));
}

TEST_F(HolidayRegister, ASavedHolidayCountsAtTheNextLoad)
{
    common::CARREGA_FERIADOS(db());
    // Wednesday 12/06/2024 to Thursday 13/06/2024.
    EXPECT_EQ(common::SOMA_DIAS_UTEIS(QDate(2024, 6, 12), 0), QDate(2024, 6, 13));
    addHoliday(13, 6);
    common::CARREGA_FERIADOS(db());
    EXPECT_EQ(common::SOMA_DIAS_UTEIS(QDate(2024, 6, 12), 0), QDate(2024, 6, 14));
}

} // namespace
