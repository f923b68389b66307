#pragma once

#include <QWidget>

#include <functional>

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace platform {
class ComboBox;
class ListView;
}

namespace partners {

struct PartnerAddress;

// The "Endereços" tab of the partner window: the live addresses of the partner open there,
// the edit frame with the country → state → city cascade, and the fill-in of an address
// from its postcode. The partner window tells it which partner is open; the tab asks the
// window to lock or free its own save and back buttons while an address is being added.
class PartnerAddressTab : public QWidget {
    Q_OBJECT
public:
    // partnerIe gives the partner's state registration, offered to a new address.
    explicit PartnerAddressTab(std::function<QString()> partnerIe, QWidget* parent = nullptr);

    // Fills the country and state lists (at the window's load).
    void loadReferenceLists();

    // The partner whose addresses are shown (0: none, the list is empty). Another partner
    // than the one shown closes the frame, empties it and forgets every address key, so
    // nothing can touch a row of the partner shown before; the same partner only
    // refreshes the list.
    void setPartner(qint64 idEntidade);
    [[nodiscard]] qint64 partner() const { return m_codEntidade; }

    // "ADICIONAR" and "EXCLUIR" are usable only while a saved partner is open.
    void setButtonsEnabled(bool enabled);
    // The partner window's "VOLTAR": the frame is hidden as it stands.
    void hideFrame();

    // The address found by the last CNPJ lookup, offered by "ADICIONAR".
    void setRegistryAddress(const QString& cep, const QString& numero, const QString& complemento);
    void clearRegistryPostcode() { m_cepBuscaCnpj.clear(); }

    void LIMPA_TEXT_END();
    // Writes the frame; false (and the user told why) when nothing was written.
    bool SALVAR_ENDERECO();
    void CARREGA_LISTVIEW_ENDERECO();
    void CARREGA_ENDERECO_EDITANDO();
    void EXCLUIR_ENDERECO();
    // Fills street, district, complement, country, state and city from the postcode
    // service; an unknown, malformed or failed answer leaves the frame as it was.
    void CARREGAR_DADOS_PELO_CEP(const QString& cep);

signals:
    // False while an address is being added: the partner's save and back buttons wait.
    void partnerButtonsEnabled(bool enabled);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* addBox(const QString& objectName);
    [[nodiscard]] PartnerAddress frameAddress() const;

    void cmd_add_endereco_Click();
    void cmd_SalvarEndereco_Click();
    void cmd_fechar_endereco_Click();
    void cmd_exlcuir_end_Click();
    void lstv_Enderecos_Click();
    void lstv_Enderecos_DblClick();
    void cbo_Pais_Click();
    void cbo_UF_Click();
    void cbo_Municipio_Click();
    void txt_CEP_LostFocus();

    std::function<QString()> m_partnerIe;
    qint64 m_codEntidade = 0;
    qint64 m_COD_ENDERECO = 0;   // the row picked in the list shown; 0 none
    qint64 m_editedAddress = 0;  // the row the frame rewrites while editing
    bool m_Alterando_Endereco = false;
    qint64 m_ID_PAIS = 0;
    qint64 m_ID_ESTADO = 0;
    qint64 m_ID_CIDADE = 0;
    QString m_cepBuscaCnpj;
    QString m_numBuscaCnpj;
    QString m_complementoBuscaCnpj;

    platform::ListView* m_list;
    QPushButton* m_add;
    QPushButton* m_delete;
    QGroupBox* m_frame;
    platform::ComboBox* m_tipo;
    platform::ComboBox* m_pais;
    QLineEdit* m_codigoPais;
    platform::ComboBox* m_uf;
    QLineEdit* m_codigoUf;
    platform::ComboBox* m_municipio;
    QLineEdit* m_codigoMunicipio;
    QLineEdit* m_cep;
    QLineEdit* m_logradouro;
    QLineEdit* m_numero;
    QLineEdit* m_bairro;
    QLineEdit* m_complemento;
    QLineEdit* m_obs;
    QLineEdit* m_ie;
};

} // namespace partners
