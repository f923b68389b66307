#pragma once

#include "platform/widgets/FormBase.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace platform {
class ComboBox;
class ListView;
}

namespace production {

class PostingFrame;
struct PostingOutcome;

// "Ordens de Produção": the manufacturing orders by product, due dates and closed state, the
// postings of the order last clicked (PostingFrame), the delete that hands the order's planning
// lines back, and the four shop documents of the selected order. Each write is one call of the
// order and posting routines; the closing question is asked after the posting's commit.
class Form_OF : public platform::FormBase {
    Q_OBJECT
public:
    explicit Form_OF(QWidget* parent = nullptr);

    void CARREGA_LISTVIEW_ORDEM_PROD();

    [[nodiscard]] qint64 idOpEditando() const { return m_idOpEditando; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildOrderArea();
    QWidget* buildPostingArea();
    void connectHandlers();

    void LstV_OP_Click();
    void LstV_OP_DblClick();
    void cmd_EXCLUIR_Click();
    void print(const QString& key);
    void setPostingMode(bool posting);
    // CALCULAR_TOTAL_PRODUZIDO's question, then the order list refilled and the order found
    // again, as after every posting save and delete.
    void afterPosting(qint64 idOp, const PostingOutcome& outcome);

    platform::ComboBox* m_cboProduto = nullptr;
    QLineEdit* m_txtDataInicial = nullptr;
    QLineEdit* m_txtDataFinal = nullptr;
    QCheckBox* m_chkMostrarEncerrados = nullptr;
    platform::ListView* m_lstOp = nullptr;
    PostingFrame* m_frame = nullptr;

    qint64 m_idProdutoFiltro = 0;
    qint64 m_idOpEditando = 0;
    bool m_placed = false;
};

} // namespace production
