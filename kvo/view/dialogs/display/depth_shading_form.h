#pragma once
// The plain half of the modeless "Depth Shading" window (CDlgDepthShading):
// the band of depths the chart library colours or highlights, set on a
// slider whose scale follows the band's deeper end. The band is the view's
// (m_DepthShadeMin to m_DepthShadeDuz, whole metres) and always runs from
// the shallower to the deeper depth. UI thread only.

#include <string>

class DisplayViewLink;

class CDlgDepthShadingForm {
  public:
    // Slider messages of OnHScroll.
    enum Scroll {
        kLineUp,
        kLineDown,
        kPageUp,
        kPageDown,
        kThumbPosition,
        kThumbTrack,
        kTop,
        kBottom,
        kEndScroll
    };

    // What the slider shows: its range 0 to `maximum`, ticks, the marked
    // band and the thumb.
    struct Slider {
        int maximum = 10;
        int tick = 1;
        int selection_low = 0;
        int selection_high = 0;
        int position = 0;
    };

    explicit CDlgDepthShadingForm(DisplayViewLink& view);

    // Before the window is shown and after every change: the scale, the
    // band, the thumb and the texts.
    void Refresh();
    // The view's band or highlight set elsewhere (its keys) while the
    // window is open: the form takes them. True when anything changed.
    bool FollowView();
    // "Highlight ON" pressed or released.
    void OnHighlight(bool on);
    // A slider message: `position` the thumb's, `click_fraction` where a
    // click in the channel fell (0 left end, 1 right end).
    void OnHScroll(Scroll code, int position, double click_fraction = 0.0);

    const Slider& slider() const { return m_Slider; }
    int m_Highlight = 0;
    std::string m_HighText;
    std::string m_LowText;
    std::string m_ScaleText;
    std::string m_BandText = "(metres)";

  private:
    void Changed();

    DisplayViewLink& m_View;
    Slider m_Slider;
};
