#include "kvo/view/dialogs/routes/dlg_user_card.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "kvo/view/dialogs/modal_answerer.h"

namespace {

using Form = CDlgUserCardForm;

const struct {
    int id;
    const char* label;
} kTargets[] = {
    {Form::kIdWaypointFile, "Waypoint File"},
    {Form::kIdRouteFile, "Route File"},
    {Form::kIdTrack, "Track"},
    {Form::kIdTextFile, "Text File"},
    {Form::kIdWaypointXml, "Waypoint XML File"},
    {Form::kIdOtherUserCard, "Other UserCard\n(Right-Side Slot)"},
    {Form::kIdBackup, "Backup to\n\\KVO\\UserCard"},
};

}  // namespace

CDlgUserCard::CDlgUserCard(wxWindow* parent, CDlgUserCardForm& form)
    : CDlgBase(parent, form, "ORVANE UserCard"), m_Card(form) {}

void CDlgUserCard::CreateControls() {
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* group = new wxStaticBoxSizer(wxVERTICAL, this, "Copy \"CardFile\" to...");
    m_Group = group->GetStaticBox();
    m_Group->SetId(Form::kIdGroup);
    for (const auto& t : kTargets) {
        auto* button = new wxButton(group->GetStaticBox(), t.id, wxString::FromUTF8(t.label));
        group->Add(button, 0, wxALL | wxEXPAND, 3);
        const int code = Form::ResultOf(t.id);
        button->Bind(wxEVT_BUTTON, [this, code](wxCommandEvent&) { EndWith(code); });
    }
    column->Add(group, 1, wxALL | wxEXPAND, 6);
    column->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxALL | wxALIGN_RIGHT, 6);
    SetEscapeId(wxID_CANCEL);
    SetSizerAndFit(column);
}

void CDlgUserCard::BeforeRun() {
    m_Card.Init();
    m_Group->SetLabel(wxString::FromUTF8(m_Card.Caption(Form::kIdGroup)));
    for (const auto& t : kTargets) {
        wxWindow* button = FindWindow(t.id);
        button->Enable(m_Card.Enabled(t.id));
        const std::string caption = m_Card.Caption(t.id);
        if (!caption.empty()) button->SetLabel(wxString::FromUTF8(caption));
    }
    Fit();
}
