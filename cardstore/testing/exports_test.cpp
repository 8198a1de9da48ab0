// The shared library exports exactly its interface: the file-system,
// record, back-end and object functions, and nothing else.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

namespace {

// Compared as a whole set in both directions below, so adding or removing an exported function
// means changing this list and the count checked in the first test.
const std::set<std::string> kInterface = {
    // devices, directory, files, volume, space, descriptors, errors and byte order
    "FS_SetDeviceTable",
    "FS_GetDevicesNum",
    "FS_Init",
    "DoCd",
    "NameToDevice",
    "FS_GetDeviceType",
    "FS_GetCurrDeviceLetter",
    "FS_OpenDir",
    "FS_ReadDir",
    "FS_GetDirEntry",
    "FS_CloseDir",
    "FS_FilesPresent",
    "FS_OpenR",
    "FS_Getc",
    "FS_ReadFile",
    "FS_ReadFileEx",
    "FS_CloseR",
    "FS_OpenW",
    "FS_Putc",
    "FS_Puts",
    "FS_WriteFile",
    "FS_WriteFileEx",
    "FS_CloseW",
    "FS_FileInfo",
    "BuildFileName",
    "FS_Format",
    "FS_Test",
    "FS_Delete",
    "FS_Rename",
    "FS_TotalBlocks",
    "FS_BlocksUsed",
    "FS_BlocksFree",
    "FS_BlockSize",
    "FS_SpaceFree",
    "FS_DeviceSize",
    "FD_GetCurrFileDescr",
    "FD_GetFileDescr",
    "FD_OpenR_NoIntegrityTest",
    "FD_OpenR",
    "FD_CloseR",
    "FD_Delete",
    "FD_GetNameOfFile",
    "GetErrno",
    "EncDecINT",
    "EncDecDWORD",
    "DecodeFileBuffer",
    "EncodeFileBuffer",
    // record files
    "P2C_InitHeaderFileStructure",
    "P2C_Do_Save_Start",
    "P2C_Do_Save_Start_DateTime",
    "P2C_InitMERStructure",
    "P2C_MER_File_Add_Data",
    "P2C_InitTrackStructure",
    "P2C_Track_File_Add_Data",
    "P2C_Create_File_Add_Break",
    "C2P_Get_DateTime",
    "C2P_Do_Load_Start",
    "C2P_Do_Load_StartEx",
    "C2P_LoadFileOfMER",
    "C2P_LoadFileOfTrack",
    // device back-ends
    "W32_DISK_GetDevicePtr",
    "W32_USER_GetDevicePtr",
    "W32_TRX_GetDevicePtr",
    "W32_Set_USER_DeviceType",
    // area, line, raw and tag objects
    "FS_InitLineHeader",
    "FS_InitAreaHeader",
    "FS_InitAreaData",
    "FS_InitLineData",
    "FS_SaveLineHeader",
    "FS_SaveAreaHeader",
    "FS_SaveAreaData",
    "FS_SaveLineData",
    "FS_LoadLineHeader",
    "FS_LoadAreaHeader",
    "FS_LoadAreaData",
    "FS_LoadLineData",
    "FS_InitRawHeader",
    "FS_RawWriteHeader",
    "FS_RawReadHeader",
    "FS_RawWrite",
    "FS_RawRead",
    "FS_GetTagInfo",
    "FS_InitTag",
    "FS_ReadTag",
    "FS_SaveByteTag",
    "FS_SaveWordTag",
    "FS_SaveLongTag",
    "FS_SaveFloatTag",
    "FS_SaveEndTag",
    "FS_CheckTagRange",
};

TEST(Exports, TheLibraryExportsExactlyItsInterface) {
    // A set drops duplicates silently, so a name entered twice in the list would leave fewer than
    // 90 entries and stop the test here.
    ASSERT_EQ(kInterface.size(), 90u);
    // The -D option reads the dynamic symbol table, and --defined-only leaves out what the library
    // imports. The posix format puts the name first and its type letter second, which the sscanf
    // below relies on. The single quotes keep a path with spaces in one piece.
    const std::string command =
        std::string("nm -D --defined-only --format=posix '") + CARDSTORE_LIBRARY + "'";
    FILE* nm = popen(command.c_str(), "r");
    ASSERT_NE(nm, nullptr);
    std::set<std::string> exported;
    char line[512];
    while (std::fgets(line, sizeof line, nm)) {
        char name[400], type;
        // The width 399 leaves room for the terminating zero in name. The type is read only to
        // require a second field, so exported variables count as well as functions.
        if (std::sscanf(line, "%399s %c", name, &type) == 2) exported.insert(name);
    }
    // Checked before the comparison, so a failed nm shows up with its command and not as a long
    // list of missing names.
    ASSERT_EQ(pclose(nm), 0) << command;
    std::vector<std::string> extra, missing;
    // set_difference needs both ranges sorted, which iterating over a std::set gives.
    std::set_difference(exported.begin(), exported.end(), kInterface.begin(), kInterface.end(),
                        std::back_inserter(extra));
    std::set_difference(kInterface.begin(), kInterface.end(), exported.begin(), exported.end(),
                        std::back_inserter(missing));
    EXPECT_TRUE(extra.empty()) << "exported besides the interface: "
                               << ::testing::PrintToString(extra);
    EXPECT_TRUE(missing.empty()) << "not exported: " << ::testing::PrintToString(missing);
}

TEST(Exports, TheFunctionsHaveCLinkage) {
    // An unmangled name is found by its plain spelling.
    const std::string command =
        std::string("nm -D --defined-only '") + CARDSTORE_LIBRARY + "' | grep -c ' T _Z'";
    // A C++ function's mangled name starts with _Z, so grep counts the global code symbols without
    // C linkage.
    FILE* nm = popen(command.c_str(), "r");
    ASSERT_NE(nm, nullptr);
    char line[64] = {};
    std::fgets(line, sizeof line, nm);
    // The status is not tested, because grep exits with 1 when it counts no line, which is the
    // expected outcome.
    pclose(nm);
    // The buffer starts zeroed, so if nothing could be read it compares as an empty string and the
    // test fails.
    EXPECT_EQ(std::string(line), "0\n");
}

}  // namespace
