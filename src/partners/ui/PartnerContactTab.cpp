#include "partners/ui/PartnerContactTab.h"

#include "platform/widgets/ActionButton.h"
#include "partners/ContactRepository.h"

#include "platform/data/DatabaseError.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"
#include "common/Session.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace partners {

using namespace Qt::StringLiterals;

namespace {

platform::Database& db()
{
    return common::currentSession().database();
}

} // namespace

PartnerContactTab::PartnerContactTab(QWidget* parent)
    : QWidget(parent)
{
    m_list = new platform::ListView;
    m_list->setObjectName(u"lstv_Contatos"_s);
    const std::pair<const char16_t*, int> columns[] = { { u"ID_Contato ", 0 }, { u"ID_Entidade", 0 }, { u"Nome do Contato", 233 },
        { u"Telefone", 133 }, { u"Celular", 133 }, { u"ID Rádio", 96 }, { u"Skype", 96 }, { u"Departamento", 133 }, { u"e-mail", 140 } };
    for (const auto& [caption, width] : columns)
        m_list->addColumn(QString::fromUtf16(caption), width);
    m_list->setColumnHidden(0, true);
    m_list->setColumnHidden(1, true);

    m_add = platform::makeActionButton(nullptr, u"cmd_AdicionarContatos"_s, platform::ButtonAction::Add, u"ADICIONAR"_s, platform::ButtonText::Shown);
    m_delete = platform::makeActionButton(nullptr, u"cmd_excluir_contato"_s, platform::ButtonAction::Delete, u"EXCLUIR"_s, platform::ButtonText::Shown);

    m_frame = new QGroupBox;
    m_frame->setObjectName(u"Frame_Contato"_s);
    auto* grid = new QGridLayout(m_frame);
    const auto box = [&](const QString& objectName, const QString& label, int position) {
        auto* edit = new QLineEdit;
        edit->setObjectName(objectName);
        const int row = (position / 3) * 2;
        grid->addWidget(new QLabel(label), row, position % 3);
        grid->addWidget(edit, row + 1, position % 3);
        return edit;
    };
    m_nome = box(u"txt_NomeContato"_s, u"Nome"_s, 0);
    m_departamento = box(u"txt_DepartamentoContato"_s, u"Departamento"_s, 1);
    m_cargo = box(u"txt_CargoContato"_s, u"Cargo"_s, 2);
    m_email = box(u"txt_EmailContato"_s, u"E-mail"_s, 3);
    m_skype = box(u"txt_SkypeContato"_s, u"Skype"_s, 4);
    m_telefone = box(u"txt_TelefoenContato"_s, u"Telefone"_s, 5);
    m_celular = box(u"txt_CelularContato"_s, u"Celular"_s, 6);
    m_radio = box(u"txt_Nextel"_s, u"ID Rádio"_s, 7);
    m_fax = box(u"txt_fax_contato"_s, u"Fax"_s, 8);
    auto* save = platform::makeActionButton(nullptr, u"cmd_SalvarContato"_s, platform::ButtonAction::Confirm, u"CONFIRMAR"_s, platform::ButtonText::Shown);
    auto* back = platform::makeActionButton(nullptr, u"cmd_fechar_contato"_s, platform::ButtonAction::Back, u"VOLTAR"_s, platform::ButtonText::Shown);
    auto* frameButtons = new QHBoxLayout;
    frameButtons->addStretch();
    frameButtons->addWidget(back);
    frameButtons->addWidget(save);
    grid->addLayout(frameButtons, 6, 0, 1, 3);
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

    connect(m_add, &QPushButton::clicked, this, &PartnerContactTab::cmd_AdicionarContatos_Click);
    connect(m_delete, &QPushButton::clicked, this, &PartnerContactTab::cmd_excluir_contato_Click);
    connect(save, &QPushButton::clicked, this, &PartnerContactTab::cmd_SalvarContato_Click);
    connect(back, &QPushButton::clicked, this, &PartnerContactTab::cmd_fechar_contato_Click);
    connect(m_list, &QAbstractItemView::clicked, this, &PartnerContactTab::lstv_Contatos_Click);
    connect(m_list, &QAbstractItemView::doubleClicked, this, &PartnerContactTab::lstv_Contatos_DblClick);
}

void PartnerContactTab::setPartner(qint64 idEntidade)
{
    if (idEntidade != m_codEntidade) {
        m_codEntidade = idEntidade;
        m_Alterando_Contato = false;
        m_editedContact = 0;
        LIMPA_TEXT_CONTATOS();
        m_frame->hide();
    }
    if (m_codEntidade == 0) {
        m_list->clear();
        m_COD_CONTATO = 0;
        return;
    }
    CARREGA_LISTVIEW_CONTATOS();
}

void PartnerContactTab::setButtonsEnabled(bool enabled)
{
    m_add->setEnabled(enabled);
    m_delete->setEnabled(enabled);
}

void PartnerContactTab::hideFrame()
{
    m_frame->hide();
}

void PartnerContactTab::LIMPA_TEXT_CONTATOS()
{
    for (QLineEdit* box : { m_nome, m_departamento, m_cargo, m_email, m_skype, m_telefone, m_celular, m_radio, m_fax })
        box->clear();
}

PartnerContact PartnerContactTab::frameContact() const
{
    return { m_nome->text(), m_departamento->text(), m_cargo->text(), m_email->text(), m_skype->text(), m_telefone->text(),
        m_celular->text(), m_radio->text(), m_fax->text() };
}

bool PartnerContactTab::SALVAR_CONTATO()
{
    try {
        ContactRepository(db()).save(m_Alterando_Contato ? m_editedContact : 0, m_codEntidade, frameContact(), common::AuditStamp::fromSession());
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"O contato NÃO foi salvo."_s, error.userText());
        return false;
    }
    m_Alterando_Contato = false;
    m_editedContact = 0;
    return true;
}

void PartnerContactTab::CARREGA_LISTVIEW_CONTATOS()
{
    m_list->clear();
    m_COD_CONTATO = 0;
    std::vector<PartnerContactRow> rows;
    try {
        rows = ContactRepository(db()).list(m_codEntidade);
    } catch (const platform::DatabaseError&) {
        return; // the list stays empty, as a list that cannot be read does
    }
    std::vector<platform::ListRow> listRows;
    for (const PartnerContactRow& row : rows) {
        const PartnerContact& c = row.contact;
        listRows.push_back(platform::ListRow::of(row.id,
            { QString::number(row.id), QString::number(row.idEntidade), c.Nome, c.Telefone, c.Celular, c.Radio, c.Skype, c.Departamento,
                c.Email }));
    }
    m_list->appendRows(std::move(listRows));
}

void PartnerContactTab::CARREGA_CONTATO_EDITANDO()
{
    LIMPA_TEXT_CONTATOS();
    if (m_editedContact == 0)
        return;
    std::optional<PartnerContact> contact;
    try {
        contact = ContactRepository(db()).load(m_editedContact, m_codEntidade);
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"Não foi possível carregar o contato."_s, error.userText());
        return;
    }
    if (!contact)
        return;
    m_nome->setText(contact->Nome);
    m_departamento->setText(contact->Departamento);
    m_cargo->setText(contact->Cargo);
    m_email->setText(contact->Email);
    m_skype->setText(contact->Skype);
    m_telefone->setText(contact->Telefone);
    m_celular->setText(contact->Celular);
    m_radio->setText(contact->Radio);
    m_fax->setText(contact->Fax);
}

void PartnerContactTab::EXCLUIR_CONTATO()
{
    if (m_COD_CONTATO == 0)
        return;
    try {
        ContactRepository(db()).softDelete(m_COD_CONTATO, m_codEntidade, common::AuditStamp::fromSession());
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"O contato NÃO foi excluído."_s, error.userText());
    }
}

void PartnerContactTab::cmd_AdicionarContatos_Click()
{
    m_Alterando_Contato = false;
    m_editedContact = 0;
    LIMPA_TEXT_CONTATOS();
    m_frame->show();
    emit partnerButtonsEnabled(false);
}

void PartnerContactTab::cmd_SalvarContato_Click()
{
    if (m_nome->text().isEmpty()) {
        platform::tell(u"Preencha o campo Nome."_s, u"Atenção!"_s, platform::MessageIcon::Exclamation);
        return;
    }
    if (!SALVAR_CONTATO())
        return;
    LIMPA_TEXT_CONTATOS();
    CARREGA_LISTVIEW_CONTATOS();
    m_frame->hide();
    emit partnerButtonsEnabled(true);
}

void PartnerContactTab::cmd_fechar_contato_Click()
{
    LIMPA_TEXT_CONTATOS();
    m_Alterando_Contato = false;
    m_editedContact = 0;
    emit partnerButtonsEnabled(true);
    m_frame->hide();
}

void PartnerContactTab::cmd_excluir_contato_Click()
{
    if (m_COD_CONTATO == 0)
        return;
    const auto answer = platform::askYesNo(u"Deseja realmente Excluir esse Contato?"_s, u"EXCLUINDO"_s);
    if (answer != platform::DialogAnswer::Yes)
        return;
    EXCLUIR_CONTATO();
    CARREGA_LISTVIEW_CONTATOS();
}

void PartnerContactTab::lstv_Contatos_Click()
{
    m_COD_CONTATO = m_list->currentKey();
}

void PartnerContactTab::lstv_Contatos_DblClick()
{
    lstv_Contatos_Click();
    if (m_COD_CONTATO == 0)
        return;
    m_Alterando_Contato = true;
    m_editedContact = m_COD_CONTATO;
    CARREGA_CONTATO_EDITANDO();
    m_frame->show();
}

} // namespace partners
