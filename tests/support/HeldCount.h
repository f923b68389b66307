#pragma once

#include "platform/data/BackgroundCounts.h"

#include <future>

namespace testing_support {

// A count that holds the counting thread until the test lets it go, then answers its number:
// the counts asked for meanwhile wait behind it, as behind a slow server. Let go at the
// latest when it goes away.
class HeldCount {
public:
    explicit HeldCount(qint64 answer = 0)
        : m_answer(answer)
        , m_released(m_release.get_future().share())
        , m_started(m_start.get_future())
    {
    }
    ~HeldCount() { release(); }
    HeldCount(const HeldCount&) = delete;
    HeldCount& operator=(const HeldCount&) = delete;

    // The count to start; it can run once.
    platform::BackgroundCounts::Count count()
    {
        return [this](platform::Database&) {
            m_start.set_value();
            m_released.wait();
            return m_answer;
        };
    }
    // Returns once the counting thread is in the count.
    void waitUntilRunning() { m_started.wait(); }
    void release()
    {
        if (!m_releasedYet) {
            m_releasedYet = true;
            m_release.set_value();
        }
    }

private:
    qint64 m_answer;
    std::promise<void> m_release;
    std::shared_future<void> m_released;
    std::promise<void> m_start;
    std::future<void> m_started;
    bool m_releasedYet = false;
};

} // namespace testing_support
