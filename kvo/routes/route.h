#pragma once
// A route: an ordered list of turn marks with its display, arrival and
// planning settings, stored one route per ".rte" text file in "Routes".
// Times are seconds since 1970 UTC (0 = none), distances nautical miles,
// speeds knots, cross-track and arrival distances metres, colours 0x00BBGGRR.

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>

namespace kvo::routes {
class TextLines;
}
namespace kvo::raster {
class DC;
}

class CTurnMark {
  public:
    CTurnMark() = default;
    virtual ~CTurnMark() = default;
    CTurnMark(const CTurnMark&) = default;
    CTurnMark& operator=(const CTurnMark&) = default;

    // Position, the name when not empty, and every other field back to its
    // default.
    void Set(double latitude, double longitude, std::string name);

    int64_t m_PassedTime = 0;  // when the ship passed the mark; 0 = not passed
    std::string m_Name;
    int m_Flag = 1;  // 1 for marks made by hand, read or received; 0 for great-circle marks
    int m_Flag2 = 1;
    double m_Lat = 0.0;
    double m_Lon = 0.0;
    int m_State = 0;               // 0 normal, 4 selected (2, 5, 6 are drawing states)
    double m_LegSpeed = 0.0;       // knots for the leg that ends here; 0 = the route's
    uint32_t m_Colour = 16711680;  // blue
    int m_GreatCircle = 0;         // intermediate mark of a great-circle leg
    float m_DuzXteStbd = 200.0f;   // metres
    float m_DuzXtePort = 200.0f;   // metres
};

// The question asked when a route that was followed before is started
// again: true to continue it, false to start it afresh.
using RouteContinueQuestion =
    std::function<bool(const std::string& text, const std::string& caption)>;

class CRoute {
  public:
    using MarkList = std::list<std::unique_ptr<CTurnMark>>;

    CRoute() = default;
    virtual ~CRoute();
    CRoute(const CRoute&) = delete;
    CRoute& operator=(const CRoute&) = delete;

    // Marks and the walk (one cursor shared by every walk).
    CTurnMark* AddTurnMark(double latitude, double longitude, const std::string& name);
    CTurnMark* GetFirstTurnMark();
    CTurnMark* GetLastTurnMark();
    CTurnMark* GetNextTurnMark();
    CTurnMark* GetPrevTurnMark();
    CTurnMark* GetTurnMarkAt(int index, int setNeighbours);
    CTurnMark* GetSelectedTurnMark();
    CTurnMark* ClearSelection();
    void DeleteAllTurnMarks();
    void ClearPassedTimes();
    int GetTurnMarkCount() const { return static_cast<int>(m_TurnMarks.size()); }
    const MarkList& TurnMarks() const { return m_TurnMarks; }

    // Files and texts (route_file.cpp).
    int SanitizeName();
    // Writes the route as a version 4 file; false (and a Messages panel line)
    // when it could not be written. The old file is left as it was then.
    // With an empty path (the autosave and the save at close) a route whose
    // file already holds exactly its text is not written or archived again.
    bool SaveToFile(const std::string& path);
    // The file an empty-path save writes: beside the route's file (or in
    // "Routes") under its name; empty when there is no data folder or the
    // name gives no file name.
    std::string AutosaveTarget() const;
    // Appends the file's marks; the number of marks read, -1 when the file
    // cannot be opened.
    int GetFromFile(const std::string& path);
    std::string ToText(const std::string& version);
    std::string TurnMarkToText(const std::string& version);
    static int SkipFileHeader(const std::string& tag, kvo::routes::TextLines& file);

    // Computations (route_compute.cpp, route_reshape.cpp).
    CTurnMark* FindNextTurnMark();
    CTurnMark* FindReachedTurnMark(int radius, double latitude, double longitude, float cog,
                                   int* abeam);
    double GetTotalDistance(double* covered, double latitude, double longitude);
    float GetRequiredSpeed(int64_t departure, int64_t arrival);
    int64_t GetEstimatedArrival(float speed, int64_t departure);
    int64_t GetEstimatedDuration(float speed);
    std::string GetNextTurnText(int kind, int style);
    void Activate(const RouteContinueQuestion& askContinue);
    void UnpassLastTurnMark();
    CTurnMark* InsertTurnMark();
    CTurnMark* DeleteSelectedTurnMark();
    void Reverse();
    int MakeGreatCircleLeg(int unused = 0);
    void RemoveGreatCircleMarks();
    void GetFromNMEA();
    int GetBounds(double* west, double* east, double* north, double* south);

    // Drawing and picking on the chart view (route_draw.cpp). Pixels are the
    // view's (y down); highlight 0 draws in the route's own colours.
    void Draw(kvo::raster::DC& dc, uint32_t highlight, bool printing = false);
    void DrawLeg(kvo::raster::DC& dc, double start_lat, double start_lon, double end_lat,
                 double end_lon, const std::string& label, uint32_t colour, int width, int penStyle,
                 int state, int currentLeg, const CTurnMark* start = nullptr,
                 const CTurnMark* end = nullptr, bool printing = false);
    static bool IsValidPosition(double latitude, double longitude);
    // The first mark within `tolerance` pixels of (x, y) in both directions
    // becomes the only selected mark (a click sound; the confirmation beep
    // when it already was selected); null when none is that near.
    CTurnMark* SelectTurnMarkAt(int x, int y, int tolerance);

    CTurnMark* m_pCurrentMark = nullptr;  // not owned
    CTurnMark* m_pNextMark = nullptr;
    CTurnMark* m_pPrevMark = nullptr;
    CTurnMark* m_pTestedMark = nullptr;     // last examined by the arrival test
    CTurnMark* m_pFollowingMark = nullptr;  // the mark after m_pTestedMark
    MarkList m_TurnMarks;
    MarkList::iterator m_Cursor = m_TurnMarks.end();  // end() = no position
    std::string m_Name;
    std::string m_FilePath;
    int m_LabelMode = 1;
    int m_Active = 0;
    uint8_t m_Visible = 1;
    int64_t m_ActualStart = 0;
    uint32_t m_Colour = 255;  // red
    int m_Width = 1;
    int m_DrawArrows = 1;
    int m_ShowMarkNames = 1;
    int m_ShowXteGuides = 1;
    float m_XteGuideDistance = 50.0f;  // metres; also the arrival radius
    float m_DefaultLegSpeed = 7.8f;
    int m_AftABeam = 0;
    int m_ShowLocalTime = 0;
    int64_t m_PlannedArrival = 0;
    int64_t m_PlannedDeparture = 0;
    float m_EstSpeed = 0.0f;

  private:
    MarkList::iterator Find(const CTurnMark* mark);
    std::string FileText() const;  // the version 4 file, with the file's line ends
    // The file last read or written and the text it then held.
    std::string m_SavedFile;
    std::string m_SavedText;
};
