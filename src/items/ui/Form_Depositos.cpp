/*
 * Presents the register of warehouses as a list with an edit frame, built on RegisterFrame, which
 * gets its table, key column and widget names from depositoOptions. The constructor adds the list
 * columns and edit controls, then takes the delete button over from the base class. The overrides
 * supply what is particular to warehouses: the name that must be filled in, the focus for a new
 * record and the company stored on insert. A deletion runs from the question through
 * EXCLUIR_DEPOSITO to a reload of the list.
 */
#include "items/ui/Form_Depositos.h"

#include "common/LookupRoutinesItems.h"
#include "common/DocumentGuard.h"
#include "items/DepositoExclusao.h"
#include "platform/data/DatabaseError.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"
#include "common/Session.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace items {

using namespace Qt::StringLiterals;

namespace {

common::RegisterFrameOptions depositoOptions()
{
    common::RegisterFrameOptions o;
    o.table = u"ESTOQUE_DEPOSITOS"_s;
    o.keyColumn = u"ID_ESTOQUE_DEPOSITO"_s;
    o.orderBy = u"Nome_Deposito"_s;
    o.listName = u"lstv_Depositos"_s;
    o.buttonBarName = u"frame_Controles"_s;
    o.editFrameName = u"Frame_Depositos"_s;
    o.addButtonName = u"cmd_AddDeposito"_s;
    // The constructor finds this button by the same name to replace its click handler, so the two
    // strings have to change together.
    o.deleteButtonName = u"cmd_fechar_excluir"_s;
    o.saveButtonName = u"cmd_SalvarDeposito"_s;
    o.backButtonName = u"cmd_fechar_registro"_s;
    // "ADICIONAR" forgets the chosen warehouse, so a later "EXCLUIR" does nothing.
    o.clearResetsCurrentRow = true;
    return o;
}

} // namespace

Form_Depositos::Form_Depositos(QWidget* parent)
    : common::RegisterFrame(depositoOptions(), parent)
{
    setObjectName(u"Form_Depositos"_s);
    setWindowTitle(u"Cadastro de Depósitos"_s);

    addListColumn(u"Depósito"_s, 267, u"Nome_Deposito"_s);
    addListColumn(u"Localização"_s, 167, u"Localizacao"_s);
    addListColumn(u"Reserva"_s, 96, [](const platform::RowReader& row) { return row.flag(u"Reserva_Estoque"_s) ? u"SIM"_s : u"NÃO"_s; });

    m_nome = addTextBox(u"Nome_Deposito"_s, u"txt_DescricaoDeposito"_s, u"Descrição do Depósito"_s);
    addTextBox(u"Localizacao"_s, u"txt_localizacaoFisica"_s, u"Localização Física"_s);
    m_reserva = new QCheckBox(u"Este Depósito fará reserva de Estoque?"_s);
    m_reserva->setObjectName(u"Chk_ReservaEstoque"_s);
    addEditControl({}, m_reserva);
    addField(common::checkField(u"Reserva_Estoque"_s, m_reserva));

    // The delete asks with the warehouse's name and checks its stock first.
    auto* excluir = findChild<QPushButton*>(u"cmd_fechar_excluir"_s);
    // If this connection stayed, one click would run the base class's remove as well as the
    // handler connected below.
    disconnect(excluir, &QPushButton::clicked, this, &common::RegisterFrame::remove);
    connect(excluir, &QPushButton::clicked, this, &Form_Depositos::cmd_fechar_excluir_Click);
}

bool Form_Depositos::validate()
{
    if (!m_nome->text().isEmpty())
        return true;
    platform::tellError(u"Adicione um Nome Válido para o Estoque"_s);
    return false;
}

void Form_Depositos::prepareNew()
{
    m_nome->setFocus();
}

void Form_Depositos::addColumns(platform::ColumnValues& values, bool inserting)
{
    // An edit leaves the column out, so a warehouse created under company 1 keeps that company
    // when a user logged in to company 2 renames it.
    if (inserting)
        values.emplace_back(u"ID_EMPRESA"_s, common::currentSession().login.ID_EMPRESA_LOGADA);
}

void Form_Depositos::cmd_fechar_excluir_Click()
{
    // Read once, so the name in the question and the row passed to the deletion belong to the same
    // warehouse.
    const qint64 id = currentRowId();
    if (mode() != Mode::Browsing || id == 0)
        return;
    common::Session& session = common::currentSession();
    try {
        const QString nome = common::RETORNA_NOME_DEPOSITO(session.database(), id);
        const auto answer
            = platform::askYesNo(u"Depósito: "_s + nome + u"\r\n\r\nAtenção!! Deseja realmente Excluir esse Depósito ?"_s, u"EXCLUINDO"_s);
        if (answer != platform::DialogAnswer::Yes)
            return;
        // Whether stock remains is learned from this call's result, after the user has said yes.
        // TemSaldo returns early and leaves the fields and the list as they were.
        const DepositoExclusao result = EXCLUIR_DEPOSITO(session.database(), id, common::AuditStamp::fromSession());
        if (result == DepositoExclusao::TemSaldo) {
            platform::tell(u"O Estoque Selecionado possui movimentos.\r\n\r\n"
                                                  u"Remova todos os movimentos e tente novamente."_s, u"ATENÇÃO."_s, platform::MessageIcon::Exclamation);
            return;
        }
    } catch (const common::DocumentRefused& refused) {
        platform::tell(refused.message(), u"ATENÇÃO."_s, platform::MessageIcon::Exclamation);
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"O Depósito não foi excluído."_s, error.userText());
        return;
    }
    // A refused document also arrives here, since its handler only shows the message, so the list
    // is read again in that case too; a database error returns before this point.
    clearFields();
    loadList();
}

} // namespace items
