#pragma once

#include <QString>

class QWidget;

namespace desk {

// The chart-of-accounts search window, preloaded at login like the partner and item searches.
inline constexpr auto kAccountSearchWindow = "Form_PlanoContas_PESQUISA";

// What an opener does to pick an account: leaves its tag for the call-back (see
// common::SearchCallbackProtocol, SearchKind::Account) and shows the search modeless, in front.
// Any area can open it without depending on the finance area, which provides the window.
// The tags in use:
//   "Form_Financeiro"                     Form_Financeiro (credit account of a title)
//   "Form_Financeiro_Plus"                Form_Financeiro (debit account of a title)
//   "Form_ENTIDADE"                       Form_ENTIDADE.RECEBE_ID_PESQUISA_PLANO_CONTAS
//   "Form_ENTIDADE_Plus"                  Form_ENTIDADE.RECEBE_ID_PESQUISA_PLANO_CONTAS_DEBITO
//   "Form_Financeiro_Lancamento_Credito"  SettlementFrame.RECEBE_ID_PESQUISA_PLANO_CONTAS_LANCAMENTO
//   "Form_Financeiro_Lancamento_Debito"   SettlementFrame.RECEBE_ID_PESQUISA_PLANO_CONTAS_DEBITO_LANCAMENTO
//   "Form_Mapa_CContabil"                 Form_Mapa_CContabil.RECEBE_ID_PESQUISA_PLANO_CONTAS_LANCAMENTO
//                                         (opened through finance::ABRIR_PESQUISA_PLANO_CONTAS_EMPRESA)
// An empty tag shows the search without a receiver (the menu's entry).
void ABRIR_PESQUISA_PLANO_CONTAS(const QString& tag, QWidget* owner);

} // namespace desk
