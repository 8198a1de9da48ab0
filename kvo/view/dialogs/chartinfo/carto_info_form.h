#pragma once
// The Cartographic Info dialog (template 130) without its window: the tree
// of the chart objects found at a place, the selected object's attribute
// text or pictures, a tide station's day of heights with its high and low
// waters and sun times, a stream station's day as a rose, and the two table
// files. The window shows what this holds, forwards its events and hands in
// the device contexts of its graph frame; every drawing goes to our raster.
//
// Heights are centimetres (metres where a name says so), times of day hours
// after the local midnight, time values seconds since 1970 UTC.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "chartlib/ovlib.h"
#include "kvo/view/dialogs/chartinfo/text_tree.h"
#include "kvo/view/dialogs/dialog_form.h"
#include "platform/raster/dc.h"

// The chart position last inspected with a right click (0, 0 before any):
// the default place of the sun times and of the tables' "Location" line.
extern double g_InfoPointLat;
extern double g_InfoPointLon;

class CDlgCartoInfoForm : public DialogForm {
  public:
    // Controls the form speaks of (template 130).
    enum : int {
        kTreeId = 1130,
        kDetailTextId = 1092,
        kDetailCaptionId = 1367,
        kPictureFrameId = 1001,
        kEnlargeId = 1125,
        kNextId = 1369,
        kPreviousId = 1370,
        kTideGroupId = 1360,
        kGraphFrameId = 1103,
        kSliderId = 1137,
        kCalendarId = 1002,
        kCloseId = 1211,
    };
    // Modes of the detail area.
    enum : int { kModeText = 0, kModePictures = 2, kModeTide = 242, kModeStream = 297 };
    static constexpr int kObjectLimit = 100;
    static constexpr int kPictureLimit = 12;
    static constexpr double kStep = 0.167;  // hours between tide samples
    static constexpr int kStreamStepSeconds = 600;

    CDlgCartoInfoForm();
    std::string Name() const override { return "Cartographic Info"; }

    // ---- Set by the opener before the dialog starts ------------------------
    std::string m_Title;  // "Cartographic Objects at Cursor" until replaced
    uint16_t m_ObjectCount = 0;
    const ovNearObject* m_Objects = nullptr;  // the opener's, m_ObjectCount of them
    // Where the sun times and the tables' "Location" refer to: the right
    // click's place by default; an opener with a found object gives its place.
    double m_InfoLat, m_InfoLon;
    // Now (UTC); tests fix it.
    std::function<int64_t()> m_Now;

    // ---- Start and selection --------------------------------------------
    // Builds the tree, sets the date to today, clears the station; selects
    // the entry the search flagged (running OnSelChangedTree).
    void OnInitDialog();
    void OnSelChangedTree(int treeItem);
    // The tide view's controls as one group (button 1125 always hidden by it).
    void ShowTideControls(bool show);
    TextTree m_Tree;
    std::vector<int> m_Items;  // tree item of each entry that could be expanded
    int m_InitialSelection = -1;
    std::string m_Caption;

    int m_Mode = kModeText;
    ovNearObject m_Selected{};
    std::string m_DetailText;
    std::string m_DetailCaption;  // static 1367
    std::string m_GroupCaption;   // group box 1360
    std::string m_EnlargeText;    // button 1125
    // What the window shows of the detail area.
    bool m_ShowTideControls = false, m_ShowPictureFrame = false, m_ShowDetailText = true;
    bool m_ShowArrows = false, m_ShowEnlarge = false, m_ShowGraphFrame = false;
    bool m_ShowStreamPointer = false;
    bool m_FullForm = false;  // false: the compact form (tree and text)

    // Button 1125: a table file in tide and stream mode, the enlarged picture
    // in picture mode. ">>" and "<<": the next day (tide, stream) or picture.
    void OnEnlarge();
    void OnNext();
    void OnPrevious();

    // ---- Tide view --------------------------------------------------------
    // The selected station (key and identifier of its entry; -1: none).
    int m_StationKey = -1;
    int64_t m_StationId = -1;
    std::string m_StationName;
    std::string m_ZoneText;  // the station's time-zone attribute

    ovDate m_PredictionDate{};
    ovAstroTime m_AstroTimes[4];  // twilight begins, sunrise, sunset, twilight ends
    uint16_t m_SampleCount;       // 144
    std::vector<float> m_Heights;
    std::string m_PredictionProblem;  // why there is no curve ("" when there is)

    float m_DuzHeight = -10000, m_MinHeight = 10000, m_DuzTime = 0, m_MinTime = 0;
    float m_High1 = 0, m_High2 = 0, m_Low1 = 0, m_Low2 = 0;
    float m_High1Time = 0, m_High2Time = 0, m_Low1Time = 0, m_Low2Time = 0;
    // A slot is used even when its height is exactly 0.0 cm.
    bool m_High1Used = false, m_High2Used = false, m_Low1Used = false, m_Low2Used = false;
    // The day's highest high water and lowest low water, of the slots in
    // use; a day without one (a tide's day is longer than the calendar's)
    // takes its highest or lowest sample.
    float DayHighest() const;
    float DayLowest() const;
    float m_HeightNow = 0;  // metres
    bool m_HoverMarkerShown = false;

    // Fields of the tide controls.
    std::string m_Day, m_Month, m_Year;
    bool m_Today = true, m_DST = false, m_Fit = true;
    std::string m_Zone, m_LevelText;
    std::string m_BeginTwilight, m_Sunrise, m_Sunset, m_EndTwilight;
    std::string m_Extremes, m_Range, m_HoverTime, m_HoverHeight, m_RateText, m_Trend;
    std::string m_NowLine;  // edit 1105

    // The lists' entries: days, long month names, and the years around now.
    static std::vector<std::string> DayEntries();
    static std::vector<std::string> MonthEntries();
    std::vector<std::string> YearEntries() const;

    // Heights and sun times of m_PredictionDate; the number of samples, or
    // 0xFFFF when the library refuses (no station, no constants, a year the
    // harmonics file does not cover, too many values), with m_PredictionProblem.
    uint16_t PredictTideDay(uint16_t limit);
    // Extremes and the scale of the day in m_Heights (a part of the graph).
    void ScanTideDay();
    float RateOfRise(float hours) const;  // centimetres per hour
    int ExtremeAt(int k) const;           // 1 high, -1 low, 0 neither
    // D: 1 when "DST" is ticked and the computer's zone has daylight saving.
    int DaylightShown() const;
    void UpdateTideTexts();
    static int ClampDay(int day, int month, int year);
    void SetDateToday();

    // Graph geometry: the graph frame's client size and the slider thumb's
    // right edge; the plot's margins are settled here (once, at the start).
    void SetTideGraphGeometry(int frameWidth, int frameHeight, int thumbRight);
    struct Plot {
        int left, top, right, bottom;
        int Width() const { return right - left; }
        int Height() const { return bottom - top; }
    };
    Plot PlotRect() const;
    // The graph's scale, centimetres (kept for the whole program).
    static float ScaleTop() { return s_ScaleTop; }
    static float ScaleBottom() { return s_ScaleBottom; }
    int m_FrameWidth = 0, m_FrameHeight = 0, m_ThumbRight = 0;
    int m_MarginLeft = 0, m_MarginRight = 5, m_MarginTop = 8, m_MarginBottom = 24;
    // The slider beside the graph: its place in the frame's coordinates, its
    // position (-100 top of the scale .. 0 bottom).
    int m_SliderTop = 0, m_SliderHeight = 0, m_SliderPos = 0;

    // The whole tide view into the graph frame's dc: prediction, extremes,
    // scale, background, grid, curve, texts. Nothing outside tide mode.
    void DrawTideGraph(kvo::raster::DC& dc);
    void DrawTideBackground(kvo::raster::DC& dc);
    void DrawTideGrid(kvo::raster::DC& dc);
    void DrawTideCurve(kvo::raster::DC& dc);
    // The slider moved: the level line follows (in XOR) in the frame's dc.
    void OnVScroll(int position, kvo::raster::DC& dc);
    // "Height:" clicked: the level back to 0 and the graph drawn again.
    void OnHeight(kvo::raster::DC& dc);
    // The mouse over the graph frame (its client coordinates).
    void OnMouseMoveTide(int x, int y, kvo::raster::DC& dc);

    // Date changes (each redraws through `redraw`, which the window sets to
    // draw the graph into its frame).
    std::function<void()> m_Redraw;
    void OnSelChangeDay(const std::string& day);
    void OnSelChangeMonth(const std::string& month);
    void OnSelChangeYear(const std::string& year);
    void OnToday(bool ticked);
    void OnDST(bool ticked);
    void OnFit(bool ticked);
    // The calendar's selected day: true when anything changed.
    bool OnSelChangeCalendar(int year, int month, int day);
    // What the calendar should show (after the lists or the arrows moved the date).
    ovDate m_CalendarDate{};

    // The tide table's text, and writing a table file under the data root
    // and opening it (tide or stream mode; nothing in other modes).
    std::string BuildTideTable(const std::string& name);
    void WriteTableFile(const std::string& name);

    // ---- Stream view ------------------------------------------------------
    struct StreamSample {
        kvo::raster::LRect hit;  // in the graph frame's client coordinates
        float direction = 0;     // degrees true, toward which it sets
        float rate = 0;          // knots
        std::string name;        // the first sample's: the view's title
    };
    int m_StreamCount = 144;
    std::vector<StreamSample> m_Streams;
    int m_StreamDayOffset = 0;
    void PredictStreamDay(int64_t start);
    void DrawStreamGraph(kvo::raster::DC& dc);
    // Knots at the rose's rim for the day's largest rate.
    static double StreamScaleFor(double largest, bool fit);
    kvo::raster::LRect GetRoseRect() const;
    double GetRoseScale() const;  // pixels per knot
    void DrawStreamRose(kvo::raster::DC& dc);
    void DrawStreamTrace(kvo::raster::DC& dc);
    // The sample under the mouse (frame coordinates) fills the hover fields;
    // true then (the window shows the cross cursor).
    bool OnMouseMoveStream(int x, int y);
    std::string BuildStreamTable(const std::string& name);

    // ---- Pictures ---------------------------------------------------------
    int m_PictureIndex = -1, m_PictureCount = 0;
    std::vector<ovMediaElement> m_Pictures;
    bool m_Enlarge = false;
    void LoadPictures(const ovNearObject& entry);
    // The current picture as a raster (empty when it cannot be read), and
    // drawn stretched to a width at the dc's top-left corner.
    kvo::raster::Raster PictureRaster() const;
    void DrawPicture(kvo::raster::DC& dc, int width);

  private:
    std::vector<int> m_ItemEntry;  // the entry index of each of m_Items
    void ExpandObjectDetails(const ovNearObject& entry, ovExpandedObject* expanded,
                             std::string* text);
    void SelectTideStation(const ovNearObject& entry);
    void SetDate(int year, int month, int day);
    void DateChanged();
    void ScaleTideGraph();
    void DrawLevelBand(kvo::raster::DC& dc, int row);
    void DrawHoverMarker(kvo::raster::DC& dc, int x, int sample);
    int64_t Now() const;
    int64_t LocalNow() const;  // the computer's local wall time now
    int64_t DateMidnight() const;
    std::string DateText() const;
    bool IsToday(int year, int month, int day) const;

    // Process-wide, shared by every opening.
    static float s_ScaleTop, s_ScaleBottom;
    static float s_LevelHeight;
    static int s_LastLevelRow;
    static int64_t s_LastCalendarDay;
    int m_LastHoverX = -1, m_LastHoverY = -1;
    int m_MarkerX = -1, m_MarkerY = -1;
    bool m_MarginsSettled = false;
    double m_StreamScale = 5;
};
