/*
 * Supplies the texts of the shortcuts card and carries out its buttons. The three text functions
 * return fixed strings for the window to show. The document buttons look up a PDF under the data
 * root and hand it to the system's opener; the quick start card and the manual report a failure
 * through AskUser with texts from the string table. The handlers keep no state, so they can run in
 * any order and repeatedly.
 */
#include "kvo/view/dialogs/shortcuts/shortcuts_form.h"

#include "kvo/core/util/on_screen_keyboard.h"
#include "kvo/core/util/user_prompt.h"
#include "kvo/core/util/utils.h"
#include "kvo/res/string_table.h"
#include "platform/shell/shell_open.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kErrorViewingQuickStart = 37012,
    kFileNotFoundText = 35504,
    kManualNotOpened = 35550,
    kPDFViewerNeeded = 37013,
    kPDFViewerNotFound = 37014,
    kWarningFileImportant = 37011,
};

}  // namespace

const std::string& CDlgShortcutsForm::KeyboardText() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The window reads the text as UTF-8, so any letter beyond ASCII must be written in
    // that encoding. This is display text only: changing a line here does not change what the key
    // does.
    static const std::string text =
        "[F1]  - This card\n"
        "[F2]  - Chart Levels tool bar\n"
        "[F3]  - Chart Display Toggles tool bar\n"
        "[F4]  - Dynamic shading; [Shift-F4] depth colouring; [Ctrl-F4] next palette\n"
        "[F5]  - Spot soundings\n"
        "[F6]  - Mix chart levels\n"
        "[F7]  - Night mode\n"
        "[F8]  - Declutter chart display\n"
        "[F9]  - Options\n"
        "[F10] - All Waypoints\n"
        "[F11] - All Routes\n"
        "[F12] or [3] - Perspective view\n"
        "[Enter] - \"Info\" mode\n"
        "[Space] - Centre at Ship (again: drop a \"Ship Pos\" waypoint)\n"
        "[Ctrl-Space] - Talking Pilot\n"
        "[Alt-Space] - Pan to exact Position, Level and Scale\n"
        "[Arrows] - Pan (with [Shift]: five times as far)\n"
        "[I] [O] [+] [-] - Zoom in and out\n"
        "[PgUp] [PgDn] [Home] [End] - Depth shading limits\n"
        "[Tab] - Dampening; [Backspace] - Past track\n"
        "[0] - Reset zoom expansion\n"
        "[1] - Tools bar; [2] - Status bar\n"
        "[4] - Depth shading; [5] - Large cursors; [6] - Chart datum shift\n"
        "[7] - Ship's bell; [9] - Zoom keys by steps\n"
        "[A] - Light animation; [B] - Coverage borders\n"
        "[C] - Cursor form; [D] - Dead reckoning; [L] [R] - DR turns\n"
        "[F] - Off-screen drawing; [G] - GRIB overlays; [Ctrl-G] - Grid\n"
        "[Ctrl-M] - Man over board; [N] - Raw NMEA data\n"
        "[P] - Print the chart; [Ctrl-R] - Routing tool; [R] - Manual target\n"
        "[S] - Race start; [T] - Targets; [Shift-T] - Tidal streams; [Ctrl-T] - Tide symbols\n"
        "[V] - View Panels menu; [W] - Wind tools; [Ctrl-W] - Mark a waypoint\n"
        "[Ctrl-Y] - Magnetic variation; [J] [K] - its year\n";
    return text;
}

const std::string& CDlgShortcutsForm::MouseText() {
    static const std::string text =
        "[Click]         - Centre the chart, or act by mode\n"
        "[RightClick]   - Show detailed Chart Data\n"
        "[Middle Drag] - Zoom to Window\n"
        "[Wheel]           - Zoom In/Out large steps\n"
        "[Middle Click] - Pan to clicked position\n";
    return text;
}

const std::string& CDlgShortcutsForm::MiscText() {
    static const std::string text =
        "[Esc] - Cancel a manual target pick\n"
        "[Ctrl-N] - New chart document\n";
    return text;
}

void CDlgShortcutsForm::OnQuickStartCard() const {
    const std::string path = CUtils::DataRootFile("QuickStart.pdf");
    // Checked before opening so that a missing file and a failed opening get different messages.
    // The return also keeps the second message from following the first.
    if (!CUtils::FileExists(path)) {
        AskUser(ResString(kWarningFileImportant) + "\n", ResString(kErrorViewingQuickStart));
        return;
    }
    if (!kvo::shell::Opener().Open(path, ""))
        AskUser(ResString(kPDFViewerNeeded), ResString(kPDFViewerNotFound));
}

void CDlgShortcutsForm::OnUserManual() const {
    // There is no separate check for the file here, so one message serves whatever reason the
    // opener has for returning false.
    if (!kvo::shell::Opener().Open(CUtils::DataRootFile("KVO Manual.pdf"), ""))
        AskUser(ResString(kManualNotOpened), ResString(kFileNotFoundText));
}

void CDlgShortcutsForm::OnReleaseNotes() const {
    // Goes through the shared helper, and no result is examined here, unlike in the two handlers
    // above.
    CUtils::ShellOpenFile(CUtils::DataRootFile("RELEASE_NOTES.pdf"));
}

void CDlgShortcutsForm::OnKeyboard() const {
    OpenOnScreenKeyboard(false);
}
