/*
 * Opens seven register windows, each as a test case of its own, in a bare MDI area the size of the
 * main window's working area, and checks that their editing controls can be used there. A table
 * pairs each window's name with a function that creates it, and the parameterized fixture supplies
 * the session and dialogs the window runs in. The test shows the window, opens its edit frame,
 * lets the layout settle and then measures the visible controls in that frame.
 */
#include "registers/ui/Form_CentroCusto.h"
#include "registers/ui/Form_CotacaoCambial.h"
#include "registers/ui/Form_Feriados.h"
#include "registers/ui/Form_FormaPagamento.h"
#include "registers/ui/Form_GrupoEmpresarial.h"
#include "registers/ui/Form_UnidadeMedida.h"
#include "registers/ui/form_Usuarios.h"

#include "TestSession.h"

#include "platform/widgets/ScopedDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace Qt::StringLiterals;

// The main window's working area on a 1366×768 screen, below its menu and tool bars.
constexpr QSize kWorkingArea(1366, 700);

// Holds a factory instead of a window because the table is built during static initialization,
// when no QApplication exists yet and a widget cannot be constructed.
struct RegisterWindow {
    const char* name;
    std::function<common::RegisterFrame*()> make;
};

// A window listed here becomes a test case with no other change. Names must be unique and hold
// only letters, digits and underscores, since they end up in the test names.
const RegisterWindow kWindows[] = {
    {"Form_CentroCusto", [] { return new registers::Form_CentroCusto; }},
    {"Form_FormaPagamento", [] { return new registers::Form_FormaPagamento; }},
    {"Form_UnidadeMedida", [] { return new registers::Form_UnidadeMedida; }},
    {"Form_CotacaoCambial", [] { return new registers::Form_CotacaoCambial; }},
    {"Form_Feriados", [] { return new registers::Form_Feriados; }},
    {"Form_GrupoEmpresarial", [] { return new registers::Form_GrupoEmpresarial; }},
    {"form_Usuarios", [] { return new registers::form_Usuarios; }},
};

// The members are built before the test body runs and destroyed after it, so the session and the
// dialogs outlive the MDI area, a local of the body, and the windows in it.
class RegisterWindowLayout : public ::testing::TestWithParam<RegisterWindow> {
protected:
    testing_support::TestSession m_session;
    platform::ScopedDialogs m_dialogs;
};

// Opened in the main window at its size hint, with the edit frame open, every edit control
// is inside the window at no less than the height it asks for, without maximizing.
TEST_P(RegisterWindowLayout, ShowsEveryEditControlAtAUsableSizeAt1366x768)
{
    // The area owns the subwindow, which in turn owns the register window, so nothing is deleted
    // by hand.
    QMdiArea area;
    area.resize(kWorkingArea);
    area.show();
    common::RegisterFrame* window = GetParam().make();
    QMdiSubWindow* frame = area.addSubWindow(window);
    frame->show();
    // The edit frame has to be open before the events are processed, otherwise its controls would
    // be measured without a finished layout.
    window->add();
    QApplication::processEvents();

    EXPECT_FALSE(frame->isMaximized());
    // Compares the whole geometry, position included, so a window that is small enough but placed
    // partly outside also fails.
    EXPECT_TRUE(QRect(QPoint(0, 0), area.viewport()->size()).contains(frame->geometry())) << "the window fits the working area";
    EXPECT_GE(window->height(), window->minimumSizeHint().height());
    EXPECT_GE(window->width(), window->minimumSizeHint().width());
    ASSERT_TRUE(window->editFrame()->isVisible());
    int controls = 0;
    const auto children = window->editFrame()->findChildren<QWidget*>();
    for (QWidget* control : children) {
        const bool editor = qobject_cast<QLineEdit*>(control) || qobject_cast<QComboBox*>(control) || qobject_cast<QAbstractButton*>(control)
            || qobject_cast<QPlainTextEdit*>(control);
        // Parts inside a line edit or combo box, such as a combo's inner line, belong to the
        // control around them and are not measured on their own.
        if (!editor || !control->isVisible() || qobject_cast<QLineEdit*>(control->parentWidget()) || qobject_cast<QComboBox*>(control->parentWidget()))
            continue;
        ++controls;
        const QString name = control->objectName();
        const QRect shown(control->mapTo(window, QPoint(0, 0)), control->size());
        EXPECT_TRUE(window->rect().contains(shown)) << name.toStdString() << " lies inside the window";
        EXPECT_GE(control->height(), control->minimumSizeHint().height()) << name.toStdString();
        // Single-line boxes must reach their preferred height. A plain text box may be squeezed
        // below its preferred height, and a button too, as long as they keep the minimum checked
        // above.
        if (qobject_cast<QLineEdit*>(control) || qobject_cast<QComboBox*>(control)) {
            EXPECT_GE(control->height(), control->sizeHint().height()) << name.toStdString() << " at its full height";
        }
        EXPECT_GE(control->width(), control->minimumSizeHint().width()) << name.toStdString();
    }
    // Fails if the edit frame opened with next to nothing in it, a case in which the loop would
    // have passed unnoticed.
    EXPECT_GT(controls, 2) << "the boxes and the frame's buttons were seen";
}

// The name generator puts the window's name at the end of the test name, so a failure reads
// RegisterWindows/RegisterWindowLayout.…/Form_Feriados instead of ending in an index.
INSTANTIATE_TEST_SUITE_P(RegisterWindows, RegisterWindowLayout, ::testing::ValuesIn(kWindows),
                         [](const ::testing::TestParamInfo<RegisterWindow>& info) { return std::string(info.param.name); });

} // namespace
