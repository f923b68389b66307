#pragma once

#include "common/ui/RegisterFrame.h"

class QLineEdit;

namespace production {

// The scrap reasons (MOTIVO_REFUGO) that postings name, each with an optional multi-line
// characteristic, shared by every company. The delete sets EXCLUIDO alone.
class Form_MotivoRefugo : public common::RegisterFrame {
    Q_OBJECT
public:
    explicit Form_MotivoRefugo(QWidget* parent = nullptr);

protected:
    bool validate() override;
    void prepareNew() override;

private:
    QLineEdit* m_motivo;
};

} // namespace production
