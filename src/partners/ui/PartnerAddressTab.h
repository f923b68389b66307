#pragma once

#include "common/ui/RegisterFrame.h"

#include <QHash>

#include <optional>

#include <functional>

namespace platform {
class ComboBox;
}

namespace partners {

// The "Endereços" tab of the partner window: a child register of the partner open there,
// with the country → state → city cascade and the fill-in of an address from its postcode.
// A save writes the address that was opened into that partner; another partner closes the
// edit frame unsaved and forgets the chosen address. While an address is being added the
// partner window's own save and back buttons wait.
class PartnerAddressTab : public common::RegisterFrame {
    Q_OBJECT
public:
    // partnerIe gives the partner's state registration, offered to a new address.
    explicit PartnerAddressTab(std::function<QString()> partnerIe, QWidget* parent = nullptr);

    // Fills the country and state lists (at the window's load).
    void loadReferenceLists();

    // The partner whose addresses are shown (0: none); the same partner only refreshes.
    void setPartner(qint64 idEntidade);
    [[nodiscard]] qint64 partner() const { return owner(); }
    // The partner window's "VOLTAR": the edit frame closes without saving.
    void hideFrame() { back(); }

    // The address found by the last CNPJ lookup, offered by "ADICIONAR".
    void setRegistryAddress(const QString& cep, const QString& numero, const QString& complemento);
    void clearRegistryPostcode() { m_cepBuscaCnpj.clear(); }

    // Fills street, district, complement, country, state and city from the postcode
    // service; an unknown, malformed or failed answer leaves the frame as it was.
    void CARREGAR_DADOS_PELO_CEP(const QString& cep);

signals:
    // False while an address is being added: the partner's save and back buttons wait.
    void partnerButtonsEnabled(bool enabled);

protected:
    bool validate() override;
    void prepareNew() override;
    void addColumns(platform::ColumnValues& values, bool inserting) override;
    void afterLoad(const platform::RowReader& row) override;
    std::vector<platform::ListRow> listRows() override;

private:
    QLineEdit* addBox(const QString& column, const QString& objectName, const QString& label);
    platform::ComboBox* addCombo(const QString& objectName, const QString& label);
    // A reference name for the list, read once per list fill.
    QString cachedName(QHash<qint64, QString>& cache, qint64 id, QString (*lookup)(platform::Database&, qint64)) const;

    void cbo_Pais_Click();
    void cbo_UF_Click();
    void cbo_Municipio_Click();
    void offerCitiesOf(const QString& uf);
    // "Deseja pesquisar esse CEP na Internet ?", once for a postcode of the address open (an
    // empty one too); false when the answer filled the address in: a save then stops there.
    bool txt_CEP_LostFocus();

    std::function<QString()> m_partnerIe;
    qint64 m_ID_PAIS = 0;
    qint64 m_ID_ESTADO = 0;
    qint64 m_ID_CIDADE = 0;
    std::optional<QString> m_cepAsked;
    QString m_cepBuscaCnpj;
    QString m_numBuscaCnpj;
    QString m_complementoBuscaCnpj;
    mutable QHash<qint64, QString> m_paises;
    mutable QHash<qint64, QString> m_ufs;
    mutable QHash<qint64, QString> m_cidades;

    platform::ComboBox* m_tipo;
    platform::ComboBox* m_pais;
    platform::ComboBox* m_uf;
    platform::ComboBox* m_municipio;
    QLineEdit* m_codigoPais;
    QLineEdit* m_codigoUf;
    QLineEdit* m_codigoMunicipio;
    QLineEdit* m_cep;
    QLineEdit* m_logradouro;
    QLineEdit* m_numero;
    QLineEdit* m_bairro;
    QLineEdit* m_complemento;
    QLineEdit* m_ie;
};

} // namespace partners
