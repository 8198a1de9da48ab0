#pragma once
// The file-system core behind the exports: static state, the last error,
// and the volume algorithms (system area, mount, map, allocation, commit).
// Nothing here allocates; every buffer is static or the caller's.
// Internal to the library.

#include <cstdint>

#include "cardstore/cardstore.h"

namespace cardstore {

constexpr int kHandles = 2;
constexpr int kEntryBytes = 16;
constexpr int kSectorDuz = 64;           // erase sectors of the largest card (4 MB)
constexpr uint16_t kLastBlock = 0x8000;  // link word: this is the last block
constexpr uint16_t kWriting = 0x8000;    // entry type: the file is being written
constexpr uint16_t kTypeDuz = 999;

struct CoreState {
    DeviceDescr** table = nullptr;
    DeviceDescr* current = nullptr;
    int32_t lastError = -1;
    int writers = 0;
    int writerHandle = -1;
    // The writer's first failure: a file with a failed write is discarded at
    // close whatever happened to the last error in between.
    FsResult writerFailure = FS_OK;
    OpenFile files[kHandles] = {};
    uint8_t map[FS_BLOCK_DUZ] = {};
    uint8_t scratch[FS_BLOCK_DUZ] = {};
    // Flash bookkeeping of the device whose map was loaded last.
    int16_t sectorUse[kSectorDuz] = {};
    int16_t emptySectors = 0;
    int16_t currentSector = 0;
};

CoreState& State();
// Back to a freshly loaded library (tests).
void ResetCoreForTests();

// The last error: Fail stores and returns its error, Ok stores -1.
FsResult Fail(FsResult error);
FsResult Ok();
// Stores `r` as the last error (FS_OK as none) and returns it.
FsResult Result(FsResult r);

// Geometry helpers.
bool IsFlash(const DeviceDescr* d);
int EntriesPerBlock(const DeviceDescr* d);
int BlocksPerSector(const DeviceDescr* d);
// A descriptor whose numbers keep every buffer access inside its bounds.
bool SaneGeometry(const DeviceDescr* d);
// A block that may belong to a file's chain.
bool IsDataBlock(const DeviceDescr* d, uint32_t block);

// Block I/O with the block number checked against the device.
FsResult ReadBlock(DeviceDescr* d, uint32_t block, uint8_t* buffer);
FsResult WriteBlock(DeviceDescr* d, uint32_t block, uint8_t* buffer);

uint16_t Word(const uint8_t* p);
void PutWord(uint8_t* p, uint16_t v);

// Finds the live header block (>= 0) or gives -6.
int32_t FindSystemArea(DeviceDescr* d);
// Init is the caller's; mount runs the card-type check on user cards.
FsResult Mount(DeviceDescr* d);
FsResult CardTypeCheck(DeviceDescr* d);
bool IsUserCard(const DeviceDescr* d);

// The allocation map image of State().
FsResult LoadMap(DeviceDescr* d);
FsResult FormatMap(DeviceDescr* d, uint16_t header);
int32_t AllocateBlock(DeviceDescr* d);  // block number or an error
void FreeBlock(DeviceDescr* d, uint32_t block);
// Writes the cursor's changed entry, then the map (flash: into the next step).
FsResult CommitDirectory(DirContext* cursor);

// Flash sector erase when any block of it is not blank.
FsResult EraseIfNeeded(DeviceDescr* d, int sector);

}  // namespace cardstore
