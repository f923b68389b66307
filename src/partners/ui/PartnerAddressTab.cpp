#include "partners/ui/PartnerAddressTab.h"


#include "common/ui/SessionWindowSupport.h"
#include "partners/AddressRepository.h"
#include "partners/WebFillIn.h"

#include "common/LookupRoutinesPlaces.h"
#include "common/Session.h"
#include "common/ui/ListAndComboRoutines.h"
#include "common/ui/LookupCombosPlaces.h"
#include "platform/data/DatabaseError.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/WorkedOut.h"

#include <QLineEdit>
#include <QRegularExpression>

namespace partners {

using namespace Qt::StringLiterals;

namespace {

using common::window_support::database;

// A lookup step that fails is passed over: the box stays empty and the key 0.
template <typename T, typename F> T orDefault(F&& lookup)
{
    try {
        return lookup();
    } catch (const platform::DatabaseError&) {
        return T {};
    }
}

common::RegisterFrameOptions addressOptions()
{
    common::RegisterFrameOptions o;
    o.table = u"ENTIDADE_ENDERECO"_s;
    o.keyColumn = u"ID_ENTIDADE_END"_s;
    o.ownerColumn = u"ID_ENTIDADE"_s;
    o.listName = u"lstv_Enderecos"_s;
    o.buttonBarName = u"frame_ControlesEnderecos"_s;
    o.editFrameName = u"Frame_Enderecos"_s;
    o.addButtonName = u"cmd_add_endereco"_s;
    o.deleteButtonName = u"cmd_exlcuir_end"_s;
    o.saveButtonName = u"cmd_SalvarEndereco"_s;
    o.backButtonName = u"cmd_fechar_endereco"_s;
    o.deleteQuestion = u"Deseja realmente Excluir esse Endereço?"_s;
    o.saveFailureText = u"O endereço NÃO foi salvo."_s;
    o.addResetsCurrentRow = true;
    o.clearBeforeLoad = true;
    o.editColumns = 2;
    return o;
}

// A place key chosen from its combo box; 0 writes 0, as the rows have always held. Cleared, the
// combo shows no place either, so that an address entered next never shows a place whose key
// and code it does not hold.
common::RegisterFrameField placeKeyField(const QString& column, qint64& id, platform::ComboBox* combo, std::function<void()> cleared = {})
{
    return { column, [&id]() -> QVariant { return id > 0 ? id : 0; }, [](const QVariant&) { },
        [&id, combo, cleared] {
            id = 0;
            common::clearCombo(combo);
            if (cleared)
                cleared();
        },
        {} };
}

} // namespace

PartnerAddressTab::PartnerAddressTab(std::function<QString()> partnerIe, QWidget* parent)
    : common::RegisterFrame(addressOptions(), parent)
    , m_partnerIe(std::move(partnerIe))
{
    setObjectName(u"tab_Enderecos"_s);
    addListColumn(u"ID_Entidade"_s, 0, u"ID_ENTIDADE"_s);
    addListColumn(u"Tipo do Endereço"_s, 167, u"TIPO_END"_s);
    addListColumn(u"País"_s, 96,
        [this](const platform::RowReader& row) { return cachedName(m_paises, row.int64(u"ID_PAIS"_s), common::RETORNA_NOME_PAIS); });
    addListColumn(u"UF"_s, 40,
        [this](const platform::RowReader& row) { return cachedName(m_ufs, row.int64(u"ID_ESTADO"_s), common::RETORNA_UF_ESTADO); });
    addListColumn(u"Municipio"_s, 96,
        [this](const platform::RowReader& row) { return cachedName(m_cidades, row.int64(u"ID_CIDADE"_s), common::RETORNA_NOME_CIDADE); });
    addListColumn(u"Logradouro"_s, 200, u"Rua"_s);
    addListColumn(u"Nº"_s, 47, u"Numero"_s);
    addListColumn(u"Bairro"_s, 133, u"Bairro"_s);
    addListColumn(u"Complemento"_s, 96, u"Complemento"_s);
    addListColumn(u"CEP"_s, 96, u"CEP"_s);

    m_tipo = addCombo(u"cbo_TipoEndereco"_s, u"Tipo do Endereço"_s);
    for (const QString& tipo : { u"Principal"_s, u"Entrega"_s, u"Cobrança"_s, u"Retirada"_s })
        m_tipo->addItem(tipo, 0);
    m_tipo->setEditText(QString());
    addField(common::comboTextField(u"TIPO_END"_s, m_tipo));
    m_cep = addBox(u"CEP"_s, u"txt_CEP"_s, u"CEP"_s);
    m_pais = addCombo(u"cbo_Pais"_s, u"País"_s);
    m_codigoPais = addBox(u"Cod_Pais"_s, u"txt_CodigoPais"_s, u"Cód.País"_s);
    m_uf = addCombo(u"cbo_UF"_s, u"UF"_s);
    m_codigoUf = addBox(u"Cod_Estado"_s, u"txt_CodigoUF"_s, u"Cód.UF"_s);
    m_municipio = addCombo(u"cbo_Municipio"_s, u"Município"_s);
    // The places take only their lists' entries from the start, before their lists are filled
    // (and should filling them fail): a name that is none of them is refused at the save, never
    // stored as no place. A chooser with no entry would show an arrow that opens nothing, so the
    // cities wait, disabled, for a state.
    for (platform::ComboBox* place : { m_pais, m_uf, m_municipio })
        place->setFindsFolded(true);
    m_municipio->setEnabled(false);
    m_codigoMunicipio = addBox(u"Cod_Cidade"_s, u"txt_CodigoMunicipio"_s, u"Cód.Municipio"_s);
    m_logradouro = addBox(u"Rua"_s, u"txt_Logradouro"_s, u"Logradouro"_s);
    m_numero = addBox(u"Numero"_s, u"txt_Numero"_s, u"Número"_s);
    m_bairro = addBox(u"Bairro"_s, u"txt_Bairro"_s, u"Bairro"_s);
    m_complemento = addBox(u"Complemento"_s, u"txt_Complemento"_s, u"Complemento"_s);
    addBox(u"OBS"_s, u"txt_ObsEndereco"_s, u"Observações"_s);
    m_ie = addBox(u"IE"_s, u"txt_IE_Endereco"_s, u"I.E."_s);
    addField(placeKeyField(u"ID_PAIS"_s, m_ID_PAIS, m_pais));
    addField(placeKeyField(u"ID_ESTADO"_s, m_ID_ESTADO, m_uf, [this] { offerCitiesOf({}); }));
    addField(placeKeyField(u"ID_CIDADE"_s, m_ID_CIDADE, m_municipio));
    setButtonsEnabled(false);

    // The postcode question, as the clerk leaves the box and at the save over a postcode typed
    // and not asked about yet; once for a postcode either way.
    auto* postcode = new platform::WorkedOut(m_cep, platform::WorkedOut::StaleOn::Typing, [this] { return txt_CEP_LostFocus(); });
    postcode->watch(m_cep);
    // A postcode typed again is asked about again, even the same one.
    connect(m_cep, &QLineEdit::textEdited, this, [this] { m_cepAsked.reset(); });
    connect(m_pais, &platform::ComboBox::clicked, this, &PartnerAddressTab::cbo_Pais_Click);
    connect(m_uf, &platform::ComboBox::clicked, this, &PartnerAddressTab::cbo_UF_Click);
    connect(m_municipio, &platform::ComboBox::clicked, this, &PartnerAddressTab::cbo_Municipio_Click);
    // Only an address being added holds the partner's own buttons.
    connect(this, &RegisterFrame::editingChanged, this,
        [this](bool editing) { emit partnerButtonsEnabled(!(editing && mode() == Mode::Adding)); });
}

QLineEdit* PartnerAddressTab::addBox(const QString& column, const QString& objectName, const QString& label)
{
    return addTextBox(column, objectName, label);
}

platform::ComboBox* PartnerAddressTab::addCombo(const QString& objectName, const QString& label)
{
    auto* combo = new platform::ComboBox(this);
    combo->setObjectName(objectName);
    addEditControl(label, combo);
    return combo;
}

QString PartnerAddressTab::cachedName(QHash<qint64, QString>& cache, qint64 id, QString (*lookup)(platform::Database&, qint64)) const
{
    if (!cache.contains(id))
        cache.insert(id, orDefault<QString>([&] { return lookup(database(), id); }));
    return cache.value(id);
}

void PartnerAddressTab::loadReferenceLists()
{
    try {
        common::CARREGA_COMBO_PAIS(*m_pais);
        common::CARREGA_COMBO_ESTADOS(*m_uf);
    } catch (const platform::DatabaseError& error) {
        showError(u"Não foi possível carregar os países e estados."_s, error.userText());
    }
}

void PartnerAddressTab::setPartner(qint64 idEntidade)
{
    setOwner(idEntidade);
    loadList();
}

void PartnerAddressTab::setRegistryAddress(const QString& cep, const QString& numero, const QString& complemento)
{
    m_cepBuscaCnpj = cep;
    m_numBuscaCnpj = numero;
    m_complementoBuscaCnpj = complemento;
}

std::vector<platform::ListRow> PartnerAddressTab::listRows()
{
    if (!orDefault<bool>([&] { return AddressRepository(database()).hasMainAddress(owner()); }))
        platform::tell(u"Cadastre o Endereço Principal."_s, u"ATENÇÃO"_s, platform::MessageIcon::Exclamation);
    m_paises.clear();
    m_ufs.clear();
    m_cidades.clear();
    // The rows are read to the end first: the place names are looked up with queries of their
    // own, which PostgreSQL does not run while another result is being read.
    std::vector<platform::Row> rows;
    platform::Query query = data().liveRows(options().orderBy);
    while (query.next())
        rows.push_back(query.row());
    std::vector<platform::ListRow> items;
    items.reserve(rows.size());
    for (const platform::Row& row : rows)
        items.push_back(listRow(row));
    return items;
}

bool PartnerAddressTab::validate()
{
    if (m_tipo->currentText().isEmpty()) {
        platform::tell(u"Escolha ou preencha o Tipo de Endereço."_s, u"Atenção!"_s, platform::MessageIcon::Exclamation);
        return false;
    }
    if (m_logradouro->text().isEmpty()) {
        platform::tell(u"Preencha o campo Logradouro."_s, u"Atenção!"_s, platform::MessageIcon::Exclamation);
        return false;
    }
    return true;
}

void PartnerAddressTab::addColumns(platform::ColumnValues& values, bool inserting)
{
    if (inserting)
        values.emplace_back(u"EXCLUIDO"_s, false);
}

// The place keys as stored, their names looked up, and the state's cities offered.
void PartnerAddressTab::afterLoad(const platform::RowReader& row)
{
    m_cepAsked.reset();
    m_ID_PAIS = row.int64(u"ID_PAIS"_s);
    m_ID_ESTADO = row.int64(u"ID_ESTADO"_s);
    m_ID_CIDADE = row.int64(u"ID_CIDADE"_s);
    m_pais->setEditText(orDefault<QString>([&] { return common::RETORNA_NOME_PAIS(database(), m_ID_PAIS); }));
    const QString uf = orDefault<QString>([&] { return common::RETORNA_UF_ESTADO(database(), m_ID_ESTADO); });
    const QString city = orDefault<QString>([&] { return common::RETORNA_NOME_CIDADE(database(), m_ID_CIDADE); });
    m_uf->setEditText(uf);
    offerCitiesOf(uf);
    m_municipio->setEditText(city);
}

void PartnerAddressTab::prepareNew()
{
    m_cepAsked.reset();
    m_ie->setText(m_partnerIe ? m_partnerIe() : QString());
    static const QRegularExpression number(u"^[0-9]+$"_s);
    if (!number.match(m_cepBuscaCnpj).hasMatch())
        return;
    const auto answer = platform::askYesNo(u"Deseja carregar endereço do cpnj cadastrado?"_s, u"ENDEREÇO"_s);
    if (answer != platform::DialogAnswer::Yes)
        return;
    CARREGAR_DADOS_PELO_CEP(m_cepBuscaCnpj);
    m_cep->setText(m_cepBuscaCnpj);
    m_numero->setText(m_numBuscaCnpj);
    m_complemento->setText(m_complementoBuscaCnpj);
}

void PartnerAddressTab::CARREGAR_DADOS_PELO_CEP(const QString& cep)
{
    const CepFillIn fill = CONSULTA_CEP_ENDERECO(cep);
    if (fill.outcome != CepFillIn::Outcome::Filled) {
        platform::tell(fill.message, u"ERRO."_s, platform::MessageIcon::Critical);
        return;
    }
    for (QLineEdit* box : { m_logradouro, m_numero, m_bairro, m_complemento })
        box->clear();
    m_uf->setEditText(QString());
    m_municipio->setEditText(QString());
    m_logradouro->setText(fill.logradouro);
    m_bairro->setText(fill.bairro);
    m_complemento->setText(fill.complemento);
    m_pais->setEditText(u"BRASIL"_s);
    cbo_Pais_Click();
    m_uf->setEditText(fill.uf);
    cbo_UF_Click();
    m_municipio->setEditText(fill.localidade);
    cbo_Municipio_Click();
}

void PartnerAddressTab::cbo_Pais_Click()
{
    const QString pais = m_pais->currentText();
    m_codigoPais->setText(orDefault<QString>([&] { return common::RETORNA_COD_PAIS_POR_NOME(database(), pais); }));
    m_ID_PAIS = orDefault<qint64>([&] { return common::RETORNA_ID_PAIS(database(), pais); });
}

void PartnerAddressTab::cbo_UF_Click()
{
    const QString uf = m_uf->currentText();
    m_codigoMunicipio->clear();
    m_codigoUf->setText(orDefault<QString>([&] { return common::RETORNA_COD_ESTADO_POR_UF(database(), uf); }));
    m_ID_ESTADO = orDefault<qint64>([&] { return common::RETORNA_ID_ESTADO(database(), uf); });
    // The city belonged to the state left behind.
    m_ID_CIDADE = 0;
    offerCitiesOf(uf);
}

// The cities of the state chosen, the only ones "Município" takes; with no state there is none
// to choose, and the box waits for one, so that no city is shown without the key it stands for.
void PartnerAddressTab::offerCitiesOf(const QString& uf)
{
    if (uf.isEmpty()) {
        m_municipio->clear();
        common::clearCombo(m_municipio);
    } else {
        orDefault<bool>([&] {
            common::CARREGA_COMBO_CIDADES(*m_municipio, uf);
            return true;
        });
    }
    m_municipio->setEnabled(m_municipio->count() > 0);
}

void PartnerAddressTab::cbo_Municipio_Click()
{
    const QString cidade = m_municipio->currentText();
    const QString uf = m_uf->currentText();
    m_codigoMunicipio->setText(orDefault<QString>([&] { return common::RETORNA_COD_CIDADE_POR_NOME(database(), cidade, uf); }));
    m_ID_CIDADE = orDefault<qint64>([&] { return common::RETORNA_ID_CIDADE(database(), cidade, uf); });
}

bool PartnerAddressTab::txt_CEP_LostFocus()
{
    const QString cep = m_cep->text();
    if (m_cepAsked == cep)
        return true;
    m_cepAsked = cep;
    const auto answer = platform::askYesNo(u"Deseja pesquisar esse CEP na Internet ?"_s, u"CEP"_s);
    if (answer != platform::DialogAnswer::Yes)
        return true;
    CARREGAR_DADOS_PELO_CEP(cep);
    m_numero->setFocus();
    return false;
}

} // namespace partners
