#pragma once

#include <QString>

class QWidget;

namespace desk {
class SearchWindowRegistry;
class WindowRegistry;
} // namespace desk

namespace partners {

// The partner window "Form_ENTIDADE", opened from the menu.
void registerWindows(desk::WindowRegistry& registry);

// The partner search "Form_ENTIDADE_PESQUISA", created, filled and hidden at every login.
void registerSearchWindows(desk::SearchWindowRegistry& registry);

// What an opener does to pick a partner: leaves its tag for the call-back (see
// common::SearchCallbackProtocol) and shows the search modeless, in front. owner is the main window
// (any window of the program will do: the search is created under it the first time).
// The tags in use and the receivers their windows register:
//   "Form_FATURAMENTO"           Form_FATURAMENTO.RECEBE_ID_BUSCA
//   "Form_PedidoVendas"          Form_PedidoVendas.RECEBE_ID_BUSCA_Ped_Venda
//   "Form_Financeiro"            Form_Financeiro.RECEBE_ID_PESQUISA
//   "Form_Orcamento"             Form_Orcamento.RECEBE_ID_PARTICIPANTE
//   "Form_FollowUp"              Form_FollowUp.RECEBE_ID_BUSCA
//   "Form_Cotacao"               Form_Cotacao.RECEBE_ID_BUSCA
//   "Form_RecebimentoMaterial"   Form_RecebimentoMaterial.RECEBE_ID_BUSCA
//   "Form_RASTREIO_MANUTENCAO"   Form_RASTREIO_MANUTENCAO.RECEBE_ID_BUSCA_RASTREIO_MANUTENCAO
//   "Form_VALES"                 Form_VALES.RECEBE_ID_BUSCA_VALES
//   "Form_Vales_Pesquisa"        Form_VALES.RECEBE_ID_PESQUISA_VALES
//   "Form_PedidoVendas_Pesquisa" Form_PedidoVendas.RECEBE_ID_BUSCA_Ped_Venda_Pesquisa
//   "Form_Certificado_Qualidade" Form_Certificado_Qualidade.RECEBE_ID_BUSCA
void ABRIR_PESQUISA_ENTIDADE(const QString& tag, QWidget* owner);

// Rebuilds the search's list after partners changed, creating the search first when it
// does not exist yet.
void CARREGA_LISTVIEW_ENTIDADES_PESQUISA(QWidget* owner);

} // namespace partners
