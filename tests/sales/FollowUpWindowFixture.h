/*
 * Constructing the fixture logs a user in, inserts its rows parents first, so that the id returned
 * by one insert feeds the next (partner, then company or contact, then quotation), and shows the
 * area. A test adds further rows with partner(), company() and quotation(), puts its window up
 * with show() and fills it with type() and typeNote(). It then reads the outcome through
 * visible(), messages() or count().
 */
#pragma once

// What the follow-up window tests share: a logged company on a throwaway database, an MDI
// area to show the windows in, the scripted dialogs, and a customer with a contact and a
// quotation.
#include "TestSession.h"
#include "WindowDriver.h"

#include "platform/data/Database.h"
#include "platform/widgets/ScopedDialogs.h"

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace testing_support {

class FollowUpWindowFixture : public ::testing::Test {
protected:
    FollowUpWindowFixture()
    {
        using namespace Qt::StringLiterals;
        common::Session& session = m_session.session();
        // A fixed day, so that a date box filled from the session can be compared with the literal
        // 15/03/2024.
        session.DATA_SERVIDOR = QDate(2024, 3, 15);
        session.login.USUARIO_LOGADO = u"demo"_s;
        m_company = company(u"Quintara Ltda"_s);
        session.login.ID_EMPRESA_LOGADA = m_company;
        m_customer = partner(u"Cliente A"_s);
        m_contact = db().insert(u"ENTIDADE_CONTATO"_s, u"ID_ENTIDADE_CONTATO"_s,
            { { u"ID_ENTIDADE"_s, m_customer }, { u"Nome"_s, u"Maria"_s }, { u"EXCLUIDO"_s, false } });
        m_boss = partner(u"Chefe"_s, true);
        m_quotation = quotation(m_company, m_customer, m_contact);
        m_area.resize(1366, 768);
        m_area.show();
    }

    platform::Database& db() { return m_session.db(); }
    qint64 count(const QString& sql, const QVariantList& params = {}) { return db().scalar(sql, params).toLongLong(); }

    // One flag sets both types: a partner made here is an employee or a customer, not both.
    qint64 partner(const QString& name, bool employee = false)
    {
        using namespace Qt::StringLiterals;
        return db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s,
            { { u"RazaoSocial"_s, name }, { u"Tipo_Funcionario"_s, employee }, { u"Tipo_Cliente"_s, !employee },
                { u"EXCLUIDO"_s, false } });
    }

    qint64 company(const QString& name)
    {
        using namespace Qt::StringLiterals;
        return db().insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, { { u"ID_ENTIDADE"_s, partner(name) } });
    }

    qint64 quotation(qint64 idEmpresa, qint64 idEntidade, qint64 idContato)
    {
        using namespace Qt::StringLiterals;
        return db().insert(u"ORCAMENTO"_s, u"ID_ORCAMENTO"_s,
            { { u"ID_EMPRESA"_s, idEmpresa }, { u"ID_ENTIDADE"_s, idEntidade }, { u"ID_ENTIDADE_CONTATO"_s, idContato },
                { u"Status"_s, u"Em Aberto"_s }, { u"EXCLUIDO"_s, false } });
    }

    // Shows a widget in the area as its own subwindow.
    template <typename Window> Window* show(Window* window)
    {
        QMdiSubWindow* frame = m_area.addSubWindow(window);
        frame->show();
        m_area.setActiveSubWindow(frame);
        // Lets pending show and layout events run, so that visibility and sizes are settled when
        // the test reads them.
        QApplication::processEvents();
        return window;
    }

    // insert() passes the text through the box's validator, which setText() would skip. Focus does
    // not move here.
    static void type(QWidget* window, const QString& name, const QString& text)
    {
        auto* box = find<QLineEdit>(window, name);
        box->clear();
        box->insert(text);
    }

    static void typeNote(QWidget* window, const QString& text)
    {
        using namespace Qt::StringLiterals;
        find<QPlainTextEdit>(window, u"txt_FollowUp"_s)->setPlainText(text);
    }

    static bool visible(QWidget* window, const QString& name) { return find<QWidget>(window, name)->isVisible(); }

    QStringList messages() { return messageTexts(m_dialogs); }

    TestSession m_session;
    platform::ScopedDialogs m_dialogs;
    // Declared after the session and the dialogs, so it is destroyed before them: windows still
    // open are deleted while the database exists.
    QMdiArea m_area;
    qint64 m_company = 0;
    qint64 m_customer = 0;
    qint64 m_contact = 0;
    qint64 m_boss = 0;
    qint64 m_quotation = 0;
};

} // namespace testing_support
