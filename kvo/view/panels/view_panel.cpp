/*
 * Holds a floating panel's text as formatted runs, gives its buttons their behaviour by panel
 * kind, works out its size and layout, and stores what must outlive it. Posted text passes through
 * PostPanelMessage, which first hands an overlong text to the log by way of SaveToLog, then
 * appends a run and tells the window. The button handlers and ShowXxx methods share m_Mode, which
 * also decides the compact size, so the mode is set before a resize is asked for.
 * MessagesPanelSink routes the program's messages into one such panel for as long as it lives.
 */
#include "kvo/view/panels/view_panel.h"

#include <cstdio>
#include <ctime>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/settings/utc_clock.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/text_edit.h"
#include "kvo/core/util/utils.h"
#include "kvo/hub/hub.h"
#include "kvo/res/string_table.h"
#include "kvo/view/panels/log_messages_form.h"
#include "platform/profile/profile_store.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kCompact = 36035,
    kDepthText = 36292,
    kDetail = 36047,
    kDetails = 36048,
    kHideText = 36074,
    kListText = 36094,
    kLocal = 36097,
    kLoggedAndCleared = 35604,
    kNormal = 36128,
    kRouteLeg = 36171,
    kShowLeg = 36190,
    kShowRoute = 36191,
    kSizeText = 36193,
    kTrue = 36301,
    kTrueWind = 36228,
};

constexpr Colour kBlack = 0x000000;
// Red is the low byte of 0x00BBGGRR, so this is pure red and not blue.
constexpr Colour kStampRed = 0x0000FF;
constexpr const char* kWindowsSection = "Settings\\Windows";
// The size a panel's first line is given when its caller keeps the previous
// one before any was set.
constexpr int kFirstSize = 10;

// Counts characters, not bytes, by skipping UTF-8 continuation bytes (10xxxxxx). A degree sign, C2
// B0, counts once: C2 & C0 is C0, but B0 & C0 is 80.
size_t Utf8Length(const std::string& text) {
    size_t n = 0;
    for (unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n;
}

}  // namespace

// With no real dialog the answer is cancel, so OnLogMessagesResult neither saves nor clears.
int ViewPanelWindow::RunLogMessages(LogMessagesForm&) {
    return LogMessagesForm::kCancel;
}

// The log is kept by reference and must outlive the form. Of the four buttons only Hide starts out
// shown.
ViewPanelForm::ViewPanelForm(int kind, MessageLog& log, float text_scale)
    : m_Kind(kind), m_TextScale(text_scale), m_Log(log) {
    m_Button1.label = "More ...";
    m_Extra.label = "Extra";
    m_Extra2.label = "Extra2";
    m_Hide.label = "&Hide";
    m_Hide.shown = true;
}

// Gives a shared do-nothing window while none is attached, so the other methods can notify without
// a null check.
ViewPanelWindow& ViewPanelForm::Window() {
    static ViewPanelWindow none;
    return m_pWindow ? *m_pWindow : none;
}

// --- text --------------------------------------------------------------------

void ViewPanelForm::PostPanelMessage(const std::string& text, int size, Colour colour, bool bold) {
    // The marker is resolved first, so that the run and m_LastColour get a real colour.
    if (colour == kPreviousColour) colour = m_LastColour;
    int points;
    if (size == 0 || size == -1) {
        // The previous size is already scaled: it is kept as it is, not
        // scaled a second time (which would grow the text at every reuse).
        points = m_LastSize > 0 ? m_LastSize : kFirstSize;
    } else {
        // The second term is an extra that vanishes at scale 1. With a text scale of 1.5, size 10
        // at scale 2 gives 20 + 1.5 * 2 * 1 = 23; fractions are cut off.
        points = static_cast<int>(size * m_Scale + m_TextScale * m_Scale * (m_Scale - 1.0f));
    }
    // The check looks at the text already held, not at the new message, so the message that
    // crosses the limit stays until the next post and is logged whole.
    if (m_TextLength > m_NextSaveAt) SaveToLog();

    TextRun run{text, points, colour, bold, m_Alignment};
    // The length is kept in step with m_Runs by hand; code that adds or removes runs must adjust
    // it too, or the save would come at the wrong time.
    m_TextLength += Utf8Length(text);
    m_Runs.push_back(run);
    Window().BackgroundChanged(m_BackColour);
    Window().TextAppended(run);
    m_LastColour = colour;
    m_LastSize = points;
}

// Called from PostPanelMessage before the new run is added, so the pending message is never part
// of what is logged here. The panel is emptied only after Append has reported success.
void ViewPanelForm::SaveToLog() {
    std::string reason;
    if (m_Log.Append(Text(), &reason)) {
        // A success re-arms the notice, so a later failure is announced again.
        m_LogFailureSaid = false;
        // Brings the threshold back down in case an earlier failure had raised it.
        m_NextSaveAt = kTextLimit;
        // This notice is ordinary panel text: it counts towards the next limit and ends up in the
        // log with the text that follows it.
        ReplaceText("\n" + ResString(kLoggedAndCleared) + "\n");
        return;
    }
    // The text stays in the panel, and the panel says once why. The next
    // try waits for another full text, not the next line.
    m_NextSaveAt = m_TextLength + kTextLimit;
    KvoTrace("CDlgVP::PostPanelMessage: the panel's text stays: %s", reason.c_str());
    if (m_LogFailureSaid || m_InLogFailure) return;
    m_LogFailureSaid = true;
    m_InLogFailure = true;
    // Remembered so that the notice's own red and size do not stay behind as the previous format.
    const Colour colour = m_LastColour;
    const int size = m_LastSize;
    PostPanelMessage(
        "\nThe messages could not be saved to the log: " + reason + ".\nThey stay in this panel.\n",
        8, kStampRed, true);
    m_LastColour = colour;
    m_LastSize = size;
    m_InLogFailure = false;
}

// The new text takes the last run's format but the current alignment. An empty text leaves no run
// at all, while m_LastColour and m_LastSize survive for the next post.
void ViewPanelForm::ReplaceText(const std::string& text) {
    // A copy and not a reference, since clear() destroys the run it comes from.
    const TextRun format = m_Runs.empty() ? TextRun{} : m_Runs.back();
    m_Runs.clear();
    m_TextLength = 0;
    if (!text.empty()) {
        m_Runs.push_back({text, format.points, format.colour, format.bold, m_Alignment});
        m_TextLength = Utf8Length(text);
    }
    Window().TextReplaced();
}

void ViewPanelForm::ClearText() {
    ReplaceText("");
}

// Bypasses PostPanelMessage: it never starts a save and leaves the previous size and colour alone.
// In an empty panel the break takes the format of the last post instead of the last run.
void ViewPanelForm::AppendNewLine() {
    const TextRun format = m_Runs.empty() ? TextRun{"", m_LastSize, m_LastColour} : m_Runs.back();
    TextRun run{"\n", format.points, format.colour, format.bold, m_Alignment};
    m_Runs.push_back(run);
    m_TextLength += 1;
    Window().TextAppended(run);
}

void ViewPanelForm::SetAlignment(int alignment) {
    m_Alignment = alignment;
}

std::string ViewPanelForm::Text() const {
    std::string all;
    for (const TextRun& r : m_Runs) all += r.text;
    return all;
}

std::string ViewPanelForm::PostTimeStamp(bool utc) {
    // localtime_r is not required to read TZ again, so without this call a changed zone could be
    // missed.
    tzset();
    const time_t now = static_cast<time_t>(CUtcClock::Now());
    std::tm tm{};
    std::string prefix;
    if (utc) {
        gmtime_r(&now, &tm);
        prefix = "UTC:\t";
    } else {
        // The zone's offset and name as the rule in force now has them
        // (daylight saving or not), not the zone's standard ones.
        localtime_r(&now, &tm);
        // Seconds east of UTC, negative to the west.
        const long east = tm.tm_gmtoff;
        const long magnitude = east < 0 ? -east : east;
        // Splitting the magnitude keeps the minutes positive: 19800 seconds give 5 and 30, -14400
        // give -4 and 0. The "+" in the format forces a sign, so 5 prints as "+5".
        const int hours = static_cast<int>(magnitude / 3600) * (east < 0 ? -1 : 1);
        const int minutes = static_cast<int>(magnitude % 3600 / 60);
        prefix = StrPrintf("%s:\t(GMT%+02i:%02i)\n\t", ResString(kLocal).c_str(), hours, minutes) +
                 (tm.tm_zone ? tm.tm_zone : "") + "\n\t";
    }
    // tm_mon counts from 0 and is passed on as it is, while tm_year counts from 1900 and needs the
    // addition.
    const std::string text = prefix + StrPrintf("%02i-%s-%04i %02i:%02i", tm.tm_mday,
                                                CUtils::MonthName(tm.tm_mon, false).c_str(),
                                                tm.tm_year + 1900, tm.tm_hour, tm.tm_min);
    PostPanelMessage(text + "\n", 8, kStampRed, true);
    return text;
}

// Builds the report twice over: as formatted posts for the panel and as plain text for the
// clipboard. The dashed rules go only to the panel.
void ViewPanelForm::PostPositionReport() {
    const CNavTools& nav = g_NavTools;
    PostPanelMessage("-------------\n", 10, kBlack, false);
    std::string report = PostTimeStamp(true) + "\n";
    report += PostTimeStamp(false);
    std::string course =
        CUtils::FormatHeading(g_NMEA.m_Cog, false, g_NMEA.m_Lat, g_NMEA.m_Lng, nav.CompassDecimal);
    // Done on the course alone, before it joins the body, so that a T in any other part of the
    // report is left as it is.
    ReplaceAll(course, "T", " " + ResString(kTrue));
    // The body opens with the line break that the text returned by the second stamp lacks.
    std::string body =
        "\n" + CUtils::FormatPosition(g_NMEA.m_Lat, g_NMEA.m_Lng, nav.Coordinates, 3) +
        "\nSOG: " + CUtils::FormatSpeed(g_NMEA.m_Sog, nav.Speeds, 1, 0) + "\nCOG: " + course + "\n";
    // A depth of 0 is still printed; only a negative one leaves the line out.
    if (g_NMEA.m_DepthWater >= 0)
        body += ResString(kDepthText) + ": " +
                CUtils::FormatDepth(g_NMEA.m_DepthWater, nav.Depths, 1) + "\n";
    if (g_NMEA.m_WindTrueSpeed != 0 && g_NMEA.m_WindTrueAngle != 0)
        body += ResString(kTrueWind) + ": " +
                CUtils::FormatSpeed(g_NMEA.m_WindTrueSpeed, nav.Speeds, 1, 0) + ",  " +
                CUtils::FormatHeading(g_NMEA.m_WindTrueAngle, false, g_NMEA.m_Lat, g_NMEA.m_Lng,
                                      nav.CompassDecimal) +
                " (" + CUtils::CompassPointText(g_NMEA.m_WindTrueAngle) + ")\n";
    // The previous colour is the red that the time stamps have just left, so the order of these
    // posts decides the body's colour.
    PostPanelMessage(body, 10, kPreviousColour, false);
    PostPanelMessage("-------------\n", 10, kBlack, false);
    report += body;
    // The runs keep bare line feeds; only the clipboard copy gets CR LF.
    Window().CopyToClipboard(CUtils::LfToCrLf(report));
}

// --- buttons -------------------------------------------------------------------

PanelButton& ViewPanelForm::Button(int id) {
    switch (id) {
        case kPanelButton1:
            return m_Button1;
        case kPanelExtra:
            return m_Extra;
        case kPanelExtra2:
            return m_Extra2;
        default:
            return m_Hide;
    }
}

void ViewPanelForm::OnInitDialog() {
    Window().Show(false);
    m_Enabled = 0;
}

// For the ship and destination panels the label names what the next press will bring, not what is
// shown now: a compact ship's panel reads "Normal".
void ViewPanelForm::OnOK() {
    switch (m_Kind) {
        case kShipPanel:
            if (m_Mode == 4) {
                m_Mode = 0;
                m_Button1.label = ResString(kCompact);
            } else {
                m_Mode = 4;
                m_Button1.label = ResString(kNormal);
            }
            Window().ButtonsChanged();
            // Must follow the change of m_Mode, because ScaledSize reads it through Compact().
            ResizeToScale();
            break;
        case kMessagesPanel: {
            LogMessagesForm form(m_Log);
            form.OnInitDialog();
            OnLogMessagesResult(Window().RunLogMessages(form));
            break;
        }
        case kN2DPanel:
            if (m_Mode == 3) {
                // Only raises a flag for other code to act on; nothing in this class lowers it
                // again.
                m_ActionRequested = 1;
            } else {
                m_ShowRoute = !m_ShowRoute;
                m_Button1.label = ResString(m_ShowRoute ? kShowLeg : kShowRoute);
                Window().ButtonsChanged();
            }
            break;
        case kTargetsPanel:
            m_DetailMode = !m_DetailMode;
            if (m_DetailMode) {
                m_Button1.label = ResString(kListText);
                // Only the plain text is kept, not its formats. The list also stays in the panel
                // until the caller replaces it with the target's details.
                m_SavedText = Text();
            } else {
                m_Button1.label = ResString(kDetail);
                // Has to come before the post, since a run takes its alignment when it is added.
                // The list comes back as a single black run.
                SetAlignment(3);
                ClearText();
                PostPanelMessage(m_SavedText, 8, kBlack, false);
            }
            Window().ButtonsChanged();
            break;
        default:
            break;
    }
}

void ViewPanelForm::OnCancel() {
    if (m_SizeButton) {
        // The ship's data panel is never hidden this way: its Hide button
        // cycles the scale 1, 2, 3, 1.
        if (m_Hide.label.find(ResString(kSizeText)) != std::string::npos) {
            m_Scale += 1.0f;
            // From 3 the step gives 4, which wraps to 1; a value that is still below 1 after the
            // step is also brought to 1.
            if (m_Scale > 3.0f || m_Scale < 1.0f) m_Scale = 1.0f;
            ResizeToScale();
        }
        return;
    }
    // While the destination panel is in any special mode, its Hide button asks for an action and
    // the panel stays visible.
    if (m_Mode != 0 && m_Kind == kN2DPanel) {
        m_ActionRequested = 1;
        return;
    }
    Window().Show(false);
    m_Enabled = 0;
}

// Unlike OnCancel, this hides the panel whatever its kind or mode.
void ViewPanelForm::OnClose() {
    m_Enabled = 0;
    Window().Show(false);
}

void ViewPanelForm::OnExtra() {
    if (m_Kind != kMessagesPanel) return;
    AppendNewLine();
    PostPositionReport();
    m_LastColour = kBlack;
}

// The text is cleared only once Append has succeeded. Here each failure is reported, not just the
// first, because each save was asked for by the user.
void ViewPanelForm::OnLogMessagesResult(int result) {
    switch (result) {
        case LogMessagesForm::kSaveAndClear: {
            std::string reason;
            if (m_Log.Append(Text(), &reason)) {
                ClearText();
            } else {
                PostPanelMessage("\nThe messages could not be saved to the log: " + reason +
                                     ".\nThey stay in this panel.\n",
                                 8, kStampRed, true);
            }
            break;
        }
        case LogMessagesForm::kSaveOnly: {
            std::string reason;
            if (!m_Log.Append(Text(), &reason))
                PostPanelMessage("\nThe messages could not be saved to the log: " + reason + ".\n",
                                 8, kStampRed, true);
            break;
        }
        case LogMessagesForm::kClearOnly:
            ClearText();
            break;
        default:
            break;
    }
}

void ViewPanelForm::ShowDetailsButton(bool on) {
    m_Extra.shown = m_Extra2.shown = false;
    if (on) {
        m_Mode = 3;
        // Replaces label and enabled but carries over shown, which is read before the assignment
        // takes place.
        m_Button1 = {ResString(kDetails) + "...", true, m_Button1.shown};
        m_Hide.label = ResString(kHideText);
        m_Hide.enabled = false;
    } else {
        m_Mode = 0;
        m_Button1.enabled = false;
        m_Hide.enabled = true;
    }
    Window().ButtonsChanged();
}

// In mode 1 the Hide button reads "Details...", matching OnCancel, which then raises
// m_ActionRequested for the destination panel.
void ViewPanelForm::ShowRouteButtons(bool on) {
    if (on) {
        m_Mode = 1;
        m_Button1.label = ResString(kRouteLeg);
        m_Button1.enabled = true;
        m_Hide.label = ResString(kDetails) + "...";
        m_Hide.enabled = true;
    } else {
        m_Mode = 0;
        m_Extra.shown = m_Extra2.shown = false;
        m_Button1.enabled = false;
        m_Hide.label = ResString(kHideText);
    }
    Window().ButtonsChanged();
}

void ViewPanelForm::ShowListButton(bool on) {
    m_Extra.shown = m_Extra2.shown = false;
    if (on) {
        m_Mode = 2;
        m_Button1.label = ResString(kDetail);
        m_Button1.enabled = true;
        m_Hide.label = ResString(kHideText);
        m_Hide.enabled = true;
    } else {
        m_Mode = 1;
        m_Button1.enabled = false;
        m_Hide.enabled = true;
    }
    Window().ButtonsChanged();
}

// --- size and layout ---------------------------------------------------------------

ViewPanelForm::Size ViewPanelForm::ScaledSize() const {
    const float s = m_Scale;
    // Each scale step above 1 takes 28 pixels off the height: a 300 by 200 base at scale 2 becomes
    // 600 by 372.
    int height = static_cast<int>(m_BaseHeight * s - (s - 1.0f) * 28.0f);
    int width = static_cast<int>(m_BaseWidth * s);
    if (Compact()) {
        // The share shrinks with the scale: 0.8 at 1, 0.775 at 2 and 0.75 at 3. It applies to the
        // height already scaled above.
        height = static_cast<int>((0.8f - (s - 1.0f) * 0.025f) * height);
        width = static_cast<int>(width * 0.75f);
    }
    return {width, height};
}

void ViewPanelForm::ResizeToScale() {
    const Size size = ScaledSize();
    Window().Resize(size.width, size.height);
}

PanelLayout ViewPanelForm::Layout(int cx, int cy) const {
    PanelLayout layout;
    layout.large_font_height = cx / 5;
    layout.large_font_width = cx / 6;
    int h = m_ButtonHeight;
    if (Compact()) h = static_cast<int>(h * 0.7);
    layout.text = {0, 0, cx, cy - h - 1};
    // At least one slot, so the division below cannot be by zero and there is room for Hide.
    const int n = m_ButtonCount > 0 ? m_ButtonCount : 1;
    static const int kOrder[] = {kPanelButton1, kPanelExtra, kPanelExtra2};
    int previous = 0;
    for (int i = 1; i <= n; ++i) {
        // The i - 2 term shifts the edges by -1, 0, +1 and so on. Two buttons in 200 pixels end at
        // 99 and 199, and each starts one pixel after the one before.
        const int right = previous + cx / n + i - 2;
        // The last slot is Hide whatever the count, so the Extra button needs three slots and
        // Extra2 four.
        const int id = i == n ? kPanelHide : kOrder[(i - 1) % 3];
        layout.buttons.push_back({id, {previous + 1, cy - h, right, cy}});
        previous = right;
    }
    return layout;
}

// --- destruction -------------------------------------------------------------------

void ViewPanelForm::OnDestroy(kvo::profile::ProfileStore& profile, const PanelRect& rect) {
    // If these posts pass the limit, SaveToLog writes the earlier text first and the final Append
    // adds only the rest.
    if (m_Kind == kMessagesPanel) {
        PostPanelMessage("\n-------- KVO Exit --------\n", 8, kPreviousColour, false);
        PostTimeStamp(true);
        PostTimeStamp(false);
        PostPanelMessage("\n==========================\n\n\n", 8, kPreviousColour, false);
        std::string reason;
        if (!m_Log.Append(Text(), &reason)) {
            // The panel goes now: its text goes to standard error instead of
            // being lost without a word.
            std::fprintf(stderr,
                         "[messages] the log could not be written (%s); the panel held:\n%s",
                         reason.c_str(), Text().c_str());
        }
    }
    // Lives to the end of the method, so all the writes below fall within it.
    kvo::profile::ProfileBatch batch(profile);
    // The kind's number tells the panels apart, as in "VP1_left" for the Messages panel.
    const auto key = [this](const char* what) { return StrPrintf("VP%i_%s", m_Kind, what); };
    profile.WriteInt(kWindowsSection, key("left"), rect.left);
    profile.WriteInt(kWindowsSection, key("right"), rect.right);
    profile.WriteInt(kWindowsSection, key("top"), rect.top);
    profile.WriteInt(kWindowsSection, key("bottom"), rect.bottom);
    profile.WriteInt(kWindowsSection, key("size"), static_cast<int>(m_Scale));
    if (m_Kind == kShipPanel)
        profile.WriteInt(kWindowsSection, "VP_SHIP_compact", Compact() ? 1 : 0);
}

// --- the Messages panel as the core's sink -------------------------------------------

MessagesPanelSink::MessagesPanelSink(ViewPanelForm& panel, PanelMessageSink* status_line)
    : m_Panel(panel), m_StatusLine(status_line) {
    // The panel is held by reference, so it must outlive this sink.
    SetMessagesPanelSink(this);
}

MessagesPanelSink::~MessagesPanelSink() {
    // Hands the role back to the status line; if there is none, messages go to standard error
    // again.
    SetMessagesPanelSink(m_StatusLine);
}

void MessagesPanelSink::Post(const std::string& text, int size, Colour colour, bool bold) {
    m_Panel.PostPanelMessage(text, size, colour, bold);
    // The status line gets the caller's own size and colour, before any scaling or reuse of
    // previous values.
    if (m_StatusLine) m_StatusLine->Post(text, size, colour, bold);
}

void MessagesPanelSink::Show() {
    if (m_Panel.m_pWindow) m_Panel.m_pWindow->Show(true);
    // Switched on even when no window is attached.
    m_Panel.m_Enabled = 1;
}
