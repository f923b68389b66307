#pragma once

#include "common/LookupRoutinesFiscal.h"
#include "common/LookupRoutinesItems.h"
#include "common/LookupRoutinesPartners.h"
#include "common/RegisterChecks.h"
#include "common/Session.h"
#include "common/ui/LookupCombosItems.h"
#include "common/ui/LookupCombosPartners.h"
#include "common/ui/LookupCombosTrade.h"
#include "platform/data/Query.h"
#include "platform/text/NumberFormat.h"
#include "platform/widgets/ActionOfButton.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListRow.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/WorkedOut.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <vector>

namespace sales {

// A button of the order window whose tool tip repeats its text.
inline QPushButton* makeOrderButton(const QString& objectName, const QString& text)
{
    auto* button = new QPushButton(text);
    button->setObjectName(objectName);
    button->setToolTip(text);
    return button;
}

// The order window's button that stores the panel it sits in (CONFIRMAR), as every save is known.
inline QPushButton* makeOrderSaveButton(const QString& objectName, const QString& text)
{
    QPushButton* button = makeOrderButton(objectName, text);
    platform::tellMadeFor(button, platform::ButtonAction::Save);
    return button;
}

// A text box of the sales windows, found by its objectName.
inline QLineEdit* makeOrderBox(const QString& objectName)
{
    auto* box = new QLineEdit;
    box->setObjectName(objectName);
    return box;
}

// A control under its caption in a grid of caption/field rows (each row takes two grid rows).
inline void placeLabelled(QGridLayout* grid, QWidget* control, const QString& objectName, const QString& label, int row,
                          int column, int span = 1)
{
    control->setObjectName(objectName);
    grid->addWidget(new QLabel(label), row * 2, column, 1, span);
    grid->addWidget(control, row * 2 + 1, column, 1, span);
}

template <typename Control>
Control* addLabelled(QGridLayout* grid, const QString& objectName, const QString& label, int row, int column)
{
    auto* control = new Control;
    placeLabelled(grid, control, objectName, label, row, column);
    return control;
}

// The identifier kept beside a look-up combo: emptying its text, by the user or from code,
// sets it to 0 at once.
inline void zeroWhenEmptied(platform::ComboBox* combo, qint64& id)
{
    QObject::connect(combo, &platform::ComboBox::changed, combo, [&id](const QString& text) {
        if (text.isEmpty())
            id = 0;
    });
}

// The seller combo of an item entry: a pick takes the partner and puts its commission into
// the commission box.
inline void takeSellerOnPick(platform::ComboBox* combo, QLineEdit* commission, qint64& id)
{
    QObject::connect(combo, &platform::ComboBox::clicked, combo, [combo, commission, &id] {
        platform::Database& db = common::currentSession().database();
        id = common::RETORNA_ID_ENTIDADE(db, combo->currentText(), 0);
        commission->setText(platform::formatPlainNumber(common::RETORNA_COMISSAO_ENTIDADE(db, id)));
    });
    zeroWhenEmptied(combo, id);
}

// The unit combo of an item entry: a pick takes the unit, looked up by its bound text.
inline void takeUnitOnPick(platform::ComboBox* combo, qint64& id)
{
    QObject::connect(combo, &platform::ComboBox::clicked, combo, [combo, &id] {
        id = common::RETORNA_ID_UNIDADE(common::currentSession().database(), combo->currentText());
    });
    zeroWhenEmptied(combo, id);
}

// The NCM box of an item entry: leaving it looks the typed code up (bound) and warns when no
// NCM has it; the entry's save looks up a code typed since (platform::workOutBeforeSave).
inline void lookUpNcmOnLeave(QWidget* entry, platform::ComboBox* combo, qint64& id)
{
    auto* ncm = new platform::WorkedOut(entry, platform::WorkedOut::StaleOn::Typing, [combo, &id] {
        id = common::RETORNA_ID_NCM(common::currentSession().database(), combo->currentText(), 0);
        if (id == 0)
            platform::tell(QStringLiteral("Código do NCM não encontrado no cadastro. Verifique."), QStringLiteral("ATENÇÃO"),
                platform::MessageIcon::Exclamation);
        return true;
    });
    ncm->watch(combo);
    zeroWhenEmptied(combo, id);
}

// The two item boxes of an item entry (description and code): a pick in either runs chosen
// with the box and its look-up kind (3 DESCRI_EXT_ITEM, 1 COD_EXT_ITEM); emptying both runs
// emptied.
inline void wireItemChoice(platform::ComboBox* descricao, platform::ComboBox* codigo,
                           const std::function<void(platform::ComboBox*, int)>& chosen, const std::function<void()>& emptied)
{
    QObject::connect(descricao, &platform::ComboBox::clicked, descricao, [descricao, chosen] { chosen(descricao, 3); });
    QObject::connect(codigo, &platform::ComboBox::clicked, codigo, [codigo, chosen] { chosen(codigo, 1); });
    for (platform::ComboBox* combo : { descricao, codigo }) {
        QObject::connect(combo, &platform::ComboBox::changed, combo, [descricao, codigo, emptied] {
            if (descricao->currentText().isEmpty() && codigo->currentText().isEmpty())
                emptied();
        });
    }
}

// Fills the look-up combos of an item entry (items of the purpose given, as
// CARREGA_COMBO_ITENS takes it), none of them showing a choice yet.
inline void fillItemEntryCombos(platform::ComboBox* descricao, platform::ComboBox* codigo, platform::ComboBox* unidade,
                                platform::ComboBox* ncm, platform::ComboBox* representante, platform::ComboBox* tracker,
                                int finalidade)
{
    common::CARREGA_COMBO_UNIDADES(*unidade);
    common::CARREGA_COMBO_ITENS(*descricao, 3, finalidade);
    common::CARREGA_COMBO_ITENS(*codigo, 1, finalidade);
    common::CARREGA_COMBO_ENTIDADES(*representante, 0, 5);
    common::CARREGA_COMBO_RASTREIOS(*tracker);
    for (platform::ComboBox* combo : { descricao, codigo, unidade, ncm, representante, tracker })
        combo->setCurrentIndex(-1);
}

// The tracker combo: a pick takes the entry's tracker.
inline void takeTrackerOnPick(platform::ComboBox* combo, qint64& id)
{
    QObject::connect(combo, &platform::ComboBox::clicked, combo, [combo, &id](int index) { id = combo->idAt(index); });
    zeroWhenEmptied(combo, id);
}

// One column of the order window's lists; width 0 hides it.
struct OrderListColumn {
    QString caption;
    int width;
    Qt::Alignment alignment;
};

inline platform::ListView* makeOrderList(const QString& objectName, const std::vector<OrderListColumn>& columns)
{
    auto* list = new platform::ListView;
    list->setObjectName(objectName);
    for (const OrderListColumn& column : columns) {
        list->addColumn(column.caption, column.width, column.alignment);
        list->setColumnHidden(list->listModel()->columnCount() - 1, column.width == 0);
    }
    return list;
}

// Appends the rows of a select to the list, keyed by keyColumn, with one text builder per
// row. A read that fails part-way still shows the rows read before it, then goes up.
template <typename Texts>
void fillOrderList(platform::ListView* list, platform::Query rows, const QString& keyColumn, Texts texts)
{
    std::vector<platform::ListRow> listed;
    try {
        while (rows.next())
            listed.push_back(platform::ListRow::of(rows.int64(keyColumn), texts(rows)));
    } catch (...) {
        list->appendRows(std::move(listed));
        throw;
    }
    list->appendRows(std::move(listed));
}

} // namespace sales
