#pragma once

#include "common/ui/ColumnBoxes.h"
#include "production/ProductionPostings.h"

#include <QFrame>

#include <optional>

class QLineEdit;
class QPlainTextEdit;

namespace platform {
class ComboBox;
}

namespace production {

// "Adicionando Apontamentos", the posting frame of the orders window: the order loaded into its
// header, the routing, step, reason, worker and machine picked from their boxes (a pick sets a
// key, typing never does, emptying a box clears it), and the save of the posting.
class PostingFrame : public QFrame {
    Q_OBJECT
public:
    explicit PostingFrame(QWidget* parent = nullptr);

    // LIMPA_TEXT_OP_LANCAMENTO: empties every box but the machine's.
    void LIMPA_TEXT_OP_LANCAMENTO();
    // CARREGA_DADOS_OF with the routing and step boxes filled: the order's number, product,
    // today's date and its routing preset. False when the order cannot be read.
    bool loadOrder(qint64 idOp);
    // The checks, then the save; the outcome, or nothing when a check, a refusal or a failure
    // was told (the boxes keep what was typed).
    std::optional<PostingOutcome> save();

    [[nodiscard]] qint64 idOp() const { return m_idOp; }
    [[nodiscard]] qint64 idMaquina() const { return m_idMaquina; }

private:
    void cbo_roteiro_Click();
    void fillSteps();

    QLineEdit* m_txtOF = nullptr;
    QLineEdit* m_txtProduto = nullptr;
    QLineEdit* m_txtDataLancamento = nullptr;
    platform::ComboBox* m_cboRoteiro = nullptr;
    platform::ComboBox* m_cboEtapa = nullptr;
    QLineEdit* m_txtQtdeAprovada = nullptr;
    QLineEdit* m_txtQtdeRefugo = nullptr;
    platform::ComboBox* m_cboMotivoRefugo = nullptr;
    platform::ComboBox* m_cboColaborador = nullptr;
    platform::ComboBox* m_cboMaquina = nullptr;
    QPlainTextEdit* m_txtObservacoes = nullptr;

    common::ColumnBoxes m_boxes { QStringLiteral("ORDEM_PRODUCAO_LANCAMENTO") };
    qint64 m_idOp = 0;
    qint64 m_idItemOp = 0;
    qint64 m_idRoteiro = 0;
    qint64 m_idEtapa = 0;
    qint64 m_idMotivo = 0;
    qint64 m_idColaborador = 0;
    // Kept in the window only: no column of the posting takes the machine.
    qint64 m_idMaquina = 0;
};

} // namespace production
