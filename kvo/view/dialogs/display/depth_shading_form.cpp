/*
 * Turns slider messages and the highlight switch into changes of the view's depth band, and works
 * out what the slider and the texts show. OnHScroll edits the view's settings directly, puts the
 * two ends in order and finishes in Changed, which refreshes the form, tells the library and asks
 * for a redraw. m_Slider holds the band as last refreshed, which FollowView and the thumb's shift
 * are measured against, so Refresh has to follow each change of the band.
 */
#include "kvo/view/dialogs/display/depth_shading_form.h"

#include <algorithm>
#include <cmath>

#include "chartlib/ovlib.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/view/dialogs/display/display_view_link.h"

namespace {

// Arrow keys shrink the band's end by a sixth.
constexpr double kArrowStep = 0.8333333333333334;

}  // namespace

CDlgDepthShadingForm::CDlgDepthShadingForm(DisplayViewLink& view) : m_View(view) {
    m_Highlight = view.DisplaySettings().m_DepthShadeOn;
}

void CDlgDepthShadingForm::Refresh() {
    const ChartViewStoredValues& v = m_View.DisplaySettings();
    const int low = v.m_DepthShadeMin;
    const int high = v.m_DepthShadeDuz;
    Slider& s = m_Slider;
    // Each limit belongs to the smaller scale: a high of 10 keeps 0 to 10, while 11 moves to 0 to
    // 50.
    if (high > 1000) {
        s.maximum = 10000, s.tick = 1000;
    } else if (high > 200) {
        s.maximum = 1000, s.tick = 50;
    } else if (high > 50) {
        s.maximum = 200, s.tick = 10;
    } else if (high > 10) {
        s.maximum = 50, s.tick = 5;
    } else {
        s.maximum = 10, s.tick = 1;
    }
    s.selection_low = low;
    s.selection_high = high;
    // Whole-number middle: 5 and 20 give 12.
    s.position = (low + high) / 2;
    m_BandText = m_Highlight ? StrPrintf("%s : %i - %i", "Highlight Band", low, high)
                             : StrPrintf("%s: %i", "Depth shade to", high);
    m_LowText = StrPrintf("%i", low);
    m_HighText = StrPrintf("%i", high);
    // The scale the slider has now.
    m_ScaleText = StrPrintf("%i", s.maximum);
}

bool CDlgDepthShadingForm::FollowView() {
    const ChartViewStoredValues& v = m_View.DisplaySettings();
    const int on = v.m_DepthShadeOn ? 1 : 0;
    if (v.m_DepthShadeMin == m_Slider.selection_low &&
        v.m_DepthShadeDuz == m_Slider.selection_high && on == m_Highlight)
        return false;
    m_Highlight = on;
    Refresh();
    return true;
}

void CDlgDepthShadingForm::OnHighlight(bool on) {
    m_Highlight = on ? 1 : 0;
    ChartViewStoredValues& v = m_View.DisplaySettings();
    v.m_DepthShadeOn = m_Highlight;
    ovSetDepareColoringRange(m_Highlight, v.m_DepthShadeMin, v.m_DepthShadeDuz);
    m_View.SetRedrawChart();
    m_View.InvalidateView();
    Refresh();
}

void CDlgDepthShadingForm::OnHScroll(Scroll code, int position, double click_fraction) {
    ChartViewStoredValues& v = m_View.DisplaySettings();
    // References, so the assignments below write straight into the view's settings.
    int& low = v.m_DepthShadeMin;
    int& high = v.m_DepthShadeDuz;
    const int clicked = static_cast<int>(std::clamp(click_fraction, 0.0, 1.0) * m_Slider.maximum);
    switch (code) {
        case kPageUp:
            low = clicked;
            break;
        case kPageDown:
            high = clicked;
            break;
        case kLineUp:
            // The cast drops the fraction, so 10 becomes 8 and 1 becomes 0.
            low = static_cast<int>(low * kArrowStep);
            break;
        case kLineDown:
            high = static_cast<int>(high * kArrowStep);
            break;
        case kThumbPosition: {
            // The band moves so that its middle is where the thumb was let go.
            const int shift = (m_Slider.selection_low + m_Slider.selection_high) / 2 - position;
            // Both ends move by one shift, so the width stays unless an end stops at 0. A band of
            // 10 to 20 let go at 30 has shift 15 - 30 = -15 and becomes 25 to 35.
            high = std::max(high - shift, 0);
            low = std::max(low - shift, 0);
            break;
        }
        default:
            return;
    }
    // The band never turns over: the end that moved takes the other along.
    if (low > high) {
        // With 18 to 20, kLineDown makes high 16, and low follows to 16.
        if (code == kPageUp || code == kLineUp)
            high = low;
        else
            low = high;
    }
    Changed();
}

void CDlgDepthShadingForm::Changed() {
    const ChartViewStoredValues& v = m_View.DisplaySettings();
    Refresh();
    ovSetDepareColoringRange(m_Highlight, v.m_DepthShadeMin, v.m_DepthShadeDuz);
    ovSetRefDepth(static_cast<short>(v.m_DepthShadeDuz));
    m_View.SetRedrawChart();
    m_View.InvalidateView();
}
