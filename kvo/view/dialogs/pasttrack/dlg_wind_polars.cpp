#include "kvo/view/dialogs/pasttrack/dlg_wind_polars.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdio>
#include <cstdlib>
#include <tuple>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/utils.h"
#include "kvo/view/dialogs/dlg_file_chooser.h"
#include "kvo/view/dialogs/dlg_raster.h"
#include "kvo/view/dialogs/dlg_validators.h"
#include "kvo/view/dialogs/modal_answerer.h"
#include "kvo/weather/polars/polar_files.h"
#include "platform/profile/profile_store.h"

using kvo::view::kResultCancel;
using kvo::view::kResultOk;

namespace {

constexpr const char* kWindowsSection = "settings\\Windows";
constexpr int kProgressMs = 100;
// The switches, file buttons and edits stand above this line.
constexpr int kTop = 115;

// Item data of the tree: the row label.
class LabelData : public wxTreeItemData {
  public:
    explicit LabelData(int label) : m_Label(label) {}
    int m_Label;
};

int LabelOf(wxTreeCtrl* tree, const wxTreeItemId& item) {
    auto* data = item.IsOk() ? dynamic_cast<LabelData*>(tree->GetItemData(item)) : nullptr;
    return data ? data->m_Label : 0;
}

FormTextValidator WindAlphaValidator() {
    return FormTextValidator(
        [] { return std::to_string(int(g_NavTools.WindAlpha)); },
        [](const std::string& text) { g_NavTools.WindAlpha = std::atof(text.c_str()); });
}

}  // namespace

CDlgPolars::CDlgPolars(wxWindow* parent, WindPolarsForm& form)
    : CDlgBase(parent, m_Named, form.WindowTitle(),
               wxCAPTION | wxCLOSE_BOX | wxSYSTEM_MENU | wxRESIZE_BORDER | wxFRAME_FLOAT_ON_PARENT),
      m_Form(form),
      m_Named(form),
      m_RealTimeTimer(this, kIdRealTimeTimer),
      m_ProgressTimer(this) {
    EnsureControls();
    m_Form.m_Changed = [this] { OnChanged(); };
    Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { OnRealTimeTick(); }, kIdRealTimeTimer);
    Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { OnProgressTick(); }, m_ProgressTimer.GetId());
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        e.Skip();
        if (e.GetSize().x >= 350 && e.GetSize().y >= 350) {
            LayoutControls();
            Repaint();
        }
    });
    Bind(wxEVT_SHOW, [this](wxShowEvent& e) {
        e.Skip();
        LayoutControls();
    });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& e) {
        if (!e.CanVeto()) {
            e.Skip();
            return;
        }
        e.Veto();
        TakeValues();
        Hide();
    });
    // Dialog start.
    SetSize(760, 560);
    RestorePlacements();
    m_Form.m_SplitterX = m_Tree->GetSize().x + 3;
    m_Form.OnCreate();
    SetTitle(wxString::FromUTF8(m_Form.WindowTitle()));
    m_Save->Disable();
    LayoutControls();
    m_ProgressTimer.Start(kProgressMs);
}

CDlgPolars::~CDlgPolars() {
    m_RealTimeTimer.Stop();
    m_ProgressTimer.Stop();
    m_Form.m_Changed = nullptr;
    SavePlacements();
}

wxCheckBox* CDlgPolars::Check(int id, const char* label, bool* value) {
    return new wxCheckBox(
        this, id, label, wxDefaultPosition, wxDefaultSize, 0,
        FormCheckValidator([value] { return *value; }, [value](const bool& on) { *value = on; }));
}

wxButton* CDlgPolars::Button(int id, const char* label, void (CDlgPolars::*handler)()) {
    auto* b = new wxButton(this, id, label);
    b->Bind(wxEVT_BUTTON, [this, handler](wxCommandEvent&) { (this->*handler)(); });
    return b;
}

void CDlgPolars::CreateControls() {
    kvo::polars::PolarDiagramOptions& o = m_Form.m_Options;
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    auto* switches = new wxGridSizer(3, 2, 2, 8);
    wxCheckBox* beaufort = Check(kIdUseBeaufort, "Use Beaufort", &o.beaufort);
    beaufort->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnUseBeaufort(); });
    wxCheckBox* real_time = Check(kIdRealTime, "Real-time Select", &o.real_time);
    real_time->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnRealTime(); });
    switches->Add(beaufort);
    switches->Add(real_time);
    for (auto [id, label, value] : {std::tuple{kIdShowShadow, "Show Shadow", &o.shadow},
                                    std::tuple{kIdFixScale, "Fix Scale", &o.fix_scale},
                                    std::tuple{kIdShowOwnShip, "Show OwnShip", &o.own_ship},
                                    std::tuple{kIdShowOptimums, "Show Optimums", &o.optimums}}) {
        wxCheckBox* box = Check(id, label, value);
        box->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
            TakeValues();
            Repaint();
        });
        switches->Add(box);
    }
    top->Add(switches, 0, wxALL, 5);
    auto* files = new wxBoxSizer(wxVERTICAL);
    files->Add(Button(kIdMakeNewPolar, "Make new Polar ...", &CDlgPolars::OnMakeNewPolar), 0,
               wxEXPAND | wxBOTTOM, 2);
    files->Add(Button(kIdLoadDefault, "Load Default Polar", &CDlgPolars::OnLoadDefault), 0,
               wxEXPAND | wxBOTTOM, 2);
    files->Add(Button(kIdLoadOther, "Load Other Polar File...", &CDlgPolars::OnLoadOther), 0,
               wxEXPAND);
    top->Add(files, 0, wxALL, 5);
    auto* edits = new wxFlexGridSizer(2, 2, 4, 4);
    edits->Add(new wxStaticText(this, wxID_ANY, "Ring step (kn)"), 0, wxALIGN_CENTER_VERTICAL);
    auto* ring = new wxTextCtrl(this, kIdRingStep, "", wxDefaultPosition, wxSize(50, -1), 0,
                                TextValidator(&o.ring_step));
    ring->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        TakeValues();
        Repaint();
    });
    edits->Add(ring);
    edits->Add(new wxStaticText(this, wxID_ANY, "No-go angle (\xC2\xB0)"), 0,
               wxALIGN_CENTER_VERTICAL);
    auto* noGo = new wxTextCtrl(this, kIdNoGo, "", wxDefaultPosition, wxSize(50, -1), 0,
                                WindAlphaValidator());
    noGo->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        TakeValues();
        Repaint();
    });
    edits->Add(noGo);
    top->Add(edits, 0, wxALL, 5);
    // Exchanged with the create dialog; never shown.
    Check(kIdSpeedFilter, "Speed", &m_Form.m_Filters.speed)->Hide();
    Check(kIdHeadingFilter, "Heading", &m_Form.m_Filters.heading)->Hide();
    (new wxTextCtrl(this, kIdTrackPath, "", wxDefaultPosition, wxDefaultSize, 0,
                    TextValidator(&m_Form.m_TrackPath)))
        ->Hide();
    m_PolarPath = new wxTextCtrl(this, kIdPolarPath, "", wxDefaultPosition, wxDefaultSize, 0,
                                 TextValidator(&m_Form.m_PolarPath));
    m_PolarPath->Hide();
    m_PolarPath->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        m_Form.OnPolarPathChanged();
        m_Save->Enable(m_Form.m_SaveEnabled);
    });
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(top, 0);
    SetSizer(column);

    m_Label = new wxStaticText(this, kIdLabel, m_Form.m_Options.label_prefix);
    m_Tree = new wxTreeCtrl(this, kIdTree, wxPoint(8, kTop), wxSize(250, 300),
                            wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_FULL_ROW_HIGHLIGHT |
                                wxTR_HIDE_ROOT | wxTR_SINGLE);
    m_Tree->AddRoot("");
    m_Tree->Bind(wxEVT_TREE_ITEM_EXPANDING, &CDlgPolars::OnTreeExpanding, this);
    m_Tree->Bind(wxEVT_TREE_SEL_CHANGED, &CDlgPolars::OnTreeSelection, this);
    m_Splitter = new wxWindow(this, kIdSplitter, wxPoint(261, kTop), wxSize(5, 300));
    m_Splitter->SetCursor(wxCursor(wxCURSOR_SIZEWE));
    for (auto type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_MOTION})
        m_Splitter->Bind(type, &CDlgPolars::OnSplitterMouse, this);
    m_Drawing = new RasterPanel(this, kIdDrawing, wxPoint(270, kTop), wxSize(400, 300));
    m_Drawing->m_Draw = [this](kvo::raster::DC& dc) {
        PolarDcCanvas canvas(dc);
        const int row = m_Form.RowForLabel(m_Form.PaintLabel());
        m_Form.DrawPolar(canvas, m_Drawing->GetClientSize().x, m_Drawing->GetClientSize().y, row,
                         WindPolarsForm::LiveState());
        m_DrawnRow = row;
    };
    m_Progress = new wxGauge(this, kIdProgress, 100, wxPoint(8, kTop), wxSize(300, 25),
                             wxGA_HORIZONTAL | wxGA_SMOOTH);
    m_Progress->Hide();
    m_Hide = new wxButton(this, kIdHide, "Hide");
    m_Hide->SetDefault();
    m_Hide->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndWith(kResultOk); });
    auto* cancel = new wxButton(this, kIdCancel, "Cancel");
    cancel->Disable();
    cancel->Hide();
    m_Save = Button(kIdSavePolar, "Save Polar", &CDlgPolars::OnSavePolar);
    m_Export = Button(kIdExportDuzSea, "Export for DuzSea", &CDlgPolars::OnExportDuzSea);
    m_Print = new wxButton(this, kIdPrint, "Print");
    m_Print->Disable();
    m_Interpolate = Button(kIdInterpolate, "Interpolate", &CDlgPolars::OnInterpolate);
    m_Summaries = Button(kIdSummaries, "Summaries", &CDlgPolars::OnSummaries);
    m_SummariesOptimums =
        Button(kIdSummariesOptimums, "Summaries + Optimums", &CDlgPolars::OnSummariesOptimums);
    // Shown by nothing.
    m_Interpolate->Hide();
    m_Summaries->Hide();
    m_SummariesOptimums->Hide();
    TransferDataToWindow();
}

void CDlgPolars::EndModeless(int) {
    TakeValues();
    Hide();
}

const kvo::raster::Raster& CDlgPolars::Picture() const {
    return m_Drawing->Picture();
}

void CDlgPolars::TakeValues() {
    TransferDataFromWindow();
}

void CDlgPolars::Repaint() {
    m_Label->SetLabel(
        wxString::FromUTF8(m_Form.LabelText(m_Form.RowForLabel(m_Form.PaintLabel()))));
    m_Drawing->Redraw();
}

void CDlgPolars::DrawPolar(int row) {
    const int label = m_Form.m_Options.beaufort ? row - kvo::polars::kFirstBeaufortRow : row;
    m_Form.Select(label);
    Repaint();
    // The tree follows the row drawn.
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = m_Tree->GetFirstChild(m_Tree->GetRootItem(), cookie); item.IsOk();
         item = m_Tree->GetNextChild(m_Tree->GetRootItem(), cookie)) {
        if (LabelOf(m_Tree, item) != label) continue;
        m_Filling = true;
        m_Tree->SelectItem(item);
        m_Filling = false;
        break;
    }
    m_Tree->SetFocus();
}

void CDlgPolars::FillTree() {
    m_Filling = true;
    m_Tree->DeleteChildren(m_Tree->GetRootItem());
    for (int label : m_Form.TreeRows()) {
        const wxTreeItemId item =
            m_Tree->AppendItem(m_Tree->GetRootItem(), wxString::FromUTF8(m_Form.RowText(label)), -1,
                               -1, new LabelData(label));
        // The 361 cells are added when the row is opened.
        m_Tree->SetItemHasChildren(item, true);
    }
    m_Filling = false;
}

void CDlgPolars::OnTreeExpanding(wxTreeEvent& event) {
    const wxTreeItemId item = event.GetItem();
    if (m_Tree->GetChildrenCount(item, false) > 0) return;
    const int label = LabelOf(m_Tree, item);
    for (const std::string& text : m_Form.CellTexts(label))
        m_Tree->AppendItem(item, wxString::FromUTF8(text), -1, -1, new LabelData(label));
}

void CDlgPolars::OnTreeSelection(wxTreeEvent& event) {
    if (m_Filling) return;
    const int label = LabelOf(m_Tree, event.GetItem());
    if (label == 0) return;
    m_Form.Select(label);
    Repaint();
}

void CDlgPolars::LayoutControls() {
    if (!m_Tree) return;
    const wxSize client = GetClientSize();
    const int r = client.x, b = client.y, x = m_Form.m_SplitterX;
    const int height = std::max(10, b - 32 - kTop);
    m_Progress->SetSize(8, kTop, r - 16, std::max(m_Progress->GetSize().y, 25));
    m_Tree->SetSize(8, kTop, std::max(10, x - 3 - 8), height);
    m_Splitter->SetSize(x, kTop, 5, height);
    m_Drawing->SetSize(x + 8, kTop, std::max(10, r - 8 - (x + 8)), height);
    const wxSize label = m_Label->GetBestSize();
    m_Label->SetSize(x + 8, kTop - 2 - label.y, std::max(10, r - 8 - (x + 8)), label.y);
    const wxSize hide = m_Hide->GetSize();
    m_Hide->Move(r - 8 - hide.x, b - 5 - hide.y);
    const wxSize save = m_Save->GetBestSize();
    m_Save->SetSize(8, b - 5 - hide.y, save.x, hide.y);
    m_Export->SetSize(8 + save.x + 5, b - 5 - hide.y, m_Export->GetBestSize().x, hide.y);
    m_Print->SetSize((r - 16) / 2 - m_Print->GetSize().x / 2, b - 5 - hide.y, -1, hide.y);
}

void CDlgPolars::OnSplitterMouse(wxMouseEvent& event) {
    if (event.LeftDown()) {
        m_Dragging = true;
        m_Splitter->CaptureMouse();
    } else if (event.LeftUp() && m_Dragging) {
        m_Dragging = false;
        if (m_Splitter->HasCapture()) m_Splitter->ReleaseMouse();
    } else if (event.Dragging() && m_Dragging) {
        const int x = ScreenToClient(m_Splitter->ClientToScreen(event.GetPosition())).x;
        m_Form.m_SplitterX = WindPolarsForm::SplitterPosition(x, GetClientSize().x);
        LayoutControls();
        Repaint();
    }
}

void CDlgPolars::OnProgressTick() {
    const bool busy = m_Form.Busy();
    if (busy) m_Progress->SetValue(m_Form.Percent());
    if (busy != m_Progress->IsShown()) {
        m_Progress->Show(busy);
        m_Progress->Raise();
    }
}

void CDlgPolars::OnRealTimeTick() {
    if (!m_Form.m_Options.real_time) return;
    const int row = m_Form.RealTimeRow(WindPolarsForm::LiveState().tws);
    if (row >= 0) DrawPolar(row);
}

void CDlgPolars::OnChanged() {
    TransferDataToWindow();
    FillTree();
    SetTitle(wxString::FromUTF8(m_Form.WindowTitle()));
    m_Save->Enable(m_Form.m_SaveEnabled);
    Repaint();
}

wxWindow* CDlgPolars::Placed(int index) {
    wxWindow* windows[9] = {this,     m_Tree, m_Drawing,  m_Label,   m_Hide,
                            m_Export, m_Save, m_Progress, m_Splitter};
    return windows[index];
}

void CDlgPolars::RestorePlacements() {
    for (int i = 0; i < 9; ++i) {
        auto saved =
            kvo::profile::AppProfile().Find(kWindowsSection, WindPolarsForm::kPlacements[i]);
        int left = 0, right = 0, top = 0, bottom = 0;
        if (!saved ||
            std::sscanf(saved->c_str(), "%d %d %d %d", &left, &right, &top, &bottom) != 4 ||
            right <= left || bottom <= top)
            continue;
        const wxRect placed(left, top, right - left, bottom - top);
        if (i == 0 && !IsOnADisplay(placed)) continue;
        Placed(i)->SetSize(placed);
    }
}

void CDlgPolars::SavePlacements() {
    for (int i = 0; i < 9; ++i) {
        const wxRect r = Placed(i)->GetRect();
        char text[64];
        std::snprintf(text, sizeof text, "%05i %05i %05i %05i", r.x, r.x + r.width, r.y,
                      r.y + r.height);
        kvo::profile::AppProfile().WriteString(kWindowsSection, WindPolarsForm::kPlacements[i],
                                               text);
    }
}

void CDlgPolars::OnUseBeaufort() {
    TakeValues();
    m_Form.OnUseBeaufort();
    FillTree();
    Repaint();
}

void CDlgPolars::OnRealTime() {
    TakeValues();
    Repaint();
    if (m_Form.m_Options.real_time)
        m_RealTimeTimer.Start(kRealTimeMs);
    else
        m_RealTimeTimer.Stop();
}

void CDlgPolars::OnMakeNewPolar() {
    TakeValues();
    CreatePolarsDialogForm question;
    question.m_Values = m_Form.CreateQuestion();
    CDlgPolarsCreate dialog(this, question);
    if (dialog.RunModal() != kResultOk) return;
    m_Form.OnMakeNewPolar(question.m_Values);
    TransferDataToWindow();
}

void CDlgPolars::OnLoadDefault() {
    m_Form.OnLoadDefaultPolar();
    TransferDataToWindow();
    m_Save->Disable();
}

void CDlgPolars::OnLoadOther() {
    FileChoice choice;
    choice.title = "Select Polar File to Load...";
    choice.filter = WindPolarsForm::OpenFileFilter();
    choice.initial_folder = kvo::polars::PolarFolder();
    const std::string path = kvo::view::ChooseFileToOpen(this, choice);
    if (path.empty()) return;
    m_Form.OnLoadOtherFile(path);
    TransferDataToWindow();
}

void CDlgPolars::OnSavePolar() {
    TakeValues();
    m_Form.OnSavePolar();
    m_Save->Disable();
}

void CDlgPolars::OnExportDuzSea() {
    m_Form.OnExportDuzSea();
}

void CDlgPolars::OnInterpolate() {
    m_Form.OnInterpolate();
}

void CDlgPolars::OnSummaries() {
    kvo::polars::ComputeSummaries(m_Form.m_Table, false);
    Repaint();
}

void CDlgPolars::OnSummariesOptimums() {
    kvo::polars::ComputeSummaries(m_Form.m_Table, true);
    Repaint();
}

CDlgPolarsCreate::CDlgPolarsCreate(wxWindow* parent, CreatePolarsDialogForm& form)
    : CDlgBase(parent, form, "Create Wind Polars"), m_Form(form) {}

void CDlgPolarsCreate::CreateControls() {
    CreateWindPolarsForm& v = m_Form.m_Values;
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* text = new wxStaticText(this, wxID_ANY, CreateWindPolarsForm::kText);
    text->Wrap(380);
    column->Add(text, 0, wxALL, 8);
    auto* filters = new wxStaticBoxSizer(wxVERTICAL, this, "Filters");
    wxWindow* box = filters->GetStaticBox();
    auto check = [&](int id, const char* label, bool* value) {
        return new wxCheckBox(box, id, label, wxDefaultPosition, wxDefaultSize, 0,
                              FormCheckValidator([value] { return *value; },
                                                 [value](const bool& on) { *value = on; }));
    };
    filters->Add(check(kIdHeading, "Ignore if COG and HDG differ too much", &v.m_Heading), 0, wxALL,
                 3);
    filters->Add(check(kIdSpeed, "Ignore if SOG and BoatSpeed differ too much", &v.m_Speed), 0,
                 wxALL, 3);
    auto* sog = new wxBoxSizer(wxHORIZONTAL);
    sog->Add(new wxStaticText(box, wxID_ANY, "Ignore if SOG larger than this value"), 0,
             wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    sog->Add(new wxTextCtrl(box, kIdMaximumSog, "", wxDefaultPosition, wxSize(50, -1), 0,
                            TextValidator(&v.m_MaximumSog)),
             0, wxRIGHT, 5);
    sog->Add(new wxStaticText(box, wxID_ANY, "kn"), 0, wxALIGN_CENTER_VERTICAL);
    filters->Add(sog, 0, wxALL, 3);
    column->Add(filters, 0, wxALL | wxEXPAND, 8);
    auto* track = new wxBoxSizer(wxHORIZONTAL);
    m_Path = new wxTextCtrl(this, kIdTrackPath, "", wxDefaultPosition, wxSize(280, -1), 0,
                            TextValidator(&v.m_TrackPath));
    track->Add(m_Path, 1, wxRIGHT, 5);
    auto* select = new wxButton(this, kIdSelectTrack, "Select PastTrack File ...");
    select->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSelectTrackFile(); });
    track->Add(select, 0);
    column->Add(track, 0, wxALL | wxEXPAND, 8);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* create = new wxButton(this, kIdCreate, "Create Polars");
    create->SetDefault();
    create->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndWith(kResultOk); });
    auto* cancel = new wxButton(this, kIdCancel, "Cancel");
    cancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndWith(kResultCancel); });
    buttons->AddStretchSpacer();
    buttons->Add(create, 0, wxRIGHT, 5);
    buttons->Add(cancel, 0);
    column->Add(buttons, 0, wxALL | wxEXPAND, 8);
    SetSizerAndFit(column);
}

void CDlgPolarsCreate::OnSelectTrackFile() {
    FileChoice choice;
    choice.title = "Select PastTrack File to Process...";
    choice.filter = WindPolarsForm::PastTrackFileFilter();
    choice.initial_folder = CUtils::DataRootFile("PastTracks");
    const std::string path = kvo::view::ChooseFileToOpen(this, choice);
    if (path.empty()) return;
    m_Form.m_Values.m_TrackPath = path;
    m_Path->ChangeValue(wxString::FromUTF8(path));
}

CDlgPolars* MakeWindPolarsWindow(wxWindow* parent, WindPolarsForm& form) {
    auto* window = new CDlgPolars(parent, form);
    window->Hide();
    return window;
}
