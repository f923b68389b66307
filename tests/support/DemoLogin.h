#pragma once

#include <QDate>
#include <QtGlobal>

namespace testing_support {

class TestSession;

// The session's database made the demo database the program installs, and its demo user logged
// into the demo company (in SP), as the login window leaves them; the session's server date is
// today. The company's key, 0 (and a failure) when the demo data could not be written.
qint64 logInToTheDemo(TestSession& run, const QDate& today);

} // namespace testing_support
