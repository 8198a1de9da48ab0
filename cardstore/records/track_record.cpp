// Track records: points of a track, with break records between segments.

#include <cstring>

#include "cardstore/cardstore.h"
#include "cardstore/core/core.h"
#include "cardstore/records/record_io.h"

using namespace cardstore;
using namespace cardstore::records;

namespace {

// Stands in both position values of a break record, which is how the loader tells a break from a
// point.
constexpr uint32_t kNoPosition = 0x7FFFFFFF;

// The fields after the position, in file order.
struct TrackField {
    int width;
    void (*set)(TrackStructure&, uint32_t);
    uint32_t (*get)(const TrackStructure&);
};
// Writer and loader both walk this table from the top, so its order and widths are the file
// format: a moved or resized row would load existing files into the wrong members. TripDeltaDist
// passes through unsigned and back, so -1 travels as 0xFFFFFFFF.
constexpr TrackField kFields[] = {
    {1, [](TrackStructure& p, uint32_t v) { p.TrackBColor = static_cast<uint8_t>(v); },
     [](const TrackStructure& p) -> uint32_t { return p.TrackBColor; }},
    {1, [](TrackStructure& p, uint32_t v) { p.TrackPattern = static_cast<uint8_t>(v); },
     [](const TrackStructure& p) -> uint32_t { return p.TrackPattern; }},
    {1, [](TrackStructure& p, uint32_t v) { p.Type = static_cast<uint8_t>(v); },
     [](const TrackStructure& p) -> uint32_t { return p.Type; }},
    {1, [](TrackStructure& p, uint32_t v) { p.Size = static_cast<uint8_t>(v); },
     [](const TrackStructure& p) -> uint32_t { return p.Size; }},
    {2, [](TrackStructure& p, uint32_t v) { p.Speed = static_cast<uint16_t>(v); },
     [](const TrackStructure& p) -> uint32_t { return p.Speed; }},
    {4, [](TrackStructure& p, uint32_t v) { p.DateTime = v; },
     [](const TrackStructure& p) -> uint32_t { return p.DateTime; }},
    {2, [](TrackStructure& p, uint32_t v) { p.Altitude = static_cast<uint16_t>(v); },
     [](const TrackStructure& p) -> uint32_t { return p.Altitude; }},
    {4, [](TrackStructure& p, uint32_t v) { p.TripDeltaDist = static_cast<int32_t>(v); },
     [](const TrackStructure& p) -> uint32_t { return static_cast<uint32_t>(p.TripDeltaDist); }},
    {2, [](TrackStructure& p, uint32_t v) { p.Course = static_cast<uint16_t>(v); },
     [](const TrackStructure& p) -> uint32_t { return p.Course; }},
    {2, [](TrackStructure& p, uint32_t v) { p.WaterTemp = static_cast<uint16_t>(v); },
     [](const TrackStructure& p) -> uint32_t { return p.WaterTemp; }},
};

// A break has the shape of a point cut short: two positions, one field with a count of 0, then the
// 0xFF end mark.
FsResult WriteBreak(int16_t handle) {
    Writer w(handle);
    w.Position(kNoPosition);
    w.Position(kNoPosition);
    w.Byte(0);
    w.Byte(0xFF);
    return w.Result();
}

}  // namespace

extern "C" {

void P2C_InitTrackStructure(TrackStructure* p) {
    if (!p) return;
    // Members whose fields are empty or absent keep these all-ones bytes after a load.
    // TrackPattern thus starts at 255 and not at 0, which would mean a break.
    std::memset(p, 0xFF, sizeof *p);
    p->TrackFColor = sizeof(TrackStructure);
    p->x = 0;
    p->y = 0;
}

FsResult P2C_Create_File_Add_Break(int16_t handle) {
    return WriteBreak(handle);
}

FsResult P2C_Track_File_Add_Data(int16_t handle, TrackStructure* p) {
    if (!p) return Fail(CS_E_NULL);
    // The loader reports a break as TrackPattern 0, so a structure it filled can be passed back
    // here; x, y and the other members are then not written.
    if (p->TrackPattern == 0) return WriteBreak(handle);
    Writer w(handle);
    w.Position(static_cast<uint32_t>(p->x));
    w.Position(static_cast<uint32_t>(p->y));
    for (const TrackField& f : kFields) {
        const uint32_t v = f.get(*p);
        if (f.width == 1)
            w.OptByte(static_cast<uint8_t>(v));
        else if (f.width == 2)
            w.OptWord(static_cast<uint16_t>(v));
        else
            w.OptLong(v);
    }
    w.Byte(0xFF);
    return w.Result();
}

FsResult C2P_LoadFileOfTrack(int16_t handle, TrackStructure* p) {
    if (!p) return Fail(CS_E_NULL);
    P2C_InitTrackStructure(p);
    uint32_t first, second;
    FsResult r = ReadPosition(handle, &first);
    if (r == FS_OK) r = ReadPosition(handle, &second);
    if (r == CS_E_END) return CS_R_NO_MORE;
    if (r != FS_OK) return r;
    // Compared before scaling, since multiplying by the factor could turn the markers into
    // ordinary numbers. Both values must match.
    if ((first == 0x7FFF && second == 0x7FFF) || (first == kNoPosition && second == kNoPosition)) {
        p->TrackPattern = 0;  // a break between segments
        r = SkipToEnd(handle);
        return r == CS_E_END ? CS_R_NO_MORE : r;
    }
    const uint32_t factor = static_cast<uint32_t>(Reader().factor);
    // Unsigned arithmetic keeps negative coordinates intact: with a factor of 2, 0xFFFFFFFE
    // becomes 0xFFFFFFFC, which is -4.
    p->x = static_cast<int32_t>(first * factor);
    p->y = static_cast<int32_t>(second * factor);
    for (const TrackField& f : kFields) {
        Got got;
        uint32_t v = 0;
        if ((r = ReadNumber(handle, f.width, &got, &v)) != FS_OK) return r;
        // A record may stop before the table does; the members not reached keep their initial
        // values.
        if (got == Got::End) return FS_OK;
        if (got == Got::Value) f.set(*p, v);
    }
    if (Reader().version == 0) return FS_OK;
    // Passes over fields beyond the table, so the next call starts on a new record.
    r = SkipToEnd(handle);
    return r == CS_E_END ? CS_R_NO_MORE : r;
}

}  // extern "C"
