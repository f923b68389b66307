#pragma once

#include "common/ui/RegisterFrame.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace registers {

// "Cadastro de Usuários": the users and their rights. A password is typed only to set a new
// one: no password is ever loaded or shown, and an empty box on edit keeps the stored one.
// A new user gets a pair with every live company, enabled for the logged company.
class form_Usuarios : public common::RegisterFrame {
    Q_OBJECT
public:
    explicit form_Usuarios(QWidget* parent = nullptr);

public slots:
    // "ADICIONAR"; also run by the main window's first-access offer.
    void cmd_Add_Click();

protected:
    void prepareNew() override;
    void addColumns(platform::ColumnValues& values, bool inserting) override;
    void saveRelated(platform::Database& db, qint64 key, bool inserted) override;
    void afterLoad(const platform::RowReader& row) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void chk_Aprovacao_Cotacao_Click(bool checked);
    void showLimit(bool visible);

    QLineEdit* m_txtSenha;
    QCheckBox* m_chkAprovacao;
    QLabel* m_lblValorAprovado;
    QString m_limitText;
};

} // namespace registers
