/*
 * Sets up the data and the handles the certificate window's tests share. The constructor fixes the
 * session's date, user and company and inserts the rows, so a window made afterwards by open()
 * starts from a known state. The lookup helpers find widgets by object name inside the window they
 * are given, and type(), typeCombo() and click() drive them, while count() and certificate() read
 * the tables directly. A test can therefore compare what the window shows with what was stored.
 * All of it runs on the connection held by m_session.
 */
#pragma once

#include "TestSession.h"
#include "WindowDriver.h"

#include "common/SearchCallbackProtocol.h"
#include "platform/data/Database.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/ScopedDialogs.h"
#include "platform/widgets/ScriptedDialogs.h"
#include "quality/ui/Form_Certificado_Qualidade.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <memory>

// The certificate window on a throwaway database, logged into the second of two companies,
// with a sale item, a customer, two tests and a standard.
class CertificateWindowTest : public ::testing::Test {
protected:
    CertificateWindowTest()
    {
        using namespace Qt::StringLiterals;
        common::Session& session = m_session.session();
        // A fixed day keeps the tests independent of the clock; the date a new certificate
        // proposes is checked against it.
        session.DATA_SERVIDOR = QDate(2026, 3, 10);
        session.login.USUARIO_LOGADO = u"ana"_s;
        m_customer = db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, {{u"RazaoSocial"_s, u"Metalúrgica D'Ávila"_s}});
        m_one = db().insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, {{u"ID_ENTIDADE"_s, m_customer}});
        m_two = db().insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, {{u"ID_ENTIDADE"_s, m_customer}});
        // With the second company logged in, rows stored under m_one play the part of another
        // company's data.
        session.login.ID_EMPRESA_LOGADA = m_two;
        // The purpose is looked up by its text, so no id is assumed; a missing row would give 0
        // here.
        const qint64 sale = db().scalar(u"SELECT ID_FINALIDADE_PROD FROM FINALIDADE_PRODUTO WHERE Finalidade_Produto = ?"_s, {u"VENDA"_s}).toLongLong();
        m_valve = db().insert(u"ITEM"_s, u"ID_ITEM"_s,
                              {{u"DESCRI_EXT_ITEM"_s, u"VÁLVULA 2 POL"_s}, {u"COD_EXT_ITEM"_s, u"V-200"_s}, {u"ID_FINALIDADE_PROD"_s, sale}});
        m_hardness = db().insert(u"CERTIFICADO_MATERIAL_ENSAIO"_s, u"ID_ENSAIO"_s, {{u"ENSAIO"_s, u"Dureza"_s}});
        m_traction = db().insert(u"CERTIFICADO_MATERIAL_ENSAIO"_s, u"ID_ENSAIO"_s, {{u"ENSAIO"_s, u"Tração"_s}});
        m_standard = db().insert(u"CERTIFICADO_MATERIAL_NORMA"_s, u"ID_NORMA"_s, {{u"NORMA"_s, u"ASTM E18"_s}});
    }

    platform::Database& db() { return m_session.db(); }
    qint64 count(const QString& sql, const QVariantList& params = {}) { return db().scalar(sql, params).toLongLong(); }

    // The caller owns the window. It is shown at once because Qt reports a child as visible only
    // while its parents are visible, and the tests check panels with isVisible().
    std::unique_ptr<quality::Form_Certificado_Qualidade> open()
    {
        auto window = std::make_unique<quality::Form_Certificado_Qualidade>();
        window->show();
        return window;
    }
    platform::ListView* certificates(QWidget& window) { return testing_support::find<platform::ListView>(window, QStringLiteral("lstv_Certificados")); }
    platform::ListView* lines(QWidget& window) { return testing_support::find<platform::ListView>(window, QStringLiteral("LtsV_Ensaios")); }
    QLineEdit* box(QWidget& window, const QString& name) { return testing_support::find<QLineEdit>(window, name); }
    platform::ComboBox* combo(QWidget& window, const QString& name) { return testing_support::find<platform::ComboBox>(window, name); }
    // Replaces the whole text of a box. ASSERT_NE returns from this helper alone, so the calling
    // test goes on after a missing box.
    void type(QWidget& window, const QString& name, const QString& text)
    {
        QLineEdit* edit = box(window, name);
        ASSERT_NE(edit, nullptr);
        edit->clear();
        edit->insert(text);
    }
    void typeCombo(QWidget& window, const QString& name, const QString& text) { combo(window, name)->setEditText(text); }
    void click(QWidget& window, const QString& name) { testing_support::click(&window, name); }
    QStringList messages() { return testing_support::messageTexts(m_dialogs); }

    // A certificate stored as another workstation would (company and number as given).
    qint64 stored(qint64 company, const QString& number, bool deleted = false)
    {
        using namespace Qt::StringLiterals;
        // The row goes straight into the table, past the rules of SALVAR_CERTIFICADO, and carries
        // no user or date.
        return db().insert(u"CERTIFICADO_MATERIAL"_s, u"ID_Certificado"_s,
                           {{u"ID_EMPRESA"_s, company}, {u"Numero_Certificado"_s, number}, {u"EXCLUIDO"_s, deleted}});
    }
    // Opens the listed certificate of that number in the panel.
    void openCertificate(QWidget& window, const QString& number)
    {
        // Column 8 of the list holds the certificate number.
        const int row = testing_support::rowWith(certificates(window), 8, number);
        ASSERT_GE(row, 0) << number.toStdString();
        testing_support::doubleClickRow(certificates(window), row);
    }
    std::optional<platform::Row> certificate(qint64 id)
    {
        // There is no filter on EXCLUIDO, so a test can still read a certificate after deleting
        // it.
        return db().selectOne(QStringLiteral("SELECT * FROM CERTIFICADO_MATERIAL WHERE ID_Certificado = ?"), {id});
    }

    // Declared before m_dialogs, so it is destroyed after it.
    testing_support::TestSession m_session;
    platform::ScopedDialogs m_dialogs;
    qint64 m_customer = 0;
    qint64 m_one = 0;
    qint64 m_two = 0;
    qint64 m_valve = 0;
    qint64 m_hardness = 0;
    qint64 m_traction = 0;
    qint64 m_standard = 0;
};
