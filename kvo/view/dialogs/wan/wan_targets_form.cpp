#include "kvo/view/dialogs/wan/wan_targets_form.h"

#include <cstdlib>
#include <memory>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/user_prompt.h"
#include "kvo/core/util/utils.h"
#include "kvo/hub/hub.h"
#include "kvo/res/string_table.h"
#include "kvo/targets/wan_target.h"
#include "platform/profile/profile_store.h"
#include "platform/secrets/secret_store.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kConnect = 36036,
    kDisconnect = 36053,
    kNoTargetsDefined = 35411,
    kNothingSelected = 36133,
    kOnlyOnePrimaryTarget = 37147,
    kOpen = 36136,
    kPrimaryTargetNote = 37148,
    kSelectionError = 37149,
};

const char kYes[] = "Y";
const char kPasswordKey[] = "GpsGate Password";
const char kNo[] = "-";

// The list file separates its fields with "~" and its entries with line
// ends: neither may be part of a name or an address.
std::string WithoutSeparators(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != '~' && c != '\r' && c != '\n') out += c;
    return out;
}

int IntOf(const std::string& text) {
    return std::atoi(text.c_str());
}

}  // namespace

const CDlgWanTargets::Column CDlgWanTargets::kColumns[11] = {
    {"", 36116, 100, false}, {"URL", 0, 102, false}, {"Port", 0, 40, false}, {"OS", 0, 30, true},
    {"ON", 0, 30, true},     {"Lat", 0, 66, false},  {"Lng", 0, 66, false},  {"SOG", 0, 40, false},
    {"COG", 0, 40, false},   {"TID", 0, 60, false},  {"", 36220, 44, false},
};

CDlgWanTargets::CDlgWanTargets(kvoNMEA& hub) : m_Hub(hub) {}

std::string CDlgWanTargets::HeaderText(int column) const {
    const Column& c = kColumns[column];
    return c.string_id ? ResString(c.string_id) : c.header;
}

CDlgWanTargets::Row CDlgWanTargets::RowOf(const CWanTarget& e) const {
    Row r;
    r.name = e.m_Name;
    r.url = e.m_Host;
    r.port = std::to_string(e.m_Port);
    r.os = e.m_OwnShip ? kYes : kNo;
    r.on = e.m_Connect ? kYes : kNo;
    r.lat = CUtils::FormatCoordinate(e.m_Lat, "lat", g_NavTools.Coordinates, 2);
    r.lng = CUtils::FormatCoordinate(e.m_Lon, "long", g_NavTools.Coordinates, 2);
    r.sog = CUtils::FormatSpeed(static_cast<float>(e.m_Sog), g_NavTools.Speeds, 1, 1);
    r.cog = CUtils::FormatHeading(e.m_Cog, false, e.m_Lat, e.m_Lon, 0);
    r.tid = std::to_string(e.m_ConnectionId);
    r.timeout = std::to_string(e.m_Timeout);
    r.entry = const_cast<CWanTarget*>(&e);
    return r;
}

void CDlgWanTargets::OnInitDialog() {
    kvo::profile::ProfileStore& profile = kvo::profile::AppProfile();
    g_NavTools.GpsGateUsername = profile.GetString("", "GpsGate Username", "");
    // A password an older version left in the profile is still read; the
    // close moves it to the secret store.
    if (auto plain = profile.Find("", kPasswordKey)) {
        g_NavTools.GpsGatePassword = *plain;
        m_PlainPasswordFound = true;
    } else if (auto kept = kvo::secrets::UserSecrets().Lookup(kPasswordKey)) {
        g_NavTools.GpsGatePassword = *kept;
    }
    m_User = g_NavTools.GpsGateUsername;
    m_Password = g_NavTools.GpsGatePassword;
    m_ServiceShown = false;
    m_Rows.clear();
    for (const auto& e : m_Hub.m_WanList)
        if (e) m_Rows.push_back(RowOf(*e));
    m_Selected.clear();
    if (m_Rows.empty()) {
        m_DisplayName = ResString(kNoTargetsDefined);
        m_Url = "url";
        m_Port = "0";
        m_TimeOut = "60";
    } else {
        FillEditFields(0);
    }
    RefreshButtons();
}

void CDlgWanTargets::FillEditFields(int row) {
    const Row& r = m_Rows[static_cast<size_t>(row)];
    m_DisplayName = r.name;
    m_Url = r.url;
    m_Port = r.port;
    m_TimeOut = r.timeout;
}

bool CDlgWanTargets::IsServiceRow(int row) const {
    if (row < 0 || row >= static_cast<int>(m_Rows.size())) return false;
    return m_Hub.IsGpsGateHost(m_Rows[static_cast<size_t>(row)].url);
}

int CDlgWanTargets::SelectedRow() const {
    return m_Selected.size() == 1 ? m_Selected[0] : -1;
}

void CDlgWanTargets::OnSelectionChanged(const std::vector<int>& selected, int focused) {
    m_Selected.clear();
    for (int row : selected)
        if (row >= 0 && row < static_cast<int>(m_Rows.size())) m_Selected.push_back(row);
    if (focused >= 0 && focused < static_cast<int>(m_Rows.size())) {
        FillEditFields(focused);
        m_ServiceShown = IsServiceRow(focused);
        m_NameUrlPortEnabled = !m_ServiceShown;
    }
    RefreshButtons();
}

void CDlgWanTargets::OnNameChanged(const std::string& typed) {
    m_DisplayName = WithoutSeparators(typed);
    const int row = SelectedRow();
    const bool same = row >= 0 && m_Rows[static_cast<size_t>(row)].name == m_DisplayName;
    m_AddEnabled = !same;
    m_ApplyEnabled = same;
}

void CDlgWanTargets::OnUrlChanged(const std::string& typed) {
    m_Url = WithoutSeparators(typed);
}

void CDlgWanTargets::UpdateEntry(Row& row) {
    if (!row.entry) {
        m_Hub.m_WanList.push_back(std::make_unique<CWanTarget>());
        row.entry = m_Hub.m_WanList.back().get();
    }
    CWanTarget& e = *row.entry;
    e.m_Name = row.name;
    e.m_Host = row.url;
    e.m_Port = IntOf(row.port);
    e.m_OwnShip = row.os == kYes ? 1 : 0;
    e.m_Connect = row.on == kYes ? 1 : 0;
    e.m_Timeout = IntOf(row.timeout);
}

void CDlgWanTargets::OnAdd() {
    Row r;
    r.name = WithoutSeparators(m_DisplayName);
    r.url = WithoutSeparators(m_Url);
    r.port = std::to_string(IntOf(m_Port));
    r.os = r.on = kNo;
    r.lat = r.lng = r.sog = r.cog = r.tid = "0";
    r.timeout = std::to_string(IntOf(m_TimeOut));
    m_Rows.push_back(r);
    for (Row& row : m_Rows) UpdateEntry(row);
    RefreshButtons();
}

void CDlgWanTargets::OnApply() {
    const int row = SelectedRow();
    if (row < 0) return;
    Row& r = m_Rows[static_cast<size_t>(row)];
    r.url = WithoutSeparators(m_Url);
    r.port = std::to_string(IntOf(m_Port));
    r.timeout = std::to_string(IntOf(m_TimeOut));
    RefreshButtons();
}

void CDlgWanTargets::OnDelete() {
    const int row = SelectedRow();
    if (row < 0) return;
    CWanTarget* entry = m_Rows[static_cast<size_t>(row)].entry;
    m_Rows.erase(m_Rows.begin() + row);
    m_Selected.clear();
    if (entry) {
        // Its connection ends first; the entry goes at once.
        m_Hub.StopWanConnection(*entry);
        auto& list = m_Hub.m_WanList;
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->get() == entry) {
                list.erase(it);
                break;
            }
    }
    RefreshButtons();
}

void CDlgWanTargets::OnSetAsPrimaryShip() {
    if (m_Selected.size() > 1) {
        AskUser(ResString(kOnlyOnePrimaryTarget), ResString(kSelectionError), UserPrompt::kOk);
        return;
    }
    if (m_Selected.empty()) {
        AskUser(ResString(kPrimaryTargetNote), ResString(kSelectionError), UserPrompt::kOk);
        return;
    }
    Row& chosen = m_Rows[static_cast<size_t>(m_Selected[0])];
    const bool was = chosen.os == kYes;
    for (Row& r : m_Rows) r.os = kNo;
    chosen.os = was ? kNo : kYes;
    RefreshButtons();
}

void CDlgWanTargets::OnToggleConnect() {
    if (m_Selected.empty()) {
        AskUser(ResString(kNothingSelected), ResString(kNothingSelected), UserPrompt::kOk);
        return;
    }
    for (int row : m_Selected) {
        Row& r = m_Rows[static_cast<size_t>(row)];
        r.on = r.on == kYes ? kNo : kYes;
    }
    RefreshButtons();
}

void CDlgWanTargets::OnConnectAll() {
    for (Row& r : m_Rows) {
        r.on = kYes;
        if (r.entry) r.entry->m_Connect = 1;
    }
    RefreshButtons();
}

void CDlgWanTargets::OnDisconnectAll() {
    for (Row& r : m_Rows) {
        r.on = kNo;
        if (r.entry) r.entry->m_Connect = 0;
    }
    RefreshButtons();
}

void CDlgWanTargets::OnOpenRefreshConnections() {
    for (Row& r : m_Rows) {
        const bool on = r.on == kYes;
        const bool running = IntOf(r.tid) != 0;
        if (!on && running) {
            if (r.entry) m_Hub.StopWanConnection(*r.entry);
            r.tid = "0";
        } else if (on && !running) {
            UpdateEntry(r);
            const uint32_t id = m_Hub.StartWanConnection(*r.entry);
            r.tid = std::to_string(id);
            if (id == 0) r.on = kNo;
        }
    }
    RefreshButtons();
}

void CDlgWanTargets::RefreshButtons() {
    const size_t n = m_Selected.size();
    m_PrimaryEnabled = m_DeleteEnabled = n == 1;
    m_ToggleEnabled = n >= 1;
    int open = 0, toConnect = 0, toDisconnect = 0;
    for (Row& r : m_Rows) {
        const uint32_t tid = static_cast<uint32_t>(std::strtoul(r.tid.c_str(), nullptr, 10));
        if (r.on == kYes && tid != 0) {
            if (!m_Hub.FindWanEntry(tid)) {
                // Its connection has ended.
                r.on = kNo;
                r.tid = "0";
            } else {
                ++open;
            }
        } else if (r.on == kYes) {
            ++toConnect;
        } else if (tid != 0) {
            ++toDisconnect;
        }
        if (r.entry) {
            const Row now = RowOf(*r.entry);
            r.lat = now.lat;
            r.lng = now.lng;
            r.sog = now.sog;
            r.cog = now.cog;
        }
    }
    m_Status = ResString(kOpen) + " " + std::to_string(open) + ".   " + ResString(kDisconnect) +
               " " + std::to_string(toDisconnect) + ", " + ResString(kConnect) + " " +
               std::to_string(toConnect);
    m_OpenEnabled = toConnect + toDisconnect > 0;
}

void CDlgWanTargets::OnClose() {
    for (Row& r : m_Rows) UpdateEntry(r);
    g_NavTools.GpsGateUsername = WithoutSeparators(m_User);
    kvo::profile::ProfileStore& profile = kvo::profile::AppProfile();
    profile.WriteString("", "GpsGate Username", g_NavTools.GpsGateUsername);
    if (m_PlainPasswordFound || m_Password != g_NavTools.GpsGatePassword) {
        g_NavTools.GpsGatePassword = m_Password;
        if (m_Password.empty())
            kvo::secrets::UserSecrets().Clear(kPasswordKey);
        else if (!kvo::secrets::UserSecrets().Store(kPasswordKey, m_Password))
            return;  // kept in memory only: the profile never holds it
        profile.DeleteValue("", kPasswordKey);
        m_PlainPasswordFound = false;
    }
}
