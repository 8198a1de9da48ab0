#pragma once
// The running program's list of routes, owned by the chart view: it makes
// and names new routes, deletes them (asking first for the route being
// followed), keeps the route selected for editing and the route being
// followed, mirrors the names in the main frame's route box, loads route
// files through a file chooser, saves every route to its file and zooms the
// chart to routes. It owns its routes.
//
// What it asks of the windows comes through the hooks below, so the list
// itself has no window: the questions, the file chooser, the route box and
// the chart zoom. A hook left empty answers No, chooses no file, has no box
// and does not zoom. UI thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kvo/routes/route.h"

namespace kvo::raster {
class DC;
}

// The main frame's route box as the list keeps it: the first line "Select a
// route for editing..." (no route), then one line per route name with the
// route as its item. RouteComboModel below is the box without a window; the
// window layer mirrors it into its combo box.
class RouteComboBox {
  public:
    virtual ~RouteComboBox() = default;
    virtual void ResetContent() = 0;
    virtual int AddString(const std::string& text) = 0;  // the new line's index
    virtual void SetItemData(int index, CRoute* route) = 0;
    virtual CRoute* GetItemData(int index) const = 0;
    // The first line equal to `text` with case ignored, or -1.
    virtual int FindStringExact(const std::string& text) const = 0;
    virtual void SetCurSel(int index) = 0;
    virtual int GetCurSel() const = 0;
    virtual void DeleteString(int index) = 0;
    virtual int GetCount() const = 0;
    virtual std::string GetText(int index) const = 0;
};

class RouteComboModel : public RouteComboBox {
  public:
    void ResetContent() override;
    int AddString(const std::string& text) override;
    void SetItemData(int index, CRoute* route) override;
    CRoute* GetItemData(int index) const override;
    int FindStringExact(const std::string& text) const override;
    void SetCurSel(int index) override;
    int GetCurSel() const override { return m_Selected; }
    void DeleteString(int index) override;
    int GetCount() const override { return int(m_Lines.size()); }
    std::string GetText(int index) const override;

  private:
    struct Line {
        std::string text;
        CRoute* route = nullptr;
    };
    std::vector<Line> m_Lines;
    int m_Selected = -1;
};

// What the load loop asks of the file chooser.
struct RouteFileChoice {
    std::string title;        // dialog title
    std::string folder;       // initial folder (no trailing separator)
    std::string file_name;    // folder + "/*.rte"
    std::string filter;       // the file-type filter text
    std::string default_ext;  // "rte"
};

class CRouteList {
  public:
    CRouteList() = default;
    CRouteList(const CRouteList&) = delete;
    CRouteList& operator=(const CRouteList&) = delete;
    ~CRouteList() = default;

    int GetCount() const { return static_cast<int>(m_Routes.size()); }
    const std::vector<std::unique_ptr<CRoute>>& Routes() const { return m_Routes; }

    // A new route with the route defaults, appended and added to the route
    // box. An empty name gives "Route_0003 (2026-03-05)" (the voyage name in
    // place of "Route" when one is set), counted on past every name a loaded
    // route or a file in "Routes" already has. The position and the flag are
    // the callers' and unused.
    CRoute* AddNewRoute(double latitude, double longitude, const std::string& name, int unused = 0);
    // The next free generated name (what AddNewRoute gives an empty name).
    std::string ProposeRouteName() const;
    // A loaded route or a file in "Routes" has the name (any letter case).
    bool IsRouteNameTaken(const std::string& name) const;
    // A search pattern around the centre as a new route (search_route.cpp):
    // circular 0 a grid (variant 0 north-south tracks, 1 east-west), 1 an
    // expanding square (variant 0 clockwise, 1 counter-clockwise); the
    // separation in metres, the area in square nautical miles. Null when
    // the separation is not above 0 or no route could be made.
    CRoute* CreateSearchRoute(int circular, int variant, float alignment, double latitude,
                              double longitude, double separation, double area);
    // A new route read from `path`; it stays in the list when reading fails.
    // `read`, when given, takes the read's result (below 0: the file could
    // not be read). A route whose name would make it save to the file of
    // another loaded route gets the next free generated name.
    CRoute* LoadRouteFile(const std::string& path, int* read = nullptr);
    // The loaded route read from `path` (the same file by any name), or null.
    CRoute* FindRouteOfFile(const std::string& path) const;
    // 1 when deleted; 0 for a route not in the list or a question answered No.
    int DeleteRoute(CRoute* route, int quiet);
    // Saves every route first with `save`; deletes them all. The count there was.
    int RemoveAll(int save, int quiet);
    int SaveRoute(CRoute* route);
    // Saves every route, each to a file of its own: a route whose name would
    // save it over the file another loaded route writes is given the next
    // free generated name first (a route writing back the file it was read
    // from keeps its name).
    int SaveAllRoutes();
    // With `save` the automatic save (each route to its own file); without,
    // the file chooser loop.
    int SaveOrLoadRoutes(bool save);

    CRoute* GetSelectedRoute() const { return m_pSelectedRoute; }
    CRoute* SetSelectedRoute(CRoute* route);
    CRoute* GetActiveRoute() const { return m_pActiveRoute; }
    CRoute* FindActiveRoute(int unused = 0);
    int SetActiveRoute(CRoute* route, int toggle);

    // The first route, in list order, with a mark within `tolerance` pixels.
    CRoute* SelectTurnMarkAt(int x, int y, int tolerance);
    void DrawRoutes(kvo::raster::DC& dc, bool printing = false);
    void DrawRoute(CRoute* route, kvo::raster::DC& dc, bool printing = false);

    int FillRouteCombo();
    int AddToRouteCombo(CRoute* route);
    int RemoveFromRouteCombo(CRoute* route);

    int ZoomToAllRoutes();
    void ZoomToRoute(CRoute* route);
    void ZoomToBounds(double west, double east, double north, double south);

    CRoute* GetFirstRoute();
    CRoute* GetNextRoute();
    bool Contains(const CRoute* route) const;

    // --- What the windows give the list.
    // A Yes/No question without an owner window; true for Yes.
    std::function<bool(const std::string& text, const std::string& caption)> m_Ask;
    // The route file chooser; the chosen path, or empty for Cancel.
    std::function<std::string(const RouteFileChoice&)> m_ChooseFile;
    // The chart view's zoom to an area (longitude 1, longitude 2, latitude 1,
    // latitude 2).
    std::function<void(double, double, double, double)> m_ZoomToArea;
    // Told after a route was added (the view redraws).
    std::function<void(CRoute&)> m_OnRouteAdded;
    RouteComboBox* m_pCombo = nullptr;  // the main frame's route box; null = none

    // Route editing on the chart.
    int m_HelpShown = 0;
    int m_DeleteMarksMode = 0;
    int m_InsertMarksMode = 0;

  private:
    void GiveOwnFileName(CRoute* route);
    void SeparateSharedFiles();
    // The route's line in the route box (never the first), or -1.
    int RouteComboLine(const CRoute* route) const;
    void ShowNameInRouteCombo(CRoute* route);
    std::vector<std::unique_ptr<CRoute>> m_Routes;
    CRoute* m_pSelectedRoute = nullptr;
    CRoute* m_pActiveRoute = nullptr;
    size_t m_Cursor = 0;  // position of the walk; size() = none
};

// "%s_%04i (%04i-%02i-%02i)": the voyage name or "Route", n and the local date
// of `now`.
std::string NumberedRouteName(const std::string& voyage, int n, int64_t now);
