/*
 * Runs the "All Waypoints" window: a GPS list or user card on the left, the session's waypoint
 * files and their waypoints on the right, with transfer buttons between them. The state lives in
 * the AllWaypointsForm behind m_All; handlers pass the user's action to it and then redraw what
 * may have changed from its rows, captions and button states. m_Showing marks a redraw in
 * progress, so that selection events caused by filling a list are not taken for the user's.
 * BeforeRun lends the form its message boxes and list access and starts the timer, and AfterRun
 * takes them back.
 */
#include "kvo/view/dialogs/routes/dlg_waypoints_all.h"

#include <wx/checkbox.h>
#include <wx/gauge.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>

#include "kvo/core/util/on_screen_keyboard.h"
#include "kvo/routes/waypoint.h"
#include "kvo/view/dialogs/dlg_list_control.h"
#include "kvo/view/dialogs/dlg_message_box.h"
#include "kvo/view/dialogs/modal_answerer.h"
#include "kvo/view/dialogs/prompts/dlg_input_box.h"
#include "kvo/view/dialogs/prompts/input_box_form.h"
#include "kvo/view/dialogs/routes/dlg_route_controls.h"
#include "kvo/view/dialogs/routes/dlg_user_card.h"

namespace {

using kvo::view::MessageBox;
using kvo::view::MessageButtons;
using kvo::view::MessageIcon;

// Two ticks a second drive the form's OnTimer and the refresh of the GPS side.
constexpr int kTimerMs = 500;

wxListCtrl* List(wxWindow* parent, int id, const wxSize& size, long style) {
    return new wxListCtrl(parent, id, wxDefaultPosition, size, wxLC_REPORT | style);
}

// The search starts at -1, before the first row, and GetNextItem gives -1 again when no selected
// row is left, so a list without a selection yields an empty set.
std::set<int> SelectedRows(const wxListCtrl& list) {
    std::set<int> rows;
    for (long i = list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i >= 0;
         i = list.GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        rows.insert(int(i));
    return rows;
}

}  // namespace

// The dialog is the timer's owner, so the ticks arrive as wxEVT_TIMER at the dialog itself, where
// CreateControls binds them.
CDlgWaypointsAll::CDlgWaypointsAll(wxWindow* parent, AllWaypointsForm& form)
    : CDlgBase(parent, form, "All Waypoints"), m_All(form), m_Timer(this) {}

void CDlgWaypointsAll::CreateControls() {
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    MakeGpsSide(row);
    MakeFileSide(row);
    column->Add(row, 1, wxEXPAND);
    MakeButtons(column);
    // The fit is taken while the GPS and the card controls are both visible, so the window has
    // room for either set once ShowSource hides the other.
    SetSizerAndFit(column);
    // A tick redraws the GPS side only. Going through ShowForm would refill the file and waypoint
    // lists twice a second while the user works in them.
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        m_All.OnTimer();
        ShowGps();
    });
}

void CDlgWaypointsAll::MakeGpsSide(wxSizer* row) {
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, "External Waypoint Source");
    auto* sources = new wxBoxSizer(wxHORIZONTAL);
    // wxRB_GROUP opens the radio group and the card button after it joins by lacking the style;
    // without it the two would not be sure to exclude each other.
    auto* gps =
        new wxRadioButton(this, kIdGpsSource, "GPS", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    gps->SetValue(true);
    sources->Add(gps, 0, wxALL, 2);
    sources->Add(new wxRadioButton(this, kIdCardSource, "ORVANE User Card"), 0, wxALL, 2);
    box->Add(sources);
    m_GpsCaption = new wxStaticText(this, kIdGpsCaption, "GPS Waypoints");
    box->Add(m_GpsCaption, 0, wxALL, 2);
    AddButton(this, box, kIdCapture, "  Stop\nGPS-IN");
    // The gauge runs from 0 to 100, and ShowGps hands it the form's Progress() unscaled, so that
    // value has to stay within this range.
    m_Progress = new wxGauge(this, kIdProgress, 100, wxDefaultPosition, wxSize(240, 8));
    box->Add(m_Progress, 0, wxALL, 2);
    m_Gps = List(this, kIdGpsList, wxSize(240, 220), wxLC_SINGLE_SEL);
    m_Gps->SetBackgroundColour(wxColour(170, 170, 170));
    // The order must match the fields ShowGps puts into a row. The last four columns start only 5
    // pixels wide; the form can widen them through m_SetGpsColumnWidths.
    const struct {
        const char* name;
        int width;
        wxListColumnFormat format;
    } columns[] = {{"Name", 65, wxLIST_FORMAT_LEFT},  {"Lat", 70, wxLIST_FORMAT_CENTRE},
                   {"Lng", 75, wxLIST_FORMAT_CENTRE}, {"Alt", 5, wxLIST_FORMAT_CENTRE},
                   {"Txt", 5, wxLIST_FORMAT_CENTRE},  {"Shape", 5, wxLIST_FORMAT_CENTRE},
                   {"UTC", 5, wxLIST_FORMAT_CENTRE}};
    for (const auto& c : columns) m_Gps->AppendColumn(c.name, c.format, c.width);
    box->Add(m_Gps, 1, wxALL | wxEXPAND, 2);
    MakeCardSide(box);
    row->Add(box, 0, wxALL | wxEXPAND, 4);

    auto* arrows = new wxBoxSizer(wxVERTICAL);
    arrows->AddStretchSpacer();
    AddButton(this, arrows, kIdToGps, "<< ===");
    AddButton(this, arrows, kIdGpsToFile, "=== >>");
    arrows->AddStretchSpacer();
    AddButton(this, arrows, kIdFileToCard, "<< ==");
    AddButton(this, arrows, kIdCardToFile, "== >>");
    arrows->AddStretchSpacer();
    row->Add(arrows, 0, wxEXPAND);

    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            m_All.OnStopCapture();
            ShowGps();
        },
        kIdCapture);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            m_All.OnSendToGps();
            ShowGps();
        },
        kIdToGps);
    // Saving the GPS list can change the session's files, so the whole form is redrawn here, while
    // stopping or sending needs only the GPS side.
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            m_All.OnSaveGpsList();
            ShowForm();
        },
        kIdGpsToFile);
}

// Puts the card controls into the same box as the GPS list; ShowSource decides which of the two
// sets is visible. The handlers for the two card arrows are bound on the dialog by id, so it does
// not matter that MakeGpsSide creates those buttons only after this call.
void CDlgWaypointsAll::MakeCardSide(wxSizer* box) {
    box->Add(new wxStaticText(this, kIdCardHeading, "ORVANE User Card"), 0, wxALL, 2);
    auto* slots = new wxBoxSizer(wxHORIZONTAL);
    AddButton(this, slots, kIdCardLeft, "Left");
    AddButton(this, slots, kIdCardRight, "Right");
    m_SlotCaption = new wxStaticText(this, kIdSlotCaption, "Left Slot");
    slots->Add(m_SlotCaption, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    box->Add(slots);
    m_CardFiles = List(this, kIdCardFiles, wxSize(240, 220), wxLC_SINGLE_SEL);
    m_CardFiles->AppendColumn("Name", wxLIST_FORMAT_LEFT, 110);
    m_CardFiles->AppendColumn("Type", wxLIST_FORMAT_LEFT, 60);
    m_CardFiles->AppendColumn("##", wxLIST_FORMAT_CENTRE, 35);
    box->Add(m_CardFiles, 1, wxALL | wxEXPAND, 2);

    Bind(
        wxEVT_RADIOBUTTON,
        [this](wxCommandEvent&) {
            m_All.OnGpsSource();
            ShowSource();
        },
        kIdGpsSource);
    // The card rows are refilled on the switch, since the timer keeps only the GPS side current.
    Bind(
        wxEVT_RADIOBUTTON,
        [this](wxCommandEvent&) {
            m_All.OnUserCardSource();
            ShowSource();
            ShowCard();
        },
        kIdCardSource);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            m_All.OnLeftSlot();
            ShowForm();
        },
        kIdCardLeft);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            m_All.OnRightSlot();
            ShowForm();
        },
        kIdCardRight);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            m_All.OnCopyFileToCard();
            ShowForm();
        },
        kIdFileToCard);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            m_All.OnCopyCardFile();
            ShowForm();
        },
        kIdCardToFile);
    // FillListControl can select a row itself, and m_Showing keeps that from going back to the
    // form as a user's choice. Only the card buttons are refreshed, which leaves the list alone
    // during its own event.
    m_CardFiles->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& e) {
        if (m_Showing) return;
        m_All.SelectCardRow(int(e.GetIndex()));
        ShowCardButtons();
    });
    // Row -1 tells the form that no card file is selected.
    m_CardFiles->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) {
        if (m_Showing) return;
        m_All.SelectCardRow(-1);
        ShowCardButtons();
    });
}

void CDlgWaypointsAll::MakeFileSide(wxSizer* row) {
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, "Waypoints in Current KVO Session");
    box->Add(new wxStaticText(this, wxID_ANY, "Waypoint files"), 0, wxALL, 2);
    m_Files = List(this, kIdFiles, wxSize(240, 160), wxLC_SINGLE_SEL);
    m_Files->AppendColumn("Name", wxLIST_FORMAT_LEFT, 143);
    m_Files->AppendColumn("Wpts", wxLIST_FORMAT_CENTRE, 37);
    m_Files->AppendColumn("Loaded", wxLIST_FORMAT_RIGHT, 48);
    m_Files->SetBackgroundColour(wxColour(0, 0, 255));
    m_Files->SetTextColour(*wxWHITE);
    box->Add(m_Files, 0, wxALL | wxEXPAND, 2);
    AddButton(this, box, kIdLoadUnload, "&Unload Selected");
    m_Caption = new wxStaticText(this, kIdCaption, "Waypoints in \n");
    box->Add(m_Caption, 0, wxALL, 2);
    // Without wxLC_SINGLE_SEL this list allows several rows to be selected, for deleting or saving
    // them together.
    m_Waypoints = List(this, kIdWaypoints, wxSize(240, 200), 0);
    m_Waypoints->AppendColumn("Name", wxLIST_FORMAT_LEFT, 65);
    m_Waypoints->AppendColumn("Lat", wxLIST_FORMAT_CENTRE, 75);
    m_Waypoints->AppendColumn("Lng", wxLIST_FORMAT_CENTRE, 80);
    box->Add(m_Waypoints, 1, wxALL | wxEXPAND, 2);
    // The third state covers a selection for which neither a plain yes nor a plain no fits, and
    // the extra flag lets the user click back to it.
    m_SaveInDefault =
        new wxCheckBox(this, kIdSaveInDefault, "Save in Default Waypoint File", wxDefaultPosition,
                       wxDefaultSize, wxCHK_3STATE | wxCHK_ALLOW_3RD_STATE_FOR_USER);
    box->Add(m_SaveInDefault, 0, wxALL, 2);
    auto* actions = new wxBoxSizer(wxHORIZONTAL);
    AddButton(this, actions, kIdDelete, "Delete Waypoint(s)");
    AddButton(this, actions, kIdSaveToFile, "Save to File ...");
    box->Add(actions);
    row->Add(box, 1, wxALL | wxEXPAND, 4);

    m_Files->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& e) {
        if (!m_Showing) OnFileSelected(e.GetIndex());
    });
    // Double click or Enter does the same as the Load/Unload button. The event's row is not passed
    // on, so the form acts on the file it already holds as selected.
    m_Files->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) {
        m_All.OnLoadUnload();
        ShowForm();
    });
    // With several rows selectable, one click can send a number of these events; the handler reads
    // the whole selection afresh instead of tracking single rows.
    for (auto type : {wxEVT_LIST_ITEM_SELECTED, wxEVT_LIST_ITEM_DESELECTED})
        m_Waypoints->Bind(type, [this](wxListEvent&) {
            if (!m_Showing) OnWaypointSelection();
        });
    // Nothing opens when the form returns no waypoint or when m_OpenWaypoint is unset; BeforeRun
    // does not fill that hook. AfterWaypointDialog must come after the waypoint's dialog and
    // before the redraw, so that the lists show its outcome.
    m_Waypoints->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& e) {
        CWaypoint* wp = m_All.OnWaypointDoubleClick(int(e.GetIndex()));
        if (!wp || !m_All.m_OpenWaypoint) return;
        m_All.m_OpenWaypoint(*wp);
        m_All.AfterWaypointDialog(wp);
        ShowForm();
    });
    m_Caption->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) {
        m_All.OnShowAllWaypoints();
        ShowForm();
    });
    // The state goes over as wxWidgets numbers it: 0 unchecked, 1 checked, 2 undetermined.
    // SaveInDefaultState() comes back in the same numbering, because it is cast straight to
    // wxCheckBoxState.
    m_SaveInDefault->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        m_All.OnSaveInDefault(int(m_SaveInDefault->Get3StateValue()));
    });
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            m_All.OnLoadUnload();
            ShowForm();
        },
        kIdLoadUnload);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            m_All.OnDeleteWaypoints();
            ShowForm();
        },
        kIdDelete);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnSaveToFile(); }, kIdSaveToFile);
}

void CDlgWaypointsAll::MakeButtons(wxSizer* column) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    AddButton(this, row, kIdExportText, "Export Wpt List");
    AddButton(this, row, kIdExportGpx, "Export to XML");
    AddButton(this, row, kIdKeyboard, "&Keyboard");
    // Hidden, as it always was: nothing shows it.
    AddButton(this, row, kIdConversions, "&Conversions")->Hide();
    row->AddStretchSpacer();
    AddButton(this, row, wxID_OK, "OK");
    AddButton(this, row, wxID_CANCEL, "Cancel");
    column->Add(row, 0, wxALL | wxEXPAND, 4);
    // Escape then acts as the Cancel button and ends through the same handler with kResultCancel.
    SetEscapeId(wxID_CANCEL);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndWith(kvo::view::kResultOk); }, wxID_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndWith(kvo::view::kResultCancel); }, wxID_CANCEL);
    Bind(
        wxEVT_BUTTON, [](wxCommandEvent&) { OpenOnScreenKeyboard(); }, kIdKeyboard);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            if (m_All.m_OpenConversions) m_All.m_OpenConversions();
        },
        kIdConversions);
    // Kind 1 is the text list and 2 the XML export. The capture copies kind under its own name
    // because a structured binding cannot be captured directly before C++20.
    for (const auto& [id, kind] : {std::pair<int, int>{kIdExportText, 1}, {kIdExportGpx, 2}})
        Bind(
            wxEVT_BUTTON,
            [this, kind = kind](wxCommandEvent&) {
                m_All.OnExport(kind);
                ShowForm();
            },
            id);
}

// The hooks are set before Init, so they are in place should Init need one. They capture this
// dialog, which is why AfterRun has to clear them. The timer starts last, when the controls have
// been filled once.
void CDlgWaypointsAll::BeforeRun() {
    using Text = const std::string&;
    m_All.m_AskYesNo = [this](Text text, Text caption) { return YesNoBox(this, text, caption); };
    m_All.m_Tell = [this](Text text, Text caption) { OkBox(this, text, caption); };
    m_All.m_AbortRetryIgnore = [this](Text text, Text caption) {
        return RetryOrAbortBox(this, text, caption);
    };
    // Rows enter the list only through ShowGps, so the form may name one that is not there yet;
    // such a row is passed over.
    m_All.m_ShowGpsRow = [this](int row) {
        if (row < m_Gps->GetItemCount()) m_Gps->EnsureVisible(row);
    };
    m_All.m_RunUserCardDialog = [this](CDlgUserCardForm& card) {
        CDlgUserCard dialog(this, card);
        return dialog.RunModal();
    };
    // Stops at the shorter of the two: with 7 columns, 9 widths set 7 and 3 widths leave the last
    // four as they were.
    m_All.m_SetGpsColumnWidths = [this](const std::vector<int>& widths) {
        for (size_t i = 0; i < widths.size() && int(i) < m_Gps->GetColumnCount(); ++i)
            m_Gps->SetColumnWidth(int(i), widths[i]);
    };
    m_All.Init();
    // SetValue sends no radio event, so OnGpsSource is not called; ShowSource then arranges the
    // controls by what the form reports.
    dynamic_cast<wxRadioButton*>(FindWindow(kIdGpsSource))->SetValue(true);
    ShowSource();
    ShowForm();
    m_Timer.Start(kTimerMs);
}

// The timer stops first, so that no tick reaches the form while its hooks are being cleared. The
// form is only referenced and can outlive the window, and a hook left behind would call into a
// destroyed dialog.
void CDlgWaypointsAll::AfterRun(int) {
    m_Timer.Stop();
    m_All.m_AskYesNo = nullptr;
    m_All.m_Tell = nullptr;
    m_All.m_AbortRetryIgnore = nullptr;
    m_All.m_ShowGpsRow = nullptr;
    m_All.m_RunUserCardDialog = nullptr;
    m_All.m_SetGpsColumnWidths = nullptr;
}

// The form learns the row at once; only the redraw waits until the list has finished sending its
// event.
void CDlgWaypointsAll::OnFileSelected(long row) {
    m_All.SelectFile(int(row));
    // A converted or imported file changes the list under the event.
    CallAfter([this] { ShowForm(); });
}

// Refreshes just the controls that depend on the selection. ShowForm would refill the waypoint
// list in the middle of its own selection event. Resetting m_Showing to plain false is correct
// here because the handler calls this only while it is false.
void CDlgWaypointsAll::OnWaypointSelection() {
    m_All.SelectWaypoints(SelectedRows(*m_Waypoints));
    m_Showing = true;
    m_SaveInDefault->Set3StateValue(wxCheckBoxState(m_All.SaveInDefaultState()));
    m_Showing = false;
    for (int id : {kIdDelete, kIdSaveToFile, kIdSaveInDefault, kIdToGps}) {
        const ButtonState state = m_All.Button(id);
        if (wxWindow* control = FindWindow(id)) {
            control->Enable(state.enabled);
            // An empty caption means that the control keeps the label it has.
            if (!state.caption.empty()) control->SetLabel(wxString::FromUTF8(state.caption));
        }
    }
}

// The form supplies the question's texts and the check's first state. Any result but OK returns
// before the form is told anything, so nothing is saved.
void CDlgWaypointsAll::OnSaveToFile() {
    const AllWaypointsForm::SaveToFilePrompt p = m_All.SaveToFileQuestion();
    CDlgInputBox box(this);
    InputBoxForm& input = box.Input();
    input.SetCaption(p.caption);
    input.SetFrameText(p.frame);
    input.SetPrompt(p.prompt);
    input.SetText(p.text);
    input.SetCheck1(p.check, "Also save with Default Waypoints");
    if (box.DoModal() != kvo::view::kResultOk) return;
    m_All.OnSaveToFile(input.GetText(), input.GetCheck1());
    ShowForm();
}

void CDlgWaypointsAll::ShowGps() {
    std::vector<std::vector<std::string>> rows;
    for (const auto& r : m_All.GpsRows())
        rows.push_back({r.name, r.lat, r.lon, r.alt, r.txt, r.shape, r.utc});
    // The row count serves as the sign of change, so a tick does not disturb the list's scrolling
    // and selection. With 12 rows on both sides and no sending the list is left alone; a 13th row
    // causes a refill. During sending it is refilled on every call.
    if (int(rows.size()) != m_Gps->GetItemCount() || m_All.Sending())
        FillListControl(*m_Gps, rows, -1);
    m_GpsCaption->SetLabel(wxString::FromUTF8(m_All.GpsCaption()));
    m_Progress->SetValue(m_All.Progress());
    for (int id : {kIdCapture, kIdGpsToFile, kIdToGps}) {
        const ButtonState state = m_All.Button(id);
        wxWindow* control = FindWindow(id);
        control->Enable(state.enabled);
        if (!state.caption.empty()) control->SetLabel(wxString::FromUTF8(state.caption));
    }
}

// Redraws the window from the form, with m_Showing set throughout so that the list handlers ignore
// the events this causes. ShowGps and ShowCard run inside that span.
void CDlgWaypointsAll::ShowForm() {
    m_Showing = true;
    std::vector<std::vector<std::string>> files, waypoints;
    for (const auto& f : m_All.FileRows()) files.push_back({f.name, f.wpts, f.loaded});
    FillListControl(*m_Files, files, m_All.SelectedFile());
    for (const auto& w : m_All.WaypointRows()) waypoints.push_back({w.name, w.lat, w.lon});
    FillListControl(*m_Waypoints, waypoints, -1);
    // The list was filled with no selection, and the form's rows are marked one at a time. Without
    // the guard, marking the first of rows 1 and 4 would report {1} to the form and replace its
    // selection of both.
    for (int i : m_All.SelectedWaypoints())
        m_Waypoints->SetItemState(i, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    m_Caption->SetLabel(wxString::FromUTF8(m_All.WaypointsCaption()));
    m_SaveInDefault->Set3StateValue(wxCheckBoxState(m_All.SaveInDefaultState()));
    const int ids[] = {kIdLoadUnload, kIdExportText, kIdExportGpx,
                       kIdDelete,     kIdSaveToFile, kIdSaveInDefault};
    for (int id : ids) {
        wxWindow* control = FindWindow(id);
        if (!control) continue;
        const ButtonState state = m_All.Button(id);
        control->Enable(state.enabled);
        if (!state.caption.empty()) control->SetLabel(wxString::FromUTF8(state.caption));
    }
    ShowGps();
    ShowCard();
    // New captions can need a different width, so the sizers are run again after all labels are
    // set.
    Layout();
    m_Showing = false;
}

// Shows one source's controls, its arrow buttons included, and hides the other's. Sizers leave out
// hidden windows, so Layout is needed for the visible set to take over the space.
void CDlgWaypointsAll::ShowSource() {
    const bool card = m_All.CardSourceShown();
    for (int id : {kIdGpsList, kIdGpsCaption, kIdCapture, kIdProgress, kIdToGps, kIdGpsToFile})
        FindWindow(id)->Show(!card);
    for (int id : {kIdCardFiles, kIdCardHeading, kIdSlotCaption, kIdCardLeft, kIdCardRight,
                   kIdFileToCard, kIdCardToFile})
        FindWindow(id)->Show(card);
    Layout();
}

// Called both from inside ShowForm and on its own when the card source is chosen. The old
// m_Showing is therefore put back instead of cleared; a plain false would end ShowForm's guard
// early.
void CDlgWaypointsAll::ShowCard() {
    const bool showing = m_Showing;
    m_Showing = true;
    std::vector<std::vector<std::string>> rows;
    for (const auto& r : m_All.CardRows()) rows.push_back({r.name, r.type, r.kind});
    FillListControl(*m_CardFiles, rows, m_All.SelectedCardRow());
    m_SlotCaption->SetLabel(wxString::FromUTF8(m_All.SlotCaption()));
    ShowCardButtons();
    m_Showing = showing;
}

// Sets only the enabled state, not the captions, so it can run from the card list's selection
// events without refilling that list.
void CDlgWaypointsAll::ShowCardButtons() {
    for (int id : {kIdFileToCard, kIdCardToFile, kIdCardLeft, kIdCardRight})
        FindWindow(id)->Enable(m_All.Button(id).enabled);
}
