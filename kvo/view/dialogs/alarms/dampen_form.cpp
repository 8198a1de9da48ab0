/*
 * Keeps the dialog as a map from control id to text beside the filters that hold the real
 * settings, with one table of control ids per quantity tying the two together. FillControls copies
 * the filters into the map and ReadControls copies the edits back, so a click on a label or radio
 * reads first, changes one filter and then fills again. Colours, check marks and enabling are not
 * stored but worked out from the filter on request. OnCreate must load the filters before
 * OnInitDialog fills the controls and takes the time that OnTimer measures from.
 */
#include "kvo/view/dialogs/alarms/dampen_form.h"

#include <algorithm>
#include <chrono>
#include <climits>

#include "kvo/core/alarms/signals.h"
#include "kvo/core/util/user_prompt.h"
#include "kvo/res/string_table.h"
#include "kvo/view/dialogs/form_numbers.h"
#include "platform/profile/profile_store.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kKVOMessage = 35500,
    kNotImplemented = 35503,
};

// Only the difference between two readings means anything. A steady clock is not moved when the
// system time is set.
int64_t SteadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Offsets show as many digits as a double holds, so 0.001 reads 0.001.
constexpr int kOffsetDigits = 15;

}  // namespace

const std::vector<DampenForm::Quantity>& DampenForm::Quantities() {
    using F = DampenFilters;
    // The ids follow the order of the struct's fields, with 0 for a control the group lacks: GPS
    // FIX alone has two offsets, and Boat Speed has a settings button instead of any. The vector
    // never changes, so pointers into it from QuantityOf stay valid.
    static const std::vector<Quantity> rows = {
        {"GPS FIX", &F::m_FilterFix, 1403, 1406, 1417, 1418, 1255, 1265, 1256, 1266, 1253, 1254, 0,
         1274,
         " Calibrate: Use negative if your ship is shown WEST/SOUTH of its correct position."},
        {"COG", &F::m_FilterCog, 1404, 1407, 1419, 1420, 1258, 1267, 1259, 1268, 1257, 0, 0, 1275,
         " Calibrate: Use negative if COG is to 'port' of the correct heading."},
        {"SOG", &F::m_FilterSog, 1405, 1408, 1421, 1422, 1261, 1269, 1262, 1270, 1260, 0, 0, 1276,
         " Calibrate: Negative if SOG is less than your correct speed."},
        {"Apparent WIND speed", &F::m_FilterWindSpeed, 1409, 1410, 1423, 1424, 1264, 1280, 1277,
         1282, 1263, 0, 0, 1278,
         " Calibrate: Negative if ANEMOMETER speed is less than the correct speed."},
        {"Apparent WIND direction", &F::m_FilterWindAngle, 1411, 1412, 1425, 1426, 1281, 1291, 1287,
         1292, 1279, 0, 0, 1290,
         " Calibrate: Negative if ANEMOMETER value is to 'port' of the correct heading."},
        {"Boat Speed (LOG)", &F::m_FilterStw, 1413, 1414, 1427, 1428, 1288, 1300, 1289, 1302, 0, 0,
         1303, 0, nullptr},
        {"Electronic Compass (eg: fluxgate, gyro)", &F::m_FilterHdg, 1415, 1416, 1429, 1430, 1306,
         1307, 1284, 1309, 1301, 0, 0, 0, nullptr},
    };
    return rows;
}

// The filters are held by reference and must outlive the form.
DampenForm::DampenForm(DampenFilters& filters, Clock clock)
    : m_Filters(filters), m_Clock(clock ? clock : &SteadyMs) {}

void DampenForm::OnCreate() {
    OnCreate(kvo::profile::AppProfile());
}

void DampenForm::OnCreate(const kvo::profile::ProfileStore& profile) {
    // The reset must come first, or it would wipe what was loaded. An empty profile then gives
    // windows of 3 seconds, not the 1 second of a reset.
    m_Filters.ResetAll();
    m_Filters.LoadSettings(profile);
}

void DampenForm::OnInitDialog() {
    for (const Quantity& q : Quantities()) {
        m_Texts[q.calibrate_label] = "Calibrate";
        m_Texts[q.dampen_label] = "Dampen";
        m_Texts[q.by_count] = "average by message count";
        m_Texts[q.by_seconds] = "average by seconds";
        // A group without a hint has a null pointer here, which must not be assigned to a string.
        if (q.hint_id) m_Texts[q.hint_id] = q.hint;
    }
    FillControls();
    // Without this the first tick would measure from 0 and pass on the clock's whole reading.
    m_LastAdvanceMs = m_Clock();
}

void DampenForm::OnTimer() {
    const int64_t passed = m_Clock() - m_LastAdvanceMs;
    if (passed < 1000) return;
    const int64_t seconds = passed / 1000;
    // The cap keeps the narrowing to int in range after a very long gap.
    m_Filters.TickSeconds(static_cast<int>(std::min<int64_t>(seconds, INT_MAX)));
    // Moves on by whole seconds, not to the present time, so the remainder counts later: after
    // 2500 ms the filters get 2 seconds and 500 ms stay for the next tick.
    m_LastAdvanceMs += seconds * 1000;
}

void DampenForm::OnDestroy() {
    OnDestroy(kvo::profile::AppProfile());
}

void DampenForm::OnDestroy(kvo::profile::ProfileStore& profile) {
    // Saves what the filters hold; typed text is included only once ReadControls has taken it in,
    // as OnClose does.
    m_Filters.SaveSettings(profile);
}

void DampenForm::FillControls() {
    for (const Quantity& q : Quantities()) {
        const CDampenFilter& f = FilterOf(q);
        m_Texts[q.count_edit] = std::to_string(f.m_nCount);
        m_Texts[q.seconds_edit] = std::to_string(f.m_nSeconds);
        if (q.cal1_edit) m_Texts[q.cal1_edit] = kvo::forms::NumberText(f.m_Cal1, kOffsetDigits);
        if (q.cal2_edit) m_Texts[q.cal2_edit] = kvo::forms::NumberText(f.m_Cal2, kOffsetDigits);
    }
}

// A bad edit does not stop the pass: the valid ones are still stored, and a single message follows
// however many failed.
int DampenForm::ReadControls() {
    int failed = 0;
    auto fail = [&failed](int id) {
        if (!failed) failed = id;
    };
    for (const Quantity& q : Quantities()) {
        CDampenFilter& f = FilterOf(q);
        for (auto [id, field] :
             {std::pair{q.count_edit, &f.m_nCount}, std::pair{q.seconds_edit, &f.m_nSeconds}}) {
            if (const auto v = kvo::forms::ParseInteger(Text(id)))
                *field = *v;
            else
                fail(id);
        }
        for (auto [id, field] :
             {std::pair{q.cal1_edit, &f.m_Cal1}, std::pair{q.cal2_edit, &f.m_Cal2}}) {
            if (!id) continue;
            if (const auto v = kvo::forms::ParseNumber(Text(id)))
                *field = *v;
            else
                fail(id);
        }
    }
    if (failed) AskUser(kvo::forms::kEnterNumber, ResString(kKVOMessage));
    return failed;
}

// The test of c comes first because absent controls are 0, so an id of 0 would otherwise match a
// group that lacks one. Hint ids are not searched. A new kind of control must join this list
// before the handlers can find its group.
const DampenForm::Quantity* DampenForm::QuantityOf(int id) const {
    for (const Quantity& q : Quantities())
        for (int c : {q.calibrate_label, q.dampen_label, q.by_count, q.by_seconds, q.count_edit,
                      q.count_spin, q.seconds_edit, q.seconds_spin, q.cal1_edit, q.cal2_edit,
                      q.settings_button})
            if (c && c == id) return &q;
    return nullptr;
}

void DampenForm::OnLabelClicked(int id) {
    const Quantity* q = QuantityOf(id);
    if (!q || (id != q->calibrate_label && id != q->dampen_label)) return;
    // Takes in the typed text of all groups before FillControls rewrites it. The result is
    // ignored, so after a bad entry the click still counts and that edit returns to its stored
    // value.
    ReadControls();
    BeepIfEnabled(1000, 5);
    CDampenFilter& f = FilterOf(*q);
    // "Calibrate" toggles, but "Dampen" only switches off; a radio button switches dampening on
    // again, since it also says which average to use.
    if (id == q->calibrate_label)
        f.m_bCalibrate = !f.m_bCalibrate;
    else
        f.m_nMode = CDampenFilter::kModeOff;
    FillControls();
}

void DampenForm::OnRadioClicked(int id) {
    const Quantity* q = QuantityOf(id);
    if (!q || (id != q->by_count && id != q->by_seconds)) return;
    ReadControls();
    BeepIfEnabled(1000, 5);
    FilterOf(*q).m_nMode =
        id == q->by_count ? CDampenFilter::kModeCount : CDampenFilter::kModeSeconds;
    FillControls();
}

// Typed text is not read back first, so it gives way to the reset values.
void DampenForm::OnResetAll() {
    // The accumulators of running windows are left as they are.
    m_Filters.ResetAll();
    FillControls();
}

void DampenForm::OnSpin(int spin_id, bool up) {
    const Quantity* q = QuantityOf(spin_id);
    if (!q || (spin_id != q->count_spin && spin_id != q->seconds_spin)) return;
    const int edit = spin_id == q->count_spin ? q->count_edit : q->seconds_edit;
    // An edit holding no number steps from the spin's lower end.
    const int value = kvo::forms::ParseInteger(Text(edit)).value_or(kSpinMin);
    // Only the text changes; the filter gets the number at the next ReadControls. Stepping up from
    // 100 stays at 100, and an edit without a number goes to 2 on a step up and stays at 1 on a
    // step down.
    m_Texts[edit] = std::to_string(std::clamp(value + (up ? 1 : -1), kSpinMin, kSpinDuz));
}

void DampenForm::OnSettingsButton(int) {
    AskUser(ResString(kNotImplemented) + "...", ResString(kKVOMessage));
}

std::string DampenForm::Text(int id) const {
    auto it = m_Texts.find(id);
    return it == m_Texts.end() ? std::string() : it->second;
}

bool DampenForm::IsEnabled(int id) const {
    const Quantity* q = QuantityOf(id);
    // Controls outside the groups, such as kResetAll, are always enabled.
    if (!q) return true;
    const CDampenFilter& f = FilterOf(*q);
    // A group was found, so id is not 0 and cannot match the 0 of an absent control.
    if (id == q->cal1_edit || id == q->cal2_edit || id == q->settings_button)
        return f.m_bCalibrate != 0;
    if (id == q->count_edit || id == q->count_spin) return f.m_nMode == CDampenFilter::kModeCount;
    if (id == q->seconds_edit || id == q->seconds_spin)
        return f.m_nMode == CDampenFilter::kModeSeconds;
    return true;
}

bool DampenForm::IsChecked(int radio_id) const {
    const Quantity* q = QuantityOf(radio_id);
    if (!q) return false;
    // With dampening off the mode matches neither radio, so both show unchecked.
    const int mode = FilterOf(*q).m_nMode;
    return (radio_id == q->by_count && mode == CDampenFilter::kModeCount) ||
           (radio_id == q->by_seconds && mode == CDampenFilter::kModeSeconds);
}

bool DampenForm::IsLabel(int id) const {
    const Quantity* q = QuantityOf(id);
    return q && (id == q->calibrate_label || id == q->dampen_label);
}

DampenForm::Colours DampenForm::LabelColours(int id) const {
    const Quantity* q = QuantityOf(id);
    if (!q) return kOff;
    const CDampenFilter& f = FilterOf(*q);
    // Averaging by count and by seconds both count as dampening on.
    const bool on =
        id == q->calibrate_label ? f.m_bCalibrate != 0 : f.m_nMode != CDampenFilter::kModeOff;
    return on ? kOn : kOff;
}
