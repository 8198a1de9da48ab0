#pragma once
// The main frame's six tool bars as data: which buttons each holds, their
// tool tips, sizes, captions and where each docks. The frame builds its bars
// from this table; tests walk the same table.

#include <string>
#include <vector>

enum class DockSide { kTop, kBottom, kLeft, kRight };

struct ToolButtonDef {
    int id;
    const char* glyph;   // the short text drawn on the button's face
    const char* prompt;  // status prompt; after "\n" the tool tip, else the prompt is the tip
};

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

// The route selector that replaces button 37202 of the routing bar.
inline constexpr int kRouteComboId = 37202;
inline constexpr int kRouteComboWidth = 200;

// The tool tip of a button: the prompt after its "\n", else the whole prompt.
std::string ToolTipOf(const ToolButtonDef& button);
// The fly-by text the status bar shows while the mouse is over the button:
// the prompt before its "\n".
std::string StatusPromptOf(const ToolButtonDef& button);
