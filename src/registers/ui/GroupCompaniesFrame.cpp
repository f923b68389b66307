/*
 * Lists the companies of the group given by owner() and adds new ones through a company box. The
 * pick is held as an id in m_idEmpresa, which the ID_EMPRESA field reads. An addition passes two
 * checks: validate() refuses a missing or repeated company, and saveRelated() refuses one whose
 * group or company has gone. The group's description is asked for through a callback whenever a
 * text needs it.
 */
#include "registers/ui/GroupCompaniesFrame.h"

#include "registers/GrupoEmpresasRegister.h"

#include "common/Session.h"
#include "common/ui/LookupCombosCompanies.h"
#include "platform/data/DatabaseError.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"

#include <QLabel>

namespace registers {

using namespace Qt::StringLiterals;

namespace {

common::RegisterFrameOptions groupCompaniesOptions()
{
    common::RegisterFrameOptions o;
    o.table = u"GRUPOS_EMPRESAS_EMPRESAS"_s;
    o.keyColumn = u"ID_GRUPO_EMPRESA"_s;
    o.ownerColumn = u"ID_GRUPO"_s;
    o.listName = u"List_EmpresasGrupo"_s;
    o.buttonBarName = u"frame_Controles"_s;
    o.editFrameName = u"frame_AddEmpresas"_s;
    o.editFrameCaption = u"Adicionando Empresas do Grupo"_s;
    o.addButtonName = u"cmd_AddEmpresaGrupo"_s;
    o.deleteButtonName = u"cmd_exlcuir_EmpresaGrupo"_s;
    o.saveButtonName = u"cmd_SalvarApontamento"_s;
    o.backButtonName = u"cmd_FecharFrame"_s;
    o.saveTooltip = u"Salvar Cadastro"_s;
    o.saveFailureText = u"A empresa não foi adicionada ao grupo."_s;
    o.emptyListClickMessage = u"Nada para selecionar."_s;
    o.addResetsCurrentRow = true;
    // Rows are not edited once added, so creation is the one event to stamp.
    o.auditColumns = common::AuditColumns::CreationOnly;
    o.hardDelete = true;
    o.editColumns = 1;
    return o;
}

// Wraps whichever handle it is given, so the session's database and the one passed to
// saveRelated() are used through the same calls.
GrupoEmpresasRegister members(platform::Database& db)
{
    return GrupoEmpresasRegister(db);
}

} // namespace

GroupCompaniesFrame::GroupCompaniesFrame(std::function<QString()> groupDescription, QWidget* parent)
    : common::RegisterFrame(groupCompaniesOptions(), parent)
    , m_groupDescription(std::move(groupDescription))
    , m_nomeGrupo(new QLabel(this))
    , m_empresa(new platform::ComboBox(this))
{
    setObjectName(u"frame_EmpresasGrupo"_s);
    // listRows() supplies five texts per row: the row's own id first, then these four in this
    // order. The two ids have width 0 and are there as data, not for reading.
    addListColumn(u"ID_GRUPO"_s, 0, u"ID_GRUPO"_s);
    addListColumn(u"ID_EMPRESA"_s, 0, u"ID_EMPRESA"_s);
    addListColumn(u"Razão Social"_s, 400, u"RazaoSocial"_s);
    addListColumn(u"CNPJ"_s, 200, u"CNPJ"_s);

    m_nomeGrupo->setObjectName(u"lbl_NomeGrupo"_s);
    addEditControl({}, m_nomeGrupo);
    m_empresa->setObjectName(u"cbo_Empresa"_s);
    addEditControl(u"Adicionar Empresa"_s, m_empresa);
    // The value is read from m_idEmpresa when the frame asks for it, not from the text in the box.
    // Loading does nothing because an existing row is never brought back for editing.
    addField({ u"ID_EMPRESA"_s, [this]() -> QVariant { return m_idEmpresa; }, [](const QVariant&) { },
        [this] { LIMPA_TEXT_EMPRESAS(); }, {} });

    // A pick sets the company; emptying the text forgets it; other typing leaves it.
    connect(m_empresa, &platform::ComboBox::clicked, this, [this](int index) { m_idEmpresa = m_empresa->idAt(index); });
    // Without this, clearing the text after a pick would leave the old id in place and validate()
    // would accept it.
    connect(m_empresa, &platform::ComboBox::changed, this, [this](const QString& text) {
        if (text.isEmpty())
            m_idEmpresa = 0;
    });
}

void GroupCompaniesFrame::loadCompanies()
{
    try {
        common::CARREGA_COMBO_EMPRESAS_GRUPO(*m_empresa);
    } catch (const platform::DatabaseError& error) {
        showError(u"Não foi possível carregar as empresas."_s, error.userText());
    }
}

void GroupCompaniesFrame::LIMPA_TEXT_EMPRESAS()
{
    // The id is zeroed directly, so it is forgotten even if the box was empty already and its text
    // does not change.
    m_idEmpresa = 0;
    m_empresa->setEditText(QString());
}

std::vector<platform::ListRow> GroupCompaniesFrame::listRows()
{
    // A database error is not caught here, unlike in loadCompanies(); it goes on to the caller.
    std::vector<platform::ListRow> rows;
    for (const GrupoEmpresasRow& member : members(common::currentSession().database()).list(owner())) {
        rows.push_back(platform::ListRow::of(member.id,
            { QString::number(member.id), QString::number(member.idGrupo), QString::number(member.idEmpresa), member.razaoSocial,
                member.cnpj }));
    }
    return rows;
}

void GroupCompaniesFrame::prepareNew()
{
    // Asked for at each new entry, so the caption follows the group chosen at that moment.
    m_nomeGrupo->setText(u"Grupo Empresarial : "_s + m_groupDescription());
}

// An id of 0 stands for no company picked, which includes a name typed without a pick. If the
// check for a repeated pair cannot be read, the entry is refused as well, since nothing is known
// about the pair.
bool GroupCompaniesFrame::validate()
{
    if (m_idEmpresa == 0) {
        platform::tellError(u"Selecione uma empresa."_s);
        return false;
    }
    bool already = false;
    try {
        already = members(common::currentSession().database()).contains(owner(), m_idEmpresa);
    } catch (const platform::DatabaseError& error) {
        showError(options().saveFailureText, error.userText());
        return false;
    }
    // The unique index on group and company refuses a pair another workstation added meanwhile.
    if (already) {
        platform::tell(u"Essa empresa já está cadastrada."_s, u"ANTEÇÃO."_s, platform::MessageIcon::Exclamation);
        return false;
    }
    return true;
}

// Looks again at the time of saving, because the group or company may have been deleted since the
// window loaded them. There is no return value to refuse with, so a missing parent is reported by
// throwing.
void GroupCompaniesFrame::saveRelated(platform::Database& db, qint64, bool)
{
    switch (members(db).missingParent(owner(), m_idEmpresa)) {
    case GrupoEmpresasRegister::Addition::NoGroup:
        throw platform::DatabaseError::usage(u"O grupo foi excluído."_s);
    case GrupoEmpresasRegister::Addition::NoCompany:
        throw platform::DatabaseError::usage(u"A empresa não existe mais."_s);
    default:
        break;
    }
}

QString GroupCompaniesFrame::deleteQuestion(qint64) const
{
    // Built when asked, because the group's name is not known when the fixed options are set up.
    return u"Deseja realmente Excluir essa Empresa do Grupo "_s + m_groupDescription() + u"?"_s;
}

} // namespace registers
