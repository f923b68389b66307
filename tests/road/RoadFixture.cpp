#include "RoadFixture.h"

#include "ScreenCheck.h"
#include "WindowDriver.h"

#include "app/EveryWindow.h"
#include "common/Configuration.h"
#include "platform/data/Database.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ScriptedDialogs.h"
#include "common/LoginAccess.h"
#include "shell/LoginDemoData.h"
#include "common/PasswordHash.h"
#include "common/ui/desk/SearchWindowRegistry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTest>

namespace testing_support {

using namespace Qt::StringLiterals;

void Road::SetUp()
{
    common::Session& session = m_run.session();
    session.DATA_SERVIDOR = QDate(2026, 3, 10);
    const QString file = session.configuration().filePath;
    ASSERT_TRUE(common::GRAVAR_INI(u"Demonstracao"_s, u"Dados"_s, u"1"_s, file));
    ASSERT_TRUE(common::GRAVAR_INI(u"Demonstracao"_s, u"Usuario"_s, u"demo"_s, file));
    ASSERT_TRUE(common::GRAVAR_INI(u"Demonstracao"_s, u"Senha_Usuario"_s, common::hashPassword(u"demo1234"_s), file));
    ASSERT_TRUE(shell::seedDemoDataIfNew(db(), file, session.DATA_SERVIDOR));

    // Logged in as the demo user of the demo company, as the login window leaves it.
    const auto company = db().selectOne(u"SELECT ID_EMPRESA, ID_ENTIDADE FROM EMPRESAS WHERE EXCLUIDO = ?"_s, { false });
    ASSERT_TRUE(company);
    m_company = company->int64(u"ID_EMPRESA"_s);
    session.login.ID_EMPRESA_LOGADA = m_company;
    session.login.ID_ENTIDADE_EMPRESA_LOGADA = company->int64(u"ID_ENTIDADE"_s);
    session.login.UF_EMPRESA_LOGADA = u"SP"_s;
    session.login.USUARIO_LOGADO = u"demo"_s;
    session.login.ID_USUARIO_LOGADO = db().scalar(u"SELECT ID_USUARIO FROM USUARIOS WHERE Usuario = ?"_s, { u"demo"_s }).toLongLong();
    common::setLoginKind(common::LoginKind::User);

    app::registerEveryWindow(m_registry, desk::searchWindowRegistry());
    m_area = new QMdiArea;
    m_main.setCentralWidget(m_area);
    m_main.resize(kScreenWidth, kScreenHeight);
    m_main.show();
    QApplication::processEvents();
}

void Road::TearDown() { common::setLoginKind(common::LoginKind::None); }

qint64 Road::number(const QString& sql, const QVariantList& params) { return db().scalar(sql, params).toLongLong(); }

QWidget* Road::open(const QString& name)
{
    QWidget* window = m_registry.open(name, m_area);
    QApplication::processEvents();
    EXPECT_NE(window, nullptr) << name.toStdString();
    if (window) {
        EXPECT_TRUE(showsNoInternalNames(window)) << name.toStdString();
    }
    return window;
}

bool Road::checkUsable(QWidget* window, QWidget* control, const QString& name)
{
    const ::testing::AssertionResult check = control ? usableOnScreen(control) : usableOnScreen(window, name);
    if (!check)
        ADD_FAILURE() << check.message();
    return static_cast<bool>(check);
}

bool Road::clickOn(QWidget* window, const QString& name)
{
    auto* button = usable<QAbstractButton>(window, name);
    if (!button)
        return false;
    // A check box answers on its box and text, at the left of however wide it is laid out.
    const bool check = qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button);
    QTest::mouseClick(button, Qt::LeftButton, {}, check ? QPoint(8, button->height() / 2) : button->rect().center());
    QApplication::processEvents();
    return true;
}

bool Road::typeInto(QWidget* window, const QString& name, const QString& text)
{
    auto* box = usable<QLineEdit>(window, name);
    if (!box)
        return false;
    box->setFocus();
    box->selectAll();
    box->del();
    typeKeys(box, text);
    return true;
}

bool Road::typeIntoCombo(QWidget* window, const QString& name, const QString& text)
{
    auto* combo = usable<platform::ComboBox>(window, name);
    if (!combo || !combo->lineEdit())
        return false;
    combo->setFocus();
    combo->lineEdit()->selectAll();
    combo->lineEdit()->del();
    typeKeys(combo->lineEdit(), text);
    return true;
}

bool Road::pickFrom(QWidget* window, const QString& name, const QString& entry)
{
    auto* combo = usable<platform::ComboBox>(window, name);
    if (!combo)
        return false;
    pick(combo, entry);
    return !::testing::Test::HasFatalFailure();
}

QStringList Road::messages() { return messageTexts(m_dialogs); }

QString Road::lastMessage() { return m_dialogs->messages().empty() ? QString() : m_dialogs->messages().back().text; }

void Road::closeWindow(QWidget* window)
{
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window ? window->parentWidget() : nullptr))
        frame->close();
    QApplication::processEvents();
}

} // namespace testing_support
