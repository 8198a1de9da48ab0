// Silent runs of the program, table-driven: the command line, the system
// the store answers for, the devices and INF copies before; the exit code,
// the INF store and the device table after.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "lodrin/app/lodrin_app.h"
#include "lodrin/app/lodrin_strings.h"
#include "lodrin/engine/install_engine.h"
#include "lodrin/engine/test_store.h"
#include "platform/driverstore/inf_file.h"

namespace {

using kvo::driverstore::DeviceNode;
using kvo::driverstore::WindowsVersion;
using lodrin::testing::kTrx2Id;
using lodrin::testing::kTrxId;
using lodrin::testing::kVka2Id;
using lodrin::testing::Reader;
using lodrin::testing::TestStore;

// The TRX reader's ID with one more digit. Code that compared only the beginning of an ID would
// take this device for the reader, so the cases that include it check for whole-ID matching.
const char* const kNeighbourId = "USB\\VID_F0A5&PID_01011";

// Must stay above the two INF texts, which are built from it when the program starts; strings in
// one file are initialised in the order they are written.
const std::string kVersion = "[Version]\nSignature=\"$Windows NT$\"\n";
// Names the same hardware ID as the TRX build but with an earlier date, 01/01/2004 against
// 04/20/2005, so the summaries can tell the old copy from a fresh one.
const std::string kOldTrxInf = kVersion +
                               "DriverVer=01/01/2004,0.9.0.0\n[Manufacturer]\nM=Orvane\n"
                               "[Orvane]\nTRX=I, USB\\VID_F0A5&PID_0101\n";
// An INF for another device, which must survive every cleanup of the TRX driver.
const std::string kNeighbourInf =
    kVersion + "DriverVer=02/02/2002,1.0.0.0\n[Manufacturer]\nM=Other\n[Other]\nN=I, " +
    kNeighbourId + "\n";

// Takes the node by value and returns the changed copy, so a shared constant can be passed in.
DeviceNode WithDriver(DeviceNode node, const char* inf, const char* driverVer) {
    node.inf = inf;
    node.driver_ver = driverVer;
    return node;
}
// The last argument ends the instance ID, and the summaries tell the nodes apart by it:
// "PID_0101\a" is the absent reader, "PID_0101\b" the one plugged in.
const DeviceNode kTrxAbsent = Reader(kTrxId, false, "a");
const DeviceNode kTrxPlain = Reader(kTrxId, true, "b");
// Its date and version are later than those of the build, so a plain install must leave it alone
// and only a forced one may replace it. The oem9.inf it names is never put into the INF store, so
// no expected store lists it.
const DeviceNode kTrxNewer =
    WithDriver(Reader(kTrxId, true, "b"), "oem9.inf", "01/01/2020,9.0.0.0");
const DeviceNode kNeighbour = Reader(kNeighbourId, false, "n");
const DeviceNode kVka2Absent = Reader(kVka2Id, false, "v");
const DeviceNode kTrx2Present = Reader(kTrx2Id, true, "t");

// The defaults after the command describe a run that changes nothing: one absent reader, an empty
// INF store, the device as before. A case therefore names only what differs. The designated
// initializers must follow the order of the fields here, so a new field belongs where the cases
// can name it in turn.
struct SilentCase {
    const char* what;
    const char* command;  // "{inf}" stands for the INF's full path
    // Left empty, a run still gets as far as installing, so a case sets this only when the system
    // matters.
    std::optional<WindowsVersion> version = std::nullopt;
    std::vector<DeviceNode> devices = {kTrxAbsent};
    std::string inf = "orvanetrx";  // a build's name
    // A std::string, not a plain pointer, because the unreadable INF holds zero bytes and is built
    // with an explicit length of 6.
    std::string infText = "";       // else the text of an INF of our own
    bool oldCopies = false;         // the INF store holds an older TRX INF and a neighbour's
    bool pending = false;
    bool administrator = true;
    bool windowsFolder = true;
    // Also the expected code of a run that succeeds.
    int exitCode = 0;
    std::vector<std::string> infStore = {};
    std::vector<std::string> devicesAfter = {"PID_0101\\a - 0x00"};
    std::vector<std::string> legacyDrivers = {};
};

// The date is the DriverVer of the build's INF. It shows that the file under this name is the new
// one, since an older copy can hold the same number.
const std::string kTrxCopy = "oem0.inf(04/20/2005)";
const std::vector<std::string> kOldCopies = {"oem0.PNF", "oem0.inf(01/01/2004)", "oem1.PNF",
                                             "oem1.inf(02/02/2002)"};

std::vector<SilentCase> SilentCases() {
    // Major and minor version. The cases expect three groups: 4.10 and 4.90 install by copying
    // under the INF's own name, 5.0 to 6.3 through numbered oem copies, and 3.51, 4.0 and 10.0 end
    // with 3.
    const WindowsVersion win95{4, 0}, win98{4, 10}, winMe{4, 90}, win2000{5, 0}, winXp{5, 1},
        vista{6, 0}, win81{6, 3}, win10{10, 0}, nt351{3, 51};
    // What a first install leaves in an empty store: the copy takes number 0 and has a PNF file
    // beside it.
    const std::vector<std::string> installed = {"oem0.PNF", kTrxCopy};
    // An install with no reader plugged in binds no INF, hence the "-", but sets 0x20 in the
    // node's flags. Nodes of other devices keep 0x00.
    const std::vector<std::string> markedAbsent = {"PID_0101\\a - 0x20"};
    // Some cases combine two obstacles to fix which check comes first. An empty line with installs
    // pending gives 2, not 1; a missing closing quote without administrator rights gives 4, not 2.
    // On Windows 98 action 3 gives 2 while action 2 gives 3, so the action is judged before the
    // system's support for it. The force cases differ by the reader: plugged in, the old copy
    // stays and the new one becomes oem2; absent, the old copy and the node go first, and the new
    // copy gets the freed number 0.
    return {
        {.what = "an empty command line", .command = "", .exitCode = 2},
        {.what = "only double quotes", .command = "\"\"", .exitCode = 2},
        {.what = "a path without its closing quote", .command = "\"{inf} 0", .exitCode = 2},
        {.what = "no action", .command = "\"{inf}\"", .exitCode = 2},
        {.what = "action 3", .command = "\"{inf}\" 3", .exitCode = 2},
        {.what = "pending installs", .command = "\"{inf}\" 0", .pending = true, .exitCode = 1},
        {.what = "an empty line before pending installs",
         .command = "",
         .pending = true,
         .exitCode = 2},
        {.what = "Windows 95 or NT 4.0", .command = "\"{inf}\" 0", .version = win95, .exitCode = 3},
        {.what = "Windows 98 installs by copying",
         .command = "\"{inf}\" 0",
         .version = win98,
         .infStore = {"orvanetrx.inf(04/20/2005)"},
         .legacyDrivers = {"orvanetrx.sys"}},
        {.what = "ME forces by copying, administrator or not",
         .command = "\"{inf}\" 1",
         .version = winMe,
         .administrator = false,
         .infStore = {"orvanetrx.inf(04/20/2005)"},
         .legacyDrivers = {"orvanetrx.sys"}},
        {.what = "Windows 98 cannot uninstall",
         .command = "\"{inf}\" 2",
         .version = win98,
         .exitCode = 3},
        {.what = "Windows 98, action 3", .command = "\"{inf}\" 3", .version = win98, .exitCode = 2},
        {.what = "Windows 98 without its Windows folder",
         .command = "\"{inf}\" 0",
         .version = win98,
         .windowsFolder = false,
         .exitCode = 22},
        {.what = "Windows 2000",
         .command = "\"{inf}\" 0",
         .version = win2000,
         .infStore = installed,
         .devicesAfter = markedAbsent},
        {.what = "XP",
         .command = "\"{inf}\" 0",
         .version = winXp,
         .infStore = installed,
         .devicesAfter = markedAbsent},
        {.what = "Vista",
         .command = "\"{inf}\" 0",
         .version = vista,
         .infStore = installed,
         .devicesAfter = markedAbsent},
        {.what = "8.1",
         .command = "\"{inf}\" 0",
         .version = win81,
         .infStore = installed,
         .devicesAfter = markedAbsent},
        {.what = "Windows 10", .command = "\"{inf}\" 0", .version = win10, .exitCode = 3},
        {.what = "NT 3.51", .command = "\"{inf}\" 0", .version = nt351, .exitCode = 3},
        {.what = "no administrator",
         .command = "\"{inf}\" 0",
         .administrator = false,
         .exitCode = 4},
        {.what = "no administrator, no closing quote",
         .command = "\"{inf} 0",
         .administrator = false,
         .exitCode = 4},
        {.what = "an INF that is not there", .command = "\"{inf}.missing\" 0", .exitCode = 5},
        {.what = "an unreadable INF",
         .command = "\"{inf}\" 0",
         .infText = std::string("\xFF\xFE[\0V\0", 6),
         .exitCode = 5},
        {.what = "no Manufacturer section",
         .command = "\"{inf}\" 0",
         .infText = kVersion,
         .exitCode = 11},
        {.what = "no Manufacturer string",
         .command = "\"{inf}\" 2",
         .infText = kVersion + "[Manufacturer]\nOrvane=\n",
         .exitCode = 12},
        {.what = "no models section",
         .command = "\"{inf}\" 1",
         .infText = kVersion + "[Manufacturer]\nOrvane=Orvane\n",
         .exitCode = 13},
        {.what = "no hardware ID",
         .command = "\"{inf}\" 0",
         .infText = kVersion + "[Manufacturer]\nOrvane=Orvane\n[Orvane]\nTRX=Install\n",
         .exitCode = 14},
        {.what = "install, no reader plugged in",
         .command = "\"{inf}\" 0",
         .devices = {kTrxAbsent, kNeighbour},
         .infStore = installed,
         .devicesAfter = {"PID_0101\\a - 0x20", "PID_01011\\n - 0x00"}},
        {.what = "install, the reader plugged in",
         .command = "\"{inf}\" 0",
         .devices = {kTrxPlain},
         .infStore = installed,
         .devicesAfter = {"PID_0101\\b oem0.inf 0x00"}},
        {.what = "install over a newer driver",
         .command = "\"{inf}\" 0",
         .devices = {kTrxNewer},
         .oldCopies = true,
         .infStore = {"oem0.PNF", "oem0.inf(01/01/2004)", "oem1.PNF", "oem1.inf(02/02/2002)",
                      "oem2.PNF", "oem2.inf(04/20/2005)"},
         .devicesAfter = {"PID_0101\\b oem9.inf 0x00"}},
        {.what = "force over a newer driver keeps the copies",
         .command = "\"{inf}\" 1",
         .devices = {kTrxNewer},
         .oldCopies = true,
         .infStore = {"oem0.PNF", "oem0.inf(01/01/2004)", "oem1.PNF", "oem1.inf(02/02/2002)",
                      "oem2.PNF", "oem2.inf(04/20/2005)"},
         .devicesAfter = {"PID_0101\\b oem2.inf 0x00"}},
        {.what = "force without the reader cleans up first",
         .command = "\"{inf}\" 1",
         .devices = {kTrxAbsent, kNeighbour},
         .oldCopies = true,
         .infStore = {"oem0.PNF", kTrxCopy, "oem1.PNF", "oem1.inf(02/02/2002)"},
         .devicesAfter = {"PID_01011\\n - 0x00"}},
        {.what = "uninstall",
         .command = "\"{inf}\" 2",
         .devices = {kTrxAbsent, kTrxPlain, kNeighbour},
         .oldCopies = true,
         .infStore = {"oem1.PNF", "oem1.inf(02/02/2002)"},
         .devicesAfter = {"PID_01011\\n - 0x00"}},
        {.what = "uninstall of a build with two readers",
         .command = "\"{inf}\" 2",
         .devices = {kVka2Absent, kTrx2Present, kTrxAbsent},
         .inf = "ovvkax64"},
    };
}

// "PID_0101\a oem0.inf 0x20": the node, its INF and its configuration flags.
std::vector<std::string> DeviceSummary(const kvo::driverstore::DeviceTable& table) {
    std::vector<std::string> out;
    for (const DeviceNode& d : table.devices) {
        char flags[16];
        // At least two digits, so that no flags read "0x00".
        std::snprintf(flags, sizeof flags, "0x%02X", d.config_flags);
        // Drops everything before "PID_" to keep the expected strings short. An instance ID
        // without that part would make substr throw, so each device used here needs it.
        out.push_back(d.instance_id.substr(d.instance_id.find("PID_")) + " " +
                      (d.inf.empty() ? "-" : d.inf) + " " + flags);
    }
    return out;
}

// File names of the INF store, INF files with the date of their DriverVer.
std::vector<std::string> InfStoreSummary(TestStore& t) {
    // The order is the one InfStore gives, and the expected lists rely on it: "oem0.PNF" stands
    // before "oem0.inf".
    std::vector<std::string> out;
    for (const std::string& name : t.InfStore()) {
        const auto inf = kvo::driverstore::InfFile::Read(t.folder.InfFolder() + "/" + name);
        // Empty both when the file cannot be read as an INF and when it has no DriverVer; either
        // way the bare name is listed.
        const auto ver = inf ? inf->DriverVersion() : std::nullopt;
        // The first ten characters are the date: "04/20/2005" without the version that follows it.
        out.push_back(ver ? name + "(" + kvo::driverstore::DriverVerText(*ver).substr(0, 10) + ")"
                          : name);
    }
    return out;
}

TEST(SilentRun, EndsWithTheResultAndLeavesTheStoreAsTheActionSays) {
    for (const SilentCase& run : SilentCases()) {
        SCOPED_TRACE(run.what);
        // Each case gets its own store, so numbering of the oem copies starts at 0 again and no
        // case sees what another left.
        TestStore t;
        // An empty infText selects the build named by the case; any other text is written out as
        // an INF of its own.
        const std::string inf =
            run.infText.empty() ? t.BuildInf(run.inf) : t.WriteInf("own.inf", run.infText);
        // The order of the two copies fixes their numbers, which the cases expect: the old TRX INF
        // becomes oem0 and the neighbour's oem1.
        if (run.oldCopies) {
            std::string name;
            t.folder.CopyOemInf(t.WriteInf("old.inf", kOldTrxInf), name);
            t.folder.CopyOemInf(t.WriteInf("neighbour.inf", kNeighbourInf), name);
        }
        // The devices and the state of the system have to be in place before InitInstance, which
        // performs the whole run.
        t.SetDevices(run.devices, run.pending);
        t.store.version = run.version;
        t.store.administrator = run.administrator;
        t.store.no_windows_folder = !run.windowsFolder;

        std::string command = run.command;
        // Replaces the five characters of "{inf}" and keeps what surrounds them, so
        // "{inf}.missing" becomes the path of a file that does not exist. A command without the
        // marker is used as it is.
        if (const size_t at = command.find("{inf}"); at != std::string::npos)
            command.replace(at, 5, inf);
        lodrin::CLodrinApp app;
        bool dialog = false;
        app.InitInstance(command, [&] { dialog = true; });
        // Any command text, even an empty one, means a silent run: a bad line must end with its
        // code and not open the dialog.
        EXPECT_FALSE(dialog);
        EXPECT_EQ(app.ExitInstance(), run.exitCode);

        std::vector<std::string> store = run.infStore;
        // With old copies in place, an empty expected list means that they are left as they were,
        // not that the store is empty.
        if (run.oldCopies && run.infStore.empty()) store = kOldCopies;
        EXPECT_EQ(InfStoreSummary(t), store);
        EXPECT_EQ(DeviceSummary(t.Devices()), run.devicesAfter);
        EXPECT_EQ(t.LegacyDrivers(), run.legacyDrivers);
        // Every INF opened during the run must be closed again, also in the cases that stop
        // halfway with an error.
        EXPECT_EQ(t.store.OpenInfs(), 0);
    }
}

TEST(SilentRun, AnInstallWithoutTheReaderTracesItsSteps) {
    TestStore t;
    const std::string inf = t.BuildInf("orvanetrx");
    t.SetDevices({kTrxAbsent, kTrxPlain, kNeighbour});
    // Makes the driver update fail with "no such device instance" although one TRX node is plugged
    // in. The run still has to end with 0.
    t.store.update_error = kvo::driverstore::StoreError::kNoSuchDevinst;  // as if it were unplugged
    lodrin::CLodrinApp app;
    app.InitInstance("\"" + inf + "\" 0", [] {});
    EXPECT_EQ(app.ExitInstance(), 0);
    // Two "matching" lines, one for each TRX node, and none for the neighbour despite its similar
    // ID. The status line appears once, after the first match.
    EXPECT_EQ(t.traces, (std::vector<std::string>{
                            "Found INF Hardware ID USB\\VID_F0A5&PID_0101\n",
                            "Found matching Registry Hardware ID USB\\VID_F0A5&PID_0101\n",
                            "DevNode status 0x0\n",
                            "Found matching Registry Hardware ID USB\\VID_F0A5&PID_0101\n",
                        }));
    // Only the absent node is marked. The plugged-in one has no INF bound, because its update
    // failed, and its flags stay clear.
    EXPECT_EQ(DeviceSummary(t.Devices()),
              (std::vector<std::string>{"PID_0101\\a - 0x20", "PID_0101\\b - 0x00",
                                        "PID_01011\\n - 0x00"}));
}

TEST(SilentRun, WithoutACommandLineTheDialogRuns) {
    lodrin::CLodrinApp app;
    bool dialog = false;
    // nullopt, unlike an empty string, means that no command line was given, and only that leads
    // to the dialog.
    app.InitInstance(std::nullopt, [&] { dialog = true; });
    EXPECT_TRUE(dialog);
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST(CommandTextFromArguments, QuotesEachArgumentThatHasNoQuotes) {
    using lodrin::CommandTextFromArguments;
    // No arguments must stay apart from one empty argument: the first opens the dialog, while the
    // second gives two quotes, which the cases above end with exit code 2.
    EXPECT_EQ(CommandTextFromArguments({}), std::nullopt);
    EXPECT_EQ(CommandTextFromArguments({""}), "\"\"");
    EXPECT_EQ(CommandTextFromArguments({"/my drivers/orvanetrx.inf", "1"}),
              "\"/my drivers/orvanetrx.inf\" \"1\"");
    // A single argument that already opens with a quote is taken as a whole command text and
    // passed on unchanged. That holds for the next one too, where the closing quote is missing and
    // the parser is left to judge it.
    EXPECT_EQ(CommandTextFromArguments({"\"/drivers/orvanetrx.inf\" 2"}),
              "\"/drivers/orvanetrx.inf\" 2");
    EXPECT_EQ(CommandTextFromArguments({"\"/drivers/orvanetrx.inf 2"}),
              "\"/drivers/orvanetrx.inf 2");
    // The round trip shows that an action in quotes, "2", is still read as the number 2, and that
    // the space in the path survives.
    const auto parsed =
        lodrin::ParseCommandText(*CommandTextFromArguments({"/my drivers/orvanetrx.inf", "2"}));
    EXPECT_EQ(parsed.path, "/my drivers/orvanetrx.inf");
    EXPECT_EQ(parsed.action, 2);
}

TEST(CommandTextFromArguments, APathHoldingADoubleQuoteBesideOtherArgumentsRunsNothing) {
    TestStore t;
    const std::string inf = t.BuildInf("orvanetrx");
    t.SetDevices({kTrxPlain});
    lodrin::CLodrinApp install;
    // Installs first, so that an uninstall slipping through later would show as a change in the
    // store or the device.
    install.InitInstance("\"" + inf + "\" 0", [] {});
    // Stops the test if the install failed, since the comparisons below would then prove nothing.
    ASSERT_EQ(install.ExitInstance(), 0);
    const std::vector<std::string> installed = InfStoreSummary(t);
    const std::vector<std::string> devices = DeviceSummary(t.Devices());

    // The shell's arguments: a file named to end the path early and name
    // the uninstall, then the install asked for.
    const std::string named = inf + "\" 2 \".inf";
    std::string refusal;
    // Merely quoting and joining these would give the real INF path in quotes followed by a 2,
    // which is the uninstall, with the install's "0" left at the end.
    const auto text = lodrin::CommandTextFromArguments({named, "0"}, &refusal);
    // There must be a text, if only one that gets rejected; nullopt would open the dialog instead
    // of ending with an exit code.
    ASSERT_TRUE(text);
    lodrin::CLodrinApp app;
    app.InitInstance(text, [] {});
    EXPECT_EQ(app.ExitInstance(), lodrin::result::kBadCommandLine) << *text;
    // The exit code alone would not show whether something ran before the failure, so the store
    // and the devices are compared with their state after the install.
    EXPECT_EQ(InfStoreSummary(t), installed);
    EXPECT_EQ(DeviceSummary(t.Devices()), devices);
    EXPECT_EQ(refusal, lodrin::QuoteInPathMessage(named));

    // Alone it is no whole command text either (that opens with a quote);
    // an argument that is one quoted token stays as it is.
    refusal.clear();
    // The refused argument gives an empty text, not nullopt, so running it ends as a bad command
    // line. The reason reaches the caller through the second parameter, cleared above so that the
    // earlier message cannot pass for this one.
    EXPECT_EQ(lodrin::CommandTextFromArguments({named}, &refusal), "");
    EXPECT_EQ(refusal, lodrin::QuoteInPathMessage(named));
    // The path is not quoted a second time, while the bare 2 beside it is.
    EXPECT_EQ(lodrin::CommandTextFromArguments({"\"/drivers/orvanetrx.inf\"", "2"}),
              "\"/drivers/orvanetrx.inf\" \"2\"");
}

}  // namespace
