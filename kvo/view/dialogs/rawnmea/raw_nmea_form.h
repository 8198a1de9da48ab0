#pragma once
// The "Raw NMEA Data" window's plain half: the hub's own window, where the
// navigator watches the sentences and the decoded ship's data, picks the
// output sentences and ports, replays logs and sets the PC clock from the
// GPS. The form holds what the controls show as texts and check states,
// moves them to and from the hub's members (the window's data exchange),
// and decides the set-up, the simple buttons and "Sync &PC". The replay
// buttons are the hub's own (StartLogReplay and its neighbours); the port
// pages' decisions are the hub's port panel.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "kvo/view/dialogs/dialog_form.h"

class kvoNMEA;

// The window's controls beyond those the hub sets itself (raw_window_ids.h,
// port_panel_controls.h), by the window's template ids.
enum RawNmeaFormControl : int {
    kCtlComPort1 = 1047,  // COM numbers of ports 1 and 2
    kCtlComPort2 = 1049,
    kCtlDeviceManager = 1053,
    kCtlTabs = 1155,  // "COM", "NMEA Output", "Replay Logs", "Satellites"
    kCtlPort1Speed = 1167,
    kCtlPort2Speed = 1168,
    kCtlAutopilotPort = 1176,
    kCtlGpsPort = 1179,
    kCtlAisPort = 1182,
    kCtlAisChannel = 1186,
    kCtlNasaThreshold = 1187,
    kCtlOutAPA = 1159,
    kCtlOutAPB = 1163,
    kCtlOutRMCRMB = 1166,
    kCtlOutBWRBWC = 1162,
    kCtlOutBODXTE = 1160,
    kCtlOutRTE = 1154,
    kCtlOutWPL = 1161,
    kCtlOutAllWind = 1164,
    kCtlLogRaw = 1300,     // "Log received data" to "KVO_NMEA_DATA.log"
    kCtlInsertZda = 1301,  // "Insert UTC in logfile (ZDA)"
    kCtlNoDblClickOpen = 1563,
    kCtlFeetToMetres = 1093,
    kCtlShowSummary = 1564,
    kCtlAis = 1180,
    kCtlAutopilot = 1174,
    kCtlGps = 1177,
    kCtlUtc = 1025,  // the GPS time, shown only
    kCtlShowGotoWpt = 1250,
    kCtlDampen = 1251,  // "Dampen && Calibrate ..."
    kCtlSyncPc = 1347,
    kCtlQuit = 1004,
    kCtlRefresh = 1005,
    kCtlClearWindow = 1052,
    kCtlClose = 1,
};

class RawNmeaForm : public DialogForm {
  public:
    explicit RawNmeaForm(kvoNMEA& hub) : m_Hub(hub) {}
    std::string Name() const override { return "Raw NMEA Data"; }

    // The tab pages and the lists, in their order.
    static const std::vector<std::string>& TabPages();
    struct List {
        int id;
        std::vector<std::string> items;
    };
    static const std::vector<List>& Lists();
    // The entries of list `id` (empty for a control that is no list).
    static const std::vector<std::string>& ListItems(int id);

    // The window's set-up: the hub's service timer started, the "GOTO"
    // waypoint off, the output check boxes and "Dampen && Calibrate ..."
    // enabled, the network status line disabled with its hint, the replay
    // buttons as for no replay, the first page shown.
    void OnInitDialog();

    // The window's boxes of the ship's data, one for each labelled row of
    // the exchange, in their groups and in the exchange's order.
    enum BoxGroup : int { kGroupOwnShip, kGroupWaypoint, kGroupInstruments };
    struct ValueBox {
        int id;
        std::string label;
        BoxGroup group;
        bool shown_only;  // what is typed there is never taken (the GPS time)
    };
    static const std::vector<ValueBox>& ValueBoxes();
    static const char* GroupTitle(BoxGroup group);
    // The label of a box, for the notices.
    static std::string LabelOf(int id);

    // The data exchange: the controls show the hub's members (the text or
    // check state of every bound control). With `keep_edits`, a control the
    // user changed since it was last shown keeps the user's value...
    void ShowHubValues(bool keep_edits = false);
    // ...and the members take the values the user changed since they were
    // shown. False, with the reason and the control (and no member changed),
    // when a value is no number or too long.
    bool TakeValues(std::string* reason = nullptr, int* refused_id = nullptr);
    // TakeValues; a refusal is told in the Messages panel, naming the box.
    bool TakeValuesOrSay();
    // The control's value differs from what it was last shown.
    bool EditPending(int id) const;
    std::map<int, std::string> m_Texts;
    std::map<int, int> m_Checks;

    // A check box clicked (the output sentences, the log, ZDA, double-click,
    // feet to metres, "Show NMEA Summary"): the members take the controls'
    // values.
    bool OnCheckBox(int id);
    // "Quit", "Close" and the close box: the values taken (a refusal told);
    // true when the shown window is to hide.
    bool OnQuit();
    // "Refresh": the controls show the members again.
    void OnRefresh() { ShowHubValues(); }
    // The "GOTO" waypoint button: the chart shows the GPS's waypoint, and
    // the window hides as with "Quit".
    bool OnShowGotoWpt();
    // "Dampen && Calibrate ...": the window hides and the view shows its
    // dampening form; true when the shown window is to hide.
    bool OnDampenCalibrate();

    // "Sync &PC": the question or the notice to show.
    struct Box {
        std::string text;
        std::string caption;
        bool yes_no = false;  // a question: "Yes" sets the clock
    };
    Box OnSyncPc() const;
    // "Yes" to Sync PC: the PC's clock to the GPS time. A notice when the
    // system refused.
    std::optional<Box> SetPcClockToGps() const;

  private:
    // Hides the window; false when it was not shown.
    bool HideIfShown();

    kvoNMEA& m_Hub;
    // What each control was last shown: a value that still matches is no
    // edit of the user's.
    std::map<int, std::string> m_Shown;
    std::map<int, int> m_ShownChecks;
};
