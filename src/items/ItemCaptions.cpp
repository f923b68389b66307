#include "items/ItemCaptions.h"

#include "common/NullableValues.h"
#include "platform/data/Database.h"
#include "platform/data/Dialect.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"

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

namespace {

// Caption i of the item row the editor read, as the guard names it. Deleted rows keep the
// captions too.
common::GuardedDocument captionDocument(int index, qint64 idItem, const common::LoadedRecord& loaded)
{
    common::GuardedDocument caption {u"ITEM"_s, u"ID_ITEM"_s, idItem, u"A Característica %1"_s.arg(index + 1), std::nullopt, loaded};
    caption.softDeleted = false;
    return caption;
}

// The oldest item row: the one the captions are shown from.
const QString kOldestItem = u"SELECT ID_ITEM FROM ITEM ORDER BY ID_ITEM LIMIT 1"_s;

} // namespace

LoadedCaptions loadedCaptions(platform::Database& db, qint64 idItem)
{
    LoadedCaptions loaded;
    auto row = db.selectOne(u"SELECT ID_ITEM, Label_Carac_1, Label_Carac_2, Label_Carac_3 FROM ITEM WHERE ID_ITEM = ?"_s, {idItem});
    if (!row)
        row = db.selectOne(u"SELECT ID_ITEM, Label_Carac_1, Label_Carac_2, Label_Carac_3 FROM ITEM ORDER BY ID_ITEM LIMIT 1"_s);
    if (!row)
        return loaded;
    loaded.idItem = row->int64(u"ID_ITEM"_s);
    for (int i = 0; i < 3; ++i)
        loaded.stored[i] = common::LoadedRecord::of(*row, QStringList {kColumns[i]});
    return loaded;
}

QString captionChangedMessage(int index)
{
    return captionDocument(index, 0, {}).happenedElsewhere(u"alterado"_s);
}

void SALVA_CARAC(platform::Database& db, const ItemCaptionTexts& captions, const LoadedCaptions& loaded)
{
    platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        // Writers of the captions take turns on the oldest item row.
        (void)db.selectOne(kOldestItem + db.dialect().rowLockSuffix);
        for (int i = 0; i < 3; ++i) {
            if (captions[i] == loaded.shown[i])
                continue;
            const QVariant caption = common::textOrNull(captions[i]);
            qint64 compared = 0;
            if (loaded.idItem > 0) {
                // The row the editor read must still hold what it showed; it takes the caption first.
                const common::LockedRecord row = common::requireLoadedRecord(db, captionDocument(i, loaded.idItem, loaded.stored[i]));
                (void)row.write({{kColumns[i], caption}});
                compared = loaded.idItem;
            }
            // Then every other row, live and deleted: the caption is one setting for all items.
            db.execute(u"UPDATE ITEM SET %1 = ? WHERE ID_ITEM <> ?"_s.arg(kColumns[i]), {caption, compared});
        }
        transaction.commit();
    });
}

} // namespace items
