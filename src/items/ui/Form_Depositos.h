#pragma once

#include "common/ui/RegisterFrame.h"

class QCheckBox;
class QLineEdit;

namespace items {

// "Cadastro de Depósitos": the warehouses, shared by every company (a new one records the
// company it was created in). A warehouse that still holds stock cannot be deleted.
class Form_Depositos : public common::RegisterFrame {
    Q_OBJECT
public:
    explicit Form_Depositos(QWidget* parent = nullptr);

    // "EXCLUIR": asks, then deletes unless the warehouse holds stock.
    void cmd_fechar_excluir_Click();

protected:
    bool validate() override;
    void prepareNew() override;
    void addColumns(platform::ColumnValues& values, bool inserting) override;

private:
    QLineEdit* m_nome;
    QCheckBox* m_reserva;
};

} // namespace items
