#include "common/ui/LookupCombo.h"

#include "common/ui/ListAndComboRoutines.h"
#include "platform/data/DatabaseError.h"
#include "platform/widgets/ComboBox.h"
#include "common/Session.h"

#include <QSignalBlocker>
#include <QStringList>

#include <vector>

namespace common {

platform::Database& lookupDatabase()
{
    return common::currentSession().database();
}

qint64 lookupCompany()
{
    return common::currentSession().login.ID_EMPRESA_LOGADA;
}

void fillCombo(platform::ComboBox& combo, platform::Database& db, const LookupSpec& spec)
{
    QStringList texts;
    std::vector<qint64> ids;
    forEachItem(db, spec, [&](const QString& text, qint64 id) {
        texts.push_back(text);
        ids.push_back(id);
    });

    // Clearing tells the window that the text is now empty; the entries then go in at once,
    // without the passing selection of the first one reaching the window.
    combo.clear();
    combo.clearEditText();
    // A list of names in the reader's order is found the reader's way.
    combo.setFindsFolded(spec.foldedOrder);
    const QSignalBlocker blocker(combo);
    combo.insertItems(0, texts);
    for (int i = 0; i < texts.size(); ++i)
        combo.setItemData(i, QVariant::fromValue(ids[static_cast<size_t>(i)]));
    clearCombo(&combo);
}

void fillCombo(platform::ComboBox& combo, const LookupSpec& spec)
{
    fillCombo(combo, lookupDatabase(), spec);
}

void fillComboIgnoringErrors(platform::ComboBox& combo, const LookupSpec& spec)
{
    try {
        fillCombo(combo, spec);
    } catch (const platform::DatabaseError&) {
        combo.clear();
        combo.clearEditText();
    }
}

} // namespace common
