#pragma once

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace platform {
class ComboBox;
class ListView;
} // namespace platform

namespace items {

class RoteiroProducao;

// The "Roteiros e Operações" tab of the item window: the routings of the item open in the
// window and the ordered steps of the routing last chosen, each list with its edit frame.
// Routings and steps are kept only for a stored item. A step stores the unit chosen in its
// unit box; deleting a routing deletes its steps. While the step frame is open the routing
// list is locked, so the step is saved into the routing its "Roteiro" box shows.
class RoteiroTab : public QWidget {
    Q_OBJECT
public:
    explicit RoteiroTab(QWidget* parent = nullptr);
    ~RoteiroTab() override;

    // The item open in the window; 0 for none or for an item not stored yet, which locks the
    // add and delete buttons. Empties both lists, hides both frames and lists the item's
    // routings.
    void setItem(qint64 idItem);
    [[nodiscard]] qint64 item() const { return m_idItem; }

    // Fills the operation and unit boxes; done by itself when the tab is first shown.
    void CARREGA_COMBOS();
    void CARREGA_LISTVIEW_ROTEIRO();
    void CARREGA_LISTVIEW_OPERACOES();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] RoteiroProducao data() const;
    void buildRoutingPart();
    void buildStepPart();
    void lockButtons();
    void showError(const QString& what, const QString& detail);

    void ListV_RoteiroProducao_Click();
    void ListV_RoteiroProducao_DblClick();
    void cmd_AdicionarRoteiro_Click();
    void cmd_SalvarRoteiro_Click();
    void cmd_FecharFrame_Click();
    void cmd_ExcluirRoteiro_Click();
    void LIMPA_TEXT_ROTEIRO();

    void lstv_Operacoes_Click();
    void lstv_Operacoes_DblClick();
    void cmd_AdicionarOperacao_Click();
    void cmd_SalvarOperacao_Click();
    void cmd_fechar_operacoes_Click();
    void cmd_ExcluirOperacao_Click();
    void LIMPA_TEXT_OPERACOES();
    void CARREGA_OPERACOES_EDITANDO();
    void closeStepFrame();

    platform::ListView* m_roteiros = nullptr;
    QPushButton* m_adicionarRoteiro = nullptr;
    QPushButton* m_excluirRoteiro = nullptr;
    QGroupBox* m_frameRoteiro = nullptr;
    QLineEdit* m_roteiroNome = nullptr;
    QLineEdit* m_roteiroObs = nullptr;

    platform::ListView* m_operacoes = nullptr;
    QPushButton* m_adicionarOperacao = nullptr;
    QPushButton* m_excluirOperacao = nullptr;
    QGroupBox* m_frameOperacao = nullptr;
    QLineEdit* m_operacaoRoteiro = nullptr;
    platform::ComboBox* m_sequencia = nullptr;
    platform::ComboBox* m_operacaoNome = nullptr;
    platform::ComboBox* m_unidade = nullptr;
    QLineEdit* m_valor = nullptr;
    QLineEdit* m_valorMin = nullptr;
    QLineEdit* m_valorMax = nullptr;
    QLineEdit* m_setup = nullptr;
    QLineEdit* m_pcHora = nullptr;
    QPlainTextEdit* m_caracteristicas = nullptr;
    QCheckBox* m_ultimaEtapa = nullptr;

    qint64 m_idItem = 0;
    qint64 m_idRoteiro = 0; // the routing last chosen
    qint64 m_idOperacao = 0; // the step last chosen
    qint64 m_roteiroEditado = 0; // the routing the routing frame writes; 0 adds one
    qint64 m_operacaoEditada = 0; // the step the step frame writes; 0 adds one
    qint64 m_roteiroDaOperacao = 0; // the routing the step frame's step belongs to
    bool m_loaded = false;
};

} // namespace items
