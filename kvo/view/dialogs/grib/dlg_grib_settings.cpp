#include "kvo/view/dialogs/grib/dlg_grib_settings.h"

#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <map>

#include "kvo/view/dialogs/dlg_validators.h"
#include "kvo/view/dialogs/modal_answerer.h"
#include "platform/profile/profile_store.h"

namespace {

using F = GribSettingsForm;

// A wind barb from the lower left: pole, then `flags` feathers.
void DrawBarb(wxDC& dc, const wxColour& pole, const wxColour& flag, int flags) {
    dc.SetPen(wxPen(pole, 2));
    dc.DrawLine(4, 22, 20, 6);
    dc.SetPen(wxPen(flag, 2));
    for (int i = 0; i < flags; ++i) dc.DrawLine(20 - 4 * i, 6 + 4 * i, 24 - 4 * i, 12 + 4 * i);
}

}  // namespace

wxBitmap CDlgGribSettings::Picture(int id) {
    wxBitmap bitmap(26, 26, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    switch (id) {
        case 135:  // coloured poles
            DrawBarb(dc, wxColour(0, 160, 0), *wxBLACK, 2);
            break;
        case 140:  // no flags: the pole alone with its head
            DrawBarb(dc, *wxBLACK, *wxBLACK, 0);
            dc.DrawLine(4, 22, 4, 16);
            dc.DrawLine(4, 22, 10, 22);
            break;
        case 227:  // coloured flags
            DrawBarb(dc, *wxBLACK, wxColour(220, 0, 0), 2);
            break;
        case 462:  // the plain black barb with flags
            DrawBarb(dc, *wxBLACK, *wxBLACK, 2);
            break;
        case 463:  // shaded colours
            for (int x = 0; x < 26; ++x) {
                const int c = x * 255 / 25;
                dc.SetPen(wxPen(wxColour(c, 80, 255 - c)));
                dc.DrawLine(x, 0, x, 26);
            }
            break;
        case 137:  // isobars
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.SetPen(wxPen(*wxBLACK, 1));
            for (int r = 4; r <= 12; r += 4)
                dc.DrawEllipse(13 - r, 13 - r * 3 / 4, 2 * r, r * 3 / 2);
            break;
        case 145:
        case 147:
            dc.SetFont(wxFontInfo(wxSize(0, 14)).Bold());
            dc.SetTextForeground(*wxBLACK);
            dc.DrawLabel(wxString::FromUTF8(id == 145 ? "°C" : "°F"), wxRect(0, 0, 26, 26),
                         wxALIGN_CENTRE);
            break;
        default:
            break;
    }
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

CDlgGribSettings::CDlgGribSettings(wxWindow* parent, GribSettingsForm& form)
    : CDlgBase(parent, m_Named, "GRIB View Settings"), m_Settings(form), m_Named(form) {}

void CDlgGribSettings::CreateControls() {
    GribDisplaySettings& r = m_Settings.m_Record;
    std::map<int, wxWindow*> control;
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto frame = [&](const char* caption) {
        auto* box = new wxStaticBoxSizer(wxVERTICAL, this, caption);
        column->Add(box, 0, wxALL | wxEXPAND, 4);
        return box;
    };
    // One row: a control and the pictures that set its value.
    auto row = [&](wxStaticBoxSizer* box, wxWindow* first, std::initializer_list<int> pictures) {
        auto* line = new wxBoxSizer(wxHORIZONTAL);
        line->Add(first, 1, wxALIGN_CENTRE_VERTICAL | wxALL, 2);
        for (int id : pictures) {
            for (const F::Picture& p : F::Pictures()) {
                if (p.m_Control != id) continue;
                auto* picture =
                    new wxStaticBitmap(box->GetStaticBox(), p.m_Control, Picture(p.m_Bitmap));
                picture->Bind(wxEVT_LEFT_DOWN, [this, id](wxMouseEvent&) {
                    ReadControls();
                    m_Settings.OnPictureClick(id);
                    ShowRecord();
                });
                line->Add(picture, 0, wxALL, 2);
            }
        }
        box->Add(line, 0, wxEXPAND);
    };
    auto check = [&](wxStaticBoxSizer* box, int id) {
        for (const F::CheckBox& c : F::CheckBoxes()) {
            if (c.m_Control != id) continue;
            auto* w = new wxCheckBox(box->GetStaticBox(), id, c.m_Label);
            w->SetValidator(CheckValidator(&(r.*c.m_Field)));
            w->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { ReadControls(); });
            return w;
        }
        return static_cast<wxCheckBox*>(nullptr);
    };
    auto edit = [&](wxStaticBoxSizer* box, int id, const char* label, std::string* value) {
        auto* line = new wxBoxSizer(wxHORIZONTAL);
        line->Add(new wxStaticText(box->GetStaticBox(), wxID_ANY, label), 1,
                  wxALIGN_CENTRE_VERTICAL | wxALL, 2);
        auto* text = new wxTextCtrl(box->GetStaticBox(), id, "", wxDefaultPosition, wxSize(50, -1));
        text->SetValidator(TextValidator(value));
        line->Add(text, 0, wxALL, 2);
        box->Add(line, 0, wxEXPAND);
    };
    auto radio = [&](wxStaticBoxSizer* box, const F::RadioGroup& g, int index) {
        auto* w = new wxRadioButton(box->GetStaticBox(), g.m_Controls[index],
                                    wxString::FromUTF8(g.m_Labels[index]), wxDefaultPosition,
                                    wxDefaultSize, index == 0 ? wxRB_GROUP : 0);
        int* field = &(r.*g.m_Field);
        w->SetValidator(FormCheckValidator([field, index] { return *field == index; },
                                           [field, index](const bool& on) {
                                               if (on) *field = index;
                                           }));
        w->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { ReadControls(); });
        return w;
    };

    wxStaticBoxSizer* wind = frame("Wind Display");
    row(wind, check(wind, F::kColouredPoles), {1108, 1109});
    row(wind, check(wind, F::kShowFlags), {1110, 1111});
    m_ColouredFlags = check(wind, F::kColouredFlags);
    row(wind, m_ColouredFlags, {1122, 1123});
    row(wind, check(wind, F::kDitherShade), {1120});
    row(wind, check(wind, F::kLarge), {});

    wxStaticBoxSizer* files = frame("Files");
    edit(files, F::kHoursForCurrent, "Hours for current\n(0=Auto)", &r.m_HoursForCurrent);

    wxStaticBoxSizer* general = frame("General Display");
    row(general, check(general, F::kShowLegend), {});
    row(general, check(general, F::kShowBoxes), {});
    edit(general, F::kAnimateSeconds, "Animate (seconds)", &r.m_AnimateSeconds);

    const F::RadioGroup& pressure = F::RadioGroups()[0];
    const F::RadioGroup& temperature = F::RadioGroups()[1];
    wxStaticBoxSizer* isobars = frame("Atmospheric Pressure Display");
    row(isobars, radio(isobars, pressure, 0), {1112});
    row(isobars, radio(isobars, pressure, 1), {1113});
    wxStaticBoxSizer* units = frame("Temperature Units");
    row(units, radio(units, temperature, 0), {1114});
    row(units, radio(units, temperature, 1), {1115});

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* preview = new wxButton(this, F::kPreview, "Preview");
    preview->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        ReadControls();
        m_Settings.OnPreview();
    });
    buttons->Add(preview, 0, wxALL, 4);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, "Close"), 0, wxALL, 4);
    column->Add(buttons, 0, wxEXPAND | wxALL, 4);
    SetSizerAndFit(column);
    SetEscapeId(wxID_OK);
}

void CDlgGribSettings::ReadControls() {
    TransferDataFromWindow();
    m_ColouredFlags->Enable(m_Settings.ColouredFlagsEnabled());
}

void CDlgGribSettings::ShowRecord() {
    TransferDataToWindow();
    m_ColouredFlags->Enable(m_Settings.ColouredFlagsEnabled());
}

void CDlgGribSettings::BeforeRun() {
    m_ColouredFlags->Enable(m_Settings.ColouredFlagsEnabled());
    // The first time it opens beside the viewer: that place becomes the
    // saved one the dialog base opens at.
    kvo::profile::ProfileStore& profile = kvo::profile::AppProfile();
    if (kvo::view::ActiveModalAnswerer() || profile.Find(PlacementSection(), PlacementValue()))
        return;
    const GribSettingsForm::Position at = m_Settings.InitialPosition(profile);
    const wxSize size = GetSize();
    m_Settings.SavePlacement(profile, {at.m_X, at.m_Y, at.m_X + size.x, at.m_Y + size.y});
}

void CDlgGribSettings::AfterRun(int) {
    // There is no cancel: the close box keeps what the controls show, as Close does.
    TransferDataFromWindow();
}
