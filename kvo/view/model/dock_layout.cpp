/*
 * Checks a saved docking layout as plain text and repairs nothing: one bad entry refuses the whole
 * layout. IsSoundDockLayout splits the text on '|', requires the "layout2" header and passes each
 * entry to SoundDockSize or SoundPane, which test their numbers through WholeNumber. Only after a
 * pane has passed does PaneField read its name and state, to decide whether the centre pane stays
 * docked and visible.
 */
#include "kvo/view/model/dock_layout.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace {

// Empty pieces are kept: "a;;b" gives three parts and an empty text gives one empty part, so the
// result is never an empty vector.
std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t end = text.find(sep, start);
        parts.push_back(
            text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

bool WholeNumber(const std::string& text, long low, long high) {
    if (text.empty()) return false;
    // strtol reports overflow through errno but never clears it, so a stale error would refuse a
    // good number. The test of *end below refuses trailing text such as "12x".
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    return errno == 0 && *end == '\0' && v >= low && v <= high;
}

// Dock directions of the docking manager: 0 none, 1 top, 2 right, 3 bottom, 4 left, 5 centre.
constexpr long kDirDuz = 5;
constexpr long kCoordDuz = 100000;

bool SoundDockSize(const std::string& entry) {
    // dock_size(direction,layer,row)=size
    size_t open = entry.find('('), close = entry.find(")=");
    if (open == std::string::npos || close == std::string::npos || close < open) return false;
    std::vector<std::string> args = Split(entry.substr(open + 1, close - open - 1), ',');
    // For "dock_size(5,0,0)=20" the arguments are "5", "0", "0", and the size "20" starts two
    // characters after the closing bracket, past ")=".
    return args.size() == 3 && WholeNumber(args[0], 0, kDirDuz) && WholeNumber(args[1], 0, 100) &&
           WholeNumber(args[2], 0, 100) && WholeNumber(entry.substr(close + 2), 0, kCoordDuz);
}

// The pane state bits of the docking manager that take a pane out of the frame.
constexpr long kStateFloating = 1 << 0;
constexpr long kStateHidden = 1 << 1;

// The value of `key` in a pane entry ("name=...;state=...;"), empty when absent.
std::string PaneField(const std::string& entry, const std::string& key) {
    for (const std::string& field : Split(entry, ';'))
        if (field.rfind(key + "=", 0) == 0) return field.substr(key.size() + 1);
    return {};
}

bool SoundPane(const std::string& entry, const std::set<std::string>& known) {
    bool named = false;
    for (const std::string& field : Split(entry, ';')) {
        if (field.empty()) continue;
        size_t eq = field.find('=');
        if (eq == std::string::npos) return false;
        std::string key = field.substr(0, eq), value = field.substr(eq + 1);
        if (key == "name") {
            if (!known.count(value)) return false;
            named = true;
        } else if (key == "caption") {
            // any text
        } else if (key == "dir") {
            if (!WholeNumber(value, 0, kDirDuz)) return false;
        } else if (key == "layer" || key == "row" || key == "pos") {
            if (!WholeNumber(value, 0, 1000)) return false;
        } else if (key == "state") {
            if (!WholeNumber(value, 0, 0x7fffffff)) return false;
        } else if (key == "prop") {
            if (!WholeNumber(value, 0, 10000000)) return false;
        } else if (key == "bestw" || key == "besth" || key == "minw" || key == "minh" ||
                   key == "maxw" || key == "maxh" || key == "floatx" || key == "floaty" ||
                   key == "floatw" || key == "floath") {
            // The manager writes -1 in these fields, so negative values must pass here, unlike in
            // the fields above.
            if (!WholeNumber(value, -kCoordDuz, kCoordDuz)) return false;
        } else {
            // An unknown key refuses the pane, so any further key the manager is to write must
            // first be added to this chain.
            return false;
        }
    }
    return named;
}

}  // namespace

bool IsSoundDockLayout(const std::string& layout, const std::set<std::string>& known_panes,
                       const std::string& centre_pane) {
    std::vector<std::string> entries = Split(layout, '|');
    if (entries.empty() || entries[0] != "layout2") return false;
    bool centre_kept = false;
    for (size_t i = 1; i < entries.size(); ++i) {
        const std::string& e = entries[i];
        if (e.empty()) continue;  // the text ends with '|'
        if (e.rfind("dock_size(", 0) == 0) {
            if (!SoundDockSize(e)) return false;
            continue;
        }
        if (!SoundPane(e, known_panes)) return false;
        if (PaneField(e, "name") == centre_pane) {
            const std::string state = PaneField(e, "state");
            // A missing state counts as docked and shown. State 256 has neither bit set and keeps
            // the chart; 257 (floating) and 258 (hidden) lose it.
            centre_kept = state.empty() || (std::strtol(state.c_str(), nullptr, 10) &
                                            (kStateFloating | kStateHidden)) == 0;
        }
    }
    return centre_kept;
}
