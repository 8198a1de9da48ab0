// The "AIS Static Data" page's window (CDlgOptions_AIS), bound to
// CDlgOptions_AISForm: identification, status, destination and ETA
// pickers, ship type, position device and accuracy, the antenna's
// distances A to D with the length and beam they give, the draught, and the
// upload button. The lists and pickers are read when the page is applied.

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timectrl.h>

#include <ctime>

#include "kvo/view/dialogs/dlg_validators.h"
#include "kvo/view/dialogs/options/dlg_options.h"
#include "kvo/view/dialogs/options/dlg_options_pages.h"
#include "kvo/view/dialogs/options/dlg_page_validators.h"

namespace {

using kvo::options_ui::ChoiceValidator;
using kvo::options_ui::NumberValidator;
using A = CDlgOptions_AISForm;

class CDlgOptions_AIS : public COptionsPageWindow {
  public:
    enum ControlId : int {
        kShipName = 2401,
        kCallsign,
        kMmsi,
        kImo,
        kStatus,
        kDestination,
        kEtaDate,
        kEtaTime,
        kTypeCategory,
        kTypeDetail,
        kPositionDevice,
        kAccuracy,
        kLength,
        kBeam,
        kDraught,
        kDimA,  // to kDimD
        kDimB,
        kDimC,
        kDimD,
        kUpload,
    };

    CDlgOptions_AIS(wxWindow* parent, CDlgOptionsForm& sheet)
        : COptionsPageWindow(parent), m_Form(sheet.m_AisPage), m_Sheet(sheet) {
        Build();
    }

    void OnActivate() override {
        const A::EtaPickers p = m_Form.OnSetActive(static_cast<int64_t>(std::time(nullptr)));
        wxDateTime when(static_cast<wxDateTime::wxDateTime_t>(p.day),
                        static_cast<wxDateTime::Month>(p.month - 1), p.year,
                        static_cast<wxDateTime::wxDateTime_t>(p.hour),
                        static_cast<wxDateTime::wxDateTime_t>(p.minute));
        m_Date->SetValue(when);
        m_Time->SetValue(when);
        FillDetails(m_Form.m_TypeCategory);
        FindWindow(kUpload)->Enable();
    }

    // The lists are read with the rest; the pickers as the page is applied.
    bool TransferDataFromWindow() override {
        const bool ok = COptionsPageWindow::TransferDataFromWindow();
        const wxDateTime date = m_Date->GetValue();
        const wxDateTime time = m_Time->GetValue();
        m_Form.ReadPickers({date.GetYear(), static_cast<int>(date.GetMonth()) + 1, date.GetDay(),
                            time.GetHour(), time.GetMinute()});
        if (m_Status->GetSelection() != wxNOT_FOUND)
            m_Form.m_NavStatusText = m_Status->GetStringSelection().utf8_string();
        return ok;
    }

  private:
    wxChoice* List(int id, const std::vector<std::string>& entries, int* value) {
        auto* list = new wxChoice(this, id);
        for (const std::string& e : entries) list->Append(wxString::FromUTF8(e));
        list->SetValidator(ChoiceValidator(value));
        return list;
    }
    void Row(wxSizer* into, const char* label, wxWindow* control) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(new wxStaticText(this, wxID_ANY, label, wxDefaultPosition, wxSize(110, -1)), 0,
                 wxALL | wxALIGN_CENTER_VERTICAL, 2);
        row->Add(control, 1, wxALL, 2);
        into->Add(row, 0, wxEXPAND);
    }
    wxTextCtrl* TextEdit(int id, std::string* value) {
        auto* e = new wxTextCtrl(this, id, "", wxDefaultPosition, wxSize(180, -1));
        e->SetValidator(TextValidator(value));
        return e;
    }

    void Build() {
        auto* columns = new wxBoxSizer(wxHORIZONTAL);
        auto* left = new wxBoxSizer(wxVERTICAL);
        auto* right = new wxBoxSizer(wxVERTICAL);
        columns->Add(left, 1, wxEXPAND);
        columns->Add(right, 1, wxEXPAND);

        auto* id = new wxStaticBoxSizer(wxVERTICAL, this, "Identification");
        Row(id, "Ship name", TextEdit(kShipName, &m_Form.m_ShipName));
        Row(id, "CallSign", TextEdit(kCallsign, &m_Form.m_Callsign));
        Row(id, "MMSI", TextEdit(kMmsi, &m_Form.m_MMSIText));
        Row(id, "IMO Number", TextEdit(kImo, &m_Form.m_IMOText));
        left->Add(id, 0, wxALL | wxEXPAND, 3);

        auto* pos = new wxStaticBoxSizer(wxVERTICAL, this, "Position");
        m_Status = List(kStatus, A::StatusList(), &m_Form.m_NavStatus);
        Row(pos, "Current Status", m_Status);
        Row(pos, "Next Destination", TextEdit(kDestination, &m_Form.m_Destination));
        m_Date = new wxDatePickerCtrl(this, kEtaDate);
        m_Time = new wxTimePickerCtrl(this, kEtaTime);
        auto* eta = new wxBoxSizer(wxHORIZONTAL);
        eta->Add(m_Date, 0, wxALL, 2);
        eta->Add(m_Time, 0, wxALL, 2);
        pos->Add(new wxStaticText(this, wxID_ANY, "ETA"), 0, wxALL, 2);
        pos->Add(eta);
        left->Add(pos, 0, wxALL | wxEXPAND, 3);

        auto* ship = new wxStaticBoxSizer(wxVERTICAL, this, "Static Ship Data");
        auto* category = List(kTypeCategory, A::TypeCategoryList(), &m_Form.m_TypeCategory);
        category->Bind(wxEVT_CHOICE, [this, category](wxCommandEvent&) {
            FillDetails(category->GetSelection());
        });
        Row(ship, "Type", category);
        m_Detail = List(kTypeDetail, {}, &m_Form.m_TypeDetail);
        Row(ship, "", m_Detail);
        Row(ship, "Position device",
            List(kPositionDevice, A::PositionDeviceList(), &m_Form.m_PosDev));
        Row(ship, "Device accuracy", List(kAccuracy, A::AccuracyList(), &m_Form.m_PosAccuracy));
        right->Add(ship, 0, wxALL | wxEXPAND, 3);

        auto* dims = new wxStaticBoxSizer(wxVERTICAL, this, "Dimensions (metres)");
        auto* length = new wxStaticText(this, kLength, "");
        length->SetValidator(TextValidator(&m_Form.m_LengthText, true));
        auto* beam = new wxStaticText(this, kBeam, "");
        beam->SetValidator(TextValidator(&m_Form.m_BeamText, true));
        dims->Add(length, 0, wxALL, 2);
        dims->Add(beam, 0, wxALL, 2);
        auto* draught = new wxTextCtrl(this, kDraught, "", wxDefaultPosition, wxSize(70, -1));
        draught->SetValidator(NumberValidator<float>(&m_Form.m_Draught));
        Row(dims, "Duz Draught:", draught);
        right->Add(dims, 0, wxALL | wxEXPAND, 3);

        auto* antenna = new wxStaticBoxSizer(wxVERTICAL, this, "GPS Antenna Position");
        int* dimensions[4] = {&m_Form.m_DimA, &m_Form.m_DimB, &m_Form.m_DimC, &m_Form.m_DimD};
        const char* names[4] = {"A = ", "B = ", "C = ", "D = "};
        for (int i = 0; i < 4; ++i) {
            auto* e = new wxTextCtrl(this, kDimA + i, "", wxDefaultPosition, wxSize(70, -1));
            e->SetValidator(NumberValidator<int>(dimensions[i]));
            e->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { DimensionsChanged(); });
            Row(antenna, names[i], e);
        }
        antenna->Add(new wxStaticText(this, wxID_ANY, "(use Metres)"), 0, wxALL, 2);
        right->Add(antenna, 0, wxALL | wxEXPAND, 3);

        auto* upload = new wxButton(this, kUpload, A::kUploadButton);
        upload->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            TransferDataFromWindow();
            m_Form.OnUploadStaticDataToVHF(m_Sheet.View());
        });
        right->Add(upload, 0, wxALL, 6);
        SetSizerAndFit(columns);
    }

    // The second type list for a first-list position, with the stored
    // detail selected.
    void FillDetails(int category) {
        m_Detail->Clear();
        for (const std::string& e : A::FillShipTypeDetails(category))
            m_Detail->Append(wxString::FromUTF8(e));
        m_Detail->GetValidator()->TransferToWindow();
    }

    // Each keystroke in A to D: the length and beam labels follow. A
    // dimension that is no number yet changes nothing.
    void DimensionsChanged() {
        for (int i = 0; i < 4; ++i)
            if (wxValidator* v = FindWindow(kDimA + i)->GetValidator()) v->TransferFromWindow();
        m_Form.UpdateDimensionLabels();
        FindWindow(kLength)->GetValidator()->TransferToWindow();
        FindWindow(kBeam)->GetValidator()->TransferToWindow();
    }

    CDlgOptions_AISForm& m_Form;
    CDlgOptionsForm& m_Sheet;
    wxChoice* m_Status = nullptr;
    wxChoice* m_Detail = nullptr;
    wxDatePickerCtrl* m_Date = nullptr;
    wxTimePickerCtrl* m_Time = nullptr;
};

}  // namespace

COptionsPageWindow* MakeAisPage(wxWindow* parent, CDlgOptionsForm& sheet) {
    return new CDlgOptions_AIS(parent, sheet);
}
