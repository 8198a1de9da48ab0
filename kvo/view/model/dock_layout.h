#pragma once
// A check of the tool-bar layout kept in the profile before it is handed to
// the docking manager, which trusts what it is given: a damaged value (a
// half-written or hand-edited profile) would stop the program with the
// toolkit's assertion dialog or dock a bar nowhere.

#include <set>
#include <string>

// True when `layout` is a layout text of the docking manager ("layout2|" and
// pane and dock-size entries) that names only panes of `known_panes`, with
// whole numbers where numbers belong and dock directions, layers, rows and
// positions in range, and that keeps `centre_pane` (the chart) shown and
// docked: the manager hides every pane a layout leaves out.
bool IsSoundDockLayout(const std::string& layout, const std::set<std::string>& known_panes,
                       const std::string& centre_pane);
