#pragma once

#include "common/ui/RegisterFrame.h"

class QLineEdit;

namespace items {

// The routings of the item open in the item window (ITEM_ROTEIROS), a child register of the
// item. Deleting a routing deletes its steps with it.
class RoutingFrame : public common::RegisterFrame {
    Q_OBJECT
public:
    explicit RoutingFrame(QWidget* parent = nullptr);

protected:
    bool validate() override;
    QString deleteQuestion(qint64 key) const override;
    void deleteRelated(platform::Database& db, qint64 key) override;

private:
    QLineEdit* m_nome;
};

} // namespace items
