#pragma once

#include "TestSession.h"
#include "WindowDriver.h"

#include "common/Session.h"
#include "platform/data/Database.h"
#include "platform/widgets/ScopedDialogs.h"
#include "common/LoginAccess.h"

#include <QCoreApplication>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace finance_testing {

// A run logged in to a company of its own ("Quintara Ltda") under the built-in login, on a
// throwaway database, with scripted dialogs.
class FinanceWindowTest : public ::testing::Test {
protected:
    FinanceWindowTest()
    {
        common::Session& s = run.session();
        s.DATA_SERVIDOR = QDate(2024, 3, 15);
        s.login.USUARIO_LOGADO = QStringLiteral("ana");
        empresa = company(QStringLiteral("Quintara Ltda"));
        outraEmpresa = company(QStringLiteral("Outra Empresa SA"));
        s.login.ID_EMPRESA_LOGADA = empresa;
        common::setLoginKind(common::LoginKind::Support);
    }
    ~FinanceWindowTest() override { common::setLoginKind(common::LoginKind::None); }

    platform::Database& db() { return run.db(); }
    qint64 partner(const QString& name, const QVariantMap& more = {})
    {
        platform::ColumnValues values{{QStringLiteral("RazaoSocial"), name}, {QStringLiteral("EXCLUIDO"), false}};
        for (auto it = more.begin(); it != more.end(); ++it)
            values.emplace_back(it.key(), it.value());
        return db().insert(QStringLiteral("ENTIDADE"), QStringLiteral("ID_ENTIDADE"), values);
    }
    qint64 company(const QString& name)
    {
        return db().insert(QStringLiteral("EMPRESAS"), QStringLiteral("ID_EMPRESA"),
                           {{QStringLiteral("ID_ENTIDADE"), partner(name)}, {QStringLiteral("EXCLUIDO"), false}});
    }
    qint64 account(const QString& code, const QString& name, const QString& reduced = {}, qint64 company = 0, bool deleted = false)
    {
        return db().insert(QStringLiteral("PLANO_DE_CONTAS"), QStringLiteral("ID_PLANO_DE_CONTA"),
                           {{QStringLiteral("Conta_Contabil"), code}, {QStringLiteral("DESCRICAO"), name},
                            {QStringLiteral("CONTA_REDUZIDA"), reduced.isEmpty() ? QVariant() : QVariant(reduced)},
                            {QStringLiteral("ID_EMPRESA"), company == 0 ? empresa : company}, {QStringLiteral("EXCLUIDO"), deleted}});
    }
    qint64 count(const QString& sql, const QVariantList& params = {}) { return db().scalar(sql, params).toLongLong(); }
    QStringList messages() { return testing_support::messageTexts(dialogs); }
    // Replaces the box's text as a user would: select all, then type.
    void type(QWidget* window, const QString& box, const QString& text)
    {
        auto* edit = testing_support::find<QLineEdit>(window, box);
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        edit->selectAll();
        if (text.isEmpty())
            edit->del();
        else
            testing_support::typeKeys(edit, text);
    }

    testing_support::TestSession run;
    platform::ScopedDialogs dialogs;
    qint64 empresa = 0;
    qint64 outraEmpresa = 0;
};

} // namespace finance_testing
