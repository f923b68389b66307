#pragma once

#include "TestSession.h"

#include "platform/data/Database.h"
#include "platform/text/Decimal.h"

#include <gtest/gtest.h>

namespace lookup_tests {

// A session with a few rows in every table the lookups read: live and deleted rows, a name
// with an apostrophe, two companies, users enabled and not, bank accounts, items of each
// purpose and a sales order with items in every delivery state.
class LookupFixture : public ::testing::Test {
protected:
    LookupFixture();

    qint64 add(const QString& table, const QString& key, const platform::ColumnValues& values)
    {
        return db().insert(table, key, values);
    }
    static QVariant dec(const char* text) { return QVariant::fromValue(*platform::Decimal::fromSql(QString::fromLatin1(text))); }
    platform::Database& db() { return m_session.db(); }
    common::Session& session() { return m_session.session(); }

    testing_support::TestSession m_session;
    qint64 idSp = 0;
    qint64 ccustoDavila = 0, ccustoAntigo = 0;
    qint64 formaPgto = 0;
    qint64 davila = 0, velha = 0, zeca = 0, maria = 0;
    qint64 enderecoDavila = 0, contatoJoao = 0;
    qint64 empresaDavila = 0, empresaVelha = 0;
    qint64 ana = 0, bia = 0, caio = 0, duda = 0;
    qint64 unidadePc = 0;
    qint64 cestDeleted = 0, cestLive = 0;
    qint64 itau = 0, brasil = 0, conta567 = 0, conta10 = 0, conta20 = 0, convenio = 0;
    qint64 itemVenda = 0, itemCompra = 0, itemAmbos = 0, itemDeleted = 0;
    qint64 ncm = 0;
    qint64 planoCaixa = 0, planoDebito = 0;
    qint64 rastreio1 = 0, rastreio2 = 0;
    qint64 listaA = 0;
    qint64 pedido = 0;
    qint64 roteiro = 0, operacaoCorte = 0, passoCorte = 0;
};

} // namespace lookup_tests
