#include "items/ItemCaptions.h"

#include "common/NullableValues.h"
#include "platform/data/Database.h"

namespace items {

using namespace Qt::StringLiterals;

namespace {

const QString kColumns[3] = {u"Label_Carac_1"_s, u"Label_Carac_2"_s, u"Label_Carac_3"_s};

} // namespace

ItemCaptionTexts shownCaptions(platform::Database& db)
{
    ItemCaptionTexts shown;
    const auto row = db.selectOne(u"SELECT Label_Carac_1, Label_Carac_2, Label_Carac_3 FROM ITEM ORDER BY ID_ITEM LIMIT 1"_s);
    for (int i = 0; i < 3; ++i) {
        const QString stored = row ? row->text(kColumns[i]) : QString();
        shown[i] = stored.isEmpty() ? u"Caracaterística %1"_s.arg(i + 1) : stored;
    }
    return shown;
}

std::array<std::optional<QString>, 3> storedCaptions(platform::Database& db, qint64 idItem)
{
    std::array<std::optional<QString>, 3> stored;
    const auto row = db.selectOne(u"SELECT Label_Carac_1, Label_Carac_2, Label_Carac_3 FROM ITEM WHERE ID_ITEM = ?"_s, {idItem});
    if (!row)
        return stored;
    for (int i = 0; i < 3; ++i) {
        if (!row->isNull(kColumns[i]))
            stored[i] = row->text(kColumns[i]);
    }
    return stored;
}

void SALVA_CARAC(platform::Database& db, const ItemCaptionTexts& captions)
{
    QVariantList params;
    for (const QString& caption : captions)
        params << common::textOrNull(caption);
    // One statement: every row gets the captions, or none does.
    db.execute(u"UPDATE ITEM SET Label_Carac_1 = ?, Label_Carac_2 = ?, Label_Carac_3 = ?"_s, params);
}

} // namespace items
