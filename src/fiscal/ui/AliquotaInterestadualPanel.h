#pragma once

#include "common/DocumentGuard.h"

#include <QFrame>

class QGroupBox;
class QLineEdit;

namespace platform {
class ListView;
}

namespace fiscal {

// The right-hand side of the state view of "Alíquotas por Estado": the pairs leaving the
// state open in the window (lstv_Estados_Destino) and the editor of one pair's interstate
// rate (frame_aliq_interstadual). While a pair is open the list is locked, so the save
// writes the pair that was opened.
class AliquotaInterestadualPanel : public QFrame {
    Q_OBJECT
public:
    explicit AliquotaInterestadualPanel(QWidget* parent = nullptr);

    // Shows the pairs of this origin state (0: none), with the list usable and no pair open.
    void openOrigin(qint64 idEstadoOrigem);
    // Closes the pair editor without saving and unlocks the list.
    void closePair();

    void CARREGA_LIST_VIEW_ICMS_INTERESTADUAL();
    void LIMPA_TEXT_ALIQ_INTERSTUDAL();
    // Loads the open pair into the boxes; false when it could not be read.
    [[nodiscard]] bool CARREGA_ALIQ_INTERSTADUAL();
    // Writes the open pair's rate; false (with a message) when nothing was written.
    [[nodiscard]] bool SALVAR_ALIQ_INTERSTADUAL();

    [[nodiscard]] qint64 currentPair() const { return m_currentPair; }

signals:
    // The pair editor opened under the destinations.
    void pairOpened();
    // The pair editor closed: what was typed there is stored or dropped.
    void pairClosed();

private:
    void lstv_Estados_Destino_Click();
    void lstv_Estados_Destino_DblClick();
    void cmd_salva_aliq_interestadual_Click();
    void cmd_fecha_aliq_interestadual_Click();

    platform::ListView* m_pairs;
    QGroupBox* m_frame;
    QLineEdit* m_ufOrigem;
    QLineEdit* m_ufDestino;
    QLineEdit* m_aliquota;
    qint64 m_idOrigem = 0;
    qint64 m_currentPair = 0;
    qint64 m_openPair = 0;
    common::LoadedRecord m_loadedPair; // what the open pair's box loaded, for its save to compare
};

} // namespace fiscal
