/*
 * Checks the small lookups that windows make against the register tables: partners, items, price
 * lists, purchase orders, users and quotations. Each test inserts the rows it needs and passes
 * their keys to the routines. The lookups that take a key are also tried with 0, which gives a
 * neutral answer such as false, 0 or an empty string. Rows marked EXCLUIDO are left out in nearly
 * all of them; the window alert at the end is the exception. Only the blocked-partner check talks
 * to the user, through scripted dialogs that are given their answers beforehand.
 */
#include "RoutinesDatabase.h"

#include "common/DocumentChecks.h"
#include "common/RegisterChecks.h"
#include "platform/widgets/ScriptedDialogs.h"

namespace {

using platform::DialogAnswer;

// Adds nothing to RoutinesDatabase and only gives these tests a suite name of their own.
class RegisterChecks : public RoutinesDatabase { };

TEST_F(RegisterChecks, NumberAlreadyUsedByAnotherLivePartner)
{
    const QString cnpj = QStringLiteral("11222333000181");
    // The last argument is the partner whose own row is to be ignored; 0 ignores none, as for a
    // partner not saved yet.
    EXPECT_FALSE(common::CNPJ_JA_CADASTRADO(db(), cnpj, 0));
    const qint64 own = addPartner(cnpj);
    EXPECT_FALSE(common::CNPJ_JA_CADASTRADO(db(), cnpj, own));
    EXPECT_TRUE(common::CNPJ_JA_CADASTRADO(db(), cnpj, 0));
    addPartner(QStringLiteral("11444777000161"), true); // deleted partners do not count
    EXPECT_FALSE(common::CNPJ_JA_CADASTRADO(db(), QStringLiteral("11444777000161"), 0));
    // Used by the partner itself and by another one: taken, whatever the row order.
    const qint64 other = addPartner(cnpj);
    // Two live partners now share the number, so each is told it is taken, because ignoring its
    // own row still leaves the other's.
    EXPECT_TRUE(common::CNPJ_JA_CADASTRADO(db(), cnpj, own));
    EXPECT_TRUE(common::CNPJ_JA_CADASTRADO(db(), cnpj, other));
    // The text is compared as one value and matches no row. Were it pasted into the SQL, the
    // condition after the quote would be true for every row.
    EXPECT_FALSE(common::CNPJ_JA_CADASTRADO(db(), QStringLiteral("11222333000181' OR '1'='1"), 0));
    // Two partners without a number must not count as duplicates of each other, so an empty number
    // is never reported as taken.
    addPartner();
    addPartner();
    EXPECT_FALSE(common::CNPJ_JA_CADASTRADO(db(), QString(), 0));
}

TEST_F(RegisterChecks, UnitOfAnItem)
{
    const qint64 unit
        = add(QStringLiteral("UNIDADES"), QStringLiteral("ID_Unidade"), { { QStringLiteral("Unidade"), QStringLiteral("KG") } });
    const qint64 withUnit = add(QStringLiteral("ITEM"), QStringLiteral("ID_ITEM"), { { QStringLiteral("ID_Unidade"), unit } });
    const qint64 withoutUnit = addItem();
    EXPECT_EQ(common::RETORNA_ID_UNIDADE_ITEM(db(), withUnit), QStringLiteral("KG"));
    // An item without a unit, the key 0 and a key that no item has all give an empty string, so a
    // caller cannot tell these cases apart.
    EXPECT_EQ(common::RETORNA_ID_UNIDADE_ITEM(db(), withoutUnit), QString());
    EXPECT_EQ(common::RETORNA_ID_UNIDADE_ITEM(db(), 0), QString());
    EXPECT_EQ(common::RETORNA_ID_UNIDADE_ITEM(db(), withUnit + 100), QString());
}

TEST_F(RegisterChecks, CommissionAndCompanyPartner)
{
    const qint64 seller = add(QStringLiteral("ENTIDADE"), QStringLiteral("ID_ENTIDADE"), { { QStringLiteral("Comissao"), dec("2.75") } });
    // The deleted partner has a commission of 9, so the 0 expected below shows that the row was
    // skipped and not just empty.
    const qint64 gone = add(QStringLiteral("ENTIDADE"), QStringLiteral("ID_ENTIDADE"),
        { { QStringLiteral("Comissao"), dec("9") }, { QStringLiteral("EXCLUIDO"), true } });
    EXPECT_EQ(common::RETORNA_COMISSAO_ENTIDADE(db(), seller), decimal("2.75"));
    EXPECT_EQ(common::RETORNA_COMISSAO_ENTIDADE(db(), gone), decimal("0"));
    EXPECT_EQ(common::RETORNA_COMISSAO_ENTIDADE(db(), 0), decimal("0"));

    const qint64 company = addPartner();
    const qint64 formerCompany = addPartner();
    add(QStringLiteral("EMPRESAS"), QStringLiteral("ID_EMPRESA"), { { QStringLiteral("ID_ENTIDADE"), company } });
    add(QStringLiteral("EMPRESAS"), QStringLiteral("ID_EMPRESA"),
        { { QStringLiteral("ID_ENTIDADE"), formerCompany }, { QStringLiteral("EXCLUIDO"), true } });
    // A partner is a company when a live EMPRESAS row points to it. The former company's row still
    // points to its partner but is deleted, so it does not count.
    EXPECT_TRUE(common::ENTIDADE_E_EMPRESA(db(), company));
    EXPECT_FALSE(common::ENTIDADE_E_EMPRESA(db(), formerCompany));
    EXPECT_FALSE(common::ENTIDADE_E_EMPRESA(db(), seller));
    EXPECT_FALSE(common::ENTIDADE_E_EMPRESA(db(), 0));
}

TEST_F(RegisterChecks, BlockedPartnerAsksTheUser)
{
    const qint64 blocked = add(QStringLiteral("ENTIDADE"), QStringLiteral("ID_ENTIDADE"), { { QStringLiteral("Bloqueado"), true } });
    const qint64 free = addPartner();
    platform::ScriptedDialogs dialogs;
    // Neither key 0 nor a partner that is not blocked raises the question, which the empty message
    // list confirms.
    EXPECT_FALSE(common::VERIFICA_ENTIDADE_BLOQUEADA(db(), dialogs, 0));
    EXPECT_FALSE(common::VERIFICA_ENTIDADE_BLOQUEADA(db(), dialogs, free));
    EXPECT_TRUE(dialogs.messages().empty());

    // The result says whether to stop, so it is the reverse of the answer: Yes, carry on, gives
    // false, and No gives true. The answer has to be queued before the call that asks.
    dialogs.answerMessage(DialogAnswer::Yes);
    EXPECT_FALSE(common::VERIFICA_ENTIDADE_BLOQUEADA(db(), dialogs, blocked));
    dialogs.answerMessage(DialogAnswer::No);
    EXPECT_TRUE(common::VERIFICA_ENTIDADE_BLOQUEADA(db(), dialogs, blocked));
    ASSERT_EQ(dialogs.messages().size(), 2u);
    EXPECT_EQ(dialogs.messages()[0],
        (platform::MessageRequest { .text = QStringLiteral("Cliente marcado como Bloqueado. Deseja continuar mesmo assim?"),
            .title = QStringLiteral("ATENÇÃO."),
            .icon = platform::MessageIcon::Question,
            .buttons = platform::MessageButtons::YesNo,
            .defaultButton = 2 }));
}

TEST_F(RegisterChecks, PriceListItemsAndBillOfMaterials)
{
    const qint64 list
        = add(QStringLiteral("LISTA_PRECO"), QStringLiteral("ID_LISTA_PRECO"), { { QStringLiteral("Nome_Lista"), QStringLiteral("L") } });
    // Two live rows and a deleted one, so a count of 2 shows that the deleted row is left out.
    for (bool deleted : { false, false, true })
        add(QStringLiteral("LISTA_PRECO_ITENS"), QStringLiteral("ID_LISTA_PRECO_ITEM"),
            { { QStringLiteral("ID_LISTA_PRECO"), list }, { QStringLiteral("EXCLUIDO"), deleted } });
    EXPECT_EQ(common::CONTA_ITENS_LISTA_PRECO(db(), list), 2);
    EXPECT_EQ(common::CONTA_ITENS_LISTA_PRECO(db(), 0), 0);

    // Only the parent side of ITEM_ESTRUTURA counts: product has a live row under ID_ITEM, while
    // part appears only as ID_ITEM_PRODUTO and so has no structure of its own.
    const qint64 product = addItem();
    const qint64 part = addItem();
    const qint64 onlyDeleted = addItem();
    add(QStringLiteral("ITEM_ESTRUTURA"), QStringLiteral("ID_ITEM_ESTRUTURA"),
        { { QStringLiteral("ID_ITEM"), product }, { QStringLiteral("ID_ITEM_PRODUTO"), part } });
    add(QStringLiteral("ITEM_ESTRUTURA"), QStringLiteral("ID_ITEM_ESTRUTURA"),
        { { QStringLiteral("ID_ITEM"), onlyDeleted }, { QStringLiteral("ID_ITEM_PRODUTO"), part }, { QStringLiteral("EXCLUIDO"), true } });
    EXPECT_TRUE(common::ITEM_TEM_ESTRUTURA(db(), product));
    EXPECT_FALSE(common::ITEM_TEM_ESTRUTURA(db(), onlyDeleted));
    EXPECT_FALSE(common::ITEM_TEM_ESTRUTURA(db(), part));
    EXPECT_FALSE(common::ITEM_TEM_ESTRUTURA(db(), 0));
}

TEST_F(RegisterChecks, NextPurchaseOrderLineNumber)
{
    const qint64 order = add(QStringLiteral("COMPRAS_PEDIDO"), QStringLiteral("ID_PEDIDO_COMPRA"), { { QStringLiteral("ID_EMPRESA"), 1 } });
    // An order without lines starts at 1, while 0, no order at all, gives 0, which is not a usable
    // line number.
    EXPECT_EQ(common::PROXIMO_NUM_ITEM_PEDIDO_COMPRA(db(), order), 1);
    EXPECT_EQ(common::PROXIMO_NUM_ITEM_PEDIDO_COMPRA(db(), 0), 0);
    std::vector<qint64> lines;
    // The gap tells the possible rules apart: the highest number plus one gives 6, where counting
    // the rows would give 4 and filling the gap 3.
    for (int number : { 1, 2, 5 })
        lines.push_back(add(QStringLiteral("COMPRAS_PEDIDO_ITENS"), QStringLiteral("ID_PEDIDO_COMPRA_ITEM"),
            { { QStringLiteral("ID_PEDIDO_COMPRA"), order }, { QStringLiteral("NUM_ITEM"), number } }));
    EXPECT_EQ(common::PROXIMO_NUM_ITEM_PEDIDO_COMPRA(db(), order), 6);
    ASSERT_EQ(db().update(QStringLiteral("COMPRAS_PEDIDO_ITENS"), QStringLiteral("ID_PEDIDO_COMPRA_ITEM"), lines.back(),
                  { { QStringLiteral("EXCLUIDO"), true } }),
        1);
    EXPECT_EQ(common::PROXIMO_NUM_ITEM_PEDIDO_COMPRA(db(), order), 3);
}

TEST_F(RegisterChecks, QuotationWithinTheUsersApprovalLimit)
{
    const qint64 buyer = add(QStringLiteral("USUARIOS"), QStringLiteral("ID_USUARIO"),
        { { QStringLiteral("Usuario"), QStringLiteral("d'x") }, { QStringLiteral("Valor_Aprovado"), dec("1000") } });
    // The high limit makes sure that the refusal of 1,00 below comes from the deleted user and not
    // from the amount.
    const qint64 former = add(QStringLiteral("USUARIOS"), QStringLiteral("ID_USUARIO"),
        { { QStringLiteral("Usuario"), QStringLiteral("old") }, { QStringLiteral("Valor_Aprovado"), dec("99999") },
            { QStringLiteral("EXCLUIDO"), true } });
    // The two subtotals lie one cent below and one cent above the buyer's limit of 1000.
    const qint64 cheap
        = add(QStringLiteral("COMPRAS_COTACAO"), QStringLiteral("ID_COTACAO"), { { QStringLiteral("SubTotal"), dec("999.99") } });
    const qint64 dear
        = add(QStringLiteral("COMPRAS_COTACAO"), QStringLiteral("ID_COTACAO"), { { QStringLiteral("SubTotal"), dec("1000.01") } });

    struct Case {
        qint64 user;
        qint64 quotation;
        const char* value;
        bool within;
    };
    // The limit itself is still within, so 1000,00 passes and 1000,01 does not. Amounts are typed
    // with a decimal comma and may have points for thousands. Empty text falls back to the
    // quotation's subtotal; a quotation that does not exist, text that is no number, or user 0
    // gives false, even for an amount of 0,00.
    const Case cases[] = {
        { buyer, 0, "1000,00", true },
        { buyer, 0, "1.000,00", true },
        { buyer, 0, "1000,01", false },
        { buyer, cheap, "", true },
        { buyer, dear, "", false },
        { buyer, dear, "5,00", true }, // a typed value wins over the stored subtotal
        { buyer, dear + 10, "", false },
        { buyer, 0, "mil", false },
        { former, 0, "1,00", false },
        { 0, 0, "0,00", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(common::COTACAO_DENTRO_LIMITE_APROVACAO(db(), c.user, c.quotation, QString::fromUtf8(c.value)), c.within)
            << c.user << " " << c.quotation << " " << c.value;
}

TEST_F(RegisterChecks, WindowAlertAboutAPartner)
{
    // The partner is marked deleted and the alert is still expected, unlike in the other partner
    // checks of these tests.
    const qint64 partner = add(QStringLiteral("ENTIDADE"), QStringLiteral("ID_ENTIDADE"),
        { { QStringLiteral("tela_orcamento"), true }, { QStringLiteral("tela_faturamento"), true }, { QStringLiteral("EXCLUIDO"), true } });
    // The window's name picks the flag to read: Form_Orcamento goes with tela_orcamento and
    // Form_FATURAMENTO with tela_faturamento. The name is compared with its case, so
    // form_orcamento matches nothing and gives false.
    EXPECT_TRUE(common::ALERTA_ENTIDADE_NA_TELA(db(), partner, QStringLiteral("Form_Orcamento")));
    EXPECT_FALSE(common::ALERTA_ENTIDADE_NA_TELA(db(), partner, QStringLiteral("Form_PedidoVendas")));
    EXPECT_TRUE(common::ALERTA_ENTIDADE_NA_TELA(db(), partner, QStringLiteral("Form_FATURAMENTO")));
    EXPECT_FALSE(common::ALERTA_ENTIDADE_NA_TELA(db(), partner, QStringLiteral("form_orcamento")));
    EXPECT_FALSE(common::ALERTA_ENTIDADE_NA_TELA(db(), partner + 1, QStringLiteral("Form_Orcamento")));
}

} // namespace
