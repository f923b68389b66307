#include "partners/schema/PartnersSchema.h"

#include "platform/data/Database.h"

using platform::TableDef;
using platform::ViewDef;

namespace partners {

namespace {

TableDef segmentoMercado()
{
    return TableDef("SEGMENTO_MERCADO")
        .key("ID_SEG_MERCADO")
        .text("Segmento", platform::kIndexedTextLength)
        .flag("EXCLUIDO")
        .index({"EXCLUIDO", "Segmento"})
        .index({"Segmento"});
}

// References to other rows hold 0 for "none", so none of them is enforced. The document
// number is kept as typed: 14 characters for a CNPJ (digits, or letters and digits since
// July 2026), 11 for a CPF, and any other text the user insists on; it is not unique.
TableDef entidade()
{
    return TableDef("ENTIDADE")
        .key("ID_ENTIDADE")
        .flag("EXCLUIDO")
        .audit()
        .text("RazaoSocial", platform::kIndexedTextLength)
        .text("Fantasia", platform::kIndexedTextLength)
        .id("ID_SEG_MERCADO").defaultValue("0")
        .flag("Tipo_Cliente")
        .flag("Tipo_Fornecedor")
        .flag("Tipo_Funcionario")
        .text("CNPJ", platform::kIndexedTextLength)
        .text("IE")
        .text("IE_SUBS")
        .text("Inscr_Municipal")
        .text("Inscr_Suframa")
        .text("CNAE")
        .date("Data_Abertura")
        .id("ID_CRT").defaultValue("0")
        .text("Site")
        .text("Email_NFe")
        .text("Email")
        .text("Telefone")
        .text("Fax")
        .memo("OBS")
        .money("Credito_Pre_Aprovado").defaultValue("0").notNull()
        .id("ID_ENTIDADE_TRANSP").defaultValue("0")
        .id("ID_FORMA_PGTO").defaultValue("0")
        .flag("Bloqueado")
        // A new partner is an ICMS contributor unless the user says otherwise.
        .flag("Contribuinte_ICMS", true)
        .rate("Comissao").defaultValue("0").notNull()
        .id("ID_Conta_Contabil").defaultValue("0")
        .id("ID_Conta_Contabil_Debito").defaultValue("0")
        .flag("Marketplace")
        .flag("tela_orcamento")
        .flag("tela_ped_venda")
        .flag("tela_faturamento")
        .memo("Observacao_Comercial")
        .index({"EXCLUIDO", "RazaoSocial"})
        .index({"EXCLUIDO", "Fantasia"})
        .index({"EXCLUIDO", "CNPJ"})
        .index({"Tipo_Cliente", "EXCLUIDO"})
        .index({"Tipo_Fornecedor", "EXCLUIDO"})
        .index({"Tipo_Funcionario", "EXCLUIDO"})
        .index({"Marketplace", "EXCLUIDO"})
        // The partner searches match names anywhere in them and the CNPJ by its start.
        .textSearch("RazaoSocial")
        .textSearch("Fantasia")
        .textSearch("CNPJ");
}

// The main address is the live row whose TIPO_END reads "Principal" in any
// capitalisation; nothing limits a partner to one. Country, state and city are never
// null: 0 means none chosen.
TableDef entidadeEndereco()
{
    return TableDef("ENTIDADE_ENDERECO")
        .key("ID_ENTIDADE_END")
        .id("ID_ENTIDADE").notNull()
        .audit()
        .text("TIPO_END", platform::kIndexedTextLength)
        .id("ID_PAIS").defaultValue("0").notNull()
        .text("Cod_Pais")
        .id("ID_ESTADO").defaultValue("0").notNull()
        .text("Cod_Estado")
        .id("ID_CIDADE").defaultValue("0").notNull()
        .text("Cod_Cidade")
        .text("CEP")
        .text("Rua")
        .text("Numero")
        .text("Bairro")
        .text("Complemento")
        .text("OBS")
        .text("IE")
        .flag("EXCLUIDO")
        .index({"ID_ENTIDADE", "EXCLUIDO", "TIPO_END"});
}

// New contacts are written without EXCLUIDO: the default keeps them live.
TableDef entidadeContato()
{
    return TableDef("ENTIDADE_CONTATO")
        .key("ID_ENTIDADE_CONTATO")
        .id("ID_ENTIDADE").notNull()
        .audit()
        .text("Nome", platform::kIndexedTextLength)
        .text("Departamento")
        .text("Cargo")
        .text("Email")
        .text("Skype")
        .text("Telefone")
        .text("Celular")
        .text("Radio")
        .text("Fax")
        .flag("EXCLUIDO")
        .index({"ID_ENTIDADE", "EXCLUIDO", "Nome"});
}

// The company's accountant, filled outside the program; the bookkeeping file takes the
// first row.
TableDef contabilista()
{
    return TableDef("CONTABILISTA")
        .key("ID_CONTABILISTA")
        .text("NOME")
        .text("CPF")
        .text("CRC")
        .text("CNPJ")
        .text("CEP")
        .text("ENDERECO")
        .text("NUM")
        .text("COMPL")
        .text("BAIRRO")
        .text("FONE")
        .text("FAX")
        .text("EMAIL")
        .text("COD_MUN");
}

// Every partner with its marketplace mark; the invoice window lists the live marketplaces.
const char* const conEntidadeMarketplace = R"(SELECT ID_ENTIDADE,
       Fantasia,
       Marketplace,
       EXCLUIDO
  FROM ENTIDADE)";

} // namespace

std::vector<TableDef> partnersTables()
{
    return {
        segmentoMercado(),
        entidade(),
        entidadeEndereco(),
        entidadeContato(),
        contabilista(),
    };
}

std::vector<ViewDef> partnersViews()
{
    return {
        {"CON_ENTIDADE_MARKETPLACE", conEntidadeMarketplace},
    };
}

void seedPartnersRows(platform::Database& db)
{
    db.insertRows("SEGMENTO_MERCADO", {"Segmento"}, {{"Comércio"}, {"Indústria"}, {"Serviços"}, {"Outros"}});
}

} // namespace partners
