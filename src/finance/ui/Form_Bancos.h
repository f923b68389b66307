#pragma once

#include "common/ui/RegisterFrame.h"

class QLineEdit;
class QRadioButton;

namespace finance {

class BankAccountsFrame;
class BankAgreementsFrame;

// The bank register "Bancos para Movimentação Financeira": banks (BANCOS) with the search by
// name or trade name, the chosen bank's accounts and the chosen account's billing
// agreements, three stacked bands. Banks, accounts and agreements belong to no company.
// While any band's panel is open the nine list and button controls of the three bands are
// locked, so the chosen bank and account cannot change under it. A save writes the row the
// panel opened, also when an earlier attempt failed.
class Form_Bancos : public common::RegisterFrame {
    Q_OBJECT
public:
    explicit Form_Bancos(QWidget* parent = nullptr);

    void BLOQUEAR_COMANDOS();
    void DESBLOQUEAR_COMANDOS();

    [[nodiscard]] qint64 ID_Banco_Selecionado() const { return currentRowId(); }
    [[nodiscard]] qint64 ID_Conta_Selecionada() const;

    // Room for the three bands, each with its panel open.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool validate() override;
    std::vector<platform::ListRow> listRows() override;

private:
    void txt_pesquisa_Change(const QString& text);
    void bankChosen(qint64 idBanco);
    void accountChosen(qint64 idConta);
    void panelToggled(bool open);

    QLineEdit* m_pesquisa;
    QRadioButton* m_porRazaoSocial;
    QRadioButton* m_porFantasia;
    BankAccountsFrame* m_contas;
    BankAgreementsFrame* m_convenios;
    QString m_textoPesquisa;
};

} // namespace finance
