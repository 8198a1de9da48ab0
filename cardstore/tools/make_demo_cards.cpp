// Writes the demo cards of the data root: a card set-up naming a USB
// user-card reader with two cards, a floppy image and a TRX reader's medium,
// and on them waypoints, a route and a track around the Solent, all through
// the card library itself.
//
//   make_demo_cards <folder>      (the demo data root's "Cards" folder)
//
// The output is the same byte for byte at every run.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cardstore/cardstore.h"

namespace fs = std::filesystem;

namespace {

// The image and folder names here must match those that main creates next to this file.
constexpr const char* kSetup =
    "# The demo cards: a USB user-card reader with a 1 MB flash card in its\n"
    "# left slot and a 512 KB card in its right one, a floppy image as A:,\n"
    "# and a TRX reader whose medium holds a card image. Paths are taken from\n"
    "# this file's folder. Written by cardstore/tools/make_demo_cards.\n"
    "usb = yes\n"
    "usb.slot0 = usb-left.img\n"
    "usb.slot0.chip = 89A6\n"
    "usb.slot1 = usb-right.img\n"
    "usb.slot1.chip = 1FA4\n"
    "parallel = no\n"
    "floppy.A = floppy-a.img\n"
    "floppy.B =\n"
    "trx = yes\n"
    "trx.slot1 = trx-medium\n";

// 1 June 2024, 09:00 UTC.
constexpr uint32_t kDeparture = 1717232400;

// Positions are in degrees, with west longitudes negative. The note becomes the mark's description
// and may be empty.
struct Place {
    const char* name;
    const char* note;
    double lat, lon;
};

const Place kMarinas[] = {
    {"Cowes Yacht Haven", "Fuel, water, showers", 50.7622, -1.2967},
    {"Lymington Town Quay", "Visitors on the pontoon", 50.7567, -1.5372},
    {"Yarmouth Harbour", "Call on channel 68", 50.7069, -1.5000},
    {"Hamble Point", "Chandlery ashore", 50.8550, -1.3133},
    {"Gunwharf Quays", "Portsmouth harbour", 50.7950, -1.1080},
};

// Used twice: as the marks of a route, and as the corner points between which Track interpolates.
// The order is therefore the order of sailing.
const Place kRoute[] = {
    {"Cowes", "", 50.7700, -1.2950},
    {"Egypt Point", "", 50.7683, -1.3100},
    {"Gurnard", "", 50.7600, -1.3400},
    {"Hamstead", "", 50.7350, -1.4400},
    {"Hurst Narrows", "", 50.7050, -1.5500},
    {"The Needles", "Keep clear of the wreck", 50.6628, -1.5917},
};

// The chart library's Mercator metres (spherical, on the WGS84 axis).
void ToMercator(double lat, double lon, int32_t* x, int32_t* y) {
    // Longitude scales linearly, so -1.2950 degrees gives x = -144159. For y, lat * kPi / 360 is
    // half the latitude in radians; at the equator the tangent is 1 and its logarithm 0.
    constexpr double kRadius = 6378137.0;
    constexpr double kPi = 3.14159265358979323846;
    *x = static_cast<int32_t>(std::lround(kRadius * lon * kPi / 180.0));
    *y = static_cast<int32_t>(
        std::lround(kRadius * std::log(std::tan(kPi / 4 + lat * kPi / 360.0))));
}

// Returns whether the step succeeded, so that calls can be chained with && and the first failure
// is the one reported.
bool Ok(FsResult r, const char* what) {
    if (r != FS_OK) std::fprintf(stderr, "make_demo_cards: %s gives %d\n", what, r);
    return r == FS_OK;
}

void Blank(const fs::path& file, size_t bytes) {
    // Truncating an existing file means a second run starts from the same blank medium as the
    // first.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    const std::string erased(bytes, '\xFF');
    out.write(erased.data(), static_cast<std::streamsize>(erased.size()));
}

// Returns an open write handle that the caller must close with FS_CloseW, or the negative error
// code.
int16_t Create(const char* path) {
    const int16_t h = FS_OpenW(path);
    if (h < 0) {
        std::fprintf(stderr, "make_demo_cards: %s gives %d\n", path, h);
        return h;
    }
    HeaderFileStructure header;
    // The date is the fixed departure and not the clock, which keeps the output repeatable. The
    // year's low byte is 2024 & 0xFF = 232.
    P2C_InitHeaderFileStructure(&header);
    // Minute, hour, the year's low byte, month and day of the departure.
    P2C_Do_Save_Start_DateTime(h, 0, 9, 2024 & 0xFF, 6, 1, &header);
    return h;
}

bool Marks(const char* path, const Place* places, size_t n, uint8_t type) {
    const int16_t h = Create(path);
    if (h < 0) return false;
    for (size_t i = 0; i < n; ++i) {
        MERStructure m;
        P2C_InitMERStructure(&m);
        ToMercator(places[i].lat, places[i].lon, &m.x, &m.y);
        // snprintf cuts a text that is too long for the field and still terminates it.
        std::snprintf(m.Name, sizeof m.Name, "%s", places[i].name);
        std::snprintf(m.Description, sizeof m.Description, "%s", places[i].note);
        m.Type = type;
        m.Number = static_cast<uint16_t>(i + 1);
        // Colours run from 1 to 15 and then start again at 1, so 0 is not used.
        m.PtClr = static_cast<uint8_t>(1 + i % 15);
        // Marks are dated one day apart, ending the day before departure: with n = 5 the first is
        // five days earlier and the last one day.
        m.DateTime = kDeparture - static_cast<uint32_t>(86400 * (n - i));
        // Only type 1 marks get a route number and a leg; the others keep what
        // P2C_InitMERStructure set.
        if (type == 1) {
            m.RouteNumber = 1;
            m.RouteLeg = static_cast<uint8_t>(i);
        }
        if (!Ok(P2C_MER_File_Add_Data(h, &m), path)) return false;
    }
    return Ok(FS_CloseW(h), path);
}

// The passage from Cowes to the Needles, one point every two minutes, in
// two segments with a break where the logging was paused.
bool Track(const char* path) {
    const int16_t h = Create(path);
    if (h < 0) return false;
    // Six points make five legs; the loop reads kRoute[leg + 1], so it must stop one short of the
    // end.
    const size_t legs = sizeof kRoute / sizeof kRoute[0] - 1;
    uint32_t t = kDeparture;
    for (size_t leg = 0; leg < legs; ++leg) {
        // The break comes before the point at Hamstead, after 3 * 8 = 24 points, leaving 16 for
        // the second segment. The time runs on evenly across it, from 09:46 to 09:48.
        if (leg == 3 && !Ok(P2C_Create_File_Add_Break(h), path)) return false;
        for (int step = 0; step < 8; ++step) {
            // The fraction goes from 0 to 0.875. The end of a leg is left to step 0 of the next
            // one, so no corner is written twice.
            const double f = step / 8.0;
            TrackStructure p;
            P2C_InitTrackStructure(&p);
            ToMercator(kRoute[leg].lat + f * (kRoute[leg + 1].lat - kRoute[leg].lat),
                       kRoute[leg].lon + f * (kRoute[leg + 1].lon - kRoute[leg].lon), &p.x, &p.y);
            p.TrackBColor = 1;
            p.TrackPattern = 1;
            // Speeds cycle through 55 to 66 every twelve points: leg 1, step 4 gives 12 % 12 = 0
            // and so 55 again.
            p.Speed = static_cast<uint16_t>(55 + (leg * 8 + static_cast<size_t>(step)) % 12);
            p.DateTime = t;
            p.Course = static_cast<uint16_t>(250 + leg * 3);
            p.WaterTemp = 164;
            t += 120;
            if (!Ok(P2C_Track_File_Add_Data(h, &p), path)) return false;
        }
    }
    return Ok(FS_CloseW(h), path);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_demo_cards <folder>\n");
        return 2;
    }
    const fs::path folder = argv[1];
    fs::create_directories(folder / "trx-medium");
    { std::ofstream(folder / "cards.ini") << kSetup; }
    // The set-up file is already closed and flushed, since its stream was a temporary. The
    // variable is set before the first library call.
    setenv("KVO_CARD_SETUP", (folder / "cards.ini").c_str(), 1);
    Blank(folder / "usb-left.img", 1 << 20);
    Blank(folder / "usb-right.img", 512 * 1024);
    // 1474560 bytes are 2880 blocks of 512.
    Blank(folder / "floppy-a.img", 1474560);

    // The position in the table gives the drive letter: A: and B: are the two USB slots, C: the
    // floppy and D: the TRX medium. The null pointer ends the table.
    DeviceDescr* table[] = {W32_USER_GetDevicePtr(0), W32_USER_GetDevicePtr(1),
                            W32_DISK_GetDevicePtr(0), W32_TRX_GetDevicePtr(1), nullptr};
    W32_Set_USER_DeviceType(USER_READER_USB);
    FS_SetDeviceTable(table);
    FS_Init(nullptr);
    // The order matters: a volume is formatted, then made current with DoCd, and only then
    // written, because the file names carry no drive letter. The && chain skips everything after
    // the first failure.
    const bool ok =
        Ok(FS_Format("B:SOLENT"), "format B:") && Ok(DoCd("B:"), "B:") &&
        Marks("MARINAS.3", kMarinas, sizeof kMarinas / sizeof kMarinas[0], 2) &&
        Marks("NEEDLES.4", kRoute, sizeof kRoute / sizeof kRoute[0], 1) && Track("PASSAGE.8") &&
        Ok(FS_Format("A:FLASH1"), "format A:") && Ok(DoCd("A:"), "A:") &&
        Marks("HARBOURS.3", kMarinas, 3, 2) && Ok(FS_Format("C:FLOPPY"), "format C:") &&
        Ok(DoCd("C:"), "C:") && Marks("BACKUP.4", kRoute, sizeof kRoute / sizeof kRoute[0], 1) &&
        Ok(FS_Format("D:TRXIMAGE"), "format D:") && Ok(DoCd("D:"), "D:") && Track("PASSAGE.8");
    return ok ? 0 : 1;
}
