/*
 * Holds the name lists that let the invoice window handle its header controls in loops instead of
 * one by one. headerBindings ties an objectName to a text member of InvoiceHeader, while the other
 * functions group names for enabling, clearing or locking. The names are plain strings matched at
 * run time, so one renamed in a frame must be renamed here too. The groups overlap, and a control
 * in two of them keeps the state set by the last routine that ran.
 */
#include "invoicing/ui/InvoiceHeaderBindings.h"

#include "invoicing/ui/InvoiceNotesFrame.h"

namespace invoicing {

using namespace Qt::StringLiterals;

// Each entry carries a pointer to member, so a caller can read or write header.*member for any box
// without knowing which field it is. The table is built on the first call and shared by reference
// afterwards.
const std::vector<Binding>& headerBindings()
{
    static const std::vector<Binding> bindings {
        { "txt_NFe", &InvoiceHeader::NUMERO_NFe },
        { "txt_DataEmisao", &InvoiceHeader::DATA_EMISSAO },
        { "txt_HrEmissao", &InvoiceHeader::HORA_EMISSAO },
        { "txt_DataSaida", &InvoiceHeader::DATA_SAIDA },
        { "txt_HrSaida", &InvoiceHeader::HORA_SAIDA },
        { "cbo_serie", &InvoiceHeader::SERIE },
        { "cbo_Tipo_operacao", &InvoiceHeader::TIPO_OPERACAO },
        { "cbo_destino_operacao", &InvoiceHeader::DESTINO_OPERACAO },
        { "cbo_tipo_emissao", &InvoiceHeader::TIPO_EMISSAO },
        { "cbo_finalidade_emissao", &InvoiceHeader::FINALIDADE_EMISSAO },
        { "cbo_consumidor_final", &InvoiceHeader::CONSUMIDOR_FINAL },
        { "cbo_tipo_pagamento", &InvoiceHeader::TIPO_PAGAMENTO },
        { "cbo_FreteporConta", &InvoiceHeader::MODALIDADE_FRETE },
        { "txt_placaVeiculo", &InvoiceHeader::PLACA_VEICULO },
        { "cbo_UF_Placa", &InvoiceHeader::SIGLA_UF_PLACA },
        { "txt_rntc_veiculo", &InvoiceHeader::RNTC_VEICULO },
        { "txt_PesoBruto", &InvoiceHeader::PESO_BRUTO },
        { "txt_PesoLiquido", &InvoiceHeader::PESO_LIQUIDO },
        { "txt_QuantVolume", &InvoiceHeader::QUANT_VOLUME },
        { "txt_NumeroVolume", &InvoiceHeader::NUMERACAO_VOLUME },
        { "txt_Especie", &InvoiceHeader::ESPECIE_VOLUME },
        { "txt_Marca", &InvoiceHeader::MARCA_VOLUME },
        { "txt_ObservacoesNFe", &InvoiceHeader::OBS },
        { "txt_Motivo_Cancelamento", &InvoiceHeader::MOTIVO_CANCELAMENTO },
        { "cbo_Natureza_Operacao", &InvoiceHeader::NATUREZA_OPERACAO },
        { "txt_BA02_refNFe", &InvoiceHeader::BA02_refNFe },
        { "cbo_Meio_Pagamento", &InvoiceHeader::MEIO_PAGAMENTO },
        { "txt_YA02a_xPag_Meio_Pagamento_Descri", &InvoiceHeader::MEIO_PAGAMENTO_DESCRICAO },
    };
    return bindings;
}

QStringList totalBoxes()
{
    QStringList names;
    // Counts from 0 and stops before kTotalBoxes, so a count of 29 ends at element 28. The names
    // come from the notes frame itself, which keeps this list in step with the boxes.
    for (int element = 0; element < InvoiceNotesFrame::kTotalBoxes; ++element)
        names << InvoiceNotesFrame::totalBoxName(element);
    return names;
}

QStringList workedOutTotalBoxes()
{
    QStringList names = totalBoxes();
    // Takes out each total box that has a binding, since a bound box belongs to the stored header.
    // removeOne does nothing for a name that is not in the list, so the other bindings pass
    // without effect.
    for (const Binding& binding : headerBindings())
        names.removeOne(QString::fromLatin1(binding.objectName));
    return names;
}

// What HABILITA_CAMPOS and DESABILITA_CAMPOS switch.
QStringList fieldNames()
{
    // This is not the list of bound boxes: cbo_FormaPgto is switched here without a binding, while
    // txt_ObservacoesNFe and txt_BA02_refNFe are bound but not switched. A new header control has
    // to be considered for both lists.
    return QStringList { u"txt_NFe"_s, u"txt_DataEmisao"_s, u"txt_HrEmissao"_s, u"txt_DataSaida"_s, u"txt_HrSaida"_s, u"cbo_serie"_s,
        u"cbo_Tipo_operacao"_s, u"cbo_destino_operacao"_s, u"cbo_tipo_emissao"_s, u"cbo_finalidade_emissao"_s, u"cbo_consumidor_final"_s,
        u"cbo_FormaPgto"_s, u"cbo_tipo_pagamento"_s, u"cmd_Busca_entidade"_s, u"txt_Entidade"_s, u"cbo_Local_Entrega"_s,
        u"cbo_Local_Retirada"_s, u"lbl_Controles_1"_s, u"cbo_Transportadora"_s, u"cbo_FreteporConta"_s, u"txt_placaVeiculo"_s,
        u"cbo_UF_Placa"_s, u"txt_rntc_veiculo"_s, u"txt_PesoBruto"_s, u"txt_PesoLiquido"_s, u"txt_QuantVolume"_s, u"txt_NumeroVolume"_s,
        u"txt_Especie"_s, u"txt_Marca"_s, u"txt_Motivo_Cancelamento"_s, u"cbo_Natureza_Operacao"_s, u"cbo_Meio_Pagamento"_s,
        u"txt_YA02a_xPag_Meio_Pagamento_Descri"_s }
    + totalBoxes();
}

// What LIMPA_TEXT_NOTA_FISCAL_SAIDA empties besides the bound boxes.
QStringList clearedNames()
{
    // None of the names written out here has a binding, so a loop over headerBindings would leave
    // their old text on screen.
    return QStringList { u"lbl_nome_fantasia"_s, u"lbl_Controles_1"_s, u"cbo_FormaPgto"_s, u"txt_Entidade"_s, u"cbo_Transportadora"_s,
        u"cbo_TermoFiscal"_s, u"cbo_Local_Entrega"_s, u"txt_Chave_NFe"_s, u"txt_Alteracao_NF"_s, u"txt_Alteracao_Itens"_s,
        u"cbo_MarketPlace"_s, u"cbo_Local_Retirada"_s }
    + totalBoxes();
}

const QStringList& mainButtons()
{
    // cmd_Editar_NF is also in stateButtons, so the order in which the two groups are switched
    // decides its final state.
    static const QStringList names { u"cmd_nf_anterior"_s, u"cmd_nf_proxima"_s, u"cmd_NovoRegistro"_s, u"cmd_Editar_NF"_s,
        u"cmd_pesquisa_NF"_s };
    return names;
}

// What the state check switches for a live invoice and locks for a cancelled or returned one.
const QStringList& stateButtons()
{
    // Contains every name of itemButtons, so switching this group also overrides what the browse
    // rule set for those buttons.
    static const QStringList names { u"cmd_SalvarNF"_s, u"cmd_Editar_NF"_s, u"cmd_Excluir_Entidade"_s, u"cmd_SalvarItem"_s,
        u"cmd_add_termo_fiscal"_s, u"cmd_SalvarNF_2"_s, u"cmd_GerarNFe"_s, u"cmd_Gerar_Contas"_s, u"cmd_excluir_item"_s,
        u"cmd_AdicionarItens"_s, u"cmd_add_Itens_Pedido"_s };
    return names;
}

// The buttons the browse step's rule switches.
const QStringList& itemButtons()
{
    static const QStringList names { u"cmd_SalvarItem"_s, u"cmd_AdicionarItens"_s, u"cmd_excluir_item"_s, u"cmd_add_termo_fiscal"_s,
        u"cmd_SalvarNF_2"_s };
    return names;
}

} // namespace invoicing
