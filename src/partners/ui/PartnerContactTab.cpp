/*
 * Keeps the contacts of one partner as a list with an edit frame, leaving the loading, saving and
 * deleting to RegisterFrame. contactOptions() tells that base class the table, its key and owner
 * columns and the widget names, and the constructor adds the list columns and text boxes. After
 * that setPartner() drives the tab, validate() rules on the contact typed, and
 * partnerButtonsEnabled tells the partner window when to wait.
 */
#include "partners/ui/PartnerContactTab.h"

#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"

#include <QLineEdit>

namespace partners {

using namespace Qt::StringLiterals;

namespace {

common::RegisterFrameOptions contactOptions()
{
    common::RegisterFrameOptions o;
    o.table = u"ENTIDADE_CONTATO"_s;
    o.keyColumn = u"ID_ENTIDADE_CONTATO"_s;
    o.ownerColumn = u"ID_ENTIDADE"_s;
    o.listName = u"lstv_Contatos"_s;
    o.buttonBarName = u"frame_ControlesContatos"_s;
    o.editFrameName = u"Frame_Contato"_s;
    o.addButtonName = u"cmd_AdicionarContatos"_s;
    o.deleteButtonName = u"cmd_excluir_contato"_s;
    o.saveButtonName = u"cmd_SalvarContato"_s;
    o.backButtonName = u"cmd_fechar_contato"_s;
    o.deleteQuestion = u"Deseja realmente Excluir esse Contato?"_s;
    o.saveFailureText = u"O contato NÃO foi salvo."_s;
    o.addResetsCurrentRow = true;
    o.clearBeforeLoad = true;
    o.editColumns = 3;
    return o;
}

} // namespace

PartnerContactTab::PartnerContactTab(QWidget* parent)
    : common::RegisterFrame(contactOptions(), parent)
{
    setObjectName(u"tab_Contatos"_s);
    // Width 0 keeps the owner's identifier in the list without showing it.
    addListColumn(u"ID_Entidade"_s, 0, u"ID_ENTIDADE"_s);
    const std::pair<const char16_t*, std::pair<int, const char16_t*>> columns[] = { { u"Nome do Contato", { 233, u"Nome" } },
        { u"Telefone", { 133, u"Telefone" } }, { u"Celular", { 133, u"Celular" } }, { u"ID Rádio", { 96, u"Radio" } },
        { u"Skype", { 96, u"Skype" } }, { u"Departamento", { 133, u"Departamento" } }, { u"e-mail", { 140, u"Email" } } };
    // Each entry is caption, width and database column; caption and column can differ, as "ID
    // Rádio" is read from Radio.
    for (const auto& [caption, column] : columns)
        addListColumn(QString::fromUtf16(caption), column.first, QString::fromUtf16(column.second));

    // validate() finds this box by its object name, so the two spellings must change together.
    addTextBox(u"Nome"_s, u"txt_NomeContato"_s, u"Nome"_s);
    addTextBox(u"Departamento"_s, u"txt_DepartamentoContato"_s, u"Departamento"_s);
    addTextBox(u"Cargo"_s, u"txt_CargoContato"_s, u"Cargo"_s);
    addTextBox(u"Email"_s, u"txt_EmailContato"_s, u"E-mail"_s);
    addTextBox(u"Skype"_s, u"txt_SkypeContato"_s, u"Skype"_s);
    addTextBox(u"Telefone"_s, u"txt_TelefoenContato"_s, u"Telefone"_s);
    addTextBox(u"Celular"_s, u"txt_CelularContato"_s, u"Celular"_s);
    addTextBox(u"Radio"_s, u"txt_Nextel"_s, u"ID Rádio"_s);
    addTextBox(u"Fax"_s, u"txt_fax_contato"_s, u"Fax"_s);
    setButtonsEnabled(false);

    // Only a contact being added holds the partner's own buttons.
    connect(this, &RegisterFrame::editingChanged, this,
        [this](bool editing) { emit partnerButtonsEnabled(!(editing && mode() == Mode::Adding)); });
}

// The list is read even for an unchanged partner, so a repeated call picks up rows changed
// meanwhile.
void PartnerContactTab::setPartner(qint64 idEntidade)
{
    setOwner(idEntidade);
    loadList();
}

bool PartnerContactTab::validate()
{
    if (!findChild<QLineEdit*>(u"txt_NomeContato"_s)->text().isEmpty())
        return true;
    platform::tell(u"Preencha o campo Nome."_s, u"Atenção!"_s, platform::MessageIcon::Exclamation);
    return false;
}

} // namespace partners
