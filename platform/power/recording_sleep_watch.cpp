#include "platform/power/sleep_watch.h"
#include "platform/uiqueue/ui_queue.h"

namespace kvo::power {

bool RecordingSleepWatch::Start(SleepHandler before_sleep, SleepHandler after_resume) {
    ++starts;
    if (!available) return false;
    before_ = std::move(before_sleep);
    after_ = std::move(after_resume);
    return true;
}

void RecordingSleepWatch::Stop() {
    ++stops;
    before_ = nullptr;
    after_ = nullptr;
}

void RecordingSleepWatch::Sleep() {
    if (before_) kvo::uiqueue::PostToUi(before_);
}

void RecordingSleepWatch::Resume() {
    if (after_) kvo::uiqueue::PostToUi(after_);
}

}  // namespace kvo::power
