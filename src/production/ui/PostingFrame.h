#pragma once

#include "common/ui/RegisterFrame.h"
#include "production/ProductionPostings.h"

class QLineEdit;
class QPlainTextEdit;

namespace platform {
class ComboBox;
}

namespace production {

// The postings of one manufacturing order (ORDEM_PRODUCAO_LANCAMENTO), a child register whose
// owner is the order: "Adicionando Apontamentos" loads the order into its header, the routing,
// step, reason, worker and machine are picked from their boxes (a pick sets a key, typing never
// does, emptying a box clears it), and the posting routines write and delete, moving the stock
// and the order's totals. A posting stands as it was written: it is only added and deleted.
class PostingFrame : public common::RegisterFrame {
    Q_OBJECT
public:
    explicit PostingFrame(QWidget* parent = nullptr);

    [[nodiscard]] qint64 idMaquina() const { return m_idMaquina; }

signals:
    // A posting of the order was saved or deleted and committed; the outcome carries the
    // order's new totals.
    void posted(qint64 idOp, const production::PostingOutcome& outcome);

protected:
    std::vector<platform::ListRow> listRows() override;
    void ownerMissing() override;
    void prepareNew() override;
    bool validate() override;
    std::optional<qint64> writeRow(qint64 key, platform::ColumnValues values) override;
    bool removeRow(qint64 key) override;
    bool explainFailedDelete(qint64 key, const platform::DatabaseError& error) override;
    void afterSave(qint64 key, bool inserted) override;
    void afterDelete(qint64 key) override;

private:
    // LIMPA_TEXT_OP_LANCAMENTO: empties every box but the machine's.
    void LIMPA_TEXT_OP_LANCAMENTO();
    // CARREGA_DADOS_OF with the routing and step boxes filled: the order's number, product,
    // today's date and its routing preset. False when the order cannot be read.
    bool loadOrder(qint64 idOp);
    void cbo_roteiro_Click();
    void fillSteps();
    [[nodiscard]] PostingInput input() const;

    QLineEdit* m_txtOF;
    QLineEdit* m_txtProduto;
    QLineEdit* m_txtDataLancamento;
    platform::ComboBox* m_cboRoteiro;
    platform::ComboBox* m_cboEtapa;
    QLineEdit* m_txtQtdeAprovada;
    QLineEdit* m_txtQtdeRefugo;
    platform::ComboBox* m_cboMotivoRefugo;
    platform::ComboBox* m_cboColaborador;
    platform::ComboBox* m_cboMaquina;
    QPlainTextEdit* m_txtObservacoes;

    qint64 m_idItemOp = 0;
    qint64 m_idRoteiro = 0;
    qint64 m_idEtapa = 0;
    qint64 m_idMotivo = 0;
    qint64 m_idColaborador = 0;
    // Kept in the window only: no column of the posting takes the machine.
    qint64 m_idMaquina = 0;
    // What the last committed save or delete did to the order.
    PostingOutcome m_outcome;
};

} // namespace production
