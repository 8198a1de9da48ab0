/*
 * Refreshes the panel with the details of one selected target, or with a hint when there is none.
 * The panel keeps a bare pointer to a record that the hub owns and may replace between calls, so
 * UpdateTargetPanel first looks it up again in the hub's list, stores the result back and only
 * then hands the live record to Details. The MMSI last shown, shared with the caller by reference,
 * carries the ship's identity from one call to the next. Details reads own ship's position and
 * motion from the hub to work out range, bearing and closest approach.
 */
#include "kvo/view/navigation/target_panel.h"

#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/utils.h"
#include "kvo/hub/hub.h"
#include "kvo/res/string_table.h"
#include "kvo/targets/targets.h"
#include "kvo/view/navigation/nav_context.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kAge = 36005,
    kCallSign = 36024,
    kCollisionPotential = 36031,
    kDest = 36252,
    kFriend = 36069,
    kLastMsg = 36086,
    kLowText = 36104,
    kNameNotReceived = 35633,
    kNoActiveTargets = 37065,
    kSelectTargetInInfoMode = 37064,
    kSource = 36196,
    kStatus = 36204,
    kTypeText = 36231,
    kZero = 36249,
};

constexpr int kCentre = 3;
const std::string kRule = "________________________________\n";

// An opening brace marks a text that has not arrived. An empty text counts as received, so an
// empty name prints as a blank line.
bool NotReceived(const std::string& text) {
    return !text.empty() && text[0] == '{';
}

// The selected target as the hub's table holds it now, or null.
CTargets* FindAgain(const kvoNMEA& hub, const CTargets* selected, int32_t mmsi) {
    // Compared as addresses only: the record may be gone, and a new record
    // at the old address must be the same ship.
    for (const auto& t : hub.m_TargetList)
        if (t.get() == selected && (mmsi == 0 || t->m_Mmsi == mmsi)) return t.get();
    // Without an MMSI there is no identity to search by, and the loop below would settle on the
    // first record whose number is 0.
    if (mmsi == 0) return nullptr;
    // Reached when the address is no longer listed or now belongs to another ship: the same ship
    // may live on in a new record.
    for (const auto& t : hub.m_TargetList)
        if (t->m_Mmsi == mmsi) return t.get();
    return nullptr;
}

void Details(ViewPanelForm& p, CTargets& t, const TargetPanelInput& in) {
    const CNavTools& nav = in.nav;
    const kvoNMEA& hub = in.hub;
    const int dec = nav.CompassDecimal;
    p.SetAlignment(kCentre);
    if (NotReceived(t.m_Name))
        p.PostPanelMessage(ResString(kNameNotReceived) + "\n", 12, kNavBlack, true);
    else
        p.PostPanelMessage(t.m_Name + "\n", 13, kNavBlack, false);
    if (t.m_IsFriend)
        p.PostPanelMessage(
            "(" + StrPrintf((ResString(kFriend) + ": %s)\n").c_str(), t.m_FriendName.c_str()), 8,
            kNavBlue, true);
    p.PostPanelMessage(StrPrintf("MMSI:%i   ", t.m_Mmsi), 8, kNavBlack, false);
    const std::string callLabel = ResString(kCallSign);
    p.PostPanelMessage(NotReceived(t.m_CallSign)
                           ? callLabel + ":???\n"
                           : StrPrintf("%s:%s\n", callLabel.c_str(), t.m_CallSign.c_str()),
                       8, kPreviousColour, false);
    p.PostPanelMessage(CUtils::FormatPosition(t.m_Lat, t.m_Lon, nav.Coordinates, 2) + "\r\n", 8,
                       kPreviousColour, false);
    p.PostPanelMessage(ResString(kTypeText) + ": " + CTargets::GetShipTypeText(t.m_ShipType, 0), 8,
                       kNavDarkGrey, false);
    // The two dimensions add up to the length in metres, and 1852 m make a nautical mile, the unit
    // FormatDistance takes. A ship of 185.2 m is passed as 0.1.
    std::string length =
        CUtils::FormatDistance((t.m_DimBow + t.m_DimStern) / 1852.0, nav.Distances, 1);
    // Drops leading blanks so that the figure sits right after the bracket.
    length.erase(0, length.find_first_not_of(' '));
    p.PostPanelMessage(" (" + length + ")\n", 8, kPreviousColour, false);
    p.PostPanelMessage(ResString(kStatus) + ": " + CTargets::GetNavStatusText(t.m_NavStatus) + "\n",
                       8, kNavDarkGrey, false);
    p.PostPanelMessage(ResString(kDest) + ": " + t.m_Destination + "\nETA: " + t.m_Eta, 8,
                       kNavDarkGrey, false);
    p.PostPanelMessage("\n\n", 2, kPreviousColour, false);
    // Left empty when no rate of turn is available, so the speed then ends its line without
    // brackets.
    const std::string rot =
        t.m_Rot == kRotNotAvailable ? std::string() : "  (" + t.GetRateOfTurnText() + ")";
    double rng = 0, brg = 0;
    CUtils::DistanceBearing(hub.m_Lat, hub.m_Lng, t.m_Lat, t.m_Lon, &rng, &brg);
    p.PostPanelMessage("sog: " + CUtils::FormatSpeed(t.m_Sog, nav.Speeds, 1, 1) + rot +
                           "\ncog: " + CUtils::FormatHeading(t.m_Cog, false, 0, 0, dec) +
                           "  hdg: " + CUtils::FormatHeading(t.m_Heading, false, 0, 0, dec) +
                           "\nrng:",
                       9, kNavBlack, false);
    // Strictly below the limit: with a limit of 2 Nm, a range of 1.02 is shown large and bold,
    // while exactly 2 stays small.
    const bool close = rng < in.cpa_dist_nm;
    p.PostPanelMessage(CUtils::FormatDistance(rng, nav.Distances, 1), close ? 13 : 9, kNavBlack,
                       close);
    p.PostPanelMessage("  brg: " + CUtils::FormatHeading(brg, false, 0, 0, dec) + "\n" + kRule, 9,
                       kNavBlack, false);

    double cpaLat = 0, cpaLon = 0, dtg = 0, dcpa = 0;
    const double tcpa =
        t.ComputeCpa(hub.m_Lat, hub.m_Lng, hub.m_Cog, hub.m_Sog, cpaLat, cpaLon, dtg, dcpa);
    uint32_t riskColour = 0;
    const std::string risk = t.GetRiskText(riskColour, in.cpa_time_minutes, in.cpa_dist_nm);
    // The risk class is recognised by its displayed text, so the string table entries for LOW and
    // ZERO must match what GetRiskText returns.
    const bool low = risk == ResString(kLowText);  // "LOW"
    std::string position;
    // A ZERO risk, as for a target moving away, leaves the position empty, and that in turn drops
    // the whole CPA block below.
    if (risk != ResString(kZero))
        position = CUtils::FormatPosition(cpaLat, cpaLon, nav.Coordinates, 2) + "\r\n";
    p.PostPanelMessage(ResString(kCollisionPotential) + ": " + risk + "\n", 9, riskColour, true);
    if (!position.empty()) {
        p.PostPanelMessage("CPA: " + position + "TCPA: ", 8, kNavDarkBlue, false);
        // TCPA and DCPA share this emphasis: small and dark blue for LOW, large, bold and blue for
        // the higher classes.
        const int size = low ? 8 : 13;
        const Colour colour = low ? kNavDarkBlue : kNavBlue;
        // TCPA is in minutes and FormatDuration takes hours, so 30 minutes are passed as 0.5.
        p.PostPanelMessage(CUtils::FormatDuration(tcpa / 60.0, 0) + "\n", size, colour, !low);
        p.PostPanelMessage("DCPA:", 8, kNavDarkBlue, false);
        p.PostPanelMessage(CUtils::FormatDistance(dcpa, nav.Distances, 1), size, colour, !low);
        p.PostPanelMessage("  DTG:" + CUtils::FormatDistance(dtg, nav.Distances, 1) + "\n", 8,
                           kNavDarkBlue, false);
    }
    p.PostPanelMessage(kRule, 8, kNavBlack, false);
    p.PostPanelMessage(
        StrPrintf("[%i] %s (%s): %s\n", t.GetHistoryCount(), ResString(kAge).c_str(),
                  ResString(kLastMsg).c_str(),
                  CUtils::FormatDuration(double(t.GetAgeSeconds()) / 3600.0, 0).c_str()),
        8, kNavBlack, false);
    std::string source =
        StrPrintf((ResString(kSource) + ": %s").c_str(), t.GetSourceText().c_str());
    // The altitude goes through FormatDepth and therefore follows the unit chosen for depths.
    if (t.m_ClassLetter == 'S')
        source += " Alt:" + CUtils::FormatDepth(t.m_Altitude, nav.Depths, 1);
    p.PostPanelMessage(source, 8, kPreviousColour, false);
}

}  // namespace

// Though the input is passed by value, shown_mmsi is a reference, so changes to it reach the
// caller. Code that points m_pTarget at another ship must also reset shown_mmsi to 0; with the old
// number left in, the lookup would return to the old ship.
int UpdateTargetPanel(ViewPanelForm& panel, TargetPanelInput in) {
    // A panel that is off keeps its text and its selection untouched.
    if (!panel.m_Enabled) return 0;
    panel.ClearText();
    // The stored pointer may refer to a record that no longer exists, so it is only compared, not
    // followed, until FindAgain has returned a live one.
    CTargets* target =
        panel.m_pTarget ? FindAgain(in.hub, panel.m_pTarget, in.shown_mmsi) : nullptr;
    if (panel.m_pTarget && !target) {
        // The target has gone from the table: no selection is left behind.
        panel.m_pTarget = nullptr;
        in.shown_mmsi = 0;
        // Called only when a selection is lost, not on later passes without one. The check is
        // needed because calling an empty std::function throws.
        if (in.setSelected) in.setSelected(nullptr);
    }
    // Takes over the new address when the hub has replaced the record, without calling
    // setSelected, since the ship is the same.
    panel.m_pTarget = target;
    if (!target) {
        panel.PostPanelMessage(ResString(kNoActiveTargets) + "\n", 10, kNavRed, false);
        panel.PostPanelMessage(ResString(kSelectTargetInInfoMode) + "\n", 8, kNavBlack, false);
        return 0;
    }
    // Remembered for the next call, which can then find this ship even under a new address.
    in.shown_mmsi = target->m_Mmsi;
    Details(panel, *target, in);
    return 1;
}
