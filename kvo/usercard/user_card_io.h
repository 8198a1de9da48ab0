#pragma once
// One user-card operation: the object installs its own table of the four
// card places in cardstore (the user reader's two slots as "A:" and "B:",
// the TRX reader's card as "C:" and the card image on its medium as "D:"),
// opens card record files, converts their records to and from waypoints,
// routes and past-track points, makes text lines of them and copies a card
// file byte for byte to disk. cardstore keeps only a pointer to the table,
// so the object puts the program's start-up table back when it ends.
// UI thread only; one object per operation.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cardstore/cardstore.h"

class CWaypoint;
class CRoute;
class CPoo;

// The program-wide table the start-up installs.
extern DeviceDescr* g_UserCardDevices[5];

class CUserCardIO {
  public:
    // The error box (text, caption).
    using Tell = std::function<void(const std::string& text, const std::string& caption)>;

    // The program's card places through the readers of the card set-up.
    explicit CUserCardIO(Tell tell = {});
    // The given places, "A:" to "D:" (a null place has no device).
    explicit CUserCardIO(const std::array<DeviceDescr*, 4>& places, Tell tell = {});
    virtual ~CUserCardIO();
    CUserCardIO(const CUserCardIO&) = delete;
    CUserCardIO& operator=(const CUserCardIO&) = delete;

    static constexpr int kWaypointType = 3;
    static constexpr int kRouteType = 4;
    static constexpr int kTrackFamily = 2;

    // ---- places ------------------------------------------------------------
    bool IsCardInA();
    bool IsCardInB();
    // Unit 17 is "C:", 18 is "D:"; any other unit: false.
    bool ChangeToTrx(int unit);
    // 1 to 4; a failure shows the error box and leaves no slot selected.
    bool SelectSlot(int slot);
    int GetSlot() const { return m_Slot; }

    // ---- card files --------------------------------------------------------
    // One file of the card's directory: its name as the entry holds it (up
    // to the first zero byte, the padding blanks removed; any byte may be
    // in it, ":" and "/" too) and its type.
    struct CardEntry {
        std::string name;
        int type = 0;
    };
    // The files of the current device in directory order; `error` gets the
    // error that ended the walk early, or FS_OK.
    std::vector<CardEntry> ListFiles(FsResult* error = nullptr);
    // How a card file is shown: its entry name, control bytes as "?", in
    // UTF-8, then ".%03i" of the type.
    static std::string ListedName(const std::string& entryName, int type);

    // The card path of a file: base reduced to letters, digits, "_" and "-"
    // (an extension of the type already there dropped first), cut to 8,
    // "NONAME" when nothing is left, then ".%03i" of the type. A ":" or "."
    // of a name never picks another drive or type.
    static std::string CardFileName(const std::string& base, int type);
    // Opens the file of the current device whose entry holds `base` (or
    // `base` without its ".%03i" of the type; letter case as the card
    // ignores it) and `type`, found by a walk of the directory, never
    // through a path: an entry name holding ":", "/" or "." opens as it is,
    // and no name reaches another drive or type.
    // The handle, or the error number.
    int16_t OpenRead(const std::string& base, int type);
    FsResult LoadStart();
    int GetFamily() const { return m_Family; }
    FsResult LoadMark(MERStructure& mark);
    FsResult LoadTrack(TrackStructure& point);
    void CloseRead();
    bool OpenWrite(const std::string& base, int type);
    bool WriteHeader();
    FsResult AddMark(MERStructure& mark);
    // False (with the error box, and no entry left) when the file could not
    // be completed.
    bool CloseWrite();
    // Removes a file this object began and could not complete, so that a
    // full card keeps no entry behind.
    void DiscardWrite();

    // ---- records -----------------------------------------------------------
    // The waypoint appended as a mark record; false after the error box.
    bool WaypointToCard(const CWaypoint& waypoint);
    // The route as a card file of type 4: its marks numbered from 1 and a
    // break; the number of marks written, 0 when the file was not completed.
    int RouteToCard(CRoute& route);
    static void MarkToWaypoint(const MERStructure& mark, CWaypoint& waypoint);
    static void MarkToTurnMark(const MERStructure& mark, CRoute& route);
    static void TrackToTurnMark(const TrackStructure& point, CRoute& route);
    static void MarkToPastTrackPoint(const MERStructure& mark, CPoo* point);
    static void TrackToPastTrackPoint(const TrackStructure& point, CPoo* out);
    static std::string MarkText(const MERStructure& mark, bool header);
    static std::string TrackText(const TrackStructure& point, bool header);

    // The whole card file, byte for byte, to `target` (written through a
    // temporary file, so a failure leaves none). The number of bytes, or -1
    // after the error box.
    long BackupToDisk(const std::string& cardName, const std::string& target, int type);

    // The selected user-card slot's file copied whole to the other user-card
    // slot under its safe card name (CardFileName) and the same type. FS_OK, or the error number
    // after the error box ("File already exists" when the other card has it); a copy that fails
    // part-way leaves no entry behind.
    int CopyToOtherSlot(const std::string& cardName, int type);

    // ---- errors and colours ------------------------------------------------
    static std::string CardErrorText(int result);
    void ShowCardError(int result);
    static uint8_t ColourToCard(uint32_t colour);
    static uint32_t CardToColour(int index);

  private:
    void Install();
    void Clear();
    bool CardInDrive(const char* drive);

    int m_Slot = 0;
    DeviceDescr* m_Devices[5] = {};
    int16_t m_Handle = -1;
    bool m_Writing = false;
    std::string m_WritePath;
    uint16_t m_Family = 0;
    uint16_t m_Type = 0;
    uint16_t m_PointClass = 0;
    Tell m_Tell;
};
