#pragma once

#include "common/DocumentGuard.h"
#include "finance/CashFlowPeriod.h"
#include "finance/RealisedMovements.h"
#include "platform/widgets/FormBase.h"

#include <vector>

class QFrame;
class QLineEdit;

namespace platform {
class ListView;
}

namespace finance {

struct MovementRow;

// "Financeiro - Fluxo de Caixa ( Movimentos Realizados )": the company's cash position day by
// day over a period, the realised settlements with the stored day balances, the titles and
// settlements of one day, and the manual day balances. The period boxes are checked before
// anything is read or stored; a bad box is told and the lists keep the last valid period.
class Form_Financeiro_Fluxo : public platform::FormBase {
    Q_OBJECT
public:
    explicit Form_Financeiro_Fluxo(QWidget* parent = nullptr);

    void CARREGAR_DATAS_SEMANA_CORRENTE();
    void CARREGA_LISTVIEW_SALDOS();
    // Period listing with an empty text (stores the day balances), else the day of the text.
    // False when the movements could not be listed (the user was told).
    // A period listing (empty `dayText`) keeps its rows in m_movements.
    bool CARREGA_LISTVIEW_MOVIMENTOS_REALIZADOS(const QString& dayText);
    void CARREGA_LISTVIEW_FLUXO_CAIXA(const std::vector<finance::MovementRow>& realised);
    void CARREGA_LISVIEW_TITULOS_DIA(const QString& dayText);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildPeriodRow();
    QWidget* buildBalancesColumn();
    QFrame* buildManualFrame(QWidget* parent);
    QFrame* buildMovementsFrame();

    // Reads the period boxes into m_period; tells which box is wrong otherwise.
    [[nodiscard]] bool checkPeriod();
    // The period listing and the projection over the checked period.
    void refresh();
    void LIMPA_TEXT_SALDOS();
    void CARREGA_SALDO_EDITANDO();
    void showManualFrame(bool shown);

    void cmd_PESQUISAR_Click();
    void cmd_Imprimir_Click();
    void cmd_AdicionaManual_Click();
    void cmd_SalvarSaldos_Click();
    void cmd_fechar_registro_Click();
    void cmd_fechar_lstMov_Click();
    void LstV_Saldos_Click();
    void LstV_Saldos_DblClick();
    void lstv_Fluxo_Caixa_DblClick();

    QLineEdit* m_txtDataInicial = nullptr;
    QLineEdit* m_txtDataFinal = nullptr;
    platform::ListView* m_lstvFluxoCaixa = nullptr;
    platform::ListView* m_lstvSaldos = nullptr;
    QFrame* m_frameSaldosManuais = nullptr;
    QLineEdit* m_txtDataSaldo = nullptr;
    QLineEdit* m_txtValorSaldo = nullptr;
    QFrame* m_frameMovimentos = nullptr;
    platform::ListView* m_lstvMovimentacao = nullptr;
    platform::ListView* m_lstvTitulos = nullptr;

    CashFlowPeriod m_period;
    // The period's realised movements, kept with their storage for the next listing.
    std::vector<finance::MovementRow> m_movements;
    bool m_editandoSaldo = false;
    qint64 m_idSaldoSelecionado = 0;
    common::LoadedRecord m_loadedSaldo; // what the manual balance's editor loaded, for its save to compare
    bool m_placed = false;
};

} // namespace finance
