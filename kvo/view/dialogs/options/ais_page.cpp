/*
 * Supplies the choice lists of the AIS page, moves the arrival time between the stored members and
 * the pickers, and checks the ship's data. OnSetActive prepares displayable values and remembers
 * the time it showed; ReadPickers needs that memory to tell an untouched placeholder from a time
 * the user set, so it has to run second. ValidateStaticData serves two callers: OnApply only warns
 * about its findings, while OnUploadStaticDataToVHF refuses to go on until there are none.
 */
#include "kvo/view/dialogs/options/ais_page.h"

#include <cstdlib>
#include <ctime>

#include "kvo/core/util/civil_date.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/user_prompt.h"
#include "kvo/targets/nav_status_texts.h"
#include "kvo/view/dialogs/options/options_view_link.h"

using F = CDlgOptions_AISForm;

const std::vector<std::string>& F::StatusList() {
    // The statuses of their own, one "Reserved" and the undefined one; the
    // position in the list is what is stored and sent.
    static const std::vector<std::string> list = [] {
        // The end of the range lies one past the first reserved status, so that entry is included.
        // The undefined status then follows it directly, which gives it a list position different
        // from its index in kNavStatusTexts.
        std::vector<std::string> l(kNavStatusTexts.begin(),
                                   kNavStatusTexts.begin() + kFirstReservedNavStatus + 1);
        l.push_back(kNavStatusTexts[kUndefinedNavStatus]);
        return l;
    }();
    return list;
}

const std::vector<std::string>& F::AccuracyList() {
    static const std::vector<std::string> list = {"high ( < 10m ))", "low  ( > 10m ))"};
    return list;
}

const std::vector<std::string>& F::PositionDeviceList() {
    static const std::vector<std::string> list = {"Undefined",   "GPS",      "GLONASS",
                                                  "GPS/GLONASS", "Loran-C",  "Chaykra",
                                                  "Nav System",  "Surveyed", "Not Used"};
    return list;
}

const std::vector<std::string>& F::TypeCategoryList() {
    static const std::vector<std::string> list = {"N/A",        "WIG",           "Vessel",
                                                  "HSC",        "Special craft", "Passenger ship",
                                                  "Cargo Ship", "Tanker",        "Other Type"};
    return list;
}

// Positions 2 ("Vessel") and 4 ("Special craft") have lists of their own; every other value, even
// one outside the category list, gets the hazard list. That list has 5 entries against 10 in the
// others, so a detail position that fits one category may lie beyond the end of another. The
// references point to static lists and stay valid.
const std::vector<std::string>& F::FillShipTypeDetails(int category) {
    static const std::vector<std::string> vessel = {
        "Fishing",  "Towing",   "Long Tow", "Dredging/Underwater",
        "Diving",   "Military", "Sailing",  "Pleasure Craft",
        "Reserved", ""};
    static const std::vector<std::string> special = {
        "Pilot",           "SAR",   "Tug",   "Tender",  "Anti Pollutant Equipment",
        "Law Enforcement", "local", "local", "Medical", "RR Res18 (Mob-83)"};
    static const std::vector<std::string> hazard = {
        "", "DG,HS,MP,IMO hazard or Pollutant Cat A", "DG,HS,MP,IMO hazard or Pollutant Cat B",
        "DG,HS,MP,IMO hazard or Pollutant Cat C", "DG,HS,MP,IMO hazard or Pollutant Cat D"};
    if (category == 2) return vessel;
    if (category == 4) return special;
    return hazard;
}

namespace {

// strtol of the whole text's leading number: 0 for text that is no number.
long TextToLong(const std::string& text) {
    // Base 10 keeps leading zeros from being read as octal. Parsing stops at the first character
    // that is no digit, so "12ab" gives 12.
    return std::strtol(text.c_str(), nullptr, 10);
}

}  // namespace

F::EtaPickers F::OnSetActive(int64_t now) {
    std::tm today{};
    const std::time_t t = static_cast<std::time_t>(now);
    localtime_r(&t, &today);
    // Month and day are filled in separately, so a stored month survives when only the day is 0.
    // The members themselves change here, unlike in the corrections below, which touch only the
    // picker copy.
    if (m_ETAMonth == 0) m_ETAMonth = today.tm_mon + 1;
    if (m_ETADay == 0) m_ETADay = today.tm_mday;
    UpdateDimensionLabels();

    EtaPickers p{today.tm_year + 1900, m_ETAMonth, m_ETADay, m_ETAHour, m_ETAMinute};
    if (p.month < 1 || p.month > 12) p.month = 1;
    if (p.day < 1) p.day = 1;
    // The month must be in range before this, as it decides the day limit. With the current year
    // 2026, 31 February shows as 28.
    if (p.day > DaysInMonth(p.year, p.month)) p.day = DaysInMonth(p.year, p.month);
    if (EtaTimeNotAvailable()) {
        p.hour = p.minute = 0;
        m_ShownHour = m_ShownMinute = 0;
    } else {
        // No picker time equals -1, so a 00:00 remembered from an earlier activation cannot match
        // later.
        m_ShownHour = m_ShownMinute = -1;
    }
    return p;
}

void F::ReadPickers(const EtaPickers& p) {
    m_ETAMonth = p.month;
    m_ETADay = p.day;
    // A time that was not available stays so until the user sets one.
    if (EtaTimeNotAvailable() && p.hour == m_ShownHour && p.minute == m_ShownMinute) return;
    m_ETAHour = p.hour;
    m_ETAMinute = p.minute;
}

void F::UpdateDimensionLabels() {
    m_LengthText = StrPrintf("%s = %i", "Length", m_DimA + m_DimB);
    m_BeamText = StrPrintf("%s = %i", "Beam", m_DimC + m_DimD);
}

std::string F::ValidateStaticData() const {
    std::string errors;
    // Length, beam and draught share one line, however many of them are zero.
    if (m_DimA + m_DimB == 0 || m_DimC + m_DimD == 0 || m_Draught == 0.0f)
        errors += " * Ship's Dimensions invalid\n";
    const long mmsi = TextToLong(m_MMSIText);
    // The three MMSI checks are independent and can add up: empty text fails the first two, while
    // "-50312345" has nine characters and fails only the sign check.
    if (mmsi == 0) errors += " * MMSI number invalid\n";
    if (m_MMSIText.size() != 9) errors += " * MMSI must be 9-digits\n";
    if (mmsi < 0) errors += " * MMSI number must be positive\n";
    const long imo = TextToLong(m_IMOText);
    if (m_IMOText.empty() || imo < 0 || imo > 999999999) errors += " * IMO Number invalid\n";
    if (m_ShipName.empty()) errors += " * No Name entered for ship\n";
    if (m_Callsign.empty()) errors += " * No Call Sign entered\n";
    if (m_Destination.empty()) errors += " * Next Destination not entered\n";
    return errors;
}

void F::OnApply() {
    const std::string errors = ValidateStaticData();
    if (errors.empty()) return;
    // The answer is ignored because nothing depends on it; the members keep their values.
    AskUser(errors + "\n" +
                "Please note: invalid data entered for the item(s) listed.\n"
                "This is a warning message only, however the data will need \n"
                "to be corrected before uploading to the AIS device." +
                "\n",
            kErrorsCaption);
}

bool F::OnUploadStaticDataToVHF(const OptionsViewLink& view) {
    const std::string errors = ValidateStaticData();
    if (!errors.empty()) {
        AskUser(errors + "\n" + "Please correct the item(s) listed and try again.",
                kIncompleteCaption);
        return false;
    }
    const std::string text = StrPrintf(
        "%s \nCOM%i,  %s",
        "Turn on the VHF AIS or DSC transponding device,\n... ensure that it is correctly "
        "connected to the PC serial port",
        view.AisPortComNumber(),
        "and prepare it for Data Input.\n(may not be necessary with all radios).\n\n"
        "Remember to refresh the transponder whenever this data changes.\n"
        "Data transmission will not begin until the Ship's Form is closed.\n\n"
        "Upload and Refresh data in the transponder now?");
    // Declining leaves m_UploadRequested as it was. Accepting only sets the flag; nothing is sent
    // from here.
    if (!AskUser(text, kUploadCaption, UserPrompt::kYesNo)) return false;
    m_UploadRequested = 1;
    return true;
}
