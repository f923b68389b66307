#include "registers/schema/RegistersSchema.h"

#include "platform/data/Database.h"

using platform::TableDef;
using platform::ViewDef;

namespace registers {

namespace {

// One row per issuing company, made from its own partner row. A partner may have any
// number of deleted company rows but one live row; the add checks that before it writes,
// so no unique index stands in the way of the deleted ones.
TableDef empresas()
{
    return TableDef("EMPRESAS")
        .key("ID_EMPRESA")
        .id("ID_ENTIDADE")
        // The invoice items read the PIS and COFINS rates as numbers: never null.
        .rate("ALIQ_PIS").defaultValue("0").notNull()
        .rate("ALIQ_COFINS").defaultValue("0").notNull()
        .rate("ALIQ_PIS_ST").defaultValue("0").notNull()
        .rate("ALIQ_COFINS_ST").defaultValue("0").notNull()
        // Null means "not registered yet" (the invoice asks for it); 0 is a registered rate.
        .rate("CREDITO_ICMS_SIMPLES")
        .text("CAMINHO_LOGO")
        .flag("EXCLUIDO")
        .audit()
        .index({"ID_ENTIDADE", "EXCLUIDO"});
}

// Users are shared by every company. The password is kept only as an Argon2id hash
// string; login names may repeat, so name and hash are looked up together.
TableDef usuarios()
{
    return TableDef("USUARIOS")
        .key("ID_USUARIO")
        .text("Usuario", 50) // written into every USUARIO_CADASTRO / USUARIO_ULT_ALT (50)
        .text("SenhaHash", 255)
        .text("Nome_Completo")
        .text("Depto_Cargo")
        .text("Email")
        .flag("Gestao_Cadastros")
        .flag("Gestao_Recebimento_Nota")
        .flag("Gestao_Estoque")
        .flag("Gestao_Compras")
        .flag("Gestao_Vendas")
        .flag("Gestao_Faturamento")
        .flag("Gestao_Financeira")
        .flag("Gestao_PPCP")
        .flag("Gestao_Qualidade")
        .flag("Gestao_BI")
        .flag("Master")
        .flag("Aprovar_Cotacao")
        .money("Valor_Aprovado").defaultValue("0").notNull()
        .flag("EXCLUIDO")
        .audit()
        .index({"Usuario", "EXCLUIDO"})
        .index({"EXCLUIDO"});
}

// Which companies a user may log in to: one row per pair, switched by Habilitada.
TableDef usuariosEmpresas()
{
    return TableDef("USUARIOS_EMPRESAS")
        .key("ID_USUARIO_EMPRESA")
        .id("ID_Usuario")
        .id("ID_EMPRESA")
        .flag("Habilitada")
        .audit()
        .unique({"ID_Usuario", "ID_EMPRESA"})
        .index({"ID_EMPRESA", "Habilitada"});
}

// Business groups belong to the installation. A group is deleted outright; the members'
// foreign key below makes the database refuse it while the group has companies.
TableDef gruposEmpresas()
{
    return TableDef("GRUPOS_EMPRESAS")
        .key("ID_GRUPO")
        .text("Descricao_Grupo", platform::kIndexedTextLength)
        .flag("EXCLUIDO")
        .date("DATA_CADASTRO")
        .text("USUARIO_CADASTRO", 50)
        .index({"EXCLUIDO", "Descricao_Grupo"});
}

TableDef gruposEmpresasEmpresas()
{
    return TableDef("GRUPOS_EMPRESAS_EMPRESAS")
        .key("ID_GRUPO_EMPRESA")
        .id("ID_GRUPO", "GRUPOS_EMPRESAS", "ID_GRUPO").notNull()
        .id("ID_EMPRESA")
        .date("DATA_CADASTRO")
        .text("USUARIO_CADASTRO", 50)
        .unique({"ID_GRUPO", "ID_EMPRESA"});
}

TableDef ccusto()
{
    return TableDef("CCUSTO")
        .key("ID_CCusto")
        .text("Descricao", 100)
        .flag("EXCLUIDO")
        .audit()
        .index({"EXCLUIDO", "Descricao"})
        .index({"Descricao"});
}

// Instalment k falls due Fator + (k - 1) * Incremental days after the document date.
// The title generators read terms by key, deleted or not.
TableDef formaPgto()
{
    return TableDef("FORMA_PGTO")
        .key("ID_FORMA_PGTO")
        .text("Descricao", platform::kIndexedTextLength)
        .rate("Taxa") // null counts as 0 % interest
        .integer("Parcelas")
        .integer("Fator")
        .integer("Incremental")
        .flag("EXCLUIDO")
        .audit()
        .index({"EXCLUIDO", "Descricao"})
        .index({"Descricao"});
}

TableDef unidades()
{
    return TableDef("UNIDADES")
        .key("ID_Unidade")
        .text("Descricao", 8)
        .text("Unidade", platform::kIndexedTextLength)
        .text("Fator") // kept as typed; nothing computes with it
        .flag("EXCLUIDO")
        .audit()
        .index({"EXCLUIDO", "Unidade"})
        .index({"Unidade"});
}

// Rates keep every digit the exchange-rate service gives; the screens show two.
TableDef cotacaoCambial()
{
    return TableDef("COTACAO_CAMBIAL")
        .key("ID_COT_CAMBIAL")
        .date("Data")
        .unitValue("Valor_Venda")
        .unitValue("Valor_Compra")
        .text("Moeda") // the currency's SIMBOLO text, not its key
        .flag("EXCLUIDO")
        .audit()
        .index({"EXCLUIDO", "Data"});
}

// Currencies are looked up by their text, so a text names one row.
TableDef moedas()
{
    return TableDef("MOEDAS")
        .key("ID_MOEDA")
        .text("SIMBOLO", platform::kIndexedTextLength)
        .flag("EXCLUIDO")
        .unique({"SIMBOLO"})
        .index({"EXCLUIDO", "SIMBOLO"});
}

// Fixed holidays carry the year 2000: only day and month count (29/02 included).
TableDef feriados()
{
    return TableDef("FERIADOS")
        .key("ID_FERIADO")
        .date("Data_Feriado")
        .text("Nome_Feriado")
        .text("Tipo_Feriado")
        .flag("EXCLUIDO")
        .audit()
        .index({"EXCLUIDO", "Data_Feriado"});
}

// One row per pair of a live user and a company. EXCLUIDO is the company's mark, so
// the users'-companies list drops deleted companies; deleted users are left out
// altogether, so no list built on this view can offer them for a login.
const char* const conUsuarioEmpresa = R"(SELECT ue.ID_USUARIO_EMPRESA,
       ue.ID_EMPRESA,
       u.ID_USUARIO,
       u.Usuario,
       u.Nome_Completo,
       ue.Habilitada,
       en.RazaoSocial,
       en.Fantasia,
       e.EXCLUIDO
  FROM USUARIOS_EMPRESAS ue
  JOIN USUARIOS u ON u.ID_USUARIO = ue.ID_Usuario
  JOIN EMPRESAS e ON e.ID_EMPRESA = ue.ID_EMPRESA
  LEFT JOIN ENTIDADE en ON en.ID_ENTIDADE = e.ID_ENTIDADE
 WHERE u.EXCLUIDO = FALSE)";

// The company's own partner data, for the fiscal bookkeeping export.
const char* const conEmpresaEntidade = R"(SELECT e.ID_EMPRESA AS ID_EMPRESA_EMPRESA,
       en.RazaoSocial,
       en.Fantasia,
       en.CNPJ,
       en.IE,
       en.Inscr_Municipal,
       en.Inscr_Suframa,
       en.Telefone,
       en.Fax,
       en.Email
  FROM EMPRESAS e
  JOIN ENTIDADE en ON en.ID_ENTIDADE = e.ID_ENTIDADE)";

// The live addresses of each company's partner row. Readers pick the main address with
// TIPO_END = 'Principal' exactly, while the address register accepts any capitalisation:
// the view writes every spelling of the main type as 'Principal'.
const char* const conEmpresaEndereco = R"(SELECT e.ID_EMPRESA,
       e.ID_ENTIDADE,
       a.ID_ENTIDADE_END,
       CASE WHEN UPPER(a.TIPO_END) = 'PRINCIPAL' THEN 'Principal' ELSE a.TIPO_END END AS TIPO_END,
       a.EXCLUIDO,
       a.ID_PAIS,
       a.Cod_Pais,
       a.ID_ESTADO,
       a.Cod_Estado,
       a.ID_CIDADE,
       a.Cod_Cidade,
       a.CEP,
       a.Rua,
       a.Numero,
       a.Complemento,
       a.Bairro,
       a.IE
  FROM EMPRESAS e
  JOIN ENTIDADE_ENDERECO a ON a.ID_ENTIDADE = e.ID_ENTIDADE
 WHERE a.EXCLUIDO = FALSE)";

} // namespace

std::vector<TableDef> registersTables()
{
    return {
        empresas(),
        usuarios(),
        usuariosEmpresas(),
        gruposEmpresas(),
        gruposEmpresasEmpresas(),
        ccusto(),
        formaPgto(),
        unidades(),
        cotacaoCambial(),
        moedas(),
        feriados(),
    };
}

std::vector<ViewDef> registersViews()
{
    return {
        {"CON_USUARIO_EMPRESA", conUsuarioEmpresa},
        {"CON_EMPRESA_ENTIDADE", conEmpresaEntidade},
        {"CON_EMPRESA_ENDERECO", conEmpresaEndereco},
    };
}

void seedRegistersRows(platform::Database& db)
{
    db.insertRows("MOEDAS", {"SIMBOLO"}, {{"Real"}, {"Dolar"}, {"Euro"}});
}

} // namespace registers
