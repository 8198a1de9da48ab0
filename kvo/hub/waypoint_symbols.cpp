#include "kvo/hub/waypoint_symbols.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string_view>

namespace {

// The integer a text begins with (after blanks), clamped to the int range;
// 0 for a text that is no number.
int LeadingInt(const std::string& text) {
    errno = 0;
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

std::string ToLower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

constexpr const char* kSymbolNames[40] = {
    "Circle",
    "Circle",
    "Circle Filled",
    "Cross",
    "Triangle",
    "Arrow",
    "Box",
    "Tent",
    "Flag",
    "Anchor",
    "House",
    "Buoy",
    "Fish",
    "Danger",
    "Bell",
    "Diamond",
    "Lighthouse",
    "Wreck",
    "Emergency",
    "Red Buoy",
    "Green Buoy",
    "Red Square",
    "Green Square",
    "SCUBA",
    "SCUBA",
    "SCUBA",
    "Car",
    "Sailing Boat",
    "Aeroplane",
    "Light (Simple)",
    "Left Arrow",
    "Right Arrow",
    "M.O.B.",
    "Information",
    "Clock",
    "North Cardinal Mark",
    "South Cardinal Mark",
    "West Cardinal Mark",
    "East Cardinal Mark",
    "Isolated Danger Mark",
};

bool Has(std::string_view text, std::string_view word) {
    return text.find(word) != std::string_view::npos;
}

// One keyword rule: the first rule whose keyword the lower-cased name
// contains decides; `pick` refines the number by colour or direction words.
struct KeywordRule {
    const char* words[3];
    int (*pick)(std::string_view name);
};

template <int N>
int Fixed(std::string_view) {
    return N;
}
int Buoy(std::string_view n) {
    return Has(n, "green") ? 20 : Has(n, "red") ? 19 : 11;
}
int Square(std::string_view n) {
    return Has(n, "green") ? 22 : Has(n, "red") ? 21 : 6;
}
int Arrow(std::string_view n) {
    return Has(n, "left") ? 30 : Has(n, "right") ? 31 : 5;
}
int Mark(std::string_view n) {
    if (Has(n, "north")) return 35;
    if (Has(n, "south")) return 36;
    if (Has(n, "west")) return 37;
    if (Has(n, "east")) return 38;
    if (Has(n, "isolated") || Has(n, "danger")) return 39;
    return 29;
}

constexpr KeywordRule kRules[] = {
    {{"circle"}, Fixed<1>},
    {{"triangle"}, Fixed<4>},
    {{"diamond"}, Fixed<15>},
    {{"lighthouse"}, Fixed<16>},
    {{"dot"}, Fixed<2>},
    {{"scuba"}, Fixed<24>},
    {{"cross"}, Fixed<3>},
    {{"box"}, Fixed<6>},
    {{"tent"}, Fixed<7>},
    {{"flag", "pin"}, Fixed<8>},
    {{"anchor"}, Fixed<9>},
    {{"house"}, Fixed<10>},
    {{"buoy"}, Buoy},
    {{"fish"}, Fixed<12>},
    {{"bell"}, Fixed<14>},
    {{"wreck"}, Fixed<17>},
    {{"emergency", "hospital", "medic"}, Fixed<18>},
    {{"car"}, Fixed<26>},  // not when the name says "cardinal" (below)
    {{"plane"}, Fixed<28>},
    {{"light"}, Fixed<29>},
    {{"m.o.b.", "mob"}, Fixed<32>},
    {{"info"}, Fixed<33>},
    {{"clock", "time"}, Fixed<34>},
    {{"boat"}, Fixed<27>},
    {{"square"}, Square},
    {{"arrow"}, Arrow},
    {{"mark", "cardinal"}, Mark},
    {{"hazard", "danger"}, Fixed<13>},
};

int SymbolFromName(const std::string& text) {
    std::string name = ToLower(text);
    for (const KeywordRule& rule : kRules) {
        bool hit = false;
        for (const char* w : rule.words) {
            if (w && Has(name, w)) hit = true;
        }
        if (rule.pick == Fixed<26> && Has(name, "cardinal")) hit = false;
        if (hit) return rule.pick(name);
    }
    return 0;
}

}  // namespace

std::string WaypointSymbolNameOf(int shape) {
    return (shape >= 0 && shape < 40) ? kSymbolNames[shape] : "Circle";
}

std::string WaypointSymbolTranslate(int kind, const std::string& text) {
    if (kind == 0) return WaypointSymbolNameOf(LeadingInt(text));
    if (kind == 3) return std::to_string(SymbolFromName(text));
    return "0";
}
