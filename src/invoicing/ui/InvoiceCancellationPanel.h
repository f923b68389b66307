#pragma once

#include <QWidget>

#include <functional>

class QLineEdit;
class QPushButton;

namespace platform {
class Database;
}

namespace invoicing {

// The cancellation of the invoice on the invoice window: the reason box
// txt_Motivo_Cancelamento unlocked by cmd_HabilitarCancelamento, and Cmd_CancelarNFe, offered
// once the reason has 15 characters. The window plugs in its header check (which shows its
// own messages) and its header save, which then runs inside the cancellation's transaction.
class InvoiceCancellationPanel : public QWidget {
    Q_OBJECT
public:
    explicit InvoiceCancellationPanel(platform::Database& db, QWidget* parent = nullptr);

    // The invoice on screen with its state and stored reason (loading the reason runs the
    // reason rule, as typing does).
    void showInvoice(qint64 idNotaFiscalSaida, bool cancelada, bool devolucao, const QString& motivo);
    // The header check of the window: false when it refused (it told the user why).
    void setHeaderCheck(std::function<bool()> check);
    // The header save of the window, run inside the cancellation.
    void setHeaderWrite(std::function<void()> write);

    [[nodiscard]] bool isCancelled() const { return m_cancelada; }

signals:
    // After the cancellation was committed.
    void invoiceCancelled(qint64 idNotaFiscalSaida);
    // After a refusal because another workstation deleted or cancelled the invoice meanwhile.
    void staleRefusal(qint64 idNotaFiscalSaida);

private:
    void applyReasonRule();
    void cancelInvoice();

    platform::Database& m_db;
    QLineEdit* m_reason;
    QPushButton* m_unlock;
    QPushButton* m_cancel;
    std::function<bool()> m_headerCheck;
    std::function<void()> m_headerWrite;
    qint64 m_invoice = 0; // ID_NF_Saida
    bool m_cancelada = false;
    bool m_devolucao = false;
};

} // namespace invoicing
