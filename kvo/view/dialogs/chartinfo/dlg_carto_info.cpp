/*
 * Puts the cartographic info form into a wxWidgets dialog with an object tree, a detail text or
 * picture, and a tide or stream graph. The form holds the state and does the drawing; the dialog
 * hands it events and then copies its fields into the controls with RefreshControls. Validators
 * read those fields through pointers, and raster panels call back into the form to draw.
 * CreateControls must come before BeforeRun, which measures the graph and slider, starts the form
 * and only then fills the tree and lists.
 */
#include "kvo/view/dialogs/chartinfo/dlg_carto_info.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/imaglist.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

#include "kvo/view/dialogs/chartinfo/chart_info_icons.h"
#include "kvo/view/dialogs/chartinfo/dlg_text_tree.h"
#include "kvo/view/dialogs/dlg_validators.h"
#include "kvo/view/dialogs/modal_answerer.h"

namespace {

using CF = CDlgCartoInfoForm;
using D = CDlgCartoInfo;

// The group box, the Close button and the calendar are measured from this width; the other places
// are fixed pixels chosen to fit within it.
constexpr int kClientWidth = 960;
constexpr int kGraphLeft = 18, kGraphTop = 322, kGraphWidth = 520, kGraphHeight = 250;
constexpr uint32_t kFrameGrey = kvo::raster::Rgb(192, 192, 192);
constexpr uint32_t kPictureGround = kvo::raster::Rgb(255, 255, 255);

// The labels of the tide view: id, text, place.
struct Label {
    int id;
    const char* text;
    int x, y;
};
// The ids here, the four bare numbers included, stand again in kTideGroup. A label missing from
// that list would stay on screen when the tide controls are hidden.
constexpr Label kLabels[] = {
    {D::kTimeLabelId, "Time:", 556, 340},
    {D::kTideLabelId, "Tide:", 556, 366},
    {D::kHeightLabelId, "Height:", 556, 456},
    {D::kRangeLabelId, "Range:", 556, 502},
    {D::kZoneLabelId, "Zone:", 556, 528},
    {D::kHoursLabelId, "hrs", 646, 528},
    {1196, "Twilight begins", 708, 324},
    {1197, "Sunrise", 708, 350},
    {1356, "Sunset", 708, 376},
    {1357, "Twilight ends", 708, 402},
};

// The read-only fields of the tide view: id, place, size, the form's text.
struct Field {
    int id;
    int x, y, w, h;
    // A pointer to a member, so the table needs no form; MakeTideControls joins it to m_Info.
    std::string CF::*value;
    bool lines;
};
const Field kFields[] = {
    {D::kHoverTimeId, 606, 336, 80, 22, &CF::m_HoverTime, false},
    {D::kHoverHeightId, 606, 362, 80, 22, &CF::m_HoverHeight, false},
    {D::kRateId, 606, 388, 80, 38, &CF::m_RateText, true},
    {D::kLevelId, 606, 452, 80, 22, &CF::m_LevelText, false},
    {D::kRangeId, 606, 498, 80, 22, &CF::m_Range, false},
    {D::kZoneId, 606, 524, 36, 22, &CF::m_Zone, false},
    {D::kBeginTwilightId, 826, 320, 60, 22, &CF::m_BeginTwilight, false},
    {D::kSunriseId, 826, 346, 60, 22, &CF::m_Sunrise, false},
    {D::kSunsetId, 826, 372, 60, 22, &CF::m_Sunset, false},
    {D::kEndTwilightId, 826, 398, 60, 22, &CF::m_EndTwilight, false},
    {D::kExtremesId, 548, 572, 176, 66, &CF::m_Extremes, true},
    {D::kNowLineId, kGraphLeft, 578, kGraphWidth, 24, &CF::m_NowLine, false},
};

// The tide view's controls, shown and hidden as one group (button 1125 is
// the form's to show).
const std::vector<int> kTideGroup = {CF::kTideGroupId,
                                     D::kPointerGroupId,
                                     D::kLevelGroupId,
                                     D::kTimeLabelId,
                                     D::kTideLabelId,
                                     D::kHeightLabelId,
                                     D::kRangeLabelId,
                                     D::kZoneLabelId,
                                     D::kHoursLabelId,
                                     D::kFitId,
                                     D::kHoverHeightId,
                                     D::kHoverTimeId,
                                     D::kTrendId,
                                     D::kRateId,
                                     D::kRangeId,
                                     D::kLevelId,
                                     CF::kPreviousId,
                                     CF::kNextId,
                                     D::kBeginTwilightId,
                                     D::kSunriseId,
                                     D::kSunsetId,
                                     D::kEndTwilightId,
                                     D::kDayListId,
                                     D::kMonthListId,
                                     D::kYearListId,
                                     D::kTodayId,
                                     D::kZoneId,
                                     D::kDstId,
                                     D::kNowLineId,
                                     D::kExtremesId,
                                     1196,
                                     1197,
                                     1356,
                                     1357,
                                     CF::kCalendarId,
                                     CF::kGraphFrameId};
// What the stream view shows of it.
const std::vector<int> kStreamPointer = {D::kPointerGroupId, D::kTimeLabelId, D::kHoverTimeId,
                                         D::kHoverHeightId,  D::kRateId,      D::kTrendId,
                                         D::kRangeId};

// A read-only text whose lines end in CR LF (as the form writes them), with
// the toolkit's line breaks.
FormTextValidator ShownLines(const std::string* text) {
    // The lambda keeps the pointer and reads the string at each transfer, so the string must
    // outlive the control.
    return FormTextValidator([text] {
        std::string lines;
        lines.reserve(text->size());
        // Only CR is dropped: "a\r\nb" becomes "a\nb".
        for (char c : *text)
            if (c != '\r') lines += c;
        return lines;
    });
}

// A check box on a flag of the form. Its clicks tell the form (which acts
// on them); the box only shows the flag.
FormCheckValidator ShownFlag(const bool* flag) {
    return FormCheckValidator([flag] { return *flag; });
}

// The plain new here and for the other controls leaks nothing, as a wxWidgets parent deletes its
// child windows.
wxButton* Button(wxWindow* parent, int id, const char* text, int x, int y, int w, int h = 26) {
    return new wxButton(parent, id, text, wxPoint(x, y), wxSize(w, h));
}

// The order gives the index in the list: icon 402 is image 0 and icon 301 is image 1. The caller
// takes over the list.
wxImageList* TreeImages() {
    // The icons must be in the table before IconBitmap asks for them.
    AddChartObjectIcons();
    auto* images = new wxImageList(16, 16, true, 10);
    for (int icon : {402, 301}) {
        wxBitmap b = IconBitmap(icon);
        // An icon without a usable bitmap still takes a place in the list, so that the index of
        // the one after it does not shift.
        images->Add(b.IsOk() ? wxBitmap(b.ConvertToImage().Scale(16, 16, wxIMAGE_QUALITY_HIGH))
                             : wxBitmap(16, 16));
    }
    return images;
}

}  // namespace

CDlgCartoInfo::CDlgCartoInfo(wxWindow* parent, CDlgCartoInfoForm& form)
    : CDlgBase(parent, form, "Cartographic Info"), m_Info(form) {}

void CDlgCartoInfo::CreateControls() {
    SetClientSize(kClientWidth, kFullHeight);
    new wxStaticText(this, kObjectsFoundId, "Objects Found:", wxPoint(8, 6));
    m_TreeCtrl = new wxTreeCtrl(
        this, CF::kTreeId, wxPoint(8, 24), wxSize(270, 236),
        wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxTR_SINGLE | wxBORDER_SUNKEN);
    // AssignImageList, unlike SetImageList, makes the tree control the owner, which deletes the
    // list with itself.
    m_TreeCtrl->AssignImageList(TreeImages());
    auto* caption =
        new wxStaticText(this, CF::kDetailCaptionId, "Detailed Information:", wxPoint(286, 6),
                         wxSize(600, -1), wxST_NO_AUTORESIZE);
    caption->SetValidator(TextValidator(&m_Info.m_DetailCaption, true));
    auto* text = new wxTextCtrl(this, CF::kDetailTextId, wxEmptyString, wxPoint(286, 24),
                                wxSize(660, 236), wxTE_MULTILINE | wxTE_READONLY | wxVSCROLL);
    text->SetValidator(ShownLines(&m_Info.m_DetailText));
    // Takes the same rectangle as the detail text, 660 x 236 at (286, 24). RefreshControls shows
    // each by its own flag of the form.
    m_Picture = new RasterPanel(this, CF::kPictureFrameId, wxPoint(286, 24), wxSize(660, 236),
                                wxBORDER_SIMPLE);
    m_Picture->m_Background = kPictureGround;
    m_Picture->m_Draw = [this](kvo::raster::DC& dc) {
        // Outside the picture mode, or with a negative index, there is no picture to ask the form
        // for.
        if (m_Info.m_Mode == CF::kModePictures && m_Info.m_PictureIndex >= 0)
            m_Info.DrawPicture(dc, m_Picture->GetClientSize().x);
    };
    (new wxStaticText(this, kImageInfoId, "Image Info", wxPoint(286, 266)))->Hide();
    Button(this, CF::kCloseId, "&Close", kClientWidth - 88, 266, 80, 28);
    MakeTideControls();

    // Covers the whole client area, so it must stay hidden until OnEnlarge sizes and raises it.
    m_Enlarged = new RasterPanel(this, wxID_ANY, wxPoint(0, 0), wxSize(kClientWidth, kFullHeight));
    m_Enlarged->m_Draw = [this](kvo::raster::DC& dc) {
        // The form is told to draw enlarged and gets the width of this panel, not that of the
        // small frame.
        m_Info.m_Enlarge = true;
        m_Info.DrawPicture(dc, m_Enlarged->GetClientSize().x);
    };
    m_Enlarged->Hide();
    // A click on the enlarged picture puts the dialog back.
    m_Enlarged->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) { m_Enlarged->Hide(); });

    // The tree is bound by itself, while the three bindings below are on the dialog.
    m_TreeCtrl->Bind(wxEVT_TREE_SEL_CHANGED, &CDlgCartoInfo::OnTreeSelection, this);
    // Command events climb from a control to its parent, so one handler on the dialog gets the
    // buttons, check boxes and lists and tells them apart by id.
    Bind(wxEVT_BUTTON, &CDlgCartoInfo::OnButton, this);
    Bind(wxEVT_CHECKBOX, &CDlgCartoInfo::OnButton, this);
    Bind(wxEVT_CHOICE, &CDlgCartoInfo::OnButton, this);
}

// Makes the controls of the tide view, some of which serve the stream view and the pictures as
// well. Which of them are seen is settled later by RefreshControls, and their contents come from
// BeforeRun.
void CDlgCartoInfo::MakeTideControls() {
    auto* group = new wxStaticBox(this, CF::kTideGroupId, "Tide Info", wxPoint(8, 302),
                                  wxSize(kClientWidth - 16, 334));
    // A group box takes no validator: its caption is set with the others.
    group->SetLabel(wxString::FromUTF8(m_Info.m_GroupCaption));
    new wxStaticBox(this, kPointerGroupId, "Pointer", wxPoint(548, 318), wxSize(146, 112));
    new wxStaticBox(this, kLevelGroupId, "Level", wxPoint(548, 434), wxSize(146, 52));
    for (const Label& l : kLabels) new wxStaticText(this, l.id, l.text, wxPoint(l.x, l.y));
    auto* trend = new wxStaticText(this, kTrendId, "Rate", wxPoint(556, 392));
    // Bound to a string of the dialog, not of the form, because RefreshControls puts "Rate" there
    // when the form has no trend.
    trend->SetValidator(TextValidator(&m_TrendShown, true));
    // "Height:" takes clicks: the level goes back to the bottom of the scale.
    FindWindow(kHeightLabelId)->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) {
        // The form draws its change on the panel's own DC; ShowChanges then brings it to the
        // screen, and the refresh shows the new level text.
        m_Info.OnHeight(m_Graph->DC());
        m_Graph->ShowChanges();
        RefreshControls();
    });
    for (const Field& f : kFields) {
        long style = wxTE_READONLY | (f.lines ? wxTE_MULTILINE | wxTE_NO_VSCROLL : 0);
        // The four extremes, one a line, never wrapped.
        if (f.id == kExtremesId) style = wxTE_READONLY | wxTE_MULTILINE | wxTE_DONTWRAP;
        auto* edit =
            new wxTextCtrl(this, f.id, wxEmptyString, wxPoint(f.x, f.y), wxSize(f.w, f.h), style);
        // Picks the field out of this form and passes its address, so the control follows later
        // changes at each transfer.
        edit->SetValidator(ShownLines(&(m_Info.*f.value)));
    }
    (new wxCheckBox(this, kFitId, "Fit", wxPoint(556, 552)))
        ->SetValidator(ShownFlag(&m_Info.m_Fit));
    (new wxCheckBox(this, kDstId, "DST", wxPoint(620, 552)))
        ->SetValidator(ShownFlag(&m_Info.m_DST));
    (new wxCheckBox(this, kTodayId, "Today", wxPoint(346, 610)))
        ->SetValidator(ShownFlag(&m_Info.m_Today));

    Button(this, CF::kPreviousId, "<<", 12, 606, 38);
    // The three lists stay empty until FillLists runs, as the years come from the started form.
    new wxChoice(this, kDayListId, wxPoint(52, 606), wxSize(58, -1));
    new wxChoice(this, kMonthListId, wxPoint(112, 606), wxSize(108, -1));
    new wxChoice(this, kYearListId, wxPoint(222, 606), wxSize(76, -1));
    Button(this, CF::kNextId, ">>", 300, 606, 38);
    auto* enlarge = Button(this, CF::kEnlargeId, "Enlarge", 430, 606, 108);
    // Hidden until the form sets m_ShowEnlarge; it is not part of kTideGroup.
    enlarge->Hide();

    m_Graph = new RasterPanel(this, CF::kGraphFrameId, wxPoint(kGraphLeft, kGraphTop),
                              wxSize(kGraphWidth, kGraphHeight), wxBORDER_SIMPLE);
    m_Graph->m_Background = kFrameGrey;
    m_Graph->m_Draw = [this](kvo::raster::DC& dc) { DrawGraphOn(dc); };
    // Mouse events do not climb to the parent, so the handler is bound on the panel, and its
    // positions are in the panel's own pixels.
    m_Graph->Bind(wxEVT_MOTION, &CDlgCartoInfo::OnGraphMouse, this);
    // The level slider stands along the graph's left edge, over the frame.
    m_Slider = new wxSlider(m_Graph, CF::kSliderId, 0, -100, 0, wxPoint(0, 0), wxDefaultSize,
                            wxSL_VERTICAL);
    // The slider runs from -100 at the top to 0 at the bottom. The thumb's dragging is bound as
    // well as the final change, so the level follows while the thumb moves.
    m_Slider->Bind(wxEVT_SCROLL_THUMBTRACK, &CDlgCartoInfo::OnSlider, this);
    m_Slider->Bind(wxEVT_SCROLL_CHANGED, &CDlgCartoInfo::OnSlider, this);
    m_Slider->Bind(wxEVT_SCROLL_LINEUP, &CDlgCartoInfo::OnSlider, this);
    m_Slider->Bind(wxEVT_SCROLL_LINEDOWN, &CDlgCartoInfo::OnSlider, this);
    m_Slider->Bind(wxEVT_SCROLL_PAGEUP, &CDlgCartoInfo::OnSlider, this);
    m_Slider->Bind(wxEVT_SCROLL_PAGEDOWN, &CDlgCartoInfo::OnSlider, this);

    // The calendar takes the placeholder's size (its own best size) and ends
    // 40 pixels left of the client's right edge and 55 above its bottom.
    (new wxStaticText(this, kPlaceholderId, "IDC_CALENDER_PLACEHOLDER", wxPoint(0, 0)))->Hide();
    m_Calendar = new wxCalendarCtrl(this, CF::kCalendarId, wxDefaultDateTime, wxDefaultPosition,
                                    wxDefaultSize, wxCAL_MONDAY_FIRST);
    // The best size depends on the platform and its font, so the place is worked out from it and
    // not fixed.
    const wxSize size = m_Calendar->GetBestSize();
    m_Calendar->SetSize(kClientWidth - 40 - size.x, kFullHeight - 55 - size.y, size.x, size.y);
    FindWindow(kPlaceholderId)->SetSize(m_Calendar->GetRect());
    m_Calendar->Bind(wxEVT_CALENDAR_SEL_CHANGED, &CDlgCartoInfo::OnCalendar, this);
}

// The order counts: the form gets the sizes and the redraw callback before its OnInitDialog, and
// the tree, lists and controls are filled from what that call leaves in the form.
void CDlgCartoInfo::BeforeRun() {
    m_Info.SetTideGraphGeometry(m_Graph->GetClientSize().x, m_Graph->GetClientSize().y,
                                m_Slider->GetSize().x);
    // Set before OnInitDialog, so a redraw asked for from there on finds a callback.
    m_Info.m_Redraw = [this] {
        DrawGraph();
        RefreshControls();
    };
    m_Info.OnInitDialog();
    if (!m_Info.m_Caption.empty()) SetTitle(wxString::FromUTF8(m_Info.m_Caption));
    FillTree();
    FillLists();
    RefreshControls();
    DrawGraph();
    m_Picture->Redraw();
    // Drawing may change fields of the form that the first refresh has already copied, so they are
    // copied again.
    RefreshControls();
}

void CDlgCartoInfo::FillTree() {
    // SelectItem raises the same event as a click. The flag makes OnTreeSelection ignore it;
    // BeforeRun does the refresh and drawing itself.
    m_Filling = true;
    // Position i in m_TreeItems is the control's item for entry i of the form's tree.
    // OnTreeSelection depends on this to get from an item back to the index.
    m_TreeItems = FillTreeControl(*m_TreeCtrl, m_Info.m_Tree);
    m_TreeCtrl->ExpandAll();
    if (m_Info.m_InitialSelection >= 0)
        m_TreeCtrl->SelectItem(m_TreeItems[static_cast<size_t>(m_Info.m_InitialSelection)]);
    m_Filling = false;
}

void CDlgCartoInfo::FillLists() {
    auto fill = [this](int id, const std::vector<std::string>& entries) {
        auto* list = static_cast<wxChoice*>(FindWindow(id));
        // Emptied first, so that filling again does not double the entries.
        list->Clear();
        for (const std::string& e : entries) list->Append(wxString::FromUTF8(e));
    };
    fill(kDayListId, CF::DayEntries());
    fill(kMonthListId, CF::MonthEntries());
    fill(kYearListId, m_Info.YearEntries());
}

// Selects the first entry that begins with the text. An empty text, or one no entry begins with,
// leaves the selection alone. An entry that is also the beginning of another must therefore come
// before it in the list.
void CDlgCartoInfo::SelectListText(int id, const std::string& text) {
    auto* list = static_cast<wxChoice*>(FindWindow(id));
    const wxString want = wxString::FromUTF8(text);
    // The month list finds its entry by the start of its name ("Jan").
    for (unsigned i = 0; i < list->GetCount(); ++i)
        if (!want.empty() && list->GetString(i).StartsWith(want)) {
            // SetSelection sends no choice event, so this does not come back through OnButton.
            list->SetSelection(static_cast<int>(i));
            return;
        }
}

// An id that has no window is passed over.
void CDlgCartoInfo::ShowIds(const std::vector<int>& ids, bool show) {
    for (int id : ids)
        if (wxWindow* w = FindWindow(id)) w->Show(show);
}

// Copies the form's state into the window, and may be called as often as needed. Later steps
// overrule earlier ones: the tide group is shown or hidden as a whole first, then its shared
// members are set by their own flags.
void CDlgCartoInfo::RefreshControls() {
    const CF& f = m_Info;
    ShowIds(kTideGroup, f.m_ShowTideControls);
    m_Slider->Show(f.m_Mode == CF::kModeTide);
    // The arrows belong to the tide group too, so this must follow the call for the group or it
    // would be undone.
    ShowIds({CF::kPreviousId, CF::kNextId}, f.m_ShowArrows);
    // Only ever shows. Hiding is left to the group call above, since these ids are all in
    // kTideGroup as well.
    if (f.m_ShowStreamPointer) ShowIds(kStreamPointer, true);
    m_Graph->Show(f.m_ShowGraphFrame);
    m_Picture->Show(f.m_ShowPictureFrame);
    FindWindow(CF::kDetailTextId)->Show(f.m_ShowDetailText);
    auto* enlarge = FindWindow(CF::kEnlargeId);
    if (!f.m_EnlargeText.empty()) enlarge->SetLabel(wxString::FromUTF8(f.m_EnlargeText));
    enlarge->Show(f.m_ShowEnlarge);
    // Must be set before TransferDataToWindow, when the validator reads it.
    m_TrendShown = f.m_Trend.empty() ? "Rate" : f.m_Trend;
    // The problem of a refused prediction stands in the "Now" line.
    if (!f.m_PredictionProblem.empty() && f.m_Mode == CF::kModeTide)
        m_Info.m_NowLine = f.m_PredictionProblem;
    FindWindow(CF::kTideGroupId)->SetLabel(wxString::FromUTF8(f.m_GroupCaption));
    // Carries the validators' texts and flags over. The lists and the calendar have no validator
    // and are set by hand below.
    TransferDataToWindow();
    SelectListText(kDayListId, f.m_Day);
    SelectListText(kMonthListId, f.m_Month);
    SelectListText(kYearListId, f.m_Year);
    // wxDateTime counts months from 0, so the form's 3 for March is passed as 2. Noon is an hour
    // that clock changes at midnight do not remove.
    const wxDateTime day(f.m_CalendarDate.day,
                         static_cast<wxDateTime::Month>(f.m_CalendarDate.month - 1),
                         f.m_CalendarDate.year, 12);
    // A month below 1 or an impossible day leaves the calendar on its old date.
    if (f.m_CalendarDate.month >= 1 && day.IsValid()) m_Calendar->SetDate(day);
    const int height = f.m_FullForm ? kFullHeight : kCompactHeight;
    // This runs on every mouse move over the tide graph, so the window is resized only when the
    // height really differs.
    if (GetClientSize().y != height) SetClientSize(kClientWidth, height);
}

// The graph panel's draw callback. It draws for the tide and stream modes and does nothing in
// another mode.
void CDlgCartoInfo::DrawGraphOn(kvo::raster::DC& dc) {
    if (m_Info.m_Mode == CF::kModeTide) {
        m_Info.DrawTideGraph(dc);
        // Comes after the drawing, so the slider is placed by the form's slider fields as they
        // stand then.
        PlaceSlider();
        if (!m_Info.m_PredictionProblem.empty()) {
            // No curve is made up: the frame says why there is none.
            const wxSize size = m_Graph->GetClientSize();
            // Covers whatever was drawn, except for a rim one pixel wide.
            dc.FillSolidRect({1, 1, size.x - 1, size.y - 1}, kFrameGrey);
            dc.SetBkMode(kvo::raster::TRANSPARENT);
            dc.SetTextColor(kvo::raster::Rgb(160, 0, 0));
            kvo::raster::LRect box{0, 0, size.x, size.y};
            dc.DrawText(
                m_Info.m_PredictionProblem, &box,
                kvo::raster::DT_CENTER | kvo::raster::DT_VCENTER | kvo::raster::DT_SINGLELINE);
        }
    } else if (m_Info.m_Mode == CF::kModeStream) {
        const wxSize size = m_Graph->GetClientSize();
        // Cleared in full first, so nothing of an earlier drawing shows through beside the stream
        // graph.
        dc.FillSolidRect({0, 0, size.x, size.y}, kFrameGrey);
        m_Info.DrawStreamGraph(dc);
    }
}

void CDlgCartoInfo::DrawGraph() {
    if (m_Info.m_Mode != CF::kModeTide && m_Info.m_Mode != CF::kModeStream) return;
    m_Graph->DrawNow();
}

void CDlgCartoInfo::PlaceSlider() {
    // The height is at least 20 pixels: a form height of 12, or of 0, still gives a slider that
    // can be seen.
    m_Slider->SetSize(0, m_Info.m_SliderTop, m_Slider->GetSize().x,
                      std::max(m_Info.m_SliderHeight, 20));
    m_Slider->SetValue(m_Info.m_SliderPos);
}

void CDlgCartoInfo::OnTreeSelection(wxTreeEvent& event) {
    if (m_Filling) return;
    // The place in m_TreeItems is the index the form knows the object by; an item not found there
    // is passed as -1.
    const auto it = std::find(m_TreeItems.begin(), m_TreeItems.end(), event.GetItem());
    m_Info.OnSelChangedTree(it == m_TreeItems.end() ? -1
                                                    : static_cast<int>(it - m_TreeItems.begin()));
    // The enlarged picture belongs to the object left behind and would cover the new one.
    m_Enlarged->Hide();
    // Before the drawing this shows the right frames for the new object; the call at the end takes
    // over texts that the drawing may have changed.
    RefreshControls();
    DrawGraph();
    m_Picture->Redraw();
    RefreshControls();
}

void CDlgCartoInfo::OnGraphMouse(wxMouseEvent& event) {
    const wxPoint p = event.GetPosition();
    if (m_Info.m_Mode == CF::kModeTide) {
        m_Info.OnMouseMoveTide(p.x, p.y, m_Graph->DC());
        m_Graph->ShowChanges();
        RefreshControls();
    } else if (m_Info.m_Mode == CF::kModeStream) {
        const bool over = m_Info.OnMouseMoveStream(p.x, p.y);
        // wxNullCursor gives the panel its usual cursor back once the pointer leaves the part the
        // form answers for.
        m_Graph->SetCursor(over ? wxCursor(wxCURSOR_CROSS) : wxNullCursor);
        // Off that part the last texts stay as they are.
        if (over) RefreshControls();
    }
    // Lets the panel's own mouse handling go on.
    event.Skip();
}

void CDlgCartoInfo::OnSlider(wxScrollEvent& event) {
    // The position goes to the form as it is, from -100 to 0.
    m_Info.OnVScroll(event.GetPosition(), m_Graph->DC());
    m_Graph->ShowChanges();
    RefreshControls();
}

void CDlgCartoInfo::OnCalendar(wxCalendarEvent& event) {
    const wxDateTime d = event.GetDate();
    if (!d.IsValid()) return;
    // The way back from wxDateTime's months: its 0 for January becomes 1.
    m_Info.OnSelChangeCalendar(d.GetYear(), static_cast<int>(d.GetMonth()) + 1, d.GetDay());
    RefreshControls();
}

// The form decides what the button does. Only if it is then in the picture mode with m_Enlarge set
// does the large panel open.
void CDlgCartoInfo::OnEnlarge() {
    m_Info.OnEnlarge();
    if (m_Info.m_Mode == CF::kModePictures && m_Info.m_Enlarge) {
        // The window may be at its compact height, so the panel takes the present client size and
        // not the one it was made with.
        m_Enlarged->SetSize(GetClientSize());
        m_Enlarged->Show();
        m_Enlarged->Raise();
        m_Enlarged->DrawNow();
    }
}

void CDlgCartoInfo::OnButton(wxCommandEvent& event) {
    // For a list this is the chosen entry; only the three list cases use it.
    const wxString chosen = event.GetString();
    switch (event.GetId()) {
        case CF::kCloseId:
            // Returns at once, since a dialog that is ending needs no refresh.
            EndWith(kvo::view::kResultOk);
            return;
        case CF::kEnlargeId:
            OnEnlarge();
            break;
        case CF::kNextId:
            m_Info.OnNext();
            // The arrows also step through pictures, so the picture frame is drawn again.
            m_Picture->Redraw();
            break;
        case CF::kPreviousId:
            m_Info.OnPrevious();
            m_Picture->Redraw();
            break;
        case kTodayId:
            // The new state of the box is only passed on; the refresh below then sets the box from
            // the form's flag.
            m_Info.OnToday(event.IsChecked());
            break;
        case kDstId:
            m_Info.OnDST(event.IsChecked());
            break;
        case kFitId:
            m_Info.OnFit(event.IsChecked());
            break;
        case kDayListId:
            m_Info.OnSelChangeDay(chosen.utf8_string());
            break;
        case kMonthListId:
            m_Info.OnSelChangeMonth(chosen.utf8_string());
            break;
        case kYearListId:
            m_Info.OnSelChangeYear(chosen.utf8_string());
            break;
        default:
            // An id not known here goes on to the default handling, without a refresh.
            event.Skip();
            return;
    }
    // Runs after each handled control except Close, so the window shows the form's answer even
    // where it differs from what was clicked.
    RefreshControls();
}
