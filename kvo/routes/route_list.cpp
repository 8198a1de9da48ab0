/*
 * Owns the loaded routes and keeps the route box, the active and selected routes and the walking
 * cursor in step with them. A route enters through AddNewRoute; loading then fills it from its
 * file, renames it if another route would save to the same file, and renews its line in the box.
 * It leaves through DeleteRoute, which clears the pointers to it before the object is destroyed.
 * Saving all routes first separates those that share a file. Questions, the file dialog and
 * zooming go through callbacks that may be unset.
 */
#include "kvo/routes/route_list.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <set>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/settings/utc_clock.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/utils.h"
#include "kvo/res/string_table.h"
#include "kvo/routes/data_files.h"
#include "kvo/routes/folders_and_variation.h"
#include "kvo/routes/list_cursor.h"
#include "kvo/routes/text_lines.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kAllFiles = 36010,
    kOpenAnotherRouteFile = 35656,
    kRouteFiles = 36170,
    kSelectARouteFile = 35655,
    kTextFiles = 36216,
};

// This line stays at index 0 with no route attached, so the search for a route's line starts at 1.
constexpr const char* kComboFirstLine = "Select a route for editing...";

// Looks only in the routes folder. Without a folder, or with nothing left of the name as a file
// name, no file can be in the way and the answer is false.
bool RouteFileExists(const std::string& name) {
    const std::string folder = kvo::routes::RoutesFolder(false);
    const std::string file = kvo::routes::SafeFileName(name);
    if (folder.empty() || file.empty()) return false;
    std::error_code ec;
    return std::filesystem::exists(CUtils::ResolveNoCase(folder, file + ".rte"), ec);
}

// Two routes with one key would write one file.
std::string SaveKey(const CRoute& route) {
    // Lower-cased, so "Harbour" and "harbour" in one folder share a key. A route without a save
    // target has an empty key.
    return kvo::routes::ToLower(route.AutosaveTarget());
}

// Equal strings match even if the file does not exist yet; equivalent adds two spellings of one
// existing file. Empty paths do not match, or all routes without a file would count as one.
bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    return !a.empty() && !b.empty() && (a == b || std::filesystem::equivalent(a, b, ec));
}

}  // namespace

// Voyage "Alpha" and number 7 give "Alpha_0007" and the local date in brackets. The C library
// counts years from 1900 and months from 0, hence the additions.
std::string NumberedRouteName(const std::string& voyage, int n, int64_t now) {
    const time_t t = time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    return StrPrintf("%s_%04i (%04i-%02i-%02i)", voyage.empty() ? "Route" : voyage.c_str(), n,
                     local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

// ---------------------------------------------------------------- route box

void RouteComboModel::ResetContent() {
    m_Lines.clear();
    m_Selected = -1;
}

int RouteComboModel::AddString(const std::string& text) {
    m_Lines.push_back({text, nullptr});
    return int(m_Lines.size()) - 1;
}

void RouteComboModel::SetItemData(int index, CRoute* route) {
    if (index >= 0 && index < GetCount()) m_Lines[size_t(index)].route = route;
}

CRoute* RouteComboModel::GetItemData(int index) const {
    return index >= 0 && index < GetCount() ? m_Lines[size_t(index)].route : nullptr;
}

// Ignores case and returns the first match, which need not belong to the wanted route when two
// share a name.
int RouteComboModel::FindStringExact(const std::string& text) const {
    const std::string wanted = kvo::routes::ToLower(text);
    for (int i = 0; i < GetCount(); ++i)
        if (kvo::routes::ToLower(m_Lines[size_t(i)].text) == wanted) return i;
    return -1;
}

void RouteComboModel::SetCurSel(int index) {
    m_Selected = index >= 0 && index < GetCount() ? index : -1;
}

void RouteComboModel::DeleteString(int index) {
    if (index < 0 || index >= GetCount()) return;
    m_Lines.erase(m_Lines.begin() + index);
    if (m_Selected == index)
        m_Selected = -1;
    else if (m_Selected > index)
        --m_Selected;
}

std::string RouteComboModel::GetText(int index) const {
    return index >= 0 && index < GetCount() ? m_Lines[size_t(index)].text : std::string();
}

// ---------------------------------------------------------------- the list

std::string CRouteList::ProposeRouteName() const {
    const int64_t now = CUtcClock::Now();
    // With two routes loaded the search starts at 3 and goes up until neither a loaded route nor a
    // file has the name.
    for (int n = GetCount() + 1;; ++n) {
        const std::string name = NumberedRouteName(g_NavTools.Voyage, n, now);
        if (!IsRouteNameTaken(name)) return name;
    }
}

bool CRouteList::IsRouteNameTaken(const std::string& name) const {
    const bool loaded = std::any_of(m_Routes.begin(), m_Routes.end(), [&](const auto& r) {
        return kvo::routes::ToLower(r->m_Name) == kvo::routes::ToLower(name);
    });
    return loaded || RouteFileExists(name);
}

// The unnamed parameters are not used. A given name is taken without checking whether it is free.
// The callback comes last, when the route is already in the list and the box.
CRoute* CRouteList::AddNewRoute(double, double, const std::string& name, int) {
    auto route = std::make_unique<CRoute>();
    route->m_Name = name.empty() ? ProposeRouteName() : name;
    route->m_LabelMode = 1;
    route->m_Active = 0;
    route->m_Visible = 1;
    route->m_ActualStart = 0;
    route->m_Colour = 16711680;
    route->m_Width = 2;
    route->m_XteGuideDistance = 20.0f;
    route->m_AftABeam = 0;
    route->m_ShowXteGuides = 1;
    route->m_DrawArrows = 1;
    route->m_PlannedDeparture = CUtcClock::Now();
    route->m_EstSpeed = std::abs(route->m_DefaultLegSpeed);
    route->m_PlannedArrival = route->GetEstimatedArrival(route->m_DefaultLegSpeed, 0);
    // The raw pointer is taken before the move empties the unique_ptr. It stays valid when the
    // list grows, since only the owning pointers move.
    CRoute* made = route.get();
    m_Routes.push_back(std::move(route));
    AddToRouteCombo(made);
    if (m_OnRouteAdded) m_OnRouteAdded(*made);
    return made;
}

// The route stays in the list even if the file was not read; the caller learns of that only
// through read, which is then -1.
CRoute* CRouteList::LoadRouteFile(const std::string& path, int* read) {
    CRoute* route = AddNewRoute(0, 0, "");
    const int result = route ? route->GetFromFile(path) : -1;
    if (route) {
        // The name has to be settled before the box line is made again, or the line would show the
        // old one.
        GiveOwnFileName(route);
        ShowNameInRouteCombo(route);
    }
    if (read) *read = result;
    return route;
}

// The route's line was added under the name it was made with; the file it
// then read names it anew.
void CRouteList::ShowNameInRouteCombo(CRoute* route) {
    // The new line goes to the end of the box. A route that had no line gets none.
    if (RemoveFromRouteCombo(route)) AddToRouteCombo(route);
}

CRoute* CRouteList::FindRouteOfFile(const std::string& path) const {
    for (const auto& r : m_Routes)
        if (SameFile(r->m_FilePath, path)) return r.get();
    return nullptr;
}

// Only the given route gives way; the others keep their names. An empty key cannot clash with
// anything.
void CRouteList::GiveOwnFileName(CRoute* route) {
    const std::string key = SaveKey(*route);
    if (key.empty()) return;
    const bool shared = std::any_of(m_Routes.begin(), m_Routes.end(), [&](const auto& r) {
        return r.get() != route && SaveKey(*r) == key;
    });
    if (shared) route->m_Name = ProposeRouteName();
}

// Works in two passes. Routes that would save to the file they were read from claim it first; the
// others follow in list order and get a new name if their target is taken. A new route "a" listed
// before one read from a.rte in the same folder is therefore the one renamed.
void CRouteList::SeparateSharedFiles() {
    // A route saving back to the file it was read from has the first claim.
    std::set<std::string> claimed;
    std::vector<CRoute*> others;
    for (auto& r : m_Routes) {
        const std::string key = SaveKey(*r);
        if (!key.empty() && SameFile(r->AutosaveTarget(), r->m_FilePath) &&
            claimed.insert(key).second)
            continue;
        others.push_back(r.get());
    }
    bool renamed = false;
    for (CRoute* route : others) {
        const std::string key = SaveKey(*route);
        if (key.empty() || claimed.insert(key).second) continue;
        route->m_Name = ProposeRouteName();
        // The new target is claimed as well, so that a later route in this pass cannot take it.
        claimed.insert(SaveKey(*route));
        renamed = true;
    }
    if (renamed) FillRouteCombo();
}

// Compares addresses without following the pointer, so even a pointer to a route already deleted
// can be asked about.
bool CRouteList::Contains(const CRoute* route) const {
    return route && std::any_of(m_Routes.begin(), m_Routes.end(),
                                [route](const auto& r) { return r.get() == route; });
}

int CRouteList::DeleteRoute(CRoute* route, int quiet) {
    if (!Contains(route)) return 0;
    if (!quiet && route == m_pActiveRoute) {
        // Without a callback to ask, the answer counts as no and the active route stays.
        if (!m_Ask ||
            !m_Ask("This route is your active route...\n\nContinue?", "Route deletion question"))
            return 0;
    }
    if (route == m_pActiveRoute) m_pActiveRoute = nullptr;
    if (route == m_pSelectedRoute) m_pSelectedRoute = nullptr;
    if (!quiet) RemoveFromRouteCombo(route);
    auto it = std::find_if(m_Routes.begin(), m_Routes.end(),
                           [route](const auto& r) { return r.get() == route; });
    const size_t index = size_t(it - m_Routes.begin());
    (*it)->DeleteAllTurnMarks();
    m_Routes.erase(it);
    // A cursor beyond the removed route moves back with the routes behind it: cursor 3 with route
    // 1 removed becomes 2.
    if (m_Cursor > index) --m_Cursor;
    return 1;
}

int CRouteList::RemoveAll(int save, int quiet) {
    const int count = GetCount();
    if (save) SaveAllRoutes();
    while (!m_Routes.empty()) {
        CRoute* route = m_Routes.front().get();
        // DeleteRoute refuses here only when the question about the active route is declined.
        // Without the erase below the same route would stay in front and the loop would not end.
        if (!DeleteRoute(route, quiet)) {
            // A declined question keeps nothing alive: the list goes all the same.
            m_Routes.erase(m_Routes.begin());
        }
    }
    m_pSelectedRoute = nullptr;
    m_pActiveRoute = nullptr;
    m_Cursor = 0;
    return count;
}

// Returns 1 whether or not the file was written; SaveToFile reports a failure itself.
int CRouteList::SaveRoute(CRoute* route) {
    if (route) route->SaveToFile("");
    return 1;
}

// The separation has to come first, or two routes with one target would overwrite each other's
// file.
int CRouteList::SaveAllRoutes() {
    SeparateSharedFiles();
    for (auto& r : m_Routes) SaveRoute(r.get());
    return GetCount();
}

// Loading asks for files until the dialog returns an empty path, and returns how many were chosen.
int CRouteList::SaveOrLoadRoutes(bool save) {
    // The autosave writes each route as saving at close does, beside its
    // file under its own name: a file's name passed as the target would
    // retitle the route and undo a name the sailor gave it.
    if (save) return SaveAllRoutes();
    if (!m_ChooseFile) return 0;
    RouteFileChoice choice;
    std::string folder = kvo::routes::RoutesFolder();
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    choice.folder = folder;
    choice.default_ext = "rte";
    choice.filter = ResString(kRouteFiles) + " (*.rte)|*.rte |" + ResString(kTextFiles) +
                    " (*.txt)|*.txt|" + ResString(kAllFiles) + " (*.*)|*.*||";
    choice.title = ResString(kSelectARouteFile) + "...";
    int loaded = 0;
    for (;;) {
        choice.file_name = folder + "/*.rte";
        const std::string path = m_ChooseFile(choice);
        if (path.empty()) break;
        CRoute* route = AddNewRoute(0, 0, "loaded rte");
        if (!route) break;
        route->GetFromFile(path);
        GiveOwnFileName(route);
        ShowNameInRouteCombo(route);
        ++loaded;
        choice.title = StrPrintf("[%i] %s", loaded, ResString(kOpenAnotherRouteFile).c_str());
    }
    return loaded;
}

CRoute* CRouteList::SetSelectedRoute(CRoute* route) {
    CRoute* previous = m_pSelectedRoute;
    m_pSelectedRoute = route;
    if (m_pCombo) {
        if (!route) {
            m_pCombo->SetCurSel(0);
        } else {
            const int line = m_pCombo->FindStringExact(route->m_Name);
            // The name may lead to the line of another route with the same name, so the line is
            // chosen only if it holds this one.
            if (line >= 0 && m_pCombo->GetItemData(line) == route) m_pCombo->SetCurSel(line);
        }
    }
    return previous;
}

CRoute* CRouteList::FindActiveRoute(int) {
    m_pActiveRoute = nullptr;
    for (auto& r : m_Routes) {
        if (r->m_Active) {
            m_pActiveRoute = r.get();
            r->FindNextTurnMark();
            break;
        }
    }
    return m_pActiveRoute;
}

// Returns 1 only when the route was made active. Toggling the active route switches it off and
// returns 0, and while another route is active the call changes nothing.
int CRouteList::SetActiveRoute(CRoute* route, int toggle) {
    if (!route) return 0;
    if (toggle && route == m_pActiveRoute) {
        route->m_Active = 0;
        m_pActiveRoute = nullptr;
        return 0;
    }
    if (m_pActiveRoute) return 0;
    m_pActiveRoute = route;
    route->Activate([this](const std::string& text, const std::string& caption) {
        return m_Ask && m_Ask(text, caption);
    });
    return 1;
}

// The first route in list order with a mark there wins; those after it are not asked.
CRoute* CRouteList::SelectTurnMarkAt(int x, int y, int tolerance) {
    for (auto& r : m_Routes)
        if (r->SelectTurnMarkAt(x, y, tolerance)) return r.get();
    return nullptr;
}

void CRouteList::DrawRoutes(kvo::raster::DC& dc, bool printing) {
    for (auto& r : m_Routes) DrawRoute(r.get(), dc, printing);
}

void CRouteList::DrawRoute(CRoute* route, kvo::raster::DC& dc, bool printing) {
    if (!route || !route->m_Visible || route->GetTurnMarkCount() == 0) return;
    route->Draw(dc, route == m_pSelectedRoute ? 255u : 0u, printing);
}

int CRouteList::FillRouteCombo() {
    if (!m_pCombo) return 0;
    m_pCombo->ResetContent();
    m_pCombo->SetItemData(m_pCombo->AddString(kComboFirstLine), nullptr);
    m_pCombo->SetCurSel(0);
    int added = 0;
    for (auto& r : m_Routes) {
        const int line = m_pCombo->AddString(r->m_Name);
        m_pCombo->SetItemData(line, r.get());
        if (r.get() == m_pSelectedRoute) m_pCombo->SetCurSel(line);
        ++added;
    }
    return added;
}

int CRouteList::AddToRouteCombo(CRoute* route) {
    if (!m_pCombo || !route) return 0;
    const int line = m_pCombo->AddString(route->m_Name);
    m_pCombo->SetItemData(line, route);
    if (route == m_pSelectedRoute) m_pCombo->SetCurSel(line);
    return m_pCombo->GetCount();
}

// The line is found by its route, not by the name it shows: a name looked
// up could be another route's, or one the route no longer has, and a line
// left behind would hold a route that is gone.
int CRouteList::RouteComboLine(const CRoute* route) const {
    if (!m_pCombo || !route) return -1;
    for (int line = 1; line < m_pCombo->GetCount(); ++line)
        if (m_pCombo->GetItemData(line) == route) return line;
    return -1;
}

int CRouteList::RemoveFromRouteCombo(CRoute* route) {
    const int line = RouteComboLine(route);
    if (line < 0) return 0;
    // Asked before the deletion, which clears the selection if it was on this line.
    const bool shown = m_pCombo->GetCurSel() == line;
    m_pCombo->DeleteString(line);
    // The box never shows nothing: without its route, the first line.
    if (shown) m_pCombo->SetCurSel(0);
    return 1;
}

int CRouteList::ZoomToAllRoutes() {
    if (m_Routes.empty()) return 1;
    double west = 0, east = 0, north = 0, south = 0;
    // The first route's own bounds are the start; starting from zeros would pull the point 0,0
    // into the area.
    m_Routes.front()->GetBounds(&west, &east, &north, &south);
    for (size_t i = 1; i < m_Routes.size(); ++i) {
        double w = 0, e = 0, n = 0, s = 0;
        m_Routes[i]->GetBounds(&w, &e, &n, &s);
        // Longitudes wrap round at 180 degrees, where -179 lies just east of 179, so a plain
        // comparison would choose the wrong side. Latitudes do not wrap and are compared directly.
        if (CUtils::EastWestSign(w, west) > 0) west = w;
        if (CUtils::EastWestSign(e, east) < 0) east = e;
        if (n > north) north = n;
        if (s < south) south = s;
    }
    ZoomToBounds(west, east, north, south);
    return 1;
}

void CRouteList::ZoomToRoute(CRoute* route) {
    if (!route) return;
    double west = 0, east = 0, north = 0, south = 0;
    route->GetBounds(&west, &east, &north, &south);
    ZoomToBounds(west, east, north, south);
}

void CRouteList::ZoomToBounds(double west, double east, double north, double south) {
    // Corners (north, west) and (south, east).
    if (m_ZoomToArea) m_ZoomToArea(west, east, north, south);
}

CRoute* CRouteList::GetFirstRoute() {
    // This and GetNextRoute share one cursor, so a walk begun inside another disturbs the outer
    // one.
    return CursorFirst(m_Routes, &m_Cursor);
}

CRoute* CRouteList::GetNextRoute() {
    return CursorNext(m_Routes, &m_Cursor);
}
