/*
 * Configures a register window over the MOTIVO_REFUGO table: motivoOptions names the table, key,
 * order and controls for the base class, and the constructor adds one list column and the two
 * fields of the edit area. What is left to this class is the check of the required reason text and
 * the focus for a new record.
 */
#include "production/ui/Form_MotivoRefugo.h"

#include "platform/widgets/DialogService.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace production {

using namespace Qt::StringLiterals;

namespace {

common::RegisterFrameOptions motivoOptions()
{
    common::RegisterFrameOptions o;
    o.table = u"MOTIVO_REFUGO"_s;
    o.keyColumn = u"ID_MOTIVO_REFUGO"_s;
    o.orderBy = u"Motivo_Refugo"_s;
    o.listName = u"lstv_MotivoRefugo"_s;
    o.editFrameName = u"Frame_MoitivoRefugo"_s;
    o.addButtonName = u"cmd_Add_Motivo_Refugo"_s;
    o.deleteButtonName = u"cmd_EXCLUIR"_s;
    o.saveButtonName = u"cmd_Salvar"_s;
    o.backButtonName = u"cmd_fechar_registro"_s;
    o.deleteQuestion = u"Deseja realmente Excluir esse Motivo do Refugo?"_s;
    // Form_Operacoes leaves this option alone and its delete also stamps the last change; here the
    // delete must write EXCLUIDO and nothing else.
    o.deleteStampsChange = false;
    o.clearBeforeLoad = true;
    o.editColumns = 1;
    return o;
}

} // namespace

Form_MotivoRefugo::Form_MotivoRefugo(QWidget* parent)
    : common::RegisterFrame(motivoOptions(), parent)
{
    setObjectName(u"Form_MotivoRefugo"_s);
    setWindowTitle(u"Motivo de Perda / Refugo"_s);
    addListColumn(u"Descrição do Motivo de perda / refugo"_s, 420, u"Motivo_Refugo"_s);
    m_motivo = addTextBox(u"Motivo_Refugo"_s, u"txt_MotivoRefugo"_s, u"Motivo do Refugo"_s, 100);
    auto* caracteristica = new QPlainTextEdit;
    caracteristica->setObjectName(u"txt_carac_refugo"_s);
    caracteristica->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    caracteristica->setMinimumHeight(80);
    // The multi-line control takes two calls: this one puts it in the edit area under its caption,
    // and addField below ties its text to the column Carac_Motivo_Refugo.
    addEditControl(u"Característica do Motivo do Refugo"_s, caracteristica);
    addField(common::plainTextField(u"Carac_Motivo_Refugo"_s, caracteristica));
}

bool Form_MotivoRefugo::validate()
{
    // Blanks are a reason: only an empty box is refused; the characteristic is optional.
    if (!m_motivo->text().isEmpty())
        return true;
    platform::tellError(u"Digite um Motivo de Refugo"_s, u"ERRO"_s);
    return false;
}

void Form_MotivoRefugo::prepareNew()
{
    m_motivo->setFocus();
}

} // namespace production
