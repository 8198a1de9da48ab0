#pragma once
// A message line: what the parser tells the user of an instrument's alarm,
// text or event, appended to the Messages panel as the raw-data window's
// user text (size 8, black, not bold).

#include <string>

#include "kvo/core/util/panel_messages.h"

inline void PostMessageLine(const std::string& text) {
    PostMessagesPanel(text, 8, 0x000000, false);
}
