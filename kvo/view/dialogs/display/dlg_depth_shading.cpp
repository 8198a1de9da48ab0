/*
 * Draws the depth band on a slider of its own and wraps it in a modeless dialog. Mouse and key
 * events become slider messages that Send passes to the form; the m_Changed callback then copies
 * the form's texts into the dialog, and the slider repaints. The slider stores no band itself and
 * reads the form's state at each paint. Changes made elsewhere arrive through the idle handler,
 * and closing merely hides the window, so it can be shown again.
 */
#include "kvo/view/dialogs/display/dlg_depth_shading.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcbuffer.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

namespace {

using S = CDlgDepthShadingForm;
constexpr int kMargin = 10;  // the channel's ends stay clear of the thumb's half width
constexpr int kThumbHalf = 5;

}  // namespace

// wxWANTS_CHARS lets the arrow keys reach OnKey; the dialog would otherwise use them to move
// between controls.
DepthBandSlider::DepthBandSlider(wxWindow* parent, int id, CDlgDepthShadingForm& form)
    : wxPanel(parent, id, wxDefaultPosition, wxSize(260, 36), wxWANTS_CHARS), m_Form(form) {
    // Needed by wxAutoBufferedPaintDC; the background is not erased first, so Draw has to clear
    // it.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &DepthBandSlider::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &DepthBandSlider::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &DepthBandSlider::OnLeftUp, this);
    Bind(wxEVT_KEY_DOWN, &DepthBandSlider::OnKey, this);
}

int DepthBandSlider::ChannelLeft() const {
    return kMargin;
}

int DepthBandSlider::ChannelRight() const {
    // The channel is at least one pixel wide however narrow the window, so FractionAt never
    // divides by zero.
    return std::max(GetClientSize().x - kMargin, kMargin + 1);
}

int DepthBandSlider::XOf(int value) const {
    const int maximum = std::max(m_Form.slider().maximum, 1);
    const int v = std::clamp(value, 0, maximum);
    // At a width of 260 the channel runs from 10 to 250, and 20 on a scale of 50 lands at 10 + 240
    // * 20 / 50 = 106.
    return ChannelLeft() + (ChannelRight() - ChannelLeft()) * v / maximum;
}

// The result is below 0 or above 1 for an x outside the channel; OnLeftUp and the form's OnHScroll
// clamp it.
double DepthBandSlider::FractionAt(int x) const {
    return double(x - ChannelLeft()) / double(ChannelRight() - ChannelLeft());
}

void DepthBandSlider::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    Draw(dc);
}

void DepthBandSlider::Draw(wxDC& dc) const {
    const wxSize size = GetClientSize();
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    const S::Slider& s = m_Form.slider();
    const int mid = size.y / 2 - 4;
    // The channel, and the band marked on it.
    dc.SetPen(*wxGREY_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(ChannelLeft(), mid - 2, ChannelRight() - ChannelLeft(), 5);
    const int band_left = XOf(s.selection_low), band_right = XOf(s.selection_high);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(0, 90, 200)));
    // At least one pixel, so a band such as 16 to 16 can still be seen.
    dc.DrawRectangle(band_left, mid - 1, std::max(band_right - band_left, 1), 3);
    // The ticks, one per step of the scale.
    dc.SetPen(*wxBLACK_PEN);
    // A tick of 0 would keep the loop from ending.
    if (s.tick > 0)
        for (int v = 0; v <= s.maximum; v += s.tick) dc.DrawLine(XOf(v), mid + 8, XOf(v), mid + 12);
    // The thumb.
    const int x = XOf(s.position);
    dc.SetBrush(wxBrush(wxColour(200, 200, 200)));
    dc.DrawRectangle(x - kThumbHalf, mid - 8, 2 * kThumbHalf + 1, 16);
}

void DepthBandSlider::OnLeftDown(wxMouseEvent& event) {
    // Key events go to the focused window, so a click makes the arrow keys work here.
    SetFocus();
    const int x = event.GetX();
    const int thumb = XOf(m_Form.slider().position);
    // Beside the thumb, a click sets the nearer end of the band to the clicked depth: left the
    // shallow one, right the deep one. On the thumb, up to 5 pixels either side of its middle, it
    // starts a drag.
    if (x < thumb - kThumbHalf)
        Send(S::kPageUp, m_Form.slider().position, FractionAt(x));
    else if (x > thumb + kThumbHalf)
        Send(S::kPageDown, m_Form.slider().position, FractionAt(x));
    else {
        m_Dragging = true;
        // With the capture, the button's release arrives here even when the pointer has left the
        // slider.
        CaptureMouse();
    }
}

// The thumb let go: the band moves so that its middle is there.
void DepthBandSlider::OnLeftUp(wxMouseEvent& event) {
    // The release after a click beside the thumb also comes here and must not move the band.
    if (!m_Dragging) return;
    m_Dragging = false;
    if (HasCapture()) ReleaseMouse();
    // The release may fall beyond either end of the channel.
    const double f = std::clamp(FractionAt(event.GetX()), 0.0, 1.0);
    Send(S::kThumbPosition, static_cast<int>(f * m_Form.slider().maximum));
}

void DepthBandSlider::OnKey(wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_LEFT)
        Send(S::kLineUp, m_Form.slider().position);
    else if (event.GetKeyCode() == WXK_RIGHT)
        Send(S::kLineDown, m_Form.slider().position);
    else
        event.Skip();
}

// The form changes first, so both the owner's callback and the repaint see the new band.
void DepthBandSlider::Send(CDlgDepthShadingForm::Scroll code, int position, double fraction) {
    m_Form.OnHScroll(code, position, fraction);
    if (m_Changed) m_Changed();
    Refresh();
}

// The form keeps a reference to the view link, so m_View has to be set before m_Form and outlive
// it.
CDlgDepthShading::CDlgDepthShading(wxWindow* parent, std::unique_ptr<DisplayViewLink> view)
    : wxDialog(parent, wxID_ANY, kCaption, wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxCLOSE_BOX | wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT),
      m_View(std::move(view)),
      m_Form(*m_View) {
    // Brought to 0 or 1, the form in which FollowView compares it.
    m_Form.m_Highlight = m_View->DisplaySettings().m_DepthShadeOn ? 1 : 0;
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, "Low ="), 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
    row->Add(new wxStaticText(this, kLow, "", wxDefaultPosition, wxSize(40, -1)), 0,
             wxALL | wxALIGN_CENTER_VERTICAL, 3);
    // The dialog, as parent, owns and deletes the slider.
    m_Slider = new DepthBandSlider(this, kSlider, m_Form);
    m_Slider->m_Changed = [this] { ShowForm(); };
    row->Add(m_Slider, 1, wxALL | wxEXPAND, 3);
    row->Add(new wxStaticText(this, kHigh, "", wxDefaultPosition, wxSize(40, -1)), 0,
             wxALL | wxALIGN_CENTER_VERTICAL, 3);
    row->Add(new wxStaticText(this, wxID_ANY, "= High"), 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
    column->Add(row, 0, wxEXPAND);
    auto* texts = new wxBoxSizer(wxHORIZONTAL);
    texts->Add(new wxStaticText(this, kBand, "", wxDefaultPosition, wxSize(180, -1)), 0, wxALL, 3);
    texts->Add(new wxStaticText(this, wxID_ANY, "Scale 0 to"), 0, wxALL, 3);
    texts->Add(new wxStaticText(this, kScale, "", wxDefaultPosition, wxSize(60, -1)), 0, wxALL, 3);
    column->Add(texts);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* highlight = new wxCheckBox(this, kHighlight, "Highlight ON");
    highlight->Bind(wxEVT_CHECKBOX, [this, highlight](wxCommandEvent&) {
        m_Form.OnHighlight(highlight->GetValue());
        ShowForm();
    });
    auto* hide = new wxButton(this, kHide, "Hide");
    hide->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Hide(); });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Hide(); });
    buttons->Add(highlight, 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
    buttons->Add(hide, 0, wxALL, 3);
    column->Add(buttons, 0, wxALIGN_RIGHT);
    SetSizerAndFit(column);
    // The view's keys change the band while the window is open.
    Bind(wxEVT_IDLE, [this](wxIdleEvent& e) {
        // A hidden window leaves changes alone; the show handler below catches up with the band.
        if (IsShown() && m_Form.FollowView()) ShowForm();
        e.Skip();
    });
    // Each showing starts from the view's band as it is then.
    Bind(wxEVT_SHOW, [this](wxShowEvent& e) {
        // The event also comes when the window is hidden.
        if (e.IsShown()) {
            m_Form.Refresh();
            ShowForm();
        }
        e.Skip();
    });
}

void CDlgDepthShading::ShowForm() {
    const std::pair<int, const std::string*> texts[] = {{kLow, &m_Form.m_LowText},
                                                        {kHigh, &m_Form.m_HighText},
                                                        {kBand, &m_Form.m_BandText},
                                                        {kScale, &m_Form.m_ScaleText}};
    // Each id in the list needs its wxStaticText from the constructor, as the cast's result is
    // used directly.
    for (const auto& [id, text] : texts)
        dynamic_cast<wxStaticText*>(FindWindow(id))->SetLabel(wxString::FromUTF8(*text));
    // SetValue sends no checkbox event, so this does not lead back into OnHighlight.
    dynamic_cast<wxCheckBox*>(FindWindow(kHighlight))->SetValue(m_Form.m_Highlight != 0);
    m_Slider->Refresh();
}
