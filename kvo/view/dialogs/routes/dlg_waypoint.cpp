#include "kvo/view/dialogs/routes/dlg_waypoint.h"

#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "kvo/hub/waypoint_symbols.h"
#include "kvo/routes/waypoint.h"
#include "kvo/view/dialogs/dlg_message_box.h"
#include "kvo/view/dialogs/dlg_raster.h"
#include "kvo/view/dialogs/modal_answerer.h"
#include "kvo/view/dialogs/routes/dlg_route_controls.h"

namespace {

using kvo::view::MessageBox;
using kvo::view::MessageButtons;
using kvo::view::MessageIcon;

struct Tip {
    int id;
    const char* text;
};
constexpr Tip kTips[] = {
    {1242, "Apply the changes without closing this form"},
    {1219, "Centre the chart display at this Mark"},
    {1216, "Hide the Mark (it will be displayed as a dashed circle)"},
    {1217, "Delete this Waypoint (it can not be restored)"},
    {1218, "Assign this Mark as a Destination Wpt"},
    {1266, "Turn ON Waypoint 'Arrival Zone Alarm'"},
    {1214, "TTG & ETA at current 'Speed Over Ground'"},
    {1234, "TTG & ETA at current 'Velocity Made Good'"},
    {1215, "TTG & ETA at current 'Boat Speed'"},
    {1261, "Save Waypoint in '!default.wpt' file when KVO exits"},
    {1262, "Re-load the Waypoint when KVO next starts"},
    {1158, "Change the colour"},
    {1236, "Descriptive Waypoint Name"},
    {1203, "Location of Waypoint"},
    {1204, "Enter a new latitude: use {space} for degree, {'} for min, {''} for sec"},
    {1205, "Enter a new longitude: use {space} for degree, {'} for min, {''} for sec"},
    {1034, "Move to new location"},
    {1035, "Return to previous location"},
    {1221, "Show optimum points of sail for windward mark"},
    {1220, "Show laylines for windward mark"},
    {1225, "Customise optimum sailing angle to the wind"},
};

wxTextCtrl* Edit(wxWindow* parent, wxSizer* sizer, int id, int width, long style = 0) {
    auto* edit = new wxTextCtrl(parent, id, "", wxDefaultPosition, wxSize(width, -1), style);
    sizer->Add(edit, 0, wxALL, 2);
    return edit;
}

wxTextCtrl* Shown(wxWindow* parent, wxSizer* sizer, int id, int width) {
    return Edit(parent, sizer, id, width, wxTE_READONLY);
}

wxCheckBox* Switch(wxWindow* parent, wxSizer* sizer, int id, const char* label, int* value) {
    auto* box = new wxCheckBox(parent, id, wxString::FromUTF8(label));
    box->SetValidator(CheckValidator(value));
    sizer->Add(box, 0, wxALL, 2);
    return box;
}

wxBitmap ShapePicture(int shape) {
    return IconBitmap(WaypointIconId(shape));
}

}  // namespace

CDlgWaypoint::CDlgWaypoint(wxWindow* parent, WaypointForm& form)
    : CDlgBase(parent, form, "Waypoint"), m_Form(form), m_Wp(form.Waypoint()) {}

void CDlgWaypoint::CreateControls() {
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    auto* right = new wxBoxSizer(wxVERTICAL);
    MakePosition(left);
    MakeStyle(right);
    MakeZoneAndStorage(right);
    top->Add(left, 0, wxALL, 4);
    top->Add(right, 0, wxALL, 4);
    column->Add(top);
    MakeButtons(column);
    SetSizerAndFit(column);
    for (const Tip& t : kTips)
        if (wxWindow* w = FindWindow(t.id)) w->SetToolTip(t.text);
}

void CDlgWaypoint::MakePosition(wxSizer* column) {
    auto* name = Edit(this, column, kIdName, 260);
    name->SetValidator(TextValidator(&m_Wp.name));
    auto* notes = new wxStaticBoxSizer(wxVERTICAL, this, "Notes");
    auto* note =
        new wxTextCtrl(this, kIdNote, "", wxDefaultPosition, wxSize(260, 50), wxTE_MULTILINE);
    note->SetValidator(TextValidator(&m_Wp.note));
    notes->Add(note);
    column->Add(notes);
    Shown(this, column, kIdPosition, 260);
    auto* created = new wxBoxSizer(wxHORIZONTAL);
    created->Add(new wxStaticText(this, wxID_ANY, "Created: "), 0, wxALIGN_CENTER_VERTICAL);
    Shown(this, created, kIdCreated, 200)->SetValidator(TextValidator(&m_Wp.created_text, true));
    column->Add(created);

    auto* entry = new wxStaticBoxSizer(
        wxVERTICAL, this,
        wxString::FromUTF8("Enter new Position...  use any format:  -32.1234  32 07.404S  "
                           "32 07 24.2S"));
    auto* grid = new wxFlexGridSizer(2, 2, 4);
    grid->Add(new wxStaticText(this, kIdLatLabel, "Latitude", wxDefaultPosition, wxSize(110, -1)));
    grid->Add(new wxStaticText(this, kIdLonLabel, "Longitude", wxDefaultPosition, wxSize(110, -1)));
    m_Lat = Edit(this, grid, kIdLatitude, 120);
    m_Lon = Edit(this, grid, kIdLongitude, 120);
    m_Lat->SetValidator(CoordinateField(&m_Wp.lat, 90));
    m_Lon->SetValidator(CoordinateField(&m_Wp.lon, 180));
    entry->Add(grid);
    auto* setRow = new wxBoxSizer(wxHORIZONTAL);
    AddButton(this, setRow, kIdSet, "&Set");
    AddButton(this, setRow, kIdReset, "&Reset");
    entry->Add(setRow);
    column->Add(entry);
    m_Lat->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        e.Skip();
        FindWindow(kIdLatLabel)
            ->SetLabel(
                wxString::FromUTF8(m_Form.LatitudeFeedback(m_Lat->GetValue().utf8_string())));
    });
    m_Lon->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        e.Skip();
        FindWindow(kIdLonLabel)
            ->SetLabel(
                wxString::FromUTF8(m_Form.LongitudeFeedback(m_Lon->GetValue().utf8_string())));
    });

    auto* live = new wxFlexGridSizer(2, 2, 4);
    const struct {
        int id;
        const char* label;
    } texts[] = {{kIdDistance, "Distance fr. Ship"},
                 {kIdHeading, "Heading to Wpt"},
                 {kIdBearingFrom, "Bearing fr. Wpt"}};
    for (const auto& t : texts) {
        live->Add(new wxStaticText(this, wxID_ANY, t.label), 0, wxALIGN_CENTER_VERTICAL);
        Shown(this, live, t.id, 140);
    }
    column->Add(live);
    auto* times = new wxFlexGridSizer(3, 2, 4);
    for (int i = 0; i < 3; ++i) {
        times->Add(
            new wxStaticText(this, kSpeedLabelIds[i], "", wxDefaultPosition, wxSize(110, -1)), 0,
            wxALIGN_CENTER_VERTICAL);
        auto* ttg = new wxBoxSizer(wxHORIZONTAL);
        ttg->Add(new wxStaticText(this, wxID_ANY, "TTG:"), 0, wxALIGN_CENTER_VERTICAL);
        Shown(this, ttg, kTtgIds[i], 80);
        times->Add(ttg);
        auto* eta = new wxBoxSizer(wxHORIZONTAL);
        eta->Add(new wxStaticText(this, wxID_ANY, "ETA:"), 0, wxALIGN_CENTER_VERTICAL);
        Shown(this, eta, kEtaIds[i], 110);
        times->Add(eta);
    }
    column->Add(times);

    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            std::string problem;
            const std::string lat = m_Lat->GetValue().utf8_string();
            const std::string lon = m_Lon->GetValue().utf8_string();
            if (!m_Form.Set(lat, lon, &problem)) {
                MessageBox(this, problem, "Waypoint", MessageButtons::kOk,
                           MessageIcon::kExclamation);
                return;
            }
            FindWindow(kIdLatLabel)->SetLabel(wxString::FromUTF8("Lat: " + lat));
            FindWindow(kIdLonLabel)->SetLabel(wxString::FromUTF8("Lng: " + lon));
            ShowForm();
            Redraw();
        },
        kIdSet);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            m_Form.Reset();
            ShowForm();
        },
        kIdReset);
}

void CDlgWaypoint::MakeStyle(wxSizer* column) {
    auto* icon = new wxStaticBoxSizer(wxHORIZONTAL, this, "Icon Style");
    const char* sizes[3] = {"Small", "Medium", "Large"};
    const int sizeIds[3] = {kIdSmall, kIdMedium, kIdLarge};
    auto* radios = new wxBoxSizer(wxVERTICAL);
    for (int i = 0; i < 3; ++i) {
        auto* radio = new wxRadioButton(this, sizeIds[i], sizes[i], wxDefaultPosition,
                                        wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        radio->SetValidator(FormCheckValidator([this, i] { return m_Wp.size == i; },
                                               [this, i](const bool& on) {
                                                   if (on) m_Wp.size = i;
                                               }));
        radios->Add(radio);
    }
    icon->Add(radios);
    auto* checks = new wxBoxSizer(wxVERTICAL);
    Switch(this, checks, kIdCrossed, "Crossed", &m_Wp.crossed);
    Switch(this, checks, kIdSolidFill, "Solid Fill", &m_Wp.solid_fill);
    m_Swatch = new wxStaticText(this, kIdColour, " Colour ", wxDefaultPosition, wxDefaultSize,
                                wxBORDER_SIMPLE);
    m_Swatch->SetForegroundColour(*wxBLACK);
    m_Swatch->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) {
        if (m_Swatch->IsEnabled() && ChooseColour(this, &m_Wp.clr_back)) ShowForm();
    });
    checks->Add(m_Swatch, 0, wxALL, 2);
    icon->Add(checks);
    m_Shape = new wxBitmapButton(this, kIdShape, ShapePicture(m_Wp.shape));
    m_Shape->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        WaypointShapeForm shapes;
        CWaypointShapeDialog chooser(this, shapes);
        const int result = chooser.RunModal();
        m_Form.OnShapeChosen(result, shapes.ButtonId());
        ShowForm();
    });
    icon->Add(m_Shape, 0, wxALL, 4);
    column->Add(icon);

    auto* label = new wxStaticBoxSizer(wxHORIZONTAL, this, "Label");
    const char* labels[5] = {"Show Label", "Name", "Lat, Lng", "RNG/BRG", "TTG/ETA"};
    for (int i = 0; i < 5; ++i) {
        m_LabelBoxes[i] = new wxCheckBox(this, kLabelBoxIds[i], labels[i], wxDefaultPosition,
                                         wxDefaultSize, i ? wxCHK_3STATE : 0);
        label->Add(m_LabelBoxes[i], 0, wxALL, 2);
        if (i) m_LabelBoxes[i]->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { ReadBoxes(); });
    }
    m_LabelBoxes[0]->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        ReadBoxes();
        m_Form.OnShowLabel();
        ShowForm();
    });
    column->Add(label);
}

void CDlgWaypoint::MakeZoneAndStorage(wxSizer* column) {
    auto* zone = new wxStaticBoxSizer(wxVERTICAL, this, "Arrival/Anchor Zone");
    auto* destination =
        Switch(this, zone, kIdDestination, "&Navigate to\nDestination", &m_Wp.destination);
    destination->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) {
        Act([this, on = e.IsChecked()] { m_Form.OnDestination(on); });
        Redraw();
    });
    auto* alarmRow = new wxBoxSizer(wxHORIZONTAL);
    Switch(this, alarmRow, kIdAlarm, "&Alarm ?", &m_Wp.alarm);
    alarmRow->Add(new wxStaticText(this, wxID_ANY, "Radius (mtrs)"), 0, wxALIGN_CENTER_VERTICAL);
    Edit(this, alarmRow, kIdRadius, 70)->SetValidator(DoubleField(&m_Wp.alarm_radius, "%.1f"));
    zone->Add(alarmRow);
    column->Add(zone);

    auto* wind = new wxStaticBoxSizer(wxHORIZONTAL, this, "Wind Shadow");
    Switch(this, wind, kIdShadow, "Show Shadow", &m_Wp.wind_shadow);
    Switch(this, wind, kIdLaylines, "Show Laylines", &m_Wp.wind_laylines);
    wind->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8("Angle (\u00bd)")), 0,
              wxALIGN_CENTER_VERTICAL);
    Edit(this, wind, kIdHalfAngle, 50)->SetValidator(DoubleField(&m_Wp.wind_half_angle, "%.0f"));
    column->Add(wind);

    auto* storage = new wxStaticBoxSizer(wxVERTICAL, this, "Storage");
    auto* visibility = new wxBoxSizer(wxHORIZONTAL);
    auto* showHide = Switch(this, visibility, kIdShowHide, "Show/&Hide", &m_Wp.visible);
    Switch(this, visibility, kIdScale, "Scale", &m_Wp.scale);
    storage->Add(visibility);
    Switch(this, storage, kIdSaveInDefault, "Save in \"!default.wpt\"", &m_Wp.save_in_default);
    Switch(this, storage, kIdAutoload, "Autoload Wpt when KVO next starts", &m_Wp.autoload);
    column->Add(storage);
    showHide->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) {
        Act([this, on = e.IsChecked()] { m_Form.OnShowHide(on); });
        Redraw();
    });
}

void CDlgWaypoint::MakeButtons(wxSizer* column) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    AddButton(this, row, kIdDelete, "&Delete");
    AddButton(this, row, kIdApply, "A&pply");
    AddButton(this, row, kIdCentre, "Centre");
    AddButton(this, row, kIdShowAll, "Show All...");
    AddButton(this, row, kIdUnAlarmAll, "UnAlarm All...");
    AddButton(this, row, kIdUnDestAll, "UnDest. All...");
    AddButton(this, row, kIdSetDefault, "Set as Default");
    row->AddStretchSpacer();
    AddButton(this, row, 1, "&Close");
    AddButton(this, row, 2, "Cance&l");
    column->Add(row, 0, wxALL | wxEXPAND, 4);
    SetEscapeId(2);

    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            ReadBoxes();
            m_Form.LabelFromBoxes();
            EndWith(kvo::view::kResultOk);
        },
        1);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndWith(kvo::view::kResultCancel); }, 2);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            if (MessageBox(this, "Confirm delete?", "Deleting Waypoint", MessageButtons::kYesNo,
                           MessageIcon::kNone) != kvo::view::kResultYes)
                return;
            m_Wp.deleted = 1;
            Redraw();
            EndWith(kvo::view::kResultOk);
        },
        kIdDelete);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            Act([this] {
                ReadBoxes();
                m_Form.LabelFromBoxes();
            });
            Redraw();
        },
        kIdApply);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            if (m_Form.m_Centre) m_Form.m_Centre();
        },
        kIdCentre);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            TransferDataFromWindow();
            EndWith(kIdShowAll);
        },
        kIdShowAll);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            Act([this] {
                if (m_Form.m_ClearAlarms) m_Form.m_ClearAlarms();
            });
        },
        kIdUnAlarmAll);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            Act([this] {
                if (m_Form.m_ClearDestinations) m_Form.m_ClearDestinations();
            });
        },
        kIdUnDestAll);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            std::string error;
            if (!m_Wp.SaveDefaultStyle(&error))
                MessageBox(this, error, "Set as Default", MessageButtons::kOk,
                           MessageIcon::kExclamation);
        },
        kIdSetDefault);
}

void CDlgWaypoint::BeforeRun() {
    m_Form.Init();
    ShowForm();
}

void CDlgWaypoint::Act(const std::function<void()>& action) {
    TransferDataFromWindow();
    action();
    ShowForm();
}

void CDlgWaypoint::Redraw() {
    if (m_Form.m_Redraw) m_Form.m_Redraw();
}

void CDlgWaypoint::ReadBoxes() {
    for (int i = 0; i < 5; ++i)
        m_Form.m_LabelBox[i] = m_LabelBoxes[i]->Get3StateValue() != wxCHK_UNCHECKED;
}

void CDlgWaypoint::ShowForm() {
    const WaypointLiveTexts live = m_Form.LiveData();
    const std::pair<int, const std::string*> texts[] = {{kIdPosition, &live.position},
                                                        {kIdDistance, &live.distance},
                                                        {kIdHeading, &live.heading},
                                                        {kIdBearingFrom, &live.bearing_from}};
    for (const auto& [id, text] : texts)
        static_cast<wxTextCtrl*>(FindWindow(id))->ChangeValue(wxString::FromUTF8(*text));
    for (int i = 0; i < 3; ++i) {
        static_cast<wxTextCtrl*>(FindWindow(kTtgIds[i]))
            ->ChangeValue(wxString::FromUTF8(live.ttg[i]));
        static_cast<wxTextCtrl*>(FindWindow(kEtaIds[i]))
            ->ChangeValue(wxString::FromUTF8(live.eta[i]));
        FindWindow(kSpeedLabelIds[i])->SetLabel(wxString::FromUTF8(live.speed_label[i]));
    }
    // While the label is off, the contents it would show stay chosen, shown half-set.
    const bool shown = m_Form.m_LabelBox[0];
    m_LabelBoxes[0]->SetValue(shown);
    for (int i = 1; i < 5; ++i)
        m_LabelBoxes[i]->Set3StateValue(!m_Form.m_LabelBox[i] ? wxCHK_UNCHECKED
                                        : shown               ? wxCHK_CHECKED
                                                              : wxCHK_UNDETERMINED);
    const bool style = m_Form.StyleControlsEnabled();
    for (int id : {int(kIdColour), int(kIdSmall), int(kIdMedium), int(kIdLarge), int(kIdSolidFill)})
        FindWindow(id)->Enable(style);
    m_Swatch->SetBackgroundColour(ColourOf(m_Wp.clr_back));
    m_Swatch->Refresh();
    m_Shape->SetBitmapLabel(ShapePicture(m_Wp.shape));
    TransferDataToWindow();
}

CWaypointShapeDialog::CWaypointShapeDialog(wxWindow* parent, WaypointShapeForm& form)
    : CDlgBase(parent, form, "Waypoint Shape"), m_Shapes(form) {}

void CWaypointShapeDialog::CreateControls() {
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxGridSizer(5, 8, 2, 2);
    for (int shape = 0; shape < 40; ++shape) {
        auto* button = new wxBitmapButton(this, kFirstShapeButton + shape, ShapePicture(shape));
        button->Bind(wxEVT_BUTTON, [this, shape](wxCommandEvent&) {
            m_Shapes.m_Choice = shape;
            EndWith(kvo::view::kResultOk);
        });
        grid->Add(button);
    }
    column->Add(grid, 0, wxALL, 6);
    auto* cancel = new wxButton(this, wxID_CANCEL, "Cancel");
    column->Add(cancel, 0, wxALL | wxALIGN_RIGHT, 6);
    SetSizerAndFit(column);
}
