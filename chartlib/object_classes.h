#pragma once
// What the library knows about object codes and attribute codes: the class
// names, the search class and kind of each object code, the short names,
// descriptions and coded values of the attributes, and the unit texts.

#include <cstdint>
#include <string>

namespace kvo::chartlib {

struct ObjectClass {
    int code;
    const char* name;  // the class's name text ("Lateral buoy")
    int searchClass;   // OV_CLASS_*
    uint8_t kind;      // OV_KIND_* of a plain object of the class
};
// Every code has a class: unknown codes get "Chart object" of OV_CLASS_OTHER.
ObjectClass FindObjectClass(int code);
bool IsKnownObjectCode(int code);

struct AttributeWord {
    int value;
    const char* word;
};
struct AttributeClass {
    int code;
    const char* shortName;       // "COLOUR"
    const char* description;     // "COLOUR" in the library's human dictionary
    const AttributeWord* words;  // coded values, or nullptr
    int wordCount;
};
// Unknown codes get "ATTR<code>" and "ATTRIBUTE <code>".
AttributeClass FindAttributeClass(int code);
// The word of a coded value, or nullptr.
const char* AttributeValueWord(int attributeCode, int value);

// Units: codes of the chart files' unit names ("m", "ft", "kn", "s", "NM",
// "deg", "cm"); 0 for an unknown name.
int UnitCode(const std::string& name);
// The unit's text, "" for an unknown code.
std::string UnitText(int unit);

}  // namespace kvo::chartlib
