/*
 * Stands in for the user in tests of the NF-e text code: a test queues file paths and keys
 * beforehand, the code under test asks through the NfeTxtQuestions interface, and each call is
 * logged in public fields to check afterwards. File and key questions draw on separate queues, so
 * their order relative to each other is not kept.
 */
#pragma once

#include "nfe_text/NfeTxtQuestions.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <stdexcept>
#include <vector>

namespace nfe_text_test {

// The writer's questions answered from what the test scripted, with every question kept. A
// question nobody scripted throws, so a test never passes on a dialog it did not expect.
class RecordingQuestions : public nfe_text::NfeTxtQuestions {
public:
    struct Notice {
        QString text;
        QString title;
        nfe_text::NfeNotice kind;
    };
    struct FileQuestion {
        QString title;
        QString filter;
        QString proposedPath;
    };

    // Answers are handed out first in, first out: queue "a" then "b", and the first chooseFile
    // returns "a".
    void answerFile(const QString& path) { m_files.push_back(path); }
    void answerKey(const QString& key) { m_keys.push_back(key); }

    QString chooseFile(const QString& title, const QString& filter, const QString& proposedPath) override
    {
        // Logged before the queue is checked, so the question can still be read after the throw.
        fileQuestions.push_back({title, filter, proposedPath});
        // An empty path that was queued counts as an answer and is returned; only an empty queue
        // throws.
        if (m_files.empty())
            throw std::logic_error("unexpected save dialog");
        const QString path = m_files.front();
        m_files.pop_front();
        return path;
    }

    QString referencedKey() override
    {
        ++keyQuestions;
        if (m_keys.empty())
            throw std::logic_error("unexpected XML dialog");
        const QString key = m_keys.front();
        m_keys.pop_front();
        return key;
    }

    void tell(const QString& text, const QString& title, nfe_text::NfeNotice kind) override
    {
        // Needs no scripted answer and never throws for want of one, so unexpected notices show up
        // only if the test checks the list.
        notices.push_back({text, title, kind});
    }

    QStringList noticeTexts() const
    {
        QStringList texts;
        for (const Notice& n : notices)
            texts.append(n.text);
        return texts;
    }

    std::vector<FileQuestion> fileQuestions;
    int keyQuestions = 0;
    std::vector<Notice> notices;

private:
    std::deque<QString> m_files;
    std::deque<QString> m_keys;
};

} // namespace nfe_text_test
