// Mark records ("MER" files): marks, events and route points.

#include <cstring>

#include "cardstore/cardstore.h"
#include "cardstore/core/core.h"
#include "cardstore/records/card_time.h"
#include "cardstore/records/record_io.h"

using namespace cardstore;
using namespace cardstore::records;

namespace {

// TakeText shortens what is kept further, to kMarkTextDuz - 1 = 39 characters and the closing
// zero.
constexpr int kTextKeep = 42;  // longer texts are cut on reading
constexpr size_t kMarkTextDuz = 40;

// Both halves must hold the same marker; a single matching coordinate is still a position.
bool NoPosition(uint32_t a, uint32_t b) {
    return (a == 0x7FFF && b == 0x7FFF) || (a == 0x7FFFFFFF && b == 0x7FFFFFFF);
}

// Changes the caller's record, so it has to run before PointYear and Seconds are written. An
// absent time leaves both of them as the caller set them.
void WriteTime(Writer& w, MERStructure* m) {
    if (m->DateTime == 0xFFFFFFFFu) return w.Byte(0);
    const CardTime t = BreakDownUtc(m->DateTime);
    // The packed field holds 4 bits of the year and no seconds: the record
    // carries both in fields of their own.
    m->PointYear = static_cast<uint16_t>(t.year);
    m->Seconds = static_cast<uint8_t>(t.second);
    uint8_t packed[4];
    TimeToPacked(t, packed);
    w.Byte(4);
    w.Bytes(packed, 4);
}

// Bit 1 is set in both results, so a stored "no" (2) stays distinct from an absent field.
uint8_t DangerByte(uint8_t flag) {
    return flag == 0 ? 2 : 3;
}

// The fields after "Number", in file order.
enum class Kind { Number, Time, EndText, Danger };
// set is null for the kinds that ReadTail handles itself; Number fields go through it.
struct TailField {
    Kind kind;
    int width;
    void (*set)(MERStructure&, uint32_t);
};
// The order and widths must match what P2C_MER_File_Add_Data writes, since fields carry no name in
// the file. The year and seconds come after the time, which is why Finish puts the three together.
constexpr TailField kTail[] = {
    {Kind::Number, 1, [](MERStructure& m, uint32_t v) { m.PtClr = static_cast<uint8_t>(v); }},
    {Kind::Number, 1, [](MERStructure& m, uint32_t v) { m.Symbol = static_cast<uint8_t>(v); }},
    {Kind::Number, 1, [](MERStructure& m, uint32_t v) { m.RouteNumber = static_cast<uint8_t>(v); }},
    {Kind::Time, 4, nullptr},
    {Kind::Number, 1, [](MERStructure& m, uint32_t v) { m.RouteLeg = static_cast<uint8_t>(v); }},
    {Kind::Number, 2, [](MERStructure& m, uint32_t v) { m.WaterTemp = static_cast<uint16_t>(v); }},
    {Kind::Number, 1, [](MERStructure& m, uint32_t v) { m.Source = static_cast<uint8_t>(v); }},
    {Kind::Number, 4, [](MERStructure& m, uint32_t v) { m.Depth = static_cast<int32_t>(v); }},
    {Kind::Number, 1, [](MERStructure& m, uint32_t v) { m.RteClr = static_cast<uint8_t>(v); }},
    {Kind::Number, 2,
     [](MERStructure& m, uint32_t v) { m.VelaObjectLabel = static_cast<uint16_t>(v); }},
    {Kind::Number, 2, [](MERStructure& m, uint32_t v) { m.PointYear = static_cast<uint16_t>(v); }},
    {Kind::EndText, 0, nullptr},
    {Kind::Danger, 1, nullptr},
    {Kind::Number, 2, [](MERStructure& m, uint32_t v) { m.Speed = static_cast<uint16_t>(v); }},
    {Kind::Number, 1, [](MERStructure& m, uint32_t v) { m.Seconds = static_cast<uint8_t>(v); }},
};

// Reads one mark record into a structure that P2C_InitMERStructure has prepared: absent fields are
// not touched and keep their initial values. It relies on the end mark, factor and placement set
// by the load start.
class MarkReader {
  public:
    MarkReader(int16_t handle, MERStructure* m) : m_H(handle), m_M(*m) {}

    FsResult Read() {
        uint32_t first, second;
        FsResult r = ReadPosition(m_H, &first);
        if (r == FS_OK) r = ReadPosition(m_H, &second);
        // The file may end cleanly only before a record's position is complete; an end in a later
        // field is returned as CS_E_END.
        if (r == CS_E_END) return CS_R_NO_MORE;
        if (r != FS_OK) return r;
        // Tested on the stored values, because scaling by 4 would change the markers.
        m_NoPosition = NoPosition(first, second);
        const uint32_t factor = static_cast<uint32_t>(Reader().factor);
        // Unsigned multiplication wraps, which keeps negative positions right: -200 is 0xFFFFFF38,
        // and times 4 it becomes 0xFFFFFCE0, or -800.
        m_M.y = static_cast<int32_t>(first * factor);
        m_M.x = static_cast<int32_t>(second * factor);

        Got got;
        uint8_t name[kTextKeep];
        int n;
        if ((r = ReadAny(m_H, kTextKeep, &got, name, &n)) != FS_OK) return r;
        if (got == Got::End) return Finish();
        if (!HasControl(name, n)) TakeText(m_M.Name, kMarkTextDuz, name, n);

        if ((r = ReadMiddle()) != FS_OK) return r;
        if (m_Ended) return Finish();
        for (const TailField& f : kTail) {
            if ((r = ReadTail(f)) != FS_OK) return r;
            if (m_Ended) return Finish();
        }
        // Passes over any fields beyond the table so that the next read starts at a new record.
        if ((r = SkipToEnd(m_H)) != FS_OK) return r;
        return Finish();
    }

  private:
    // Fields A and B after the name: the description and "Type", or "Type"
    // and "Number", decided from the header or from their lengths.
    FsResult ReadMiddle() {
        Got gotA, gotB = Got::Absent;
        uint8_t a[kTextKeep], b[kTextKeep];
        int na = 0, nb = 0;
        FsResult r = ReadAny(m_H, kTextKeep, &gotA, a, &na);
        if (r != FS_OK) return r;
        if (gotA == Got::End) return End();
        if ((r = ReadAny(m_H, kTextKeep, &gotB, b, &nb)) != FS_OK) return r;
        // The record ended after field A. A still has to be interpreted, so field B is treated as
        // empty instead of returning here.
        if (gotB == Got::End) {
            m_Ended = true;
            nb = 0;
        }
        ReaderState& rs = Reader();
        int placement = rs.placement;
        if (placement != kNearEnd && placement != kAfterName) {
            if (na > 0) {
                // B is the number when it has 2 bytes and the type when it has 1. With B empty, a
                // single A byte in the control range, such as 7, is taken as a type and other
                // content as a description.
                if (nb == 2)
                    placement = kNearEnd;
                else if (nb == 1)
                    placement = kAfterName;
                else if (nb == 0)
                    placement = (na == 1 && IsControl(a[0] & 0x7F)) ? kNearEnd : kAfterName;
                else if (rs.previous >= 0)
                    placement = rs.previous;
                else
                    return CS_R_BAD_COUNT;
            } else {
                // With A empty, a 1-byte B is the type behind an empty description and a 2-byte B
                // is the number behind an absent type. Otherwise the previous record decides, or
                // kNearEnd for the first one.
                placement = nb == 1            ? kAfterName
                            : nb == 2          ? kNearEnd
                            : rs.previous >= 0 ? rs.previous
                                               : kNearEnd;
            }
        }
        // Remembered in the shared state, so a later record whose lengths settle nothing follows
        // this one.
        rs.previous = placement;
        if (placement == kAfterName) {
            if (!HasControl(a, na)) TakeText(m_M.Description, kMarkTextDuz, a, na);
            if (m_Ended) return FS_OK;
            if (nb > 1) return CS_R_BAD_COUNT;
            if (nb == 1) m_M.Type = b[0];
            uint32_t v;
            Got got;
            if ((r = ReadNumber(m_H, 2, &got, &v)) != FS_OK) return r;
            if (got == Got::End) return End();
            if (got == Got::Value) m_M.Number = static_cast<uint16_t>(v);
            return FS_OK;
        }
        if (na > 1) return CS_R_BAD_COUNT;
        if (na == 1) m_M.Type = a[0];
        if (m_Ended) return FS_OK;
        if (nb != 0 && nb != 2) return CS_R_BAD_COUNT;
        if (nb == 2) m_M.Number = static_cast<uint16_t>(b[0] | (b[1] << 8));
        return FS_OK;
    }

    FsResult ReadTail(const TailField& f) {
        Got got;
        if (f.kind == Kind::EndText) {
            uint8_t text[kTextKeep];
            int n;
            FsResult r = ReadAny(m_H, kTextKeep, &got, text, &n);
            if (r != FS_OK) return r;
            if (got == Got::End) return End();
            // An empty field here must not wipe a description already taken after the name; the
            // writer puts a 0 count here in that case.
            if (n > 0 && !HasControl(text, n)) TakeText(m_M.Description, kMarkTextDuz, text, n);
            return FS_OK;
        }
        uint32_t v = 0;
        FsResult r = ReadNumber(m_H, f.width, &got, &v);
        if (r != FS_OK) return r;
        if (got == Got::End) return End();
        if (got == Got::Absent) return FS_OK;
        switch (f.kind) {
            case Kind::Time: {
                // ReadNumber joined the bytes low byte first, so these shifts bring back their
                // file order.
                const uint8_t packed[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                                           static_cast<uint8_t>(v >> 16),
                                           static_cast<uint8_t>(v >> 24)};
                m_Time = PackedToTime(packed);
                // The raw year bits are tested because m_Time.year is at least 1990 even for a
                // zero field. When everything is zero, DateTime becomes 0 and Finish leaves it
                // alone.
                m_TimeRead =
                    m_Time.day || m_Time.month || (packed[1] % 16) || m_Time.hour || m_Time.minute;
                m_M.DateTime = m_TimeRead ? TimeValueUtc(m_Time) : 0;
                break;
            }
            case Kind::Danger:
                // Bit 1 says the flag is set; bit 0 is its value.
                m_M.DangerFlag = (v == 0xFF || !(v & 2)) ? 0xFF : static_cast<uint8_t>(v & 1);
                break;
            default:
                f.set(m_M, v);
                break;
        }
        return FS_OK;
    }

    FsResult End() {
        m_Ended = true;
        return FS_OK;
    }

    // Rebuilds DateTime once the whole record is read, as the full year and the seconds follow the
    // packed time. For 2006 the packed year reads as 1990 and PointYear puts it right; an absent
    // year or second keeps the packed result.
    FsResult Finish() {
        if (m_TimeRead) {
            CardTime t = m_Time;
            if (m_M.PointYear != 0xFFFF) t.year = m_M.PointYear;
            if (m_M.Seconds != 0xFF) t.second = m_M.Seconds;
            m_M.DateTime = TimeValueUtc(t);
        }
        // A record without a position is still filled in completely; only the result differs.
        return m_NoPosition ? CS_R_NO_POSITION : FS_OK;
    }

    int16_t m_H;
    MERStructure& m_M;
    bool m_NoPosition = false;
    bool m_Ended = false;
    bool m_TimeRead = false;
    CardTime m_Time{};
};

}  // namespace

extern "C" {

void P2C_InitMERStructure(MERStructure* m) {
    if (!m) return;
    // All bits set is the absent value of the number fields, so any the caller leaves alone are
    // written as a 0 count.
    std::memset(m, 0xFF, sizeof *m);
    m->RecSize = sizeof(MERStructure);
    m->x = 0;
    m->y = 0;
    std::memset(m->Name, 0, sizeof m->Name);
    std::memset(m->Description, 0, sizeof m->Description);
}

// Field order is fixed and must agree with MarkReader. The record is not const: WriteTime fills in
// PointYear and Seconds, which are written further down.
FsResult P2C_MER_File_Add_Data(int16_t handle, MERStructure* m) {
    if (!m) return Fail(CS_E_NULL);
    // An undecided placement also writes the description after the name.
    const bool afterName = Reader().placement != kNearEnd;
    Writer w(handle);
    w.Position(static_cast<uint32_t>(m->y));
    w.Position(static_cast<uint32_t>(m->x));
    w.Text(m->Name, kMarkTextDuz - 1);
    if (afterName) w.Text(m->Description, kMarkTextDuz - 1);
    w.OptByte(m->Type);
    w.OptWord(m->Number);
    w.OptByte(m->PtClr);
    w.OptByte(m->Symbol);
    w.OptByte(m->RouteNumber);
    WriteTime(w, m);
    w.OptByte(m->RouteLeg);
    w.OptWord(m->WaterTemp);
    w.OptByte(m->Source);
    w.OptLong(static_cast<uint32_t>(m->Depth));
    w.OptByte(m->RteClr);
    w.OptWord(m->VelaObjectLabel);
    w.OptWord(m->PointYear);
    // The empty field holds the description's later slot, so the danger field keeps its place in
    // the order.
    if (afterName)
        w.Byte(0);
    else
        w.Text(m->Description, kMarkTextDuz - 1);
    if (m->DangerFlag == 0xFF) {
        w.Byte(0);
    } else {
        w.Byte(1);
        w.Byte(DangerByte(m->DangerFlag));
    }
    w.OptWord(m->Speed);
    w.OptByte(m->Seconds);
    w.Byte(0xFF);
    return w.Result();
}

FsResult C2P_LoadFileOfMER(int16_t handle, MERStructure* m) {
    if (!m) return Fail(CS_E_NULL);
    // Clears values of an earlier record when the caller reuses the structure.
    P2C_InitMERStructure(m);
    return MarkReader(handle, m).Read();
}

}  // extern "C"
