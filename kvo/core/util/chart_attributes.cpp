// Chart attribute value texts and the nearest-service categories.

#include <cstdio>
#include <cstring>
#include <iterator>

#include "chartlib/ovlib.h"
#include "kvo/core/util/utils.h"
#include "kvo/res/string_table.h"

namespace {

// The search codes, by category index; 41 and 42 are searched among chart
// objects, the others among the ports' services.
constexpr uint16_t kServiceCodes[] = {
    243, 244, 245, 246, 247, 248, 249, 250, 251, 252, 253, 254, 255, 256, 257,
    258, 259, 260, 261, 275, 276, 277, 278, 279, 280, 281, 282, 283, 262, 263,
    264, 265, 266, 267, 268, 269, 270, 271, 272, 273, 274, 242, 176,
};

constexpr int kFirstCategoryString = 35838;  // category 0; 39 is 35877
constexpr int kTideStationString = 35743;
// Further list values are added only while the text holds at most this many.
constexpr size_t kListTextLimit = 1000;

// `more` after what the buffer holds, cut to its size.
void Append(char* text, int size, const char* more) {
    const size_t have = strnlen(text, static_cast<size_t>(size));
    if (have + 1 >= static_cast<size_t>(size)) return;
    std::snprintf(text + have, static_cast<size_t>(size) - have, "%s", more);
}

// A text field of the record, which need not be terminated.
template <size_t N>
std::string Field(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

}  // namespace

char* CUtils::FormatAttributeValue(const void* attribute, char* text, int size) {
    if (!attribute || !text || size <= 0) return text;
    const auto* a = static_cast<const ovAttribute*>(attribute);
    switch (a->valueType) {
        case OV_VALUE_INT:
            std::snprintf(text, static_cast<size_t>(size), "%ld", static_cast<long>(a->intValue));
            break;
        case OV_VALUE_REAL:
            std::snprintf(text, static_cast<size_t>(size), "%1.2f",
                          static_cast<double>(a->realValue));
            break;
        case OV_VALUE_TEXT:
            std::snprintf(text, static_cast<size_t>(size), "%s", Field(a->text).c_str());
            ovReadAttrValString(a, text, size, 1);
            break;
        case OV_VALUE_LIST: {
            std::snprintf(text, static_cast<size_t>(size), "%s", Field(a->text).c_str());
            while (ovReadAttrListString(a, text, size, 1)) {
            }
            if (a->moreValues) {
                // The walk moves the record's list position: on a copy, so
                // the caller's record still names its first value.
                ovAttribute walk = *a;
                while (ovReadNextListValue(&walk) &&
                       strnlen(text, static_cast<size_t>(size)) <= kListTextLimit) {
                    Append(text, size, ",");
                    Append(text, size, Field(walk.text).c_str());
                    while (ovReadAttrListString(&walk, text, size, 1)) {
                    }
                }
            }
            break;
        }
        default:
            break;
    }
    if (a->hasUnit) {
        char unit[21] = "";
        ovGetNewUnit(a->unit[0], a->unit[1], unit);
        Append(text, size, " ");
        Append(text, size, unit);
    }
    return text;
}

uint16_t CUtils::ServiceSearchCode(int index) {
    if (index < 0 || index >= static_cast<int>(std::size(kServiceCodes))) return 0;
    return kServiceCodes[index];
}

std::string CUtils::ServiceCategoryName(int index) {
    if (index >= 0 && index <= 39) return ResString(kFirstCategoryString + index);
    if (index == 40) return ResString(kTideStationString);
    if (index == 41) return "Ship Wrecks";
    return "???";
}
