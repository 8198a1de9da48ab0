// The GRIB Viewer's list rules, wheel, switches and placement.

#include "kvo/weather/grib_viewer_form.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <stdexcept>

#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/user_prompt.h"
#include "kvo/core/util/utils.h"
#include "kvo/weather/grib_mail.h"
#include "kvo/weather/grib_selection.h"
#include "platform/profile/profile_store.h"

namespace {

const char* kGribs = "Settings\\GRIBS";
const char* kWindowPos = "Settings\\GRIBS\\WindowPos";
// Passed to GetString as the default, so getting this text back means that no placement is stored.
const char* kNoDefault = "no default";

// Whether a Data Types entry's parameter is the message's kind; one entry
// covers both components of wind and current.
bool SameKind(int64_t entry, int parameter) {
    // Parameters 33 and 34 both become 33, and 49 and 50 both become 49, so an entry for 33
    // matches a message with 34 but not one with 49.
    auto base = [](int64_t p) -> int64_t {
        if (p == 34) return 33;
        if (p == 50) return 49;
        return p;
    };
    return base(entry) == base(parameter);
}

// The entry with the text, added (item data 0) when missing.
GribListEntry& FindOrAdd(std::vector<GribListEntry>& list, const std::string& text) {
    for (GribListEntry& e : list)
        if (e.m_Text == text) return e;
    // push_back may move the entries, so a reference from an earlier call on the same list must
    // not be used after this.
    list.push_back({text, 0});
    return list.back();
}

std::string ForecastText(int hours) {
    return StrPrintf("%03i hrs", hours);
}

}  // namespace

GribDisplaySettings g_GribDisplay;
// Must stay below g_GribDisplay: objects in one file are initialised in the order of their
// definitions, and the form is built on those settings.
GribViewerForm g_DlgGribViewer{g_GribDisplay};

std::string FormatGribWindowRect(const GribWindowRect& r) {
    return StrPrintf("%05i %05i %05i %05i", r.m_Left, r.m_Right, r.m_Top, r.m_Bottom);
}

// Reads what FormatGribWindowRect writes, such as "00010 00810 00020 00620": four fields of five
// characters and three blanks make the 23 required here. The first three fields are taken by
// position and the last from the end of the text. When the result is false, `r` is left unchanged.
bool ParseGribWindowRect(const std::string& text, GribWindowRect& r) {
    if (text == kNoDefault || text.size() < 23) return false;
    r.m_Left = std::atoi(text.substr(0, 5).c_str());
    r.m_Right = std::atoi(text.substr(6, 5).c_str());
    r.m_Top = std::atoi(text.substr(12, 5).c_str());
    r.m_Bottom = std::atoi(text.substr(text.size() - 5).c_str());
    return true;
}

GribViewerForm::GribViewerForm(GribDisplaySettings& settings) : m_Settings(settings) {}

GribViewerForm::~GribViewerForm() {
    // Only pointers that still lead to this form are cleared, so the end of one form does not cut
    // off another that was attached later.
    if (g_Grib.m_Lists == &m_Lists) {
        g_Grib.m_Lists = nullptr;
        g_Grib.m_Settings = nullptr;
    }
}

void GribViewerForm::Attach(CGrib& grib) {
    grib.m_Lists = &m_Lists;
    grib.m_Settings = &m_Settings;
    m_Files.m_Settings = &m_Settings;
    m_Files.Attach(grib);
}

bool GribViewerForm::OnInitDialog(const kvo::profile::ProfileStore& profile,
                                  GribWindowRect& placement) {
    const bool placed =
        ParseGribWindowRect(profile.GetString(kWindowPos, "V Win", kNoDefault), placement);
    ParseGribDisplayString(profile.GetString(kGribs, "Set_Display", kGribDisplayDefault),
                           m_Settings, m_Settings.m_ShowGribs);
    m_Settings.m_PoleLength = profile.GetInt(kGribs, "Set_polelen", 24);
    m_Settings.m_FlagLength = profile.GetInt(kGribs, "Set_flaglen", 5);
    m_Settings.m_FlagAngle = profile.GetInt(kGribs, "Set_flagangle", 70);
    return placed;
}

void GribViewerForm::SavePlacement(kvo::profile::ProfileStore& profile,
                                   const GribWindowRect& rect) const {
    profile.WriteString(kWindowPos, "V Win", FormatGribWindowRect(rect));
}

void GribViewerForm::Redraw() {
    m_RedrawFlag = 1;
    if (m_InvalidateView) m_InvalidateView();
}

// Rebuilds both lists by mark and sweep, with the item data as the mark. All marks go to 0, each
// checked message of a selected type then marks its date with the negative reference time and its
// forecast with 1, and unmarked entries are erased. Entries that survive are not recreated, so
// they keep their selection.
void GribViewerForm::RefreshDateAndForecastLists() {
    for (GribListEntry& e : m_Lists.m_IssueDates) e.m_Data = 0;
    for (GribListEntry& e : m_Lists.m_Forecasts) e.m_Data = 0;
    bool anyType = false;
    for (const GribListEntry& t : m_Lists.m_DataTypes) anyType = anyType || t.m_Selected;
    for (int slot = 1; slot <= m_Files.m_ItemCount; ++slot) {
        const GribTreeItem item = m_Files.m_Items[static_cast<size_t>(slot)];
        const GribMessage* r = m_Files.m_Tree.Record(item);
        if (!r || !m_Files.m_Tree.IsChecked(item)) continue;
        for (const GribListEntry& type : m_Lists.m_DataTypes) {
            if (!type.m_Selected || !SameKind(type.m_Data, r->m_Parameter)) continue;
            GribListEntry& date =
                FindOrAdd(m_Lists.m_IssueDates, FormatGribIssueText(r->m_RefTime));
            date.m_Data = -std::llabs(r->m_RefTime);
            GribListEntry& forecast =
                FindOrAdd(m_Lists.m_Forecasts, ForecastText(r->m_ForecastHours));
            // A forecast found only under dates that are not selected keeps the mark 0 and is
            // erased below, even if it was just added.
            if (date.m_Selected) forecast.m_Data = 1;
        }
    }
    // Without a selected type nothing has been marked, and the sweep would empty both lists; they
    // keep their entries instead.
    if (!anyType) return;
    auto erase = [](std::vector<GribListEntry>& list, auto drop) {
        list.erase(std::remove_if(list.begin(), list.end(), drop), list.end());
    };
    erase(m_Lists.m_IssueDates, [](const GribListEntry& e) { return e.m_Data >= 0; });
    erase(m_Lists.m_Forecasts, [](const GribListEntry& e) { return e.m_Data == 0; });
}

// Narrows the other two lists to the selected date: the forecasts are built anew, which drops
// their selection, and types without a checked message of that date are deselected. The date is
// recognised by the item data that RefreshDateAndForecastLists stored, so that must have run
// before.
void GribViewerForm::OnSelchangeIssueDates() {
    const int selected = GribListSelection(m_Lists.m_IssueDates);
    const int64_t key =
        selected < 0 ? 0 : std::llabs(m_Lists.m_IssueDates[static_cast<size_t>(selected)].m_Data);
    m_Lists.m_Forecasts.clear();
    std::set<size_t> hit;
    for (int slot = 1; slot <= m_Files.m_ItemCount; ++slot) {
        const GribTreeItem item = m_Files.m_Items[static_cast<size_t>(slot)];
        const GribMessage* r = m_Files.m_Tree.Record(item);
        if (!r || !m_Files.m_Tree.IsChecked(item) || r->m_RefTime != key) continue;
        for (size_t t = 0; t < m_Lists.m_DataTypes.size(); ++t) {
            const GribListEntry& type = m_Lists.m_DataTypes[t];
            if (!type.m_Selected || !SameKind(type.m_Data, r->m_Parameter)) continue;
            hit.insert(t);
            FindOrAdd(m_Lists.m_Forecasts, ForecastText(r->m_ForecastHours)).m_Data = 1;
        }
    }
    for (size_t t = 0; t < m_Lists.m_DataTypes.size(); ++t)
        if (!hit.count(t)) m_Lists.m_DataTypes[t].m_Selected = false;
    m_Lists.m_Forecasts.erase(std::remove_if(m_Lists.m_Forecasts.begin(), m_Lists.m_Forecasts.end(),
                                             [](const GribListEntry& e) { return e.m_Data == 0; }),
                              m_Lists.m_Forecasts.end());
}

void GribViewerForm::OnSelchangeDataTypes() {
    RefreshDateAndForecastLists();
    Redraw();
    m_Focus = Focus::kIssueDates;
}

void GribViewerForm::OnSelchangeForecasts() {
    RefreshDateAndForecastLists();
    Redraw();
    m_Focus = Focus::kForecasts;
}

// Turning away moves towards the first forecast and stops there; turning the other way wraps from
// the last to the first. With three entries and the last selected, the index goes from 2 to 1 or
// to 0.
void GribViewerForm::OnMouseWheel(bool away) {
    m_Focus = Focus::kDialog;
    std::vector<GribListEntry>& list = m_Lists.m_Forecasts;
    const int s = GribListSelection(list);
    if (s < 0) return;
    const int n = static_cast<int>(list.size());
    int next = s;
    if (away) {
        if (s > 0) next = s - 1;
    } else {
        next = s < n - 1 ? s + 1 : 0;
    }
    if (next == s) return;
    SelectGribListEntry(list, next);
    Redraw();
}

void GribViewerForm::OnGribWeatherOverlays() {
    m_Settings.m_ShowGribs = m_Settings.m_ShowGribs ? 0 : 1;
    m_Visible = m_Settings.m_ShowGribs != 0;
    Redraw();
}

bool GribViewerForm::OnViewInitialUpdate(const kvo::profile::ProfileStore& profile,
                                         const std::string& dataRoot, GribWindowRect& placement) {
    Attach(g_Grib);
    // An inbox folder that is already set is kept; without a data root it stays empty.
    if (m_Files.m_InboxFolder.empty() && !dataRoot.empty())
        m_Files.m_InboxFolder = CUtils::ResolveNoCase(dataRoot, "GRIBS/INBOX/");
    const bool placed = OnInitDialog(profile, placement);
    m_Files.LoadGribTables(dataRoot);
    m_Files.LoadFileSettings(profile);
    LoadGribMailSettings(profile);
    m_Visible = m_Settings.m_ShowGribs != 0;
    return placed;
}

void GribViewerForm::OnShowHide() {
    Redraw();
}

void GribViewerForm::OnSettings() {
    if (m_RunSettings) m_RunSettings(m_Settings);
    Redraw();
}

void GribViewerForm::OnLoadGribFiles(kvo::profile::ProfileStore& profile) {
    if (m_FilesVisible) {
        m_FilesVisible = false;
        return;
    }
    m_FilesVisible = true;
    const std::string title = m_Title, filesTitle = m_FilesTitle;
    // The scans below run only while no files are listed; otherwise opening the window just shows
    // what is there.
    if (m_Files.m_ItemCount > 0 || !m_Files.m_Tree.Empty()) return;
    m_Title = "Finding files...";
    m_Files.RefreshTreeFromFolder();
    m_Title = "Scanning Inbox...";
    // "MAPI_OK" is 0 while a first scan runs: a scan that brought the
    // program down is not started again without asking.
    const char* section = "Settings\\GRIBS";
    // The default 2 means that no scan has been recorded yet, 0 that one began without reaching
    // its end, and 1 that the next may run without a question.
    const int guard = profile.GetInt(section, "MAPI_OK", 2);
    bool scan = true;
    if (guard == 2) {
        profile.WriteInt(section, "MAPI_OK", 0);
    } else if (guard == 0) {
        scan = AskUser(
            "KVO is about to Scan your Maildir Inbox for GRIB messages.\n\nIt appears as if this "
            "action has previously critically failed.\n\nDo you wish to try this operation again?",
            "Possible MAPI Problem", UserPrompt::kYesNo);
    }
    bool scanned = false, ended = !scan;
    if (scan) {
        try {
            m_Files.RefreshInboxList();
            scanned = ended = true;
        } catch (const std::exception&) {
            AskUser(StrPrintf("Error #%i scanning Inbox", errno), "MAPI Error 1");
        }
    }
    // `ended` is also true when the user declined, so 1 is stored then as well. After an exception
    // the value stays as it was: 0 if this was the first scan, which brings up the question next
    // time.
    if (ended) profile.WriteInt(section, "MAPI_OK", 1);
    if (!scanned) {
        m_Files.m_InboxEnabled = m_Files.m_InboxRefreshEnabled = m_Files.m_InboxLoadEnabled = false;
        m_Files.m_InboxList.insert(m_Files.m_InboxList.begin(),
                                   "<< Inbox disabled. MAPI failure. >>");
    }
    m_Title = "Scanning Folder...";
    m_Files.RefreshFolderList();
    m_Title = title;
    m_FilesTitle = filesTitle;
}

void GribViewerForm::OnRequestNewData(kvo::profile::ProfileStore& profile) {
    // The form lives only for this call, so the area and the mail switch are copied in after its
    // constructor has run and copied back before it goes. Save runs even when no m_RunRequest is
    // set.
    GribRequestForm request(profile);
    request.m_Lat1 = m_Files.m_Lat1;
    request.m_Lat2 = m_Files.m_Lat2;
    request.m_Lng1 = m_Files.m_Lng1;
    request.m_Lng2 = m_Files.m_Lng2;
    request.m_UseSimpleMapi = m_Files.m_UseSimpleMapi;
    if (m_RunRequest) m_RunRequest(request);
    m_Files.m_Lat1 = request.m_Lat1;
    m_Files.m_Lat2 = request.m_Lat2;
    m_Files.m_Lng1 = request.m_Lng1;
    m_Files.m_Lng2 = request.m_Lng2;
    m_Files.m_UseSimpleMapi = request.m_UseSimpleMapi;
    request.Save(profile);
}

const std::vector<GribViewerForm::ToolTip>& GribViewerForm::ToolTips() {
    static const std::vector<ToolTip> kTips = {
        {kDataTypes, "Loaded Message Types"},
        {kIssueDates, "Issue Dates/Time of loaded messages"},
        {kForecasts, "Available Forecast Periods"},
        {kShowHide, "Overlay GRIB data on chart?"},
        {kLoadFiles, "Get GRIB data and add to overlay"},
        {kRequestData, "Prepare/Send a new GRIB data request"},
        {kSettings, "Change how GRIB data is displayed"},
        {kAnimate, "Enable slide-show"},
    };
    return kTips;
}

// The order matters: the refresh gives the date entries the item data that OnSelchangeIssueDates
// looks up, and that call deselects types without messages of this date. The kinds are therefore
// selected after it, and the forecast last, once OnSelchangeDataTypes has settled the list.
int SelectGribIssue(int64_t t) {
    if (!IsGribIssueSelected(t, 0)) return 0;
    GribViewerForm& v = g_DlgGribViewer;
    v.RefreshDateAndForecastLists();
    SelectGribIssueText(t);
    v.OnSelchangeIssueDates();
    SelectAllGribKinds();
    v.OnSelchangeDataTypes();
    SelectFirstGribForecast();
    // Set at the end because OnSelchangeDataTypes leaves the focus on the issue dates.
    v.m_Focus = GribViewerForm::Focus::kForecasts;
    return 1;
}

int GribAnimation::Step(GribViewerForm& viewer) {
    if (m_Pause > 0) {
        m_Pause = 0;
        return 0;
    }
    // Only "above 0" counts: the count need not run on below -1.
    m_Pause = std::max(m_Pause - 1, -1);
    // The count also runs while m_Animate is off, so the first step after switching on can come at
    // once.
    ++m_Tick;
    if (!viewer.m_Settings.m_Animate) return 0;
    double seconds = std::atof(viewer.m_Settings.m_AnimateSeconds.c_str());
    if (!std::isfinite(seconds)) seconds = 0;  // not a number counts as 0
    // With "3" seconds the count goes from 1 to 2, 3 and 4, and only 3 < 4 lets the step through:
    // one step in three calls. With 0 each call that gets this far makes a step.
    if (!(seconds < m_Tick)) return 0;
    m_Tick = 1;
    std::vector<GribListEntry>& list = viewer.m_Lists.m_Forecasts;
    const int s = GribListSelection(list);
    const int n = static_cast<int>(list.size());
    // An index of -1 (nothing selected) also comes here if the list has entries, and the show then
    // starts with entry 0.
    if (s < n - 1) {
        SelectGribListEntry(list, s + 1);
    } else if (s == n - 1) {
        // Makes the next call return early without counting, so the first forecast stays one call
        // longer after the wrap.
        m_Pause = 1;
        SelectGribListEntry(list, 0);
    } else {
        m_Pause = 2;
        SelectGribListEntry(list, 0);
    }
    // Tells the caller that a step was made; no redraw is requested here.
    return 1;
}

int GribAnimationStep() {
    static GribAnimation animation;
    return animation.Step(g_DlgGribViewer);
}
