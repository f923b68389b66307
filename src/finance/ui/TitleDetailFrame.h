#pragma once

#include "common/ui/ColumnBoxes.h"
#include "finance/TitleRoutines.h"

#include <QFrame>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace platform {
class ComboBox;
}

namespace finance {

class SettlementPanel;

// Frame_DetalheTitulo of the ledger window: the boxes of one title, with the identifiers
// behind its lookup boxes (cost centre, bank, currency, credit and debit accounts). Choosing
// an entry or emptying a box are the only things that change an identifier; typing other
// text changes none. The window decides what a save, a close or a kind click does.
class TitleDetailFrame : public QFrame {
    Q_OBJECT
public:
    explicit TitleDetailFrame(QWidget* parent = nullptr);

    // Empties every box (amounts "0,00") and identifier.
    void LIMPA_TEXT_FINANCEIRO();
    // Shows a stored title, its status and whether it is cancelled.
    void showTitle(const StoredTitle& title);
    // A new title: the posting date proposed.
    void startNewTitle(const QDate& dataLancamento);
    // CALCULAR_VALOR_FINAL on the screen.
    void CALCULAR_VALOR_FINAL();

    // The boxes as typed and the identifiers held (the partner is the window's).
    [[nodiscard]] TitleFormTexts texts() const;
    [[nodiscard]] QString copiesText() const;
    // Whether copies take the next instalment numbers: the instalment box is filled.
    [[nodiscard]] bool numbersCopies() const;
    void setCopiesEnabled(bool enabled);

    void setCreditAccount(qint64 id);
    void setDebitAccount(qint64 id);
    [[nodiscard]] bool isPagar() const;

    // Where the settlement panel goes.
    [[nodiscard]] QWidget* settlementHost() const { return m_settlementHost; }

signals:
    void saveClicked();
    void closeClicked();
    // "Título a PAGAR" (true) or "Título a RECEBER" (false) clicked.
    void kindClicked(bool pagar);
    void creditPickerClicked();
    void debitPickerClicked();
    // A settlement of the open title was committed: its totals have changed.
    void settlementsChanged(qint64 titleId);


private:
    QLineEdit* box(const QString& objectName, Qt::Alignment alignment = Qt::AlignCenter, bool readOnly = false);
    QWidget* buildBoxes();
    QWidget* buildLookups();
    void connectLookups();
    void setKind(bool pagar, bool receber);
    void showAccount(QLineEdit* box, qint64 id);
    void txt_NFe_Change();

    QButtonGroup* m_kind = nullptr;
    QRadioButton* m_pagar = nullptr;
    QRadioButton* m_receber = nullptr;
    QLineEdit* m_nfe = nullptr;
    QLineEdit* m_dataLancamento = nullptr;
    QLineEdit* m_dataEmissao = nullptr;
    QLineEdit* m_titulo = nullptr;
    QLineEdit* m_vencimento = nullptr;
    QLineEdit* m_parcelaAtual = nullptr;
    QLineEdit* m_parcelasTotais = nullptr;
    QLineEdit* m_vencimentoOriginal = nullptr;
    QLineEdit* m_valorOriginal = nullptr;
    QLineEdit* m_valor = nullptr;
    QLineEdit* m_desconto = nullptr;
    QLineEdit* m_acrescimo = nullptr;
    QLineEdit* m_valorFinal = nullptr;
    QLineEdit* m_valorPago = nullptr;
    QLineEdit* m_saldo = nullptr;
    platform::ComboBox* m_centroCusto = nullptr;
    platform::ComboBox* m_meioPagamento = nullptr;
    platform::ComboBox* m_banco = nullptr;
    platform::ComboBox* m_codBanco = nullptr;
    platform::ComboBox* m_moeda = nullptr;
    QLineEdit* m_contaCredito = nullptr;
    QLineEdit* m_contaDebito = nullptr;
    QPlainTextEdit* m_observacoes = nullptr;
    QLineEdit* m_replicar = nullptr;
    QLabel* m_status = nullptr;
    QFrame* m_cancelado = nullptr;
    QWidget* m_settlementHost = nullptr;
    SettlementPanel* m_settlements = nullptr;
    QPushButton* m_baixarTitulo = nullptr; // cmd_BaixarTitulo, "LANÇAR BAIXA"
    // Holds the text boxes to their columns' lengths; the save checks every box once.
    common::ColumnBoxes m_columns { QStringLiteral("C_PAGAR_RECEBER") };

    qint64 ID_MOEDA_TITULO = 0;
    qint64 ID_CCUSTO_TITULO = 0;
    qint64 ID_BANCO_TITULO = 0;
    qint64 ID_CONTA_CREDITO_TITULO = 0;
    qint64 ID_CONTA_DEBITO_TITULO = 0;
};

} // namespace finance
