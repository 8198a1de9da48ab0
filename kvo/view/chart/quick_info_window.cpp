#include "kvo/view/chart/quick_info_window.h"

#include "kvo/core/util/text_edit.h"

namespace {

wxColour Colour(uint32_t c) {
    return wxColour(static_cast<unsigned char>(kvo::raster::RedOf(c)),
                    static_cast<unsigned char>(kvo::raster::GreenOf(c)),
                    static_cast<unsigned char>(kvo::raster::BlueOf(c)));
}

wxFont FontOf(const kvo::raster::Font& f) {
    return wxFont(wxFontInfo(wxSize(0, f.height < 0 ? -f.height : f.height))
                      .Family(wxFONTFAMILY_SWISS)
                      .FaceName(f.face)
                      .Bold(f.weight >= 600)
                      .Italic(f.italic));
}

}  // namespace

cQuickInfo::cQuickInfo(wxWindow* owner, cQuickInfoForm& form)
    : wxFrame(owner, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(320, 166),
              wxCAPTION | wxFRAME_TOOL_WINDOW | wxFRAME_NO_TASKBAR | wxFRAME_FLOAT_ON_PARENT),
      m_Form(form) {
    m_Edit = new wxTextCtrl(this, cQuickInfoForm::kEditId, wxEmptyString, wxPoint(1, 1),
                            wxSize(300, 140), wxTE_MULTILINE | wxTE_READONLY | wxBORDER_SIMPLE);
}

void cQuickInfo::ShowNear(const std::string& caption, kvo::raster::DC& dc, wxWindow* view,
                          kvo::raster::Point anchor) {
    SetTitle(wxString::FromUTF8(caption));
    const wxSize client = view->GetClientSize();
    const wxRect owner = GetParent() ? GetParent()->GetScreenRect() : view->GetScreenRect();
    // The anchor is a point of the view: the owner rectangle starts at the
    // view's screen corner so that the place is the view's.
    const wxPoint corner = view->ClientToScreen(wxPoint(0, 0));
    const int nonClient = GetSize().y - GetClientSize().y;
    const cQuickInfoForm::Placement p = m_Form.ShowNear(
        dc, anchor, {0, 0, client.x, client.y},
        {corner.x, corner.y, corner.x + owner.width, corner.y + owner.height}, nonClient);
    const cQuickInfoForm::Style& style = m_Form.CurrentStyle();
    m_Edit->SetBackgroundColour(Colour(style.background));
    m_Edit->SetForegroundColour(Colour(style.text));
    m_Edit->SetFont(FontOf(style.font));
    std::string lines = m_Form.m_Text;
    ReplaceAll(lines, "\r\n", "\n");
    m_Edit->ChangeValue(wxString::FromUTF8(lines));
    SetSize(p.x, p.y, p.width, p.height);
    m_Edit->SetSize(p.edit.left, p.edit.top, p.edit.right - p.edit.left,
                    p.edit.bottom - p.edit.top);
    if (!IsShown()) ShowWithoutActivating();
    m_Edit->Refresh();
}
