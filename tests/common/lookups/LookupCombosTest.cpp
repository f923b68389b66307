/*
 * Exercises the routines that fill combo boxes from the database and those that ask the user
 * something on the way. The rows come from LookupFixture, so the expected entries follow from its
 * deleted flags, missing names and quantities. Message boxes go to m_dialogs, which records them
 * and gives the answers queued beforehand. Messages add up within a test, which is why later
 * checks use growing counts and indexes.
 */
#include "LookupFixture.h"

#include "common/LookupRoutinesItems.h"
#include "common/ui/LookupCombosCompanies.h"
#include "common/ui/LookupCombosFinance.h"
#include "common/ui/LookupCombosFiscal.h"
#include "common/ui/LookupCombosItems.h"
#include "common/ui/LookupCombosPartners.h"
#include "common/ui/LookupCombosPlaces.h"
#include "common/ui/LookupCombosTrade.h"
#include "common/ui/LookupCombo.h"
#include "platform/data/DatabaseError.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ScopedDialogs.h"


namespace lookup_tests {
namespace {

using namespace Qt::StringLiterals;
using namespace common;
using platform::DialogAnswer;

class LookupCombosTest : public LookupFixture {
protected:
    // Reads the texts in box order, so comparing the result also checks the sorting.
    QStringList entries() const
    {
        QStringList texts;
        for (int i = 0; i < m_combo.count(); ++i)
            texts << m_combo.itemText(i);
        return texts;
    }
    // Picks an entry as the user does, by typing its text.
    void type(const QString& text) { m_combo.setEditText(text); }

    platform::ComboBox m_combo;
    platform::ScopedDialogs m_dialogs;
};

TEST_F(LookupCombosTest, FillingReplacesTheEntriesAndLeavesTheTextEmpty)
{
    // A leftover entry with text typed in the box shows that filling drops the old entries and
    // clears the text.
    m_combo.addItem(u"velho"_s, 1);
    type(u"velho"_s);
    QStringList changes;
    QObject::connect(&m_combo, &platform::ComboBox::changed, [&changes](const QString& text) { changes << text; });

    CARREGA_COMBO_CCUSTO(m_combo);

    // "Antigo" is flagged as deleted in the fixture and stays out; "Beta" comes first although it
    // was added last.
    EXPECT_EQ(entries(), (QStringList{u"Beta"_s, u"D'Ávila"_s}));
    EXPECT_EQ(m_combo.currentText(), QString());
    EXPECT_EQ(m_combo.currentIndex(), -1);
    // The window hears once that the text was emptied, never the passing first entry.
    EXPECT_EQ(changes, QStringList{QString()});

    // Typing an entry's text is enough to select its id, and the apostrophe must survive both the
    // query and the match.
    type(u"D'Ávila"_s);
    EXPECT_EQ(m_combo.currentId(), ccustoDavila);
}

TEST_F(LookupCombosTest, EveryCityFillsTheBoxAtOnce)
{
    // With no state given the whole country is listed; the state code below narrows it to 22. The
    // fixture's constructor adds no cities, so both counts rest on rows the database already has.
    CARREGA_COMBO_CIDADES(m_combo, {});
    ASSERT_EQ(m_combo.count(), 5571);
    type(u"Campinas"_s);
    EXPECT_GT(m_combo.currentId(), 0);

    CARREGA_COMBO_CIDADES(m_combo, u"AC"_s);
    EXPECT_EQ(m_combo.count(), 22);
}

TEST_F(LookupCombosTest, TheLoginListsCompaniesAndTheirEnabledUsers)
{
    CARREGA_COMBO_EMPRESAS(m_combo);
    // The second company is live but its ENTIDADE row is deleted, so it is listed with an empty
    // name. The third company is itself deleted and does not appear.
    EXPECT_EQ(entries(), (QStringList{u"D'Ávila Ltda"_s, QString()}));
    EXPECT_EQ(m_combo.idAt(0), empresaDavila);
    EXPECT_TRUE(m_dialogs->messages().empty());

    CARREGA_COMBO_USUARIOS_EMPRESA(m_combo, empresaDavila);
    // Of the four linked users, caio is deleted and duda's link is not enabled. bia has no full
    // name, so nothing follows the separator.
    EXPECT_EQ(entries(), (QStringList{u"ana / Ana Souza"_s, u"bia / "_s}));
    EXPECT_EQ(m_combo.idAt(1), bia);

    // Flags every company as deleted, which leaves the list empty and brings up the message.
    db().execute(u"UPDATE EMPRESAS SET EXCLUIDO = TRUE"_s);
    CARREGA_COMBO_EMPRESAS(m_combo);
    EXPECT_EQ(m_combo.count(), 0);
    ASSERT_EQ(m_dialogs->messages().size(), 1u);
    EXPECT_EQ(m_dialogs->messages()[0].text, u"Não existe Empresa cadastrada. Verifique."_s);
    EXPECT_EQ(m_dialogs->messages()[0].title, u"ATENÇÃO"_s);
}

TEST_F(LookupCombosTest, DocumentListsFollowTheLoggedCompany)
{
    session().login.ID_EMPRESA_LOGADA = empresaDavila;
    CARREGA_COMBO_PEDIDOS_VENDA(m_combo);
    EXPECT_EQ(entries(), (QStringList{QString::number(pedido)}));
    CARREGA_COMBO_ITENS_PEDIDO_VENDA(m_combo, pedido);
    EXPECT_EQ(entries(), (QStringList{u"1"_s, u"5"_s, u"7"_s}));

    // This company has no sales order, so the box filled a moment ago must end empty.
    session().login.ID_EMPRESA_LOGADA = empresaVelha;
    CARREGA_COMBO_PEDIDOS_VENDA(m_combo);
    EXPECT_EQ(m_combo.count(), 0);
}

TEST_F(LookupCombosTest, BankListsCarryTheirKeysAndTellWhenNothingIsFound)
{
    CARREGA_COMBO_BANCOS(m_combo, true);
    // Bank 001 is deleted and stays out; 237 precedes 341 although it was added later.
    EXPECT_EQ(entries(), (QStringList{u"237"_s, u"341"_s}));
    EXPECT_EQ(m_combo.idAt(1), itau);

    EXPECT_EQ(RETORNA_COD_BANCO(itau), u"341"_s);
    EXPECT_EQ(RETORNA_COD_BANCO(987654), QString());
    // "Morta" exists, but just as a deleted account, so it counts as not found. Three lookups here
    // find nothing, yet two messages are recorded: one of the two account lookups stays silent.
    EXPECT_EQ(RETORNA_ID_CONTA_BANCO_POR_APELIDO(itau, u"Morta"_s), 0);
    EXPECT_EQ(RETORNA_ID_CONTA_BANCO_POR_APELIDO(itau, QString()), 0);
    ASSERT_EQ(m_dialogs->messages().size(), 2u);
    EXPECT_EQ(m_dialogs->messages()[0].text, u"Nenhum Código Encontrado."_s);
    EXPECT_EQ(m_dialogs->messages()[1].text, u"Nenhuma Conta Corrente Encontrada."_s);
    EXPECT_EQ(m_dialogs->messages()[1].title, u"ATENÇÃO."_s);
}

TEST_F(LookupCombosTest, AFailingListKeepsOrEmptiesTheBoxAsItsRoutineSays)
{
    // The missing table makes the query itself fail, which sets the two ways of filling apart: one
    // lets the error out before touching the box, the other swallows it.
    const LookupSpec broken{.table = u"NO_SUCH_TABLE"_s, .key = u"ID"_s, .columns = {u"Nome"_s}};
    CARREGA_COMBO_UNIDADES(m_combo);
    ASSERT_EQ(m_combo.count(), 1);
    // The error reaches the window, and the old entries stay.
    EXPECT_THROW(fillCombo(m_combo, broken), platform::DatabaseError);
    EXPECT_EQ(m_combo.count(), 1);
    // Where errors are ignored the box ends empty, and nothing is said.
    fillComboIgnoringErrors(m_combo, broken);
    EXPECT_EQ(m_combo.count(), 0);
    EXPECT_TRUE(m_dialogs->messages().empty());
}

TEST_F(LookupCombosTest, UserAnswersDecideTheItemCostAndTheSimplesRate)
{
    using platform::Decimal;
    // Known starting point: a stored structure cost of 8 and a markup of 25 percent.
    db().update(u"ITEM"_s, u"ID_ITEM"_s, itemVenda,
        {{u"PRECO_ESTRUTURA"_s, dec("8")}, {u"MARKUP"_s, dec("25")}});

    // The cost passed in equals the stored one, so there is nothing to ask and the result is zero.
    EXPECT_TRUE(VERIFICA_PRECO_CUSTO_ITEM(itemVenda, *Decimal::fromSql(u"8"_s)).isZero());
    EXPECT_TRUE(m_dialogs->messages().empty());

    // Answers are queued before the call that shows the dialog, since the routine waits for its
    // answer inside the call.
    m_dialogs->answerMessage(DialogAnswer::No);
    EXPECT_TRUE(VERIFICA_PRECO_CUSTO_ITEM(itemVenda, *Decimal::fromSql(u"10"_s)).isZero());
    m_dialogs->answerMessage(DialogAnswer::Yes);
    // Yes stores the cost of 10 and returns the new sale price, 10 + 25% = 12.5; No returned zero
    // and kept the 8, as the question was asked again.
    EXPECT_EQ(VERIFICA_PRECO_CUSTO_ITEM(itemVenda, *Decimal::fromSql(u"10"_s)), *Decimal::fromSql(u"12.5"_s));
    ASSERT_EQ(m_dialogs->messages().size(), 2u);
    EXPECT_EQ(m_dialogs->messages()[0].text,
        u"O valor de Custo (Estrutura) lançado: 10 é diferente do valor encontrado no cadastro (8)!\r\n\r\nDeseja atualizar esse Valor?"_s);
    EXPECT_EQ(m_dialogs->messages()[0].defaultButton, 2);
    EXPECT_EQ(itemCost(db(), itemVenda).structureCost, *Decimal::fromSql(u"10"_s));

    // A save that fails after Yes is shown, and nothing is said to have changed.
    db().executeUnprepared(u"ALTER TABLE ITEM RENAME COLUMN VALOR_VENDA TO VALOR_VENDA_FORA"_s);
    m_dialogs->answerMessage(DialogAnswer::Yes);
    EXPECT_TRUE(VERIFICA_PRECO_CUSTO_ITEM(itemVenda, *Decimal::fromSql(u"11"_s)).isZero());
    // Two more than before: the question about 11, then the error at index 3.
    ASSERT_EQ(m_dialogs->messages().size(), 4u);
    EXPECT_EQ(m_dialogs->messages()[3].title, u"PREÇO DE CUSTO"_s);
    EXPECT_TRUE(m_dialogs->messages()[3].text.startsWith(u"O preço de custo NÃO foi atualizado."_s));
    EXPECT_EQ(m_dialogs->messages()[3].icon, platform::MessageIcon::Critical);
    // The cost read alone: the sale price's column is away.
    EXPECT_EQ(db().selectOne(u"SELECT PRECO_ESTRUTURA FROM ITEM WHERE ID_ITEM = ?"_s, {itemVenda})->decimal(u"PRECO_ESTRUTURA"_s),
        *Decimal::fromSql(u"10"_s));

    session().login.ID_EMPRESA_LOGADA = empresaDavila;
    int opened = 0;
    m_dialogs->answerMessage(DialogAnswer::No);
    // No means going on without a rate, so the result is a zero Decimal and the callback is not
    // run. empresaDavila is stored without CREDITO_ICMS_SIMPLES, which is what leads to the
    // question.
    EXPECT_EQ(RETORNA_CREDITO_ICMS_SIMPLES_EMPRESA([&] { ++opened; }), Decimal());
    m_dialogs->answerMessage(DialogAnswer::Yes);
    // Yes runs the callback, where the rate would be registered, and returns no value at all, so a
    // caller can tell "choose again" from a rate of zero.
    EXPECT_FALSE(RETORNA_CREDITO_ICMS_SIMPLES_EMPRESA([&] { ++opened; }).has_value());
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(m_dialogs->messages().back().text, u"Após cadastrar, favor selecionar novamente o CFOP!"_s);
}

} // namespace
} // namespace lookup_tests
