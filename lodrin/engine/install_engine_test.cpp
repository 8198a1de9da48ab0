// The engine's steps and the failures a folder store cannot make, through
// the recording store.
#include "lodrin/engine/install_engine.h"

#include <gtest/gtest.h>

#include "lodrin/engine/test_store.h"
#include "platform/driverstore/text_case.h"

namespace {

namespace fs = std::filesystem;
using kvo::driverstore::StoreError;
using lodrin::testing::kTrx2Id;
using lodrin::testing::kTrxId;
using lodrin::testing::kVka2Id;
using lodrin::testing::Reader;
using lodrin::testing::TestStore;
namespace result = lodrin::result;

// The engine compares IDs in lower case and expects its argument lowered already; the upper-case
// test constants would match nothing as they stand.
std::string Lower(std::string s) {
    return kvo::driverstore::AsciiLower(s);
}

TEST(InstallDriver, TheDriverUpdatesAnswersDecideTheResult) {
    struct Case {
        StoreError update;
        lodrin::InstallResult result;
        bool copied;
    };
    // The first three answers end the install with a code of their own before the INF is copied;
    // the last two let it run on to the copy and to success.
    const Case cases[] = {
        {StoreError::kInvalidFlags, result::kBadInstallFlags, false},
        {StoreError::kInWow64, result::kIn64BitSystem, false},
        {StoreError::kFileNotFound, result::kBadInfPath, false},
        {StoreError::kAccessDenied, result::kSuccess, true},  // unexpected: the install goes on
        {StoreError::kNoMoreItems, result::kSuccess, true},
    };
    for (const Case& c : cases) {
        TestStore t;
        const std::string inf = t.BuildInf("ovtrxx64");
        t.SetDevices({Reader(kTrxId, true)});
        t.store.update_error = c.update;
        EXPECT_EQ(lodrin::InstallDriver(inf, 0), c.result) << static_cast<int>(c.update);
        // The number of recorded copies shows how far the install came, which the result code
        // alone would not prove.
        EXPECT_EQ(t.store.CallsOf("CopyOemInf").size(), c.copied ? 1u : 0u);
        // An early return must close the INF just as a full run does.
        EXPECT_EQ(t.store.OpenInfs(), 0);
    }
}

// Each block has a store of its own, so one armed failure cannot hide or cause another.
TEST(InstallDriver, FailuresOfTheCopyAndOfTheReinstallMarksEndTheInstall) {
    {
        TestStore t;
        const std::string inf = t.BuildInf("ovtrxx64");
        t.store.oem_copy_fails = true;
        EXPECT_EQ(lodrin::InstallDriver(inf, 0), result::kOemCopyFailed);
    }
    {
        TestStore t;
        const std::string inf = t.BuildInf("ovtrxx64");
        // The reader is known but unplugged, the kind of node that the reinstall mark is for.
        t.SetDevices({Reader(kTrxId, false)});
        t.store.device_list_fails = true;
        EXPECT_EQ(lodrin::InstallDriver(inf, 0), result::kNoDeviceList);
        // The copy comes before the device list, and a failure there does not undo it: the INF and
        // its PNF twin stay. The PNF is first because the upper-case P sorts before the lower-case
        // i.
        EXPECT_EQ(t.InfStore(), (std::vector<std::string>{"oem0.PNF", "oem0.inf"}));
    }
    {
        TestStore t;
        const std::string inf = t.BuildInf("ovtrxx64");
        t.SetDevices({Reader(kTrxId, false)});
        // Here the device list can be read, so the install reaches the write of the mark and ends
        // there with code 21.
        t.store.config_flags_write_fails = true;
        EXPECT_EQ(lodrin::InstallDriver(inf, 0), result::kConfigFlagsNotWritten);
    }
}

TEST(InstallDriver, EachHardwareIdOfTheModelsIsProcessedAndTheSecondsFailureEndsIt) {
    TestStore t;
    const std::string both = t.BuildInf("ovvkax64");
    // Two plugged-in readers with different IDs of the same INF: one driver update per ID makes
    // the two calls expected below.
    t.SetDevices({Reader(kVka2Id, true), Reader(kTrx2Id, true)});
    EXPECT_EQ(lodrin::InstallDriver(both, 0), result::kSuccess);
    EXPECT_EQ(t.store.CallsOf("UpdateDriverForDevices").size(), 2u);
    // Both nodes must name the same store copy, so the second ID may not leave its reader on
    // another OEM INF.
    for (const auto& d : t.Devices().devices) EXPECT_EQ(d.inf, "oem0.inf") << d.instance_id;
    EXPECT_TRUE(t.Traced("Found INF Hardware ID USB\\VID_F0A5&PID_0103\n"));

    const std::string broken =
        t.WriteInf("broken.inf",
                   "[Version]\nSignature=\"$Windows NT$\"\n[Manufacturer]\nOrvane=Orvane\n"
                   "[Orvane]\nVKA2=I, USB\\VID_F0A5&PID_0102\nTRX2=I\n");
    // Without this the two updates of the first install would be counted too, giving 3 instead of
    // 1 below.
    t.store.calls.clear();
    EXPECT_EQ(lodrin::InstallDriver(broken, 0), result::kNoHardwareId);
    EXPECT_EQ(t.store.CallsOf("UpdateDriverForDevices").size(), 1u);
    EXPECT_EQ(t.store.OpenInfs(), 0);
}

// Each case cuts the INF off one step further along the walk, from the signature through
// [Manufacturer] and the models section to the hardware ID. Install and uninstall must stop at the
// same step with the same code.
TEST(InstallDriver, TheInfWalkNamesWhatIsMissing) {
    struct Case {
        const char* what;
        const char* text;
        lodrin::InstallResult result;
    };
    const std::string v = "[Version]\nSignature=\"$Windows NT$\"\n";
    const Case cases[] = {
        {"not a Windows 4 INF", "[Version]\nSignature=$Windows 3.1$\n", result::kInfNotOpened},
        {"no [Manufacturer]", "", result::kNoManufacturerSection},
        {"an empty [Manufacturer]", "[Manufacturer]\n", result::kNoManufacturerSection},
        {"no models name", "[Manufacturer]\n%M%=\n[Strings]\nM=Orvane\n",
         result::kNoManufacturerString},
        {"no models section", "[Manufacturer]\nOrvane=Orvane\n", result::kNoModelsSection},
        {"an empty models section", "[Manufacturer]\nOrvane=Orvane\n[Orvane]\n",
         result::kNoModelsSection},
        {"no hardware ID", "[Manufacturer]\nOrvane=Orvane\n[Orvane]\nTRX=Install\n",
         result::kNoHardwareId},
    };
    for (const Case& c : cases) {
        TestStore t;
        // The first case carries a [Version] section of its own, so the shared valid one goes only
        // before the others.
        const std::string inf = t.WriteInf(
            "case.inf", (std::string(c.result == result::kInfNotOpened ? "" : v) + c.text));
        EXPECT_EQ(lodrin::InstallDriver(inf, 0), c.result) << c.what;
        EXPECT_EQ(lodrin::UninstallDriver(inf), c.result) << c.what;
        EXPECT_EQ(t.store.OpenInfs(), 0) << c.what;
    }
}

TEST(DevicePresence, ComparesEveryIdInLowerCaseAndStopsAtAnUnreadableDevice) {
    TestStore t;
    // A node without hardware IDs comes first in the table: the search has to pass over it and not
    // end there.
    auto empty = Reader(kVka2Id, true, "1");
    empty.hardware_ids.clear();
    // The wanted ID stands on node 3, unplugged, and on node 4, plugged in. Node 2 before them
    // supplies the comparison traced below.
    t.SetDevices(
        {empty, Reader(kVka2Id, true, "2"), Reader(kTrxId, false, "3"), Reader(kTrxId, true, "4")});
    EXPECT_TRUE(lodrin::IsDevicePresent(Lower(kTrxId)));
    EXPECT_TRUE(t.Traced("Compare device ID: [usb\\vid_f0a5&pid_0102&rev_0100]\n"));
    EXPECT_TRUE(t.Traced("Found! [usb\\vid_f0a5&pid_0101]\n"));
    // This text is the beginning of each ID in the table, so a prefix or substring comparison
    // would wrongly answer true.
    EXPECT_FALSE(lodrin::IsDevicePresent(Lower("USB\\VID_F0A5&PID_010")));

    // Node 2 stands before the matching node 4. When its IDs cannot be read the search ends there,
    // so the answer turns false although the reader is plugged in.
    t.store.unreadable_hardware_ids = {"USB\\VID_F0A5&PID_0102\\2"};
    EXPECT_FALSE(lodrin::IsDevicePresent(Lower(kTrxId)));
}

TEST(RemoveDevices, RemovesOnlyNodesWithAnEqualIdAndTracesFailures) {
    TestStore t;
    // The wanted ID with one more digit: it is another device and must survive the removal.
    auto neighbour = Reader("USB\\VID_F0A5&PID_01011", false);
    // Nodes 1 and 2 share the wanted ID, one plugged in and one not, and both have to go. Two of
    // the four nodes remain.
    t.SetDevices(
        {Reader(kTrxId, true, "1"), Reader(kTrxId, false, "2"), neighbour, Reader(kVka2Id, false)});
    lodrin::RemoveDevices(Lower(kTrxId));
    const auto left = t.Devices().devices;
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].instance_id, neighbour.instance_id);

    // RemoveDevices returns nothing, so a failed removal shows only in the trace. The node stays
    // in the table, which lets the next call fail on it again.
    t.store.remove_error = StoreError::kAccessDenied;
    lodrin::RemoveDevices(Lower(kVka2Id));
    EXPECT_TRUE(
        t.Traced("[USB\\VID_F0A5&PID_0102]SetupDiCallClassInstaller Err Access is denied.!\n"));
    // An error without a known text is traced by its number.
    t.store.remove_error = static_cast<StoreError>(1234);
    lodrin::RemoveDevices(Lower(kVka2Id));
    EXPECT_TRUE(t.Traced("[USB\\VID_F0A5&PID_0102]SetupDiCallClassInstaller Err 1234!\n"));
}

TEST(DeleteOemInfFiles, DeletesTheInfsOwnCopyAndTheOemInfsThatListTheId) {
    TestStore t;
    const std::string inf = t.BuildInf("orvanetrx");
    const std::string infFolder = t.folder.InfFolder();
    std::string name;
    ASSERT_EQ(t.folder.CopyOemInf(inf, name), StoreError::kNone);  // oem0: the TRX
    ASSERT_EQ(t.folder.CopyOemInf(t.BuildInf("ovvkax64"), name), StoreError::kNone);  // oem1
    // Its only ID begins with the wanted one and goes on by a digit, so this OEM INF must be kept.
    const std::string neighbour = t.WriteInf("neighbour.inf",
                                             "[Version]\nSignature=$Chicago$\n[Manufacturer]\nX="
                                             "Other\n[Other]\nA=I,USB\\VID_F0A5&PID_01011\n");
    ASSERT_EQ(t.folder.CopyOemInf(neighbour, name), StoreError::kNone);  // oem2
    // The content is no INF at all: this copy is deleted by its name, without a look at its
    // models. The call below passes the name in upper case, so the lookup has to ignore case.
    kvo::testing::WriteFileText(infFolder + "/orvanetrx.inf", "a legacy copy");
    kvo::testing::WriteFileText(infFolder + "/orvanetrx.PNF", "its twin");
    // DeleteWithTwin clears the read-only mark before it deletes; the mark must not keep oem0.inf
    // in the store.
    fs::permissions(infFolder + "/oem0.inf", fs::perms::owner_read);

    lodrin::DeleteOemInfFiles("ORVANETRX.INF", Lower(kTrxId), t.Root());
    EXPECT_EQ(t.InfStore(),
              (std::vector<std::string>{"oem1.PNF", "oem1.inf", "oem2.PNF", "oem2.inf"}));
    // ListsHardwareId opened the OEM INFs in turn, and each has to be closed again, whether it
    // matched or not.
    EXPECT_EQ(t.store.OpenInfs(), 0);
}

TEST(CopyDriverFilesLegacy, CopiesTheInfAndEverySysFile) {
    TestStore t;
    const std::string inf = t.BuildInf("orvanetrx");
    // The upper-case extension checks that the search for *.sys ignores case.
    kvo::testing::WriteFileText(t.DriverFolder() / "helper.SYS", "x");
    // Both database files must be gone afterwards, one despite its read-only mark and the other
    // despite its upper-case name. That is why the INF store below holds a single file.
    kvo::testing::WriteFileText(t.folder.InfFolder() + "/drvdata.bin", "db");
    kvo::testing::WriteFileText(t.folder.InfFolder() + "/DRVIDX.BIN", "db");
    fs::permissions(t.folder.InfFolder() + "/drvdata.bin", fs::perms::owner_read);
    // An older read-only driver is in the way; the new text read back below proves that it was
    // replaced.
    kvo::testing::WriteFileText(t.folder.DriversFolder() + "/orvanetrx.sys", "old");
    fs::permissions(t.folder.DriversFolder() + "/orvanetrx.sys", fs::perms::owner_read);

    EXPECT_EQ(lodrin::CopyDriverFilesLegacy(inf, t.Root()), result::kSuccess);
    EXPECT_EQ(t.InfStore(), std::vector<std::string>{"orvanetrx.inf"});
    EXPECT_EQ(t.LegacyDrivers(), (std::vector<std::string>{"helper.SYS", "orvanetrx.sys"}));
    EXPECT_EQ(kvo::testing::ReadFileText(t.folder.DriversFolder() + "/orvanetrx.sys"),
              "driver orvanetrx");

    // A bare file name has no slash and so gives no source folder to search for .sys files.
    EXPECT_EQ(lodrin::CopyDriverFilesLegacy("orvanetrx.inf", t.Root()), result::kBadInfPath);
    EXPECT_EQ(lodrin::CopyDriverFilesLegacy((t.DriverFolder() / "none.inf").string(), t.Root()),
              result::kInfNotFound);
    fs::create_directories(t.dir / "nosys");
    kvo::testing::WriteFileText(t.dir / "nosys/lone.inf", "x");
    EXPECT_EQ(lodrin::CopyDriverFilesLegacy((t.dir / "nosys/lone.inf").string(), t.Root()),
              result::kSysNotFound);
    // The INF is copied before the .sys files are looked for, so it stays in the store even though
    // the call ends in kSysNotFound.
    EXPECT_TRUE(fs::exists(t.folder.InfFolder() + "/lone.inf"));
}

// No path or field has a fixed length: an INF in a folder far deeper than
// 259 characters, naming a hardware ID of 600, installs and uninstalls.
TEST(InstallDriver, LongPathsAndHardwareIdsAreReadWhole) {
    TestStore t;
    fs::path folder = t.DriverFolder();
    // Six folder names of 60 characters, each with its separator, add 366 characters to the path.
    for (int i = 0; i < 6; ++i) folder /= std::string(60, static_cast<char>('a' + i));
    fs::create_directories(folder);
    const std::string id = "USB\\VID_F0A5&PID_0101&" + std::string(580, 'X');
    const std::string inf = (folder / "long.inf").string();
    ASSERT_GT(inf.size(), 400u);
    kvo::testing::WriteFileText(inf,
                                "[Version]\nSignature=$Chicago$\n[Manufacturer]\nM=Orvane\n"
                                "[Orvane]\nTRX=I, " +
                                    id + "\n");
    auto reader = Reader(kTrxId, true);
    // The node reports the long ID alone, so an ID cut short on either side would match nothing
    // and leave the node without its driver.
    reader.hardware_ids = {id};
    t.SetDevices({reader});

    EXPECT_EQ(lodrin::InstallDriver(inf, 0), result::kSuccess);
    EXPECT_EQ(t.Devices().devices.at(0).inf, "oem0.inf");
    // The uninstall has to find both the node and the OEM copy by the same long ID, leaving the
    // table and the store empty.
    EXPECT_EQ(lodrin::UninstallDriver(inf), result::kSuccess);
    EXPECT_TRUE(t.Devices().devices.empty());
    EXPECT_TRUE(t.InfStore().empty());
}

}  // namespace
