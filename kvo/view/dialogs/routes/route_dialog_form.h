#pragma once
// The route dialog without its window: the route's properties, the passage
// plan (departure, arrival and planning speed, each lockable, two locked
// values fixing the third), the leg table, the en-route, to-go and total
// figures, the selected mark's own settings and the passage plan listing.
//
// Times are seconds since 1970 UTC; the window shows them in its date and
// time pickers in the local calendar. No figure is ever infinite or
// undefined: a time that cannot be worked out reads "--", "N/A" or
// "no data". UI thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "kvo/view/dialogs/dialog_form.h"

class CRoute;
class CTurnMark;

// One row of the leg table (the leg that ends at mark `mark`).
struct LegRow {
    int image = 2;  // 0 both ends passed, 1 the leg being sailed, 2 still ahead
    std::string
        cells[9];  // TurnMark, Location, Arrived, Dist., Hdg, Avg.Spd, Est.Spd, [TER]/TTG, ETA
};

struct RouteTotals {
    std::string ter, der, ser, ttg, dtg, est;       // controls 1186, 1187, 1188, 1190, 1197, 1198
    std::string total_time, total_dist, route_avg;  // 1199, 1200, 1201
};

class RouteDialogForm : public DialogForm {
  public:
    std::string Name() const override { return "Route"; }
    explicit RouteDialogForm(CRoute& route) : m_Route(route) {}
    CRoute& Route() { return m_Route; }

    // Properties exchanged with the route.
    void LoadFromRoute();
    void SaveToRoute();

    // The plan.
    void InitPlanning();
    // Which plan values can be edited: a value's controls are enabled when
    // its own lock is clear and the other two are not both set.
    bool DepartureEnabled() const { return !m_DepartureLock && !(m_ArrivalLock && m_SpeedLock); }
    bool ArrivalEnabled() const { return !m_ArrivalLock && !(m_DepartureLock && m_SpeedLock); }
    bool SpeedEnabled() const { return !m_SpeedLock && !(m_DepartureLock && m_ArrivalLock); }
    // kind: 0 refresh, 1 departure changed, 2 arrival changed, 3 speed changed.
    void Recalculate(int kind);
    // The "Est.Speed" box: toggles the speed lock; returns the warning to
    // show when both other locks are set (empty otherwise).
    std::string ToggleSpeedLock();
    // The speed field changed (text as typed).
    void OnSpeedChanged(const std::string& text);
    // The default leg speed field changed.
    void OnDefaultSpeedChanged(const std::string& text);
    // Closing: the plan goes into the route.
    void StorePlan();

    // The leg table, the title and the figures, as FillLegList shows them.
    std::vector<LegRow> LegRows();
    std::string Title() const;
    RouteTotals Totals() const;
    // "TurnMark (name) && Leg Settings" of the selected row's mark.
    static std::string GroupBoxText(const CTurnMark* mark);
    // A row's mark fields were left: leg speed, cross-track limit and the
    // coordinates as typed; an unreadable coordinate keeps the mark's own.
    void StoreRowFields(int row, const std::string& lat, const std::string& lon,
                        const std::string& leg_speed, const std::string& xte);
    // Pass Next: false when every mark is passed already (the error beep).
    bool PassNext();

    // The passage plan listing (CR LF line ends as the file holds them).
    std::string TextListing();
    // Writes it to "Waypoints/<safe route name>.txt", archiving a file of
    // that name first; the path, or empty with `error` set.
    std::string WriteTextList(std::string* error);

    // Values of the controls.
    std::string m_Name;
    int m_LabelMode = 1, m_Width = 1, m_Arrows = 1, m_MarkNames = 1, m_AftABeam = 0;
    float m_XteDistance = 50.0f;
    int m_ShowXte = 1;
    float m_DefaultSpeed = 7.8f;
    float m_Speed = 0;  // planning speed, field 1330
    int m_SpeedLock = 0, m_ArrivalLock = 0, m_DepartureLock = 0;
    int m_LocalTime = 0;
    int64_t m_Departure = 0, m_Arrival = 0;  // the two picker pairs

  private:
    // The planning speed usable for sums (the field, else the route's).
    float UsableSpeed() const;
    CRoute& m_Route;
};
