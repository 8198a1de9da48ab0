// The library's dictionary of object and attribute codes.

#include "chartlib/object_classes.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <unordered_map>

#include "chartlib/ovlib.h"

namespace kvo::chartlib {
namespace {

// Ports and their services are value-added data; the service codes are the
// ones the nearest-service search passes for each category.
constexpr ObjectClass kClasses[] = {
    {1, "Airport", OV_CLASS_OTHER, OV_KIND_PLAIN},
    {14, "Cardinal buoy", OV_CLASS_NAVAIDS, OV_KIND_NAVAID},
    {17, "Lateral buoy", OV_CLASS_NAVAIDS, OV_KIND_NAVAID},
    {19, "Safe water buoy", OV_CLASS_NAVAIDS, OV_KIND_NAVAID},
    {58, "Fog signal", OV_CLASS_LIGHTS, OV_KIND_NAVAID},
    {74, "Landmark", OV_CLASS_LIGHTS, OV_KIND_NAVAID},
    {75, "Light", OV_CLASS_LIGHTS, OV_KIND_NAVAID},
    {132, "Road", OV_CLASS_OTHER, OV_KIND_PLAIN},
    {147, "Sounding", OV_CLASS_OTHER, OV_KIND_PLAIN},
    {185, "Harbour information", OV_CLASS_INFORMATION, OV_KIND_PLAIN},
    {186, "Notice to mariners", OV_CLASS_INFORMATION, OV_KIND_PLAIN},
    {187, "Pilot information", OV_CLASS_INFORMATION, OV_KIND_PLAIN},
    {188, "Local information", OV_CLASS_INFORMATION, OV_KIND_PLAIN},
    {OV_CODE_TIDE_STATION, "Tide station", OV_CLASS_TIDES, OV_KIND_PLAIN},
    {OV_CODE_PORT, "Port", OV_CLASS_PORTS, OV_KIND_VALUE_ADDED},
    {244, "Harbour Master", OV_CLASS_PORTS, OV_KIND_VALUE_ADDED},
    {245, "Coast Guard", OV_CLASS_PORTS, OV_KIND_VALUE_ADDED},
    {246, "Police", OV_CLASS_PORTS, OV_KIND_VALUE_ADDED},
    {247, "Customs", OV_CLASS_PORTS, OV_KIND_VALUE_ADDED},
    {248, "Emergency", OV_CLASS_PORTS, OV_KIND_VALUE_ADDED},
    {249, "Post Office", OV_CLASS_PORTS, OV_KIND_VALUE_ADDED},
    {250, "Yacht Club", OV_CLASS_PORTS, OV_KIND_VALUE_ADDED},
    {251, "Boat Yard", OV_CLASS_PORTS, OV_KIND_VALUE_ADDED},
    {252, "Accessories", OV_CLASS_PORTS, OV_KIND_VALUE_ADDED},
    {253, "Electric Repairs", OV_CLASS_PORTS, OV_KIND_VALUE_ADDED},
    {254, "Engine Repairs", OV_CLASS_PORTS, OV_KIND_VALUE_ADDED},
    {255, "Sail Maker", OV_CLASS_PORTS, OV_KIND_VALUE_ADDED},
    {256, "Scuba Recharge", OV_CLASS_PORTS, OV_KIND_VALUE_ADDED},
    {257, "Hotel", OV_CLASS_PORTS, OV_KIND_VALUE_ADDED},
    {258, "Restaurant", OV_CLASS_PORTS, OV_KIND_VALUE_ADDED},
    {259, "Bank", OV_CLASS_PORTS, OV_KIND_VALUE_ADDED},
    {260, "Pharmacy", OV_CLASS_PORTS, OV_KIND_VALUE_ADDED},
    {261, "Marina Port", OV_CLASS_PORTS, OV_KIND_VALUE_ADDED},
    {262, "Waypoint", OV_CLASS_PORTS, OV_KIND_VALUE_ADDED},
    {263, "Slipway", OV_CLASS_PORTS, OV_KIND_VALUE_ADDED},
    {264, "Boat Hoist", OV_CLASS_PORTS, OV_KIND_VALUE_ADDED},
    {265, "Crane", OV_CLASS_PORTS, OV_KIND_VALUE_ADDED},
    {266, "Fuel Station", OV_CLASS_PORTS, OV_KIND_VALUE_ADDED},
    {267, "Marina Water", OV_CLASS_PORTS, OV_KIND_VALUE_ADDED},
    {268, "Marina Electricity", OV_CLASS_PORTS, OV_KIND_VALUE_ADDED},
    {269, "Marina Showers", OV_CLASS_PORTS, OV_KIND_VALUE_ADDED},
    {270, "Marina Laundrette", OV_CLASS_PORTS, OV_KIND_VALUE_ADDED},
    {271, "Marina Toilets", OV_CLASS_PORTS, OV_KIND_VALUE_ADDED},
    {272, "Post Box", OV_CLASS_PORTS, OV_KIND_VALUE_ADDED},
    {273, "Telephone", OV_CLASS_PORTS, OV_KIND_VALUE_ADDED},
    {274, "Refuse Bin", OV_CLASS_PORTS, OV_KIND_VALUE_ADDED},
    {275, "Visitor's Berth", OV_CLASS_PORTS, OV_KIND_VALUE_ADDED},
    {276, "Ships Chandlery", OV_CLASS_PORTS, OV_KIND_VALUE_ADDED},
    {277, "Provisions", OV_CLASS_PORTS, OV_KIND_VALUE_ADDED},
    {278, "Bottled Gas", OV_CLASS_PORTS, OV_KIND_VALUE_ADDED},
    {279, "Car Parking", OV_CLASS_PORTS, OV_KIND_VALUE_ADDED},
    {280, "Parking for Boats & Trailers", OV_CLASS_PORTS, OV_KIND_VALUE_ADDED},
    {281, "Caravan Site", OV_CLASS_PORTS, OV_KIND_VALUE_ADDED},
    {282, "Camping Site", OV_CLASS_PORTS, OV_KIND_VALUE_ADDED},
    {283, "Sewerage Pump-Out Station", OV_CLASS_PORTS, OV_KIND_VALUE_ADDED},
    {OV_CODE_STREAM_STATION, "Tidal stream station", OV_CLASS_TIDES, OV_KIND_PLAIN},
    {OV_CODE_MULTIMEDIA, "Multimedia information", OV_CLASS_MULTIMEDIA, OV_KIND_PLAIN},
};

// In this and the following word tables the number is the coded value, and lookups compare it
// rather than use it as an index. Rows may therefore stand in any order and leave gaps, but a
// value listed twice would only ever give its first word.
constexpr AttributeWord kBuoyShapes[] = {{1, "conical"}, {2, "can"},  {3, "spherical"},
                                         {4, "pillar"},  {5, "spar"}, {6, "barrel"}};
constexpr AttributeWord kLateralMarks[] = {{1, "port-hand"},
                                           {2, "starboard-hand"},
                                           {3, "preferred channel to starboard"},
                                           {4, "preferred channel to port"}};
constexpr AttributeWord kColours[] = {{1, "white"}, {2, "black"},   {3, "red"},     {4, "green"},
                                      {5, "blue"},  {6, "yellow"},  {7, "grey"},    {8, "brown"},
                                      {9, "amber"}, {10, "violet"}, {11, "orange"}, {12, "magenta"},
                                      {13, "pink"}};
// The values have gaps: 5 is followed by 7, and 8 by 25. A value in between, such as 6, has no
// word and the lookup returns nullptr.
constexpr AttributeWord kLightCharacters[] = {{1, "F"},  {2, "Fl"},  {3, "LFl"}, {4, "Q"},
                                              {5, "VQ"}, {7, "Iso"}, {8, "Oc"},  {25, "Mo"}};
constexpr AttributeWord kFogSignals[] = {
    {1, "explosive"}, {2, "diaphone"}, {3, "siren"},   {4, "nautophone"}, {5, "reed"},
    {6, "tyfon"},     {7, "bell"},     {8, "whistle"}, {9, "gong"},       {10, "horn"}};
constexpr AttributeWord kLandmarks[] = {{3, "chimney"}, {7, "mast"},   {9, "monument"},
                                        {15, "dome"},   {17, "tower"}, {20, "spire"}};

// Takes the array by reference so that its length is deduced at compile time. A row added to a
// word table is counted without further edits, and passing a plain pointer doesn't compile.
template <size_t N>
constexpr int Count(const AttributeWord (&)[N]) {
    return static_cast<int>(N);
}

// FindAttributeClass hands out copies of these rows, whose pointers lead to string literals and
// static tables and so stay valid for the whole run. Rows with nullptr and 0 have no coded values.
// A new word table must be passed together with its own Count, as the pointer alone carries no
// length.
const AttributeClass kAttributes[] = {
    {4, "BOYSHP", "BUOY SHAPE", kBuoyShapes, Count(kBuoyShapes)},
    {27, "CATLMK", "CATEGORY OF LANDMARK", kLandmarks, Count(kLandmarks)},
    {36, "CATLAM", "CATEGORY OF LATERAL MARK", kLateralMarks, Count(kLateralMarks)},
    {59, "CATFOG", "CATEGORY OF FOG SIGNAL", kFogSignals, Count(kFogSignals)},
    {75, "COLOUR", "COLOUR", kColours, Count(kColours)},
    {80, "OBJNAM", "OBJECT NAME", nullptr, 0},
    {93, "MLTMED", "MULTIMEDIA INFORMATION", nullptr, 0},
    {95, "HEIGHT", "HEIGHT", nullptr, 0},
    {107, "LITCHR", "LIGHT CHARACTERISTIC", kLightCharacters, Count(kLightCharacters)},
    {139, "INFORM", "INFORMATION", nullptr, 0},
    {141, "SIGPER", "SIGNAL PERIOD", nullptr, 0},
    {142, "SIGGRP", "SIGNAL GROUP", nullptr, 0},
    {160, "COMCHA", "VHF CHANNEL", nullptr, 0},
    {161, "TELNUM", "TELEPHONE", nullptr, 0},
    {171, "VALNMR", "NOMINAL RANGE", nullptr, 0},
    {195, "TIMZON", "TIME ZONE", nullptr, 0},
    {196, "STATID", "STATION NUMBER", nullptr, 0},
};

// The name is matched when a unit is read and the text is what the user sees, so they may differ,
// as they do for degrees.
struct UnitName {
    int code;
    const char* name;  // in the chart files
    const char* text;  // shown
};
// No row may use code 0, which UnitCode returns for an unknown name. The degree sign is spelled as
// its two UTF-8 bytes, so it doesn't depend on the encoding of the source.
constexpr UnitName kUnits[] = {{1, "m", "m"},  {2, "ft", "ft"}, {3, "kn", "kn"},
                               {4, "s", "s"},  {5, "NM", "NM"}, {6, "deg", "\xC2\xB0"},
                               {7, "cm", "cm"}};

}  // namespace

// Scans the table from the top and returns a copy of the first match, so the order of rows matters
// only if a code is repeated.
ObjectClass FindObjectClass(int code) {
    for (const ObjectClass& c : kClasses)
        if (c.code == code) return c;
    // The fallback keeps the code that was asked for, so AddObject gets a usable search class even
    // for a code the table doesn't list.
    return {code, "Chart object", OV_CLASS_OTHER, OV_KIND_PLAIN};
}

// Searches the table itself because FindObjectClass answers for every code and so gives no clear
// sign that one is missing.
bool IsKnownObjectCode(int code) {
    return std::any_of(std::begin(kClasses), std::end(kClasses),
                       [code](const ObjectClass& c) { return c.code == code; });
}

// Listed codes come straight from the table. For others the names are built on first request and
// kept, because the result holds bare char pointers that need an owner.
AttributeClass FindAttributeClass(int code) {
    for (const AttributeClass& a : kAttributes)
        if (a.code == code) return a;
    // Names for codes outside the dictionary live as long as the program.
    static std::unordered_map<int, std::pair<std::string, std::string>> made;
    // Inserts an empty pair the first time a code is seen. References to elements of an
    // unordered_map survive rehashing, so pointers returned earlier stay good as more codes are
    // added. Erasing an entry would break them.
    auto& names = made[code];
    // An empty first name marks a new entry. Code 500 gets "ATTR500" and "ATTRIBUTE 500" once, and
    // later calls return the same strings without touching them.
    if (names.first.empty()) {
        names.first = "ATTR" + std::to_string(code);
        names.second = "ATTRIBUTE " + std::to_string(code);
    }
    return {code, names.first.c_str(), names.second.c_str(), nullptr, 0};
}

// Attribute 75 with value 3 gives "red". An attribute without coded values, such as 80, has a word
// count of 0, so the loop is skipped and the result is nullptr. Callers must check for that before
// using the word.
const char* AttributeValueWord(int attributeCode, int value) {
    const AttributeClass a = FindAttributeClass(attributeCode);
    for (int i = 0; i < a.wordCount; ++i)
        if (a.words[i].value == value) return a.words[i].word;
    return nullptr;
}

// The match is exact and case-sensitive: "NM" gives 5 but "nm" gives 0. Only the file name of a
// unit is compared, not its shown text.
int UnitCode(const std::string& name) {
    for (const UnitName& u : kUnits)
        if (name == u.name) return u.code;
    return 0;
}

// Not a strict inverse of UnitCode: "deg" becomes code 6, which comes back as the degree sign.
// Code 0 matches no row and gives an empty text, so a value without a unit needs no special case.
std::string UnitText(int unit) {
    for (const UnitName& u : kUnits)
        if (u.code == unit) return u.text;
    return "";
}

}  // namespace kvo::chartlib
