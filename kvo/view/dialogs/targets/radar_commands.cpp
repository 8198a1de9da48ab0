// The Acquired Targets form's command buttons and the manual-target flow.
#include <algorithm>

#include "chartlib/ovlib.h"
#include "kvo/core/alarms/signals.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/user_prompt.h"
#include "kvo/core/util/utils.h"
#include "kvo/res/string_table.h"
#include "kvo/targets/list_file_fields.h"
#include "kvo/targets/reserved_identity.h"
#include "kvo/targets/targets.h"
#include "kvo/view/dialogs/targets/friends_form.h"
#include "kvo/view/dialogs/targets/manual_target_form.h"
#include "kvo/view/dialogs/targets/radar_form.h"
#include "platform/shell/shell_open.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kAlarmsText = 36260,
    kHideTarget = 36076,
    kKVOMessage = 35500,
    kNotImplemented = 35503,
    kOffText = 36259,
    kOnText = 36258,
    kPrivateMessagingNotGuaranteed = 37007,
    kSendPrivateMessageTo = 37008,
    kShowTarget = 36192,
};

constexpr const char* kManualPrefix = "_MAN ";
constexpr const char* kAisLogCopy = "Logfiles/!tempshowaislog (delete or rename me).txt";

// The manual target's values as the dialog shows them, taken from a
// target of the list without touching it: a position picked on the chart
// goes into this copy, never into the target the ships report.
std::unique_ptr<CTargets> PendingCopyOf(const CTargets& t) {
    auto copy = std::make_unique<CTargets>();
    copy->m_Name = t.m_Name;
    copy->m_Mmsi = t.m_Mmsi;
    copy->m_Lat = t.m_Lat;
    copy->m_Lon = t.m_Lon;
    copy->m_Cog = t.m_Cog;
    copy->m_Sog = t.m_Sog;
    copy->m_ShipType = t.m_ShipType;
    copy->m_NavStatus = t.m_NavStatus;
    copy->m_Accuracy = t.m_Accuracy;
    copy->m_Epfd = t.m_Epfd;
    copy->m_DimBow = t.m_DimBow;
    copy->m_DimStern = t.m_DimStern;
    copy->m_DimPort = t.m_DimPort;
    copy->m_DimStarboard = t.m_DimStarboard;
    copy->m_ClassLetter = t.m_ClassLetter;
    copy->m_LastUpdate = t.m_LastUpdate;
    return copy;
}

// Counts a modal form as open for as long as it runs.
class OpenForm {
  public:
    explicit OpenForm(int& count) : m_Count(count) { ++m_Count; }
    ~OpenForm() { --m_Count; }
    OpenForm(const OpenForm&) = delete;
    OpenForm& operator=(const OpenForm&) = delete;

  private:
    int& m_Count;
};

}  // namespace

void CRadar::EnableTargetButtons(const CTargets* target, bool enable) {
    if (target) {
        m_Buttons.send_message = enable && target->m_DteReady != 0;
        m_Buttons.add_to_friends = enable;
        m_Buttons.hide_show = ResString(target->m_Visible ? kHideTarget : kShowTarget);
    } else {
        m_Buttons.send_message = false;
        m_Buttons.add_to_friends = false;
        m_Buttons.hide_show = "Show/Hide";
    }
    m_Buttons.target_buttons = enable;
}

void CRadar::OnDeleteTarget() {
    CTargets* t = FindTargetByMmsi(GetSelectedMmsi());
    if (!t) return;
    RemoveTarget(t);
    RebuildList();
    if (m_pView) m_pView->RedrawChart();
}

void CRadar::OnClearAll() {
    m_Rows.clear();
    m_SelectionMark = -1;
    SetSelectedTarget(nullptr);
    m_Hub.ClearTargets();
    EnableTargetButtons(nullptr, false);
    if (m_pView) m_pView->RedrawChart();
}

void CRadar::OnHideTarget() {
    CTargets* t = FindTargetByMmsi(GetSelectedMmsi());
    if (!t) return;
    t->m_Visible = t->m_Visible ? 0 : 1;
    RebuildList();
}

void CRadar::OnRefresh() {
    RebuildList();
}

void CRadar::OnPanToTarget() {
    const int32_t mmsi = GetSelectedMmsi();
    if (mmsi <= 0) return;
    const CTargets* t = FindTargetByMmsi(mmsi);
    if (!t || !m_pView) return;
    int north = 0, east = 0;
    ovDegree2Merc(t->m_Lat, t->m_Lon, &north, &east);
    m_pView->CentreChartAt(north, east);
}

void CRadar::OnPanToCpa() {
    const int32_t mmsi = GetSelectedMmsi();
    if (mmsi <= 0) return;
    CTargets* t = FindTargetByMmsi(mmsi);
    if (!t) return;
    double cpaLat, cpaLon, run, dcpa;
    t->ComputeCpa(m_Hub.m_Lat, m_Hub.m_Lng, m_Hub.m_Cog, m_Hub.m_Sog, cpaLat, cpaLon, run, dcpa);
    if (m_pView) {
        int north = 0, east = 0;
        ovDegree2Merc(t->m_CpaLat, t->m_CpaLon, &north, &east);
        m_pView->CentreChartAt(north, east);
    }
    SetSelectedTarget(t);
}

void CRadar::OnSendMessage() {
    const CTargets* t = FindTargetByMmsi(GetSelectedMmsi());
    if (!t) return;
    const std::string name =
        !t->m_Name.empty() && t->m_Name[0] == '{' ? std::to_string(t->m_Mmsi) : t->m_Name;
    if (t->m_DteReady == 0) {
        const std::string caption = ResString(kSendPrivateMessageTo) + " : " + name;
        const bool yes =
            m_pDialogs ? m_pDialogs->AskYesNo(ResString(kPrivateMessagingNotGuaranteed), caption)
                       : AskUser(ResString(kPrivateMessagingNotGuaranteed), caption,
                                 UserPrompt::kOkCancel);
        if (!yes) return;
    }
    // Private messages are not sent: the box says so.
    if (m_pDialogs) {
        m_pDialogs->ShowMessage(ResString(kNotImplemented), ResString(kKVOMessage));
    } else {
        AskUser(ResString(kNotImplemented), ResString(kKVOMessage));
    }
}

void CRadar::OnFriends() {
    CDlgFriends form(&m_Hub.m_FriendsList);
    const OpenForm open(m_FormsOpen);
    if (m_pDialogs) m_pDialogs->RunFriends(form);
}

void CRadar::OnAddToFriends() {
    CTargets* t = FindTargetByMmsi(GetSelectedMmsi());
    CDlgFriends form(&m_Hub.m_FriendsList);
    form.m_AddPending = 1;
    if (t) {
        form.OnNickNameChanged(t->m_Name);
        form.m_MmsiText = std::to_string(t->m_Mmsi);
    }
    {
        const OpenForm open(m_FormsOpen);
        if (m_pDialogs) m_pDialogs->RunFriends(form);
    }
    if (form.m_FriendAdded && t) {
        t->m_IsFriend = 1;
        t->m_FriendName = form.m_AddedName;
    }
}

void CRadar::OnAlarms() {
    m_AlarmSwitch = m_AlarmSwitch ? 0 : 1;
    for (int* alarm : {&g_NavTools.NewTarget, &g_NavTools.NewCollisionThreat,
                       &g_NavTools.NewTargetinSafeZone, &g_NavTools.AISMsgReceived,
                       &g_NavTools.DistressMsgRec, &g_NavTools.WPTArrival, &g_NavTools.WPTAnchor})
        *alarm = m_AlarmSwitch;
    m_Buttons.alarms = ResString(kAlarmsText) + " " + ResString(m_AlarmSwitch ? kOnText : kOffText);
}

void CRadar::OnConversions() {
    if (m_pView) m_pView->RunConversions();
}

void CRadar::OnMore() {
    m_Display.ShowSettings = 1;
}

void CRadar::OnLess() {
    m_Display.ShowSettings = 0;
}

void CRadar::OnShowAisLog() {
    std::string text;
    m_Hub.m_AisLog.ReadAll(text);
    const std::string path = CUtils::DataRootFile(kAisLogCopy);
    if (!path.empty() && kvo::listfile::ReplaceFile(path, text)) {
        kvo::shell::Opener().Open(path, "");
        return;
    }
    for (int i = 0; i < 3; ++i) BeepIfEnabled(500, 800);
}

void CRadar::OnChartPick(double lat, double lon) {
    const int slot = m_PickState == kPickPosition2 ? 1 : 0;
    m_PickedLat[slot] = lat;
    m_PickedLon[slot] = lon;
    OnManualAddTarget();
}

void CRadar::OnManualAddTarget() {
    // 1. The position the dialog starts with, by the pick state.
    double lat = 0.0, lon = 0.0;
    std::unique_ptr<CTargets> shown;
    if (m_PickState == kPickNone) {
        int north = 0, east = 0;
        ovGetHome(&north, &east);
        ovMerc2Degree(north, east, &lat, &lon);
    } else if (m_PickState == kPickPosition1 || m_PickState == kPickPosition2) {
        const int slot = m_PickState == kPickPosition2 ? 1 : 0;
        lat = m_PickedLat[slot];
        lon = m_PickedLon[slot];
        if (lat != 0.0 || lon != 0.0) {
            shown = std::move(m_PendingManual);
            if (!shown) shown = std::make_unique<CTargets>();
            shown->m_Lat = lat;
            shown->m_Lon = lon;
        }
    }
    m_PickedLat[0] = m_PickedLat[1] = m_PickedLon[0] = m_PickedLon[1] = 0.0;
    m_PickState = kPickNone;
    m_PendingManual = std::make_unique<CTargets>();
    if (m_pView) {
        m_pView->SetMouseMode(kMouseNormal);
        m_pView->ResetRubberBand();
    }

    // 2. The dialog.
    CDlgManualTarget form(m_Hub.m_TargetList, this);
    form.m_Latitude = lat;
    form.m_Longitude = lon;
    form.m_LatitudeText = CUtils::FormatCoordinate(lat, "lat", g_NavTools.Coordinates, 2);
    form.m_LongitudeText = CUtils::FormatCoordinate(lon, "lng", g_NavTools.Coordinates, 2);
    form.OnInitDialog();
    if (shown) form.ShowTarget(shown.get(), CDlgManualTarget::ShownFrom::kRefill);
    // The form's selected target and lists stay valid until the result is read.
    const OpenForm open(m_FormsOpen);
    const int result =
        m_pDialogs ? m_pDialogs->RunManualTarget(form) : CDlgManualTarget::kResultCancel;

    switch (result) {
        case CDlgManualTarget::kResultOk: {
            // 3. A new manual target, or an update of the one with its MMSI.
            auto t = std::make_unique<CTargets>();
            t->m_Lat = form.LatitudeValue();
            t->m_Lon = form.LongitudeValue();
            const int32_t entered = kvo::listfile::IntOf(form.m_MmsiText);
            // Without an MMSI of its own the target gets an identity no
            // vessel has: two entered in one second stay two.
            int32_t identity = entered;
            while (identity <= 0 || (entered <= 0 && FindTargetByMmsi(identity)))
                identity = TakeReservedIdentity();
            t->m_Mmsi = identity;
            t->m_Kind = kTargetKindManual;
            t->m_Name =
                form.m_Name.compare(0, 4, "_MAN") == 0 ? form.m_Name : kManualPrefix + form.m_Name;
            t->m_ClassLetter = 'M';
            t->m_StaticReceived = 1;
            t->m_Cog = form.m_Course;
            t->m_Sog = form.m_Speed;
            // The dialog always carries the course and speed: 0 is a value.
            t->m_KinematicsGiven = 1;
            t->m_DimBow = kvo::listfile::IntOf(form.m_LengthText);
            t->m_DimStern = 0;
            t->m_DimPort = kvo::listfile::IntOf(form.m_BeamText);
            t->m_DimStarboard = 0;
            t->m_Accuracy = kvo::listfile::IntOf(form.m_Accuracy);
            t->m_Epfd = kvo::listfile::IntOf(form.m_PositionDevice);
            t->m_NavStatus = form.m_Status.empty() ? -1 : kvo::listfile::IntOf(form.m_Status);
            t->m_ShipType = CDlgManualTarget::ShipTypeCode(form.m_TypeIndex, form.m_DetailIndex);
            m_Hub.UpdateTarget(std::move(t), "MAN");
            m_PickState = kPickNone;
            if (m_pView) m_pView->RedrawChart();
            break;
        }
        case CDlgManualTarget::kResultClick:
        case CDlgManualTarget::kResultLocate: {
            // 4. A position to pick on the chart; the dialog comes back after it.
            if (form.m_pSelected) m_PendingManual = PendingCopyOf(*form.m_pSelected);
            m_PickState = result;
            if (m_pView)
                m_pView->SetMouseMode(result == CDlgManualTarget::kResultClick
                                          ? kMousePickPosition1
                                          : kMousePickPosition2);
            break;
        }
        case CDlgManualTarget::kResultPanToTarget: {
            // 5. The chart centred on the typed position.
            m_PickState = kAfterPanToTarget;
            if (m_pView) {
                int north = 0, east = 0;
                ovDegree2Merc(form.LatitudeValue(), form.LongitudeValue(), &north, &east);
                m_pView->CentreChartAt(north, east);
            }
            break;
        }
        default:
            // 6. Cancelled.
            m_PendingManual.reset();
            m_PickState = kPickNone;
            break;
    }
}
