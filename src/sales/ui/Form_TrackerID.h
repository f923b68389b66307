#pragma once

#include "common/DocumentGuard.h"
#include "platform/widgets/FormBase.h"

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace platform {
class ComboBox;
class ListView;
}

namespace sales {

// "Tracker ID": tracker ids are created with their automatic description, given a new
// description, deleted, and movements are added to them. The description frame writes the
// tracker id it was opened for and the movement frame the one its label names, whatever is
// clicked meanwhile; a deleted tracker id gets no movement.
class Form_TrackerID : public platform::FormBase {
    Q_OBJECT
public:
    explicit Form_TrackerID(QWidget* parent = nullptr);

    void CARREGA_LISTVIEW_RASTREIO();
    void CARREGA_LISTVIEW_RASTREIO_MOVIMENTOS();

    [[nodiscard]] qint64 currentTracker() const { return m_idRastreio; }
    [[nodiscard]] qint64 editedTracker() const { return m_idRastreioEditando; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildTrackerPanel();
    QWidget* buildMovementPanel();

    void LIMPA_TEXT();
    void CARREGA_RASTREIO_EDITANDO();
    void LIMPA_TEXT_RASTREIO_MOVIMENTOS();

    void lstv_Rastreio_Click();
    void lstv_Rastreio_DblClick();
    void cmd_Add_Click();
    void cmd_Salvar_Click();
    void cmd_Fechar_Add_Registro_Click();
    void cmd_EXCLUIR_Click();
    void cmd_Add_movimentos_Click();
    void cmd_Salvar_Rastreio_Movimentos_Click();
    void cmd_fechar_Frame_movimentos_Click();

    void openDescription(qint64 idRastreio);
    void closeDescription();
    void closeMovement();

    platform::ListView* m_lstvRastreio = nullptr;
    QFrame* m_frameControles = nullptr;
    QFrame* m_frameRastreio = nullptr;
    QLineEdit* m_txtDescricao = nullptr;
    platform::ListView* m_lstvMovimentos = nullptr;
    QFrame* m_frameControles1 = nullptr;
    QGroupBox* m_frameMovimentos = nullptr;
    QLabel* m_lblCodRastreio = nullptr;
    platform::ComboBox* m_cboPedidoVenda = nullptr;
    platform::ComboBox* m_cboPedidoCompra = nullptr;
    QLineEdit* m_txtInvoice = nullptr;
    QLineEdit* m_txtInvoiceData = nullptr;
    QLineEdit* m_txtInvoiceValor = nullptr;
    QLineEdit* m_txtInvoicePrevisao = nullptr;

    qint64 m_idRastreio = 0;
    // The tracker id the open description frame writes, and the one the movement frame adds to.
    qint64 m_idRastreioEditando = 0;
    common::LoadedRecord m_loaded; // what the description box loaded of m_idRastreioEditando
    qint64 m_idRastreioMovimento = 0;
    qint64 m_idPedidoVenda = 0;
    qint64 m_idPedidoCompra = 0;
    bool m_placed = false;
};

} // namespace sales
