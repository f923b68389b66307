#pragma once

#include "HostileTexts.h"

#include "platform/text/DateText.h"
#include "platform/text/Decimal.h"
#include "platform/text/NumberFormat.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

#include <functional>
#include <string>

// Every hostile text typed into each box of an editor whose save routine is driven: each is
// stored exactly or refused with a message naming the box by its caption, and the outcome
// per text is the one the table gives (the same on either engine).
namespace testing_support {

// How a stored value is compared with the typed text.
enum class BoxKind { Text, Number, Whole, Date };

struct TypedBox {
    const char* caption;
    const char* column;
    BoxKind kind;
    const char* outcome; // per hostile text: S stored, R refused
    // An empty box stores 0 rather than null.
    bool emptyIsZero = false;
    // The name the window's own fixed messages give the box where it differs from the caption
    // ("LEAD TIME PROD." for "Prazo Final Prod.", or the group a required-field message names,
    // "Descrições/Códigos do Item"); a refusal may name the box by either.
    const char* alsoNamed = nullptr;
};

// What one save did: the stored row's key, or the refusal.
struct SaveOutcome {
    qint64 id = 0;
    QString refusal;
};

// A refusal a user may read: it names the box, and holds neither the column nor raw database text.
inline void expectNamedRefusal(const QString& refusal, const TypedBox& box, const std::string& where)
{
    const QString caption = QString::fromUtf8(box.caption);
    const bool named = refusal.contains(caption, Qt::CaseInsensitive)
        || (box.alsoNamed && refusal.contains(QString::fromUtf8(box.alsoNamed), Qt::CaseInsensitive));
    EXPECT_TRUE(named) << where << ": " << refusal.left(300).toStdString();
    if (!caption.contains(QString::fromUtf8(box.column), Qt::CaseInsensitive)) {
        EXPECT_FALSE(refusal.contains(QString::fromUtf8(box.column))) << where << ": " << refusal.left(300).toStdString();
    }
    for (const char* raw : { "Erro", "decimal overflow", "ERROR", "SQL", "numeric field overflow" })
        EXPECT_FALSE(refusal.contains(QString::fromUtf8(raw), Qt::CaseInsensitive)) << where << ": " << refusal.left(300).toStdString();
}

// The stored value is the typed one, exactly.
inline void expectStoredExactly(const QVariant& stored, const QString& typed, const TypedBox& box, const std::string& where)
{
    if (typed.trimmed().isEmpty() && box.kind != BoxKind::Text) {
        if (box.emptyIsZero) {
            EXPECT_EQ(platform::Decimal::fromVariant(stored), platform::Decimal()) << where;
        } else {
            EXPECT_TRUE(stored.isNull()) << where;
        }
        return;
    }
    switch (box.kind) {
    case BoxKind::Text:
        if (typed.isEmpty()) {
            EXPECT_TRUE(stored.isNull() || stored.toString().isEmpty()) << where;
        } else {
            EXPECT_EQ(stored.toString(), typed) << where;
        }
        break;
    case BoxKind::Number:
    case BoxKind::Whole:
        EXPECT_EQ(platform::Decimal::fromVariant(stored), platform::parseNumber(typed)) << where;
        break;
    case BoxKind::Date:
        EXPECT_EQ(stored.toDate(), platform::parseDate(typed).value_or(QDate())) << where;
        break;
    }
}

// Types every hostile text into every box in turn (the others keep what fill gives them),
// saves, and reads the stored column back.
inline void runTypedBoxTable(const std::vector<TypedBox>& boxes,
    const std::function<SaveOutcome(const TypedBox& box, const QString& typed)>& save,
    const std::function<QVariant(const TypedBox& box, qint64 id)>& stored)
{
    const std::vector<HostileText> texts = hostileTexts();
    for (const TypedBox& box : boxes) {
        std::string outcome;
        for (const HostileText& text : texts) {
            const std::string where = std::string(text.name) + " in " + box.caption;
            const SaveOutcome saved = save(box, text.text);
            if (!saved.refusal.isEmpty()) {
                outcome += 'R';
                expectNamedRefusal(saved.refusal, box, where);
                continue;
            }
            outcome += 'S';
            expectStoredExactly(stored(box, saved.id), text.text, box, where);
        }
        EXPECT_EQ(outcome, std::string(box.outcome)) << box.caption;
    }
}

// The same over a record of box texts: each row names the box and the record's member that
// holds its text; save receives the box and the member the typed text goes into.
template <class Record> struct RecordBox {
    TypedBox box;
    QString Record::*text;
};

template <class Record>
inline void runTypedRecordTable(const std::vector<RecordBox<Record>>& table,
    const std::function<SaveOutcome(const TypedBox& box, QString Record::*member, const QString& typed)>& save,
    const std::function<QVariant(const TypedBox& box, qint64 id)>& stored)
{
    std::vector<TypedBox> boxes;
    for (const RecordBox<Record>& row : table)
        boxes.push_back(row.box);
    const auto memberOf = [&table](const TypedBox& box) {
        for (const RecordBox<Record>& row : table) {
            if (qstrcmp(row.box.column, box.column) == 0)
                return row.text;
        }
        return static_cast<QString Record::*>(nullptr);
    };
    runTypedBoxTable(boxes, [&](const TypedBox& box, const QString& typed) { return save(box, memberOf(box), typed); }, stored);
}

} // namespace testing_support
