/*
 * Gives the session a fixed server date, user and company, so the window tests start from the same
 * login on every run.
 */
#include "StockWindowsTestSupport.h"

namespace stock_test {

using namespace Qt::StringLiterals;

StockWindowTest::StockWindowTest()
{
    run.session().DATA_SERVIDOR = QDate(2001, 1, 1);
    run.session().login.USUARIO_LOGADO = u"ana"_s;
    run.session().login.ID_USUARIO_LOGADO = 7;
    run.session().login.ID_EMPRESA_LOGADA = 3;
}

QStringList StockWindowTest::messageTexts()
{
    return testing_support::messageTexts(*dialogs);
}

} // namespace stock_test
