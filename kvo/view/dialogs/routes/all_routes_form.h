#pragma once
// The All Routes dialog without its window: the route file list of a
// folder, the loaded routes, which buttons are enabled and what they read,
// writing loaded routes to files, unloading (only once a route's file was
// written), reversing and the route properties; the GPS side (the route a
// GPS sends while the dialog is open, a loaded route's file sent as RTE and
// WPL sentences one every fifth 500 ms tick), the past track saved as a
// route, the search routes and the copy of a route onto a user card. UI
// thread only.

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "kvo/view/dialogs/dialog_form.h"

class CRoute;
class CRouteList;
class CDlgSearchRoutesForm;

struct ButtonState {
    bool enabled = false;
    std::string caption;  // empty: the template's own
};

class AllRoutesForm : public DialogForm {
  public:
    std::string Name() const override { return "All Routes"; }
    explicit AllRoutesForm(CRouteList& routes);
    // The GPS route capture runs only while the dialog is open.
    ~AllRoutesForm() override;

    // The dialog opens: the folder is the data root's "Routes"; exactly one
    // loaded route is selected; the GPS route capture starts.
    void Init();

    // Route file list (1276): files in the order found, then folders as
    // "[name]" and "[parent]" in the reverse order of finding.
    const std::vector<std::string>& FileRows() const { return m_FileRows; }
    void FillFileList();
    // A row of the file list was selected: a folder row enters the folder.
    void OnFileItemChanged(int row);
    void SetFolder(const std::string& folder);
    const std::string& Folder() const { return m_Folder; }
    // "=== >>" (1281): the selected file becomes a loaded route.
    CRoute* OnLoadFile();

    // Loaded routes (1278): name and number of marks.
    struct LoadedRow {
        std::string name, marks;
        CRoute* route;
    };
    const std::vector<LoadedRow>& LoadedRows() const { return m_LoadedRows; }
    void FillLoadedList();
    void SelectLoaded(const std::set<int>& rows);
    void SelectFile(int row) { m_SelectedFile = row; }

    // Buttons by control id, as UpdateButtons leaves them.
    ButtonState Button(int id) const;

    // "<< ===" (1280): the selected routes to `folder`/<name>.rte. `ask` gets
    // the question when an old file could not be archived (true: go on).
    int OnRteBtnToFile(const std::function<bool(const std::string&, const std::string&)>& ask);
    // "Unload Selected" (1279): the question's text and caption.
    std::string UnloadQuestion(std::string* caption) const;
    // After Yes: each selected route is written to its own file and only
    // then removed; a route whose file could not be written stays loaded
    // and the reason is returned (one line each).
    std::string OnUnloadSelected();
    // "Reverse" (1285) on the first selected route; "(reversed)" toggles.
    void OnReverse();

    // "Details..." (1088): the route dialog for the route (the chart view's,
    // so its closing command acts as from the route tool bar).
    std::function<void(CRoute*)> m_OpenDetails;

    // "Save PastTrack to Route ..." (1292): the past track as a new loaded
    // route; the box to show (text, caption).
    std::function<std::pair<std::string, std::string>(CRouteList&)> m_PastTrackToRoute;
    void OnPastTrackToRoute();
    // "Create AutoRoutes ..." (1293): the search form, centred on `home`;
    // true when it ended with "Create Search Route".
    std::function<bool(CDlgSearchRoutesForm&)> m_RunSearchRoutes;
    std::function<void(double* lat, double* lon)> m_HomePosition;
    CRoute* OnCreateAutoRoutes();

    // ---- GPS (list 1277, button 1297, caption 1324, progress 1299) ---------
    struct GpsRow {
        std::string name, lat, lon, tx;
        double latitude = 0, longitude = 0;  // what is sent
    };
    // While sending the route's marks; else the hub's route title and names.
    const std::vector<GpsRow>& GpsRows() const { return m_GpsRows; }
    void SelectGpsRow(int row) { m_SelectedGps = row; }
    const std::string& SendCaption() const { return m_SendCaption; }  // 1324
    bool SendCaptionShown() const { return m_SendCaptionShown; }
    const std::string& CaptureCaption() const { return m_CaptureCaption; }
    int Progress() const { return m_Progress; }
    bool Sending() const { return m_Sending; }
    // The sentences of the route being sent.
    const std::vector<std::string>& RteSentencesToSend() const { return m_RteSentences; }
    // 1297: cancel a send, or switch the capture on or off.
    void OnCaptureGps();
    void FillGpsList();
    // 1284: the selected route's file to the GPS.
    void OnRteBtnToGps();
    // The path of the selected route's file, archived first; empty when
    // nothing is to be sent.
    std::string PrepareSendFile();
    // 1283: the captured route becomes a loaded route.
    CRoute* OnGpsToRoute();
    // The 500 ms timer.
    void OnTimer();

    // "Save to UserCard ..." (1294): the card places are probed in the order
    // left, right, left MM, right MM; the first with a card gives the kind
    // and the caption. Enabled when a card was found and `enable` is set.
    void UpdateUserCardButton(bool enable);
    // The first selected route onto the card found; the number of turn
    // marks written (the card's error box on failure).
    int OnSaveToUserCard();

    // What the window does for the form. Yes/No: true for Yes (empty: No).
    std::function<bool(const std::string& text, const std::string& caption)> m_AskYesNo;
    std::function<void(const std::string& text, const std::string& caption)> m_Tell;
    // Abort (kResultAbort), Retry (kResultRetry) or Ignore (kResultIgnore).
    std::function<int(const std::string& text, const std::string& caption)> m_AbortRetryIgnore;

    CRoute* m_pCurrentRoute = nullptr;
    std::string m_NameEdit = "no route selected";  // edit 1180
    uint32_t m_Colour = 255;
    int m_ActiveCheck = 0;
    int m_CardKind = 0;  // the card slot found, 0 for none

  private:
    std::vector<CRoute*> SelectedRoutes() const;
    void Tell(const std::string& text, const std::string& caption) const;
    bool GpsPortReady();
    void StepProgress();
    void EndSend();
    std::vector<GpsRow> m_GpsRows;
    int m_SelectedGps = -1;
    std::string m_SendCaption = "GPS Waypoints";
    bool m_SendCaptionShown = false;
    std::string m_CaptureCaption = "Capture &GPS ...";
    std::string m_UserCardCaption = "No Orvane UserCard found";
    bool m_UserCardEnabled = false;
    int m_Progress = 0;
    bool m_Sending = false;
    std::vector<std::string> m_RteSentences;
    CRouteList& m_Routes;
    std::string m_Folder;
    std::vector<std::string> m_FileRows;
    std::vector<LoadedRow> m_LoadedRows;
    std::set<int> m_SelectedLoaded;
    int m_SelectedFile = -1;
};
