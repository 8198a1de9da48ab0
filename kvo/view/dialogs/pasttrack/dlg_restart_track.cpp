#include "kvo/view/dialogs/pasttrack/dlg_restart_track.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "kvo/view/dialogs/dlg_validators.h"
#include "kvo/view/dialogs/modal_answerer.h"

CDlgRestartTrack::CDlgRestartTrack(wxWindow* parent, RestartTrackForm& form)
    : CDlgBase(parent, m_Named, kCaption), m_Named(form) {}

void CDlgRestartTrack::CreateControls() {
    RestartTrackForm& form = m_Named.m_Values;
    auto* column = new wxBoxSizer(wxVERTICAL);

    auto* voyage = new wxStaticBoxSizer(wxVERTICAL, this, "Start New Voyage?");
    wxWindow* box = voyage->GetStaticBox();
    auto* note = new wxStaticText(box, wxID_ANY,
                                  "Type a name for this voyage. This name will be used for "
                                  "Tracks, Routes and Waypoint save files.");
    note->Wrap(300);
    voyage->Add(note, 0, wxALL, 5);
    voyage->Add(new wxTextCtrl(box, kIdName, "", wxDefaultPosition, wxSize(300, -1), 0,
                               TextValidator(&form.m_Name)),
                0, wxALL | wxEXPAND, 5);
    m_UseName =
        new wxCheckBox(box, kIdUseName, "Use this name for current track?", wxDefaultPosition,
                       wxDefaultSize, 0, CheckValidator(&form.m_UseName));
    voyage->Add(m_UseName, 0, wxALL, 5);
    column->Add(voyage, 0, wxALL | wxEXPAND, 5);

    auto* log = new wxStaticBoxSizer(wxVERTICAL, this, "Log the Displayed Track before Deleting?");
    box = log->GetStaticBox();
    const std::pair<int, const char*> radios[] = {{kIdLogFirst, "Yes, log first then delete"},
                                                  {kIdDeleteOnly, "No, delete without saving"}};
    for (int choice = 0; choice < 2; ++choice) {
        auto* radio = new wxRadioButton(
            box, radios[choice].first, radios[choice].second, wxDefaultPosition, wxDefaultSize,
            choice == 0 ? wxRB_GROUP : 0,
            FormCheckValidator([&form, choice] { return form.m_Choice == choice; },
                               [&form, choice](const bool& on) {
                                   if (on) form.m_Choice = choice;
                               }));
        radio->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { TakeValues(); });
        log->Add(radio, 0, wxALL, 3);
    }
    column->Add(log, 0, wxALL | wxEXPAND, 5);
    m_UseName->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { TakeValues(); });

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxRIGHT, 5);
    auto* go = new wxButton(this, kIdGo, "Go");
    go->SetDefault();
    go->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndWith(kvo::view::kResultOk); });
    buttons->Add(go, 0);
    column->Add(buttons, 0, wxALL | wxEXPAND, 5);
    SetSizerAndFit(column);
}

void CDlgRestartTrack::BeforeRun() {
    m_UseName->Enable(m_Named.m_Values.UseNameEnabled());
}

void CDlgRestartTrack::TakeValues() {
    TransferDataFromWindow();
    m_UseName->Enable(m_Named.m_Values.UseNameEnabled());
}
