#pragma once

#include "finance/Settlements.h"

#include <QWidget>

namespace platform {
class ListView;
}

namespace finance {

class SettlementFrame;

// The settlements of the title open in the ledger's detail frame: the list of its live
// settlements (LstV_Movimentacao) and the settlement frame for a new one ("LANÇAR BAIXA") or
// a correction (double-click on the list). Every save is one routine call, which checks the
// title's live balance again under its lock; the panel only shows the refusal.
class SettlementPanel : public QWidget {
    Q_OBJECT
public:
    explicit SettlementPanel(QWidget* parent = nullptr);

    // Lists the title's live settlements and closes the frame; 0 clears the list.
    void showTitle(qint64 titleId);
    // "LANÇAR BAIXA": refuses an unsaved, cancelled, deleted or settled title; otherwise opens
    // the frame with the live balance, the server's date and the proposed accounts.
    void startNewSettlement();

signals:
    // After a settlement or a correction was committed: the title's totals have changed.
    void titleChanged(qint64 titleId);

private:
    void CARREGA_LISTVIEW_MOVIMENTO_FINANCEIRO();
    void openCorrection(qint64 idMovimento);
    // Reads the settlement under correction afresh into the frame; false when it is gone.
    [[nodiscard]] bool loadCorrection(qint64 idMovimento);
    // A correction refused because of the settlement itself: the refusal told, the frame then
    // shows what is stored (changed elsewhere) or closes over the list read again (gone).
    void correctionRefused(SettlementRefusal refusal);
    void applyKind(int kind);
    void saveSettlement();
    void openFrame();
    void closeFrame();

    platform::ListView* m_list;
    SettlementFrame* m_frame;
    qint64 m_titleId = 0;            // ID_TITULO_ATUAL
    bool m_editing = false;          // EDITANDO_MOVIMENTO
    qint64 m_editingMovementId = 0;  // the settlement the open correction writes
    common::LoadedRecord m_loadedMovement; // what the open correction loaded of it
};

// "BAIXAR" of the title list: asks "Deseja realmente Baixar por completo esse Título?" and
// settles the title's live balance on the server's date, if it is still the value and balance
// the list showed; refusals and failures are told. True when the list is to be read again: a
// settlement was written, or the title changed meanwhile. A title id of 0 does nothing.
bool confirmAndSettleWholeBalance(QWidget* parent, qint64 titleId, const TitleShown& shown);

// Shows whether the open title is cancelled: the "LANÇAR BAIXA" button is disabled and the
// cancelled banner shown, or the other way round.
void CONTROLE_ITEM_CANCELADO(QWidget* cmd_BaixarTitulo, QWidget* frm_CANCELADO, bool CANCELEDA);

} // namespace finance
