/*
 * Fills the database with the rows that the lookup tests read, and keeps the ids that tests need
 * in members. gtest builds a fixture object for each test, so this constructor runs before each of
 * them. Rows are added parents first, because the id that add returns goes straight into the rows
 * that refer to it. Many tables get a deleted row, a row with a missing value or rows in the wrong
 * order, so that a lookup which forgets a filter or a sort gives a visibly different result.
 * Changing a row here can change expected texts and counts in the tests.
 */
#include "LookupFixture.h"

#include "common/LookupRoutinesFiscal.h"
#include "common/LookupRoutinesItems.h"
#include "common/LookupRoutinesPlaces.h"

namespace lookup_tests {

using namespace Qt::StringLiterals;

LookupFixture::LookupFixture()
{
    // Looked up and not added: the states must already be in the database when the fixture is
    // built.
    idSp = common::RETORNA_ID_ESTADO(db(), u"SP"_s);

    // The apostrophe checks that texts reach the database as values and not as part of the
    // statement. "Antigo" is deleted, and "Beta" is added last though it sorts first.
    ccustoDavila = add(u"CCUSTO"_s, u"ID_CCusto"_s, {{u"Descricao"_s, u"D'Ávila"_s}, {u"EXCLUIDO"_s, false}});
    ccustoAntigo = add(u"CCUSTO"_s, u"ID_CCusto"_s, {{u"Descricao"_s, u"Antigo"_s}, {u"EXCLUIDO"_s, true}});
    add(u"CCUSTO"_s, u"ID_CCusto"_s, {{u"Descricao"_s, u"Beta"_s}, {u"EXCLUIDO"_s, false}});

    // Added ahead of the entities because the first of them stores its id.
    formaPgto = add(u"FORMA_PGTO"_s, u"ID_FORMA_PGTO"_s, {{u"Descricao"_s, u"30 DIAS"_s}, {u"EXCLUIDO"_s, false}});

    // The fully filled entity: customer and supplier at once, with payment terms and ICMS data.
    // The others leave fields out, so that lookups also meet missing values.
    davila = add(u"ENTIDADE"_s, u"ID_ENTIDADE"_s,
        {{u"RazaoSocial"_s, u"D'Ávila Ltda"_s}, {u"Fantasia"_s, u"Davila"_s}, {u"CNPJ"_s, u"1234567000195"_s},
            {u"Tipo_Cliente"_s, true}, {u"Tipo_Fornecedor"_s, true}, {u"Contribuinte_ICMS"_s, true},
            {u"ID_FORMA_PGTO"_s, formaPgto}, {u"ID_CRT"_s, 3}, {u"EXCLUIDO"_s, false}});
    // Deleted, yet a live company below still points to it; that pair gives the company without a
    // name in the login list.
    velha = add(u"ENTIDADE"_s, u"ID_ENTIDADE"_s,
        {{u"RazaoSocial"_s, u"Velha SA"_s}, {u"Fantasia"_s, u"Velha"_s}, {u"Tipo_Cliente"_s, true},
            {u"EXCLUIDO"_s, true}});
    zeca = add(u"ENTIDADE"_s, u"ID_ENTIDADE"_s,
        {{u"RazaoSocial"_s, u"Zeca"_s}, {u"Fantasia"_s, u"Zeca"_s}, {u"Tipo_Funcionario"_s, true},
            {u"Contribuinte_ICMS"_s, false}, {u"EXCLUIDO"_s, false}});
    // Employee and supplier together, so a filter on one role must not shut out entities that have
    // another as well.
    maria = add(u"ENTIDADE"_s, u"ID_ENTIDADE"_s,
        {{u"RazaoSocial"_s, u"Maria Vendas"_s}, {u"Fantasia"_s, u"Maria"_s}, {u"Tipo_Funcionario"_s, true},
            {u"Tipo_Fornecedor"_s, true}, {u"EXCLUIDO"_s, false}});

    enderecoDavila = add(u"ENTIDADE_ENDERECO"_s, u"ID_ENTIDADE_END"_s,
        {{u"ID_ENTIDADE"_s, davila}, {u"TIPO_END"_s, u"Principal"_s}, {u"ID_ESTADO"_s, idSp}, {u"EXCLUIDO"_s, false}});
    // The sole address of this entity is deleted, so a lookup of its state should come back empty
    // although a row exists.
    add(u"ENTIDADE_ENDERECO"_s, u"ID_ENTIDADE_END"_s,
        {{u"ID_ENTIDADE"_s, zeca}, {u"TIPO_END"_s, u"Principal"_s}, {u"ID_ESTADO"_s, idSp}, {u"EXCLUIDO"_s, true}});
    contatoJoao = add(u"ENTIDADE_CONTATO"_s, u"ID_ENTIDADE_CONTATO"_s,
        {{u"ID_ENTIDADE"_s, davila}, {u"Nome"_s, u"João"_s}, {u"EXCLUIDO"_s, false}});

    empresaDavila = add(u"EMPRESAS"_s, u"ID_EMPRESA"_s,
        {{u"ID_ENTIDADE"_s, davila}, {u"ALIQ_PIS"_s, dec("1.65")}, {u"ALIQ_COFINS"_s, dec("7.6")}, {u"EXCLUIDO"_s, false}});
    // The simples credit is stored as zero here and left out for the company above, which lets a
    // test tell a rate of zero from a rate that was not registered.
    empresaVelha = add(u"EMPRESAS"_s, u"ID_EMPRESA"_s,
        {{u"ID_ENTIDADE"_s, velha}, {u"CREDITO_ICMS_SIMPLES"_s, dec("0")}, {u"EXCLUIDO"_s, false}});
    add(u"EMPRESAS"_s, u"ID_EMPRESA"_s, {{u"ID_ENTIDADE"_s, zeca}, {u"EXCLUIDO"_s, true}});

    ana = add(u"USUARIOS"_s, u"ID_USUARIO"_s, {{u"Usuario"_s, u"ana"_s}, {u"Nome_Completo"_s, u"Ana Souza"_s}, {u"EXCLUIDO"_s, false}});
    // Has no full name, so a list that joins login and name must cope with the gap.
    bia = add(u"USUARIOS"_s, u"ID_USUARIO"_s, {{u"Usuario"_s, u"bia"_s}, {u"EXCLUIDO"_s, false}});
    caio = add(u"USUARIOS"_s, u"ID_USUARIO"_s, {{u"Usuario"_s, u"caio"_s}, {u"Nome_Completo"_s, u"Caio"_s}, {u"EXCLUIDO"_s, true}});
    duda = add(u"USUARIOS"_s, u"ID_USUARIO"_s, {{u"Usuario"_s, u"duda"_s}, {u"Nome_Completo"_s, u"Duda"_s}, {u"EXCLUIDO"_s, false}});
    // The links cover the combinations: live and enabled (bia, ana), deleted but enabled (caio),
    // live but not enabled (duda). bia is linked before ana, so a list in link order would differ
    // from one sorted by login. The first element names std::pair because the list's type is
    // deduced from it.
    for (const auto& [user, enabled] : {std::pair{bia, true}, {ana, true}, {caio, true}, {duda, false}}) {
        add(u"USUARIOS_EMPRESAS"_s, u"ID_USUARIO_EMPRESA"_s,
            {{u"ID_Usuario"_s, user}, {u"ID_EMPRESA"_s, empresaDavila}, {u"Habilitada"_s, enabled}});
    }

    unidadePc = add(u"UNIDADES"_s, u"ID_Unidade"_s, {{u"Unidade"_s, u"PC"_s}, {u"EXCLUIDO"_s, false}});

    // Three rows share the code 0100100 and differ in NCM_SH and the deleted flag. The deleted one
    // is added first, so a search by code alone that takes the first row it meets would tend to
    // pick it.
    cestDeleted = add(u"CEST"_s, u"ID_CEST"_s,
        {{u"CEST"_s, u"0100100"_s}, {u"Descricao"_s, u"Velho"_s}, {u"NCM_SH"_s, u"8708"_s}, {u"EXCLUIDO"_s, true}});
    add(u"CEST"_s, u"ID_CEST"_s, {{u"CEST"_s, u"0100100"_s}, {u"Descricao"_s, u"Peças"_s}, {u"NCM_SH"_s, u"8708"_s}, {u"EXCLUIDO"_s, false}});
    // cestLive is the row for 8714; the live row for 8708 above is not kept in a member.
    cestLive = add(u"CEST"_s, u"ID_CEST"_s, {{u"CEST"_s, u"0100100"_s}, {u"Descricao"_s, u"Outra"_s}, {u"NCM_SH"_s, u"8714"_s}, {u"EXCLUIDO"_s, false}});

    itau = add(u"BANCOS"_s, u"ID_BANCO"_s, {{u"COD"_s, u"341"_s}, {u"BANCO"_s, u"Itaú"_s}, {u"EXCLUIDO"_s, false}});
    // A deleted bank whose code has leading zeros; codes are texts, and as a number this one would
    // shrink to 1.
    brasil = add(u"BANCOS"_s, u"ID_BANCO"_s, {{u"COD"_s, u"001"_s}, {u"BANCO"_s, u"Brasil"_s}, {u"EXCLUIDO"_s, true}});
    add(u"BANCOS"_s, u"ID_BANCO"_s, {{u"COD"_s, u"237"_s}, {u"BANCO"_s, u"Bradesco"_s}, {u"EXCLUIDO"_s, false}});
    // The one account with a branch digit; the agreement below belongs to it.
    conta567 = add(u"BANCOS_CONTAS"_s, u"ID_BANCO_CONTA"_s,
        {{u"ID_BANCO"_s, itau}, {u"Agencia"_s, u"123"_s}, {u"Agencia_Digito"_s, u"4"_s}, {u"Conta"_s, u"567"_s},
            {u"Conta_Digito"_s, u"8"_s}, {u"Apelido_Conta"_s, u"Principal"_s}, {u"EXCLUIDO"_s, false}});
    // Account 20 goes in before account 10, so insertion order and account order differ. Neither
    // has a branch digit, and the check digit of account 10 is a letter, so digits must be handled
    // as text.
    conta20 = add(u"BANCOS_CONTAS"_s, u"ID_BANCO_CONTA"_s,
        {{u"ID_BANCO"_s, itau}, {u"Agencia"_s, u"123"_s}, {u"Conta"_s, u"20"_s}, {u"Conta_Digito"_s, u"1"_s},
            {u"Apelido_Conta"_s, u"Cobrança"_s}, {u"EXCLUIDO"_s, false}});
    conta10 = add(u"BANCOS_CONTAS"_s, u"ID_BANCO_CONTA"_s,
        {{u"ID_BANCO"_s, itau}, {u"Agencia"_s, u"123"_s}, {u"Conta"_s, u"10"_s}, {u"Conta_Digito"_s, u"X"_s},
            {u"Apelido_Conta"_s, u"Antiga"_s}, {u"EXCLUIDO"_s, false}});
    // Deleted, and the sole account with this alias: searching for "Morta" must find nothing.
    add(u"BANCOS_CONTAS"_s, u"ID_BANCO_CONTA"_s,
        {{u"ID_BANCO"_s, itau}, {u"Conta"_s, u"99"_s}, {u"Conta_Digito"_s, u"9"_s}, {u"Apelido_Conta"_s, u"Morta"_s},
            {u"EXCLUIDO"_s, true}});
    convenio = add(u"BANCOS_CONTAS_CONVENIOS"_s, u"ID_BANCO_CONTA_CONVENIO"_s,
        {{u"ID_BANCO"_s, itau}, {u"ID_BANCO_CONTA"_s, conta567}, {u"ConvenioNumero"_s, u"777"_s}, {u"EXCLUIDO"_s, false}});

    // The code may already be in the database, in which case its row is reused; 0 means it was not
    // found and a row is added.
    ncm = common::RETORNA_ID_NCM(db(), u"87089990"_s, 0);
    if (ncm == 0)
        ncm = add(u"NCM"_s, u"ID_NCM"_s, {{u"NCM"_s, u"87089990"_s}, {u"EXCLUIDO"_s, false}});
    // Done for a found row and a new one alike, so that alias and IPI rate are the same whichever
    // way the id was obtained.
    db().update(u"NCM"_s, u"ID_NCM"_s, ncm, {{u"ALIAS"_s, u"Peças de veículos"_s}, {u"ALIQUOTA_IPI"_s, dec("3.25")}});
    add(u"NCM_EXCECOES_ESTADO"_s, u"ID_NCM_EXCECAO"_s,
        {{u"ID_NCM"_s, ncm}, {u"ID_ESTADO"_s, idSp}, {u"ST"_s, true}, {u"EXCLUIDO"_s, false}});

    // Purposes are looked up by name, like the state, so their rows must exist beforehand.
    const auto purpose = [this](const QString& text) { return common::RETORNA_ID_FINALIDADE_PRODUTO(db(), text); };
    // Derives the external code and description from the internal ones: "P-001" and "Parafuso"
    // give "P-001-E" and "Parafuso ext". The texts differ, so a lookup that reads the wrong column
    // is noticed.
    const auto item = [this](const QString& code, const QString& description, qint64 finalidade, bool deleted) {
        return add(u"ITEM"_s, u"ID_ITEM"_s,
            {{u"COD_INT_ITEM"_s, code}, {u"DESCRI_INT_ITEM"_s, description}, {u"COD_EXT_ITEM"_s, code + u"-E"_s},
                {u"DESCRI_EXT_ITEM"_s, description + u" ext"_s}, {u"ID_FINALIDADE_PROD"_s, finalidade},
                {u"ID_Unidade"_s, unidadePc}, {u"ID_NCM"_s, ncm}, {u"EXCLUIDO"_s, deleted}});
    };
    // One live item for each purpose, then a deleted one for sale; a list of items for sale can
    // thus be checked for both the purpose and the deleted filter.
    itemVenda = item(u"P-001"_s, u"Parafuso"_s, purpose(u"VENDA"_s), false);
    itemCompra = item(u"P-002"_s, u"Arruela"_s, purpose(u"COMPRA"_s), false);
    itemAmbos = item(u"P-003"_s, u"Porca"_s, purpose(u"AMBOS"_s), false);
    itemDeleted = item(u"P-004"_s, u"Rebite"_s, purpose(u"VENDA"_s), true);

    planoCaixa = add(u"PLANO_DE_CONTAS"_s, u"ID_PLANO_DE_CONTA"_s,
        {{u"Conta_Contabil"_s, u"1.1.01"_s}, {u"DESCRICAO"_s, u"Caixa"_s}, {u"EXCLUIDO"_s, false}});
    planoDebito = add(u"PLANO_DE_CONTAS"_s, u"ID_PLANO_DE_CONTA"_s,
        {{u"Conta_Contabil"_s, u"2.1.01"_s}, {u"DESCRICAO"_s, u"Fornecedores"_s}, {u"EXCLUIDO"_s, false}});
    // This row ties both accounts to empresaVelha but is itself deleted, so whether the accounts
    // show up in a lookup through it depends on that lookup's own filter.
    add(u"C_PAGAR_RECEBER"_s, u"ID_C_PAGAR_RECEBER"_s,
        {{u"ID_EMPRESA"_s, empresaVelha}, {u"ID_Conta_Contabil"_s, planoCaixa}, {u"ID_Conta_Contabil_Debito"_s, planoDebito},
            {u"EXCLUIDO"_s, true}});

    rastreio1 = add(u"RASTREIO"_s, u"ID_RASTREIO"_s, {{u"DESCRICAO_RASTREIO"_s, u"Lote 1"_s}, {u"Excluido"_s, false}});
    rastreio2 = add(u"RASTREIO"_s, u"ID_RASTREIO"_s, {{u"DESCRICAO_RASTREIO"_s, u"Lote 2"_s}, {u"Excluido"_s, false}});

    // Flagged as deleted as well, and tied to the company whose entity is deleted.
    listaA = add(u"LISTA_PRECO"_s, u"ID_LISTA_PRECO"_s,
        {{u"Nome_Lista"_s, u"Lista A"_s}, {u"ID_EMPRESA"_s, empresaVelha}, {u"EXCLUIDO"_s, true}});

    // Neither cancelled, closed nor deleted, so what appears in the item list is decided by the
    // lines alone.
    pedido = add(u"PEDIDO_VENDA"_s, u"ID_PEDIDO_VENDA"_s,
        {{u"ID_EMPRESA"_s, empresaDavila}, {u"ID_ENTIDADE"_s, davila}, {u"CANCELADO"_s, false}, {u"ENCERRADO"_s, false},
            {u"EXCLUIDO"_s, false}});
    // Item number, ordered, delivered, closed by hand, deleted.
    const struct {
        int num;
        const char* ordered;
        const char* delivered;
        const char* closed;
        bool deleted;
    } lines[] = {
        {1, "10", "4", "0", false},
        {2, "10", "10", "0", false},
        {3, "10", "4", "6", false},
        {4, "10", "12", "0", false},
        {5, "1000.0001", "1000", "0", false},
        {6, "0.3", "0.1", "0.2", false},
        {7, "10000.0001", "10000", "0", false},
        {8, "10", "0", "0", true},
    };
    for (const auto& line : lines) {
        add(u"PEDIDO_VENDA_ITENS"_s, u"ID_PEDIDO_VENDA_ITEM"_s,
            {{u"ID_PEDIDO_VENDA"_s, pedido}, {u"NUM_ITEM"_s, line.num}, {u"ID_ITEM"_s, itemVenda},
                {u"Quantidade"_s, dec(line.ordered)}, {u"Quantidade_Entregue"_s, dec(line.delivered)},
                {u"Baixado_Manualmente"_s, dec(line.closed)}, {u"EXCLUIDO"_s, line.deleted}});
    }

    operacaoCorte = add(u"OPERACOES"_s, u"ID_OPERACOES"_s, {{u"Operacao_Nome"_s, u"CORTE"_s}, {u"EXCLUIDO"_s, false}});
    // Needed just for the steps below, so it stays a local and not a member.
    const qint64 dobra = add(u"OPERACOES"_s, u"ID_OPERACOES"_s, {{u"Operacao_Nome"_s, u"DOBRA"_s}, {u"EXCLUIDO"_s, false}});
    roteiro = add(u"ITEM_ROTEIROS"_s, u"ID_ITEM_ROTEIRO"_s,
        {{u"ID_ITEM"_s, itemVenda}, {u"Roteiro_Nome"_s, u"Padrão"_s}, {u"EXCLUIDO"_s, false}});
    // The steps go in as 20, 10, A1, 9, while the order by value is 9, 10, 20, A1. Sorting them as
    // plain text would put 9 after 20.
    add(u"ITEM_ROTEIROS_OPERACOES"_s, u"ID_ITEM_ROTEIRO_OPERACAO"_s,
        {{u"ID_ITEM"_s, itemVenda}, {u"ID_ITEM_ROTEIRO"_s, roteiro}, {u"Sequencia"_s, u"20"_s}, {u"ID_OPERACOES"_s, dobra},
            {u"EXCLUIDO"_s, false}});
    // The one step that uses CORTE; the other three use DOBRA, so its id identifies a single step
    // of the route.
    passoCorte = add(u"ITEM_ROTEIROS_OPERACOES"_s, u"ID_ITEM_ROTEIRO_OPERACAO"_s,
        {{u"ID_ITEM"_s, itemVenda}, {u"ID_ITEM_ROTEIRO"_s, roteiro}, {u"Sequencia"_s, u"10"_s},
            {u"ID_OPERACOES"_s, operacaoCorte}, {u"EXCLUIDO"_s, false}});
    // Step numbers sort by value ("9" before "10"), other texts after them.
    add(u"ITEM_ROTEIROS_OPERACOES"_s, u"ID_ITEM_ROTEIRO_OPERACAO"_s,
        {{u"ID_ITEM"_s, itemVenda}, {u"ID_ITEM_ROTEIRO"_s, roteiro}, {u"Sequencia"_s, u"A1"_s}, {u"ID_OPERACOES"_s, dobra},
            {u"EXCLUIDO"_s, false}});
    add(u"ITEM_ROTEIROS_OPERACOES"_s, u"ID_ITEM_ROTEIRO_OPERACAO"_s,
        {{u"ID_ITEM"_s, itemVenda}, {u"ID_ITEM_ROTEIRO"_s, roteiro}, {u"Sequencia"_s, u"9"_s}, {u"ID_OPERACOES"_s, dobra},
            {u"EXCLUIDO"_s, false}});
}

} // namespace lookup_tests
