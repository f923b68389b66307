#pragma once

#include <QWidget>

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace platform {
class ListView;
}

namespace partners {

struct PartnerContact;

// The "Contatos" tab of the partner window: the live contacts of the partner open there and
// their edit frame. Like the address tab, it forgets every contact key when another partner
// is opened and asks the window to lock its save and back buttons while a contact is being
// added.
class PartnerContactTab : public QWidget {
    Q_OBJECT
public:
    explicit PartnerContactTab(QWidget* parent = nullptr);

    void setPartner(qint64 idEntidade);
    [[nodiscard]] qint64 partner() const { return m_codEntidade; }
    void setButtonsEnabled(bool enabled);
    void hideFrame();

    void LIMPA_TEXT_CONTATOS();
    // Writes the frame; false (and the user told why) when nothing was written.
    bool SALVAR_CONTATO();
    void CARREGA_LISTVIEW_CONTATOS();
    // Empties the boxes, then shows the contact's stored values.
    void CARREGA_CONTATO_EDITANDO();
    void EXCLUIR_CONTATO();

signals:
    void partnerButtonsEnabled(bool enabled);

private:
    [[nodiscard]] PartnerContact frameContact() const;

    void cmd_AdicionarContatos_Click();
    void cmd_SalvarContato_Click();
    void cmd_fechar_contato_Click();
    void cmd_excluir_contato_Click();
    void lstv_Contatos_Click();
    void lstv_Contatos_DblClick();

    qint64 m_codEntidade = 0;
    qint64 m_COD_CONTATO = 0;   // the row picked in the list shown; 0 none
    qint64 m_editedContact = 0; // the row the frame rewrites while editing
    bool m_Alterando_Contato = false;

    platform::ListView* m_list;
    QPushButton* m_add;
    QPushButton* m_delete;
    QGroupBox* m_frame;
    QLineEdit* m_nome;
    QLineEdit* m_departamento;
    QLineEdit* m_cargo;
    QLineEdit* m_email;
    QLineEdit* m_skype;
    QLineEdit* m_telefone;
    QLineEdit* m_celular;
    QLineEdit* m_radio;
    QLineEdit* m_fax;
};

} // namespace partners
