#pragma once
// The "Tidal Stream Predictions" form (template 232) without its window:
// the moment for which the chart draws its tidal-stream arrows, stepped by
// its buttons and shown in the computer's local time. Shown, it starts at
// the present; hidden, the moment is 0 and the chart shows the present.
// One form lives for the whole program: g_DlgTidalStream, whose m_Time the
// chart's paint hands to CChartScaleCtl::SetStreamTime.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kvo/view/dialogs/dialog_form.h"

class CDlgTidalStreamForm : public DialogForm {
  public:
    std::string Name() const override { return "Tidal Stream Predictions"; }
    enum : int {
        kBackMinuteId = 1647,
        kForwardMinuteId = 1648,
        kBackHourId = 1640,
        kForwardHourId = 1641,
        kBackDayId = 1649,
        kForwardDayId = 1650,
        kBackMonthId = 1642,
        kForwardMonthId = 1643,
        kNowId = 1639,
        kHideId = 1,
        kCancelId = 2,
        kTimeId = 1644,
        kDateId = 1645,
        kWarningId = 1646,
    };

    struct Button {
        int id;
        const char* text;
        const char* tip;
        int64_t seconds;  // added to the moment; 0 for the buttons that set it
    };
    // Every control with a tool tip, in the template's order.
    static const std::vector<Button>& Buttons();
    static constexpr const char* kWarning =
        "Do not rely on this tidal stream data for critical navigation decisions. You should check "
        "against official sources.";

    // Seconds since 1970 UTC; 0: none (the chart uses the present).
    int64_t m_Time = 0;
    // The view's redraw flag and its invalidation (without erasing), set by
    // the view after it makes the form; nobody is told while they are unset.
    bool* m_pRedrawFlag = nullptr;
    std::function<void()> m_InvalidateView;
    std::function<int64_t()> m_Now;

    // Statics 1644 and 1645.
    std::string m_TimeText, m_DateText;

    CDlgTidalStreamForm();
    void OnInitDialog();
    // A step button (one of Buttons()), or "Now".
    void OnButton(int id);
    void OnShowWindow(bool show);
    // "Hide" and the close box: the moment back to 0 (the window then hides).
    void OnHide();
    void ShowPredictionTime();
};

extern CDlgTidalStreamForm g_DlgTidalStream;
