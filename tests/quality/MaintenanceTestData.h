#pragma once

#include "common/AuditStamp.h"
#include "platform/data/Database.h"

#include <QByteArray>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QString>

// Rows and files the maintenance tests start from.
namespace quality_test {

inline qint64 addItem(platform::Database& db, const QString& description, const QString& code)
{
    return db.insert(QStringLiteral("ITEM"), QStringLiteral("ID_ITEM"),
        {{QStringLiteral("DESCRI_EXT_ITEM"), description}, {QStringLiteral("COD_EXT_ITEM"), code}});
}

inline qint64 addPartner(platform::Database& db, const QString& name)
{
    return db.insert(QStringLiteral("ENTIDADE"), QStringLiteral("ID_ENTIDADE"), {{QStringLiteral("RazaoSocial"), name}});
}

inline common::AuditStamp stamp()
{
    return {QDate(2026, 1, 10), QTime(9, 30, 0), QStringLiteral("demo")};
}

// Bytes 0..255 repeated up to size, so that a lost or added byte shows.
inline QByteArray patternBytes(qsizetype size, int seed = 0)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i + seed) % 256);
    return bytes;
}

inline QString writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

// The preview copies written so far in the folder of this run.
inline QStringList previewCopies(const QString& folder)
{
    QStringList paths;
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files))
        paths << info.filePath();
    return paths;
}

// The one copy written since `before`; empty when there is not exactly one.
inline QString newCopy(const QString& folder, const QStringList& before)
{
    QStringList added;
    for (const QString& path : previewCopies(folder)) {
        if (!before.contains(path))
            added << path;
    }
    return added.size() == 1 ? added.first() : QString();
}

} // namespace quality_test
