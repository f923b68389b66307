// The settlement panel driven as a user would, hosted in a bare window on a throwaway database
// of either engine, with titles written by plain inserts.
#include "FaultInjection.h"
#include "SettlementTestData.h"
#include "TestSession.h"
#include "WindowDriver.h"

#include "common/SearchCallbackProtocol.h"
#include "common/Session.h"
#include "finance/ui/SettlementPanel.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/ScopedDialogs.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

// What the title list shows of the title: its value and live balance as stored.
finance::TitleShown shownOf(qint64 id)
{
    // Reads through the current session, so the fixture's session must be open and its company
    // set. An id with no title, such as 0, gives a default TitleShown, which lets the refusal
    // tests pass it on like a real one.
    const auto title = finance::loadTitleSettlementState(common::currentSession().database(), common::currentSession().login.ID_EMPRESA_LOGADA, id);
    return title ? finance::TitleShown {title->Valor, title->Valor_Saldo} : finance::TitleShown {};
}


using namespace Qt::StringLiterals;
using namespace settlement_test;
using platform::DialogAnswer;
using testing_support::click;
using testing_support::find;

// Compared in full with what the panel shows, accents and final stop included, so rewording a
// message means changing it here too.
const QString kAbove = u"Valor Acima do Saldo a Baixar. Corrija os valores do Título."_s;
const QString kSettled = u"Título Baixado Integralmente"_s;
const QString kQuestion = u"Deseja realmente Baixar por completo esse Título?"_s;

// Each test gets its own session, company, partner, account map and visible panel. Tests type and
// click through the host window, then compare the boxes and the list with the rows stored in the
// database. Dialogs are recorded by m_dialogs, which also supplies the scripted answers.
class SettlementPanelTest : public ::testing::Test {
protected:
    // The order matters: the company row needs the partner's id, mapEveryKind() reads the company
    // back from the session through company(), and the panel is built last, when date, user,
    // company and map are all in place.
    SettlementPanelTest()
    {
        common::Session& session = m_session.session();
        session.DATA_SERVIDOR = QDate(2024, 3, 6);
        session.login.USUARIO_LOGADO = u"caixa"_s;
        m_partner = db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, { { u"RazaoSocial"_s, u"Fornecedor Ltda"_s } });
        session.login.ID_EMPRESA_LOGADA = db().insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, { { u"ID_ENTIDADE"_s, m_partner } });
        m_accounts = mapEveryKind(db(), company(), m_partner);
        m_host = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(m_host.get());
        m_panel = new finance::SettlementPanel(m_host.get());
        layout->addWidget(m_panel);
        m_host->resize(1000, 600);
        m_host->show();
    }

    platform::Database& db() { return m_session.db(); }
    qint64 company() { return m_session.session().login.ID_EMPRESA_LOGADA; }

    // Company and partner are overwritten whatever the caller passes, so a test names just the
    // fields it cares about. Left at its defaults, the title is payable with 1.196,91 still open.
    qint64 title(TitleRow row = {})
    {
        row.company = company();
        row.partner = m_partner;
        return insertTitle(db(), row);
    }

    QLineEdit* box(const QString& name) { return find<QLineEdit>(m_host.get(), name); }
    QString text(const QString& name) { return box(name)->text(); }
    // Empties the box first, because a new settlement fills it with proposals and the typed keys
    // would otherwise join the text already there.
    void type(const QString& name, const QString& value)
    {
        QLineEdit* target = box(name);
        target->selectAll();
        QTest::keyClick(target, Qt::Key_Delete);
        testing_support::typeKeys(target, value);
    }
    // Qt reports a widget as visible when its ancestors are shown too, which is why the
    // constructor shows the host.
    bool frameOpen() { return find<QWidget>(m_host.get(), u"frame_Movimentos"_s)->isVisible(); }
    platform::ListView* list() { return find<platform::ListView>(m_host.get(), u"LstV_Movimentacao"_s); }
    QStringList amounts() { return testing_support::column(list(), 2); }
    // arg() replaces both places holding %1, so kind 2 reads "Conta 2 / 9.2".
    QString accountText(int kind) { return u"Conta %1 / 9.%1"_s.arg(kind); }
    QStringList messages() { return testing_support::messageTexts(m_dialogs); }
    // Counts rows whatever their EXCLUIDO flag, so a settlement marked as deleted would still be
    // included.
    qint64 rowCount(qint64 titleId)
    {
        return db().scalar(u"SELECT COUNT(*) FROM C_PAGAR_RECEBER_MOV WHERE ID_C_PAGAR_RECEBER = ?"_s, { titleId }).toLongLong();
    }

    // Members are destroyed in reverse order, so the host and its panel go before the dialogs and
    // the session whose database they use.
    testing_support::TestSession m_session;
    platform::ScopedDialogs m_dialogs;
    qint64 m_partner = 0;
    std::array<qint64, 12> m_accounts {};
    std::unique_ptr<QWidget> m_host;
    // Owned by m_host through Qt's parent link; it dangles once m_host is reset.
    finance::SettlementPanel* m_panel = nullptr;
};

// Credit and debit accounts sit side by side in the map: 2 and 3 for a payable title, 6 and 7 for
// a receivable one, 8 and 9 for a discount, 10 and 11 for an addition. That is why the loop
// expects the debit at credit + 1.
TEST_F(SettlementPanelTest, NewSettlementProposesTheBalanceTheServerDateAndTheMapsAccounts)
{
    m_panel->showTitle(title());
    EXPECT_FALSE(frameOpen());
    m_panel->startNewSettlement();
    ASSERT_TRUE(frameOpen());
    EXPECT_EQ(text(u"txt_Valor"_s), u"1.196,91"_s);
    EXPECT_EQ(text(u"txt_DtBaixa"_s), u"06/03/2024"_s);
    EXPECT_EQ(text(u"cbo_Conta_Contabil_lancamento"_s), accountText(2));
    EXPECT_EQ(text(u"cbo_Conta_Contabil_Debito_Lancamento"_s), accountText(3));

    struct Kind {
        const char* option;
        const char* amount;
        int credit;
    };
    // The title option comes last so that its click has to bring back the balance and accounts 2
    // and 3 after the other two have replaced them.
    const Kind kinds[] = { { "Opt_Lan_Mov_Desconto", "50,00", 8 }, { "Opt_Lan_Mov_Acrescimo", "12,35", 10 }, { "Opt_Lan_Mov_Titulo", "1.196,91", 2 } };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.option);
        auto* option = find<QRadioButton>(m_host.get(), QString::fromLatin1(kind.option));
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(8, option->height() / 2)); // on its circle
        EXPECT_EQ(text(u"txt_Valor"_s), QString::fromUtf8(kind.amount));
        EXPECT_EQ(text(u"cbo_Conta_Contabil_lancamento"_s), accountText(kind.credit));
        EXPECT_EQ(text(u"cbo_Conta_Contabil_Debito_Lancamento"_s), accountText(kind.credit + 1));
    }

    m_panel->showTitle(title({ .payable = false, .receivable = true }));
    m_panel->startNewSettlement();
    EXPECT_EQ(text(u"cbo_Conta_Contabil_lancamento"_s), accountText(6));
    EXPECT_EQ(text(u"cbo_Conta_Contabil_Debito_Lancamento"_s), accountText(7));
    // The loop left this option chosen, so a new settlement must clear it; the receivable accounts
    // are proposed without it.
    EXPECT_FALSE(find<QRadioButton>(m_host.get(), u"Opt_Lan_Mov_Titulo"_s)->isChecked());
    EXPECT_TRUE(messages().isEmpty());
}

// Settles 1.196,91 as 600,00 and 596,91, trying one cent too many in between, then tries to raise
// the first part. A correction is measured against the total without its own old value: 700,00
// plus the other 596,91 would pass 1.196,91, so 600,00 is the most that row can hold.
TEST_F(SettlementPanelTest, SettlingInPartsStopsAtTheBalanceAndCorrectionsToo)
{
    const qint64 id = title();
    QSignalSpy changed(m_panel, &finance::SettlementPanel::titleChanged);
    m_panel->showTitle(id);
    m_panel->startNewSettlement();
    type(u"txt_Valor"_s, u"600,00"_s);
    click(m_host.get(), u"cmd_SalvarMovimento"_s);
    EXPECT_FALSE(frameOpen());
    EXPECT_EQ(amounts(), QStringList { u"600,00"_s });
    EXPECT_EQ(storedTotals(db(), id), u"600.00/596.91"_s);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toLongLong(), id);

    m_panel->startNewSettlement();
    EXPECT_EQ(text(u"txt_Valor"_s), u"596,91"_s);
    type(u"txt_Valor"_s, u"596,92"_s);
    click(m_host.get(), u"cmd_SalvarMovimento"_s);
    EXPECT_EQ(messages(), QStringList { kAbove });
    EXPECT_EQ(m_dialogs->messages().back().title, u"ERRO."_s);
    EXPECT_TRUE(frameOpen());
    // The frame stays open for another try, and the refused amount has left no row behind.
    EXPECT_EQ(rowCount(id), 1);

    type(u"txt_Valor"_s, u"596,91"_s);
    click(m_host.get(), u"cmd_SalvarMovimento"_s);
    EXPECT_EQ(storedTotals(db(), id), u"1196.91/0.00"_s);
    EXPECT_EQ(amounts().size(), 2);

    testing_support::doubleClickRow(list(), testing_support::rowWith(list(), 2, u"600,00"_s));
    ASSERT_TRUE(frameOpen());
    EXPECT_EQ(text(u"txt_Valor"_s), u"600,00"_s);
    type(u"txt_Valor"_s, u"700,00"_s);
    click(m_host.get(), u"cmd_SalvarMovimento"_s);
    EXPECT_EQ(messages().last(), kAbove);
    EXPECT_EQ(storedTotals(db(), id), u"1196.91/0.00"_s);
    // Closing drops the refused correction; both stored settlements stay in the list.
    click(m_host.get(), u"cmd_FECHAR"_s);
    EXPECT_FALSE(frameOpen());
    EXPECT_EQ(amounts().size(), 2);

    m_panel->startNewSettlement();
    EXPECT_EQ(messages().last(), kSettled);
    EXPECT_EQ(m_dialogs->messages().back().title, u"Atenção!"_s);
    EXPECT_FALSE(frameOpen());
    // The signal follows the two saves that stored something; the refusals and the closed
    // correction add none.
    EXPECT_EQ(changed.count(), 2);
}

// The amount settled is the remainder in the database, 1.196,91 less 600,00, or 596,91, and not
// the title's full value. It is dated with the session's server date.
TEST_F(SettlementPanelTest, WholeBalanceAsksThenSettlesTheStoredRemainderOnTheServerDate)
{
    const qint64 id = title();
    m_panel->showTitle(id);
    m_panel->startNewSettlement();
    type(u"txt_Valor"_s, u"600,00"_s);
    click(m_host.get(), u"cmd_SalvarMovimento"_s);

    // The answer is queued beforehand, because the question is put and answered inside the call
    // that follows.
    m_dialogs->answerMessage(DialogAnswer::No);
    EXPECT_FALSE(finance::confirmAndSettleWholeBalance(m_host.get(), id, shownOf(id)));
    EXPECT_EQ(rowCount(id), 1);

    m_dialogs->answerMessage(DialogAnswer::Yes);
    EXPECT_TRUE(finance::confirmAndSettleWholeBalance(m_host.get(), id, shownOf(id)));
    // Two messages in all, one question for each call; settling after the Yes adds no notice of
    // its own.
    ASSERT_EQ(m_dialogs->messages().size(), 2u);
    const platform::MessageRequest& question = m_dialogs->messages().back();
    EXPECT_EQ(question.text, kQuestion);
    EXPECT_EQ(question.title, u"BAIXANDO"_s);
    EXPECT_EQ(question.icon, platform::MessageIcon::Question);
    EXPECT_EQ(question.defaultButton, 2);
    EXPECT_EQ(storedTotals(db(), id), u"1196.91/0.00"_s);
    // Two settlements exist by now, so the descending id picks the one just written.
    const auto row = db().selectOne(u"SELECT Valor_Baixa, Data_Baixa FROM C_PAGAR_RECEBER_MOV WHERE ID_C_PAGAR_RECEBER = ? ORDER BY ID_C_PAGAR_RECEBER_MOV DESC"_s, { id });
    ASSERT_TRUE(row);
    EXPECT_EQ(row->decimal(u"Valor_Baixa"_s), dec("596.91"));
    EXPECT_EQ(row->date(u"Data_Baixa"_s), QDate(2024, 3, 6));

    // confirmAndSettleWholeBalance() is given the host and an id, not the panel, so the title is
    // shown again before its list is read.
    m_panel->showTitle(id);
    EXPECT_EQ(amounts(), (QStringList { u"600,00"_s, u"596,91"_s }));
    m_panel->startNewSettlement();
    EXPECT_EQ(messages().last(), kSettled);
    // With a zero balance the call reports the settled title and returns false; no answer is
    // queued for it and no row is added.
    EXPECT_FALSE(finance::confirmAndSettleWholeBalance(m_host.get(), id, shownOf(id)));
    EXPECT_EQ(messages().last(), kSettled);
    EXPECT_EQ(rowCount(id), 2);
}

// Three kinds of title are turned away: one not saved yet, a cancelled one and an excluded one.
// The whole-balance call and the panel agree on the last two, but for id 0 the call returns false
// silently while the panel asks for the title to be saved first.
TEST_F(SettlementPanelTest, TitlesThatCannotTakeASettlementAreRefusedBeforeAnyQuestion)
{
    EXPECT_FALSE(finance::confirmAndSettleWholeBalance(m_host.get(), 0, shownOf(0)));
    EXPECT_TRUE(messages().isEmpty());

    m_panel->showTitle(0);
    m_panel->startNewSettlement();
    EXPECT_EQ(messages(), QStringList { u"Primeiramente, Salve o Título."_s });

    // One flag is set at a time, so each has to cause the refusal by itself.
    for (const TitleRow& row : { TitleRow { .cancelled = true }, TitleRow { .excluded = true } }) {
        const qint64 id = title(row);
        m_panel->showTitle(id);
        m_panel->startNewSettlement();
        EXPECT_FALSE(frameOpen());
        EXPECT_EQ(messages().last(), u"Título cancelado ou excluído."_s);
        EXPECT_FALSE(finance::confirmAndSettleWholeBalance(m_host.get(), id, shownOf(id)));
        EXPECT_EQ(messages().last(), u"Título cancelado ou excluído."_s);
        EXPECT_EQ(rowCount(id), 0);
    }

    // Turned on and then off on the same widgets, because the function must also undo what it did:
    // enable the button again and hide the banner.
    QWidget button;
    QWidget banner;
    finance::CONTROLE_ITEM_CANCELADO(&button, &banner, true);
    EXPECT_FALSE(button.isEnabled());
    EXPECT_FALSE(banner.isHidden());
    finance::CONTROLE_ITEM_CANCELADO(&button, &banner, false);
    EXPECT_TRUE(button.isEnabled());
    EXPECT_TRUE(banner.isHidden());
}

// Accounts 0 and 1 are picked because the map proposes 2 and 3 for this title; finding them in the
// stored row proves that the pick won over the proposal.
TEST_F(SettlementPanelTest, PickedAccountsAndBoxesAreStoredAndReadBack)
{
    const qint64 id = title({ .paymentMeans = "Outros    " });
    m_panel->showTitle(id);
    m_panel->startNewSettlement();
    auto& search = common::searchProtocol(common::SearchKind::Account);
    click(m_host.get(), u"cmd_load_conta_contabil_credito_lancamento"_s);
    // Both buttons use the same account search, so the tag set by the click decides which box
    // receives the delivered id. Each delivery must follow its own click.
    EXPECT_EQ(search.openerTag(), u"Form_Financeiro_Lancamento_Credito"_s);
    ASSERT_EQ(search.deliver(m_accounts[0]), common::SearchCallbackProtocol::Delivery::Delivered);
    click(m_host.get(), u"cmd_load_conta_contabil_debito_lancamento"_s);
    EXPECT_EQ(search.openerTag(), u"Form_Financeiro_Lancamento_Debito"_s);
    ASSERT_EQ(search.deliver(m_accounts[1]), common::SearchCallbackProtocol::Delivery::Delivered);
    EXPECT_EQ(text(u"cbo_Conta_Contabil_lancamento"_s), accountText(0));
    EXPECT_EQ(text(u"cbo_Conta_Contabil_Debito_Lancamento"_s), accountText(1));

    // Quotes, a semicolon and SQL dashes must be stored as plain text and come back character for
    // character, from the column and later from the box.
    const QString hostile = u"D'Ávila'; DROP TABLE C_PAGAR_RECEBER; --"_s;
    type(u"txt_Valor"_s, u"10,00"_s);
    type(u"txt_OBS_Movimento"_s, hostile);
    click(m_host.get(), u"cmd_SalvarMovimento"_s);
    const auto row = db().selectOne(u"SELECT * FROM C_PAGAR_RECEBER_MOV WHERE ID_C_PAGAR_RECEBER = ?"_s, { id });
    ASSERT_TRUE(row);
    EXPECT_EQ(row->int64(u"ID_Conta_Contabil"_s), m_accounts[0]);
    EXPECT_EQ(row->int64(u"ID_Conta_Contabil_Debito"_s), m_accounts[1]);
    EXPECT_EQ(row->text(u"OBS"_s), hostile);
    // The trailing spaces are part of the title's stored payment means and are copied to the
    // settlement untrimmed.
    EXPECT_EQ(row->text(u"MODO_PAGAMENTO"_s), u"Outros    "_s);

    testing_support::doubleClickRow(list(), 0);
    EXPECT_EQ(text(u"txt_OBS_Movimento"_s), hostile);
    EXPECT_EQ(text(u"cbo_Conta_Contabil_lancamento"_s), accountText(0));
    EXPECT_EQ(text(u"txt_DtBaixa"_s), u"06/03/2024"_s);

    // The receivers go with the panel.
    m_host.reset();
    // The tag is set by hand, as the button that would set it is gone. A delivery must then find
    // no receiver instead of reaching the destroyed panel.
    search.setOpenerTag(u"Form_Financeiro_Lancamento_Credito"_s);
    EXPECT_EQ(search.deliver(m_accounts[2]), common::SearchCallbackProtocol::Delivery::NoReceiver);
}

// Each failure must leave the frame open, so the user can mend the entry, and must store nothing.
// The row count is checked after the unreadable values and again after the failed write.
TEST_F(SettlementPanelTest, UnreadableBoxesAndFailuresStoreNothingAndKeepTheFrame)
{
    const qint64 id = title();
    m_panel->showTitle(id);
    m_panel->startNewSettlement();
    struct Case {
        const char* box;
        const char* typed;
        const char* message;
    };
    const Case cases[] = {
        { "txt_DtBaixa", "31/02/2024", "A data informada em Data Baixa não é válida (use dd/mm/aaaa)." },
        { "txt_Valor", "abc", "O valor informado em Valor não é um número (use só algarismos, com vírgula antes dos decimais)." },
        { "txt_Valor", "-1,00", "Valor: o valor não pode ser negativo." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Starting again puts valid proposals back in the boxes, so the one bad value of this
        // round is the sole reason for its message.
        m_panel->startNewSettlement();
        type(QString::fromLatin1(c.box), QString::fromUtf8(c.typed));
        click(m_host.get(), u"cmd_SalvarMovimento"_s);
        EXPECT_EQ(messages().last(), QString::fromUtf8(c.message));
        EXPECT_TRUE(frameOpen());
    }
    // More places than the column keeps: refused naming the box, never rounded quietly.
    m_panel->startNewSettlement();
    // The comma marks decimals, so this is one and 234 thousandths, a place more than cents, and
    // not one thousand two hundred and thirty-four.
    type(u"txt_Valor"_s, u"1,234"_s);
    click(m_host.get(), u"cmd_SalvarMovimento"_s);
    EXPECT_TRUE(messages().last().contains(u"Valor"_s)) << messages().last().toStdString();
    EXPECT_TRUE(frameOpen());
    EXPECT_EQ(rowCount(id), 0);

    // A save touches two tables: the settlement goes to C_PAGAR_RECEBER_MOV and the totals to
    // C_PAGAR_RECEBER. Failing the second shows that neither is kept alone, as no settlement row
    // remains and the totals still read 0.00/1196.91.
    testing_support::failWritesOf(db(), u"C_PAGAR_RECEBER"_s, u"UPDATE"_s);
    // Nothing is typed this time; the proposals are valid, so the blocked update is what stops the
    // save.
    m_panel->startNewSettlement();
    click(m_host.get(), u"cmd_SalvarMovimento"_s);
    EXPECT_TRUE(messages().last().startsWith(u"A Baixa não foi salva."_s)) << messages().last().toStdString();
    EXPECT_TRUE(frameOpen());
    EXPECT_EQ(rowCount(id), 0);
    EXPECT_EQ(storedTotals(db(), id), u"0.00/1196.91"_s);
    EXPECT_TRUE(amounts().isEmpty());
}

// A correction open while another workstation corrects or deletes the same settlement: the
// later save is told, writes nothing, and the panel shows what is stored.
class StaleWindows : public SettlementPanelTest {};

// Follows one settlement through three saves: refused because the row changed since it was opened,
// accepted once the panel has reloaded it, and refused again because it was deleted. The totals
// after each step tell whose value stands.
TEST_F(StaleWindows, ChangedMeanwhileTheSettlementCorrectionShowsTheRefusalThenWhatIsStored)
{
    const qint64 id = title();
    finance::SettlementEntry entry;
    entry.Data_Baixa = QDate(2024, 3, 6);
    entry.Valor_Baixa = *platform::Decimal::fromSql(u"600.00"_s);
    const qint64 settlement = finance::LANCAR_BAIXA(db(), {QDate(2024, 3, 6), QTime(9, 0), u"caixa"_s}, company(), id, entry).ID_C_PAGAR_RECEBER_MOV;
    ASSERT_NE(settlement, 0);
    m_panel->showTitle(id);
    // Opening the row fixes the state the panel will compare at its save, so this must come before
    // the other connection writes.
    testing_support::doubleClickRow(list(), testing_support::rowWith(list(), 2, u"600,00"_s));
    ASSERT_TRUE(frameOpen());

    // Another workstation corrects it to 650,00 meanwhile.
    const auto other = m_session.openAnother();
    // The other side loads the row as well, because CORRIGE_BAIXA() takes the loaded state along
    // with the new entry to detect a change in between.
    const auto theirs = finance::CARREGA_MOVIMENTO_FINANCEIRO_EDITANDO(*other, company(), settlement);
    ASSERT_TRUE(theirs);
    finance::SettlementEntry corrected = theirs->entry;
    corrected.Valor_Baixa = *platform::Decimal::fromSql(u"650.00"_s);
    ASSERT_TRUE(finance::CORRIGE_BAIXA(*other, {QDate(2024, 3, 6), QTime(9, 5), u"bia"_s}, company(), settlement, corrected, theirs->loaded)
                    .written());

    type(u"txt_Valor"_s, u"500,00"_s);
    click(m_host.get(), u"cmd_SalvarMovimento"_s);
    EXPECT_EQ(messages(), QStringList { u"A Baixa foi alterada em outra estação."_s });
    EXPECT_EQ(m_dialogs->messages().back().title, u"Atenção!"_s);
    // 1196.91 less 650.00 leaves 546.91, so the other correction stands and the 500,00 typed here
    // went nowhere.
    EXPECT_EQ(storedTotals(db(), id), u"650.00/546.91"_s) << "nothing written";
    EXPECT_TRUE(frameOpen()) << "the correction stays open";
    EXPECT_EQ(text(u"txt_Valor"_s), u"650,00"_s) << "showing what is stored";

    // The same amount passes now, since the refusal also renewed the panel's loaded state. The
    // message count stays at 1, and the balance becomes 1196.91 less 500.00, or 696.91.
    type(u"txt_Valor"_s, u"500,00"_s);
    click(m_host.get(), u"cmd_SalvarMovimento"_s);
    EXPECT_EQ(messages().size(), 1);
    EXPECT_FALSE(frameOpen());
    EXPECT_EQ(storedTotals(db(), id), u"500.00/696.91"_s);

    // Deleted meanwhile: told, and the list shows what is left.
    testing_support::doubleClickRow(list(), testing_support::rowWith(list(), 2, u"500,00"_s));
    ASSERT_TRUE(frameOpen());
    // Deletion is a flag on the row, which stays in the table. The panel must notice the flag at
    // the save, as its frame was opened before it was set.
    other->execute(u"UPDATE C_PAGAR_RECEBER_MOV SET EXCLUIDO = ? WHERE ID_C_PAGAR_RECEBER_MOV = ?"_s, { true, settlement });
    type(u"txt_Valor"_s, u"400,00"_s);
    click(m_host.get(), u"cmd_SalvarMovimento"_s);
    EXPECT_EQ(messages().last(), u"A Baixa foi excluída em outra estação."_s);
    EXPECT_FALSE(frameOpen());
    EXPECT_TRUE(amounts().isEmpty());
    // The row can still be read after its deletion and holds 500, so the refused 400,00 was not
    // written to it. The exact comparison works because a double represents 500 exactly.
    EXPECT_EQ(db().scalar(u"SELECT Valor_Baixa FROM C_PAGAR_RECEBER_MOV WHERE ID_C_PAGAR_RECEBER_MOV = ?"_s, { settlement }).toString().toDouble(), 500);
}

} // namespace
