/*
 * Builds the filters, boxes and buttons that the production windows share, and ties a combo to the
 * key it stands for. The box and combo builders return a widget already named and placed in its
 * layout, with the given parent as its Qt owner, so callers keep the pointer but do not delete it.
 * followKey and clearedKeyCombo complement each other on one key: the first sets it on a pick, the
 * second zeroes it when the frame clears its fields.
 */
#include "production/ui/ProductionWidgets.h"

#include "common/LookupKinds.h"
#include "common/Session.h"
#include "common/ui/AttemptStep.h"
#include "common/ui/ListAndComboRoutines.h"
#include "common/ui/LookupCombosItems.h"
#include "platform/data/RowReader.h"
#include "platform/text/NumberFormat.h"
#include "platform/widgets/ActionButton.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/PanelLeaving.h"
#include "platform/widgets/ListModel.h"
#include "platform/widgets/ListView.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace production {

using namespace Qt::StringLiterals;

platform::Database& database()
{
    return common::currentSession().database();
}

void addListColumns(platform::ListView* list, std::initializer_list<ListColumn> columns)
{
    for (const ListColumn& column : columns) {
        list->addColumn(column.caption, column.width, column.alignment);
        // The column just added is the last one, so with three columns its index is 2.
        list->setColumnHidden(list->listModel()->columnCount() - 1, column.width == 0);
    }
}

QString quantityText(const platform::RowReader& row, const QString& column)
{
    return platform::formatPlainNumber(row.decimal(column));
}

platform::ComboBox* addProductFilter(QWidget* parent, QHBoxLayout* row)
{
    using common::kDescricaoExterna;
    using common::kSemFinalidade;
    row->addWidget(new QLabel(u"Produto"_s, parent));
    auto* combo = new platform::ComboBox(parent);
    combo->setObjectName(u"cbo_Produto"_s);
    combo->setMinimumWidth(300);
    // It only chooses what the list shows: no work of a save.
    platform::holdsNoWork(combo);
    row->addWidget(combo);
    // A failed load is told and leaves the combo without its items; the caller gets a valid
    // pointer either way.
    common::attempt(u"Não foi possível carregar os produtos."_s,
        [&] { common::CARREGA_COMBO_ITENS(*combo, kDescricaoExterna, kSemFinalidade); });
    combo->setCurrentIndex(-1);
    return combo;
}

QLineEdit* addBox(QWidget* parent, QFormLayout* form, const QString& name, const QString& label)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    form->addRow(label, box);
    return box;
}

platform::ComboBox* addCombo(QWidget* parent, QFormLayout* form, const QString& name, const QString& label)
{
    auto* combo = new platform::ComboBox(parent);
    combo->setObjectName(name);
    form->addRow(label, combo);
    return combo;
}

QPlainTextEdit* addNotesBox(QWidget* parent, QVBoxLayout* layout, const QString& name)
{
    // Created without a parent: addLayout below makes it a child of the given layout, which then
    // owns it.
    auto* form = new QFormLayout;
    auto* notes = new QPlainTextEdit(parent);
    notes->setObjectName(name);
    notes->setMaximumHeight(64);
    form->addRow(u"Observações"_s, notes);
    layout->addLayout(form);
    return notes;
}

// The key is held by reference and written long after this call returns, so it must live as long
// as context, whose destruction ends both connections. A member of the context object fits this.
void followKey(
    platform::ComboBox* combo, qint64& key, QObject* context, const QString& failure, std::function<qint64(const QString&)> lookup)
{
    QObject::connect(combo, &platform::ComboBox::clicked, context, [combo, &key, failure, lookup = std::move(lookup)] {
        // Zeroed before the lookup, so a failure leaves no key instead of the previous one: with 7
        // held, a lookup that throws ends at 0.
        key = 0;
        common::attempt(failure, [&] { key = lookup(combo->currentText()); });
    });
    QObject::connect(combo, &platform::ComboBox::changed, context, [&key](const QString& text) {
        if (text.isEmpty())
            key = 0;
    });
}

common::RegisterFrameField clearedBox(const QString& column, QLineEdit* box)
{
    // The function that takes a value does nothing; only the clearing one has an effect.
    return { column, {}, [](const QVariant&) { }, [box] { box->clear(); }, {}, nullptr };
}

common::RegisterFrameField clearedKeyCombo(const QString& column, platform::ComboBox* combo, qint64& key)
{
    return { column, {}, [](const QVariant&) { },
        [combo, &key] {
            common::clearCombo(combo);
            // Zeroed directly, so the result does not hang on whether clearing the combo sends a
            // signal.
            key = 0;
        },
        {}, nullptr };
}

void addFrameButtons(QWidget* parent, QVBoxLayout* layout, const QString& confirmName, platform::ButtonAction confirmAction,
    const QString& confirmTooltip, const QString& cancelName)
{
    auto* buttons = new QHBoxLayout;
    // The stretch takes the free width first and so pushes both buttons to the right.
    buttons->addStretch();
    buttons->addWidget(platform::makeActionButton(parent, confirmName, confirmAction, confirmTooltip));
    buttons->addWidget(platform::makeActionButton(parent, cancelName, platform::ButtonAction::Cancel, u"cancelar edição"_s));
    layout->addLayout(buttons);
}

} // namespace production
