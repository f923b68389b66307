#include "finance/schema/FinanceSchema.h"

#include "platform/data/SchemaWriter.h"

#include <algorithm>

using platform::TableDef;

namespace finance {

namespace {

// The ledger list's filter and order, then what its count and totals read: they answer from
// the index alone, and its pages come in order without a sort. The amounts the cash flow
// provisions per day read the same columns.
QStringList titleListIndexColumns()
{
    return { QStringLiteral("ID_EMPRESA"), QStringLiteral("EXCLUIDO"), QStringLiteral("Data_Vencimento"),
        QStringLiteral("ID_C_PAGAR_RECEBER"), QStringLiteral("C_RECEBER"), QStringLiteral("C_PAGAR"), QStringLiteral("CANCELADA"),
        QStringLiteral("Valor_Saldo") };
}

// Shared by every company: no ID_EMPRESA.
TableDef bancos()
{
    return TableDef("BANCOS")
        .key("ID_BANCO")
        .audit()
        .text("COD", 100) // the typed code, or "0" when left empty; compared as text
        .text("BANCO", 100)
        .text("FANTASIA", 100)
        .flag("EXCLUIDO")
        .index({ "EXCLUIDO", "COD" })
        .index({ "EXCLUIDO", "BANCO" })
        .index({ "BANCO" })
        .index({ "COD" });
}

TableDef bancosContas()
{
    return TableDef("BANCOS_CONTAS")
        .key("ID_BANCO_CONTA")
        .id("ID_BANCO", "BANCOS", "ID_BANCO") // an account always belongs to a stored bank
        .audit()
        .text("Agencia", 100)
        .text("Agencia_Digito", 100)
        .text("Conta", 100)
        .text("Conta_Digito", 100)
        .text("Apelido_Conta", 100)
        .text("ContaTipo", 100)
        .text("ContaCodigoBeneficiario", 100)
        .text("ContaCodigoEmpresa", 100)
        .flag("ContaValidacaoAtiva")
        .flag("ContaImpressaoAtualizada")
        .flag("EXCLUIDO")
        .index({ "ID_BANCO", "EXCLUIDO", "ID_BANCO_CONTA" })
        .index({ "ID_BANCO", "Apelido_Conta", "EXCLUIDO" });
}

TableDef bancosContasConvenios()
{
    return TableDef("BANCOS_CONTAS_CONVENIOS")
        .key("ID_BANCO_CONTA_CONVENIO")
        .id("ID_BANCO")
        .id("ID_BANCO_CONTA", "BANCOS_CONTAS", "ID_BANCO_CONTA") // agreements are added to a stored account
        .audit()
        .text("ConvenioNumero", 100)
        .text("ConvenioDescricao", 100)
        .text("ConvenioCarteira", 100)
        .text("ConvenioEspecie", 100)
        .text("ConvenioPadraoCNAB", 100)
        .flag("ConvenioReiniciarDiariamente")
        .text("ConvenioNumeroRemessa", 100)
        .flag("ConvenioUtilizaVan")
        .text("ConvenioDensidaDeRemessa", 100)
        .flag("ConvenioRegistroInstantaneo")
        // The credentials are stored sealed, longer than the 100 characters typed.
        .text("ConvenioApiId")
        .text("ConvenioApiKey")
        .text("ConvenioApiSecret")
        .text("ConvenioEstacao", 100)
        .flag("ConvenioNossoNumeroBanco")
        .flag("EXCLUIDO")
        .index({ "ID_BANCO_CONTA", "EXCLUIDO", "ConvenioNumero" })
        .index({ "ID_BANCO_CONTA", "EXCLUIDO", "ID_BANCO_CONTA_CONVENIO" });
}

// The chart of accounts is kept per company; codes may repeat.
TableDef planoDeContas()
{
    return TableDef("PLANO_DE_CONTAS")
        .key("ID_PLANO_DE_CONTA")
        .text("Conta_Contabil", platform::kIndexedTextLength)
        .text("DESCRICAO", platform::kIndexedTextLength)
        .text("CONTA_REDUZIDA", platform::kIndexedTextLength)
        .id("ID_EMPRESA")
        .flag("EXCLUIDO")
        .audit()
        .index({ "ID_EMPRESA", "EXCLUIDO", "Conta_Contabil" })
        .index({ "ID_EMPRESA", "EXCLUIDO", "DESCRICAO" })
        .index({ "ID_EMPRESA", "EXCLUIDO", "CONTA_REDUZIDA" });
}

// Accounts proposed per company, partner and kind of posting; several rows of one kind are
// allowed, so nothing here is unique.
TableDef planoDeContasMapa()
{
    return TableDef("PLANO_DE_CONTAS_MAPA")
        .key("ID_MAPA_CONTAS")
        .flag("EXCLUIDO")
        .audit()
        .id("ID_ENTIDADE")
        .id("ID_EMPRESA")
        .id("ID_PLANO_DE_CONTA")
        .flag("Cliente")
        .flag("Fornecedor")
        .flag("Provisao")
        .flag("Baixa")
        .flag("Credito")
        .flag("Debito")
        .flag("Desconto")
        .flag("Acrescimento")
        .index({ "ID_EMPRESA", "ID_ENTIDADE", "EXCLUIDO" })
        .index({ "ID_ENTIDADE", "EXCLUIDO", "ID_MAPA_CONTAS" });
}

// One instalment to pay or to receive. Reference columns hold 0 for "none", and the writers
// that leave one out rely on that default, as on the 0 of the amounts not yet settled.
TableDef cPagarReceber()
{
    return TableDef("C_PAGAR_RECEBER")
        .key("ID_C_PAGAR_RECEBER")
        .id("ID_EMPRESA")
        .flag("C_PAGAR")
        .flag("C_RECEBER")
        .id("ID_ENTIDADE")
        .defaultValue("0")
        .text("Titulo", platform::kIndexedTextLength)
        .text("NotaFiscal") // typed text on manual titles, the invoice number on generated ones
        .integer("Parcela_Atual")
        .defaultValue("0")
        .integer("Parcelas_Totais")
        .defaultValue("0")
        .date("Data_Lancamento")
        .date("Data_Emissao")
        .date("Data_Vencimento_Inicial")
        .date("Data_Vencimento")
        .money("Valor_Inicial")
        .money("Valor")
        .money("Valor_Desconto")
        .defaultValue("0")
        .money("Valor_Acrescimo")
        .defaultValue("0")
        .money("Valor_Final")
        .money("Valor_Pago")
        .defaultValue("0")
        .money("Valor_Saldo")
        .id("ID_MOEDA")
        .defaultValue("0")
        .id("ID_CCusto")
        .defaultValue("0")
        .id("ID_BANCO")
        .defaultValue("0")
        .text("MODO_PAGAMENTO")
        .id("ID_Conta_Contabil")
        .defaultValue("0")
        .id("ID_Conta_Contabil_Debito")
        .defaultValue("0")
        .memo("OBS")
        .flag("CANCELADA")
        .flag("EXCLUIDO")
        .id("ID_NOTA_FISCAL_ENTRADA")
        .defaultValue("0")
        .id("ID_NOTA_FISCAL_SAIDA")
        .defaultValue("0")
        .id("ID_VALE")
        .defaultValue("0")
        .flag("Alterado_NFe")
        .audit()
        .index(titleListIndexColumns())
        .index({ "ID_EMPRESA", "Data_Lancamento" })
        .index({ "ID_ENTIDADE" })
        .index({ "ID_NOTA_FISCAL_ENTRADA", "Data_Vencimento" })
        .index({ "ID_NOTA_FISCAL_SAIDA", "CANCELADA", "EXCLUIDO" })
        .index({ "ID_VALE", "EXCLUIDO" })
        .index({ "Titulo" })
        .index({ "ID_Conta_Contabil" })
        .index({ "ID_Conta_Contabil_Debito" });
}

// One settlement of a title; its company is the title's. The reference to the title is
// enforced, so a title that has settlements can never be deleted outright.
TableDef cPagarReceberMov()
{
    return TableDef("C_PAGAR_RECEBER_MOV")
        .key("ID_C_PAGAR_RECEBER_MOV")
        .id("ID_C_PAGAR_RECEBER", "C_PAGAR_RECEBER", "ID_C_PAGAR_RECEBER")
        .date("Data_Baixa")
        .money("Valor_Baixa")
        .defaultValue("0")
        // A full settlement writes no bank, account or accounting account: 0 is "none".
        .id("ID_BANCO")
        .defaultValue("0")
        .id("ID_BANCO_CONTA")
        .defaultValue("0")
        .text("MODO_PAGAMENTO")
        .id("ID_Conta_Contabil")
        .defaultValue("0")
        .id("ID_Conta_Contabil_Debito")
        .defaultValue("0")
        .memo("OBS")
        .flag("EXCLUIDO")
        .flag("CANCELADA")
        .audit()
        .index({ "ID_C_PAGAR_RECEBER", "EXCLUIDO", "Data_Baixa" })
        .index({ "Data_Baixa" })
        .index({ "ID_Conta_Contabil" });
}

// The closing cash balance of a company's day, computed by the cash flow or typed by hand.
// Two workstations listing the same period at once would both store the day: the unique
// index keeps one row per company and day (rows without a day are not bound by it).
TableDef cPagarReceberMovSaldos()
{
    return TableDef("C_PAGAR_RECEBER_MOV_SALDOS")
        .key("ID_MOV_SALDOS")
        .audit()
        .id("ID_EMPRESA")
        .date("DATA_SALDO")
        .money("VALOR_SALDO")
        .flag("LANCAMENTO_MANUAL")
        .flag("EXCLUIDO")
        .unique({ "ID_EMPRESA", "DATA_SALDO" })
        .index({ "ID_EMPRESA", "EXCLUIDO", "LANCAMENTO_MANUAL", "DATA_SALDO" });
}

// A bank slip of a company. The slip number is kept as typed (leading zeros count) and is
// unique within the company; slips still without a number are not bound by it.
TableDef boletos()
{
    TableDef table("BOLETOS");
    table.key("ID_BOLETO")
        .audit()
        .id("ID_EMPRESA")
        .id("ID_ENTIDADE_SACADO")
        .defaultValue("0")
        .text("NOSSO_NUMERO", platform::kIndexedTextLength)
        .text("NUMERO_DOCUMENTO")
        .money("VALOR")
        .defaultValue("0")
        .money("OUTROS_ACRESCIMENTOS")
        .defaultValue("0")
        .date("DATA_EMISSAO")
        .date("DATA_VENCIMENTO")
        .text("DOC_ESPECIE")
        .text("ACEITE", 1)
        .text("LOCAL_PAGAMENTO", 200)
        .text("COD_DESCONTO")
        .date("DATA_DESCONTO")
        .money("VALOR_DESCONTO_TAXA")
        .defaultValue("0")
        .text("COD_DESCONTO2")
        .date("DATA_DESCONTO2")
        .money("VALOR_DESCONTO_TAXA2")
        .defaultValue("0")
        .text("CODIGO_JUROS")
        .date("DATA_JUROS")
        .money("VALOR_JUROS")
        .defaultValue("0")
        .text("CODIGO_MULTA")
        .date("DATA_MULTA")
        .money("VALOR_MULTA_TAXA")
        .defaultValue("0")
        .id("ID_ENTIDADE_AVALISTA")
        .defaultValue("0")
        .id("ID_BANCO")
        .defaultValue("0")
        .id("ID_BANCO_CONTA")
        .defaultValue("0")
        .id("ID_BANCO_CONTA_CONVENIO")
        .defaultValue("0")
        .flag("EXCLUIDO")
        // Read by the bank-slip file only; no window fills them.
        .text("COD_PROTESTO")
        .text("PRAZO_PROTESTO")
        .text("COD_BAIXA_DEVOLUCAO")
        .text("PRAZO_BAIXA");
    for (int line = 1; line <= 9; ++line)
        table.text(QStringLiteral("MENSAGEM_%1").arg(line, 2, 10, QLatin1Char('0')));
    table.text("EMISSAO_BOLETO")
        .text("CATEGORIA")
        .text("POSTAGEM_BOLETO")
        .text("COD_EMISSAO_BLOQUETO")
        .text("COD_DISTRIBUICAO_BLOQUETO")
        .text("INFORMACOES_ADICIONAIS")
        .text("INSTRUCOES")
        .text("PARCELA")
        .text("VARIACAO_CARTEIRA")
        .text("CODIGO_REFERENCIA")
        .text("TIPO_COBRANCA")
        .unique({ "ID_EMPRESA", "NOSSO_NUMERO" })
        .index({ "ID_EMPRESA", "EXCLUIDO" })
        .index({ "ID_EMPRESA", "ID_BOLETO" });
    return table;
}

} // namespace

std::vector<TableDef> financeTables()
{
    return {
        bancos(),
        bancosContas(),
        bancosContasConvenios(),
        planoDeContas(),
        planoDeContasMapa(),
        cPagarReceber(),
        cPagarReceberMov(),
        cPagarReceberMovSaldos(),
        boletos(),
    };
}

void addTitleListIndex(platform::SchemaWriter& writer)
{
    const TableDef table = cPagarReceber();
    const auto& indexes = table.indexes();
    const auto index = std::find_if(
        indexes.begin(), indexes.end(), [](const platform::IndexDef& declared) { return declared.columns == titleListIndexColumns(); });
    // The index it extends serves nothing the new one does not.
    writer.dropIndex(QStringLiteral("IX_C_PAGAR_RECEBER_ID_EMPRESA_EXCLUIDO_Data_Vencimento"));
    // A database made with the tables as they are now already holds it, still empty.
    writer.dropIndex(index->name);
    writer.createIndex(table.name(), *index);
}

} // namespace finance
