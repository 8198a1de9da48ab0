/*
 * Replaces in place, searching on behind each insertion, so "a" to "aa" ends.
 */
#include "kvo/core/util/text_edit.h"

void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
    // An empty text is found everywhere, so the loop would never end.
    if (from.empty()) return;
    for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
        s.replace(p, from.size(), to);
}
