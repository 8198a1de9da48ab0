#pragma once
// The All Waypoints dialog without its window: the waypoint files of the
// "Waypoints" folder and how they are loaded, the loaded waypoints of one
// file (or all), their flags, deletion, Save to File, the imports (text
// lists, GPX) and exports, and the GPS side: the waypoints a GPS sends while
// the dialog is open, saving them as a file and sending waypoints to the GPS
// one every fifth 500 ms tick; the user-card side (all_waypoints_card.cpp):
// the four card places probed, a card's files listed, a waypoint file onto
// the card as a mark file, a card file to disk as a waypoint, route, text,
// GPX or backup file, to the other user card or into the past track. UI
// thread only.

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "kvo/view/dialogs/dialog_form.h"
#include "kvo/view/dialogs/routes/all_routes_form.h"

class CDlgUserCardForm;
class CUserCardIO;
class CWaypoint;
class CWaypointList;
class PastTrackRecorder;

class AllWaypointsForm : public DialogForm {
  public:
    std::string Name() const override { return "All Waypoints"; }
    explicit AllWaypointsForm(CWaypointList& waypoints);
    // The GPS capture runs only while the dialog is open.
    ~AllWaypointsForm() override;

    // The dialog opens: GPS capture on, the folder listed, the default
    // file's waypoints shown.
    void Init();

    // ---- The waypoint files (list 1278) ------------------------------------
    struct FileRow {
        std::string name, wpts, loaded;
    };
    const std::vector<FileRow>& FileRows() const { return m_FileRows; }
    // Text and CSV lists, GPX and XML files and waypoint files, sorted by
    // name; the selected row stays selected when its file is still there.
    void ListFolder();
    // A row was selected: a waypoint file shows its waypoints, a GPX or XML
    // file is imported after a question, a text list converted into a new
    // waypoint file.
    void SelectFile(int row);
    int SelectedFile() const { return m_SelectedFile; }
    std::string GetSelectedFileName() const;
    // "Unload"/"Load" (1323) and a double click on a file row.
    void OnLoadUnload();
    // Loads folder + name (folder ends in '/') into the list; the count.
    int LoadWaypointFile(const std::string& folder, const std::string& name);
    // Writes the file's loaded waypoints to it and unloads them (those that
    // also belong to the default file move there); -1 when the file could
    // not be written (the waypoints stay loaded and a box says why).
    int UnloadWaypointFile(const std::string& folder, const std::string& name);

    // ---- The loaded waypoints (list 1280) ----------------------------------
    struct WaypointRow {
        std::string name, lat, lon;
    };
    const std::vector<WaypointRow>& WaypointRows() const { return m_WaypointRows; }
    // The waypoints of `file` (every loaded one for an empty name).
    void ShowFileWaypoints(const std::string& file);
    const std::string& ShownFile() const { return m_ShownFile; }
    // The static 1316 that shows which file the rows are of; a click shows
    // every loaded waypoint.
    const std::string& WaypointsCaption() const { return m_WaypointsCaption; }
    void OnShowAllWaypoints();
    void SelectWaypoints(const std::set<int>& rows);
    const std::set<int>& SelectedWaypoints() const { return m_SelectedWaypoints; }
    // The waypoint of row `row` of the rows shown; null for none.
    CWaypoint* RowWaypoint(int row) const;
    // The index-th waypoint, not deleted, of `file` (of any file when empty).
    CWaypoint* GetFileWaypoint(const std::string& file, int index) const;
    int CountFileWaypoints(const std::string& file) const;
    // Box 1326: 0 clear, 1 set, 2 mixed over the selected waypoints.
    int SaveInDefaultState() const { return m_SaveInDefault; }
    void OnSaveInDefault(int state);
    void OnDeleteWaypoints();
    // A double click: the row's waypoint for its dialog; AfterWaypointDialog
    // shows its file again.
    CWaypoint* OnWaypointDoubleClick(int row) const { return RowWaypoint(row); }
    void AfterWaypointDialog(const CWaypoint* wp);

    // ---- Save to File (1319) -----------------------------------------------
    struct SaveToFilePrompt {
        std::string caption, frame, prompt, text;
        int check = 0;  // "Also save with Default Waypoints": 0, 1, 2 mixed
    };
    SaveToFilePrompt SaveToFileQuestion() const;
    // The prompt's answer: the name typed and the check box's state.
    void OnSaveToFile(const std::string& typed, int check);
    // The name typed made a file name: upper-cased, cut before the first
    // character that is no letter, digit or one of "._ !~$()-", ".WPT"
    // appended; empty when nothing is left.
    static std::string SaveToFileName(const std::string& typed);

    // ---- Exports (32784 text list, 32785 GPX) ------------------------------
    void OnExport(int kind);

    // ---- Buttons by control id ---------------------------------------------
    ButtonState Button(int id) const;

    // ---- GPS (list 1277, caption 1324, button 1334, progress 1310) ---------
    struct GpsRow {
        std::string name, lat, lon, alt, txt, shape, utc;
        double latitude = 0, longitude = 0;  // what is sent and saved
    };
    const std::vector<GpsRow>& GpsRows() const { return m_GpsRows; }
    const std::string& GpsCaption() const { return m_GpsCaption; }
    const std::string& CaptureButtonCaption() const { return m_CaptureCaption; }
    int Progress() const { return m_Progress; }
    bool Sending() const { return m_GpsSending; }
    // 1334: cancel a send, or switch the capture on or off.
    void OnStopCapture();
    // 1312: the selected waypoints, or the selected file's records, to the GPS.
    void OnSendToGps();
    // 1313: the GPS list as a new file "GPS(date) NNN.wpt".
    void OnSaveGpsList();
    // The 500 ms timer: one send step, or one received waypoint into the list.
    void OnTimer();
    // The send's state kept for the program run, as a new run has it.
    static void StartRunForTests();

    // ---- The user card (list 1276, static 1335, 1308, 1309, 1314, 1315) -----
    struct CardRow {
        std::string name, type, kind;  // as listed: "NAME.003", "MARK", "3"
        std::string entry;             // the entry's own name, any bytes
        int number = 0;                // its type
    };
    const std::vector<CardRow>& CardRows() const { return m_CardRows; }
    // 0 none, 1 "A:" left user card, 2 "B:" right, 3 "C:" the TRX reader's
    // card, 4 "D:" the card image on its medium.
    int CardSlot() const { return card_slot; }
    const std::string& SlotCaption() const { return m_SlotCaption; }
    // Which source the radio buttons 1331 and 1332 show.
    bool CardSourceShown() const { return m_CardSourceShown; }
    void OnGpsSource() { m_CardSourceShown = false; }
    // 1332: the places probed, the last present one chosen.
    void OnUserCardSource();
    // Request 0 to 4: the places probed, a slot chosen by the request and
    // its files listed.
    void ListUserCard(int request);
    // "Left" and "Right": the side's TRX place before its user card; the
    // same button pressed again while that TRX place is listed lists the
    // user card behind it.
    void OnLeftSlot() { OnSlotButton(1); }
    void OnRightSlot() { OnSlotButton(2); }
    void SelectCardRow(int row);
    int SelectedCardRow() const { return m_SelectedCardRow; }
    // 1315: the selected waypoint file onto the card as a mark file.
    void OnCopyFileToCard();
    // 1314: the selected card file where the user-card dialog says.
    void OnCopyCardFile();
    // The user-card dialog, run modally: its result code.
    std::function<int(CDlgUserCardForm&)> m_RunUserCardDialog;
    // The chart view's past track, which "Track" copies into; null: none.
    PastTrackRecorder* m_PastTrack = nullptr;

    // ---- What the window does for the form ---------------------------------
    // A Yes/No question: true for Yes. Empty: No.
    std::function<bool(const std::string& text, const std::string& caption)> m_AskYesNo;
    // A box with OK.
    std::function<void(const std::string& text, const std::string& caption)> m_Tell;
    // Abort (kResultAbort), Retry (kResultRetry) or Ignore (kResultIgnore).
    std::function<int(const std::string& text, const std::string& caption)> m_AbortRetryIgnore;
    // Scrolls GPS row `row` into view.
    std::function<void(int row)> m_ShowGpsRow;
    // Gives the GPS list's columns these widths (pixels, from the first).
    std::function<void(const std::vector<int>& widths)> m_SetGpsColumnWidths;
    // 1307 (hidden): the conversions page, modal.
    std::function<void()> m_OpenConversions;
    // A waypoint's own dialog (a double click in the list).
    std::function<void(CWaypoint&)> m_OpenWaypoint;

  private:
    void UpdateButtons();
    void ImportGpx(const std::string& name);
    void ImportText(int row);
    void Tell(const std::string& text, const std::string& caption) const;
    bool Ask(const std::string& text, const std::string& caption) const;
    bool GpsPortReady();
    void StepProgress();
    std::string FileRowName(int row) const;
    void ProbeCards(CUserCardIO& card, bool present[5]);
    void ListSlot(int request, bool trxFirst);
    void OnSlotButton(int side);
    void ListCardAgain();
    int CopyRecords(CUserCardIO& card, const CardRow& row, int target);

    int card_slot = 0;
    std::vector<CardRow> m_CardRows;
    int m_SelectedCardRow = -1;
    int m_ListedSlot = -1;
    int m_LastSlotButton = 0;  // the side pressed last, 0 after any other listing
    std::string m_SlotCaption = "Left Slot";
    bool m_CardSourceShown = false;
    bool m_LeftSlotEnabled = false, m_RightSlotEnabled = false;

    CWaypointList& m_Waypoints;
    std::string m_Folder;  // the waypoint folder, ending in '/'
    std::vector<FileRow> m_FileRows;
    int m_SelectedFile = -1;
    std::vector<WaypointRow> m_WaypointRows;
    std::vector<CWaypoint*> m_Shown;  // the waypoints of the rows
    std::string m_ShownFile;
    std::string m_WaypointsCaption;
    std::set<int> m_SelectedWaypoints;
    int m_SaveInDefault = 0;

    std::vector<GpsRow> m_GpsRows;
    std::string m_GpsCaption = "GPS Waypoints";
    std::string m_CaptureCaption = "Re-Start Capture";
    int m_Progress = 0;
    bool m_GpsSending = false;
    bool m_GpsSaveEnabled = false;
};
