#pragma once

#include "common/DocumentGuard.h"

#include "platform/widgets/FormBase.h"

#include <array>

class QFrame;
class QLineEdit;
class QStackedWidget;

namespace platform {
class ComboBox;
class ListView;
} // namespace platform

namespace fiscal {

class AliquotaInterestadualPanel;

// "Alíquotas por Estado": the ICMS parameters of each state (ESTADOS) and the interstate
// rate of each ordered pair of states (ESTADOS_ALIQ_DESTINO), in three views of one window:
// the state list; the state view (Frame_Impostos), which covers the list so the state
// cannot change while it is open; and, inside it, the editor of one pair. Rows are only
// ever changed: the window offers no way to add or delete a state or a pair. Rates are
// typed as pt-BR numbers ("1.234,5"); a box that holds no rate is refused, naming the box,
// and nothing is written.
class Form_AliquotasEstado : public platform::FormBase {
    Q_OBJECT
public:
    explicit Form_AliquotasEstado(QWidget* parent = nullptr);

    void CARREGA_LIST_VIEW_ESTADOS();
    void LIMPA_TEXT_ALIQ();
    // Loads the open state into the boxes; false when it could not be read.
    [[nodiscard]] bool CARREGA_ALIQ_ESTADOS();
    // Writes the boxes into the open state; false (with a message) when nothing was written.
    [[nodiscard]] bool SALVAR_ALIQ_ESTADO();

    // The state last chosen in the list (0: none) and the one the state view shows.
    [[nodiscard]] qint64 currentState() const { return m_currentState; }
    [[nodiscard]] qint64 openState() const { return m_openState; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QFrame* buildStateView();
    void lstv_Aliquotas_Click();
    void lstv_Aliquotas_DblClick();
    void cmd_SalvarUnidadeMedida_Click();
    void cmd_fechar_registro_Click();
    // The state's boxes hold what is stored (saved, or read afresh).
    void markStateSaved();

    QStackedWidget* m_views;
    platform::ListView* m_states;
    QFrame* m_stateView;
    QLineEdit* m_uf;
    std::array<QLineEdit*, 10> m_rates{};
    platform::ComboBox* m_tipoCalcSt;
    AliquotaInterestadualPanel* m_pairs;
    qint64 m_currentState = 0;
    qint64 m_openState = 0;
    common::LoadedRecord m_loadedState; // what the open state's boxes loaded, for its save to compare
    bool m_loaded = false;
};

} // namespace fiscal
