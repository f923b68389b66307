/*
 * Names, once for all lookup routines, the table, key column and text column that the engine puts
 * into its queries. A routine passes an entry whole to functions such as idByText, textById and
 * listOf, or borrows its table and key for a condition of its own. The names are query text, so a
 * change here must match the database and reaches every routine using the entry. Being inline,
 * each constant is one object shared by all the sources that include it.
 */
#pragma once

#include "common/LookupEngine.h"

// The reference tables as the lookups see them: key, shown column, and whether deleted
// rows (EXCLUIDO) are kept out of the lists. The routines of each table are built on these.
namespace common::tables {

// These three pass false because they have no deleted rows, so their lists need no EXCLUIDO
// condition. The entries below leave the flag at its default.
inline const LookupTable PAIS{"PAIS", "ID_PAIS", "Pais", false};
// The text column is the abbreviation, so a lookup by text expects "SP" and not the state's full
// name.
inline const LookupTable ESTADOS{"ESTADOS", "ID_ESTADO", "UF", false};
inline const LookupTable CIDADES{"CIDADES", "ID_CIDADE", "Cidade", false};

// Two entries on one table with the same key: the entry chosen decides whether a partner is
// matched and shown by legal or by trade name.
inline const LookupTable ENTIDADE_RAZAO{"ENTIDADE", "ID_ENTIDADE", "RazaoSocial"};
inline const LookupTable ENTIDADE_FANTASIA{"ENTIDADE", "ID_ENTIDADE", "Fantasia"};
// The type repeats from partner to partner, so the text alone does not identify an address;
// lookups by type add ID_ENTIDADE.
inline const LookupTable ENTIDADE_ENDERECO{"ENTIDADE_ENDERECO", "ID_ENTIDADE_END", "TIPO_END"};
inline const LookupTable ENTIDADE_CONTATO{"ENTIDADE_CONTATO", "ID_ENTIDADE_CONTATO", "Nome"};
inline const LookupTable FORMA_PGTO{"FORMA_PGTO", "ID_FORMA_PGTO", "Descricao"};

inline const LookupTable CFOP{"CFOP", "ID_CFOP", "CFOP"};
inline const LookupTable ORIGEM{"ORIGEM", "ID_ORIGEM", "ORIGEM"};
inline const LookupTable CST_ICMS{"CST_ICMS", "ID_CST_ICMS", "CST_ICMS"};
inline const LookupTable CST_IPI{"CST_IPI", "ID_CST_IPI", "CST_IPI"};
inline const LookupTable CST_PIS{"CST_PIS", "ID_CST_PIS", "CST_PIS"};
inline const LookupTable CST_COFINS{"CST_COFINS", "ID_CST_COFINS", "CST_COFINS"};
inline const LookupTable NCM{"NCM", "ID_NCM", "NCM"};
// Same rows and keys as NCM, matched and shown by ALIAS instead.
inline const LookupTable NCM_ALIAS{"NCM", "ID_NCM", "ALIAS"};
inline const LookupTable CEST{"CEST", "ID_CEST", "CEST"};
inline const LookupTable MOTIVO_DESON_ICMS{"MOTIVO_DESON_ICMS", "ID_MOTIVO_DESON_ICMS", "Motivo_Deson_ICMS"};
inline const LookupTable NATUREZA_OPERACAO{"NATUREZA_OPERACAO", "ID_NATUREZA", "NATUREZA_OPERACAO"};
inline const LookupTable TERMOS_FISCAIS{"TERMOS_FISCAIS", "ID_TERMO_FISCAL", "NOME"};
inline const LookupTable CRT{"CRT", "ID_CRT", "Descricao"};
inline const LookupTable CELI{"CELI", "ID_CELI", "COD"};
inline const LookupTable DOCUMENTO_ELETRONICO{"DOCUMENTO_ELETRONICO", "ID_DOCUMENTO_ELETRONICO", "COD"};
inline const LookupTable MODELOS_NF{"NOTA_FISCAL_SAIDA_MODELOS", "ID_MODELO_NFe", "Nome_Modelo"};

inline const LookupTable UNIDADES{"UNIDADES", "ID_Unidade", "Unidade"};
inline const LookupTable CCUSTO{"CCUSTO", "ID_CCusto", "Descricao"};
inline const LookupTable FINALIDADE_PRODUTO{"FINALIDADE_PRODUTO", "ID_FINALIDADE_PROD", "Finalidade_Produto"};
inline const LookupTable GRUPO_COMPRAS{"GRUPO_COMPRAS", "ID_GRUPO_COMPRAS", "Grupo_Compras"};
inline const LookupTable SEGMENTO_MERCADO{"SEGMENTO_MERCADO", "ID_SEG_MERCADO", "Segmento"};
// Routing names belong to an item, so finding one by name takes the item's key as well.
inline const LookupTable ITEM_ROTEIROS{"ITEM_ROTEIROS", "ID_ITEM_ROTEIRO", "Roteiro_Nome"};
inline const LookupTable OPERACOES{"OPERACOES", "ID_OPERACOES", "Operacao_Nome"};
inline const LookupTable MAQUINAS{"MAQUINAS_EQUIPAMENTOS", "ID_MAQUINA_EQUIPAMENTO", "Descricaco_Maq_Equip"};
inline const LookupTable MOTIVO_REFUGO{"MOTIVO_REFUGO", "ID_MOTIVO_REFUGO", "Motivo_Refugo"};
inline const LookupTable DEPOSITOS{"ESTOQUE_DEPOSITOS", "ID_ESTOQUE_DEPOSITO", "Nome_Deposito"};
inline const LookupTable ENSAIOS{"CERTIFICADO_MATERIAL_ENSAIO", "ID_ENSAIO", "ENSAIO"};
inline const LookupTable NORMAS{"CERTIFICADO_MATERIAL_NORMA", "ID_NORMA", "NORMA"};

inline const LookupTable MOEDAS{"MOEDAS", "ID_MOEDA", "SIMBOLO"};
// The list by number swaps the text column for the key and keeps the rest of this entry.
inline const LookupTable LISTA_PRECO{"LISTA_PRECO", "ID_LISTA_PRECO", "Nome_Lista"};
inline const LookupTable RASTREIO{"RASTREIO", "ID_RASTREIO", "DESCRICAO_RASTREIO"};

inline const LookupTable BANCOS{"BANCOS", "ID_BANCO", "BANCO"};
// Same keys as BANCOS, so a key found by code can be shown by name through the other entry.
inline const LookupTable BANCOS_COD{"BANCOS", "ID_BANCO", "COD"};
inline const LookupTable BANCOS_CONTAS{"BANCOS_CONTAS", "ID_BANCO_CONTA", "Conta"};
inline const LookupTable CONVENIOS{"BANCOS_CONTAS_CONVENIOS", "ID_BANCO_CONTA_CONVENIO", "ConvenioNumero"};
inline const LookupTable PLANO_DE_CONTAS{"PLANO_DE_CONTAS", "ID_PLANO_DE_CONTA", "Conta_Contabil"};

} // namespace common::tables
