#include "kvo/view/dialogs/routes/all_routes_form.h"

#include <algorithm>
#include <filesystem>

#include "kvo/core/util/panel_messages.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/user_prompt.h"
#include "kvo/core/util/utils.h"
#include "kvo/hub/hub.h"
#include "kvo/routes/data_files.h"
#include "kvo/routes/folders_and_variation.h"
#include "kvo/routes/route.h"
#include "kvo/routes/route_list.h"
#include "kvo/usercard/user_card_io.h"
#include "kvo/view/dialogs/routes/search_routes_form.h"

namespace fs = std::filesystem;

namespace {

const char* const kReversed = "(reversed)";

// Controls enabled when exactly one loaded route is selected.
constexpr int kOneRouteControls[] = {1180, 1167, 1182, 1298, 1169, 1181, 1248,
                                     1177, 1178, 1179, 1191, 1295, 1285, 1088};

std::string TrimRight(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace

AllRoutesForm::AllRoutesForm(CRouteList& routes) : m_Routes(routes) {}

AllRoutesForm::~AllRoutesForm() {
    g_NMEA.SwitchGpsRouteCapture(false);
}

void AllRoutesForm::Init() {
    m_Sending = false;
    m_CaptureCaption = "Stop Capture";
    g_NMEA.SwitchGpsRouteCapture(true);
    m_SendCaptionShown = false;
    g_NMEA.m_GpsRouteName = "{no routes}";
    m_Progress = 0;
    std::string folder = kvo::routes::RoutesFolder();
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    m_Folder = folder;
    FillFileList();
    FillGpsList();
    FillLoadedList();
    if (m_Routes.GetCount() == 1) {
        SelectLoaded({0});
    } else {
        m_NameEdit = "no route selected";
    }
    UpdateUserCardButton(false);
}

void AllRoutesForm::UpdateUserCardButton(bool enable) {
    static const char* const kCaptions[] = {"No Orvane UserCard found", "Save to Left UserCard",
                                            "Save to Right UserCard", "Save to Left MM UserCard",
                                            "Save to Right MM UserCard"};
    CUserCardIO card;
    m_CardKind = card.IsCardInA()       ? 1
                 : card.IsCardInB()     ? 2
                 : card.ChangeToTrx(17) ? 3
                 : card.ChangeToTrx(18) ? 4
                                        : 0;
    m_UserCardCaption = kCaptions[m_CardKind];
    m_UserCardEnabled = m_CardKind != 0 && enable;
}

int AllRoutesForm::OnSaveToUserCard() {
    const std::vector<CRoute*> selected = SelectedRoutes();
    if (selected.empty() || m_CardKind == 0) return 0;
    CUserCardIO card(
        [this](const std::string& text, const std::string& caption) { Tell(text, caption); });
    if (!card.SelectSlot(m_CardKind)) return 0;
    CRoute* route = selected.front();
    const int written = card.RouteToCard(*route);
    if (written > 0)
        Tell(StrPrintf("Route: %s\n\n\t%i %s", route->m_Name.c_str(), written, "TurnMarks Saved"),
             "KVO Route Saved to UserCard");
    return written;
}

void AllRoutesForm::SetFolder(const std::string& folder) {
    m_Folder = folder;
    FillFileList();
}

void AllRoutesForm::FillFileList() {
    std::vector<std::string> files, folders;
    std::error_code ec;
    if (!m_Folder.empty()) folders.push_back("[parent]");
    for (fs::directory_iterator it(m_Folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (it->is_directory(ec))
            folders.push_back("[" + name + "]");
        else
            files.push_back(name);
    }
    // The directory's own order is no order: sort for a stable list.
    std::sort(files.begin(), files.end());
    std::sort(folders.begin() + (folders.empty() ? 0 : 1), folders.end());
    m_FileRows = files;
    m_FileRows.insert(m_FileRows.end(), folders.rbegin(), folders.rend());
    m_SelectedFile = -1;
}

void AllRoutesForm::OnFileItemChanged(int row) {
    if (row < 0 || row >= int(m_FileRows.size())) return;
    const std::string text = TrimRight(m_FileRows[size_t(row)]);
    if (text == "[parent]") {
        const size_t slash = m_Folder.rfind('/');
        if (slash != std::string::npos && slash > 0) SetFolder(m_Folder.substr(0, slash));
        return;
    }
    if (text.size() > 2 && text.front() == '[' && text.back() == ']') {
        SetFolder(m_Folder + "/" + text.substr(1, text.size() - 2));
        return;
    }
    m_SelectedFile = row;
}

CRoute* AllRoutesForm::OnLoadFile() {
    if (m_SelectedFile < 0 || m_SelectedFile >= int(m_FileRows.size())) return nullptr;
    const std::string name = m_FileRows[size_t(m_SelectedFile)];
    const std::string path = m_Folder + "/" + name;
    if (!kvo::routes::IsBelowFolder(path, m_Folder)) return nullptr;
    // A second copy of a loaded file would save its own version over the
    // sailor's edits of the first.
    if (const CRoute* loaded = m_Routes.FindRouteOfFile(path)) {
        PostMessagesPanel("\"" + name + "\" is already loaded as route \"" + loaded->m_Name + "\"",
                          0, 0x000000FF, false);
        return nullptr;
    }
    CRoute* route = m_Routes.LoadRouteFile(path);
    if (!route) return nullptr;
    m_pCurrentRoute = route;
    FillLoadedList();
    return route;
}

void AllRoutesForm::FillLoadedList() {
    m_LoadedRows.clear();
    for (const auto& r : m_Routes.Routes())
        m_LoadedRows.push_back({r->m_Name, CUtils::IntToText(r->GetTurnMarkCount()), r.get()});
    std::set<int> still;
    for (int i : m_SelectedLoaded)
        if (i < int(m_LoadedRows.size())) still.insert(i);
    m_SelectedLoaded = still;
}

void AllRoutesForm::SelectLoaded(const std::set<int>& rows) {
    m_SelectedLoaded.clear();
    for (int i : rows)
        if (i >= 0 && i < int(m_LoadedRows.size())) m_SelectedLoaded.insert(i);
    if (m_SelectedLoaded.size() == 1) {
        const LoadedRow& row = m_LoadedRows[size_t(*m_SelectedLoaded.begin())];
        m_pCurrentRoute = row.route;
        m_NameEdit = row.name;
        m_Colour = row.route->m_Colour;
        m_ActiveCheck = row.route->m_Active;
    }
    UpdateUserCardButton(m_SelectedLoaded.size() == 1);
}

std::vector<CRoute*> AllRoutesForm::SelectedRoutes() const {
    std::vector<CRoute*> out;
    for (int i : m_SelectedLoaded) out.push_back(m_LoadedRows[size_t(i)].route);
    return out;
}

ButtonState AllRoutesForm::Button(int id) const {
    const size_t n = m_SelectedLoaded.size();
    switch (id) {
        case 1279:
            if (n == 0) return {false, "no route selected"};
            return {true,
                    StrPrintf(n == 1 ? "Unload %i selected Route" : "Unload %i selected Routes",
                              int(n))};
        case 1294:
            return {m_UserCardEnabled, m_UserCardCaption};
        case 1280:
        case 1284:
            return {n > 0, ""};
        case 1283:
            return {m_SelectedGps >= 0 && m_SelectedGps < int(m_GpsRows.size()), ""};
        case 1297:
            return {true, m_CaptureCaption};
        case 1281:
            return {m_SelectedFile >= 0, ""};
        case 1296:
            return {true, ""};
        default:
            break;
    }
    if (std::find(std::begin(kOneRouteControls), std::end(kOneRouteControls), id) !=
        std::end(kOneRouteControls))
        return {n == 1, ""};
    return {true, ""};
}

int AllRoutesForm::OnRteBtnToFile(
    const std::function<bool(const std::string&, const std::string&)>& ask) {
    int written = 0;
    for (int i : m_SelectedLoaded) {
        CRoute* route = m_LoadedRows[size_t(i)].route;
        const std::string label = m_LoadedRows[size_t(i)].name;
        route->SanitizeName();
        const std::string file = kvo::routes::SafeFileName(route->m_Name);
        if (file.empty()) continue;
        const std::string path = m_Folder + "/" + file + ".rte";
        std::error_code ec;
        if (fs::exists(path, ec) && !kvo::routes::ArchiveCopy(m_Folder + "/", file + ".rte")) {
            const std::string text =
                "This Route already exists in the destination folder\nand could not be "
                "archived.\n\nIf you continue, the original file will be replaced.\n\nDo wish "
                "to continue ...";
            if (!ask || !ask(text, "Failed to Archive \"" + label + "\"")) continue;
        }
        route->m_FilePath = path;
        if (route->SaveToFile(path)) ++written;
    }
    FillFileList();
    return written;
}

std::string AllRoutesForm::UnloadQuestion(std::string* caption) const {
    const size_t n = m_SelectedLoaded.size();
    if (caption)
        *caption = StrPrintf("%i %s", int(n), n == 1 ? "Route to Unload" : "Routes to Unload");
    return "NOTE: This Route is about to be removed\nfrom the current KVO session.\n\nAny changes "
           "will be automatically saved.\n\nUse Window's file management tools (ie: "
           "Explorer)\nif you wish to delete, copy or archive this Route file.\n\nContinue "
           "unload ...";
}

std::string AllRoutesForm::OnUnloadSelected() {
    std::string problems;
    for (CRoute* route : SelectedRoutes()) {
        if (!route->SaveToFile("")) {
            problems += "\"" + route->m_Name + "\" stays loaded: its file could not be written\n";
            continue;
        }
        if (m_pCurrentRoute == route) m_pCurrentRoute = nullptr;
        m_Routes.DeleteRoute(route, 0);
    }
    m_SelectedLoaded.clear();
    FillFileList();
    FillLoadedList();
    return problems;
}

void AllRoutesForm::OnReverse() {
    const auto selected = SelectedRoutes();
    if (selected.empty()) return;
    CRoute* route = selected.front();
    route->Reverse();
    const size_t at = route->m_Name.find(kReversed);
    if (at != std::string::npos)
        route->m_Name.erase(at, std::string(kReversed).size());
    else
        route->m_Name += kReversed;
    m_NameEdit = route->m_Name;
    FillLoadedList();
}

void AllRoutesForm::OnPastTrackToRoute() {
    if (!m_PastTrackToRoute) return;
    const auto [text, caption] = m_PastTrackToRoute(m_Routes);
    if (!text.empty()) Tell(text, caption);
    FillLoadedList();
}

CRoute* AllRoutesForm::OnCreateAutoRoutes() {
    if (!m_RunSearchRoutes) return nullptr;
    CDlgSearchRoutesForm search;
    if (m_HomePosition) m_HomePosition(&search.m_CentreLat, &search.m_CentreLon);
    search.m_LastLat = search.m_CentreLat;
    search.m_LastLon = search.m_CentreLon;
    if (!m_RunSearchRoutes(search)) return nullptr;
    CRoute* made = m_Routes.CreateSearchRoute(
        search.Circular(), search.Variant(), search.m_Alignment, search.m_CentreLat,
        search.m_CentreLon, search.m_Separation, search.m_Area);
    if (!made) Tell("No search route was made: " + search.Check(), "Create Search Routes");
    FillLoadedList();
    return made;
}

void AllRoutesForm::Tell(const std::string& text, const std::string& caption) const {
    if (m_Tell)
        m_Tell(text, caption);
    else
        AskUser(text, caption);
}
