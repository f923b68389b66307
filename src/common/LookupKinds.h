#pragma once

// The codes the lookup routines take for what they read or list (LookupRoutinesPartners.h,
// LookupRoutinesItems.h and the combos filled from them), by name.
namespace common {

// Which name of a partner (tipoNome): RazaoSocial, Fantasia, or CNPJ (only where said).
inline constexpr int kRazaoSocial = 0;
inline constexpr int kFantasia = 1;
inline constexpr int kCnpj = 2;

// Which partners a list holds (tipoEntidade); deleted partners never.
inline constexpr int kTodasEntidades = 0;
inline constexpr int kClientes = 1;
inline constexpr int kFornecedores = 2;
inline constexpr int kFuncionarios = 3;
inline constexpr int kClientesOuFornecedores = 4;
inline constexpr int kFuncionarioFornecedor = 5; // employees who are also suppliers

// Which column names an item (kind): COD_INT_ITEM, COD_EXT_ITEM, DESCRI_INT_ITEM, DESCRI_EXT_ITEM.
inline constexpr int kCodigoInterno = 0;
inline constexpr int kCodigoExterno = 1;
inline constexpr int kDescricaoInterna = 2;
inline constexpr int kDescricaoExterna = 3;

// The purpose filter of an item list: every item, purchase items ("COMPRA", "AMBOS") or sale
// items ("VENDA", "AMBOS").
inline constexpr int kSemFinalidade = 0;
inline constexpr int kFinalidadeCompra = 1;
inline constexpr int kFinalidadeVenda = 2;

// What an NCM is found or shown by (mode): its code or its alias.
inline constexpr int kNcmCodigo = 0;
inline constexpr int kNcmAlias = 1;

// What a CEST, a CELI or a fiscal term shows (column, mode): its code (a term's name) or its
// description.
inline constexpr int kCestCodigo = 0;
inline constexpr int kCestDescricao = 1;
inline constexpr int kCestNcmSh = 2;
inline constexpr int kCeliCodigo = 0;
inline constexpr int kCeliDescricao = 1;
inline constexpr int kTermoFiscalNome = 0;
inline constexpr int kTermoFiscalDescricao = 1;

// How an electronic document is shown (form): its code, its description, or both.
inline constexpr int kDocumentoCodigo = 1;
inline constexpr int kDocumentoDescricao = 2;
inline constexpr int kDocumentoCodigoEDescricao = 3;

// How a bank account is shown (format): its number, "<agency>-<digit> <account>-<digit>", or its
// nickname.
inline constexpr int kContaNumero = 0;
inline constexpr int kContaAgenciaEConta = 1;
inline constexpr int kContaApelido = 2;

// How a ledger account is shown (form): its code, its description, or "<description> / <code>".
inline constexpr int kContaContabilCodigo = 0;
inline constexpr int kContaContabilDescricao = 1;
inline constexpr int kContaContabilDescricaoECodigo = 2;

// What a scrap reason shows (column): the reason or its characteristic.
inline constexpr int kMotivoRefugo = 0;
inline constexpr int kCaracteristicaRefugo = 1;

// How a company's price lists are listed (mode): by number or by name.
inline constexpr int kListasPorNumero = 0;
inline constexpr int kListasPorNome = 1;

} // namespace common
