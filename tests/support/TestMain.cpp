#include <gtest/gtest.h>

#ifdef QUINTARA_TEST_WIDGETS
#include "platform/widgets/DialogService.h"
#include "platform/widgets/WheelRule.h"

#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    TestApplication app(argc, argv);
#ifdef QUINTARA_TEST_WIDGETS
    // The windows under test scroll under the wheel as they do in the program.
    platform::installWheelRule(app);
    // A unit of work never waits for the clerk: a question asked inside one fails the test.
    platform::setQuestionInsideUnitHandler([] { ADD_FAILURE() << "a question was asked inside a unit of work"; });
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
