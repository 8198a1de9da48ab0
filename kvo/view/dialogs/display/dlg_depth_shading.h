#pragma once
// The modeless "Depth Shading" window (CDlgDepthShading), bound to
// CDlgDepthShadingForm. The toolkit's slider has no marked selection, so
// the band slider here draws its own: the channel, the band between the
// shallow and deep limits, the ticks and the thumb; a click beside the
// thumb, a drag of it and the arrow keys become the form's slider messages.
// While shown it follows the band and highlight the view's keys set. The
// window owns the view link it was given.

#include <wx/dc.h>
#include <wx/dialog.h>
#include <wx/panel.h>

#include <functional>
#include <memory>
#include <string>

#include "kvo/view/dialogs/display/depth_shading_form.h"
#include "kvo/view/dialogs/display/display_view_link.h"

class DepthBandSlider : public wxPanel {
  public:
    DepthBandSlider(wxWindow* parent, int id, CDlgDepthShadingForm& form);
    // What a message did, for the window to show it.
    std::function<void()> m_Changed;

    // The channel's ends in client pixels, and where a value lies on it.
    int ChannelLeft() const;
    int ChannelRight() const;
    int XOf(int value) const;
    // The slider's picture, as its paint draws it.
    void Draw(wxDC& dc) const;

  private:
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnKey(wxKeyEvent& event);
    double FractionAt(int x) const;
    void Send(CDlgDepthShadingForm::Scroll code, int position, double fraction = 0.0);

    CDlgDepthShadingForm& m_Form;
    bool m_Dragging = false;
};

class CDlgDepthShading : public wxDialog {
  public:
    enum ControlId : int {
        kLow = 3001,
        kHigh,
        kSlider,
        kBand,
        kScale,
        kHighlight,
        kHide,
    };
    static constexpr const char* kCaption = "Depth Shading";

    CDlgDepthShading(wxWindow* parent, std::unique_ptr<DisplayViewLink> view);
    CDlgDepthShadingForm& Form() { return m_Form; }
    DepthBandSlider* Slider() const { return m_Slider; }

  private:
    void ShowForm();

    std::unique_ptr<DisplayViewLink> m_View;
    CDlgDepthShadingForm m_Form;
    DepthBandSlider* m_Slider = nullptr;
};
