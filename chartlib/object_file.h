#pragma once
// Reading one chart file (*.kvc): its cartridge lines and its objects, with
// their attributes, pictures, ready texts and station names. A line that
// cannot be read is skipped with a message naming the file and the line;
// the rest of the file is still read.

#include <filesystem>
#include <string>
#include <vector>

#include "chartlib/chart_objects.h"

namespace kvo::chartlib {

inline constexpr const char* kChartFileExtension = ".kvc";

struct ChartFile {
    Cartridge cartridge;
    std::vector<ChartObject> objects;  // ports before their services; parts in order
    // For each object, the index within `objects` of its port or its
    // complex object's first part, or -1.
    std::vector<int> portOf, complexOf;
    std::vector<Picture> pictures;  // the objects' picture numbers index this
};

// Reads `file`; `chart` is the number its objects carry (from 1). Messages
// for skipped lines are appended. False (with a message) when the file
// cannot be opened.
bool ReadChartFile(const std::filesystem::path& file, int chart, ChartFile* out,
                   std::vector<std::string>* messages);

// A binary PPM (P6, 8 bits per channel) picture; false with a reason.
bool ReadPpmPicture(const std::filesystem::path& file, Picture* out, std::string* error);

}  // namespace kvo::chartlib
