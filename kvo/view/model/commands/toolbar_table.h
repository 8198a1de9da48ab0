#pragma once
// The main frame's six tool bars as data: which commands each holds, the
// short text on each button's face, sizes, captions and where each docks.
// The tool tips and status prompts are the commands' own (command_table.h).
// The frame builds its bars from this table; tests walk the same table.

#include <vector>

enum class DockSide { kTop, kBottom, kLeft, kRight };

struct ToolButtonDef {
    int id;             // the command; kToolSeparator for a gap between groups
    const char* glyph;  // the short text drawn on the button's face
};
inline constexpr int kToolSeparator = 0;

struct ToolBarDef {
    const char* member;  // the frame's member and the layout's pane name
    int resource;
    int caption_string;  // string-table id of the caption, 0 for none
    int button_width;
    int button_height;
    DockSide dock;
    bool shown;
    std::vector<ToolButtonDef> buttons;
};

// In creation order: standard, tools, levels, toggles, perspective, routing.
const std::vector<ToolBarDef>& MainFrameToolBars();

// The route selector that replaces the first button of the routing bar.
inline constexpr int kRouteComboWidth = 200;
// The pictures of the man-over-board button: its own, and in base-station
// mode, where it adds a target.
inline constexpr int kManOverBoardButtonIcon = 261;
inline constexpr int kBaseStationButtonIcon = 260;
