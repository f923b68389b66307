/*
 * Builds the holiday register on common::RegisterFrame: a list of dates, descriptions and scopes,
 * and an edit panel whose day and month boxes together make up one stored date. The constructor
 * ties table columns to controls through lambdas that read, fill and clear them, so a record can
 * move between row and panel. validate() turns down a day and month that form no date. A save and
 * a deletion both end in reloadCalendar(), which reads the holidays again through the session's
 * database.
 */
#include "registers/ui/Form_Feriados.h"

#include "common/NullableValues.h"
#include "registers/FeriadosCheck.h"

#include "common/Holidays.h"
#include "platform/data/DatabaseError.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/DialogService.h"
#include "common/Session.h"

#include <QLineEdit>

namespace registers {

using namespace Qt::StringLiterals;

namespace {

common::RegisterFrameOptions feriadosOptions()
{
    common::RegisterFrameOptions options;
    options.table = u"FERIADOS"_s;
    options.keyColumn = u"ID_FERIADO"_s;
    // Every row carries the year 2000, so this is the calendar order of month and day.
    options.orderBy = u"Data_Feriado"_s;
    options.listName = u"lstv_Feriados"_s;
    options.editFrameName = u"Frame_Feriado"_s;
    options.addButtonName = u"cmd_AddFormaPagamento"_s;
    options.deleteButtonName = u"cmd_excluir_registro"_s;
    options.saveButtonName = u"cmd_SalvarFormaPagamento"_s;
    options.backButtonName = u"cmd_fechar_feriados"_s;
    options.saveTooltip = u"CONFIRMAR"_s;
    options.deleteQuestion = u"Deseja realmente Excluir esse Feriado?"_s;
    options.clearOnAdd = true;
    options.addResetsCurrentRow = true;
    options.clearBeforeLoad = true;
    // While a holiday is added the list stays usable: a double-click switches to editing.
    options.lockListWhileAdding = false;
    return options;
}

} // namespace

Form_Feriados::Form_Feriados(QWidget* parent)
    : common::RegisterFrame(feriadosOptions(), parent)
{
    setObjectName(u"Form_Feriados"_s);
    setWindowTitle(u"Cadastro de Feriados"_s);
    // The year means nothing to the user, so 2000-04-21 is listed as "21/04". A null date gives an
    // empty cell.
    addListColumn(u"Data"_s, 153, [](const platform::RowReader& row) {
        return row.isNull(u"Data_Feriado"_s) ? QString() : row.date(u"Data_Feriado"_s).toString(u"dd/MM"_s);
    });
    addListColumn(u"Descrição do Feriado"_s, 294, u"Nome_Feriado"_s);
    addListColumn(u"Abrangência"_s, 235, u"Tipo_Feriado"_s);

    m_dia = addBox(u"txt_Dia"_s, u"Dia"_s);
    m_mes = addBox(u"txt_Mes"_s, u"Mês"_s);
    // Two boxes serve one column. Loading 2000-04-21 fills "21" and "04"; a null value converts to
    // an invalid QDate, whose text is empty, so both boxes go blank. Reading joins the two texts
    // again, and a pair that is no date yields a null QVariant.
    addField({ u"Data_Feriado"_s,
        [this]() -> QVariant {
            const auto date = feriadoDate(m_dia->text(), m_mes->text());
            return date ? QVariant(*date) : QVariant();
        },
        [this](const QVariant& stored) {
            const QDate date = stored.toDate();
            m_dia->setText(date.toString(u"dd"_s));
            m_mes->setText(date.toString(u"MM"_s));
        },
        [this] {
            m_dia->clear();
            m_mes->clear();
        },
        {} });
    addTextBox(u"Nome_Feriado"_s, u"txt_Descricao"_s, u"Descrição"_s);
    m_abrangencia = new platform::ComboBox;
    m_abrangencia->setObjectName(u"cbo_Abrangencia"_s);
    m_abrangencia->addItems({ u"Nacional"_s, u"Estadual"_s, u"Municipal"_s });
    // Blanks the text once the items are in, so the box does not start out on "Nacional".
    m_abrangencia->setEditText(QString());
    addEditControl(u"Abrangência"_s, m_abrangencia);
    // The scope is stored as the box's text rather than an item index, so reordering the items
    // does not change the meaning of saved rows.
    addField({ u"Tipo_Feriado"_s,
        [this]() -> QVariant { return common::textOrNull(m_abrangencia->currentText()); },
        [this](const QVariant& stored) { m_abrangencia->setEditText(stored.toString()); },
        [this] { m_abrangencia->setEditText(QString()); }, {}, m_abrangencia });
}

QLineEdit* Form_Feriados::addBox(const QString& objectName, const QString& label)
{
    auto* box = new QLineEdit;
    box->setObjectName(objectName);
    box->setAlignment(Qt::AlignCenter);
    addEditControl(label, box);
    return box;
}

bool Form_Feriados::validate()
{
    // Makes the same feriadoDate call as the date field, so the pair accepted here is the pair
    // that gets written.
    if (feriadoDate(m_dia->text(), m_mes->text()))
        return true;
    platform::tellError(u"Dia e mês não formam uma data válida (por exemplo 21/04 ou 29/02)."_s, u"ERRO"_s);
    return false;
}

void Form_Feriados::afterSave(qint64, bool)
{
    reloadCalendar();
}

void Form_Feriados::afterDelete(qint64)
{
    reloadCalendar();
}

void Form_Feriados::reloadCalendar()
{
    // The row is already saved or deleted at this point, so a database error is reported as a
    // calendar that was not refreshed, not as a failed save, and goes no further.
    try {
        common::CARREGA_FERIADOS(common::currentSession().database());
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"O calendário de feriados não foi atualizado."_s, error.userText());
    }
}

} // namespace registers
