/*
 * cardstore: the user-card file system, its record files and the device
 * back-ends that reach floppy images, card readers and card image files.
 *
 * Plain C interface, usable from C and C++. Every result is a 16-bit number:
 * FS_OK (-1, 0xFFFF) is success, other negative values are error numbers
 * (CS_E_*), and the record readers also give the small positive results
 * CS_R_*. GetErrno returns the last error number and clears it.
 *
 * All state is static: call the library from one thread at a time. Every
 * structure passed in is owned by the caller; the library keeps only the
 * device table pointer and the back-ends' own descriptors.
 */
#ifndef CARDSTORE_CARDSTORE_H
#define CARDSTORE_CARDSTORE_H

#include <stddef.h>
#include <stdint.h>

#if defined(CARDSTORE_BUILDING)
#define CARDSTORE_API __attribute__((visibility("default")))
#else
#define CARDSTORE_API
#endif

#ifdef __cplusplus
#define CARDSTORE_STATIC_ASSERT(what, why) static_assert(what, why)
extern "C" {
#else
#define CARDSTORE_STATIC_ASSERT(what, why) _Static_assert(what, why)
#endif

typedef int16_t FsResult;

#define FS_OK ((FsResult)-1)

/* Error numbers. */
#define CS_E_NO_ENTRY ((FsResult)-2)       /* no free directory entry */
#define CS_E_FULL ((FsResult)-3)           /* no free block, no sector to take or reclaim */
#define CS_E_NOT_FOUND ((FsResult)-4)      /* end of directory, file not found */
#define CS_E_EXISTS ((FsResult)-5)         /* the name and type exist */
#define CS_E_NO_VOLUME ((FsResult)-6)      /* not formatted, unknown size, image missing */
#define CS_E_VERSION ((FsResult)-8)        /* volume format version above 1 */
#define CS_E_CHAIN ((FsResult)-10)         /* chain disagrees with its entry; test mismatch */
#define CS_E_CARTRIDGE ((FsResult)-17)     /* a chart cartridge, not a user card */
#define CS_E_NO_DEVICE ((FsResult)-18)     /* no such device, no medium, no chip */
#define CS_E_PROTECTED ((FsResult)-43)     /* medium write-protected */
#define CS_E_IMAGE ((FsResult)-44)         /* image write needs an erase; image access */
#define CS_E_NO_HANDLE ((FsResult)-51)     /* both file handles in use */
#define CS_E_OTHER_DEVICE ((FsResult)-52)  /* the two paths are on different devices */
#define CS_E_BAD_PATH ((FsResult)-55)      /* no device for the path, or no file name */
#define CS_E_NOT_OPEN ((FsResult)-56)      /* handle not open (for this use) */
#define CS_E_END ((FsResult)-57)           /* end of file or of a chain */
#define CS_E_NO_TABLE ((FsResult)-58)      /* no device table */
#define CS_E_WRITING ((FsResult)-59)       /* a file is open for writing */
#define CS_E_NO_DIR_DEVICE ((FsResult)-60) /* directory context has no device */
#define CS_E_DEVICE ((FsResult)-100)       /* reader missing or failing; disk failure */
#define CS_E_GEOMETRY ((FsResult)-101)     /* floppy geometry not known */
#define CS_E_NULL ((FsResult)-103)         /* null pointer, block outside the device */
#define CS_E_TAG_RANGE ((FsResult)-104)    /* tag value out of range */

/* Positive results of the record readers. */
#define CS_R_NOT_RECORD_FILE ((FsResult)1) /* the type is not a record file */
#define CS_R_BAD_VERSION ((FsResult)4)     /* version byte missing or above 5 */
#define CS_R_BAD_COUNT ((FsResult)8)       /* a count byte does not fit its field */
#define CS_R_NO_MORE ((FsResult)128)       /* no more records (or tags) */
#define CS_R_NO_POSITION ((FsResult)512)   /* a mark record without a position */

/* Device kinds of FS_GetDeviceType. */
#define FS_DEVICE_NOT_VALID 0
#define FS_DEVICE_OCARD 1 /* user-card reader slots, units 10 to 14 */
#define FS_DEVICE_DISK 2  /* floppy drives, units 0 and 1 */
#define MM_DEVICE_CARD 3  /* units 15 and 16 */

/* User-card reader kinds of W32_Set_USER_DeviceType. */
#define USER_READER_PARALLEL 0
#define USER_READER_USB 1

/* The largest block of any device; every buffer below holds one. */
#define FS_BLOCK_DUZ 1024
/* Bytes BuildFileName may write: 8 name characters, the dot, up to 5 digits, 0. */
#define FS_FILE_NAME_DUZ 15

typedef struct DeviceDescr DeviceDescr;

/* Block operations move exactly one block of the descriptor's block size. */
typedef FsResult (*FsBlockOp)(DeviceDescr* device, uint16_t block, uint8_t* buffer);
typedef FsResult (*FsDeviceOp)(DeviceDescr* device);
typedef FsResult (*FsReadBytesOp)(DeviceDescr* device, uint32_t address, uint16_t count,
                                  uint8_t* buffer);
typedef FsResult (*FsEraseOp)(DeviceDescr* device, int16_t sector);

/* Flash bookkeeping of a device erased in sectors. */
typedef struct FlashGeometry {
    int32_t sectorBytes; /* 65536 */
    int16_t sectors;
    int16_t systemSectors; /* 2 */
    int16_t step;          /* directory blocks + 1 */
    FsReadBytesOp readBytes;
    FsEraseOp eraseSector;
} FlashGeometry;

struct DeviceDescr {
    int16_t blockSize;
    int16_t totalBlocks;
    uint16_t headerBlock;
    int16_t dirBlocks;
    int16_t firstDataBlock;
    FsBlockOp writeBlock;
    FsBlockOp readBlock;
    FsDeviceOp prepare;   /* before FS_Format and FS_Test write */
    FsDeviceOp init;      /* selects the card and sets the geometry */
    FlashGeometry* flash; /* null for a device written block by block */
    int32_t unit;
};

/* One directory entry as it stands on the card. */
typedef struct DirEntry {
    uint16_t type;       /* 0 free; 0 to 999 a file; bit 15 while it is written */
    uint16_t firstBlock; /* bit 15 is not part of the number */
    char name[8];        /* blank-padded, no terminator */
    uint16_t blocks;
    uint16_t reserved; /* never written by the file system */
} DirEntry;

/* A directory cursor. */
typedef struct DirContext {
    uint8_t block[FS_BLOCK_DUZ];
    DirEntry* entry; /* the current entry, inside block */
    DeviceDescr* device;
    uint16_t firstDirBlock;
    uint16_t currentBlock;
    uint16_t index; /* entry within the current block */
} DirContext;

/* Describes a file without its name: found again by entry number. */
typedef struct FileDescr {
    int16_t nameCheck; /* exclusive-or of the 8 name bytes, each sign-extended */
    uint16_t entry;    /* counted from entry 0 of the first directory block */
    uint16_t type;
    DeviceDescr* device;
} FileDescr;

/* One open file; FS_FileInfo hands it out. */
typedef struct OpenFile {
    DeviceDescr* device; /* null: the record is free */
    uint8_t block[FS_BLOCK_DUZ];
    DirContext dir; /* positioned on the file's entry */
    int16_t currentBlock;
    int16_t position;  /* next byte to read or write; 2 after a block is entered */
    int16_t endOfData; /* bytes used including the link word in the last block */
    int16_t blocksEntered;
} OpenFile;

/* ---- record structures ---- */

typedef struct HeaderFileStructure {
    uint8_t size; /* 12 */
    uint8_t flags1;
    uint16_t headerWord;
    uint8_t flags2;
    int32_t headerLong;
} HeaderFileStructure;

typedef struct LoadStartInfo {
    int32_t headerLong;
    uint16_t t1;
    uint16_t t2;
    uint16_t year;
    uint16_t d1;
    uint16_t d2;
} LoadStartInfo;

/* A mark, event or route point. Absent values: 0xFF, 0xFFFF, -1. */
typedef struct MERStructure {
    uint8_t RecSize; /* 128 */
    int32_t x;       /* the chart library's Mercator x */
    int32_t y;       /* x and y both 0x7FFF or both 0x7FFFFFFF: no position */
    char Name[40];
    char Description[40];
    uint8_t Type;
    uint16_t Number;
    uint8_t PtClr;
    uint8_t Symbol;
    uint8_t RouteNumber;
    uint32_t DateTime; /* UTC seconds since 1970; 0xFFFFFFFF none */
    uint8_t RouteLeg;
    uint16_t WaterTemp; /* tenths of a degree Celsius */
    uint8_t Source;
    int32_t Depth;
    uint8_t RteClr;
    uint16_t VelaObjectLabel;
    uint16_t PointYear;
    uint8_t DangerFlag; /* 0 no, 1 yes, 0xFF not set */
    uint16_t Speed;     /* tenths of a knot */
    uint8_t Seconds;
} MERStructure;

/* A track point; "TrackPattern" 0 marks a break between segments. */
typedef struct TrackStructure {
    uint8_t TrackFColor;
    int32_t x;
    int32_t y;
    uint8_t TrackBColor;
    uint8_t TrackPattern;
    uint8_t Type;
    uint8_t Size;
    uint16_t Speed;
    uint32_t DateTime;
    uint16_t Altitude;
    int32_t TripDeltaDist;
    uint16_t Course;
    uint16_t WaterTemp;
} TrackStructure;

/* ---- area, line, raw and tag objects ---- */

typedef struct LineHeader {
    char name[32];
    uint16_t required; /* must not be 0 to be saved */
    uint8_t byteValue;
    int32_t longValue;
    uint16_t words[6];
} LineHeader;

typedef struct AreaHeader {
    LineHeader line;
    uint16_t words4[4];
    uint16_t words16[16];
} AreaHeader;

typedef struct ObjectPoint {
    int32_t first;
    int32_t second;
} ObjectPoint;

typedef struct RawHeader {
    int32_t kind; /* 16 bits on the card */
    int32_t longValue;
    uint16_t kindParameter; /* written only for kind 1 */
} RawHeader;

typedef union TagValue {
    uint32_t u;
    int32_t l;
    float f;
} TagValue;

typedef struct Tag {
    uint16_t number;
    TagValue value; /* 8- and 16-bit values in its low bytes */
} Tag;

typedef struct TagInfo {
    uint8_t kind; /* 1 long, 2 word, 3 byte, 4 float; bit 7: signed range */
    int32_t minimum;
    int32_t maximum;
    uint16_t scale;
} TagInfo;

CARDSTORE_STATIC_ASSERT(sizeof(DirEntry) == 16, "directory entry is 16 bytes on the card");
CARDSTORE_STATIC_ASSERT(sizeof(HeaderFileStructure) == 12, "file header structure is 12 bytes");
CARDSTORE_STATIC_ASSERT(sizeof(MERStructure) == 128, "mark structure is 128 bytes");
CARDSTORE_STATIC_ASSERT(sizeof(TrackStructure) == 36, "track structure is 36 bytes");
CARDSTORE_STATIC_ASSERT(offsetof(MERStructure, Seconds) == 126, "mark layout");
CARDSTORE_STATIC_ASSERT(offsetof(TrackStructure, WaterTemp) == 34, "track layout");

/* ---- devices ---- */
CARDSTORE_API FsResult FS_SetDeviceTable(DeviceDescr** table);
CARDSTORE_API int16_t FS_GetDevicesNum(void);
CARDSTORE_API FsResult FS_Init(const char* path);
CARDSTORE_API FsResult DoCd(const char* path);
CARDSTORE_API DeviceDescr* NameToDevice(const char* path);
CARDSTORE_API int16_t FS_GetDeviceType(void);
CARDSTORE_API int16_t FS_GetCurrDeviceLetter(void);

/* ---- directory ---- */
CARDSTORE_API FsResult FS_OpenDir(DeviceDescr* device, DirContext* context);
CARDSTORE_API FsResult FS_ReadDir(DirContext* context);
CARDSTORE_API FsResult FS_GetDirEntry(DirContext* context, DirEntry* entry);
CARDSTORE_API FsResult FS_CloseDir(DirContext* context);
CARDSTORE_API int16_t FS_FilesPresent(DirContext* context);

/* ---- files by name ---- */
CARDSTORE_API int16_t FS_OpenR(const char* path);
CARDSTORE_API uint16_t FS_Getc(int16_t handle); /* 0..255, or 0xFFFF */
CARDSTORE_API FsResult FS_ReadFile(int16_t handle, void* buffer, uint16_t count);
CARDSTORE_API FsResult FS_ReadFileEx(int16_t handle, void* buffer, uint32_t count);
CARDSTORE_API FsResult FS_CloseR(int16_t handle);
CARDSTORE_API int16_t FS_OpenW(const char* path);
CARDSTORE_API FsResult FS_Putc(uint8_t byte, int16_t handle);
CARDSTORE_API FsResult FS_Puts(const char* text, int16_t handle);
CARDSTORE_API FsResult FS_WriteFile(int16_t handle, const void* buffer, uint16_t count);
CARDSTORE_API FsResult FS_WriteFileEx(int16_t handle, const void* buffer, uint32_t count);
CARDSTORE_API FsResult FS_CloseW(int16_t handle);
CARDSTORE_API OpenFile* FS_FileInfo(int16_t handle);
/* out holds FS_FILE_NAME_DUZ bytes; name is 8 blank-padded bytes. */
CARDSTORE_API void BuildFileName(char* out, const char* name, uint16_t type);

/* ---- volume ---- */
CARDSTORE_API FsResult FS_Format(const char* path);
CARDSTORE_API FsResult FS_Test(const char* path);
CARDSTORE_API FsResult FS_Delete(const char* path);
CARDSTORE_API FsResult FS_Rename(const char* oldPath, const char* newPath);

/* ---- space of the current device ---- */
CARDSTORE_API int16_t FS_TotalBlocks(void);
CARDSTORE_API int16_t FS_BlocksUsed(void);
CARDSTORE_API int16_t FS_BlocksFree(void);
CARDSTORE_API int16_t FS_BlockSize(void);
CARDSTORE_API int32_t FS_SpaceFree(void);
CARDSTORE_API int32_t FS_DeviceSize(void);

/* ---- file descriptors ---- */
CARDSTORE_API FsResult FD_GetCurrFileDescr(DirContext* context, FileDescr* descr);
CARDSTORE_API FsResult FD_GetFileDescr(int16_t handle, FileDescr* descr);
CARDSTORE_API int16_t FD_OpenR_NoIntegrityTest(FileDescr* descr);
CARDSTORE_API int16_t FD_OpenR(FileDescr* descr);
CARDSTORE_API FsResult FD_CloseR(int16_t handle);
CARDSTORE_API FsResult FD_Delete(FileDescr* descr);
CARDSTORE_API FsResult FD_GetNameOfFile(FileDescr* descr, DirContext* context, char* name);

/* ---- errors and byte order ---- */
CARDSTORE_API int32_t GetErrno(void);
CARDSTORE_API uint16_t EncDecINT(uint16_t value);
CARDSTORE_API uint32_t EncDecDWORD(uint32_t value);
CARDSTORE_API void DecodeFileBuffer(uint16_t* word);
CARDSTORE_API void EncodeFileBuffer(uint16_t* word);

/* ---- record files ---- */
CARDSTORE_API void P2C_InitHeaderFileStructure(HeaderFileStructure* header);
CARDSTORE_API FsResult P2C_Do_Save_Start(int16_t handle, HeaderFileStructure* header);
CARDSTORE_API FsResult P2C_Do_Save_Start_DateTime(int16_t handle, uint16_t t1, uint16_t t2,
                                                  uint16_t year, uint16_t d1, uint16_t d2,
                                                  HeaderFileStructure* header);
CARDSTORE_API void P2C_InitMERStructure(MERStructure* mark);
CARDSTORE_API FsResult P2C_MER_File_Add_Data(int16_t handle, MERStructure* mark);
CARDSTORE_API void P2C_InitTrackStructure(TrackStructure* point);
CARDSTORE_API FsResult P2C_Track_File_Add_Data(int16_t handle, TrackStructure* point);
CARDSTORE_API FsResult P2C_Create_File_Add_Break(int16_t handle);
CARDSTORE_API FsResult C2P_Get_DateTime(int16_t handle, uint16_t* t1, uint16_t* t2, uint16_t* year,
                                        uint16_t* d1, uint16_t* d2);
CARDSTORE_API FsResult C2P_Do_Load_Start(int16_t handle, uint16_t type, uint16_t* family,
                                         uint16_t* pointClass);
CARDSTORE_API FsResult C2P_Do_Load_StartEx(int16_t handle, uint16_t type, uint16_t* family,
                                           uint16_t* pointClass, LoadStartInfo* info);
CARDSTORE_API FsResult C2P_LoadFileOfMER(int16_t handle, MERStructure* mark);
CARDSTORE_API FsResult C2P_LoadFileOfTrack(int16_t handle, TrackStructure* point);

/* ---- device back-ends ---- */
CARDSTORE_API DeviceDescr* W32_DISK_GetDevicePtr(int16_t index);
CARDSTORE_API DeviceDescr* W32_USER_GetDevicePtr(int16_t index);
CARDSTORE_API DeviceDescr* W32_TRX_GetDevicePtr(int16_t index);
CARDSTORE_API void W32_Set_USER_DeviceType(int16_t kind);

/* ---- area, line, raw and tag objects ---- */
CARDSTORE_API void FS_InitLineHeader(LineHeader* header);
CARDSTORE_API void FS_InitAreaHeader(AreaHeader* header);
CARDSTORE_API void FS_InitAreaData(ObjectPoint* point);
CARDSTORE_API void FS_InitLineData(ObjectPoint* point);
CARDSTORE_API FsResult FS_SaveLineHeader(int16_t handle, LineHeader* header);
CARDSTORE_API FsResult FS_SaveAreaHeader(int16_t handle, AreaHeader* header);
CARDSTORE_API FsResult FS_SaveAreaData(int16_t handle, ObjectPoint* point);
CARDSTORE_API FsResult FS_SaveLineData(int16_t handle, ObjectPoint* point);
CARDSTORE_API FsResult FS_LoadLineHeader(int16_t handle, LineHeader* header);
CARDSTORE_API FsResult FS_LoadAreaHeader(int16_t handle, AreaHeader* header);
CARDSTORE_API FsResult FS_LoadAreaData(int16_t handle, ObjectPoint* point);
CARDSTORE_API FsResult FS_LoadLineData(int16_t handle, ObjectPoint* point);
CARDSTORE_API void FS_InitRawHeader(RawHeader* header);
CARDSTORE_API FsResult FS_RawWriteHeader(int16_t handle, RawHeader* header);
CARDSTORE_API FsResult FS_RawReadHeader(int16_t handle, RawHeader* header);
CARDSTORE_API FsResult FS_RawWrite(int16_t handle, const void* buffer, uint32_t count);
CARDSTORE_API FsResult FS_RawRead(int16_t handle, void* buffer, uint32_t count);
CARDSTORE_API FsResult FS_GetTagInfo(uint16_t number, TagInfo* info);
CARDSTORE_API void FS_InitTag(Tag* tag);
CARDSTORE_API FsResult FS_ReadTag(int16_t handle, Tag* tag);
CARDSTORE_API FsResult FS_SaveByteTag(int16_t handle, Tag* tag);
CARDSTORE_API FsResult FS_SaveWordTag(int16_t handle, Tag* tag);
CARDSTORE_API FsResult FS_SaveLongTag(int16_t handle, Tag* tag);
CARDSTORE_API FsResult FS_SaveFloatTag(int16_t handle, Tag* tag);
CARDSTORE_API FsResult FS_SaveEndTag(int16_t handle);
CARDSTORE_API uint8_t FS_CheckTagRange(uint16_t number, uint32_t value);

#ifdef __cplusplus
}
#endif

#endif /* CARDSTORE_CARDSTORE_H */
