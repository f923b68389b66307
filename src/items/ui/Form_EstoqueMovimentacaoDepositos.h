#pragma once

#include "platform/text/Decimal.h"
#include "platform/widgets/FormBase.h"

#include <optional>
#include <set>

class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class ComboBox;
class ListView;
} // namespace platform

namespace items {

// "Movimentação Entre Depósitos": an origin warehouse on the left (a deleted one too while
// it holds goods, marked so), a live destination on the right, each listing the items it
// holds. Picking a line prepares a move towards the other side; the arrow (or a double-click
// on the line) moves the typed quantity after a confirmation, all of it or nothing.
class Form_EstoqueMovimentacaoDepositos : public platform::FormBase {
    Q_OBJECT
public:
    explicit Form_EstoqueMovimentacaoDepositos(QWidget* parent = nullptr);

    void cmd_Direita_Click();
    void cmd_Esquerda_Click();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One side of the window: its warehouse combo, its pane and what was chosen there.
    struct Side {
        platform::ComboBox* combo = nullptr;
        platform::ListView* pane = nullptr;
        QPushButton* arrow = nullptr; // the arrow that moves from this side
        qint64 idDeposito = 0;
        // The warehouse was deleted when the origin list was loaded: goods leave it, none go
        // in. The destination list offers live warehouses only.
        bool excluido = false;
        qint64 idLinha = 0;
    };

    void comboClicked(Side& side, int index);
    void comboChanged(Side& side, const QString& text);
    void fillPane(Side& side);
    void pickLine(Side& side);
    void prepareMove(Side& from);
    void move(Side& from);
    void moveQuantity(Side& from, qint64 idItem);
    // The balance row as stored (nothing when it is gone), and as the quantity box shows it.
    [[nodiscard]] std::optional<platform::Decimal> storedBalance(qint64 idLinha) const;
    [[nodiscard]] QString storedBalanceText(qint64 idLinha) const;
    [[nodiscard]] Side& other(const Side& side) { return &side == &m_origem ? m_destino : m_origem; }

    Side m_origem;
    Side m_destino;
    std::set<qint64> m_origemExcluidos; // the deleted warehouses the origin list shows
    QLabel* m_itemSelecionado;
    QLineEdit* m_quantidade;
    bool m_loaded = false;
};

} // namespace items
