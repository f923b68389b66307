/*
 * Sets up the generic register frame for an item's routings by naming its table, controls and
 * columns. The overrides add what is particular to routings: a required name, a delete question
 * that quotes it, and the removal of the routing's steps.
 */
#include "items/ui/RoutingFrame.h"

#include "items/RoteiroProducao.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"

#include <QLineEdit>

namespace items {

using namespace Qt::StringLiterals;

namespace {

common::RegisterFrameOptions routingOptions()
{
    common::RegisterFrameOptions o;
    o.table = u"ITEM_ROTEIROS"_s;
    o.keyColumn = u"ID_ITEM_ROTEIRO"_s;
    o.ownerColumn = u"ID_ITEM"_s;
    o.listName = u"ListV_RoteiroProducao"_s;
    o.buttonBarName = u"frame_ControlesRoteiro"_s;
    o.editFrameName = u"frame_RoteiroProducao"_s;
    o.addButtonName = u"cmd_AdicionarRoteiro"_s;
    o.deleteButtonName = u"cmd_ExcluirRoteiro"_s;
    o.saveButtonName = u"cmd_SalvarRoteiro"_s;
    o.backButtonName = u"cmd_FecharFrame"_s;
    o.clearBeforeLoad = true;
    o.editColumns = 2;
    o.recordName = RoteiroProducao::nomeRoteiro();
    return o;
}

} // namespace

RoutingFrame::RoutingFrame(QWidget* parent)
    : common::RegisterFrame(routingOptions(), parent)
{
    addListColumn(u"Roteiro"_s, 300, u"Roteiro_Nome"_s);
    addListColumn(u"Observações"_s, 667, u"OBS"_s);
    // Kept as a member because validate reads it; the notes box has no check and is not kept.
    m_nome = addTextBox(u"Roteiro_Nome"_s, u"txt_Roteiro_Nome"_s, u"Nome do Roteiro"_s);
    addTextBox(u"OBS"_s, u"txt_Roteiro_Obs"_s, u"Observações do Roteiro"_s);
}

bool RoutingFrame::validate()
{
    // Only the name is required, so empty notes are accepted.
    if (!m_nome->text().isEmpty())
        return true;
    platform::tellError(u"Nome do Roteiro em branco. Adicione um nome para o Roteiro."_s);
    return false;
}

QString RoutingFrame::deleteQuestion(qint64 key) const
{
    // The name is taken from the loaded list, without a database read. It stays empty if no row
    // has the key, and the question is still asked.
    QString nome;
    for (int row = 0; row < list()->rowCount(); ++row) {
        if (list()->key(row) == key)
            nome = list()->listModel()->text(row, 1);
    }
    return u"Roteiro: "_s + nome + u"\r\n\r\nAtenção!! Deseja realmente Excluir esse Roteiro ?"_s;
}

// A deleted routing must not leave live steps behind: production would still offer them.
void RoutingFrame::deleteRelated(platform::Database& db, qint64 key)
{
    // Works on the database handed in, not one fetched from the session, so the steps are deleted
    // over the caller's connection.
    RoteiroProducao::excluirOperacoesDoRoteiro(db, key, common::AuditStamp::fromSession());
}

} // namespace items
