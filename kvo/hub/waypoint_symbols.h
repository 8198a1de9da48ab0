#pragma once
// Waypoint symbol names: the program's symbol numbers 0 to 39 and the names
// other programs write in a GPX "sym" element. This holds the symbol table
// and the name keywords (translation kinds 0 and 3 of the hub's
// kvoNMEA::WaypointSymbolName, which the waypoint files use without a hub);
// the Magellan code tables (kind 1) depend on the GPS model the hub has seen
// and stay with the hub (hub_waypoint_symbols.cpp).

#include <string>

// Kind 0: the text read as a symbol number gives the program's symbol name
// ("Circle" for numbers outside 0 to 39 and for a text that is no number).
// Kind 3: a symbol name gives the decimal text of the symbol number its
// keywords select ("0" when none does). Any other kind gives "0"; the
// hub's WaypointSymbolName adds kind 1.
std::string WaypointSymbolTranslate(int kind, const std::string& text);

// The program's name of symbol `shape` (kind 0 with a number).
std::string WaypointSymbolNameOf(int shape);

// The picture (icon number, kvo/res/waypoint_icons.h) of symbol `shape`.
int WaypointIconId(int shape);
// True for the shapes the program draws itself (circles, triangle, square,
// diamond); false for those shown as their picture.
bool WaypointShapeIsDrawn(int shape);
// The symbol radius in pixels of size 0, 1 and 2: 9, 13 and 21.
int WaypointSymbolRadius(int size);
