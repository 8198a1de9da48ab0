#pragma once
// The All Routes dialog without its window: the route file list of a
// folder, the loaded routes, which buttons are enabled and what they read,
// writing loaded routes to files, unloading (only once a route's file was
// written), reversing and the route properties. The GPS side, search
// routes, the past track and the user-card copy are not built yet: their
// buttons are present and disabled. UI thread only.

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "kvo/view/dialogs/dialog_form.h"

class CRoute;
class CRouteList;

struct ButtonState {
    bool enabled = false;
    std::string caption;  // empty: the template's own
};

class AllRoutesForm : public DialogForm {
  public:
    std::string Name() const override { return "All Routes"; }
    explicit AllRoutesForm(CRouteList& routes);

    // The dialog opens: the folder is the data root's "Routes"; exactly one
    // loaded route is selected.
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

    CRoute* m_pCurrentRoute = nullptr;
    std::string m_NameEdit = "no route selected";  // edit 1180
    uint32_t m_Colour = 255;
    int m_ActiveCheck = 0;
    int m_CardKind = 0;  // no user-card reader is looked for yet

  private:
    std::vector<CRoute*> SelectedRoutes() const;
    CRouteList& m_Routes;
    std::string m_Folder;
    std::vector<std::string> m_FileRows;
    std::vector<LoadedRow> m_LoadedRows;
    std::set<int> m_SelectedLoaded;
    int m_SelectedFile = -1;
};
