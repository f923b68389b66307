// A stored certificate and a stored test line, opened in the certificate window and confirmed
// unchanged as a user would, are written back column by column as they were.
#include "CertificateWindowFixture.h"
#include "StoredRow.h"

#include "platform/text/Decimal.h"

using namespace Qt::StringLiterals;
using testing_support::find;
using testing_support::rowChanges;
using testing_support::storedRow;

namespace {

// Puts fully filled rows into the database, opens them in the certificate window, saves without
// changing a box and compares the row before and after. A save that did nothing would pass that
// comparison too, so the last-user stamp is cleared first and must read "ana" afterwards. The
// order matters: snapshot, clear the stamp, open the window, save, compare.
class RoundTrip : public CertificateWindowTest {
protected:
    QString stamp(const QString& table, const QString& key, qint64 id)
    {
        return db().scalar(u"SELECT USUARIO_ULT_ALT FROM %1 WHERE %2 = ?"_s.arg(table, key), { id }).toString();
    }
    // Table and key names are put into the statement as text, since SQL cannot bind identifiers;
    // only the id is bound.
    void clearStamp(const QString& table, const QString& key, qint64 id)
    {
        db().execute(u"UPDATE %1 SET USUARIO_ULT_ALT = NULL WHERE %2 = ?"_s.arg(table, key), { id });
    }
};

TEST_F(RoundTrip, ACertificateConfirmedUnchangedIsStoredAsItWas)
{
    int number = 11;
    // Three and four decimals: a box that rounded to three would turn 2.1256 into 2.126 and the
    // save would alter the row.
    for (const char* quantity : { "2.125", "2.1256" }) {
        const QString numero = QString::number(number++);
        // Inserted directly, so the starting values do not depend on how the window itself would
        // have stored them.
        const qint64 id = db().insert(u"CERTIFICADO_MATERIAL"_s, u"ID_Certificado"_s,
            { { u"ID_EMPRESA"_s, m_two }, { u"Numero_Certificado"_s, numero }, { u"ID_ENTIDADE"_s, m_customer }, { u"ID_ITEM"_s, m_valve },
                { u"NUMERO_NFe"_s, u"4500"_s }, { u"Data_Certificado"_s, QDate(2026, 3, 2) },
                { u"Quantidade"_s, QVariant::fromValue(*platform::Decimal::fromSql(QString::fromLatin1(quantity))) },
                { u"N_PED_COMPRA_CLI"_s, u"PC-77"_s }, { u"Materia_Prima"_s, u"Aço 'SAE' 1045"_s }, { u"Tipo"_s, u"Forjado"_s },
                { u"Lote"_s, u"L-9"_s }, { u"Cor"_s, u"Azul"_s }, { u"EXCLUIDO"_s, false } });
        // Reads the row anew at each call, giving the state before and after the save from the
        // same code.
        const auto certificate = [&] { return storedRow(db(), u"CERTIFICADO_MATERIAL"_s, u"ID_Certificado"_s, id); };
        const QStringList before = certificate();
        clearStamp(u"CERTIFICADO_MATERIAL"_s, u"ID_Certificado"_s, id);

        auto window = open();
        openCertificate(*window, numero);
        ASSERT_EQ(window->idCertificadoAtual(), id);
        // The box shows a decimal comma, so 2.125 appears as "2,125"; the save has to turn it back
        // into the same number.
        EXPECT_EQ(
            box(*window, u"txt_Quantidade_Item"_s)->text().toStdString(), QString::fromLatin1(quantity).replace(u'.', u',').toStdString());
        click(*window, u"cmd_Salvar_Certificado"_s);
        EXPECT_EQ(rowChanges(before, certificate()), "") << quantity << " " << messages().join(u'|').toStdString();
        EXPECT_EQ(stamp(u"CERTIFICADO_MATERIAL"_s, u"ID_Certificado"_s, id), u"ana"_s) << "the confirmation wrote the row";
    }
}

TEST_F(RoundTrip, ACertificateLineConfirmedUnchangedIsStoredAsItWas)
{
    const qint64 certificate = stored(m_two, u"1"_s);
    // The only line of its certificate carries Item 3, so a save that renumbered it to 1 would
    // show up as a change.
    const qint64 id = db().insert(u"CERTIFICADO_MATERIAL_ITENS"_s, u"ID_CERTIFICADO_ITEM"_s,
        { { u"ID_CERTIFICADO"_s, certificate }, { u"Item"_s, 3 }, { u"ID_ENSAIO"_s, m_hardness },
            { u"Encontrado"_s, u"41,25 HRC 'médio'"_s }, { u"ID_NORMA"_s, m_standard }, { u"OBS"_s, u"refeito"_s },
            { u"EXCLUIDO"_s, false } });
    const auto line = [&] { return storedRow(db(), u"CERTIFICADO_MATERIAL_ITENS"_s, u"ID_CERTIFICADO_ITEM"_s, id); };
    const QStringList before = line();
    clearStamp(u"CERTIFICADO_MATERIAL_ITENS"_s, u"ID_CERTIFICADO_ITEM"_s, id);

    auto window = open();
    openCertificate(*window, u"1"_s);
    ASSERT_EQ(lines(*window)->rowCount(), 1);
    // A single click selects the row before the double click opens it, as happens under a user's
    // hand.
    testing_support::clickRow(lines(*window), 0);
    testing_support::doubleClickRow(lines(*window), 0);
    EXPECT_EQ(combo(*window, u"cbo_Ensaio_Realizado"_s)->currentText(), u"Dureza"_s);
    click(*window, u"cmd_Salvar_Ensaio"_s);
    EXPECT_EQ(rowChanges(before, line()), "") << messages().join(u'|').toStdString();
    EXPECT_EQ(stamp(u"CERTIFICADO_MATERIAL_ITENS"_s, u"ID_CERTIFICADO_ITEM"_s, id), u"ana"_s) << "the confirmation wrote the row";
}

} // namespace
