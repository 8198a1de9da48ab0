// The "Ship's Position" page's window (CFrmShip), bound to CFrmShipForm:
// the typed position with Set and Reset, dead reckoning, the past track,
// orientation, auto-centre, range rings, and the three settings the page
// binds in g_NavTools directly.

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <map>

#include "kvo/view/dialogs/dlg_validators.h"
#include "kvo/view/dialogs/options/dlg_options.h"
#include "kvo/view/dialogs/options/dlg_options_pages.h"
#include "kvo/view/dialogs/options/dlg_page_validators.h"

namespace {

using kvo::options_ui::NumberValidator;
using kvo::options_ui::RadioValidator;
using F = CFrmShipForm;

// Lets the user edit the ship's position and its display settings, moving values between the
// controls and the form through validators. The constructor loads the label texts before Build
// creates the controls, and OnActivate then sets what can be used. Most edits wait until the page
// is read, but Set, Manage and the dead reckoning and auto-centre boxes read the whole page at
// once. Where the form changes values itself, as in Set and Reset, the controls are written again
// from it. Leaving the latitude or longitude edit takes another way: the form gets the raw text
// and returns what to show.
class CFrmShip : public COptionsPageWindow {
  public:
    CFrmShip(wxWindow* parent, CDlgOptionsForm& sheet)
        : COptionsPageWindow(parent), m_Form(sheet.m_ShipPage) {
        for (const F::Label& l : F::Labels()) m_Labels[l.id] = l.text;
        Build();
    }

    // The form's OnSetActive runs first, as the ring and dead reckoning states are asked from the
    // form afterwards. Tooltips are set only when it returns true, and a tip whose id no control
    // has is passed over.
    void OnActivate() override {
        if (m_Form.OnSetActive())
            for (const F::Label& tip : F::ToolTips())
                if (wxWindow* w = FindWindow(tip.id)) w->SetToolTip(wxString::FromUTF8(tip.text));
        ShowRangeRings(m_Form.RangeRingState());
        EnableDrEdits();
    }

  private:
    // An id with no label gives an empty text, and the map lookup then adds an entry for it, which
    // is why this can't be const.
    wxString Text(int id) { return wxString::FromUTF8(m_Labels[id]); }

    wxStaticBoxSizer* Group(wxSizer* into, const wxString& title, int orient = wxVERTICAL) {
        auto* g = new wxStaticBoxSizer(orient, this, title);
        into->Add(g, 0, wxALL | wxEXPAND, 4);
        return g;
    }
    wxTextCtrl* Edit(int id, wxValidator&& v, int width = 110) {
        auto* e = new wxTextCtrl(this, id, "", wxDefaultPosition, wxSize(width, -1));
        // SetValidator keeps its own clone, so the temporary handed in may die after the call.
        e->SetValidator(v);
        return e;
    }
    // Returns the box so that the caller can bind a click handler to it.
    wxCheckBox* Check(wxSizer* into, int id, int* value) {
        auto* c = new wxCheckBox(this, id, Text(id));
        c->SetValidator(CheckValidator(value));
        into->Add(c, 0, wxALL, 3);
        return c;
    }
    // A radio group of `count` buttons from `first`, bound to `value`.
    void Radios(wxSizer* into, int first, int count, int* value) {
        // Ids, labels and stored values all run together: button i has id first + i and stores i.
        // Reordering the ids would change what a stored value means on the page.
        for (int i = 0; i < count; ++i) {
            auto* r = new wxRadioButton(this, first + i, Text(first + i), wxDefaultPosition,
                                        wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
            r->SetValidator(RadioValidator(value, i));
            into->Add(r, 0, wxALL, 3);
        }
    }
    wxStaticText* Label(int id) { return new wxStaticText(this, id, Text(id)); }

    void Build() {
        auto* columns = new wxBoxSizer(wxHORIZONTAL);
        auto* left = new wxBoxSizer(wxVERTICAL);
        auto* right = new wxBoxSizer(wxVERTICAL);
        columns->Add(left, 1, wxEXPAND);
        columns->Add(right, 1, wxEXPAND);

        wxStaticBoxSizer* pos = Group(left, "Position");
        pos->Add(new wxStaticText(this, wxID_ANY, F::kPositionNote), 0, wxALL, 3);
        auto* grid = new wxFlexGridSizer(2, 2, 4, 8);
        m_LatLabel = Label(F::kLatitudeLabel);
        m_LonLabel = Label(F::kLongitudeLabel);
        m_Lat = Edit(F::kLatitude, NumberValidator<double>(&m_Form.m_EntryLat));
        m_Lon = Edit(F::kLongitude, NumberValidator<double>(&m_Form.m_EntryLon));
        grid->Add(m_LatLabel, 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(m_Lat);
        grid->Add(m_LonLabel, 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(m_Lon);
        pos->Add(grid, 0, wxALL, 3);
        // Read-only, and filled from m_PositionText only when the page is written, so a change of
        // that text shows after the next TransferDataToWindow.
        auto* line = new wxTextCtrl(this, F::kPositionLine, "", wxDefaultPosition, wxSize(340, -1),
                                    wxTE_READONLY);
        line->SetValidator(TextValidator(&m_Form.m_PositionText));
        pos->Add(line, 0, wxALL | wxEXPAND, 3);
        auto* setReset = new wxBoxSizer(wxHORIZONTAL);
        auto* set = new wxButton(this, F::kSet, Text(F::kSet));
        auto* reset = new wxButton(this, F::kReset, Text(F::kReset));
        setReset->Add(set, 0, wxALL, 3);
        setReset->Add(reset, 0, wxALL, 3);
        pos->Add(setReset);
        // The form is given the text as typed, so even a text the number validator would refuse
        // gets there. Skip lets the native edit finish losing the focus; without it the caret and
        // focus could go wrong.
        m_Lat->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
            if (!Closing())
                Left(m_Lat, m_LatLabel,
                     m_Form.OnKillFocusLatitude(m_Lat->GetValue().utf8_string()));
            e.Skip();
        });
        m_Lon->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
            if (!Closing())
                Left(m_Lon, m_LonLabel,
                     m_Form.OnKillFocusLongitude(m_Lon->GetValue().utf8_string()));
            e.Skip();
        });
        set->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            // The order matters: OnSet works on the members the transfer has just filled, and is
            // not called if an edit holds no number. When either fails, nothing is written back
            // and the typed text stays for the user to correct.
            if (!TransferDataFromWindow() || !m_Form.OnSet()) return;
            TransferDataToWindow();
            Refresh(false);
        });
        // The controls are not read first, so text typed but not yet taken is replaced by the
        // bound values, in every bound edit of the page.
        reset->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            m_Form.OnReset();
            TransferDataToWindow();
        });

        wxStaticBoxSizer* dr = Group(left, "Dead Reckoning");
        Check(dr, F::kDeadReckoning, &m_Form.m_DRMode)
            ->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
                // EnableDrEdits asks the form and not the check box, so the new state must be in
                // the form before it runs.
                TransferDataFromWindow();
                EnableDrEdits();
            });
        auto* drGrid = new wxFlexGridSizer(2, 2, 4, 8);
        // The captions have no id of their own; the ids belong to the edits below, so a search by
        // id finds the edit. The grid fills row by row: two captions, then two edits.
        drGrid->Add(new wxStaticText(this, wxID_ANY, Text(F::kDrHeading)));
        drGrid->Add(new wxStaticText(this, wxID_ANY, Text(F::kDrSpeed)));
        m_DrHeading = Edit(F::kDrHeading, NumberValidator<float>(&m_Form.m_DRHeading), 80);
        m_DrSpeed = Edit(F::kDrSpeed, NumberValidator<float>(&m_Form.m_DRSpeed), 80);
        drGrid->Add(m_DrHeading);
        drGrid->Add(m_DrSpeed);
        dr->Add(drGrid, 0, wxALL, 3);

        wxStaticBoxSizer* track = Group(left, "Past Track", wxHORIZONTAL);
        Check(track, F::kShowPastTrack, &m_Form.m_ShowPastTrack);
        auto* manage =
            new wxButton(this, F::kManagePastTracksButton, Text(F::kManagePastTracksButton));
        track->Add(manage, 0, wxALL, 3);
        manage->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            // The values are taken before the dialog ends. OnManagePastTracks supplies the code
            // that the sheet's ShowModal returns, and it is called only when the top-level window
            // is the options sheet.
            TransferDataFromWindow();
            if (auto* sheet = dynamic_cast<CDlgOptions*>(wxGetTopLevelParent(this)))
                sheet->EndModal(m_Form.OnManagePastTracks());
        });

        // The four buttons store 0 to 3: the third, with id kTrueNorthUp + 2, sets m_Orientation
        // to 2.
        Radios(Group(right, "Chart Orientation"), F::kTrueNorthUp, 4, &m_Form.m_Orientation);

        wxStaticBoxSizer* centre = Group(right, "Auto Centre");
        Check(centre, F::kAutoCentre, &m_Form.m_AutoCentre)
            ->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { TransferDataFromWindow(); });
        auto* centreGrid = new wxFlexGridSizer(2, 3, 4, 6);
        // Here the caption has the id and the edit gets wxID_ANY, so a search for kCentrePosition
        // finds the caption. The same goes for kEdgeLimit.
        centreGrid->Add(Label(F::kCentrePosition), 0, wxALIGN_CENTER_VERTICAL);
        // An unsigned edit takes whole numbers from 0 up: "50" passes, "12.5" and "-5" are
        // refused.
        centreGrid->Add(Edit(wxID_ANY, NumberValidator<unsigned>(&m_Form.m_CentrePosition), 60));
        centreGrid->Add(new wxStaticText(this, wxID_ANY, "%"), 0, wxALIGN_CENTER_VERTICAL);
        centreGrid->Add(Label(F::kEdgeLimit), 0, wxALIGN_CENTER_VERTICAL);
        centreGrid->Add(Edit(wxID_ANY, NumberValidator<unsigned>(&m_Form.m_EdgeLimit), 60));
        centreGrid->Add(new wxStaticText(this, wxID_ANY, "%"), 0, wxALIGN_CENTER_VERTICAL);
        centre->Add(centreGrid, 0, wxALL, 3);

        // Settings is read by position: 0 is the rings, 1 the nav line, 2 the start line and 3 the
        // position label. A change of the table's order would bind these controls to the wrong
        // settings.
        int* rings = F::Settings()[0].field();
        wxStaticBoxSizer* ringGroup = Group(right, "&Range Rings");
        Radios(ringGroup, F::kRingsOff, 3, rings);
        // Needs the buttons Radios has just made, since they are found by id. The handler passes
        // the clicked index on and reads no controls, so the ring edit and unit change at once
        // while the setting itself waits for the page to be read.
        for (int i = 0; i < 3; ++i)
            FindWindow(F::kRingsOff + i)->Bind(wxEVT_RADIOBUTTON, [this, i](wxCommandEvent&) {
                ShowRangeRings(F::RangeRings(i));
            });
        auto* ringRow = new wxBoxSizer(wxHORIZONTAL);
        m_RingLabel = Label(F::kRingSettingLabel);
        m_RingEdit = Edit(F::kRingSetting, NumberValidator<float>(&m_Form.m_RingValue), 60);
        // Starts empty because ShowRangeRings fills it; the fixed width keeps room for the unit,
        // as the layout is fitted before there is any text.
        m_RingUnit = new wxStaticText(this, F::kRingUnit, "", wxDefaultPosition, wxSize(40, -1));
        ringRow->Add(m_RingLabel, 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
        ringRow->Add(m_RingEdit, 0, wxALL, 3);
        ringRow->Add(m_RingUnit, 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
        ringGroup->Add(ringRow);

        wxStaticBoxSizer* lines = Group(right, "Lines");
        Check(lines, F::kNavLine, F::Settings()[1].field());
        lines->Add(new wxStaticText(this, wxID_ANY, F::kNavLineNote), 0, wxALL, 3);
        Check(lines, F::kStartLine, F::Settings()[2].field());
        lines->Add(new wxStaticText(this, wxID_ANY, F::kStartLineNote), 0, wxALL, 3);

        wxStaticBoxSizer* label = Group(right, "Ship's &Position Label", wxHORIZONTAL);
        Radios(label, F::kLabelOff, 4, F::Settings()[3].field());

        SetSizerAndFit(columns);
    }

    // The toolkit also takes the focus away while the sheet is being
    // destroyed, when the edit's text is no longer the user's.
    bool Closing() const {
        // The cast is needed because wxGetTopLevelParent takes a non-const window. A page with no
        // top-level window counts as closing too.
        const wxWindow* top = wxGetTopLevelParent(const_cast<CFrmShip*>(this));
        return IsBeingDeleted() || !top || top->IsBeingDeleted();
    }

    // ChangeValue sends no text event, so putting back the form's version doesn't look like
    // typing.
    void Left(wxTextCtrl* edit, wxStaticText* label, const F::EditLeft& left) {
        edit->ChangeValue(wxString::FromUTF8(left.edit));
        label->SetLabel(wxString::FromUTF8(left.label));
    }

    void EnableDrEdits() {
        m_DrHeading->Enable(m_Form.DrEditsEnabled());
        m_DrSpeed->Enable(m_Form.DrEditsEnabled());
    }

    void ShowRangeRings(const F::RangeRingControls& c) {
        m_RingLabel->Enable(c.enabled);
        m_RingEdit->Enable(c.enabled);
        m_RingUnit->Enable(c.enabled);
        m_RingUnit->SetLabel(wxString::FromUTF8(c.unit));
    }

    CFrmShipForm& m_Form;
    // Label texts in UTF-8 by control id, filled once in the constructor before Build asks for
    // them.
    std::map<int, std::string> m_Labels;
    // These controls belong to the window tree, which destroys them with the page. Build sets them
    // all, so the methods that use them may run only after it.
    wxTextCtrl* m_Lat = nullptr;
    wxTextCtrl* m_Lon = nullptr;
    wxStaticText* m_LatLabel = nullptr;
    wxStaticText* m_LonLabel = nullptr;
    wxTextCtrl* m_DrHeading = nullptr;
    wxTextCtrl* m_DrSpeed = nullptr;
    wxStaticText* m_RingLabel = nullptr;
    wxTextCtrl* m_RingEdit = nullptr;
    wxStaticText* m_RingUnit = nullptr;
};

}  // namespace

COptionsPageWindow* MakeShipPositionPage(wxWindow* parent, CDlgOptionsForm& sheet) {
    return new CFrmShip(parent, sheet);
}
