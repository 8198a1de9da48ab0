/*
 * Moves a prediction moment, held in UTC seconds, by amounts looked up in one button table and
 * formats it as local time and date. Buttons, showing and hiding change m_Time and then pass
 * through ShowPredictionTime(), which rewrites both texts and tells the view to redraw. A moment
 * of 0 stands for the present, so the texts then show the current time.
 */
#include "kvo/view/dialogs/chartinfo/tidal_stream_form.h"

#include <ctime>

#include "kvo/core/settings/utc_clock.h"

CDlgTidalStreamForm g_DlgTidalStream;

namespace {

constexpr int64_t kMinute = 60, kHour = 3600, kDay = 86400;
constexpr int64_t kMonth = 30 * kDay;  // the form's "month" is 30 days

}  // namespace

const std::vector<CDlgTidalStreamForm::Button>& CDlgTidalStreamForm::Buttons() {
    // Built once, on the first call; callers share it by reference.
    static const std::vector<Button> buttons = {
        {kBackMinuteId, "<", "Back 1 minute", -kMinute},
        {kBackHourId, "<<", "Back 1 hour", -kHour},
        {kForwardMinuteId, ">", "Forward 1 minute", kMinute},
        {kForwardHourId, ">>", "Forward 1 hour", kHour},
        {kBackDayId, "<", "Back 1 day", -kDay},
        {kBackMonthId, "<<", "Back 1 month", -kMonth},
        {kForwardDayId, ">", "Forward 1 day", kDay},
        {kForwardMonthId, ">>", "Forward 1 month", kMonth},
        {kNowId, "Now", "Show prediction for now", 0},
        {kHideId, "Hide", "Hide this form (redisplay with SHIFT-T)", 0},
        {kTimeId, "Time", "Time of this prediction (based on PC Clock)", 0},
        {kDateId, "Date", "Date of this prediction (based on PC Clock)", 0},
    };
    return buttons;
}

CDlgTidalStreamForm::CDlgTidalStreamForm() : m_Now([] { return CUtcClock::Now(); }) {}

void CDlgTidalStreamForm::OnInitDialog() {
    m_Time = 0;
}

void CDlgTidalStreamForm::OnButton(int id) {
    if (id == kNowId) {
        m_Time = m_Now();
    } else {
        bool known = false;
        for (const Button& b : Buttons())
            if (b.id == id && b.seconds != 0) {
                m_Time += b.seconds;
                known = true;
            }
        // Ids whose step is 0, such as Hide, count as unknown here and cause no redraw.
        if (!known) return;
    }
    ShowPredictionTime();
}

void CDlgTidalStreamForm::OnShowWindow(bool show) {
    m_Time = show ? m_Now() : 0;
    ShowPredictionTime();
}

void CDlgTidalStreamForm::OnHide() {
    m_Time = 0;
    ShowPredictionTime();
}

void CDlgTidalStreamForm::ShowPredictionTime() {
    // The computer's local time at the moment itself, so that a step over a
    // change of daylight saving shows the clock of that day.
    const time_t t = static_cast<time_t>(m_Time ? m_Time : m_Now());
    std::tm local{};
    localtime_r(&t, &local);
    // The offset is the one in force at t, so the clock shown follows daylight saving: 09:00 at
    // -18000 s, moved by 2 * 86400 s into -14400 s, reads 10:00.
    const int64_t wall = static_cast<int64_t>(t) + local.tm_gmtoff;
    const CUtcClock clock;
    m_TimeText = clock.FormatTimeStyle(wall, 13);
    m_DateText = clock.FormatTimeStyle(wall, 10);
    if (m_pRedrawFlag) *m_pRedrawFlag = true;
    if (m_InvalidateView) m_InvalidateView();
}
