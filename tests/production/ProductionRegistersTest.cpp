// The operations and scrap-reason registers driven as a user would, on both engines.
#include "TestSession.h"
#include "WindowDriver.h"

#include "common/LookupRoutinesItems.h"
#include "platform/data/Database.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/ScopedDialogs.h"
#include "platform/widgets/ScriptedDialogs.h"
#include "production/ui/Form_MotivoRefugo.h"
#include "production/ui/Form_Operacoes.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using testing_support::find;

namespace {

// What sets the two registers apart.
struct RegisterCase {
    // Becomes the suffix of each generated test name, so it has to be unique and made of
    // characters GoogleTest accepts there, which rules out blanks and accents.
    const char* name;
    // Returns a newly allocated window that the caller must own. It is a function so that no
    // widget is built while the cases are being listed, before a QApplication exists.
    std::function<QWidget*()> open;
    QString table;
    QString key;
    QString nameColumn;
    QString list;
    QString addButton;
    QString nameBox;
    QString emptyMessage;
    // True when a delete writes the deleting user into USUARIO_ULT_ALT, false when the user of the
    // insert stays there.
    bool deleteStamps;
};

std::vector<RegisterCase> registerCases()
{
    return {
        { "Operacoes", [] { return new production::Form_Operacoes; }, u"OPERACOES"_s, u"ID_OPERACOES"_s, u"Operacao_Nome"_s,
            u"lstv_Operacoes"_s, u"cmd_Add_Operacoes"_s, u"txt_Operacoes"_s, u"Digite uma Operação"_s, true },
        { "MotivoRefugo", [] { return new production::Form_MotivoRefugo; }, u"MOTIVO_REFUGO"_s, u"ID_MOTIVO_REFUGO"_s,
            u"Motivo_Refugo"_s, u"lstv_MotivoRefugo"_s, u"cmd_Add_Motivo_Refugo"_s, u"txt_MotivoRefugo"_s,
            u"Digite um Motivo de Refugo"_s, false },
    };
}

class ProductionRegisterTest : public ::testing::TestWithParam<RegisterCase> {
protected:
    // The date and user go into the session before the window is built, so the window never meets
    // an unset session.
    ProductionRegisterTest()
    {
        m_session.session().DATA_SERVIDOR = QDate(2026, 3, 2);
        m_session.session().login.USUARIO_LOGADO = u"ANA"_s;
        m_window.reset(GetParam().open());
        m_window->show();
    }

    platform::Database& db() { return m_session.db(); }
    qint64 count(const QString& sql, const QVariantList& params = {}) { return db().scalar(sql, params).toLongLong(); }
    platform::ListView* list() { return find<platform::ListView>(*m_window, GetParam().list); }
    QStringList messages() { return testing_support::messageTexts(m_dialogs); }

    // Goes through the add button, the name box and the save button, and checks nothing itself. An
    // empty name sends no keys, so the save meets an untouched box.
    void addNamed(const QString& name)
    {
        testing_support::click(m_window.get(), GetParam().addButton);
        auto* box = find<QLineEdit>(*m_window, GetParam().nameBox);
        box->setFocus();
        testing_support::typeKeys(box, name);
        testing_support::click(m_window.get(), u"cmd_Salvar"_s);
    }

    // Members are destroyed in reverse order: the window goes first, while the dialogs and the
    // session with its database still exist.
    testing_support::TestSession m_session;
    platform::ScopedDialogs m_dialogs;
    std::unique_ptr<QWidget> m_window;
};

TEST_P(ProductionRegisterTest, AnEmptyNameIsRefusedWhileBlanksAndRepeatsAreNames)
{
    const RegisterCase& c = GetParam();
    addNamed(QString());
    EXPECT_EQ(messages(), QStringList { c.emptyMessage });
    EXPECT_EQ(m_dialogs->messages().back().title, u"ERRO"_s);
    // A refused save leaves the entry frame open, which is why the test closes it before adding
    // again.
    EXPECT_TRUE(find<QWidget>(*m_window, u"cmd_Salvar"_s)->isVisible());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM %1"_s.arg(c.table)), 0);

    testing_support::click(m_window.get(), u"cmd_fechar_registro"_s);
    addNamed(u"D'Ávila"_s);
    addNamed(u"D'Ávila"_s);
    addNamed(u"   "_s);
    // Two rows are expected because a repeated name is accepted. The name is bound as a parameter,
    // so its apostrophe needs no escaping.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM %1 WHERE %2 = ?"_s.arg(c.table, c.nameColumn), { u"D'Ávila"_s }), 2);
    // The three blanks must be stored as typed: trimmed, they would become an empty name and match
    // nothing here.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM %1 WHERE %2 = ?"_s.arg(c.table, c.nameColumn), { u"   "_s }), 1);
    EXPECT_EQ(list()->rowCount(), 3);
    // Still the one refusal from the empty name, so the three later saves raised no message.
    EXPECT_EQ(messages().size(), 1);
}

TEST_P(ProductionRegisterTest, TheDeleteMarksTheRowAndStampsItOnlyWhereTheRegisterDoes)
{
    const RegisterCase& c = GetParam();
    addNamed(u"CORTE"_s);
    ASSERT_EQ(list()->rowCount(), 1);
    // The user changes between insert and delete, so the stamp read below tells which of the two
    // wrote last.
    m_session.session().login.USUARIO_LOGADO = u"BETO"_s;
    testing_support::clickRow(list(), 0);
    // Queued ahead of the click, because the confirmation is asked while the click is being
    // handled.
    m_dialogs->answerMessage(platform::DialogAnswer::Yes);
    testing_support::click(m_window.get(), u"cmd_EXCLUIR"_s);
    EXPECT_EQ(list()->rowCount(), 0);
    // Needs no WHERE: the table holds the single row added above, which the delete marks but does
    // not remove.
    const auto row = db().selectOne(u"SELECT * FROM %1"_s.arg(c.table));
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->flag(u"EXCLUIDO"_s));
    EXPECT_EQ(row->text(u"USUARIO_ULT_ALT"_s), c.deleteStamps ? u"BETO"_s : u"ANA"_s);
    EXPECT_EQ(row->text(u"USUARIO_CADASTRO"_s), u"ANA"_s);
}

INSTANTIATE_TEST_SUITE_P(Registers, ProductionRegisterTest, ::testing::ValuesIn(registerCases()),
    [](const ::testing::TestParamInfo<RegisterCase>& info) { return std::string(info.param.name); });

class Form_MotivoRefugoTest : public ::testing::Test {
protected:
    platform::Database& db() { return m_session.db(); }

    testing_support::TestSession m_session;
    platform::ScopedDialogs m_dialogs;
    production::Form_MotivoRefugo m_window;
};

TEST_F(Form_MotivoRefugoTest, TheCharacteristicKeepsItsLineBreaksAndEmptyStoresNull)
{
    m_window.show();
    testing_support::click(&m_window, u"cmd_Add_Motivo_Refugo"_s);
    find<QLineEdit>(m_window, u"txt_MotivoRefugo"_s)->setText(u"Rebarba"_s);
    find<QPlainTextEdit>(m_window, u"txt_carac_refugo"_s)->setPlainText(u"linha 1\nlinha 2"_s);
    testing_support::click(&m_window, u"cmd_Salvar"_s);
    // The second reason leaves the characteristic box alone. If the first reason's text were still
    // in it, the null check on "Trinca" would fail.
    testing_support::click(&m_window, u"cmd_Add_Motivo_Refugo"_s);
    find<QLineEdit>(m_window, u"txt_MotivoRefugo"_s)->setText(u"Trinca"_s);
    testing_support::click(&m_window, u"cmd_Salvar"_s);

    EXPECT_EQ(db().scalar(u"SELECT Carac_Motivo_Refugo FROM MOTIVO_REFUGO WHERE Motivo_Refugo = ?"_s, { u"Rebarba"_s }).toString(),
        u"linha 1\nlinha 2"_s);
    // Tests for NULL itself, since an empty string would also read back as empty text.
    EXPECT_TRUE(db().scalar(u"SELECT Carac_Motivo_Refugo FROM MOTIVO_REFUGO WHERE Motivo_Refugo = ?"_s, { u"Trinca"_s }).isNull());
    EXPECT_TRUE(testing_support::messageTexts(m_dialogs).isEmpty());
}

TEST_F(Form_MotivoRefugoTest, AReasonWithAnApostropheIsFoundByThePostingsLookup)
{
    m_window.show();
    testing_support::click(&m_window, u"cmd_Add_Motivo_Refugo"_s);
    find<QLineEdit>(m_window, u"txt_MotivoRefugo"_s)->setText(u"D'Ávila"_s);
    testing_support::click(&m_window, u"cmd_Salvar"_s);
    const qint64 id = db().scalar(u"SELECT ID_MOTIVO_REFUGO FROM MOTIVO_REFUGO"_s).toLongLong();
    // An apostrophe ends an SQL literal, so a lookup that pasted the name unescaped into its query
    // could not return this id.
    EXPECT_EQ(common::RETORNA_ID_MOTIVO_REFUGO(db(), u"D'Ávila"_s), id);
}

} // namespace
