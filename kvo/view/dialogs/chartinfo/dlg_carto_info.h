#pragma once
// The "Cartographic Info" dialog (template 130): the chart objects found at
// a place as a tree, and for the selected one its attribute text, its
// pictures, a tide station's day (graph, high and low waters, sun times,
// dates) or a stream station's day as a rose. Everything it shows and
// decides is CDlgCartoInfoForm's; the graphs are drawn by the form on our
// raster and copied into the graph frame.

#include <wx/calctrl.h>
#include <wx/choice.h>
#include <wx/slider.h>
#include <wx/treectrl.h>

#include <vector>

#include "kvo/view/dialogs/chartinfo/carto_info_form.h"
#include "kvo/view/dialogs/dlg_base.h"
#include "kvo/view/dialogs/dlg_raster.h"

class CDlgCartoInfo : public CDlgBase {
  public:
    // Controls of the tide view besides those the form names.
    enum : int {
        kObjectsFoundId = 1256,
        kImageInfoId = 1003,
        kPlaceholderId = 1364,
        kPointerGroupId = 1241,
        kLevelGroupId = 1242,
        kTimeLabelId = 1243,
        kTideLabelId = 1244,
        kHeightLabelId = 1245,
        kRangeLabelId = 1365,
        kZoneLabelId = 1246,
        kHoursLabelId = 1372,
        kFitId = 1102,
        kHoverHeightId = 1097,
        kHoverTimeId = 1098,
        kTrendId = 1371,
        kRateId = 1099,
        kRangeId = 1119,
        kLevelId = 1118,
        kBeginTwilightId = 1094,
        kSunriseId = 1138,
        kSunsetId = 1139,
        kEndTwilightId = 1101,
        kDayListId = 1132,
        kMonthListId = 1133,
        kYearListId = 1134,
        kTodayId = 1145,
        kZoneId = 1142,
        kDstId = 1146,
        kNowLineId = 1105,
        kExtremesId = 1368,
    };

    CDlgCartoInfo(wxWindow* parent, CDlgCartoInfoForm& form);

    CDlgCartoInfoForm& Info() { return m_Info; }
    RasterPanel* GraphFrame() const { return m_Graph; }
    RasterPanel* PictureFrame() const { return m_Picture; }
    // The client height of the full form (graphs, calendar) and of the compact one.
    static constexpr int kFullHeight = 652;
    static constexpr int kCompactHeight = 302;

  protected:
    void CreateControls() override;
    void BeforeRun() override;

  private:
    void MakeTideControls();
    void FillTree();
    void FillLists();
    // The form's values and show/hide flags into the controls.
    void RefreshControls();
    void SelectListText(int id, const std::string& text);
    void ShowIds(const std::vector<int>& ids, bool show);
    // The graph of the mode (tide or stream) drawn into the graph frame now.
    void DrawGraph();
    void DrawGraphOn(kvo::raster::DC& dc);
    void PlaceSlider();
    void OnTreeSelection(wxTreeEvent& event);
    void OnGraphMouse(wxMouseEvent& event);
    void OnSlider(wxScrollEvent& event);
    void OnCalendar(wxCalendarEvent& event);
    void OnButton(wxCommandEvent& event);
    void OnEnlarge();

    CDlgCartoInfoForm& m_Info;
    wxTreeCtrl* m_TreeCtrl = nullptr;
    std::vector<wxTreeItemId> m_TreeItems;  // by the form's tree item
    bool m_Filling = false;                 // the tree is being filled: no selection events
    RasterPanel* m_Graph = nullptr;
    RasterPanel* m_Picture = nullptr;
    RasterPanel* m_Enlarged = nullptr;  // the picture over the whole dialog
    wxSlider* m_Slider = nullptr;
    wxCalendarCtrl* m_Calendar = nullptr;
    std::string m_TrendShown = "Rate";
};
