#include "kvo/view/panels/dlg_vp.h"

#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/textctrl.h>

#include "kvo/view/dialogs/dlg_colours.h"
#include "kvo/view/panels/dlg_log_messages.h"
#include "kvo/view/panels/dlg_wind_dial.h"

namespace {

constexpr int kButtonIds[] = {kPanelButton1, kPanelExtra, kPanelExtra2, kPanelHide};

wxTextAttrAlignment ToWxAlignment(int alignment) {
    switch (alignment) {
        case 2:
            return wxTEXT_ALIGNMENT_RIGHT;
        case 3:
            return wxTEXT_ALIGNMENT_CENTRE;
        default:
            return wxTEXT_ALIGNMENT_LEFT;
    }
}

}  // namespace

CDlgVP::CDlgVP(wxWindow* parent, ViewPanelForm& form)
    : wxFrame(parent, wxID_ANY, wxString::FromUTF8(form.m_Title), wxDefaultPosition,
              wxSize(189, 302),  // 126 x 186 dialog units
              wxCAPTION | wxCLOSE_BOX | wxRESIZE_BORDER | wxFRAME_TOOL_WINDOW | wxFRAME_NO_TASKBAR |
                  (parent ? wxFRAME_FLOAT_ON_PARENT : 0)),
      m_Form(form) {
    m_Text =
        new wxTextCtrl(this, kPanelText, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                       wxTE_MULTILINE | wxTE_READONLY | wxTE_RICH2 | wxVSCROLL | wxBORDER_SUNKEN);
    for (size_t i = 0; i < m_Buttons.size(); ++i) {
        const PanelButton& b = m_Form.Button(kButtonIds[i]);
        m_Buttons[i] = new wxButton(this, kButtonIds[i], wxString::FromUTF8(b.label));
        m_Buttons[i]->Bind(wxEVT_BUTTON, &CDlgVP::OnButton, this);
    }
    m_Form.m_pWindow = &m_Link;
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        LayOut();
        e.Skip();
    });
    // The close box hides the panel; the window lives until the view goes.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& e) {
        if (!e.CanVeto()) {
            e.Skip();
            return;
        }
        e.Veto();
        m_Form.OnClose();
    });
    // The Wind panel draws its dial where the others show their text.
    if (m_Form.m_Kind == kWindPanel) {
        m_Dial = new CWindDial(this, m_Form);
        m_Text->Hide();
    }
    m_Form.OnInitDialog();
    ShowForm();
}

void CDlgVP::ShowForm() {
    SetTitle(wxString::FromUTF8(m_Form.m_Title));
    m_Link.BackgroundChanged(m_Form.m_BackColour);
    m_Link.TextReplaced();
    ShowButtons();
}

CDlgVP::~CDlgVP() {
    if (m_Form.m_pWindow == &m_Link) m_Form.m_pWindow = nullptr;
}

int CDlgVP::ButtonHeight() const {
    return m_Buttons[3]->GetBestSize().y;
}

wxButton* CDlgVP::ButtonOf(int id) const {
    for (size_t i = 0; i < m_Buttons.size(); ++i)
        if (kButtonIds[i] == id) return m_Buttons[i];
    return nullptr;
}

void CDlgVP::OnButton(wxCommandEvent& event) {
    switch (event.GetId()) {
        case kPanelButton1:
            m_Form.OnOK();
            break;
        case kPanelExtra:
            m_Form.OnExtra();
            break;
        case kPanelHide:
            m_Form.OnCancel();
            break;
        default:  // Extra2 does nothing
            break;
    }
}

void CDlgVP::ShowButtons() {
    for (size_t i = 0; i < m_Buttons.size(); ++i) {
        const PanelButton& b = m_Form.Button(kButtonIds[i]);
        // The toolkit rebuilds a button's label widget on every set: only a
        // changed label is set.
        const wxString label = wxString::FromUTF8(b.label);
        if (m_Buttons[i]->GetLabel() != label) m_Buttons[i]->SetLabel(label);
        m_Buttons[i]->Enable(b.enabled);
    }
    LayOut();
}

// Only the buttons the layout places are shown, each where it says.
void CDlgVP::LayOut() {
    if (!m_Buttons[3]) return;  // nothing before the Hide button exists
    const wxSize client = GetClientSize();
    const PanelLayout layout = m_Form.Layout(client.x, client.y);
    wxWindow* area = m_Dial ? static_cast<wxWindow*>(m_Dial) : m_Text;
    area->SetSize(layout.text.left, layout.text.top, layout.text.Width(), layout.text.Height());
    for (wxButton* b : m_Buttons) {
        bool placed = false;
        for (const PanelLayout::Button& row : layout.buttons) {
            if (row.id != b->GetId()) continue;
            b->SetSize(row.rect.left, row.rect.top, row.rect.Width(), row.rect.Height());
            placed = true;
        }
        b->Show(placed);
    }
}

void CDlgVP::Append(const TextRun& run) {
    wxTextAttr attr(ColourOf(run.colour));
    attr.SetFont(
        wxFont(wxFontInfo(run.points > 0 ? run.points : 8).FaceName("Tahoma").Bold(run.bold)));
    attr.SetAlignment(ToWxAlignment(run.alignment));
    m_Text->SetDefaultStyle(attr);
    m_Text->AppendText(wxString::FromUTF8(run.text));
}

void CDlgVP::Link::Show(bool show) {
    m_Window.wxFrame::Show(show);
}

void CDlgVP::Link::Resize(int width, int height) {
    m_Window.SetSize(width, height);
}

void CDlgVP::Link::ButtonsChanged() {
    m_Window.ShowButtons();
}

void CDlgVP::Link::TextAppended(const TextRun& run) {
    m_Window.Append(run);
}

void CDlgVP::Link::TextReplaced() {
    m_Window.m_Text->Clear();
    for (const TextRun& run : m_Window.m_Form.Runs()) m_Window.Append(run);
}

void CDlgVP::Link::BackgroundChanged(Colour colour) {
    const wxColour c = ColourOf(colour);
    if (m_Window.m_Text->GetBackgroundColour() != c) m_Window.m_Text->SetBackgroundColour(c);
}

int CDlgVP::Link::RunLogMessages(LogMessagesForm& form) {
    CDlgLogMessages dialog(&m_Window, form);
    return dialog.RunModal();
}

void CDlgVP::Link::CopyToClipboard(const std::string& text) {
    if (!wxTheClipboard->Open()) return;
    wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(text)));
    wxTheClipboard->Close();
}

void CDlgVP::Link::Repaint() {
    // The dial is the Wind panel's whole picture: only it is drawn anew.
    if (m_Window.m_Dial)
        m_Window.m_Dial->Redraw();
    else
        m_Window.Refresh();
}
