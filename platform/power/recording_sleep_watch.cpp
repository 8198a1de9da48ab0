#include "platform/power/sleep_watch.h"
#include "platform/uiqueue/ui_queue.h"

namespace kvo::power {

bool RecordingSleepWatch::Start(SleepHandler before_sleep, SleepHandler after_resume) {
    ++starts;
    if (!available) return false;
    m_Before = std::move(before_sleep);
    m_After = std::move(after_resume);
    return true;
}

void RecordingSleepWatch::Stop() {
    ++stops;
    m_Before = nullptr;
    m_After = nullptr;
}

void RecordingSleepWatch::Sleep() {
    if (m_Before) kvo::uiqueue::PostToUi(m_Before);
}

void RecordingSleepWatch::Resume() {
    if (m_After) kvo::uiqueue::PostToUi(m_After);
}

}  // namespace kvo::power
