#include "registers/ui/Form_GrupoEmpresarial.h"

#include "registers/GrupoEmpresarialRegister.h"
#include "registers/ui/GeneralRegisterWidgets.h"

#include "platform/data/DatabaseError.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"
#include "shell/Session.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace registers {

using namespace Qt::StringLiterals;

namespace {

GrupoEmpresarialRegister groups()
{
    return GrupoEmpresarialRegister(shell::currentSession().database());
}

} // namespace

Form_GrupoEmpresarial::Form_GrupoEmpresarial(QWidget* parent)
    : platform::FormBase(parent)
    , m_list(new platform::ListView(this))
    , m_buttonBar(new QFrame(this))
    , m_editFrame(new QFrame(this))
    , m_descricao(new QLineEdit)
{
    setObjectName(u"Form_GrupoEmpresarial"_s);
    setWindowTitle(u"Criação de Grupo Empresarial"_s);

    m_list->setObjectName(u"lstv_GrupoEmpesarial"_s);
    m_list->addColumn(u"ID"_s, 0);
    m_list->setColumnHidden(0, true);
    m_list->addColumn(u"Descrição Grupo"_s, 300);
    connect(m_list, &QAbstractItemView::clicked, this, &Form_GrupoEmpresarial::lstv_GrupoEmpesarial_Click);
    connect(m_list, &QAbstractItemView::doubleClicked, this, &Form_GrupoEmpresarial::lstv_GrupoEmpesarial_DblClick);

    m_buttonBar->setObjectName(u"frame_Controles"_s);
    auto* bar = new QHBoxLayout(m_buttonBar);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->addStretch();
    connect(addPictureButton(m_buttonBar, u"cmd_exlcuir_Grupo"_s, u"EXCLUIR"_s, QStyle::SP_TrashIcon), &QPushButton::clicked, this,
        &Form_GrupoEmpresarial::cmd_exlcuir_Grupo_Click);
    connect(addPictureButton(m_buttonBar, u"cmd_AddGrupo"_s, u"ADICIONAR"_s, QStyle::SP_FileIcon), &QPushButton::clicked, this,
        &Form_GrupoEmpresarial::cmd_AddGrupo_Click);

    m_editFrame->setObjectName(u"Frame_Grupo"_s);
    auto* edit = new QHBoxLayout(m_editFrame);
    edit->addWidget(new QLabel(u"Descrição"_s));
    m_descricao->setObjectName(u"txt_DescrGrupo"_s);
    edit->addWidget(m_descricao, 1);
    connect(addPictureButton(m_editFrame, u"cmd_SalvarGrupo"_s, u"SALVAR"_s, QStyle::SP_DialogSaveButton), &QPushButton::clicked, this,
        &Form_GrupoEmpresarial::cmd_SalvarGrupo_Click);
    connect(addPictureButton(m_editFrame, u"cmd_fechar_registro"_s, u"VOLTAR"_s, QStyle::SP_ArrowBack), &QPushButton::clicked, this,
        &Form_GrupoEmpresarial::cmd_fechar_registro_Click);
    m_editFrame->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_buttonBar);
    layout->addWidget(m_editFrame);
}

void Form_GrupoEmpresarial::showEvent(QShowEvent* event)
{
    platform::FormBase::showEvent(event);
    if (m_loaded)
        return;
    m_loaded = true;
    placeInMainWindow(this);
    CARREGA_LISTVIEW_GRUPOS();
}

void Form_GrupoEmpresarial::escapePressed()
{
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->close();
    else
        close();
}

void Form_GrupoEmpresarial::showError(const QString& what, const QString& detail)
{
    platform::dialogs().message({ .text = what + u"\n\n"_s + detail, .title = u"ERRO."_s, .icon = platform::MessageIcon::Critical });
}

void Form_GrupoEmpresarial::CARREGA_LISTVIEW_GRUPOS()
{
    m_list->clear();
    try {
        std::vector<platform::ListRow> rows;
        for (const GrupoEmpresarialRow& group : groups().list())
            rows.push_back(keyedRow(group.id, { QString::number(group.id), group.descricao }));
        m_list->appendRows(std::move(rows));
    } catch (const platform::DatabaseError& error) {
        showError(u"Não foi possível carregar os grupos."_s, error.userText());
    }
}

void Form_GrupoEmpresarial::lstv_GrupoEmpesarial_Click()
{
    m_idGrupo = m_list->currentKey();
    if (m_list->currentRow() < 0) {
        platform::dialogs().message({ .text = u"Nada para selecionar."_s, .title = u"ERRO."_s, .icon = platform::MessageIcon::Critical });
    }
}

void Form_GrupoEmpresarial::lstv_GrupoEmpesarial_DblClick()
{
    if (m_idGrupo == 0)
        return;
    m_alterando = true;
    m_descricao->clear();
    try {
        if (const auto group = groups().load(m_idGrupo))
            m_descricao->setText(group->descricao);
    } catch (const platform::DatabaseError& error) {
        showError(u"Não foi possível carregar o grupo."_s, error.userText());
        return;
    }
    openEditFrame();
}

void Form_GrupoEmpresarial::cmd_AddGrupo_Click()
{
    m_idGrupo = 0;
    m_alterando = false;
    m_descricao->clear();
    openEditFrame();
}

void Form_GrupoEmpresarial::openEditFrame()
{
    m_list->setEnabled(false);
    m_buttonBar->hide();
    m_editFrame->show();
    m_descricao->setFocus();
}

void Form_GrupoEmpresarial::closeEditFrame()
{
    m_editFrame->hide();
    m_buttonBar->show();
    m_list->setEnabled(true);
}

void Form_GrupoEmpresarial::cmd_SalvarGrupo_Click()
{
    if (m_descricao->text().isEmpty()) {
        platform::dialogs().message(
            { .text = u"Adicione uma Descrição válida."_s, .title = u"ERRO."_s, .icon = platform::MessageIcon::Critical });
        return;
    }
    const shell::Session& session = shell::currentSession();
    const GeneralRegisterStamp stamp { session.DATA_SERVIDOR, QTime::currentTime(), session.login.USUARIO_LOGADO };
    try {
        if (groups().save(m_alterando ? m_idGrupo : 0, m_descricao->text(), stamp) == 0) {
            showError(u"O grupo não foi salvo."_s, u"Ele foi excluído em outra estação."_s);
            return;
        }
    } catch (const platform::DatabaseError& error) {
        showError(u"O grupo não foi salvo."_s, error.userText());
        return;
    }
    m_alterando = false;
    m_descricao->clear();
    closeEditFrame();
    CARREGA_LISTVIEW_GRUPOS();
}

void Form_GrupoEmpresarial::cmd_fechar_registro_Click()
{
    m_descricao->clear();
    closeEditFrame();
}

void Form_GrupoEmpresarial::cmd_exlcuir_Grupo_Click()
{
    if (m_idGrupo == 0)
        return;
    const auto answer = platform::dialogs().message({ .text = u"Deseja realmente Excluir esse Grupo?"_s,
        .title = u"EXCLUINDO"_s,
        .icon = platform::MessageIcon::Question,
        .buttons = platform::MessageButtons::YesNo,
        .defaultButton = 2 });
    if (answer != platform::DialogAnswer::Yes)
        return;
    try {
        if (groups().remove(m_idGrupo) == GrupoEmpresarialRegister::Removal::HasCompanies) {
            platform::dialogs().message({ .text = u"Já existe pelo menos uma empresa cadastrada nesse Grupo. Apague todas "
                                                  u"as empresas cadastradas e tente novamente."_s,
                .title = u"ERRO."_s,
                .icon = platform::MessageIcon::Critical });
        }
    } catch (const platform::DatabaseError& error) {
        showError(u"O grupo não foi excluído."_s, error.userText());
    }
    CARREGA_LISTVIEW_GRUPOS();
}

} // namespace registers
