#include "kvo/view/dialogs/grib/dlg_grib_request.h"

#include <wx/checkbox.h>
#include <wx/clipbrd.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include <cstdlib>

#include "kvo/view/dialogs/dlg_validators.h"

namespace {

using F = GribRequestForm;

bool PutOnClipboard(const std::string& text) {
    wxClipboardLocker locker;
    if (!locker) return false;
    // The clipboard, not the primary selection: what "Paste" takes.
    wxTheClipboard->UsePrimarySelection(false);
    const bool ok = wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(text)));
    wxTheClipboard->Flush();
    return ok;
}

}  // namespace

CDlgGribRequest::CDlgGribRequest(wxWindow* parent, GribRequestForm& form)
    : CDlgBase(parent, m_Named, "Request a GRIB File"), m_Request(form), m_Named(form, this) {}

void CDlgGribRequest::CreateControls() {
    GribRequestForm& f = m_Request;
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* top = new wxBoxSizer(wxHORIZONTAL);

    // The area and the service.
    auto* area = new wxStaticBoxSizer(wxVERTICAL, this, "Area (decimal degrees)");
    auto* grid = new wxFlexGridSizer(2, 4, 4);
    auto edit = [&](wxWindow* parent, wxSizer* sizer, const char* label, int id, std::string* value,
                    long style = 0) {
        sizer->Add(new wxStaticText(parent, wxID_ANY, label), 0, wxALIGN_CENTRE_VERTICAL);
        auto* text = new wxTextCtrl(parent, id, "", wxDefaultPosition, wxSize(200, -1), style);
        text->SetValidator(TextValidator(value));
        sizer->Add(text, 1, wxEXPAND);
        return text;
    };
    wxWindow* areaBox = area->GetStaticBox();
    for (auto [label, id, value] :
         {std::tuple{"Lat1", int(kIdLat1), &f.m_Lat1}, std::tuple{"Lat2", int(kIdLat2), &f.m_Lat2},
          std::tuple{"Lng1", int(kIdLng1), &f.m_Lng1},
          std::tuple{"Lng2", int(kIdLng2), &f.m_Lng2}}) {
        wxTextCtrl* text = edit(areaBox, grid, label, id, value);
        text->SetMinSize(wxSize(80, -1));
        text->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { Rebuild(); });
    }
    area->Add(grid, 0, wxALL, 4);
    m_Provider = new wxChoice(areaBox, kIdProvider);
    for (int p = 1; p <= 3; ++p) m_Provider->Append(F::ProviderName(p));
    area->Add(m_Provider, 0, wxALL | wxEXPAND, 4);
    top->Add(area, 0, wxALL, 4);

    auto* types = new wxStaticBoxSizer(wxVERTICAL, this, "Data Types");
    m_Types = new wxListBox(types->GetStaticBox(), kIdTypes, wxDefaultPosition, wxSize(110, 130), 0,
                            nullptr, wxLB_MULTIPLE);
    types->Add(m_Types, 1, wxALL | wxEXPAND, 4);
    top->Add(types, 0, wxALL | wxEXPAND, 4);

    auto* cells = new wxStaticBoxSizer(wxVERTICAL, this, "Resolution");
    static const struct {
        int id;
        const char* label;
    } kCells[] = {{1043, "0.5° x 0.5°"}, {1096, "1° x 1°"}, {1097, "2° x 2°"}, {1095, "5° x 5°"}};
    for (int i = 0; i < 4; ++i) {
        auto* radio = new wxRadioButton(cells->GetStaticBox(), kCells[i].id,
                                        wxString::FromUTF8(kCells[i].label), wxDefaultPosition,
                                        wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        radio->SetValidator(FormCheckValidator([&f, i] { return f.m_Resolution == i; },
                                               [&f, i](const bool& on) {
                                                   if (on) f.m_Resolution = i;
                                               }));
        radio->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { Rebuild(); });
        cells->Add(radio, 0, wxALL, 2);
        m_Resolutions.push_back(radio);
    }
    top->Add(cells, 0, wxALL, 4);

    auto* hours = new wxStaticBoxSizer(wxVERTICAL, this, "Forecasts");
    static const struct {
        int id;
        const char* label;
    } kHours[] = {{1089, "6hr"},  {1090, "12hr"}, {1091, "18hr"}, {1092, "24hr"},
                  {1098, "36hr"}, {1093, "48hr"}, {1094, "72hr"}};
    for (size_t i = 0; i < 7; ++i) {
        auto* check = new wxCheckBox(hours->GetStaticBox(), kHours[i].id, kHours[i].label);
        check->SetValidator(CheckValidator(&f.m_Forecasts[i]));
        check->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { Rebuild(); });
        hours->Add(check, 0, wxALL, 1);
    }
    top->Add(hours, 0, wxALL, 4);
    column->Add(top, 0, wxEXPAND);

    // The mail.
    auto* mail = new wxStaticBoxSizer(wxVERTICAL, this, "Mail");
    wxWindow* mailBox = mail->GetStaticBox();
    auto* fields = new wxFlexGridSizer(2, 4, 4);
    fields->AddGrowableCol(1);
    auto field = [&](const char* label, int id, std::string* value, long style) {
        auto* text = new wxStaticText(mailBox, wxID_ANY, label);
        fields->Add(text, 0, wxALIGN_CENTRE_VERTICAL);
        auto* edit = new wxTextCtrl(mailBox, id, "", wxDefaultPosition, wxSize(300, -1), style);
        edit->SetValidator(TextValidator(value));
        fields->Add(edit, 1, wxEXPAND);
        m_MailFields.push_back(text);
        m_MailFields.push_back(edit);
    };
    field("Send To:", kIdMailTo, &f.m_MailTo, wxTE_READONLY);
    field("Reply To:", kIdReplyTo, &f.m_ReplyTo, 0);
    field("Subject:", kIdSubject, &f.m_Subject, wxTE_READONLY);
    mail->Add(fields, 0, wxALL | wxEXPAND, 4);
    auto* ways = new wxBoxSizer(wxHORIZONTAL);
    static const struct {
        int id;
        const char* label;
    } kWays[] = {{kIdUseMapi, "Use MAPI"},
                 {kIdUseSimpleMapi, "Use Simple MAPI"},
                 {kIdUseOther, "Use Other"}};
    for (int i = 0; i < 3; ++i) {
        auto* radio = new wxRadioButton(mailBox, kWays[i].id, kWays[i].label, wxDefaultPosition,
                                        wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        radio->SetValidator(FormCheckValidator([&f, i] { return f.m_SendWith == i; },
                                               [&f, i](const bool& on) {
                                                   if (on) f.m_SendWith = i;
                                               }));
        radio->Bind(wxEVT_RADIOBUTTON, [this, i](wxCommandEvent&) { OnSendWay(i); });
        ways->Add(radio, 0, wxALL, 4);
    }
    mail->Add(ways, 0, wxALL, 2);
    auto* days = new wxBoxSizer(wxHORIZONTAL);
    m_Schedule = new wxButton(mailBox, kIdSchedule, "Schedule...");
    days->Add(m_Schedule, 0, wxALL, 2);
    auto* daysLabel = new wxStaticText(mailBox, 1062, "Number of days:");
    days->Add(daysLabel, 0, wxALIGN_CENTRE_VERTICAL | wxALL, 2);
    auto* daysEdit = new wxTextCtrl(mailBox, kIdDays, "", wxDefaultPosition, wxSize(50, -1));
    // A number of 0 to 30; anything else keeps the number it had.
    daysEdit->SetValidator(FormTextValidator([&f] { return std::to_string(f.m_Days); },
                                             [&f](const std::string& text) {
                                                 char* end = nullptr;
                                                 const long v = std::strtol(text.c_str(), &end, 10);
                                                 if (end != text.c_str() && *end == 0 && v >= 0 &&
                                                     v <= 30)
                                                     f.m_Days = static_cast<unsigned>(v);
                                             }));
    days->Add(daysEdit, 0, wxALL, 2);
    m_DaysFields = {m_Schedule, daysLabel, daysEdit};
    mail->Add(days, 0, wxALL, 2);
    column->Add(mail, 0, wxALL | wxEXPAND, 4);

    auto* command = new wxStaticBoxSizer(wxVERTICAL, this, "Request Command");
    auto* text = new wxTextCtrl(command->GetStaticBox(), kIdCommand, "", wxDefaultPosition,
                                wxSize(-1, 60), wxTE_MULTILINE);
    text->SetValidator(TextValidator(&f.m_Command));
    command->Add(text, 1, wxALL | wxEXPAND, 4);
    m_Send = new wxButton(command->GetStaticBox(), kIdSend, "Send Request");
    command->Add(m_Send, 0, wxALL | wxEXPAND, 4);
    m_Hint = new wxStaticText(command->GetStaticBox(), kIdHint, "");
    command->Add(m_Hint, 0, wxALL, 4);
    m_Note = new wxStaticText(command->GetStaticBox(), kIdNote, "");
    command->Add(m_Note, 0, wxALL, 4);
    column->Add(command, 1, wxALL | wxEXPAND, 4);

    column->Add(new wxButton(this, wxID_OK, "Close"), 0, wxALL | wxALIGN_RIGHT, 4);
    SetSizerAndFit(column);
    SetEscapeId(wxID_OK);

    m_Provider->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        m_Request.OnSelchangeProvider(m_Provider->GetSelection());
        ShowForm();
    });
    m_Types->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { Rebuild(); });
    m_Schedule->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        m_Request.OnSchedule();
        ShowForm();
    });
    m_Send->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        m_Request.SendGribRequest();
        ShowForm();
    });
}

void CDlgGribRequest::ReadControls() {
    if (m_Showing) return;
    TransferDataFromWindow();
    for (size_t i = 0; i < m_Request.m_Types.size() && i < m_Types->GetCount(); ++i)
        m_Request.m_Types[i].m_Selected = m_Types->IsSelected(static_cast<int>(i));
}

void CDlgGribRequest::ShowForm() {
    m_Showing = true;
    TransferDataToWindow();
    m_Provider->SetSelection(m_Request.m_Provider >= 1 && m_Request.m_Provider <= 3
                                 ? m_Request.m_Provider - 1
                                 : wxNOT_FOUND);
    m_Types->Freeze();
    m_Types->Clear();
    for (size_t i = 0; i < m_Request.m_Types.size(); ++i) {
        m_Types->Append(m_Request.m_Types[i].m_Name);
        if (m_Request.m_Types[i].m_Selected) m_Types->SetSelection(static_cast<int>(i));
    }
    m_Types->Thaw();
    m_Send->SetLabel(wxString::FromUTF8(m_Request.m_SendText));
    m_Send->Enable(m_Request.m_SendEnabled);
    m_Hint->SetLabel(wxString::FromUTF8(m_Request.m_HintText));
    m_Hint->Enable(m_Request.m_SendEnabled);
    m_Note->SetLabel(wxString::FromUTF8(m_Request.m_NoteText));
    for (wxWindow* w : m_Resolutions) w->Enable(m_Request.m_ResolutionEnabled);
    for (wxWindow* w : m_DaysFields)
        w->Enable(m_Request.m_ScheduleEnabled && m_Request.m_MailFieldsEnabled);
    for (wxWindow* w : m_MailFields) w->Enable(m_Request.m_MailFieldsEnabled);
    m_Showing = false;
}

void CDlgGribRequest::OnSendWay(int way) {
    switch (way) {
        case F::kUseSimpleMapi:
            m_Request.OnUseSimpleMapi();
            break;
        case F::kUseOther:
            m_Request.OnUseOther();
            break;
        default:
            m_Request.OnUseMapi();
            break;
    }
    ShowForm();
}

void CDlgGribRequest::Rebuild() {
    if (m_Showing) return;
    m_Request.BuildGribRequest();
    ShowForm();
}

void CDlgGribRequest::BeforeRun() {
    m_Request.m_ReadControls = [this] { ReadControls(); };
    m_Request.m_SetClipboard = &PutOnClipboard;
    m_Showing = true;
    TransferDataToWindow();
    m_Showing = false;
    m_Request.OnInitDialog();
    // The send way's hint and note as its radio sets them, then the Send
    // button's text with the size estimate.
    OnSendWay(m_Request.m_SendWith);
    m_Request.BuildGribRequest();
    ShowForm();
}

void CDlgGribRequest::AfterRun(int) {
    ReadControls();
    m_Request.m_ReadControls = nullptr;
}
