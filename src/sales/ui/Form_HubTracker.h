#pragma once

#include "platform/widgets/FormBase.h"

class QLineEdit;

namespace platform {
class ListView;
}

namespace sales {

// "Hub Tracker": a read-only overview of the live tracker ids, their total and the newest
// of them. The total and the proposed limit are refreshed each time the window becomes the
// active child again; the list only when it opens and by "ATUALIZAR".
class Form_HubTracker : public platform::FormBase {
    Q_OBJECT
public:
    explicit Form_HubTracker(QWidget* parent = nullptr);

    void Form_Activate();
    void CARREGA_LISTVIEW_RASTREIO();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* m_txtTotal = nullptr;
    QLineEdit* m_txtQtdeListV = nullptr;
    platform::ListView* m_lstvRastreio = nullptr;
    bool m_placed = false;
};

} // namespace sales
