// The "Fuel/Engine" page's window (CDlgOptions_Fuel), bound to
// CDlgOptions_FuelForm: the tanks' level bars and figures, the burn rate,
// price and range, and the engine's RPM, temperature and oil pressure,
// refreshed twice a second while the page exists.

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "kvo/view/dialogs/dlg_colours.h"
#include "kvo/view/dialogs/options/dlg_fuel_settings.h"
#include "kvo/view/dialogs/options/dlg_options.h"
#include "kvo/view/dialogs/options/dlg_options_pages.h"

namespace {

using P = CDlgOptions_FuelForm;

class CDlgOptions_Fuel : public COptionsPageWindow {
  public:
    enum ControlId : int {
        kVolumeList = 2701,
        kCurrencyList,
        kFirstBar = 2711,  // tanks 1-3, then the total
        kManualRpm = 2721,
        kSettings,
        kRpm,
        kTemperature,
        kOilPressure,
        kRange,
        kBurnRate,
        kCost,
        kRemaining,
        kEngineHours,
        kFirstFigure = 2741,  // per tank: name, capacity, level, percent
    };

    CDlgOptions_Fuel(wxWindow* parent, CDlgOptionsForm& sheet)
        : COptionsPageWindow(parent), m_Form(sheet.m_FuelPage), m_Timer(this) {
        Build();
        Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Show(m_Form.UpdateDisplay()); });
        m_Timer.Start(P::kRefreshMs);
    }
    ~CDlgOptions_Fuel() override { m_Timer.Stop(); }

    void OnActivate() override { Show(m_Form.UpdateDisplay()); }

  private:
    wxStaticText* Text(wxSizer* into, int id = wxID_ANY, int width = 70) {
        auto* t = new wxStaticText(this, id, "", wxDefaultPosition, wxSize(width, -1));
        auto* box = dynamic_cast<wxBoxSizer*>(into);
        const bool across = box && box->GetOrientation() == wxHORIZONTAL;
        into->Add(t, 0, wxALL | (across ? wxALIGN_CENTER_VERTICAL : 0), 2);
        return t;
    }
    wxChoice* List(int id, const std::vector<std::string>& entries) {
        auto* list = new wxChoice(this, id);
        for (const std::string& e : entries) list->Append(wxString::FromUTF8(e));
        return list;
    }

    void Build() {
        auto* column = new wxBoxSizer(wxVERTICAL);
        auto* tanks = new wxStaticBoxSizer(wxVERTICAL, this, "Tanks");
        auto* grid = new wxFlexGridSizer(5, 4, 2);
        for (const char* title : {"", "Capacity", "Level", "", ""})
            grid->Add(new wxStaticText(this, wxID_ANY, title));
        for (int t = 0; t < 4; ++t) {
            m_Names[t] = new wxStaticText(this, kFirstFigure + 4 * t, t == 3 ? "Total" : "");
            grid->Add(m_Names[t], 0, wxALIGN_CENTER_VERTICAL);
            m_Capacities[t] = new wxStaticText(this, kFirstFigure + 4 * t + 1, "",
                                               wxDefaultPosition, wxSize(70, -1));
            m_Levels[t] = new wxStaticText(this, kFirstFigure + 4 * t + 2, "", wxDefaultPosition,
                                           wxSize(70, -1));
            m_Bars[t] = new wxGauge(this, kFirstBar + t, 100, wxDefaultPosition, wxSize(160, 16));
            m_Percents[t] = new wxStaticText(this, kFirstFigure + 4 * t + 3, "", wxDefaultPosition,
                                             wxSize(50, -1));
            for (wxWindow* w : std::initializer_list<wxWindow*>{m_Capacities[t], m_Levels[t],
                                                                m_Bars[t], m_Percents[t]})
                grid->Add(w, 0, wxALIGN_CENTER_VERTICAL);
        }
        tanks->Add(grid, 0, wxALL, 3);
        auto* units = new wxBoxSizer(wxHORIZONTAL);
        m_Volume = List(kVolumeList, P::VolumeList());
        m_Currency = List(kCurrencyList, P::CurrencyList());
        m_Volume->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
            m_Form.OnVolumeUnits(m_Volume->GetSelection());
            Show(m_Form.UpdateDisplay());
        });
        m_Currency->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
            m_Form.OnCurrency(m_Currency->GetSelection());
            Show(m_Form.UpdateDisplay());
        });
        units->Add(m_Volume, 0, wxALL, 2);
        units->Add(m_Currency, 0, wxALL, 2);
        auto* settings = new wxButton(this, kSettings, "Settings ...");
        settings->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            CDlgFuelSettings form(this);
            form.RunModal();
            Show(m_Form.UpdateDisplay());
        });
        units->Add(settings, 0, wxALL, 2);
        tanks->Add(units);
        column->Add(tanks, 0, wxALL | wxEXPAND, 4);

        auto* use = new wxStaticBoxSizer(wxVERTICAL, this, "Consumption");
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(new wxStaticText(this, wxID_ANY, "Remaining"), 0, wxALL | wxALIGN_CENTER_VERTICAL,
                 2);
        m_Remaining = Text(row, kRemaining, 110);
        row->Add(new wxStaticText(this, wxID_ANY, "Burn rate"), 0, wxALL | wxALIGN_CENTER_VERTICAL,
                 2);
        m_BurnRate = Text(row, kBurnRate, 110);
        row->Add(new wxStaticText(this, wxID_ANY, "Cost"), 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
        m_Cost = Text(row, kCost, 110);
        use->Add(row);
        m_Range = new wxStaticText(this, kRange, "", wxDefaultPosition, wxSize(420, -1));
        use->Add(m_Range, 0, wxALL | wxEXPAND, 2);
        column->Add(use, 0, wxALL | wxEXPAND, 4);

        auto* engine = new wxStaticBoxSizer(wxHORIZONTAL, this, "Engine");
        m_Rpm = Text(engine, kRpm, 160);
        auto* right = new wxBoxSizer(wxVERTICAL);
        m_Temperature = Text(right, kTemperature, 110);
        m_OilPressure = Text(right, kOilPressure, 110);
        m_EngineHours = Text(right, kEngineHours, 110);
        engine->Add(right);
        auto* manual = new wxBoxSizer(wxVERTICAL);
        manual->Add(new wxStaticText(this, wxID_ANY, "Manual entry RPM"), 0, wxALL, 2);
        auto* rpm = new wxTextCtrl(this, kManualRpm, "", wxDefaultPosition, wxSize(70, -1));
        rpm->Bind(wxEVT_TEXT, [this, rpm](wxCommandEvent&) {
            m_Form.OnChangeManualRpm(rpm->GetValue().utf8_string());
        });
        manual->Add(rpm, 0, wxALL, 2);
        engine->Add(manual);
        column->Add(engine, 0, wxALL | wxEXPAND, 4);
        SetSizerAndFit(column);

        const std::pair<P::Styled, wxWindow*> styled[] = {{P::kRpmDisplay, m_Rpm},
                                                          {P::kTemperature, m_Temperature},
                                                          {P::kOilPressure, m_OilPressure},
                                                          {P::kRangeLine, m_Range}};
        for (const P::Style& s : P::Styles())
            for (const auto& [which, w] : styled) {
                if (which != s.control) continue;
                w->SetForegroundColour(ColourOf(s.text));
                w->SetBackgroundColour(ColourOf(s.background));
                // The heights are character heights in tenths of a point or pixels.
                w->SetFont(wxFont(
                    wxFontInfo(std::max(6, std::abs(s.height) / 4)).FaceName(s.face).Bold(s.bold)));
            }
    }

    // True when the text changed.
    static bool Set(wxStaticText* t, const std::string& text) {
        const wxString shown = wxString::FromUTF8(text);
        if (t->GetLabel() == shown) return false;
        t->SetLabel(shown);
        return true;
    }

    void Show(const P::Display& d) {
        m_Volume->SetSelection(d.volume_units);
        m_Currency->SetSelection(d.currency);
        bool renamed = false;
        for (int t = 0; t < 4; ++t) {
            m_Bars[t]->SetValue(d.bars[t]);
            Set(m_Percents[t], d.percents[t]);
            Set(m_Capacities[t], d.capacities[t] + " " + d.unit);
            Set(m_Levels[t], d.levels[t] + " " + d.unit);
            if (t < 3) renamed |= Set(m_Names[t], d.tank_names[t]);
        }
        // A name grows its label: the columns beside it make room, rather
        // than the capacities being drawn over it.
        if (renamed) Layout();
        Set(m_Remaining, d.remaining + " " + d.unit);
        Set(m_BurnRate, d.burn_rate + " " + d.rate_unit);
        Set(m_Cost, d.cost);
        Set(m_Range, d.range);
        Set(m_Rpm, d.rpm);
        Set(m_Temperature, d.temperature);
        Set(m_OilPressure, d.oil_pressure);
        Set(m_EngineHours, d.engine_hours);
    }

    CDlgOptions_FuelForm& m_Form;
    wxTimer m_Timer;
    wxChoice* m_Volume = nullptr;
    wxChoice* m_Currency = nullptr;
    wxGauge* m_Bars[4] = {};
    wxStaticText* m_Names[4] = {};
    wxStaticText* m_Capacities[4] = {};
    wxStaticText* m_Levels[4] = {};
    wxStaticText* m_Percents[4] = {};
    wxStaticText* m_Remaining = nullptr;
    wxStaticText* m_BurnRate = nullptr;
    wxStaticText* m_Cost = nullptr;
    wxStaticText* m_Range = nullptr;
    wxStaticText* m_Rpm = nullptr;
    wxStaticText* m_Temperature = nullptr;
    wxStaticText* m_OilPressure = nullptr;
    wxStaticText* m_EngineHours = nullptr;
};

}  // namespace

COptionsPageWindow* MakeFuelPage(wxWindow* parent, CDlgOptionsForm& sheet) {
    return new CDlgOptions_Fuel(parent, sheet);
}
