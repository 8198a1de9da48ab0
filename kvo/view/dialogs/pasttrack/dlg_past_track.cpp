#include "kvo/view/dialogs/pasttrack/dlg_past_track.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <charconv>
#include <tuple>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/panel_messages.h"
#include "kvo/view/dialogs/dlg_message_box.h"
#include "kvo/view/dialogs/dlg_validators.h"
#include "kvo/view/dialogs/modal_answerer.h"
#include "kvo/view/dialogs/pasttrack/dlg_restart_track.h"
#include "kvo/view/dialogs/pasttrack/dlg_wind_polars.h"
#include "kvo/weather/pasttrack/past_track.h"

using kvo::view::MessageBox;
using kvo::view::MessageButtons;
using kvo::view::MessageIcon;

namespace {

constexpr int kTickMs = 1000;

// An int setting shown in an edit: a text that is no whole number becomes
// -1, which the form's check refuses.
FormTextValidator WholeNumberValidator(int* value) {
    return FormTextValidator([value] { return std::to_string(*value); },
                             [value](const std::string& text) {
                                 int n = 0;
                                 const char* end = text.data() + text.size();
                                 size_t first = text.find_first_not_of(' ');
                                 if (first == std::string::npos) first = text.size();
                                 auto [at, ec] = std::from_chars(text.data() + first, end, n);
                                 *value = ec == std::errc() && at == end ? n : -1;
                             });
}

// One radio of a group bound to an int holding the group's choice.
wxRadioButton* ChoiceRadio(wxWindow* parent, int id, const char* label, int* value, int choice) {
    return new wxRadioButton(parent, id, label, wxDefaultPosition, wxDefaultSize,
                             choice == 0 ? wxRB_GROUP : 0,
                             FormCheckValidator([value, choice] { return *value == choice; },
                                                [value, choice](const bool& on) {
                                                    if (on) *value = choice;
                                                }));
}

}  // namespace

CDlgPastTrack::CDlgPastTrack(wxWindow* parent, PastTrackSettingsForm& form)
    : CDlgBase(parent, m_Named, form.WindowTitle(),
               wxCAPTION | wxCLOSE_BOX | wxSYSTEM_MENU | wxFRAME_FLOAT_ON_PARENT),
      m_Form(form),
      m_Named(form),
      m_Timer(this) {
    EnsureControls();
    TransferDataToWindow();
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnTick(); });
    Bind(wxEVT_SHOW, [this](wxShowEvent& e) {
        OnShown(e.IsShown());
        e.Skip();
    });
    // The frame's close box hides the window, as Close does.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& e) {
        if (!e.CanVeto()) {
            e.Skip();
            return;
        }
        e.Veto();
        OnClose();
    });
}

CDlgPastTrack::~CDlgPastTrack() {
    m_Timer.Stop();
    if (m_Detach) m_Detach();
}

void CDlgPastTrack::Link(PastTrackRecorder* track, CRouteList* routes,
                         std::function<void()> detach) {
    m_Track = track;
    m_Routes = routes;
    m_Detach = std::move(detach);
    // A hidden window fills its list when it is shown.
    if (IsShown()) {
        RefillFileList();
        OnTick();
    }
}

void CDlgPastTrack::ViewGone() {
    m_Timer.Stop();
    m_Track = nullptr;
    m_Routes = nullptr;
    m_Detach = nullptr;
}

void CDlgPastTrack::CreateControls() {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    CreateListPane(left);
    row->Add(left, 1, wxALL | wxEXPAND, 5);
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(CreateSaveOptions(), 0, wxBOTTOM | wxEXPAND, 5);
    right->Add(CreateProperties(), 0, wxBOTTOM | wxEXPAND, 5);
    right->Add(CreateLoadOptions(), 0, wxBOTTOM | wxEXPAND, 5);
    row->Add(right, 0, wxALL | wxEXPAND, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* polars = new wxButton(this, kIdWindPolars, "Wind Polars...");
    polars->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnWindPolars(); });
    buttons->Add(polars, 0, wxRIGHT, 5);
    buttons->AddStretchSpacer();
    auto* cancel = new wxButton(this, kIdCancel, "Cancel");
    cancel->Disable();
    cancel->Hide();
    auto* apply = new wxButton(this, kIdApply, "Apply");
    apply->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnApply(); });
    auto* close = new wxButton(this, kIdClose, "Close");
    close->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnClose(); });
    buttons->Add(cancel, 0, wxRIGHT, 5);
    buttons->Add(apply, 0, wxRIGHT, 5);
    buttons->Add(close, 0);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(row, 1, wxEXPAND);
    column->Add(buttons, 0, wxALL | wxEXPAND, 5);
    SetSizerAndFit(column);
}

void CDlgPastTrack::CreateListPane(wxSizer* column) {
    column->Add(new wxStaticText(this, wxID_ANY, "Available PastTrack Files"), 0, wxBOTTOM, 3);
    m_List = new wxListCtrl(this, kIdFileList, wxDefaultPosition, wxSize(310, 260),
                            wxLC_REPORT | wxLC_EDIT_LABELS | wxBORDER_SUNKEN);
    m_List->AppendColumn("Name", wxLIST_FORMAT_LEFT, 165);
    m_List->AppendColumn("Date", wxLIST_FORMAT_LEFT, 75);
    m_List->AppendColumn("Size", wxLIST_FORMAT_RIGHT, 60);
    m_List->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) { ShowLoadButton(); });
    m_List->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) { ShowLoadButton(); });
    m_List->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { OnLoad(); });
    m_List->Bind(wxEVT_LIST_END_LABEL_EDIT, &CDlgPastTrack::OnEndLabelEdit, this);
    column->Add(m_List, 1, wxEXPAND | wxBOTTOM, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_Load = new wxButton(this, kIdLoad, "Load ... ");
    m_Load->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnLoad(); });
    m_Notepad = new wxButton(this, kIdNotepad, "Open in NotePad");
    m_Notepad->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOpenInNotepad(); });
    // Spreadsheets are not offered: the button stays hidden.
    m_Excel = new wxButton(this, kIdExcel, "Open in Excel");
    m_Excel->Hide();
    buttons->Add(m_Load, 1, wxRIGHT | wxEXPAND, 5);
    buttons->Add(m_Notepad, 0, wxRIGHT, 5);
    buttons->Add(m_Excel, 0);
    column->Add(buttons, 0, wxEXPAND | wxBOTTOM, 5);

    m_Summary =
        new wxTextCtrl(this, kIdSummary, "", wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    column->Add(m_Summary, 0, wxEXPAND | wxBOTTOM, 5);
    m_Status = new wxStaticText(this, kIdStatusLine, "Set to \"0\" to disable filters");
    column->Add(m_Status, 0, wxEXPAND | wxBOTTOM, 3);
    m_Progress = new wxGauge(this, kIdProgress, 100);
    m_Progress->SetValue(0);
    m_Progress->Hide();
    column->Add(m_Progress, 0, wxEXPAND);
    ShowLoadButton();
}

wxSizer* CDlgPastTrack::CreateSaveOptions() {
    PastTrackSettings& s = m_Form.m_Settings;
    auto* group = new wxStaticBoxSizer(wxVERTICAL, this, "Save && Restart Options");
    wxWindow* box = group->GetStaticBox();
    auto* quick = new wxButton(box, kIdQuickSave, "Quick Save");
    quick->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnQuickSave(); });
    group->Add(quick, 0, wxALL | wxEXPAND, 3);
    auto* autosave = new wxBoxSizer(wxHORIZONTAL);
    auto* check = new wxCheckBox(box, kIdAutosave, "Autosave", wxDefaultPosition, wxDefaultSize, 0,
                                 CheckValidator(&s.m_Autosave));
    check->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { TakeValues(false); });
    autosave->Add(check, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    autosave->Add(new wxTextCtrl(box, kIdAutosaveMinutes, "", wxDefaultPosition, wxSize(50, -1), 0,
                                 TextValidator(&s.m_AutosaveMinutes)),
                  0, wxRIGHT, 5);
    autosave->Add(new wxStaticText(box, wxID_ANY, "minutes"), 0, wxALIGN_CENTER_VERTICAL);
    group->Add(autosave, 0, wxALL, 3);
    auto* restart = new wxButton(box, kIdStartNewTrack, "Start New Track");
    restart->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnStartNewTrack(); });
    group->Add(restart, 0, wxALL | wxEXPAND, 3);
    group->Add(
        new wxCheckBox(box, kIdRestartMidnight, "Auto Restart at Midnight", wxDefaultPosition,
                       wxDefaultSize, 0, CheckValidator(&s.m_RestartMidnight)),
        0, wxALL, 3);
    auto* every = new wxBoxSizer(wxHORIZONTAL);
    every->Add(new wxStaticText(box, wxID_ANY, "Restart every"), 0,
               wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    every->Add(new wxTextCtrl(box, kIdRestartHours, "", wxDefaultPosition, wxSize(50, -1), 0,
                              TextValidator(&s.m_RestartHours)),
               0, wxRIGHT, 5);
    every->Add(new wxStaticText(box, wxID_ANY, "hours"), 0, wxALIGN_CENTER_VERTICAL);
    group->Add(every, 0, wxALL, 3);
    auto* route = new wxButton(box, kIdSaveToRoute, "Save to Rte");
    route->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSaveToRoute(); });
    group->Add(route, 0, wxALL | wxEXPAND, 3);
    return group;
}

wxSizer* CDlgPastTrack::CreateProperties() {
    PastTrackSettings& s = m_Form.m_Settings;
    auto* group = new wxStaticBoxSizer(wxVERTICAL, this, "Properties");
    wxWindow* box = group->GetStaticBox();
    auto check = [&](int id, const char* label, int* value, bool takesAtOnce) {
        auto* c = new wxCheckBox(box, id, label, wxDefaultPosition, wxDefaultSize, 0,
                                 CheckValidator(value));
        if (takesAtOnce) c->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { TakeValues(false); });
        group->Add(c, 0, wxALL, 2);
    };
    check(kIdVisible, "Show/Hide Track", &s.m_Visible, true);
    check(kIdWindTails, "Show Wind Tails", &s.m_WindTails, true);
    auto* radios = new wxBoxSizer(wxHORIZONTAL);
    auto* shading = new wxStaticBoxSizer(wxVERTICAL, box, "Colour Shading");
    const char* sources[] = {"Default", "Water Depth", "Boat Speed", "Wind Speed"};
    for (int i = 0; i < 4; ++i)
        shading->Add(
            ChoiceRadio(shading->GetStaticBox(), kIdColourDefault + i, sources[i], &s.m_Colour, i),
            0, wxALL, 2);
    auto* size = new wxStaticBoxSizer(wxVERTICAL, box, "Size");
    const char* sizes[] = {"Default", "Thin Line", "Large"};
    for (int i = 0; i < 3; ++i) {
        wxRadioButton* radio =
            ChoiceRadio(size->GetStaticBox(), kIdSizeDefault + i, sizes[i], &s.m_Size, i);
        // The thin line is not offered.
        if (i == 1) {
            radio->Disable();
            radio->Hide();
        }
        size->Add(radio, 0, wxALL, 2);
    }
    radios->Add(shading, 1, wxRIGHT | wxEXPAND, 3);
    radios->Add(size, 1, wxEXPAND);
    group->Add(radios, 0, wxALL | wxEXPAND, 2);
    check(kIdShowScale, "Show Colour Scale", &s.m_ShowScale, true);
    check(kIdTimeStamps, "Show Date/Time (UTC)", &s.m_TimeStamps, false);
    check(kIdDepthStamp, "Show Depths", &s.m_DepthStamp, false);
    return group;
}

wxSizer* CDlgPastTrack::CreateLoadOptions() {
    PastTrackSettings& s = m_Form.m_Settings;
    auto* group = new wxStaticBoxSizer(wxVERTICAL, this, "Load Options");
    wxWindow* box = group->GetStaticBox();
    auto number = [&](int id, const char* before, const char* after, int* value) {
        auto* line = new wxBoxSizer(wxHORIZONTAL);
        line->Add(new wxStaticText(box, wxID_ANY, before), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
        line->Add(new wxTextCtrl(box, id, "", wxDefaultPosition, wxSize(50, -1), 0,
                                 WholeNumberValidator(value)),
                  0, wxRIGHT, 5);
        if (after) line->Add(new wxStaticText(box, wxID_ANY, after), 0, wxALIGN_CENTER_VERTICAL);
        group->Add(line, 0, wxALL, 2);
    };
    number(kIdFilterSpeed, "Ignore if SOG >", nullptr, &s.m_FilterSpeed);
    number(kIdFilterInterval, "Load every", "points", &s.m_FilterInterval);
    for (auto [id, label, value] :
         {std::tuple{kIdRecreateTrip, "Re-create Trip Log?", &s.m_RecreateTrip},
          std::tuple{kIdIgnoreDuplicates, "Ignore Duplicates?", &s.m_IgnoreDuplicates}}) {
        auto* c = new wxCheckBox(box, id, label, wxDefaultPosition, wxDefaultSize, 0,
                                 CheckValidator(value));
        c->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { TakeValues(false); });
        group->Add(c, 0, wxALL, 2);
    }
    return group;
}

bool CDlgPastTrack::TakeValues(bool report) {
    const PastTrackSettings before = m_Form.m_Settings;
    TransferDataFromWindow();
    const std::string why = m_Form.Validate();
    if (!why.empty()) {
        m_Form.m_Settings = before;
        if (report)
            MessageBox(this, why, m_Form.kTitle, MessageButtons::kOk, MessageIcon::kExclamation);
        return false;
    }
    // A change shows on the chart at once.
    if (!(m_Form.m_Settings == before)) RedrawView(false);
    return true;
}

void CDlgPastTrack::OnTick() {
    if (!IsShown()) return;
    if (m_Track) m_Summary->ChangeValue(wxString::FromUTF8(m_Form.SummaryText(*m_Track)));
    TakeValues(false);
    if (m_List->GetSelectedItemCount() == 0) ShowLoadButton();
}

std::vector<std::string> CDlgPastTrack::SelectedNames() const {
    std::vector<std::string> names;
    for (long item = m_List->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); item != -1;
         item = m_List->GetNextItem(item, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        names.push_back(m_List->GetItemText(item).utf8_string());
    return names;
}

void CDlgPastTrack::ShowLoadButton() {
    const std::vector<std::string> selected = SelectedNames();
    const PastTrackSettingsForm::ButtonState state = PastTrackSettingsForm::LoadButton(selected);
    m_Load->Enable(state.enabled && m_Track);
    m_Notepad->Enable(!selected.empty() && m_Track);
    m_Excel->Disable();
    // The 1 s tick calls this too: lay out only when the label changed.
    const wxString label = wxString::FromUTF8(state.label);
    if (m_Load->GetLabel() == label) return;
    m_Load->SetLabel(label);
    Layout();
}

void CDlgPastTrack::OnLoad() {
    if (!m_Track || !TakeValues(true)) return;
    const std::vector<std::string> selected = SelectedNames();
    if (selected.empty()) return;
    const FormMessage question = PastTrackSettingsForm::LoadQuestion(selected);
    const int answer = MessageBox(this, question.text, question.caption,
                                  MessageButtons::kYesNoCancel, MessageIcon::kInformation);
    if (answer != kvo::view::kResultYes && answer != kvo::view::kResultNo) return;
    wxBusyCursor busy;
    m_Form.Load(*m_Track, selected,
                answer == kvo::view::kResultYes ? LoadAnswer::kAdd : LoadAnswer::kReplace);
    OnTick();
}

void CDlgPastTrack::OnEndLabelEdit(wxListEvent& event) {
    event.Veto();  // the item shows the name the file got, if any
    if (event.IsEditCancelled() || !m_Track) return;
    const std::string old_name = m_List->GetItemText(event.GetIndex()).utf8_string();
    const std::string name = m_Form.Rename(*m_Track, old_name, event.GetLabel().utf8_string());
    if (!name.empty()) m_List->SetItemText(event.GetIndex(), wxString::FromUTF8(name));
}

void CDlgPastTrack::OnQuickSave() {
    if (!m_Track) return;
    const FormMessage question = PastTrackSettingsForm::QuickSaveQuestion();
    if (MessageBox(this, question.text, question.caption, MessageButtons::kYesNo) ==
        kvo::view::kResultYes) {
        wxBusyCursor busy;
        const FormMessage done = m_Form.QuickSave(*m_Track);
        MessageBox(this, done.text, done.caption);
    } else {
        RefillFileList();
    }
}

void CDlgPastTrack::OnStartNewTrack() {
    if (!m_Track) return;
    RestartTrackForm answer(g_NavTools.Voyage);
    CDlgRestartTrack dialog(this, answer);
    if (dialog.RunModal() != kvo::view::kResultOk) return;
    const FormMessage failed = m_Form.StartNewTrack(*m_Track, answer, g_NavTools.Voyage);
    if (!failed.text.empty())
        MessageBox(this, failed.text, failed.caption, MessageButtons::kOk,
                   MessageIcon::kExclamation);
    RefillFileList();
    OnTick();
}

void CDlgPastTrack::OnSaveToRoute() {
    if (!m_Track || !m_Routes) return;
    const FormMessage done = m_Form.SaveToRoute(*m_Track, *m_Routes);
    RedrawView(true);
    MessageBox(this, done.text, done.caption);
}

void CDlgPastTrack::OnOpenInNotepad() {
    const std::vector<std::string> selected = SelectedNames();
    if (m_Track && !selected.empty()) PastTrackSettingsForm::OpenInEditor(*m_Track, selected[0]);
}

void CDlgPastTrack::OnApply() {
    RefillFileList();
    TakeValues(true);
    RedrawView(true);
}

void CDlgPastTrack::OnClose() {
    if (!TakeValues(true)) return;
    RedrawView(true);
    Hide();
}

void CDlgPastTrack::EndModeless(int /*result*/) {
    OnClose();
}

void CDlgPastTrack::OnShown(bool shown) {
    if (shown) {
        // The window opens on the settings as they are now.
        TransferDataToWindow();
        RefillFileList();
        OnTick();
        // It ticks only while shown.
        if (m_Track) m_Timer.Start(kTickMs);
        return;
    }
    m_Timer.Stop();
    TakeValues(false);
    RedrawView(true);
}

void CDlgPastTrack::RedrawView(bool full) {
    if (m_Track) m_Track->m_Host.InvalidateView(full, false);
}

void CDlgPastTrack::ShowProgress(bool shown) {
    if (m_Progress->IsShown() == shown) return;
    m_Progress->Show(shown);
    Layout();
}

// Only the bar is painted at once: the rest of the window waits for the
// load to end, so nothing can start a second one meanwhile.
void CDlgPastTrack::SetProgress(int percent) {
    m_Progress->SetValue(std::clamp(percent, 0, 100));
    if (IsShown()) m_Progress->Update();
}

std::string CDlgPastTrack::StatusLine() const {
    return m_Status->GetLabel().utf8_string();
}

void CDlgPastTrack::SetStatusLine(const std::string& text) {
    m_Status->SetLabel(wxString::FromUTF8(text));
}

void CDlgPastTrack::RefillFileList() {
    m_List->DeleteAllItems();
    if (m_Track)
        for (const TrackFileRow& row :
             PastTrackSettingsForm::TrackFileRows(m_Track->PastTracksFolder())) {
            const long item =
                m_List->InsertItem(m_List->GetItemCount(), wxString::FromUTF8(row.name));
            m_List->SetItem(item, 1, wxString::FromUTF8(row.date));
            m_List->SetItem(item, 2, wxString::FromUTF8(row.size));
        }
    ShowLoadButton();
}

void CDlgPastTrack::SetTitle(const std::string& title) {
    wxDialog::SetTitle(wxString::FromUTF8(title));
}

void CDlgPastTrack::OnWindPolars() {
    // Made on first use; closing it only hides it.
    if (!m_Polars) m_Polars = MakeWindPolarsWindow(this, m_Form.m_WindPolars);
    const std::vector<std::string> selected = SelectedNames();
    if (m_Track && !selected.empty())
        m_Form.m_WindPolars.m_TrackPath = m_Track->PastTracksFolder() + selected.front();
    m_Polars->Show();
    m_Polars->Raise();
}
