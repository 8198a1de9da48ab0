// The four builds: loading, naming, interfaces, identification and the
// differences between the processors.

#include <gtest/gtest.h>

#include <cctype>

#include "drivers/usbreader/driver.h"
#include "drivers/usbreader/ioctl_codes.h"
#include "drivers/usbreader/reader_rig.h"
#include "drivers/usbreader/version_block.h"
#include "platform/usbhost/wide_text.h"

namespace usbreader::testing {
namespace {

using kvo::usbhost::Narrow;
using kvo::usbhost::Wide;

// Runs the same checks against each driver build on a simulated host, then two checks that need no
// parameter. A parameterised test takes one build, plugs in the reader model that fits it, and
// looks at the result from outside: names in the object manager, interface paths, control replies,
// exported version data and pool tags. Each test makes its own rig, so no device or handle carries
// over from one to the next. The last part compares file versions by position and recomputes the
// control codes from their parts.
ReaderModel ModelFor(const BuildInfo& build) {
    return build.vka2 ? ReaderModel::Vka2() : ReaderModel::Trx();
}

// Goes through unsigned char because tolower is undefined for negative values other than EOF,
// which a plain char may hold.
std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Written out as text rather than formatted from the GUID constants, so a wrong constant cannot
// agree with itself.
const char* GuidTextOf(const BuildInfo& build) {
    return build.vka2 ? "{FD2C0DFF-B2BA-4EA9-ABC4-023CB8A422B3}"
                      : "{2DD744EF-469A-400E-853C-1A399507528D}";
}

class EachBuild : public ::testing::TestWithParam<BuildInfo> {};

TEST_P(EachBuild, NamesEightReadersAndRefusesTheNinth) {
    const BuildInfo& build = GetParam();
    ReaderRig rig(DefaultConfig());
    std::vector<PDEVICE_OBJECT> pdos;
    // All eight stay plugged in together, so each must take the next free number, 0 to 7, in the
    // order of plugging.
    for (int i = 0; i < 8; ++i) pdos.push_back(rig.Plug(build.name, ModelFor(build)));
    for (int i = 0; i < 8; ++i) {
        std::string base = build.baseName + std::string("-") + std::to_string(i);
        PDEVICE_OBJECT fdo = rig.Fdo(pdos[i]);
        ASSERT_NE(fdo, nullptr) << i;
        EXPECT_EQ(rig.host().io().Resolve(Wide("\\Device\\" + base)), fdo);
        EXPECT_EQ(rig.host().io().Resolve(Wide("\\DosDevices\\" + base)), fdo);
        EXPECT_EQ(rig.host().io().Resolve(Wide(DosPath(build.baseName, i))), fdo);
    }
    PDEVICE_OBJECT ninth = rig.Plug(build.name, ModelFor(build));
    // The ninth finds no number left: adding it fails with a name collision, and it must leave
    // neither a device object nor a name ending in -8.
    EXPECT_EQ(rig.host().pnp().AddStatus(ninth), STATUS_OBJECT_NAME_COLLISION);
    EXPECT_EQ(rig.Fdo(ninth), nullptr);
    EXPECT_FALSE(
        rig.host().io().NameExists(Wide("\\Device\\" + std::string(build.baseName) + "-8")));
}

TEST_P(EachBuild, RegistersItsInterfaceAndEnablesItAtStart) {
    const BuildInfo& build = GetParam();
    ReaderRig rig(DefaultConfig());
    PDEVICE_OBJECT pdo = rig.Plug(build.name, ModelFor(build));
    std::vector<std::u16string> links = rig.host().io().RegisteredInterfaces(pdo);
    ASSERT_EQ(links.size(), 1u);
    // The link ends in # and the interface GUID in braces. Both sides are lowered first because
    // the case of the hex digits carries no meaning.
    EXPECT_TRUE(Lower(Narrow(links[0])).ends_with("#" + Lower(GuidTextOf(build))))
        << Narrow(links[0]);
    // The interface path opens the same reader as the DOS name.
    PDEVICE_OBJECT fdo = rig.Fdo(pdo);
    auto* pdx = Extension(fdo);
    const GUID guid = build.vka2 ? GUID_VKA2_PNP_NOTIFY : GUID_TRX_PNP_NOTIFY;
    std::vector<std::u16string> paths = rig.host().user().InterfacePaths(guid);
    ASSERT_EQ(paths.size(), 1u);
    auto opened = rig.host().user().Open(paths[0]);
    ASSERT_EQ(opened.status, STATUS_SUCCESS);
    // One open through the interface path must show up in the extension of the very device found
    // through the physical one.
    EXPECT_EQ(pdx->OpenHandles, 1);
}

TEST_P(EachBuild, AnswersIdentificationWithItsVariantsWords) {
    const BuildInfo& build = GetParam();
    ReaderRig rig(DefaultConfig());
    rig.Plug(build.name, ModelFor(build));
    UserHandle h = rig.Open(build.baseName);
    Reply six = rig.Ioctl(h, 0x222074, 6);
    EXPECT_EQ(six.status, STATUS_SUCCESS);
    EXPECT_EQ(six.information, 6u);
    // Three 16-bit words, low byte first: 1, 1, 6 for the VKA2 and 1, 0, 1 for the TRX.
    std::vector<uint8_t> words = build.vka2 ? std::vector<uint8_t>{1, 0, 1, 0, 6, 0}
                                            : std::vector<uint8_t>{1, 0, 0, 0, 1, 0};
    EXPECT_EQ(six.output, words);
    // Too short a buffer: refused, nothing written.
    Reply four = rig.Ioctl(h, 0x222074, 4);
    EXPECT_EQ(four.status, STATUS_UNSUCCESSFUL);
    EXPECT_EQ(four.information, 0u);
    // Four bytes cannot hold the six of the reply. The expected 0xEE bytes show that not even a
    // first part was copied.
    EXPECT_EQ(four.output, std::vector<uint8_t>(4, 0xEE));
}

TEST_P(EachBuild, CarriesItsVersionBlock) {
    const BuildInfo& build = GetParam();
    ReaderRig rig(DefaultConfig());
    // The block is looked up by its symbol name in the loaded driver, so renaming the symbol
    // breaks this test and the version table test below.
    auto* block = static_cast<const UsbReaderVersionBlock*>(
        rig.host().drivers().Symbol(build.name, "DriverVersionBlock"));
    ASSERT_NE(block, nullptr) << rig.host().drivers().LastError();
    std::string file = std::string(build.name) + ".sys";
    // Comparing with a std::string compares the characters; the file name is the build's name plus
    // .sys.
    EXPECT_EQ(block->internalName, file);
    EXPECT_EQ(block->originalFileName, file);
    EXPECT_EQ(block->companyName, std::string("Orvane"));
    std::string description =
        std::string("Orvane USB ") + (build.vka2 ? "VKA2" : "TRX") + " driver";
    EXPECT_EQ(block->fileDescription, description);
    EXPECT_EQ(block->productName, description);
    EXPECT_EQ(block->comments, std::string(build.x86 ? "Tested under Windows 98-2000-ME-XP" : ""));
}

TEST_P(EachBuild, TagsItsPoolOnlyOnX86AndAsksForTheWdmVersionOnlyThere) {
    const BuildInfo& build = GetParam();
    ReaderRig rig(DefaultConfig());
    PDEVICE_OBJECT pdo = rig.Plug(build.name, ModelFor(build));
    // The descriptor request and the unplugging come before the tags are read, so allocations made
    // at start, during a request and on removal can all be among them.
    rig.Ioctl(rig.Open(build.baseName), 0x222008, 64);
    rig.host().pnp().Unplug(pdo);
    std::vector<std::string> tags = rig.host().pool().DriverTags();
    // Without this check an empty list would let the loop below pass without comparing anything.
    ASSERT_FALSE(tags.empty());
    for (const std::string& tag : tags) EXPECT_EQ(tag, build.x86 ? "Wdm " : "None");
    // Compares two truth values: at least one version query on x86, none at all on the other
    // builds.
    EXPECT_EQ(rig.host().WdmVersionQueries() > 0, build.x86);
}

// The build name becomes the test's suffix, so it may hold only letters, digits and underscores
// and must differ between builds.
INSTANTIATE_TEST_SUITE_P(Builds, EachBuild, ::testing::ValuesIn(kBuilds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VersionTable, FileVersionsFollowTheBuilds) {
    // Matched to the builds by index alone; a new or reordered build needs the same change here
    // and in the loop's bound.
    const char* expected[] = {"1.1.0.6", "1.0.0.1", "6.0.0.1002", "6.0.0.1107"};
    ReaderRig rig(DefaultConfig());
    for (int i = 0; i < 4; ++i) {
        auto* block = static_cast<const UsbReaderVersionBlock*>(
            rig.host().drivers().Symbol(kBuilds[i].name, "DriverVersionBlock"));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->fileVersion, std::string(expected[i])) << kBuilds[i].name;
    }
}

// The codes as the published formula makes them, written out here rather
// than taken from the kernel header: device type << 16 | access << 14 |
// function << 2 | method.
TEST(IoctlCodes, EqualAnIndependentControlCodeComputation) {
    struct Row {
        ULONG code;
        ULONG function;
        ULONG method;
        ULONG ours;
    };
    // The function number is shifted by two to leave room for the method: for 0x222059, 0x22 << 16
    // is 0x220000, 0x816 << 2 is 0x2058, and method 1 makes the last digit 9.
    const Row rows[] = {
        {0x222000, 0x800, 0, IOCTL_GET_INTERFACE_INFO},
        {0x222004, 0x801, 0, IOCTL_GET_DEVICE_DESCRIPTOR},
        {0x222008, 0x802, 0, IOCTL_GET_CONFIG_DESCRIPTOR},
        {0x222018, 0x806, 0, IOCTL_NOTHING},
        {0x222031, 0x80C, 1, IOCTL_RESET_PARENT_PORT},
        {0x222035, 0x80D, 1, IOCTL_RESET_PIPE},
        {0x22203D, 0x80F, 1, IOCTL_ABORT_PIPE},
        {0x222040, 0x810, 0, IOCTL_SET_INTERFACE},
        {0x222044, 0x811, 0, IOCTL_GET_STRING_DESCRIPTOR},
        {0x22204E, 0x813, 2, IOCTL_PIPE_TRANSFER_OUT_DIRECT},
        {0x222051, 0x814, 1, IOCTL_PIPE_TRANSFER_IN_DIRECT},
        {0x222059, 0x816, 1, IOCTL_VENDOR_REQUEST},
        {0x22205C, 0x817, 0, IOCTL_GET_LAST_URB_ERROR},
        {0x222074, 0x81D, 0, IOCTL_GET_IDENTIFICATION},
        {0x222084, 0x821, 0, IOCTL_GET_OPEN_COUNT},
        {0x222088, 0x822, 0, IOCTL_CYCLE_PORT},
        {0x22208C, 0x823, 0, IOCTL_GET_PNP_STATE},
    };
    const ULONG deviceUnknown = 0x22;
    const ULONG anyAccess = 0;
    for (const Row& r : rows) {
        ULONG independent =
            (deviceUnknown << 16) | (anyAccess << 14) | (r.function << 2) | r.method;
        // Two separate comparisons: the first proves the table's own row, the second the driver's
        // constant, so a failure tells which of them is off.
        EXPECT_EQ(independent, r.code) << std::hex << r.code;
        EXPECT_EQ(r.ours, r.code) << std::hex << r.code;
    }
}

}  // namespace
}  // namespace usbreader::testing
