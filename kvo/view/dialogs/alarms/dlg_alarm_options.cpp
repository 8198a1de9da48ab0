#include "kvo/view/dialogs/alarms/dlg_alarm_options.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "kvo/view/dialogs/alarms/dlg_alarm_settings.h"
#include "kvo/view/dialogs/dlg_validators.h"
#include "kvo/view/dialogs/modal_answerer.h"

namespace {

using F = AlarmOptionsForm;

constexpr int kHiddenButton = 1211;  // "Button1", hidden and disabled

// The rows of each group: a check box and what stands beside it.
struct Row {
    int check = 0;   // 0: none
    int edit = 0;    // limit or time edit; 0: none
    int unit = 0;    // unit or type label; 0: none
    int types = 0;   // "Default" label; 0: none
    int sounds = 0;  // "..." button; 0: none
    int list = 0;    // description list; 0: none
    int once = 0;    // radio pair "Once"/"Daily" from this id; 0: none
};
struct Group {
    const char* title;
    std::vector<Row> rows;
};

const std::vector<Group>& Groups() {
    static const std::vector<Group> groups = {
        {"Depth",
         {{F::kShallowAlarm, F::kShallowLimit, F::kShallowUnit, F::kShallowTypes, F::kShallowSounds,
           F::kShallowList, 0},
          {F::kDeepAlarm, F::kDeepLimit, F::kDeepUnit, F::kDeepTypes, F::kDeepSounds, F::kDeepList,
           0}}},
        {"Targets",
         {{F::kNewTarget},
          {F::kNewCollision},
          {F::kSafeZone},
          {F::kDistress},
          {F::kDscMsg},
          {F::kAisMsg}}},
        {"Waypoints && Routes",
         {{F::kAnchor},
          {F::kArrival},
          {F::kRouteTurning},
          {F::kXteAlarm, F::kXteLimit, F::kXteUnit, F::kXteTypes, F::kXteSounds, 0, 0},
          {F::kOffCourseAlarm, F::kOffCourseLimit, 0, F::kOffCourseTypes, F::kOffCourseSounds, 0,
           0}}},
        {"Miscellaneous", {{F::kShipsBells, 0, 0, 0, F::kShipsBellsSounds}, {F::kMouseClicks}}},
        {"Timers",
         {{F::kAlarm1, F::kAlarm1Time, 0, 0, 0, 0, F::kAlarm1Once},
          {F::kAlarm2, F::kAlarm2Time, 0, 0, 0, 0, F::kAlarm2Once}}},
    };
    return groups;
}

const char* CheckLabel(int id) {
    for (const F::CheckBinding& c : F::Checks())
        if (c.id == id) return c.label;
    return "";
}

constexpr int kSoundButtons[] = {F::kShallowSounds,   F::kDeepSounds,       F::kXteSounds,
                                 F::kOffCourseSounds, F::kShipsBellsSounds, F::kTalkingPilot};

}  // namespace

CDlgAlarmOptions::CDlgAlarmOptions(wxWindow* parent, std::function<void()> showTalkingPilot)
    : CDlgBase(parent, m_Options, "Alarms") {
    m_Options.m_RunAlarmSettings = [this](AlarmSettingsForm& settings) {
        CDlgAlarmSettings dialog(this, settings);
        return dialog.RunModal();
    };
    m_Options.m_ShowTalkingPilot = std::move(showTalkingPilot);
    EnsureControls();
    m_Options.OnInitDialog();
    ShowForm();
    // Shown again: the settings as they are now (a unit or a switch may
    // have changed elsewhere).
    Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        if (event.IsShown()) {
            m_Options.FillControls();
            ShowForm();
        }
        event.Skip();
    });
}

void CDlgAlarmOptions::CreateControls() {
    AlarmOptionsForm& f = m_Options;
    auto label = [this, &f](int id, wxSizer* sizer) {
        auto* text = new wxStaticText(this, id, wxEmptyString);
        text->SetValidator(FormTextValidator([&f, id] { return f.Text(id); }));
        sizer->Add(text, 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
        return text;
    };
    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    wxBoxSizer* column = nullptr;
    for (const Group& group : Groups()) {
        // Depth and targets on the left, the rest on the right.
        if (!column || group.title == std::string("Waypoints && Routes")) {
            column = new wxBoxSizer(wxVERTICAL);
            columns->Add(column, 1, wxALL | wxEXPAND, 4);
        }
        auto* box = new wxStaticBoxSizer(wxVERTICAL, this, wxString::FromUTF8(group.title));
        for (const Row& r : group.rows) {
            auto* line = new wxBoxSizer(wxHORIZONTAL);
            const int id = r.check;
            auto* check = new wxCheckBox(this, id, wxString::FromUTF8(CheckLabel(id)));
            check->SetValidator(FormCheckValidator([&f, id] { return f.Check(id) != 0; },
                                                   [&f, id](bool on) { f.SetCheck(id, on); }));
            check->Bind(wxEVT_CHECKBOX, [this, id](wxCommandEvent&) { ClickCheck(id); });
            line->Add(check, 1, wxALL | wxALIGN_CENTER_VERTICAL, 3);
            if (r.edit) {
                const int edit_id = r.edit;
                auto* edit =
                    new wxTextCtrl(this, edit_id, wxEmptyString, wxDefaultPosition, wxSize(70, -1));
                edit->SetValidator(FormTextValidator(
                    [&f, edit_id] { return f.Text(edit_id); },
                    [&f, edit_id](const std::string& t) { f.SetText(edit_id, t); }));
                if (edit_id == F::kAlarm1Time || edit_id == F::kAlarm2Time)
                    edit->Bind(wxEVT_KILL_FOCUS, [this, edit_id](wxFocusEvent& event) {
                        event.Skip();
                        CallAfter([this, edit_id] { LeaveTimeEdit(edit_id); });
                    });
                line->Add(edit, 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
            }
            if (r.unit) label(r.unit, line);
            if (r.types) label(r.types, line)->Show(r.types != F::kDeepTypes);
            if (r.sounds)
                line->Add(new wxButton(this, r.sounds, "...", wxDefaultPosition, wxDefaultSize,
                                       wxBU_EXACTFIT),
                          0, wxALL, 3);
            if (r.once) {
                const int once = r.once;
                for (int k = 0; k < 2; ++k) {
                    auto* radio =
                        new wxRadioButton(this, once + k, k ? "Daily" : "Once", wxDefaultPosition,
                                          wxDefaultSize, k ? 0 : wxRB_GROUP);
                    radio->SetValidator(
                        FormCheckValidator([&f, once, k] { return f.Radio(once) == k; },
                                           [&f, once, k](bool on) {
                                               if (on) f.SetRadio(once, k);
                                           }));
                    line->Add(radio, 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
                }
            }
            box->Add(line, 0, wxEXPAND);
            if (r.list)
                box->Add(new wxListBox(this, r.list, wxDefaultPosition, wxSize(-1, 60)), 0,
                         wxALL | wxEXPAND, 3);
        }
        if (group.title == std::string("Miscellaneous"))
            box->Add(new wxButton(this, F::kTalkingPilot, "Talking Pilot"), 0, wxALL, 3);
        if (group.title == std::string("Timers"))
            box->Add(new wxStaticText(this, wxID_ANY, "Enter in 24hr format. (eg 1340 = 1:40pm)"),
                     0, wxALL, 3);
        column->Add(box, 0, wxALL | wxEXPAND, 4);
    }
    auto* hidden = new wxButton(this, kHiddenButton, "Button1");
    hidden->Disable();
    hidden->Hide();
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, "OK"), 0, wxALL, 4);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxALL, 4);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(columns, 1, wxEXPAND);
    outer->Add(buttons, 0, wxALL | wxEXPAND, 4);
    SetSizerAndFit(outer);
    for (int id : kSoundButtons)
        Bind(
            wxEVT_BUTTON, [this, id](wxCommandEvent&) { ClickButton(id); }, id);
}

template <class Event>
void CDlgAlarmOptions::Act(Event event) {
    TransferDataFromWindow();
    event();
    ShowForm();
}

void CDlgAlarmOptions::ClickCheck(int id) {
    Act([this, id] { m_Options.OnCheckClicked(id); });
}

void CDlgAlarmOptions::ClickButton(int id) {
    Act([this, id] { m_Options.OnButton(id); });
}

bool CDlgAlarmOptions::LeaveTimeEdit(int id) {
    bool taken = true;
    Act([this, id, &taken] { taken = m_Options.OnTimeEditLeft(id); });
    if (!taken)
        if (wxWindow* edit = FindWindow(id)) edit->SetFocus();
    return taken;
}

void CDlgAlarmOptions::ShowForm() {
    TransferDataToWindow();
    for (int id : {F::kShallowList, F::kDeepList}) {
        auto* list = static_cast<wxListBox*>(FindWindow(id));
        wxArrayString lines;
        for (const std::string& line : m_Options.List(id)) lines.Add(wxString::FromUTF8(line));
        list->Set(lines);
    }
    Layout();
}

void CDlgAlarmOptions::EndModeless(int result) {
    if (result == kvo::view::kResultOk && !m_Options.OnOK()) {
        ShowForm();
        return;
    }
    // Cancel keeps the settings (a check acting at once is already taken);
    // what the controls show comes back from them at the next show.
    Hide();
}
