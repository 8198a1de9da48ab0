/*
 * Runs the target list window, which stays alive and is hidden rather than closed. Most of its
 * check boxes, sliders and buttons come from tables that name the form member or command behind
 * each control. Commands and timer ticks follow one pattern: read the controls into the form, call
 * it, then let ShowForm() write everything back. The form opens its own modal dialogs through an
 * object this window lends it, which is taken back in the destructor.
 */
#include "kvo/view/dialogs/targets/dlg_radar.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/res/string_table.h"
#include "kvo/view/dialogs/dlg_message_box.h"
#include "kvo/view/dialogs/dlg_validators.h"
#include "kvo/view/dialogs/modal_answerer.h"
#include "kvo/view/dialogs/targets/dlg_friends.h"
#include "kvo/view/dialogs/targets/dlg_manual_target.h"
#include "kvo/view/dialogs/targets/dlg_target_lists.h"

namespace {

constexpr const char* kCaption = "Acquired Targets (AIS/DSC/ARPA/RADAR/Manual/WAN)";

// The check boxes: the setting each shows, the profile key of the seven
// display switches (the form keeps their program-wide copies), and whether
// the chart must be drawn again when it changes.
struct CheckRow {
    int id;
    const char* text;
    // Gives the address of the setting. It is a function and not a member pointer because the
    // settings live in three places: the form, its m_Display and the global g_NavTools.
    int* (*value)(CRadar&);
    const char* display_key;
    bool redraw;
};

// The lambdas capture nothing, so they fit the plain function pointer in CheckRow. The third macro
// ignores its form, since its setting is global.
#define KVO_FIELD(member) [](CRadar& r) -> int* { return &r.member; }
#define KVO_SETTING(member) [](CRadar& r) -> int* { return &r.m_Display.member; }
#define KVO_GLOBAL(member) [](CRadar&) -> int* { return &g_NavTools.member; }

// A row with a key is also reported through OnDisplaySwitch(); for the others the validator alone
// stores the value. ShowForm() refers to 1088, 1089 and 1091 by number, so a change of those ids
// has to be made there too.
const CheckRow kChecks[] = {
    {1071, "Show Targets", KVO_SETTING(TRGTSshowall), nullptr, true},
    {1161, "Show Dangerous Only", KVO_SETTING(TRGTSdangerous), nullptr, true},
    {1072, "Show Tracks", KVO_SETTING(TRGTStracks), nullptr, true},
    {1094, "Join", KVO_FIELD(m_Join), "TRGTStracksJoin", true},
    {1162, "Hide if inactive", KVO_SETTING(TRGTSautohide), nullptr, true},
    {1163, "Auto purge if inactive", KVO_SETTING(TRGTSautopurge), nullptr, false},
    {1084, "Show Pointers", KVO_FIELD(m_Pointer), "TRGTSpointer", true},
    {1085, "Orient by COG only", KVO_FIELD(m_UseCog), "TRGTSusecog", true},
    {1086, "Show Label", KVO_FIELD(m_DrawLabel), "TRGTSdrawlabel", false},
    {1088, "Name", KVO_FIELD(m_ShowName), "TRGTSshowname", false},
    {1089, "MMSI", KVO_FIELD(m_ShowMmsi), "TRGTSshowmmsi", false},
    {1091, "Call sign", KVO_FIELD(m_ShowCallsign), "TRGTSshowcallsign", false},
    {1164, "Large size", KVO_SETTING(TRGTSlarge), nullptr, true},
    {1144, "Show Tracked Target Vectors", KVO_FIELD(m_ShowCpaGeometry), nullptr, true},
    {1198, "Log AIS Data", KVO_SETTING(TRGTSlog2file), nullptr, false},
    {1261, "Show RADAR Cursor", KVO_SETTING(RADARCursor), nullptr, false},
    {1138, "Show Radar Rings", KVO_SETTING(RADARrangerings), nullptr, false},
    {1097, "Remember AIS target names", KVO_GLOBAL(AutoSaveAllAISNames), nullptr, false},
};

#undef KVO_FIELD
#undef KVO_SETTING
#undef KVO_GLOBAL

// The sliders with their setting, range and label.
struct SliderRow {
    int id;
    int TargetDisplaySettings::*value;
    // Read once, when the slider is made; a later change of the form's maximum doesn't alter the
    // range.
    int maximum;  // 0: the form's track length maximum
    int label_id;
    std::string CRadar::*label;
};

// The value and the label are member pointers into different objects: the value into m_Display,
// the label into the form itself. Only the track length has maximum 0 and so takes its range from
// the form; the CPA time, for example, runs from 0 to 5.
const SliderRow kSliders[] = {
    {1064, &TargetDisplaySettings::TRGTS_Tracklength, 0, 1075, &CRadar::m_TrackLengthLabel},
    {1065, &TargetDisplaySettings::TRGTS_Inactive, 20, 1076, &CRadar::m_InactiveLabel},
    {1066, &TargetDisplaySettings::TRGTS_Stationary, 20, 1093, &CRadar::m_StationaryLabel},
    {1073, &TargetDisplaySettings::TRGTS_CPA_time, 5, 1077, &CRadar::m_CpaTimeLabel},
    {1079, &TargetDisplaySettings::TRGTS_CPA_dist, 5, 1078, &CRadar::m_CpaDistanceLabel},
};

// The command buttons; `enabled` names the form's switch for those that
// depend on the selected target.
struct ButtonRow {
    int id;
    const char* text;
    void (CRadar::*command)();
    // Null for a button that doesn't depend on the target; ShowForm() then leaves its state alone.
    bool CRadar::Buttons::*enabled;
};

const ButtonRow kButtons[] = {
    {1057, "Delete Target", &CRadar::OnDeleteTarget, &CRadar::Buttons::target_buttons},
    {1055, "Clear All Targets", &CRadar::OnClearAll, nullptr},
    {1058, "Show/Hide", &CRadar::OnHideTarget, &CRadar::Buttons::target_buttons},
    {1062, "Refresh", &CRadar::OnRefresh, nullptr},
    {1063, "Purge Now", &CRadar::PurgeInactive, nullptr},
    {1074, "Pan to Target", &CRadar::OnPanToTarget, &CRadar::Buttons::target_buttons},
    {1083, "Pan to CPA", &CRadar::OnPanToCpa, &CRadar::Buttons::pan_to_cpa},
    {1061, "Send Message", &CRadar::OnSendMessage, &CRadar::Buttons::send_message},
    {1087, "Friends ...", &CRadar::OnFriends, nullptr},
    {1090, "Add to Friends", &CRadar::OnAddToFriends, &CRadar::Buttons::add_to_friends},
    {1092, "Alarms", &CRadar::OnAlarms, nullptr},
    {1307, "Con&versions", &CRadar::OnConversions, nullptr},
    {1095, "Manual Add a Target...", &CRadar::OnManualAddTarget, nullptr},
    {1096, "Show ...", &CRadar::OnShowAisLog, nullptr},
};

// Turns the form's alignment into the wxWidgets constant; whatever is neither right nor centred is
// shown on the left.
int ListFormat(CRadar::Column::Align a) {
    switch (a) {
        case CRadar::Column::kRight:
            return wxLIST_FORMAT_RIGHT;
        case CRadar::Column::kCentre:
            return wxLIST_FORMAT_CENTRE;
        default:
            return wxLIST_FORMAT_LEFT;
    }
}

}  // namespace

// The form's modal runs, on this window.
class CDlgRadarWindow::Dialogs : public RadarDialogs {
  public:
    // Lets the form ask questions and open dialogs without knowing any window class. The dialogs
    // live on the stack, so each is gone when its call returns, and the forms they show belong to
    // the caller.
    explicit Dialogs(wxWindow* parent) : m_Parent(parent) {}
    void RunFriends(CDlgFriends& form) override {
        CDlgFriendsWindow window(m_Parent, form);
        window.RunModal();
    }
    int RunManualTarget(CDlgManualTarget& form) override {
        CDlgManualTargetWindow window(m_Parent, form);
        return window.RunModal();
    }
    bool AskYesNo(const std::string& text, const std::string& caption) override {
        // Anything but Yes counts as no, including a box that ends with another result.
        return kvo::view::MessageBox(m_Parent, text, caption, kvo::view::MessageButtons::kYesNo,
                                     kvo::view::MessageIcon::kExclamation) == kvo::view::kResultYes;
    }
    void ShowMessage(const std::string& text, const std::string& caption) override {
        kvo::view::MessageBox(m_Parent, text, caption, kvo::view::MessageButtons::kOk,
                              kvo::view::MessageIcon::kInformation);
    }

  private:
    wxWindow* m_Parent;
};

CDlgRadarWindow::CDlgRadarWindow(wxWindow* parent, CRadar& form)
    : CDlgBase(parent, form, kCaption, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_Radar(form),
      m_Dialogs(std::make_unique<Dialogs>(this)),
      m_Timer500(this, 500),
      m_Timer4000(this, 4000) {
    // The option controls are children of the static box, not of the dialog, so the data transfer
    // has to descend into nested windows to reach them.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);
    // Lent to the form before its initialisation, so that it can already open dialogs then.
    m_Radar.m_pDialogs = m_Dialogs.get();
    // Comes before the controls are made, because CreateControls() reads the form: the range of
    // the track length slider and whether the options are open.
    m_Radar.OnInitDialog();
    EnsureControls();
    // "Close", Esc and the close box hide the window: it is never destroyed
    // before the program ends.
    SetEscapeId(kIdClose);
    SetAffirmativeId(kIdClose);
    // The event isn't skipped, so the dialog's own way of ending on this button does not run and
    // the window is just hidden.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Hide(); }, kIdClose);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& e) {
        // A close that can't be refused is passed on to the default handling.
        if (e.CanVeto()) {
            e.Veto();
            Hide();
        } else {
            e.Skip();
        }
    });
    // Catches showing and hiding whichever way they come about, so the form hears of both in one
    // place.
    Bind(wxEVT_SHOW, [this](wxShowEvent& e) {
        OnShown(e.IsShown());
        e.Skip();
    });
    Bind(wxEVT_TIMER, [this](wxTimerEvent& e) {
        // The timer's id is the same number as its period in milliseconds, 500 or 4000.
        if (e.GetId() == 500)
            OnTick500();
        else
            OnTick4000();
    });
    // Fills the controls before the timers start. A tick begins by reading the controls, and empty
    // ones would overwrite the form's settings.
    ShowForm();
    m_Timer500.Start(500);
    m_Timer4000.Start(4000);
}

CDlgRadarWindow::~CDlgRadarWindow() {
    m_Timer500.Stop();
    m_Timer4000.Stop();
    // The form outlives this window and must not keep a pointer to the dialogs object about to be
    // deleted. A pointer that has since been set to another object is left as it is.
    if (m_Radar.m_pDialogs == m_Dialogs.get()) m_Radar.m_pDialogs = nullptr;
}

void CDlgRadarWindow::CreateControls() {
    CRadar& r = m_Radar;
    m_List = new wxListCtrl(this, kIdList, wxDefaultPosition, wxSize(540, 260),
                            wxLC_REPORT | wxLC_SINGLE_SEL);
    for (const CRadar::Column& c : CRadar::kColumns)
        m_List->AppendColumn(wxString::FromUTF8(c.string_id ? ResString(c.string_id) : c.header),
                             static_cast<wxListColumnFormat>(ListFormat(c.align)), c.width);
    m_List->Bind(wxEVT_LIST_COL_CLICK, [this](wxListEvent& e) {
        m_Radar.OnHeaderClick(e.GetColumn());
        ShowForm();
    });
    m_List->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& e) {
        // ShowForm() marks the selected row, which can raise this same event; the test stops the
        // refresh from calling itself.
        if (m_Showing) return;
        m_Radar.OnRowSelected(static_cast<int>(e.GetIndex()));
        ShowForm();
    });
    // Raised by a double click and also by Enter on a row.
    m_List->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& e) {
        m_Radar.OnRowDoubleClick(static_cast<int>(e.GetIndex()));
        ShowForm();
    });

    // Makes a read-only field that the form's text is shown in; the returned control still has to
    // be put in a sizer.
    auto text = [this](int id, std::string* value, long style, wxSize size) {
        auto* t = new wxTextCtrl(this, id, "", wxDefaultPosition, size, style | wxTE_READONLY);
        t->SetValidator(TextValidator(value, true));
        return t;
    };
    auto* status = new wxStaticText(this, kIdStatus, "");
    status->SetValidator(TextValidator(&r.m_StatusText, true));
    auto* details = text(kIdDetails, &r.m_DetailsText, wxTE_MULTILINE, wxSize(260, 200));
    auto* friendText = text(kIdFriend, &r.m_FriendText, 0, wxSize(260, -1));

    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(m_List, 1, wxEXPAND | wxALL, 4);
    left->Add(status, 0, wxEXPAND | wxLEFT | wxRIGHT, 4);
    auto* middle = new wxBoxSizer(wxHORIZONTAL);
    auto* detailColumn = new wxBoxSizer(wxVERTICAL);
    detailColumn->Add(details, 1, wxEXPAND | wxBOTTOM, 4);
    detailColumn->Add(friendText, 0, wxEXPAND);
    middle->Add(detailColumn, 1, wxEXPAND | wxALL, 4);
    middle->Add(MakeButtons(), 0, wxALL, 4);
    left->Add(middle, 0, wxEXPAND);

    m_Options = MakeOptions();
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(left, 1, wxEXPAND);
    row->Add(m_Options, 0, wxEXPAND | wxALL, 4);
    SetSizer(row);
    // The last argument makes the change reach nested sizers, since m_Options is a sizer with
    // others inside it. The More button is shown just when the options are not, so MakeButtons()
    // must have created it by now.
    row->Show(m_Options, r.m_Display.ShowSettings != 0, true);
    m_More->Show(r.m_Display.ShowSettings == 0);
    // Done after the hiding, so that the window's size leaves out a closed options group.
    Fit();
}

wxSizer* CDlgRadarWindow::MakeButtons() {
    auto* grid = new wxGridSizer(2, 3, 3);
    for (const ButtonRow& b : kButtons) {
        auto* button = new wxButton(this, b.id, b.text);
        const auto command = b.command;
        button->Bind(wxEVT_BUTTON, [this, command](wxCommandEvent&) { Run(command); });
        // Remembered with its switch, so that ShowForm() can enable or grey it at each refresh.
        if (b.enabled) m_TargetButtons.emplace_back(button, b.enabled);
        grid->Add(button, 0, wxEXPAND);
    }
    // Not in the table, because it changes the window's layout as well as calling the form.
    m_More = new wxButton(this, kIdMore, "More >>");
    m_More->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOptions(true); });
    grid->Add(m_More, 0, wxEXPAND);
    // Has no handler here: the constructor binds this id for the whole window.
    grid->Add(new wxButton(this, kIdClose, "&Close"), 0, wxEXPAND);
    return grid;
}

wxSizer* CDlgRadarWindow::MakeOptions() {
    CRadar& r = m_Radar;
    auto* box = new wxStaticBoxSizer(new wxStaticBox(this, kIdOptions, "Options"), wxVERTICAL);
    // Controls inside the group take the static box as parent, so that they are drawn and hidden
    // as part of it.
    wxWindow* in = box->GetStaticBox();
    for (const SliderRow& s : kSliders) {
        auto* label = new wxStaticText(in, s.label_id, "");
        label->SetValidator(TextValidator(&(r.*s.label), true));
        auto* slider = new wxSlider(in, s.id, 0, 0, s.maximum ? s.maximum : r.m_TrackLengthDuz,
                                    wxDefaultPosition, wxSize(200, -1));
        // The validator keeps the address of the setting, so the form has to outlive the window.
        // The same goes for the labels and check boxes.
        slider->SetValidator(wxGenericValidator(&(r.m_Display.*s.value)));
        slider->Bind(wxEVT_SLIDER, [this, slider](wxCommandEvent&) { OnSlider(slider); });
        box->Add(label, 0, wxLEFT | wxRIGHT | wxTOP, 3);
        box->Add(slider, 0, wxEXPAND | wxLEFT | wxRIGHT, 3);
    }
    auto* checks = new wxGridSizer(2, 2, 4);
    for (const CheckRow& c : kChecks) {
        auto* check = new wxCheckBox(in, c.id, c.text);
        check->SetValidator(CheckValidator(c.value(r)));
        const char* key = c.display_key;
        const bool redraw = c.redraw;
        check->Bind(wxEVT_CHECKBOX,
                    [this, check, key, redraw](wxCommandEvent&) { OnCheck(check, key, redraw); });
        checks->Add(check);
    }
    box->Add(checks, 0, wxALL, 3);
    auto* cursor = new wxFlexGridSizer(2, 2, 4);
    for (auto [id, value] : {std::pair{kIdRadarScale, &r.m_RadarCursorScaleText},
                             std::pair{kIdRadarPosition, &r.m_RadarCursorPositionText}}) {
        auto* t = new wxTextCtrl(in, id, "", wxDefaultPosition, wxSize(200, -1), wxTE_READONLY);
        t->SetValidator(TextValidator(value, true));
        cursor->Add(new wxStaticText(in, wxID_ANY, id == kIdRadarScale ? "Range" : "Cursor"), 0,
                    wxALIGN_CENTER_VERTICAL);
        cursor->Add(t);
    }
    box->Add(cursor, 0, wxALL, 3);
    m_Less = new wxButton(in, kIdLess, "<< Hide");
    m_Less->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOptions(false); });
    box->Add(m_Less, 0, wxALL, 3);
    return box;
}

// On hiding, the controls are read first so that OnHide() sees their latest values. On showing
// nothing is read, and the form's values win.
void CDlgRadarWindow::OnShown(bool shown) {
    if (shown) {
        m_Radar.OnShow();
    } else {
        TransferDataFromWindow();
        m_Radar.OnHide();
    }
    ShowForm();
}

// The path of all buttons in kButtons. The controls are read before the command and rewritten
// after it, so a command may change any form value and the window will follow.
void CDlgRadarWindow::Run(void (CRadar::*command)()) {
    TransferDataFromWindow();
    (m_Radar.*command)();
    ShowForm();
}

void CDlgRadarWindow::OnCheck(wxCheckBox* box, const char* display_key, bool redraw) {
    // Moves this one box's value into its setting before the form or the chart makes use of it.
    box->GetValidator()->TransferFromWindow();
    if (display_key) {
        m_Radar.OnDisplaySwitch(display_key, box->GetValue() ? 1 : 0);
    }
    // The form may have no view, and then there is no chart to draw again.
    if (redraw && m_Radar.m_pView) m_Radar.m_pView->RedrawChart();
    ShowForm();
}

void CDlgRadarWindow::OnSlider(wxSlider* slider) {
    slider->GetValidator()->TransferFromWindow();
    // The label texts are made from the slider values, so the new position has to be in the form
    // by now.
    m_Radar.UpdateSliderLabels();
    ShowForm();
}

// More widens the window by the options group, Hide narrows it again.
void CDlgRadarWindow::OnOptions(bool more) {
    if (more)
        m_Radar.OnMore();
    else
        m_Radar.OnLess();
    // Must agree with the start state set in CreateControls(): options and More button are shown
    // in turn, never together. Layout() and Fit() then resize the window to what is visible.
    GetSizer()->Show(m_Options, more, true);
    m_More->Show(!more);
    Layout();
    Fit();
}

void CDlgRadarWindow::OnTick500() {
    // Without this, the refresh at the end of the tick would put back old values over what the
    // user has changed but no handler has yet reported.
    TransferDataFromWindow();
    m_Radar.OnTimer500();
    ShowForm();
}

void CDlgRadarWindow::OnTick4000() {
    TransferDataFromWindow();
    m_Radar.OnTimer4000();
    ShowForm();
}

// Writes the form's whole state to the controls: rows and selection, validated fields, button
// states and captions. It has no effect on the form, as m_Showing holds off the selection handler
// meanwhile.
void CDlgRadarWindow::ShowForm() {
    m_Showing = true;
    CRadar& r = m_Radar;
    std::vector<std::vector<std::string>> rows;
    rows.reserve(r.m_Rows.size());
    // Copies the row's texts into a vector, the shape FillListControl() takes for any number of
    // columns.
    for (const CRadar::Row& row : r.m_Rows) rows.emplace_back(row.texts.begin(), row.texts.end());
    FillListControl(*m_List, rows, r.m_SelectionMark);
    TransferDataToWindow();
    // The switch is a member pointer into m_Buttons, so the state is looked up afresh at each
    // call.
    for (auto& [button, enabled] : m_TargetButtons) button->Enable(r.m_Buttons.*enabled);
    // Two captions vary with the form's state, so they are set again at each refresh; a button
    // that isn't found is passed over.
    if (wxWindow* b = FindWindow(kIdHideShow))
        b->SetLabel(wxString::FromUTF8(r.m_Buttons.hide_show));
    if (wxWindow* b = FindWindow(kIdAlarms)) b->SetLabel(wxString::FromUTF8(r.m_Buttons.alarms));
    // The label parts follow "Show Label".
    for (int id : {1088, 1089, 1091})
        if (wxWindow* c = FindWindow(id)) c->Enable(r.m_DrawLabel != 0);
    m_Showing = false;
}
