/*
 * Describes, as table definitions built in code, the tables behind outgoing invoices: header
 * models, invoice headers, and the import declarations and additions of an item. Each builder
 * fills a local TableDef by chained calls and returns it by value; invoicingTables() lists them
 * together with the item table, which comes from invoiceItemTable(). The order of that list
 * carries the dependencies between the tables. Invoice totals are declared through addZeroMoney,
 * so they start at a stored 0 like the other money columns here.
 */
#include "invoicing/schema/InvoiceItemTable.h"
#include "invoicing/schema/InvoicingSchema.h"

using platform::TableDef;

namespace invoicing {

namespace {

// Given as text, so one constant serves as the default of integer, id and money columns alike.
const QString kZero = QStringLiteral("0");

// Named sets of header defaults a new invoice is created from. The default flag is one per
// database, and the models of every company are offered to every company.
TableDef invoiceModels()
{
    TableDef t(QStringLiteral("NOTA_FISCAL_SAIDA_MODELOS"));
    // A modifier such as defaultValue() or notNull() acts on the column declared just before it,
    // so a column slipped in between SERIE and its default would take the default over. ID_EMPRESA
    // may stay empty here, unlike in the header table. The PADRAO index is a plain one: the table
    // itself accepts two models with the flag set, and keeping it to one is left to the code that
    // writes it.
    t.key(QStringLiteral("ID_MODELO_NFe"))
        .id(QStringLiteral("ID_EMPRESA"))
        .audit()
        .text(QStringLiteral("Nome_Modelo"), platform::kIndexedTextLength)
        .text(QStringLiteral("NATUREZA_OPERACAO"))
        .integer(QStringLiteral("SERIE"))
        .defaultValue(kZero)
        // Code-list texts are stored whole ("1 - Saida"), trailing blanks included.
        .text(QStringLiteral("TIPO_OPERACAO"))
        .text(QStringLiteral("DESTINO_OPERACAO"))
        .text(QStringLiteral("TIPO_EMISSAO"))
        .text(QStringLiteral("FINALIDADE_EMISSAO"))
        .text(QStringLiteral("CONSUMIDOR_FINAL"))
        .text(QStringLiteral("MEIO_PAGAMENTO"))
        .text(QStringLiteral("TIPO_PAGAMENTO"))
        .id(QStringLiteral("ID_FORMA_PGTO"))
        .defaultValue(kZero)
        .text(QStringLiteral("MODALIDADE_FRETE"))
        .text(QStringLiteral("ESPECIE_VOLUME"))
        .text(QStringLiteral("MARCA_VOLUME"))
        .flag(QStringLiteral("PADRAO"))
        .id(QStringLiteral("ID_CFOP_PADRAO"))
        .defaultValue(kZero)
        .flag(QStringLiteral("EXCLUIDO"))
        .index({QStringLiteral("EXCLUIDO"), QStringLiteral("Nome_Modelo")})
        .index({QStringLiteral("Nome_Modelo")})
        .index({QStringLiteral("PADRAO")})
        .index({QStringLiteral("ID_EMPRESA"), QStringLiteral("EXCLUIDO")});
    return t;
}

// The invoice header. Numbers are per company, whatever the series: the next number is the
// company's highest plus one, so the unique index is what keeps two workstations apart.
TableDef invoiceHeaders()
{
    // Kept in a named variable because the columns are added in two stretches: the chain below,
    // then addZeroMoney, which takes the table by reference. The indexes follow once the columns
    // are declared.
    TableDef t(QStringLiteral("NOTA_FISCAL_SAIDA"));
    // The one-argument id() columns name no target table. That fits the 0 they hold for "none": an
    // enforced reference would look for a row with key 0 and turn the invoice away. BA02_refNFe
    // and ChaveXML are 44 long, the length of an NF-e access key.
    t.key(QStringLiteral("ID_NOTA_FISCAL_SAIDA"))
        .id(QStringLiteral("ID_EMPRESA"))
        .notNull()
        .audit()
        .text(QStringLiteral("MODELO"), 2)
        .text(QStringLiteral("FORMATO_IMPRESSAO"), 1)
        .text(QStringLiteral("COMPRADOR_PRESENTE"), 1)
        .text(QStringLiteral("PROCESSO_EMISSAO"), 1)
        .integer(QStringLiteral("NUMERO_NFe"))
        .integer(QStringLiteral("SERIE"))
        .defaultValue(kZero)
        .date(QStringLiteral("DATA_EMISSAO"))
        .time(QStringLiteral("HORA_EMISSAO"))
        .date(QStringLiteral("DATA_SAIDA"))
        .time(QStringLiteral("HORA_SAIDA"))
        .text(QStringLiteral("NATUREZA_OPERACAO"))
        .text(QStringLiteral("TIPO_OPERACAO"))
        .text(QStringLiteral("DESTINO_OPERACAO"))
        .text(QStringLiteral("TIPO_EMISSAO"))
        .text(QStringLiteral("FINALIDADE_EMISSAO"))
        .text(QStringLiteral("CONSUMIDOR_FINAL"))
        .text(QStringLiteral("TIPO_PAGAMENTO"))
        .text(QStringLiteral("MEIO_PAGAMENTO"))
        .text(QStringLiteral("MEIO_PAGAMENTO_DESCRICAO"))
        // Partner, address, terms, note, model and marketplace references hold 0 for "none".
        .id(QStringLiteral("ID_FORMA_PGTO"))
        .defaultValue(kZero)
        .id(QStringLiteral("ID_ENTIDADE_CLIENTE"))
        .defaultValue(kZero)
        .id(QStringLiteral("ID_ENTIDADE_END"))
        .defaultValue(kZero)
        .id(QStringLiteral("ID_ENTIDADE_END_RETIRADA"))
        .defaultValue(kZero)
        .id(QStringLiteral("ID_ENTIDADE_TRANSP"))
        .defaultValue(kZero)
        .id(QStringLiteral("ID_ENTIDADE_MARKETPLACE"))
        .defaultValue(kZero)
        .id(QStringLiteral("ID_TERMO_FISCAL"))
        .defaultValue(kZero)
        .id(QStringLiteral("ID_MODELO_NFe"))
        .defaultValue(kZero)
        .text(QStringLiteral("MODALIDADE_FRETE"))
        .text(QStringLiteral("PLACA_VEICULO"))
        .text(QStringLiteral("SIGLA_UF_PLACA"), 2)
        .text(QStringLiteral("RNTC_VEICULO"))
        .decimal(QStringLiteral("PESO_BRUTO"), 15, 3)
        .decimal(QStringLiteral("PESO_LIQUIDO"), 15, 3)
        .integer(QStringLiteral("QUANT_VOLUME"))
        .text(QStringLiteral("NUMERACAO_VOLUME"))
        .text(QStringLiteral("ESPECIE_VOLUME"))
        .text(QStringLiteral("MARCA_VOLUME"))
        .memo(QStringLiteral("OBS"))
        .text(QStringLiteral("BA02_refNFe"), 44)
        .flag(QStringLiteral("CANCELADA"))
        .text(QStringLiteral("MOTIVO_CANCELAMENTO"))
        .flag(QStringLiteral("DEVOLUCAO"))
        .flag(QStringLiteral("EXCLUIDO"))
        // The authorised document: its access key and the exact bytes of its XML.
        .text(QStringLiteral("ChaveXML"), 44)
        .blob(QStringLiteral("Doc_XML"))
        // Read by the electronic invoice writers; no screen fills them yet.
        .date(QStringLiteral("DATA_CONTINGENCIA"))
        .time(QStringLiteral("HORA_CONTINGENCIA"))
        .text(QStringLiteral("JUST_CONTINGENCIA"))
        .text(QStringLiteral("UF_EMBARQUE"), 2)
        .text(QStringLiteral("LOCAL_EMBARQUE"))
        .text(QStringLiteral("LOCAL_DESPACHO"));

    // The totals of the invoice, rebuilt from its live items after every item change.
    addZeroMoney(t, {"TT_BC_ICMS", "TT_VALOR_ICMS", "TT_BC_ICMS_Deson", "TT_VALOR_ICMS_Deson", "TT_BC_ICMS_ST",
                        "TT_VALOR_ICMS_ST", "TT_BC_IPI", "TT_VALOR_IPI", "TT_BC_PIS", "TT_VALOR_PIS", "TT_BC_COFINS",
                        "TT_VALOR_COFINS", "TT_BC_II", "TT_VALOR_II", "TT_VALOR_FCP", "TT_VALOR_FCP_ST",
                        "TT_VALOR_FCP_ST_Ret", "TT_VALOR_IPI_DEVOL", "TT_VALOR_DESCONTO", "TT_OUTRAS", "TT_VALOR_FRETE",
                        "TT_VALOR_SEGURO", "TT_VALOR_TRIB", "TT_VALOR_PRODUTOS", "TT_VALOR_FATURA", "TT_VALOR_NOTA",
                        "TT_VALOR_ICMS_UF_Remet", "TT_VALOR_ICMS_UF_Dest", "TT_VALOR_FCP_UF_Dest", "TT_VALOR_TROCO"});

    // Unique on company and number, without SERIE or EXCLUIDO. Companies 1 and 2 can both hold
    // invoice 100, but company 1 cannot hold 100 in series 1 and again in series 2, and a row
    // flagged EXCLUIDO goes on occupying its number. The date indexes begin with ID_EMPRESA so
    // that a date range can be searched within one company.
    t.unique({QStringLiteral("ID_EMPRESA"), QStringLiteral("NUMERO_NFe")})
        .index({QStringLiteral("ID_EMPRESA"), QStringLiteral("DATA_EMISSAO")})
        .index({QStringLiteral("ID_EMPRESA"), QStringLiteral("DATA_SAIDA")})
        .index({QStringLiteral("ID_ENTIDADE_CLIENTE")})
        .index({QStringLiteral("ID_MODELO_NFe")});
    return t;
}

// The import declaration of an item and its addition: both hang from the item, not from each
// other, and are never deleted by the program.
TableDef importDeclarations()
{
    TableDef t(QStringLiteral("NOTA_FISCAL_SAIDA_ITENS_DI"));
    // The three-argument id() names the target table and its key, so a declaration needs a stored
    // item first. ID_NOTA_FISCAL_SAIDA has no target of its own; with its index, the declarations
    // of a whole invoice can be found without going through the items. Whoever writes a row must
    // keep the two keys in agreement, as this definition does not tie them together.
    t.key(QStringLiteral("ID_NOTA_FISCAL_SAIDA_ITEM_DI"))
        .audit()
        .id(QStringLiteral("ID_NOTA_FISCAL_SAIDA_ITEM"), QStringLiteral("NOTA_FISCAL_SAIDA_ITENS"),
            QStringLiteral("ID_NOTA_FISCAL_SAIDA_ITEM"))
        .notNull()
        .id(QStringLiteral("ID_NOTA_FISCAL_SAIDA"))
        .text(QStringLiteral("N_DI"))
        .date(QStringLiteral("DATA_DI"))
        .text(QStringLiteral("LOCAL_DESEMBARACO"))
        .text(QStringLiteral("LOCAL_DESEMBARACO_UF"))
        .date(QStringLiteral("DATA_DESEMBARACO"))
        .text(QStringLiteral("TIPO_VIA_TRANSPORTE"))
        .money(QStringLiteral("VALOR_AFRMM"))
        .defaultValue(kZero)
        .text(QStringLiteral("TIPO_INTERMEDIO"))
        .text(QStringLiteral("CNPJ_ENCOMENDANTE"))
        .text(QStringLiteral("UF_ENCOMENDANTE"))
        .text(QStringLiteral("COD_EXPORTADOR"))
        .flag(QStringLiteral("EXCLUIDO"))
        .index({QStringLiteral("ID_NOTA_FISCAL_SAIDA_ITEM"), QStringLiteral("EXCLUIDO")})
        .index({QStringLiteral("ID_NOTA_FISCAL_SAIDA")});
    return t;
}

// There is no column for the key of NOTA_FISCAL_SAIDA_ITENS_DI, so an addition and its declaration
// are matched through the item key that both tables carry.
TableDef importDeclarationAdditions()
{
    TableDef t(QStringLiteral("NOTA_FISCAL_SAIDA_ITENS_DI_ADICAO"));
    // N_ADICAO and N_SEQUENCIAL are text, so sorting by them compares characters: "10" comes
    // before "2".
    t.key(QStringLiteral("ID_NOTA_FISCAL_SAIDA_ITEM_DI_AD"))
        .audit()
        .id(QStringLiteral("ID_NOTA_FISCAL_SAIDA_ITEM"), QStringLiteral("NOTA_FISCAL_SAIDA_ITENS"),
            QStringLiteral("ID_NOTA_FISCAL_SAIDA_ITEM"))
        .notNull()
        .id(QStringLiteral("ID_NOTA_FISCAL_SAIDA"))
        .text(QStringLiteral("N_ADICAO"))
        .text(QStringLiteral("N_SEQUENCIAL"))
        .text(QStringLiteral("COD_FABRICANTE"))
        .money(QStringLiteral("VALOR_DESCONTO_ADICAO"))
        .defaultValue(kZero)
        .text(QStringLiteral("N_DRAWBACK_CONCESSORIO"))
        .flag(QStringLiteral("EXCLUIDO"))
        .index({QStringLiteral("ID_NOTA_FISCAL_SAIDA_ITEM"), QStringLiteral("EXCLUIDO")})
        .index({QStringLiteral("ID_NOTA_FISCAL_SAIDA")});
    return t;
}

} // namespace

// Builds fresh definitions on each call and keeps none of them; the returned list belongs to the
// caller.
std::vector<TableDef> invoicingTables()
{
    // invoiceItemTable() has to stand before the last two, whose item column references
    // NOTA_FISCAL_SAIDA_ITENS. A new table that uses the three-argument id() goes after its
    // target.
    return {invoiceModels(), invoiceHeaders(), invoiceItemTable(), importDeclarations(), importDeclarationAdditions()};
}

} // namespace invoicing
