#pragma once
// What the file exports share: paths, file handles, directory lookups and
// the checked walk of a block chain. Internal to the library.

#include <cstdint>

#include "cardstore/core/core.h"

namespace cardstore {

struct ParsedPath {
    DeviceDescr* device = nullptr;
    char name[8] = {};
    uint16_t type = kTypeDuz;
};

// The device of a leading "X:" (within the table), else the current one.
DeviceDescr* DeviceOfPath(const char* path);
// -103 for a null path, -55 when no device serves it.
FsResult ParsePath(const char* path, ParsedPath* out);

// The first free handle (0 or 1) or -51; Claim takes it for a device,
// FreeHandle gives it back.
int FirstFreeHandle();
OpenFile* Claim(int handle, DeviceDescr* d);
void FreeHandle(int handle);
// The open file of a handle opened for reading, or null.
OpenFile* ReaderOf(int handle);
OpenFile* WriterOf(int handle);

bool NamesMatch(const char* a, const char* b);
int16_t NameCheck(const char* name);

// Opens the directory of `d` into `ctx` (positioned on the volume header).
FsResult OpenDirectory(DeviceDescr* d, DirContext* ctx);
// Next entry; -4 after the last one.
FsResult NextEntry(DirContext* ctx);
// Copies of the current entry's fields.
DirEntry EntryAt(const DirContext* ctx);
void PutEntry(DirContext* ctx, const DirEntry& e);

// Positions `ctx` on the file's entry (never a free or unfinished one).
FsResult FindFile(DeviceDescr* d, const char* name, uint16_t type, DirContext* ctx);
// Positions `ctx` on the entry a descriptor names, checking type and name;
// with `fileOnly` a free or unfinished entry is not found either.
FsResult FindDescribed(const FileDescr* fd, DirContext* ctx, bool fileOnly);

// Walks the entry's chain through `buffer`: every block in the data area,
// the last-block mark exactly at the entry's count. -10 otherwise.
FsResult CheckChain(DeviceDescr* d, const DirEntry& e, uint8_t* buffer);

// Reads the file's first block into the open file and positions at byte 2.
FsResult EnterFirstBlock(OpenFile* f);
// Reads block `block` as the next block of the open file (entering it).
FsResult EnterBlock(OpenFile* f, uint32_t block);

// Frees the entry's chain and commits the entry as free.
FsResult DeleteAt(OpenFile* f);

}  // namespace cardstore
