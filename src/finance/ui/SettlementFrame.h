#pragma once

#include "common/ui/ColumnBoxes.h"
#include "finance/Settlements.h"

#include <QFrame>

#include <optional>

class QButtonGroup;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace platform {
class ComboBox;
}

namespace finance {

// The settlement frame (frame_Movimentos): kind, date, amount, bank and bank account,
// payment means, note and the credit and debit accounts of one settlement. It keeps the
// chosen identifiers and reads its boxes into a checked entry; the panel saves it. It
// receives the account search's picks for its two tags while it lives.
class SettlementFrame : public QFrame {
    Q_OBJECT
public:
    explicit SettlementFrame(QWidget* parent = nullptr);

    // Fills the bank combos from the database.
    void loadCombos();
    void LIMPA_TEXT_MOVIMENTOS();
    void setAmount(const platform::Decimal& amount);
    void setDate(const QDate& date);
    void setPaymentMeans(const QString& text);
    // Sets both accounts and shows them; nothing leaves them as they are.
    void setAccounts(const std::optional<std::pair<qint64, qint64>>& accounts);
    // Shows a stored settlement for correction (CARREGA_MOVIMENTO_FINANCEIRO_EDITANDO).
    void showEntry(const SettlementEntry& entry);
    // The entry as the boxes hold it; nothing after telling the user which box is wrong.
    [[nodiscard]] std::optional<SettlementEntry> readEntry() const;

    void RECEBE_ID_PESQUISA_PLANO_CONTAS_LANCAMENTO(qint64 idConta);
    void RECEBE_ID_PESQUISA_PLANO_CONTAS_DEBITO_LANCAMENTO(qint64 idConta);

    QPushButton* saveButton() const { return m_save; }
    QPushButton* backButton() const { return m_back; }

signals:
    // A kind option was clicked.
    void kindChosen(MovementKind kind);

private:
    QLineEdit* addBox(const QString& objectName, const QString& label, int row, int column);
    platform::ComboBox* addCombo(const QString& objectName, const QString& label, int row, int column);
    void place(QWidget* control, const QString& objectName, const QString& label, int row, int column);
    void bankChosen(qint64 idBanco, platform::ComboBox* other, bool otherByCode);
    void showAccounts();

    QGridLayout* m_grid;
    QButtonGroup* m_kinds;
    QLineEdit* m_data;
    QLineEdit* m_valor;
    platform::ComboBox* m_banco;
    platform::ComboBox* m_numBanco;
    platform::ComboBox* m_contaCorrente;
    platform::ComboBox* m_meioPagamento;
    QLineEdit* m_obs;
    QLineEdit* m_contaCredito;
    QLineEdit* m_contaDebito;
    QPushButton* m_save;
    QPushButton* m_back;

    // Holds the text boxes to their columns' lengths; readSettlementTexts checks every box once.
    common::ColumnBoxes m_columns { QStringLiteral("C_PAGAR_RECEBER_MOV") };
    qint64 m_idBanco = 0;      // ID_BANCO_MOVIMENTO
    qint64 m_idContaBanco = 0; // ID_CONTA_BANCO_MOVIMENTO
    qint64 m_idCredito = 0;    // ID_CONTA_CREDITO_MOVIMENTO
    qint64 m_idDebito = 0;     // ID_CONTA_DEBITO_MOVIMENTO
};

} // namespace finance
