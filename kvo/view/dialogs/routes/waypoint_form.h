#pragma once
// The waypoint dialog and the shape dialog without their windows: the
// record's values as the controls show them, the live navigation texts
// towards the waypoint, and what Set, Reset, Show/Hide, the destination box,
// Show Label, Apply, Close and the shape choice do. UI thread only.

#include <functional>
#include <string>

#include "kvo/view/dialogs/dialog_form.h"

class CWaypoint;

struct WaypointLiveTexts {
    std::string position, distance, heading, bearing_from;
    std::string ttg[3], eta[3], speed_label[3];  // speed over ground, boat speed, VMG
};

class WaypointForm : public DialogForm {
  public:
    std::string Name() const override { return "Waypoint"; }
    explicit WaypointForm(CWaypoint& wp);

    // Opening: the live texts, the position kept for Reset, the label boxes.
    void Init();
    WaypointLiveTexts LiveData() const;
    // The colour, size and fill controls serve only the shapes drawn by the
    // program (not the pictures).
    bool StyleControlsEnabled() const;

    // "Set": both edits parsed. A text that does not parse keeps the
    // waypoint's coordinate, beeps and names the field in `problem`.
    bool Set(const std::string& latText, const std::string& lonText, std::string* problem);
    void Reset();
    // Leaving an edit: the label text ("Lat = 32.7000°" or why it is unreadable).
    std::string LatitudeFeedback(const std::string& text) const;
    std::string LongitudeFeedback(const std::string& text) const;

    // The five label boxes (Show Label, Name, Lat Lng, RNG/BRG, TTG/ETA).
    bool m_LabelBox[5] = {};
    void LabelFromBoxes();
    void OnShowHide(bool visible);
    // The destination box changed; m_RestartLeg is called either way.
    void OnDestination(bool destination);
    void OnShowLabel();
    // The shape dialog ended with `result` (1: a shape button, id 1117 + shape).
    void OnShapeChosen(int result, int shapeButtonId);

    std::function<void()> m_RestartLeg;  // the hub's leg origin starts afresh
    std::function<void()> m_Beep;        // the error beep
    // What the buttons do to the chart view: "Centre" on the waypoint, a
    // redraw after a change, "UnAlarm All..." and "UnDest. All...".
    std::function<void()> m_Centre, m_Redraw, m_ClearAlarms, m_ClearDestinations;

    CWaypoint& Waypoint() { return m_Wp; }

  private:
    CWaypoint& m_Wp;
    double m_OpenLat = 0, m_OpenLon = 0;
};
