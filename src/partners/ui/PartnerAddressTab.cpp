#include "partners/ui/PartnerAddressTab.h"

#include "platform/widgets/ActionButton.h"
#include "partners/AddressRepository.h"
#include "partners/WebFillIn.h"

#include "common/LookupRoutinesPlaces.h"
#include "common/ui/LookupCombosPlaces.h"
#include "platform/data/DatabaseError.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"
#include "common/Session.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <type_traits>

namespace partners {

using namespace Qt::StringLiterals;

namespace {

platform::Database& db()
{
    return common::currentSession().database();
}

// A lookup step that fails is passed over: the box stays empty and the key 0.
template <typename T, typename F> T orDefault(F&& lookup)
{
    try {
        return lookup();
    } catch (const platform::DatabaseError&) {
        return T {};
    }
}

} // namespace

PartnerAddressTab::PartnerAddressTab(std::function<QString()> partnerIe, QWidget* parent)
    : QWidget(parent)
    , m_partnerIe(std::move(partnerIe))
{
    m_list = new platform::ListView;
    m_list->setObjectName(u"lstv_Enderecos"_s);
    const std::pair<const char16_t*, int> columns[]
        = { { u"ID_Endereco", 0 }, { u"ID_Entidade", 0 }, { u"Tipo do Endereço", 167 }, { u"País", 96 }, { u"UF", 40 },
              { u"Municipio", 96 }, { u"Logradouro", 200 }, { u"Nº", 47 }, { u"Bairro", 133 }, { u"Complemento", 96 }, { u"CEP", 96 } };
    for (const auto& [caption, width] : columns)
        m_list->addColumn(QString::fromUtf16(caption), width);
    m_list->setColumnHidden(0, true);
    m_list->setColumnHidden(1, true);

    m_add = platform::makeActionButton(nullptr, u"cmd_add_endereco"_s, platform::ButtonAction::Add, u"ADICIONAR"_s, platform::ButtonText::Shown);
    m_delete = platform::makeActionButton(nullptr, u"cmd_exlcuir_end"_s, platform::ButtonAction::Delete, u"EXCLUIR"_s, platform::ButtonText::Shown);

    m_frame = new QGroupBox;
    m_frame->setObjectName(u"Frame_Enderecos"_s);
    m_tipo = new platform::ComboBox;
    m_tipo->setObjectName(u"cbo_TipoEndereco"_s);
    for (const QString& tipo : { u"Principal"_s, u"Entrega"_s, u"Cobrança"_s, u"Retirada"_s })
        m_tipo->addItem(tipo, 0);
    m_tipo->setEditText(QString());
    m_pais = new platform::ComboBox;
    m_pais->setObjectName(u"cbo_Pais"_s);
    m_uf = new platform::ComboBox;
    m_uf->setObjectName(u"cbo_UF"_s);
    m_municipio = new platform::ComboBox;
    m_municipio->setObjectName(u"cbo_Municipio"_s);
    m_codigoPais = addBox(u"txt_CodigoPais"_s);
    m_codigoUf = addBox(u"txt_CodigoUF"_s);
    m_codigoMunicipio = addBox(u"txt_CodigoMunicipio"_s);
    m_cep = addBox(u"txt_CEP"_s);
    m_logradouro = addBox(u"txt_Logradouro"_s);
    m_numero = addBox(u"txt_Numero"_s);
    m_bairro = addBox(u"txt_Bairro"_s);
    m_complemento = addBox(u"txt_Complemento"_s);
    m_obs = addBox(u"txt_ObsEndereco"_s);
    m_ie = addBox(u"txt_IE_Endereco"_s);
    auto* save = platform::makeActionButton(nullptr, u"cmd_SalvarEndereco"_s, platform::ButtonAction::Confirm, u"CONFIRMAR"_s, platform::ButtonText::Shown);
    auto* back = platform::makeActionButton(nullptr, u"cmd_fechar_endereco"_s, platform::ButtonAction::Back, u"VOLTAR"_s, platform::ButtonText::Shown);

    auto* grid = new QGridLayout(m_frame);
    const std::pair<const char16_t*, QWidget*> fields[] = { { u"Tipo do Endereço", m_tipo }, { u"CEP", m_cep }, { u"País", m_pais },
        { u"Cód.País", m_codigoPais }, { u"UF", m_uf }, { u"Cód.UF", m_codigoUf }, { u"Município", m_municipio },
        { u"Cód.Municipio", m_codigoMunicipio }, { u"Logradouro", m_logradouro }, { u"Número", m_numero }, { u"Bairro", m_bairro },
        { u"Complemento", m_complemento }, { u"Observações", m_obs }, { u"I.E.", m_ie } };
    int position = 0;
    for (const auto& [label, control] : fields) {
        const int row = (position / 4) * 2;
        const int column = position % 4;
        grid->addWidget(new QLabel(QString::fromUtf16(label)), row, column);
        grid->addWidget(control, row + 1, column);
        ++position;
    }
    auto* frameButtons = new QHBoxLayout;
    frameButtons->addStretch();
    frameButtons->addWidget(back);
    frameButtons->addWidget(save);
    grid->addLayout(frameButtons, 8, 0, 1, 4);
    m_frame->hide();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_delete);
    buttons->addWidget(m_add);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    layout->addWidget(m_frame);
    setButtonsEnabled(false);

    m_cep->installEventFilter(this);
    connect(m_add, &QPushButton::clicked, this, &PartnerAddressTab::cmd_add_endereco_Click);
    connect(m_delete, &QPushButton::clicked, this, &PartnerAddressTab::cmd_exlcuir_end_Click);
    connect(save, &QPushButton::clicked, this, &PartnerAddressTab::cmd_SalvarEndereco_Click);
    connect(back, &QPushButton::clicked, this, &PartnerAddressTab::cmd_fechar_endereco_Click);
    connect(m_list, &QAbstractItemView::clicked, this, &PartnerAddressTab::lstv_Enderecos_Click);
    connect(m_list, &QAbstractItemView::doubleClicked, this, &PartnerAddressTab::lstv_Enderecos_DblClick);
    connect(m_pais, &platform::ComboBox::clicked, this, &PartnerAddressTab::cbo_Pais_Click);
    connect(m_uf, &platform::ComboBox::clicked, this, &PartnerAddressTab::cbo_UF_Click);
    connect(m_municipio, &platform::ComboBox::clicked, this, &PartnerAddressTab::cbo_Municipio_Click);
}

QLineEdit* PartnerAddressTab::addBox(const QString& objectName)
{
    auto* box = new QLineEdit;
    box->setObjectName(objectName);
    return box;
}

void PartnerAddressTab::loadReferenceLists()
{
    try {
        common::CARREGA_COMBO_PAIS(*m_pais);
        common::CARREGA_COMBO_ESTADOS(*m_uf);
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"Não foi possível carregar os países e estados."_s, error.userText());
    }
}

void PartnerAddressTab::setPartner(qint64 idEntidade)
{
    if (idEntidade != m_codEntidade) {
        m_codEntidade = idEntidade;
        m_Alterando_Endereco = false;
        m_editedAddress = 0;
        LIMPA_TEXT_END();
        m_frame->hide();
    }
    if (m_codEntidade == 0) {
        m_list->clear();
        m_COD_ENDERECO = 0;
        return;
    }
    CARREGA_LISTVIEW_ENDERECO();
}

void PartnerAddressTab::setButtonsEnabled(bool enabled)
{
    m_add->setEnabled(enabled);
    m_delete->setEnabled(enabled);
}

void PartnerAddressTab::hideFrame()
{
    m_frame->hide();
}

void PartnerAddressTab::setRegistryAddress(const QString& cep, const QString& numero, const QString& complemento)
{
    m_cepBuscaCnpj = cep;
    m_numBuscaCnpj = numero;
    m_complementoBuscaCnpj = complemento;
}

void PartnerAddressTab::LIMPA_TEXT_END()
{
    m_ID_PAIS = 0;
    m_ID_ESTADO = 0;
    m_ID_CIDADE = 0;
    for (platform::ComboBox* combo : { m_tipo, m_pais })
        combo->setEditText(QString());
    m_codigoPais->clear();
    m_uf->setEditText(QString());
    m_codigoUf->clear();
    m_municipio->setEditText(QString());
    for (QLineEdit* box : { m_codigoMunicipio, m_cep, m_logradouro, m_numero, m_bairro, m_complemento, m_obs, m_ie })
        box->clear();
}

PartnerAddress PartnerAddressTab::frameAddress() const
{
    return { m_tipo->currentText(), m_ID_PAIS, m_codigoPais->text(), m_ID_ESTADO, m_codigoUf->text(), m_ID_CIDADE,
        m_codigoMunicipio->text(), m_cep->text(), m_logradouro->text(), m_numero->text(), m_bairro->text(), m_complemento->text(),
        m_obs->text(), m_ie->text() };
}

bool PartnerAddressTab::SALVAR_ENDERECO()
{
    try {
        AddressRepository(db()).save(m_Alterando_Endereco ? m_editedAddress : 0, m_codEntidade, frameAddress(), common::AuditStamp::fromSession());
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"O endereço NÃO foi salvo."_s, error.userText());
        return false;
    }
    m_Alterando_Endereco = false;
    m_editedAddress = 0;
    return true;
}

void PartnerAddressTab::CARREGA_LISTVIEW_ENDERECO()
{
    m_list->clear();
    m_COD_ENDERECO = 0;
    AddressRepository addresses(db());
    if (!orDefault<bool>([&] { return addresses.hasMainAddress(m_codEntidade); }))
        platform::tell(u"Cadastre o Endereço Principal."_s, u"ATENÇÃO"_s, platform::MessageIcon::Exclamation);

    const auto rows = orDefault<std::vector<PartnerAddressRow>>([&] { return addresses.list(m_codEntidade); });
    QHash<qint64, QString> paises;
    QHash<qint64, QString> ufs;
    QHash<qint64, QString> cidades;
    const auto named = [](QHash<qint64, QString>& cache, qint64 id, auto lookup) {
        if (!cache.contains(id))
            cache.insert(id, orDefault<QString>([&] { return lookup(db(), id); }));
        return cache.value(id);
    };
    std::vector<platform::ListRow> listRows;
    for (const PartnerAddressRow& row : rows) {
        const PartnerAddress& a = row.address;
        listRows.push_back(platform::ListRow::of(row.id,
            { QString::number(row.id), QString::number(row.idEntidade), a.TIPO_END, named(paises, a.ID_PAIS, common::RETORNA_NOME_PAIS),
                named(ufs, a.ID_ESTADO, common::RETORNA_UF_ESTADO), named(cidades, a.ID_CIDADE, common::RETORNA_NOME_CIDADE), a.Rua,
                a.Numero, a.Bairro, a.Complemento, a.CEP }));
    }
    m_list->appendRows(std::move(listRows));
}

void PartnerAddressTab::CARREGA_ENDERECO_EDITANDO()
{
    if (m_editedAddress == 0)
        return;
    std::optional<PartnerAddress> address;
    try {
        address = AddressRepository(db()).load(m_editedAddress, m_codEntidade);
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"Não foi possível carregar o endereço."_s, error.userText());
        return;
    }
    if (!address)
        return;
    m_ID_CIDADE = address->ID_CIDADE;
    m_ID_ESTADO = address->ID_ESTADO;
    m_ID_PAIS = address->ID_PAIS;
    const auto put = [](auto* control, const QString& text) {
        if (text.isEmpty())
            return;
        if constexpr (std::is_same_v<std::remove_pointer_t<decltype(control)>, platform::ComboBox>)
            control->setEditText(text);
        else
            control->setText(text);
    };
    put(m_tipo, address->TIPO_END);
    put(m_pais, orDefault<QString>([&] { return common::RETORNA_NOME_PAIS(db(), m_ID_PAIS); }));
    put(m_codigoPais, address->Cod_Pais);
    put(m_uf, orDefault<QString>([&] { return common::RETORNA_UF_ESTADO(db(), m_ID_ESTADO); }));
    put(m_codigoUf, address->Cod_Estado);
    put(m_municipio, orDefault<QString>([&] { return common::RETORNA_NOME_CIDADE(db(), m_ID_CIDADE); }));
    put(m_codigoMunicipio, address->Cod_Cidade);
    put(m_cep, address->CEP);
    put(m_logradouro, address->Rua);
    put(m_numero, address->Numero);
    put(m_bairro, address->Bairro);
    put(m_complemento, address->Complemento);
    put(m_obs, address->OBS);
    put(m_ie, address->IE);
}

void PartnerAddressTab::EXCLUIR_ENDERECO()
{
    if (m_COD_ENDERECO == 0)
        return;
    try {
        AddressRepository(db()).softDelete(m_COD_ENDERECO, m_codEntidade, common::AuditStamp::fromSession());
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"O endereço NÃO foi excluído."_s, error.userText());
    }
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

void PartnerAddressTab::cmd_add_endereco_Click()
{
    m_Alterando_Endereco = false;
    m_editedAddress = 0;
    LIMPA_TEXT_END();
    m_ie->setText(m_partnerIe ? m_partnerIe() : QString());
    m_frame->show();
    emit partnerButtonsEnabled(false);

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

void PartnerAddressTab::cmd_SalvarEndereco_Click()
{
    if (m_tipo->currentText().isEmpty()) {
        platform::tell(u"Escolha ou preencha o Tipo de Endereço."_s, u"Atenção!"_s, platform::MessageIcon::Exclamation);
        return;
    }
    if (m_logradouro->text().isEmpty()) {
        platform::tell(u"Preencha o campo Logradouro."_s, u"Atenção!"_s, platform::MessageIcon::Exclamation);
        return;
    }
    if (!SALVAR_ENDERECO())
        return;
    LIMPA_TEXT_END();
    CARREGA_LISTVIEW_ENDERECO();
    m_frame->hide();
    emit partnerButtonsEnabled(true);
}

void PartnerAddressTab::cmd_fechar_endereco_Click()
{
    LIMPA_TEXT_END();
    m_Alterando_Endereco = false;
    m_editedAddress = 0;
    emit partnerButtonsEnabled(true);
    m_frame->hide();
}

void PartnerAddressTab::cmd_exlcuir_end_Click()
{
    if (m_COD_ENDERECO == 0)
        return;
    const auto answer = platform::askYesNo(u"Deseja realmente Excluir esse Endereço?"_s, u"EXCLUINDO"_s);
    if (answer != platform::DialogAnswer::Yes)
        return;
    EXCLUIR_ENDERECO();
    CARREGA_LISTVIEW_ENDERECO();
}

void PartnerAddressTab::lstv_Enderecos_Click()
{
    m_COD_ENDERECO = m_list->currentKey();
}

void PartnerAddressTab::lstv_Enderecos_DblClick()
{
    lstv_Enderecos_Click();
    if (m_COD_ENDERECO == 0)
        return;
    m_Alterando_Endereco = true;
    m_editedAddress = m_COD_ENDERECO;
    LIMPA_TEXT_END();
    CARREGA_ENDERECO_EDITANDO();
    if (!m_uf->currentText().isEmpty()) {
        const QString city = m_municipio->currentText();
        orDefault<bool>([&] {
            common::CARREGA_COMBO_CIDADES(*m_municipio, m_uf->currentText());
            return true;
        });
        m_municipio->setEditText(city);
    }
    m_frame->show();
}

void PartnerAddressTab::cbo_Pais_Click()
{
    const QString pais = m_pais->currentText();
    m_codigoPais->setText(orDefault<QString>([&] { return common::RETORNA_COD_PAIS_POR_NOME(db(), pais); }));
    m_ID_PAIS = orDefault<qint64>([&] { return common::RETORNA_ID_PAIS(db(), pais); });
}

void PartnerAddressTab::cbo_UF_Click()
{
    const QString uf = m_uf->currentText();
    m_codigoMunicipio->clear();
    m_codigoUf->setText(orDefault<QString>([&] { return common::RETORNA_COD_ESTADO_POR_UF(db(), uf); }));
    m_ID_ESTADO = orDefault<qint64>([&] { return common::RETORNA_ID_ESTADO(db(), uf); });
    // The city belonged to the state left behind.
    m_ID_CIDADE = 0;
    if (uf.isEmpty())
        return;
    orDefault<bool>([&] {
        common::CARREGA_COMBO_CIDADES(*m_municipio, uf);
        return true;
    });
}

void PartnerAddressTab::cbo_Municipio_Click()
{
    const QString cidade = m_municipio->currentText();
    const QString uf = m_uf->currentText();
    m_codigoMunicipio->setText(orDefault<QString>([&] { return common::RETORNA_COD_CIDADE_POR_NOME(db(), cidade, uf); }));
    m_ID_CIDADE = orDefault<qint64>([&] { return common::RETORNA_ID_CIDADE(db(), cidade, uf); });
}

void PartnerAddressTab::txt_CEP_LostFocus()
{
    const auto answer = platform::askYesNo(u"Deseja pesquisar esse CEP na Internet ?"_s, u"CEP"_s);
    if (answer != platform::DialogAnswer::Yes)
        return;
    CARREGAR_DADOS_PELO_CEP(m_cep->text());
    m_numero->setFocus();
}

bool PartnerAddressTab::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_cep && event->type() == QEvent::FocusOut) {
        // Switching to another program or opening a menu does not leave the box.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            txt_CEP_LostFocus();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace partners
