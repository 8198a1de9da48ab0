/*
 * Builds the friends dialog's controls and keeps them in step with a form object that holds the
 * data and the rules. Validators tie the fields to form members, while ShowForm() sets the list,
 * the colour sample and the button states by hand. The handlers pass the user's action to the form
 * and, apart from the nick name's, finish by showing the whole form again. m_Showing is set during
 * that refresh, so that text and selection events it raises itself are not taken for the user's.
 */
#include "kvo/view/dialogs/targets/dlg_friends.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/colordlg.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "kvo/view/dialogs/dlg_validators.h"
#include "kvo/view/dialogs/targets/dlg_target_lists.h"

CDlgFriendsWindow::CDlgFriendsWindow(wxWindow* parent, CDlgFriends& form)
    : CDlgBase(parent, form, "Target Friends"), m_Friends(form) {}

void CDlgFriendsWindow::CreateControls() {
    CDlgFriends& f = m_Friends;
    m_List = new wxListCtrl(this, kIdList, wxDefaultPosition, wxSize(320, 220),
                            wxLC_REPORT | wxLC_SINGLE_SEL);
    // Four columns, to match the four cells ShowForm() puts in a row: MMSI, name, colour, hide.
    for (int c = 0; c < 4; ++c)
        m_List->AppendColumn(wxString::FromUTF8(f.HeaderText(c)), wxLIST_FORMAT_LEFT,
                             CDlgFriends::kColumns[c].width);
    auto* total = new wxStaticText(this, kIdTotal, "");
    total->SetValidator(TextValidator(&f.m_TotalText, true));

    auto* mmsi = new wxTextCtrl(this, kIdMmsi, "", wxDefaultPosition, wxSize(110, -1));
    mmsi->SetValidator(TextValidator(&f.m_MmsiText));
    m_NickName = new wxTextCtrl(this, kIdNickName, "", wxDefaultPosition, wxSize(160, -1));
    m_NickName->SetValidator(TextValidator(&f.m_NickName));
    auto* colour =
        new wxTextCtrl(this, kIdColourText, "", wxDefaultPosition, wxSize(90, -1), wxTE_READONLY);
    colour->SetValidator(TextValidator(&f.m_ColourText, true));
    m_Sample = new wxButton(this, kIdColourSample, "", wxDefaultPosition, wxSize(40, -1));
    auto* hide = new wxCheckBox(this, kIdHide, "Hide");
    hide->SetValidator(CheckValidator(&f.m_Hide));
    auto* autoSaved = new wxCheckBox(this, kIdAutoSaved, "Auto Saved?");
    autoSaved->SetValidator(CheckValidator(&f.m_AutoSaved));
    // The user can't change this box, but its validator still fills it from m_AutoSaved.
    autoSaved->Disable();
    auto* showAuto = new wxCheckBox(this, kIdShowAutoSaved, "Show Auto Saved Names");
    showAuto->SetValidator(CheckValidator(&f.m_ShowAutoSaved));

    const char* texts[3] = {"Add", "Apply", "Delete"};
    const int ids[3] = {kIdAdd, kIdApply, kIdDelete};
    // Parallel to texts and ids. The index also picks the slot in m_Buttons, and ShowForm() relies
    // on 0 being Add, 1 Apply and 2 Delete.
    void (CDlgFriends::*actions[3])() = {&CDlgFriends::OnAdd, &CDlgFriends::OnApply,
                                         &CDlgFriends::OnDelete};
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    for (int i = 0; i < 3; ++i) {
        m_Buttons[i] = new wxButton(this, ids[i], texts[i]);
        // Copied so that the lambda holds the value itself: the actions array is gone once
        // CreateControls() returns.
        auto action = actions[i];
        m_Buttons[i]->Bind(wxEVT_BUTTON, [this, action](wxCommandEvent&) { OnButton(action); });
        buttons->Add(m_Buttons[i], 0, wxALL, 3);
    }
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, "OK"), 0, wxALL, 3);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxALL, 3);

    auto* fields = new wxFlexGridSizer(2, 4, 4);
    fields->Add(new wxStaticText(this, wxID_ANY, "MMSI"), 0, wxALIGN_CENTER_VERTICAL);
    fields->Add(mmsi);
    fields->Add(new wxStaticText(this, wxID_ANY, "Nick name"), 0, wxALIGN_CENTER_VERTICAL);
    fields->Add(m_NickName);
    fields->Add(new wxStaticText(this, wxID_ANY, "Colour"), 0, wxALIGN_CENTER_VERTICAL);
    auto* colourRow = new wxBoxSizer(wxHORIZONTAL);
    colourRow->Add(colour);
    colourRow->Add(m_Sample, 0, wxLEFT, 4);
    fields->Add(colourRow);
    // Fills the label cell of the two-column grid, so that the check box lands under the fields.
    fields->AddSpacer(0);
    fields->Add(hide);
    fields->AddSpacer(0);
    fields->Add(autoSaved);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(m_List, 1, wxALL | wxEXPAND, 6);
    column->Add(total, 0, wxLEFT | wxRIGHT, 6);
    column->Add(showAuto, 0, wxALL, 6);
    column->Add(fields, 0, wxALL, 6);
    column->Add(buttons, 0, wxALL | wxEXPAND, 4);
    SetSizerAndFit(column);

    // The form is told at each change of the text, so the Add, Apply and Delete states can follow
    // the typing.
    mmsi->Bind(wxEVT_TEXT, [this, mmsi](wxCommandEvent&) {
        if (m_Showing) return;
        m_Friends.OnMmsiChanged(mmsi->GetValue().utf8_string());
        ShowForm();
    });
    // A refused character ("~", a line break) is taken out again as typed.
    m_NickName->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        if (m_Showing) return;
        const std::string typed = m_NickName->GetValue().utf8_string();
        m_Friends.OnNickNameChanged(typed);
        if (m_Friends.m_NickName != typed) {
            // The caret stands behind the refused character: "Sea~" has it at 4, and it goes back
            // to 3 when the text is "Sea" again.
            const long at = m_NickName->GetInsertionPoint();
            // ChangeValue() raises no text event, unlike SetValue(), so this handler isn't entered
            // a second time.
            m_NickName->ChangeValue(wxString::FromUTF8(m_Friends.m_NickName));
            m_NickName->SetInsertionPoint(at > 0 ? at - 1 : 0);
        }
    });
    // Needs no m_Showing test, because setting a check box from code raises no check box event.
    showAuto->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) {
        m_Friends.OnShowAutoSavedNames(e.IsChecked() ? 1 : 0);
        ShowForm();
    });
    // Marking the selected row in ShowForm() can raise this event too; without the test the
    // refresh would start itself again.
    m_List->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& e) {
        if (m_Showing) return;
        m_Friends.OnRowSelected(static_cast<int>(e.GetIndex()));
        ShowForm();
    });
    m_Sample->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        wxColourData data;
        data.SetColour(ColourOf(m_Friends.m_Colour));
        wxColourDialog chooser(this, &data);
        if (chooser.ShowModal() != wxID_OK) return;
        // The chooser works on its own copy of the colour data, so the result is read from the
        // chooser and not from data.
        m_Friends.OnColourChosen(ColourRefOf(chooser.GetColourData().GetColour()));
        ShowForm();
    });
}

void CDlgFriendsWindow::BeforeRun() {
    m_Friends.OnInitDialog();
    ShowForm();
}

void CDlgFriendsWindow::OnButton(void (CDlgFriends::*action)()) {
    // Values without a handler of their own, such as Hide, reach the form here; the action would
    // otherwise work with old ones.
    TransferDataFromWindow();
    (m_Friends.*action)();
    ShowForm();
}

void CDlgFriendsWindow::ShowForm() {
    m_Showing = true;
    std::vector<std::vector<std::string>> rows;
    for (const CDlgFriends::Row& r : m_Friends.m_Rows)
        rows.push_back({r.mmsi, r.name, r.colour, r.hide});
    // The list has no validator, so its rows and selection are set apart from
    // TransferDataToWindow(), which covers the fields.
    FillListControl(*m_List, rows, m_Friends.m_SelectedRow);
    TransferDataToWindow();
    m_Sample->SetBackgroundColour(ColourOf(m_Friends.m_Colour));
    m_Buttons[0]->Enable(m_Friends.m_AddEnabled);
    m_Buttons[1]->Enable(m_Friends.m_ApplyEnabled);
    m_Buttons[2]->Enable(m_Friends.m_DeleteEnabled);
    m_Showing = false;
}
