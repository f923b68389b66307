#include "registers/ui/Form_Grupo_Empresas.h"

#include "platform/widgets/ActionButton.h"
#include "platform/widgets/NulFreeText.h"
#include "registers/GrupoEmpresarialRegister.h"
#include "registers/GrupoEmpresasRegister.h"
#include "registers/ui/GeneralRegisterWidgets.h"

#include "common/ui/LookupCombosCompanies.h"
#include "platform/data/DatabaseError.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"
#include "common/Session.h"

#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace registers {

using namespace Qt::StringLiterals;

namespace {

GrupoEmpresasRegister members()
{
    return GrupoEmpresasRegister(common::currentSession().database());
}

void nothingToSelect(const QString& text)
{
    platform::tellError(text);
}

} // namespace

Form_Grupo_Empresas::Form_Grupo_Empresas(QWidget* parent)
    : QWidget(parent)
    , m_groups(new platform::ListView(this))
    , m_companies(new platform::ListView(this))
    , m_buttonBar(new QFrame(this))
    , m_panel(new QGroupBox(u"Adicionando Empresas do Grupo"_s, this))
    , m_nomeGrupo(new QLabel)
    , m_empresa(new platform::ComboBox)
{
    setObjectName(u"Form_Grupo_Empresas"_s);
    setWindowTitle(u"Empresas do Grupo"_s);

    m_groups->setObjectName(u"lstv_GrupoEmpesarial"_s);
    m_groups->addColumn(u"ID"_s, 0);
    m_groups->setColumnHidden(0, true);
    m_groups->addColumn(u"Descrição do Grupo"_s, 300);
    connect(m_groups, &QAbstractItemView::clicked, this, &Form_Grupo_Empresas::lstv_GrupoEmpesarial_Click);

    m_companies->setObjectName(u"List_EmpresasGrupo"_s);
    for (const QString& hidden : { u"ID_GRUPO_EMPRESA_EMPRESA"_s, u"ID_GRUPO"_s, u"ID_EMPRESA"_s })
        m_companies->addColumn(hidden, 0);
    for (int column = 0; column < 3; ++column)
        m_companies->setColumnHidden(column, true);
    m_companies->addColumn(u"Razão Social"_s, 400);
    m_companies->addColumn(u"CNPJ"_s, 200);
    connect(m_companies, &QAbstractItemView::clicked, this, &Form_Grupo_Empresas::List_EmpresasGrupo_Click);

    m_buttonBar->setObjectName(u"frame_Controles"_s);
    auto* bar = new QHBoxLayout(m_buttonBar);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->addStretch();
    connect(addPictureButton(m_buttonBar, u"cmd_AddEmpresaGrupo"_s, u"ADICIONAR"_s, platform::ButtonAction::Add), &QPushButton::clicked, this,
        &Form_Grupo_Empresas::cmd_AddEmpresaGrupo_Click);
    connect(addPictureButton(m_buttonBar, u"cmd_exlcuir_EmpresaGrupo"_s, u"EXCLUIR"_s, platform::ButtonAction::Delete), &QPushButton::clicked, this,
        &Form_Grupo_Empresas::cmd_exlcuir_EmpresaGrupo_Click);

    m_panel->setObjectName(u"frame_AddEmpresas"_s);
    auto* panel = new QHBoxLayout(m_panel);
    m_nomeGrupo->setObjectName(u"lbl_NomeGrupo"_s);
    panel->addWidget(m_nomeGrupo);
    panel->addWidget(new QLabel(u"Adicionar Empresa"_s));
    m_empresa->setObjectName(u"cbo_Empresa"_s);
    panel->addWidget(m_empresa, 1);
    connect(addPictureButton(m_panel, u"cmd_SalvarApontamento"_s, u"Salvar Cadastro"_s, platform::ButtonAction::Save), &QPushButton::clicked,
        this, &Form_Grupo_Empresas::cmd_SalvarApontamento_Click);
    connect(addPictureButton(m_panel, u"cmd_FecharFrame"_s, u"cancelar edição"_s, platform::ButtonAction::Cancel), &QPushButton::clicked,
        this, &Form_Grupo_Empresas::cmd_FecharFrame_Click);
    connect(m_empresa, &platform::ComboBox::clicked, this, &Form_Grupo_Empresas::cbo_Empresa_Click);
    connect(m_empresa, &platform::ComboBox::changed, this, &Form_Grupo_Empresas::cbo_Empresa_Change);
    m_panel->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_groups, 1);
    layout->addWidget(m_companies, 1);
    layout->addWidget(m_buttonBar);
    layout->addWidget(m_panel);
    // No key preview here, but its boxes keep NUL out like every other window's.
    platform::dropNulCharactersBelow(this);
}

void Form_Grupo_Empresas::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_placed)
        return;
    m_placed = true;
    placeInMainWindow(this);
    Form_Activate();
}

bool Form_Grupo_Empresas::event(QEvent* event)
{
    // Becoming the active window again reloads the groups and forgets the chosen one.
    if (event->type() == QEvent::WindowActivate && m_placed)
        Form_Activate();
    return QWidget::event(event);
}

void Form_Grupo_Empresas::showError(const QString& what, const QString& detail)
{
    platform::tellFailure(what, detail);
}

void Form_Grupo_Empresas::Form_Activate()
{
    CARREGA_LISTVIEW_GRUPOS();
    m_idGrupo = 0;
    try {
        common::CARREGA_COMBO_EMPRESAS_GRUPO(*m_empresa);
    } catch (const platform::DatabaseError& error) {
        showError(u"Não foi possível carregar as empresas."_s, error.userText());
    }
}

void Form_Grupo_Empresas::CARREGA_LISTVIEW_GRUPOS()
{
    m_groups->clear();
    try {
        std::vector<platform::ListRow> rows;
        for (const GrupoEmpresarialRow& group : GrupoEmpresarialRegister(common::currentSession().database()).list())
            rows.push_back(platform::ListRow::of(group.id, { QString::number(group.id), group.descricao }));
        m_groups->appendRows(std::move(rows));
    } catch (const platform::DatabaseError& error) {
        showError(u"Não foi possível carregar os grupos."_s, error.userText());
    }
}

void Form_Grupo_Empresas::CARREGA_LISTVIEW_EMPRESAS_GRUPO(qint64 idGrupo)
{
    m_companies->clear();
    try {
        std::vector<platform::ListRow> rows;
        for (const GrupoEmpresasRow& member : members().list(idGrupo)) {
            rows.push_back(platform::ListRow::of(member.id,
                { QString::number(member.id), QString::number(member.idGrupo), QString::number(member.idEmpresa), member.razaoSocial,
                    member.cnpj }));
        }
        m_companies->appendRows(std::move(rows));
    } catch (const platform::DatabaseError& error) {
        showError(u"Não foi possível carregar as empresas do grupo."_s, error.userText());
    }
}

void Form_Grupo_Empresas::LIMPA_TEXT_EMPRESAS()
{
    m_idEmpresa = 0;
    m_empresa->setEditText(QString());
}

QString Form_Grupo_Empresas::selectedGroupDescription() const
{
    const int row = m_groups->currentRow();
    return row < 0 ? QString() : m_groups->listModel()->text(row, 1);
}

void Form_Grupo_Empresas::lstv_GrupoEmpesarial_Click()
{
    m_idGrupo = 0;
    if (m_groups->currentRow() < 0) {
        nothingToSelect(u"Nada para Selecionar."_s);
        return;
    }
    m_idGrupo = m_groups->currentKey();
    if (m_idGrupo > 0)
        CARREGA_LISTVIEW_EMPRESAS_GRUPO(m_idGrupo);
}

void Form_Grupo_Empresas::List_EmpresasGrupo_Click()
{
    m_idGrupoEmpresa = 0;
    if (m_companies->currentRow() < 0) {
        nothingToSelect(u"Nada para selecionar."_s);
        return;
    }
    m_idGrupoEmpresa = m_companies->currentKey();
}

void Form_Grupo_Empresas::cbo_Empresa_Click(int index)
{
    m_idEmpresa = m_empresa->idAt(index);
}

void Form_Grupo_Empresas::cbo_Empresa_Change(const QString& text)
{
    if (text.isEmpty())
        m_idEmpresa = 0;
}

void Form_Grupo_Empresas::cmd_AddEmpresaGrupo_Click()
{
    if (m_idGrupo == 0)
        return;
    m_groups->setEnabled(false);
    LIMPA_TEXT_EMPRESAS();
    m_buttonBar->hide();
    m_companies->hide();
    m_panel->show();
    m_nomeGrupo->setText(u"Grupo Empresarial : "_s + selectedGroupDescription());
}

void Form_Grupo_Empresas::closePanel()
{
    m_panel->hide();
    m_companies->show();
    m_buttonBar->show();
    m_groups->setEnabled(true);
}

void Form_Grupo_Empresas::cmd_SalvarApontamento_Click()
{
    if (m_idEmpresa == 0) {
        platform::tellError(u"Selecione uma empresa."_s);
        return;
    }
    if (m_idGrupo == 0) {
        platform::tellError(u"Selecione o grupo na lista antes de adicionar a empresa."_s);
        return;
    }
    const common::Session& session = common::currentSession();
    GrupoEmpresasRegister::Addition addition {};
    try {
        addition = members().add(m_idGrupo, m_idEmpresa, { session.DATA_SERVIDOR, QTime::currentTime(), session.login.USUARIO_LOGADO });
    } catch (const platform::DatabaseError& error) {
        showError(u"A empresa não foi adicionada ao grupo."_s, error.userText());
        return;
    }
    switch (addition) {
    case GrupoEmpresasRegister::Addition::Added:
        break;
    case GrupoEmpresasRegister::Addition::AlreadyMember:
        platform::tell(u"Essa empresa já está cadastrada."_s, u"ANTEÇÃO."_s, platform::MessageIcon::Exclamation);
        return;
    case GrupoEmpresasRegister::Addition::NoGroup:
        showError(u"A empresa não foi adicionada ao grupo."_s, u"O grupo foi excluído."_s);
        return;
    case GrupoEmpresasRegister::Addition::NoCompany:
        showError(u"A empresa não foi adicionada ao grupo."_s, u"A empresa não existe mais."_s);
        return;
    }
    LIMPA_TEXT_EMPRESAS();
    CARREGA_LISTVIEW_EMPRESAS_GRUPO(m_idGrupo);
    closePanel();
}

void Form_Grupo_Empresas::cmd_FecharFrame_Click()
{
    LIMPA_TEXT_EMPRESAS();
    closePanel();
}

void Form_Grupo_Empresas::cmd_exlcuir_EmpresaGrupo_Click()
{
    if (m_idGrupoEmpresa == 0)
        return;
    const auto answer
        = platform::askYesNo(u"Deseja realmente Excluir essa Empresa do Grupo "_s + selectedGroupDescription() + u"?"_s, u"EXCLUINDO"_s);
    if (answer != platform::DialogAnswer::Yes)
        return;
    try {
        (void)members().remove(m_idGrupoEmpresa);
    } catch (const platform::DatabaseError& error) {
        showError(u"A empresa não foi retirada do grupo."_s, error.userText());
        return;
    }
    CARREGA_LISTVIEW_EMPRESAS_GRUPO(m_idGrupo);
}

} // namespace registers
