/*
 * Calls the lookup functions and list specifications on the database of the fixture's session and
 * compares the answers with the keys the fixture holds as members. Single answers are gathered in
 * a table of named lambdas that check() runs one by one. Lists go through texts(), which keeps the
 * texts and their order, or straight through lookupItems() where the keys matter too. The expected
 * values rest on the fixture's rows, so a change to those rows has to be followed here. Some tests
 * also write to the database, and their later checks depend on that write having come first.
 */
#include "LookupFixture.h"

#include "common/LookupRoutinesCompanies.h"
#include "common/LookupRoutinesFinance.h"
#include "common/LookupRoutinesFiscal.h"
#include "common/LookupRoutinesItems.h"
#include "common/LookupRoutinesPartners.h"
#include "common/LookupRoutinesPlaces.h"
#include "common/LookupRoutinesTrade.h"
#include "platform/data/DatabaseError.h"

#include <algorithm>
#include <functional>

namespace lookup_tests {
namespace {

using namespace Qt::StringLiterals;
using namespace common;

// Comparing the result with a written-out list tests the filter and the order at once. Rows with
// the same text but different keys look alike here, so compare lookupItems() itself where the key
// counts.
QStringList texts(platform::Database& db, const LookupSpec& spec)
{
    QStringList result;
    for (const LookupItem& item : lookupItems(db, spec))
        result << item.text;
    return result;
}

// One routine call and what it must give.
struct Case {
    // Shown when the row fails. The words after the routine's name say which situation the row
    // covers.
    const char* name;
    // Wrapping the answer in a QVariant lets routines that give keys, texts and flags share one
    // table. Nothing is asked of the database until check() calls it.
    std::function<QVariant()> call;
    // A missing key is expected as qint64(0) and a missing text as QString(). Since QString()
    // equals an empty string, a row cannot tell a null text from an empty one.
    QVariant expected;
};

// EXPECT lets the remaining rows run after a wrong answer, so one run shows every routine that
// differs. An exception from a call still ends the test.
void check(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        // Failures in the loop all report the same source line, and only this name tells the rows
        // apart.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(), c.expected);
    }
}

using LookupRoutinesTest = LookupFixture;

// The rows marked deleted pin a difference between routines that is easy to lose.
// RETORNA_ID_ENTIDADE gives 0 for the deleted Velha SA, while RETORNA_ID_ENTIDADE_POR_FANTASIA
// still finds it, and RETORNA_UNIDADE_ITEM gives 0 for the deleted item whose NCM is still
// returned. Giving all routines the same filter would break rows here.
TEST_F(LookupRoutinesTest, TextsAndKeysTranslateBothWays)
{
    auto& d = db();
    // The fixture keeps no key for this city, so it is looked up first and fed to
    // RETORNA_NOME_CIDADE for the way back. The state is part of the question: the same name with
    // RJ gives 0.
    const qint64 campinas = RETORNA_ID_CIDADE(d, u"Campinas"_s, u"SP"_s);
    // A 0 means not found, and the way back would then fail for a misleading reason, so the test
    // stops here.
    ASSERT_GT(campinas, 0);
    const qint64 brasilPais = RETORNA_ID_PAIS(d, u"BRASIL"_s);
    const qint64 cfop5102 = RETORNA_ID_CFOP(d, u"5102"_s);
    ASSERT_GT(cfop5102, 0);
    // The lambdas hold the locals by reference, so they must run before the test returns, as
    // check() does. Where a routine takes a trailing number, it picks the column: 0 is the razao
    // and 1 the fantasia for RETORNA_ID_ENTIDADE. RETORNA_DADOS_CONTA_BANCO with 1 joins branch
    // and account, and the dash stays when the digit after it is missing, as in "123- 20-1".
    // Decimals are compared inside the lambda, which leaves a plain bool for the table.
    check({
        {"RETORNA_ID_CCUSTO", [&] { return QVariant(RETORNA_ID_CCUSTO(d, u"D'Ávila"_s)); }, ccustoDavila},
        {"RETORNA_ID_CCUSTO deleted", [&] { return QVariant(RETORNA_ID_CCUSTO(d, u"Antigo"_s)); }, ccustoAntigo},
        {"RETORNA_DESCRICAO_CCUSTO", [&] { return QVariant(RETORNA_DESCRICAO_CCUSTO(d, ccustoDavila)); }, u"D'Ávila"_s},
        {"RETORNA_ID_ENTIDADE razao", [&] { return QVariant(RETORNA_ID_ENTIDADE(d, u"D'Ávila Ltda"_s, 0)); }, davila},
        {"RETORNA_ID_ENTIDADE fantasia", [&] { return QVariant(RETORNA_ID_ENTIDADE(d, u"Davila"_s, 1)); }, davila},
        {"RETORNA_ID_ENTIDADE deleted", [&] { return QVariant(RETORNA_ID_ENTIDADE(d, u"Velha SA"_s, 0)); }, qint64(0)},
        {"RETORNA_ID_ENTIDADE_POR_FANTASIA deleted", [&] { return QVariant(RETORNA_ID_ENTIDADE_POR_FANTASIA(d, u"Velha"_s)); }, velha},
        {"RETORNA_NOME_ENTIDADE cnpj", [&] { return QVariant(RETORNA_NOME_ENTIDADE(d, davila, 2)); }, u"1234567000195"_s},
        {"RETORNA_NOME_ENTIDADE deleted", [&] { return QVariant(RETORNA_NOME_ENTIDADE(d, velha, 0)); }, QString()},
        {"RETORNA_FANTASIA_ENTIDADE deleted", [&] { return QVariant(RETORNA_FANTASIA_ENTIDADE(d, velha)); }, u"Velha"_s},
        {"RETORNA_CONTRIBUINTE_ICMS_ENTIDADE", [&] { return QVariant(RETORNA_CONTRIBUINTE_ICMS_ENTIDADE(d, davila)); }, true},
        {"RETORNA_CONTRIBUINTE_ICMS_ENTIDADE not", [&] { return QVariant(RETORNA_CONTRIBUINTE_ICMS_ENTIDADE(d, zeca)); }, false},
        {"RETORNA_FORMA_PGTO_ENTIDADE", [&] { return QVariant(RETORNA_FORMA_PGTO_ENTIDADE(d, davila)); }, formaPgto},
        {"RETORNA_FORMA_PGTO_ENTIDADE none", [&] { return QVariant(RETORNA_FORMA_PGTO_ENTIDADE(d, zeca)); }, qint64(0)},
        {"RETORNA_TRANSPORTADORA_ENTIDADE none", [&] { return QVariant(RETORNA_TRANSPORTADORA_ENTIDADE(d, davila)); }, qint64(0)},
        {"RETORNA_UF_ENDERECO_PRINCIPAL", [&] { return QVariant(RETORNA_UF_ENDERECO_PRINCIPAL(d, davila).value_or(u"?"_s)); }, u"SP"_s},
        {"RETORNA_UF_ENDERECO_PRINCIPAL deleted", [&] { return QVariant(RETORNA_UF_ENDERECO_PRINCIPAL(d, zeca).has_value()); }, false},
        {"RETORNA_ID_ENDERECO_ENTIDADE", [&] { return QVariant(RETORNA_ID_ENDERECO_ENTIDADE(d, u"Principal"_s, davila)); }, enderecoDavila},
        {"RETORNA_TIPO_END_ENDERECO", [&] { return QVariant(RETORNA_TIPO_END_ENDERECO(d, enderecoDavila)); }, u"Principal"_s},
        {"RETORNA_ID_CONTATO", [&] { return QVariant(RETORNA_ID_CONTATO(d, u"João"_s, davila)); }, contatoJoao},
        {"RETORNA_ID_CONTATO other partner", [&] { return QVariant(RETORNA_ID_CONTATO(d, u"João"_s, zeca)); }, qint64(0)},
        {"RETORNA_NOME_CONTATO", [&] { return QVariant(RETORNA_NOME_CONTATO(d, contatoJoao)); }, u"João"_s},
        {"RETORNA_ID_FORMA_PGTO", [&] { return QVariant(RETORNA_ID_FORMA_PGTO(d, u"30 DIAS"_s)); }, formaPgto},
        {"RETORNA_DESCRICAO_FORMA_PGTO", [&] { return QVariant(RETORNA_DESCRICAO_FORMA_PGTO(d, formaPgto)); }, u"30 DIAS"_s},
        {"RETORNA_NOME_CIDADE", [&] { return QVariant(RETORNA_NOME_CIDADE(d, campinas)); }, u"Campinas"_s},
        {"RETORNA_ID_CIDADE other state", [&] { return QVariant(RETORNA_ID_CIDADE(d, u"Campinas"_s, u"RJ"_s)); }, qint64(0)},
        {"RETORNA_COD_CIDADE_POR_NOME", [&] { return QVariant(RETORNA_COD_CIDADE_POR_NOME(d, u"Campinas"_s, u"SP"_s)); }, u"3509502"_s},
        {"RETORNA_UF_ESTADO", [&] { return QVariant(RETORNA_UF_ESTADO(d, idSp)); }, u"SP"_s},
        {"RETORNA_COD_ESTADO", [&] { return QVariant(RETORNA_COD_ESTADO(d, idSp)); }, u"35"_s},
        {"RETORNA_COD_ESTADO_POR_UF", [&] { return QVariant(RETORNA_COD_ESTADO_POR_UF(d, u"SP"_s)); }, u"35"_s},
        {"RETORNA_NOME_PAIS", [&] { return QVariant(RETORNA_NOME_PAIS(d, brasilPais)); }, u"BRASIL"_s},
        {"RETORNA_COD_PAIS_POR_NOME", [&] { return QVariant(RETORNA_COD_PAIS_POR_NOME(d, u"BRASIL"_s)); }, u"1058"_s},
        {"RETORNA_CFOP", [&] { return QVariant(RETORNA_CFOP(d, cfop5102)); }, u"5102"_s},
        {"RETORNA_ID_EMPRESA", [&] { return QVariant(RETORNA_ID_EMPRESA(d, davila)); }, empresaDavila},
        {"RETORNA_ID_EMPRESA deleted", [&] { return QVariant(RETORNA_ID_EMPRESA(d, zeca)); }, qint64(0)},
        {"RETORNA_ID_ENTIDADE_EMPRESA", [&] { return QVariant(RETORNA_ID_ENTIDADE_EMPRESA(d, empresaVelha)); }, velha},
        {"RETORNA_NOME_EMPRESA", [&] { return QVariant(RETORNA_NOME_EMPRESA(d, empresaDavila)); }, u"D'Ávila Ltda"_s},
        {"RETORNA_NOME_EMPRESA deleted partner", [&] { return QVariant(RETORNA_NOME_EMPRESA(d, empresaVelha)); }, QString()},
        {"RETORNA_ID_UNIDADE", [&] { return QVariant(RETORNA_ID_UNIDADE(d, u"PC"_s)); }, unidadePc},
        {"RETORNA_UNIDADE", [&] { return QVariant(RETORNA_UNIDADE(d, unidadePc)); }, u"PC"_s},
        {"RETORNA_ID_CEST lowest", [&] { return QVariant(RETORNA_ID_CEST(d, u"0100100"_s)); }, cestDeleted},
        {"RETORNA_CEST ncm", [&] { return QVariant(RETORNA_CEST(d, cestLive, 2)); }, u"8714"_s},
        {"RETORNA_CEST other", [&] { return QVariant(RETORNA_CEST(d, cestLive, 7)); }, u"0100100"_s},
        {"RETORNA_ID_NCM", [&] { return QVariant(RETORNA_ID_NCM(d, u"87089990"_s, 0)); }, ncm},
        {"RETORNA_ID_NCM alias", [&] { return QVariant(RETORNA_ID_NCM(d, u"Peças de veículos"_s, 1)); }, ncm},
        {"RETORNA_NCM alias", [&] { return QVariant(RETORNA_NCM(d, ncm, 1)); }, u"Peças de veículos"_s},
        {"RETORNA_ALIQUOTA_IPI_NCM", [&] { return QVariant(RETORNA_ALIQUOTA_IPI_NCM(d, ncm) == *platform::Decimal::fromSql(u"3.25"_s)); }, true},
        {"RETORNA_ST_EXCECAO_NCM_ESTADO", [&] { return QVariant(RETORNA_ST_EXCECAO_NCM_ESTADO(d, ncm, u"SP"_s)); }, true},
        {"RETORNA_ST_EXCECAO_NCM_ESTADO none", [&] { return QVariant(RETORNA_ST_EXCECAO_NCM_ESTADO(d, ncm, u"RJ"_s)); }, false},
        {"RETORNA_ST_EXCECAO_NCM_ESTADO empty", [&] { return QVariant(RETORNA_ST_EXCECAO_NCM_ESTADO(d, ncm, {})); }, false},
        {"RETORNA_CRT_EMPRESA_LOGADA", [&] { return QVariant(RETORNA_CRT_EMPRESA_LOGADA(d, davila)); }, qint64(3)},
        {"RETORNA_ID_ITEM", [&] { return QVariant(RETORNA_ID_ITEM(d, u"Porca"_s, 2)); }, itemAmbos},
        {"RETORNA_ID_ITEM deleted", [&] { return QVariant(RETORNA_ID_ITEM(d, u"P-004"_s, 0)); }, qint64(0)},
        {"RETORNA_CODIGO_DESCRICAO_ITEM deleted", [&] { return QVariant(RETORNA_CODIGO_DESCRICAO_ITEM(d, itemDeleted, 3)); }, u"Rebite ext"_s},
        {"RETORNA_UNIDADE_ITEM deleted", [&] { return QVariant(RETORNA_UNIDADE_ITEM(d, itemDeleted)); }, qint64(0)},
        {"RETORNA_ID_NCM_ITEM deleted", [&] { return QVariant(RETORNA_ID_NCM_ITEM(d, itemDeleted)); }, ncm},
        {"RETORNA_ID_ROTEIRO_ITEM", [&] { return QVariant(RETORNA_ID_ROTEIRO_ITEM(d, u"Padrão"_s, itemVenda)); }, roteiro},
        {"RETORNA_ID_ROTEIRO_ITEM other item", [&] { return QVariant(RETORNA_ID_ROTEIRO_ITEM(d, u"Padrão"_s, itemCompra)); }, qint64(0)},
        {"RETORNA_ID_OPERACAO_ROTEIRO", [&] { return QVariant(RETORNA_ID_OPERACAO_ROTEIRO(d, roteiro, u"10 / CORTE"_s)); }, passoCorte},
        {"RETORNA_OPERACAO_ROTEIRO", [&] { return QVariant(RETORNA_OPERACAO_ROTEIRO(d, passoCorte)); }, u"10 / CORTE"_s},
        {"RETORNA_ID_OPERACAO", [&] { return QVariant(RETORNA_ID_OPERACAO(d, u"CORTE"_s)); }, operacaoCorte},
        {"RETORNA_ID_DEPOSITO", [&] { return QVariant(RETORNA_ID_DEPOSITO(d, u"Principal"_s) > 0); }, true},
        {"RETORNA_ID_MOEDA", [&] { return QVariant(RETORNA_SIMBOLO_MOEDA(d, RETORNA_ID_MOEDA(d, u"Euro"_s))); }, u"Euro"_s},
        {"RETORNA_ID_LISTA_PRECO any case", [&] { return QVariant(RETORNA_ID_LISTA_PRECO(d, u"lista a"_s)); }, listaA},
        {"RETORNA_DESCRICAO_RASTREIO", [&] { return QVariant(RETORNA_DESCRICAO_RASTREIO(d, rastreio2)); }, u"Lote 2"_s},
        {"RETORNA_ID_PEDIDO_VENDA_ITEM deleted", [&] { return QVariant(RETORNA_ID_PEDIDO_VENDA_ITEM(d, pedido, 8)); }, qint64(0)},
        {"RETORNA_ID_ITEM_PEDIDO_VENDA",
            [&] { return QVariant(RETORNA_ID_ITEM_PEDIDO_VENDA(d, RETORNA_ID_PEDIDO_VENDA_ITEM(d, pedido, 1))); }, itemVenda},
        {"RETORNA_ID_BANCO deleted", [&] { return QVariant(RETORNA_ID_BANCO(d, u"Brasil"_s)); }, brasil},
        {"RETORNA_ID_BANCO_POR_COD", [&] { return QVariant(RETORNA_ID_BANCO_POR_COD(d, u"341"_s)); }, itau},
        {"RETORNA_BANCO code", [&] { return QVariant(RETORNA_BANCO(d, itau, true)); }, u"341"_s},
        {"RETORNA_BANCO none", [&] { return QVariant(RETORNA_BANCO(d, 999999, false)); }, QString()},
        {"RETORNA_DADOS_CONTA_BANCO 1", [&] { return QVariant(*RETORNA_DADOS_CONTA_BANCO(d, conta567, 1)); }, u"123-4 567-8"_s},
        {"RETORNA_DADOS_CONTA_BANCO 1 nulls", [&] { return QVariant(*RETORNA_DADOS_CONTA_BANCO(d, conta20, 1)); }, u"123- 20-1"_s},
        {"RETORNA_DADOS_CONTA_BANCO 3", [&] { return QVariant(*RETORNA_DADOS_CONTA_BANCO(d, conta567, 3)); }, QString()},
        {"RETORNA_ID_CONTA_BANCO_POR_APELIDO", [&] { return QVariant(*RETORNA_ID_CONTA_BANCO_POR_APELIDO(d, itau, u"Principal"_s)); }, conta567},
        {"RETORNA_ID_CONTA_BANCO_POR_APELIDO deleted", [&] { return QVariant(RETORNA_ID_CONTA_BANCO_POR_APELIDO(d, itau, u"Morta"_s).has_value()); }, false},
        {"RETORNA_ID_CONTA_BANCO_POR_APELIDO empty", [&] { return QVariant(*RETORNA_ID_CONTA_BANCO_POR_APELIDO(d, itau, {})); }, qint64(0)},
        {"RETORNA_ID_CONVENIO", [&] { return QVariant(*RETORNA_ID_CONVENIO(d, conta567, u"777"_s)); }, convenio},
        {"RETORNA_NUMERO_CONVENIO", [&] { return QVariant(*RETORNA_NUMERO_CONVENIO(d, convenio)); }, u"777"_s},
        {"RETORNA_CONTA_CONTABIL 2", [&] { return QVariant(RETORNA_CONTA_CONTABIL(d, planoCaixa, 2)); }, u"Caixa / 1.1.01"_s},
        {"VERIFICA_CONTA_CONTABIL_EM_USO deleted title", [&] { return QVariant(VERIFICA_CONTA_CONTABIL_EM_USO(d, planoCaixa)); }, true},
        {"VERIFICA_CONTA_CONTABIL_EM_USO debit only", [&] { return QVariant(VERIFICA_CONTA_CONTABIL_EM_USO(d, planoDebito)); }, false},
        {"RETORNA_ALIQ_PIS_EMPRESA", [&] { return QVariant(RETORNA_ALIQ_PIS_EMPRESA(d, empresaDavila) == *platform::Decimal::fromSql(u"1.65"_s)); }, true},
        {"RETORNA_CREDITO_ICMS_SIMPLES_EMPRESA null", [&] { return QVariant(RETORNA_CREDITO_ICMS_SIMPLES_EMPRESA(d, empresaDavila).has_value()); }, false},
        {"RETORNA_CREDITO_ICMS_SIMPLES_EMPRESA zero", [&] { return QVariant(RETORNA_CREDITO_ICMS_SIMPLES_EMPRESA(d, empresaVelha)->isZero()); }, true},
        {"EXISTE_USUARIO", [&] { return QVariant(EXISTE_USUARIO(d)); }, true},
    });
}

// Texts that match nothing give 0 or the empty text, and key 0 asks nothing.
TEST_F(LookupRoutinesTest, UnknownTextsAndKeyZeroGiveNothing)
{
    auto& d = db();
    // The last two texts carry quotes and SQL. Pasted into a statement between quotes, the third
    // would make the condition true for every row and bring back some key. A 0 shows that the text
    // was compared as a value.
    for (const QString& text : {u"Nada"_s, u""_s, u"x' OR '1'='1"_s, u"D'Ávila'; DROP TABLE CCUSTO; --"_s}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(RETORNA_ID_CCUSTO(d, text), 0);
        EXPECT_EQ(RETORNA_ID_ENTIDADE(d, text, 0), 0);
        EXPECT_EQ(RETORNA_ID_CFOP(d, text), 0);
        EXPECT_EQ(RETORNA_ID_PAIS(d, text), 0);
        // SP is a real state with cities, so the 0 comes from the name alone.
        EXPECT_EQ(RETORNA_ID_CIDADE(d, text, u"SP"_s), 0);
        EXPECT_EQ(RETORNA_ID_ITEM(d, text, 0), 0);
        EXPECT_EQ(RETORNA_ID_BANCO(d, text), 0);
        EXPECT_EQ(RETORNA_ID_LISTA_PRECO(d, text), 0);
        EXPECT_EQ(RETORNA_ID_NCM(d, text, 1), 0);
    }
    // The code exists and is found with 0 as the last argument, so this 0 comes from the unknown
    // 5. Routines differ here: RETORNA_CEST answers an unknown 7 with the code.
    EXPECT_EQ(RETORNA_ID_NCM(d, u"87089990"_s, 5), 0);
    EXPECT_EQ(RETORNA_DESCRICAO_CCUSTO(d, 0), QString());
    // Unlike 0, this could be a real key, but no row has it. The answer is the same empty text.
    EXPECT_EQ(RETORNA_DESCRICAO_CCUSTO(d, 987654), QString());
    EXPECT_EQ(RETORNA_NOME_PAIS(d, 0), QString());
    EXPECT_EQ(RETORNA_DOCUMENTO_ELETRONICO(d, 0, 0), QString());
    EXPECT_EQ(RETORNA_CONTA_CONTABIL(d, 0, 0), QString());
    // This routine gives an optional, so a missing row shows as no value and not as an empty text.
    EXPECT_FALSE(RETORNA_COD_BANCO(d, 987654).has_value());
    // The quote was bound: the table is still there and the row is still found.
    EXPECT_EQ(RETORNA_ID_CCUSTO(d, u"D'Ávila"_s), ccustoDavila);
}

// Whole lists are compared, so a lost filter shows as an extra text and a wrong sort as a text out
// of place.
TEST_F(LookupRoutinesTest, ListsKeepTheirFiltersAndOrder)
{
    auto& d = db();
    // The deleted Antigo is left out, although RETORNA_ID_CCUSTO still finds it.
    EXPECT_EQ(texts(d, lists::ccustos()), (QStringList{u"Beta"_s, u"D'Ávila"_s}));
    // Each partner once, however many roles it has; never a deleted one.
    EXPECT_EQ(texts(d, lists::entidades(0, 4)), (QStringList{u"D'Ávila Ltda"_s, u"Maria Vendas"_s}));
    // The first argument picks the name shown, so the same partner is "Maria Vendas" with 0 and
    // "Maria" with 1. The second narrows the partners by role.
    EXPECT_EQ(texts(d, lists::entidades(1, 5)), (QStringList{u"Maria"_s}));
    EXPECT_EQ(texts(d, lists::entidades(0, 3)), (QStringList{u"Maria Vendas"_s, u"Zeca"_s}));
    EXPECT_EQ(texts(d, lists::fornecedores()), (QStringList{u"Davila"_s, u"Maria"_s}));
    // The first argument picks the text: 0 a code such as P-002, 1 the code ending in -E, 2 the
    // description. The second filters by purpose, and 0 leaves that filter off. Purposes 1 and 2
    // list two items each out of three live ones, so one item has to appear under both.
    EXPECT_EQ(texts(d, lists::itens(0, 1)), (QStringList{u"P-002"_s, u"P-003"_s}));
    EXPECT_EQ(texts(d, lists::itens(2, 2)), (QStringList{u"Parafuso"_s, u"Porca"_s}));
    EXPECT_EQ(texts(d, lists::itens(1, 0)), (QStringList{u"P-001-E"_s, u"P-002-E"_s, u"P-003-E"_s}));
    // An unknown text choice raises an error and does not fall back to another column. The cast
    // marks the result as dropped on purpose.
    EXPECT_THROW((void)lookupItems(d, lists::itens(9, 0)), platform::DatabaseError);
    // Two rows share this code and only the live one is listed. RETORNA_ID_CEST, which takes the
    // lowest key, gives the deleted one.
    EXPECT_EQ(texts(d, lists::cests()), (QStringList{u"0100100"_s}));
    // The deleted Brasil is missing from both bank lists, although RETORNA_ID_BANCO still finds
    // it.
    EXPECT_EQ(texts(d, lists::bancos(true)), (QStringList{u"237"_s, u"341"_s}));
    EXPECT_EQ(texts(d, lists::bancos(false)), (QStringList{u"Bradesco"_s, u"Itaú"_s}));
    // Keys are compared along with the texts, so a number shown beside another account's key would
    // fail.
    EXPECT_EQ(lookupItems(d, lists::contasBanco(itau, false)),
        (std::vector<LookupItem>{{u"10-X"_s, conta10}, {u"20-1"_s, conta20}, {u"567-8"_s, conta567}}));
    // The same accounts by nickname, now sorted by it, which moves conta567 from last by number to
    // last by "Principal". The deleted "Morta" is absent.
    EXPECT_EQ(texts(d, lists::contasBanco(itau, true)), (QStringList{u"Antiga"_s, u"Cobrança"_s, u"Principal"_s}));
    // Numeric steps sort by value: 9 comes before 10, where a plain text sort would put it after
    // 20. A1 is not a number and goes last.
    EXPECT_EQ(texts(d, lists::operacoesRoteiro(roteiro)),
        (QStringList{u"9 / DOBRA"_s, u"10 / CORTE"_s, u"20 / DOBRA"_s, u"A1 / DOBRA"_s}));
    // This list runs downwards, so a change to an ascending sort would fail here.
    EXPECT_EQ(texts(d, lists::rastreios()), (QStringList{u"Lote 2"_s, u"Lote 1"_s}));
    // Lista A exists and is found by name, so the empty result comes from the arguments.
    EXPECT_EQ(texts(d, lists::listasPreco(empresaVelha, 1)), QStringList());
    EXPECT_EQ(texts(d, lists::pedidosVenda(empresaDavila)), (QStringList{QString::number(pedido)}));
    EXPECT_EQ(texts(d, lists::pedidosVenda(empresaVelha)), QStringList());
    EXPECT_EQ(texts(d, lists::pedidosVendaSaldo(empresaDavila, davila)), (QStringList{QString::number(pedido)}));
    // The company matches but the order is not zeca's, so both arguments have to hold.
    EXPECT_EQ(texts(d, lists::pedidosVendaSaldo(empresaDavila, zeca)), QStringList());
    // Open quantities are compared exactly: 1000,0001 and 10000,0001 both still have 0,0001.
    EXPECT_EQ(texts(d, lists::itensPedidoVenda(pedido)), (QStringList{u"1"_s, u"5"_s, u"7"_s}));
    // value(0) gives an empty text when the list is empty, so the check fails without reading past
    // the end.
    EXPECT_EQ(texts(d, lists::documentosEletronicos()).value(0).contains(u" - "_s), true);

    // Regime 2 lists the codes of regime 1.
    EXPECT_EQ(texts(d, lists::cstIcms(2)), texts(d, lists::cstIcms(1)));
    // Without this, the equality above would also hold if the regime were ignored.
    EXPECT_NE(texts(d, lists::cstIcms(1)), texts(d, lists::cstIcms(3)));
    // Regime 0 gives both sets together. A code dropped as a duplicate would leave the sum short.
    EXPECT_EQ(texts(d, lists::cstIcms(0)).size(), texts(d, lists::cstIcms(1)).size() + texts(d, lists::cstIcms(3)).size());
}

// The last step marks every user as deleted, so whatever needs live users has to be checked before
// it.
TEST_F(LookupRoutinesTest, CompaniesAndTheirUsers)
{
    auto& d = db();
    // In the order of the companies' partner rows; a deleted partner leaves the name empty.
    EXPECT_EQ(lookupItems(d, lists::empresas()),
        (std::vector<LookupItem>{{u"D'Ávila Ltda"_s, empresaDavila}, {QString(), empresaVelha}}));
    // The stored number 1234567000195 has thirteen digits. It is filled with a leading zero to
    // fourteen and then punctuated, giving 01.234.567/0001-95.
    EXPECT_EQ(texts(d, lists::empresasGrupo()).value(0), u"D'Ávila Ltda / 01.234.567/0001-95"_s);
    // Enabled pairs of live users only; a missing full name counts as empty.
    EXPECT_EQ(lookupItems(d, lists::usuariosEmpresa(empresaDavila)),
        (std::vector<LookupItem>{{u"ana / Ana Souza"_s, ana}, {u"bia / "_s, bia}}));
    EXPECT_TRUE(lookupItems(d, lists::usuariosEmpresa(empresaVelha)).empty());

    // With no WHERE this reaches every user. EXISTE_USUARIO is true on the fixture's rows, so the
    // change to false shows that deleted users do not count.
    d.execute(u"UPDATE USUARIOS SET EXCLUIDO = TRUE"_s);
    EXPECT_FALSE(EXISTE_USUARIO(d));
}

// The totals pin the table of cities itself, so a short or doubled load fails. They have to change
// whenever that table does.
TEST_F(LookupRoutinesTest, EveryCityOfTheCountryIsListed)
{
    // An empty state leaves the filter off.
    const std::vector<LookupItem> cities = lookupItems(db(), lists::cidades({}));
    ASSERT_EQ(cities.size(), 5571u);
    // RETORNA_ID_CIDADE uses 0 for not found, so no city may have that key.
    EXPECT_TRUE(std::all_of(cities.begin(), cities.end(), [](const LookupItem& c) { return c.id > 0 && !c.text.isEmpty(); }));
    const std::vector<LookupItem> sp = lookupItems(db(), lists::cidades(u"SP"_s));
    EXPECT_EQ(sp.size(), 645u);
    EXPECT_EQ(sp.front().text, u"Adamantina"_s);
}

// Checks the price formula alone first, then the saving. The caller reads an ItemCost, hands it
// back with the new cost, and the save goes through only if the item still holds what was read.
TEST_F(LookupRoutinesTest, ItemCostGivesTheSalePriceAtTheMarkup)
{
    using platform::Decimal;
    // Here d builds exact decimals from text, unlike the other tests, where d is the database.
    const auto d = [](const char* t) { return *Decimal::fromSql(QString::fromLatin1(t)); };
    // 10 plus 25 percent is 12.5.
    EXPECT_EQ(salePriceForCost(d("10"), d("25")), d("12.5"));
    // With no markup the price is still rounded to four places.
    EXPECT_EQ(salePriceForCost(d("10.123456"), d("0")), d("10.1235"));
    // A negative markup counts as none: the price stays at 10 and does not fall to 9.5.
    EXPECT_EQ(salePriceForCost(d("10"), d("-5")), d("10"));

    db().update(u"ITEM"_s, u"ID_ITEM"_s, itemVenda, {{u"MARKUP"_s, QVariant::fromValue(d("25"))}});
    // 10.123456 times 1.25 is 12.65432, rounded to 12.6543. Rounding the cost first would give
    // 10.1235 times 1.25, or 12.654375, and so 12.6544, which this check would catch.
    EXPECT_EQ(saveItemCost(db(), itemVenda, itemCost(db(), itemVenda), d("10.123456")), d("12.6543"));
    const ItemCost stored = itemCost(db(), itemVenda);
    // The cost keeps its six places; the rounding applies to the price.
    EXPECT_EQ(stored.structureCost, d("10.123456"));
    // Read straight from the table, to show that the price returned is also the price stored.
    EXPECT_EQ(db().selectOne(u"SELECT VALOR_VENDA FROM ITEM WHERE ID_ITEM = ?"_s, {itemVenda})->decimal(u"VALOR_VENDA"_s), d("12.6543"));
    // Reading a missing item gives a zero cost without an error. It is the save that refuses.
    EXPECT_TRUE(itemCost(db(), 987654).structureCost.isZero());
    EXPECT_THROW(saveItemCost(db(), 987654, itemCost(db(), 987654), d("1")), platform::DatabaseError) << "no item, no silent success";

    // Each of the three values read, changed since: refused, and the item keeps what was stored.
    for (const char* column : {"PRECO_ESTRUTURA", "VALOR_VENDA", "MARKUP"}) {
        SCOPED_TRACE(column);
        const ItemCost read = itemCost(db(), itemVenda);
        // 19.9 differs from the 10.123456, 12.6543 and 25 stored so far, so each pass makes a real
        // change after the read above.
        db().update(u"ITEM"_s, u"ID_ITEM"_s, itemVenda, {{QString::fromLatin1(column), QVariant::fromValue(d("19.9"))}});
        // What the refused save has to leave in place.
        const ItemCost meanwhile = itemCost(db(), itemVenda);
        // The message is checked as well as the type, which EXPECT_THROW alone would not do.
        try {
            (void)saveItemCost(db(), itemVenda, read, d("11"));
            ADD_FAILURE() << "written over another workstation's change";
        } catch (const DocumentRefused& refused) {
            EXPECT_EQ(refused.message(), u"O Item foi alterado em outra estação."_s);
        }
        // Read again after the refusal, since a save that wrote first and refused later would
        // differ here.
        EXPECT_EQ(itemCost(db(), itemVenda).loaded, meanwhile.loaded);
    }
}

} // namespace
} // namespace lookup_tests
