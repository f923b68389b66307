#pragma once

#include "common/DocumentGuard.h"
#include "platform/data/Database.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <functional>

namespace testing_support {

// One window that loads a record and saves it back, as two workstations use it: what the
// window loads, its save with what it loaded (the first workstation and the second type
// different boxes), and the stored columns both saves write, as text. Loaded is what the
// window loaded or showed (a LoadedRecord, or a write's own record of what it showed).
template <typename Scene, typename Loaded = common::LoadedRecord> struct SavedBackEditor {
    const char* name;
    QString message; // the later save's refusal
    std::function<Loaded(platform::Database& db, const Scene& scene)> load;
    std::function<QString(platform::Database& db, const Scene& scene, const Loaded& loaded, bool first)> save;
    std::function<QString(platform::Database& db, const Scene& scene)> stored;
};

// B opens the record; A, on the other connection, opens it too and saves: stored. B's save
// with what B loaded is refused with the editor's message and A's columns stay as A stored
// them; B's window, reloaded, then stores B's edit.
template <typename Scene, typename Loaded>
void expectTheLaterSaveRefused(platform::Database& mine, platform::Database& other, const SavedBackEditor<Scene, Loaded>& editor,
                               const Scene& scene)
{
    SCOPED_TRACE(editor.name);
    const Loaded loadedB = editor.load(mine, scene);
    if constexpr (requires { loadedB.empty(); }) {
        ASSERT_FALSE(loadedB.empty());
    }
    ASSERT_EQ(editor.save(other, scene, editor.load(other, scene), true), QString());
    const QString afterA = editor.stored(mine, scene);

    EXPECT_EQ(editor.save(mine, scene, loadedB, false), editor.message);
    EXPECT_EQ(editor.stored(mine, scene), afterA);

    EXPECT_EQ(editor.save(mine, scene, editor.load(mine, scene), false), QString());
    EXPECT_NE(editor.stored(mine, scene), afterA);
}

// The named columns of the table's row as stored, "NAME=value; …": what the saves wrote.
inline QString storedColumns(platform::Database& db, const QString& table, const QString& key, qint64 id, const QStringList& names)
{
    const auto row = db.selectOne(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(table, key), { id });
    QStringList texts;
    for (const QString& name : names)
        texts << name + QStringLiteral("=") + row->text(name);
    return texts.join(QStringLiteral("; "));
}

// The refusal message of a write that throws E (its what()), empty when it stored.
template <typename E, typename Write> QString refusalOf(Write&& write)
{
    try {
        write();
    } catch (const E& refused) {
        return QString::fromUtf8(refused.what());
    }
    return {};
}

} // namespace testing_support
