// A stored title, settlement and bank slip, opened in their windows and confirmed unchanged as
// a user would, are written back column by column as they were (their amounts keep two places).
#include "ScreenCheck.h"
#include "SettlementTestData.h"
#include "SlipFixture.h"
#include "StoredRow.h"
#include "TestSession.h"
#include "WindowDriver.h"

#include "finance/TitleWriter.h"
#include "finance/ui/Form_EmissaoBoleto.h"
#include "finance/ui/Form_Financeiro.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/ScopedDialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using namespace testing_support;

// Snapshots a stored row as text, clears the name of its last editor, opens the row in its window,
// saves, and compares the row with the snapshot. The clearing has to come before the save: an
// ignored click would also leave the values as they were, and the returned name is what proves
// that the row was written. The correction test instead types new amounts and follows them into
// the title's totals. The fixture supplies the session and the partner, bank and account keys the
// rows refer to.
QVariant amount(const char* value)
{
    return QVariant::fromValue(settlement_test::dec(value));
}

// The list's row of that key; -1 when none.
int rowOf(platform::ListView* list, qint64 key)
{
    // Searches the rows the list holds at this moment, so it has to be loaded first. Callers
    // assert on the result before they click, as -1 is no row.
    for (int row = 0; row < list->rowCount(); ++row)
        if (list->key(row) == key)
            return row;
    return -1;
}

// Creates the related records in its constructor, so the windows have a partner, a bank and two
// different accounts to select for the keys a stored row carries.
class RoundTrip : public ::testing::Test {
protected:
    static constexpr qint64 kCompany = 1;

    RoundTrip()
    {
        // Has to be filled before a window opens and before AuditStamp::fromSession() is called.
        // The user name set here is the one the tests expect back as the last editor.
        common::Session& session = run.session();
        session.DATA_SERVIDOR = QDate(2024, 3, 15);
        session.login.USUARIO_LOGADO = u"demo"_s;
        session.login.ID_EMPRESA_LOGADA = kCompany;
        m_partner = run.db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, { { u"RazaoSocial"_s, u"Fornecedor D'Ávila Ltda"_s } });
        m_bank = run.db().insert(
            u"BANCOS"_s, u"ID_BANCO"_s, { { u"COD"_s, u"237"_s }, { u"BANCO"_s, u"Banco Dois"_s }, { u"EXCLUIDO"_s, false } });
        m_credit = settlement_test::insertAccount(run.db(), kCompany, u"1.1.1"_s, u"Caixa"_s);
        m_debit = settlement_test::insertAccount(run.db(), kCompany, u"2.1.1"_s, u"Fornecedores"_s);
    }

    platform::Database& db() { return run.db(); }
    QStringList title(qint64 id) { return storedRow(db(), u"C_PAGAR_RECEBER"_s, u"ID_C_PAGAR_RECEBER"_s, id); }
    QString stamp(const QString& table, const QString& key, qint64 id)
    {
        // Table and column names cannot be bound as parameters, so they are put into the text from
        // literals in this file, while the key is bound.
        return db().scalar(u"SELECT USUARIO_ULT_ALT FROM %1 WHERE %2 = ?"_s.arg(table, key), { id }).toString();
    }
    void clearStamp(const QString& table, const QString& key, qint64 id)
    {
        // A cleared name cannot equal "demo", so finding that name afterwards means the save has
        // written it.
        db().execute(u"UPDATE %1 SET USUARIO_ULT_ALT = NULL WHERE %2 = ?"_s.arg(table, key), { id });
    }
    // The ledger window on the title, opened from its list as a user opens it.
    void openTitle(finance::Form_Financeiro& window, qint64 id)
    {
        window.setGeometry(0, 0, kScreenWidth, kScreenHeight);
        window.show();
        // The search is widened to the whole of 2024, which takes in the first test's title by
        // whichever date it filters: those run from 28/02 to 10/04.
        for (const auto& [box, date] : { std::pair { u"txt_DataIinicial"_s, u"01/01/2024"_s }, { u"txt_DataFinal"_s, u"31/12/2024"_s } }) {
            // Unlike setText, insert applies the box's validator, so a date the box would not
            // accept from a user does not get in here either.
            find<QLineEdit>(window, box)->clear();
            find<QLineEdit>(window, box)->insert(date);
        }
        click(&window, u"cmd_PESQUISAR"_s);
        auto* titles = find<platform::ListView>(window, u"lstv_Financeiro"_s);
        const int row = rowOf(titles, id);
        ASSERT_GE(row, 0);
        doubleClickRow(titles, row);
        // Confirms that the double click loaded this title, before a caller saves over it.
        ASSERT_EQ(window.idTituloAtual(), id);
    }

    TestSession run;
    platform::ScopedDialogs dialogs;
    qint64 m_partner = 0;
    qint64 m_bank = 0;
    qint64 m_credit = 0;
    qint64 m_debit = 0;
};

TEST_F(RoundTrip, ATitleConfirmedUnchangedIsStoredAsItWas)
{
    const qint64 costCentre = db().insert(u"CCUSTO"_s, u"ID_CCusto"_s, { { u"Descricao"_s, u"Fábrica"_s }, { u"EXCLUIDO"_s, false } });
    // Takes a currency the database already holds instead of inserting one.
    const qint64 currency = db().scalar(u"SELECT MIN(ID_MOEDA) FROM MOEDAS"_s).toLongLong();
    finance::TitleRow row;
    row.pagar = true;
    row.idEntidade = m_partner;
    row.titulo = u"4500-2"_s;
    row.notaFiscal = u"4500"_s;
    row.parcelaAtual = 2;
    row.parcelasTotais = 3;
    // The three dates differ from one another and from the session's 15/03/2024, so a swapped date
    // or one refilled with today's shows up as a change.
    row.dataLancamento = QDate(2024, 3, 1);
    row.dataEmissao = QDate(2024, 2, 28);
    row.dataVencimento = QDate(2024, 4, 10);
    row.valor = settlement_test::dec("1234.56");
    row.valorDesconto = settlement_test::dec("12.35");
    row.valorAcrescimo = settlement_test::dec("1.05");
    row.idMoeda = currency;
    row.idCCusto = costCentre;
    row.idBanco = m_bank;
    row.modoPagamento = u"Boleto Bancário"_s;
    row.idContaContabil = m_credit;
    row.idContaContabilDebito = m_debit;
    // Quotes and a line break are included because a text pasted into SQL or passed through a
    // single-line box would not survive.
    row.obs = u"Parcela 'dois'\nda compra"_s;
    const qint64 id = finance::insertTitleRow(db(), { kCompany, common::AuditStamp::fromSession() }, row);
    const QStringList before = title(id);
    clearStamp(u"C_PAGAR_RECEBER"_s, u"ID_C_PAGAR_RECEBER"_s, id);

    finance::Form_Financeiro window;
    openTitle(window, id);
    EXPECT_EQ(find<QLineEdit>(window, u"txt_ValorTitulo"_s)->text().toStdString(), "1.234,56");
    click(&window, u"cmd_Salvar_Financeiro"_s);
    // The dialog texts are added to the failure output, so a save that was refused shows its
    // reason.
    EXPECT_EQ(rowChanges(before, title(id)), "") << messageTexts(dialogs).join(u'|').toStdString();
    EXPECT_EQ(stamp(u"C_PAGAR_RECEBER"_s, u"ID_C_PAGAR_RECEBER"_s, id), u"demo"_s) << "the confirmation wrote the row";
}

TEST_F(RoundTrip, ASettlementConfirmedUnchangedIsStoredAsItWas)
{
    settlement_test::TitleRow stored;
    stored.partner = m_partner;
    const qint64 titleId = settlement_test::insertTitle(db(), stored);
    const qint64 id = settlement_test::insertSettlement(db(), titleId, "600.05", QDate(2024, 3, 6));
    // The payment mode carries trailing blanks, so the round trip also covers a padded stored
    // text, next to two different accounts and a note with quotes.
    db().update(u"C_PAGAR_RECEBER_MOV"_s, u"ID_C_PAGAR_RECEBER_MOV"_s, id,
        { { u"ID_BANCO"_s, m_bank }, { u"MODO_PAGAMENTO"_s, u"Outros    "_s }, { u"ID_Conta_Contabil"_s, m_credit },
            { u"ID_Conta_Contabil_Debito"_s, m_debit }, { u"OBS"_s, u"Pago em 'parte'"_s }, { u"EXCLUIDO"_s, false },
            { u"CANCELADA"_s, false } });
    // The totals are set to agree with the settlement, 600.05 paid and 596.86 open, 1196.91
    // together. Saving a settlement also updates its title, and totals that disagreed would be
    // reported as a change.
    db().update(u"C_PAGAR_RECEBER"_s, u"ID_C_PAGAR_RECEBER"_s, titleId,
        { { u"Valor_Pago"_s, amount("600.05") }, { u"Valor_Saldo"_s, amount("596.86") } });
    const auto settlement = [&] { return storedRow(db(), u"C_PAGAR_RECEBER_MOV"_s, u"ID_C_PAGAR_RECEBER_MOV"_s, id); };
    const QStringList before = settlement();
    const QStringList titleBefore = title(titleId);
    clearStamp(u"C_PAGAR_RECEBER_MOV"_s, u"ID_C_PAGAR_RECEBER_MOV"_s, id);

    finance::Form_Financeiro window;
    openTitle(window, titleId);
    auto* settlements = find<platform::ListView>(window, u"LstV_Movimentacao"_s);
    ASSERT_EQ(settlements->rowCount(), 1);
    clickRow(settlements, 0);
    doubleClickRow(settlements, 0);
    // The double click has to bring up the settlement frame, since the amount box and the save
    // button used next belong to this editing step.
    ASSERT_TRUE(find<QWidget>(window, u"frame_Movimentos"_s)->isVisible());
    EXPECT_EQ(find<QLineEdit>(window, u"txt_Valor"_s)->text().toStdString(), "600,05");
    click(&window, u"cmd_SalvarMovimento"_s);
    EXPECT_EQ(rowChanges(before, settlement()), "") << messageTexts(dialogs).join(u'|').toStdString();
    // The title is compared too: confirming the same amount must not count it a second time.
    EXPECT_EQ(rowChanges(titleBefore, title(titleId)), "");
    EXPECT_EQ(stamp(u"C_PAGAR_RECEBER_MOV"_s, u"ID_C_PAGAR_RECEBER_MOV"_s, id), u"demo"_s) << "the confirmation wrote the row";
}

// A settlement corrected as a user would: a third place is refused by the box and changes
// nothing; a new value of two places is stored exactly, and so are the title's totals.
TEST_F(RoundTrip, ASettlementCorrectionIsStoredExactly)
{
    settlement_test::TitleRow stored;
    stored.partner = m_partner;
    const qint64 titleId = settlement_test::insertTitle(db(), stored);
    const qint64 id = settlement_test::insertSettlement(db(), titleId, "600.05", QDate(2024, 3, 6));
    db().update(u"C_PAGAR_RECEBER"_s, u"ID_C_PAGAR_RECEBER"_s, titleId,
        { { u"Valor_Pago"_s, amount("600.05") }, { u"Valor_Saldo"_s, amount("596.86") } });
    const auto settlement = [&] { return storedRow(db(), u"C_PAGAR_RECEBER_MOV"_s, u"ID_C_PAGAR_RECEBER_MOV"_s, id); };
    const QStringList before = settlement();
    const QStringList titleBefore = title(titleId);

    finance::Form_Financeiro window;
    openTitle(window, titleId);
    auto* settlements = find<platform::ListView>(window, u"LstV_Movimentacao"_s);
    ASSERT_EQ(settlements->rowCount(), 1);
    clickRow(settlements, 0);
    doubleClickRow(settlements, 0);
    ASSERT_TRUE(find<QWidget>(window, u"frame_Movimentos"_s)->isVisible());
    auto* valor = find<QLineEdit>(window, u"txt_Valor"_s);
    valor->clear();
    // Three decimal places are typed to show that the amount is refused as it stands, neither
    // rounded to 600,08 nor cut to 600,07.
    typeKeys(valor, u"600,075"_s);
    click(&window, u"cmd_SalvarMovimento"_s);
    // If no message was shown the index is -1, and value() then returns an empty text, so the test
    // fails on the comparison instead of reading outside the list.
    EXPECT_EQ(messageTexts(dialogs).value(messageTexts(dialogs).size() - 1),
        u"O valor 600,075 de Valor tem mais casas decimais do que as 2 do campo."_s);
    EXPECT_EQ(rowChanges(before, settlement()), "");
    EXPECT_EQ(rowChanges(titleBefore, title(titleId)), "");

    // The same window goes on after the refusal, so the frame must still be open on the same
    // settlement.
    valor->clear();
    typeKeys(valor, u"600,07"_s);
    click(&window, u"cmd_SalvarMovimento"_s);
    // Reads the settlement and its title in one statement, to check the amount together with the
    // totals derived from it.
    const auto corrected = db().selectOne(u"SELECT M.Valor_Baixa, T.Valor_Pago, T.Valor_Saldo FROM C_PAGAR_RECEBER_MOV M "
                                          u"JOIN C_PAGAR_RECEBER T ON T.ID_C_PAGAR_RECEBER = M.ID_C_PAGAR_RECEBER "
                                          u"WHERE M.ID_C_PAGAR_RECEBER_MOV = ?"_s,
        { id });
    ASSERT_TRUE(corrected);
    EXPECT_EQ(corrected->decimal(u"Valor_Baixa"_s), settlement_test::dec("600.07")) << messageTexts(dialogs).join(u'|').toStdString();
    EXPECT_EQ(corrected->decimal(u"Valor_Pago"_s), settlement_test::dec("600.07"));
    // The payment grew by 0.02, from 600.05 to 600.07, so the open amount falls from 596.86 to
    // 596.84 and the two still add up to 1196.91.
    EXPECT_EQ(corrected->decimal(u"Valor_Saldo"_s), settlement_test::dec("596.84"));
}

TEST_F(RoundTrip, ABankSlipConfirmedUnchangedIsStoredAsItWas)
{
    const finance_tests::GoldenSlip golden = finance_tests::addGoldenSlip(db());
    const qint64 guarantor = finance_tests::addPayer(db(), u"Avalista Beta Ltda"_s);
    // Fills the optional columns of the fixture's slip with values that differ between similar
    // fields: one discount is a fixed amount and the other a percentage, with different dates and
    // rates, so mixing the two up would show.
    db().update(u"BOLETOS"_s, u"ID_BOLETO"_s, golden.idBoleto,
        { { u"NUMERO_DOCUMENTO"_s, u"NF 4500/2"_s }, { u"VALOR"_s, amount("1234.56") }, { u"OUTROS_ACRESCIMENTOS"_s, amount("1.25") },
            { u"ACEITE"_s, u"S"_s }, { u"LOCAL_PAGAMENTO"_s, u"Pagável em qualquer banco"_s },
            { u"COD_DESCONTO"_s, u"1 - Valor Fixo Até a Data Informada."_s }, { u"DATA_DESCONTO"_s, QDate(2015, 3, 30) },
            { u"VALOR_DESCONTO_TAXA"_s, amount("2.50") }, { u"COD_DESCONTO2"_s, u"2 - Percentual Até a Data Informada."_s },
            { u"DATA_DESCONTO2"_s, QDate(2015, 4, 1) }, { u"VALOR_DESCONTO_TAXA2"_s, amount("1.75") },
            { u"DATA_JUROS"_s, QDate(2015, 4, 6) }, { u"CODIGO_MULTA"_s, u"2 - Valor em percentual com duas casas decimais."_s },
            { u"DATA_MULTA"_s, QDate(2015, 4, 6) }, { u"VALOR_MULTA_TAXA"_s, amount("2.00") }, { u"ID_ENTIDADE_AVALISTA"_s, guarantor } });
    // Reads the row anew at each call, which lets the same lambda give the state before and after
    // the save.
    const auto slip = [&] { return storedRow(db(), u"BOLETOS"_s, u"ID_BOLETO"_s, golden.idBoleto); };
    const QStringList before = slip();
    clearStamp(u"BOLETOS"_s, u"ID_BOLETO"_s, golden.idBoleto);

    QMdiArea area;
    area.resize(kScreenWidth, kScreenHeight);
    area.show();
    // Created with new because the area takes ownership of the form, unlike the ledger windows
    // above, which live on the stack.
    auto* window = new finance::Form_EmissaoBoleto;
    area.addSubWindow(window)->show();
    // Lets the pending show and layout events run, so the list is in place before a row in it is
    // clicked.
    QApplication::processEvents();
    auto* slips = find<platform::ListView>(window, u"listview_Boletos"_s);
    const int row = rowOf(slips, golden.idBoleto);
    ASSERT_GE(row, 0);
    doubleClickRow(slips, row);
    EXPECT_EQ(find<QLineEdit>(window, u"txt_Valor"_s)->text().toStdString(), "1.234,56");
    click(window, u"cmd_Salvar"_s);
    // The slip's dates lie in 2015 and the session's in 2024, so a date refilled from the session
    // instead of the row would be reported here.
    EXPECT_EQ(rowChanges(before, slip()), "") << messageTexts(dialogs).join(u'|').toStdString();
    EXPECT_EQ(stamp(u"BOLETOS"_s, u"ID_BOLETO"_s, golden.idBoleto), u"demo"_s) << "the confirmation wrote the row";
}

} // namespace
