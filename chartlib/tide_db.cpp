// Reading a harmonics file with libtcd.

#include "chartlib/tide_db.h"

#include <tcd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

namespace kvo::chartlib {
namespace {

namespace fs = std::filesystem;

// The Debian package xtide-data puts its harmonics file here.
constexpr const char* kXtideDataFolder = "/usr/share/xtide";

// Lists the folder's TCD files with their full paths, sorted. A folder that is missing or cannot
// be opened sets ec, which skips the loop and gives an empty list instead of an exception.
std::vector<std::string> TcdFilesIn(const fs::path& folder) {
    std::vector<std::string> files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string ext = it->path().extension().string();
        // Lower-cased so that a name ending in ".TCD" counts too.
        std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
        if (ext == ".tcd" && it->is_regular_file(ec)) files.push_back(it->path().string());
    }
    // Directory order is unspecified, and FindHarmonicsFile takes the first or the last entry, so
    // the sort decides which file is used.
    std::sort(files.begin(), files.end());
    return files;
}

// libtcd's records are large (three 10000-character texts): kept off the stack.
struct Record {
    TIDE_RECORD rec;
};

// Directions of 361 and above stand for "none" in the file.
int Direction(NV_INT32 d) {
    return d >= 0 && d < 360 ? static_cast<int>(d) : -1;
}

// hhmm as written by libtcd (-500 is five hours west) to hours.
double MeridianHours(NV_INT32 hhmm) {
    // The sign is set aside so that hours and minutes are split from the magnitude: -330 gives -(3
    // + 30 / 60.0) = -3.5.
    const int sign = hhmm < 0 ? -1 : 1;
    const int v = std::abs(hhmm);
    return sign * (v / 100 + (v % 100) / 60.0);
}

// libtcd gives up on a damaged header with an assertion or by ending the
// process, and a failed open leaves its state unfit for the next one: a file
// is only handed to it when its header is a TCD header, whole.
bool LooksLikeTcd(const std::string& file, std::string* why) {
    std::ifstream in(file, std::ios::binary);
    std::string head(4096, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // Cut to what was really read, so a short file is not searched in its padding.
    head.resize(static_cast<size_t>(in.gcount()));
    if (head.rfind("[VERSION] = PFM Software - libtcd", 0) != 0) {
        *why = "not a TCD harmonics file";
        return false;
    }
    const size_t at = head.find("[HEADER SIZE] = ");
    // 16 is the length of the "[HEADER SIZE] = " label. A missing label and a value that is not a
    // number both give 0, which the next test refuses.
    const long size = at == std::string::npos ? 0 : std::atol(head.c_str() + at + 16);
    std::error_code ec;
    const auto bytes = fs::file_size(file, ec);
    // The claimed size is held against the file's length before that many bytes are allocated. ec
    // has to be tested as well, because a failed file_size returns the largest value and would
    // pass the comparison.
    if (size <= 0 || ec || bytes < static_cast<uintmax_t>(size)) {
        *why = "its header is damaged or cut short";
        return false;
    }
    in.seekg(0);
    std::string header(static_cast<size_t>(size), '\0');
    in.read(header.data(), size);
    if (header.find("[END OF ASCII HEADER DATA]") == std::string::npos) {
        *why = "its header does not end";
        return false;
    }
    return true;
}

}  // namespace

std::string FindHarmonicsFile(const std::vector<std::string>& folders) {
    for (const std::string& folder : folders) {
        // Folders count in the order given: the first one holding a TCD file wins, whatever the
        // later ones hold.
        std::vector<std::string> files = TcdFilesIn(folder);
        if (!files.empty()) return files.front();
    }
    std::vector<std::string> files = TcdFilesIn(kXtideDataFolder);
    // The last name in sorted order is taken as the newest, which holds as long as the file names
    // sort by age.
    return files.empty() ? std::string() : files.back();
}

// Clears the result, checks the file, copies the year tables and then each wanted station, and
// closes the database. On false, out holds nothing but the file name. A station that cannot be
// used only adds a message, and the result is still true. Messages are appended, so the caller
// clears them between calls.
bool ReadHarmonics(const std::string& file, const std::vector<std::string>& names,
                   HarmonicsData* out, std::vector<std::string>* messages) {
    *out = HarmonicsData{};
    out->file = file;
    std::error_code ec;
    if (file.empty() || !fs::is_regular_file(file, ec)) {
        messages->push_back("harmonics file " + file + " not found");
        return false;
    }
    std::string why;
    // Has to come before open_tide_db, which may end the process on a damaged header.
    if (!LooksLikeTcd(file, &why)) {
        messages->push_back("harmonics file " + file + " cannot be read: " + why);
        return false;
    }
    // libtcd takes a writable name.
    std::vector<char> name(file.begin(), file.end());
    name.push_back('\0');
    if (!open_tide_db(name.data())) {
        messages->push_back("harmonics file " + file + " cannot be read (not a TCD database?)");
        return false;
    }
    const DB_HEADER_PUBLIC header = get_tide_db_header();
    out->startYear = header.start_year;
    out->years = static_cast<int>(header.number_of_years);
    const int constituents = static_cast<int>(header.constituents);
    out->names.resize(constituents);
    out->speeds.resize(constituents);
    // Rows are constituents and columns are years counted from startYear: in a file starting in
    // 1970, the year 2026 is column 56.
    out->equilibrium.assign(constituents, std::vector<float>(out->years));
    out->nodeFactor.assign(constituents, std::vector<float>(out->years));
    for (int c = 0; c < constituents; ++c) {
        out->names[c] = get_constituent(c);
        out->speeds[c] = get_speed(c);
        for (int y = 0; y < out->years; ++y) {
            out->equilibrium[c][y] = get_equilibrium(c, y);
            out->nodeFactor[c][y] = get_node_factor(c, y);
        }
    }

    // One record serves all stations and each read overwrites it, so whatever is kept must be
    // copied into the station within the same pass.
    auto record = std::make_unique<Record>();
    for (const std::string& wanted : names) {
        TideStation station;
        station.name = wanted;
        std::vector<char> key(wanted.begin(), wanted.end());
        key.push_back('\0');
        const NV_INT32 index = find_station(key.data());
        // The index is tested first, so a name that was not found never reaches read_tide_record.
        if (index < 0 || read_tide_record(index, &record->rec) < 0) {
            messages->push_back("no station \"" + wanted + "\" in " + file);
            // The nearly empty station keeps out->stations in step with names, so callers can
            // index it by the position of the name they asked for.
            out->stations.push_back(station);
            continue;
        }
        const TIDE_RECORD& r = record->rec;
        if (r.header.record_type != REFERENCE_STATION) {
            // Offsets to a reference station are not predicted here.
            messages->push_back("station \"" + wanted + "\" of " + file +
                                " is a subordinate station: no constants of its own");
            out->stations.push_back(station);
            continue;
        }
        station.latitude = r.header.latitude;
        station.longitude = r.header.longitude;
        station.timeZone = get_tzfile(r.header.tzfile);
        station.units = get_level_units(r.level_units);
        // A prefix test, so "knots^2" counts as a current station as well as "knots".
        station.current = station.units.rfind("knots", 0) == 0;
        station.datumOffset = r.datum_offset;
        station.meridianHours = MeridianHours(r.zone_offset);
        station.floodDirection = Direction(r.max_direction);
        station.ebbDirection = Direction(r.min_direction);
        // Constituents with zero amplitude are left out, so the list is shorter than the tables,
        // and c is stored to find the speed and year rows again. MAX_CONSTITUENTS bounds the
        // record's own arrays.
        for (int c = 0; c < constituents && c < MAX_CONSTITUENTS; ++c)
            if (r.amplitude[c] != 0.0f)
                station.constituents.push_back({c, r.amplitude[c], r.epoch[c]});
        out->stations.push_back(station);
    }
    // The early returns all come before a successful open, so every opened database reaches this
    // line.
    close_tide_db();
    return true;
}

}  // namespace kvo::chartlib
