/*
 * Builds a simulated kernel host for one test and wraps plugging, opening and control calls so
 * that a test can check driver behaviour in a few lines. A plugged reader yields its physical
 * device object; a base name and instance yield a user handle, through which requests travel and
 * come back as a Reply. Teardown dismantles the host in a fixed order and turns leftovers into
 * test failures. The destructor calls it too, and a flag makes a second call do nothing.
 */
#include "drivers/usbreader/reader_rig.h"

#include "platform/usbhost/work_queue.h"

namespace usbreader::testing {

const BuildInfo kBuilds[4] = {
    {"orvanevka2", true, true, "ORVANE_VKA2"},
    {"orvanetrx", true, false, "ORVANE_TRX"},
    {"ovtrxx64", false, false, "ORVANE_TRX"},
    {"ovvkax64", false, true, "ORVANE_VKA2"},
};

HostConfig DefaultConfig() {
    HostConfig config;
    config.driverDir = USBREADER_DRIVER_DIR;
    return config;
}

HostConfig Windows98Config() {
    HostConfig config = DefaultConfig();
    config.wdmMajor = 1;
    config.wdmMinor = 0x00;
    config.usbdiVersion = 0x100;
    return config;
}

std::string DosPath(const std::string& baseName, int instance) {
    // Instance 0 of ORVANE_TRX becomes \\.\ORVANE_TRX-0.
    return "\\\\.\\" + baseName + "-" + std::to_string(instance);
}

ReaderRig::ReaderRig(HostConfig config) : m_Host(std::make_unique<KernelHost>(std::move(config))) {}

ReaderRig::~ReaderRig() {
    Teardown();
    m_Host.reset();
}

// Handles close first, then the readers leave the bus, then the devices are removed, with a Settle
// after each step. The pool is checked last, since blocks of a device still present would count as
// left behind.
void ReaderRig::Teardown() {
    if (m_TornDown) return;
    m_TornDown = true;
    KernelHost& host = *m_Host;
    host.user().CloseAll();
    host.Settle();
    host.bus().DisconnectAll();
    host.Settle();
    host.pnp().RemoveAll();
    host.Settle();
    EXPECT_EQ(host.power().QueuedRequests(), 0) << "a power request waits for ever";
    for (const std::string& v : host.Violations()) ADD_FAILURE() << "host rule broken: " << v;
    std::vector<std::string> left = host.pool().Outstanding();
    for (const std::string& block : left) ADD_FAILURE() << "pool left behind: " << block;
}

PDEVICE_OBJECT ReaderRig::Plug(const std::string& driver, std::shared_ptr<SimulatedReader> reader) {
    PDEVICE_OBJECT pdo = m_Host->pnp().Plug(std::move(reader), driver);
    // EXPECT rather than ASSERT: a fatal assertion cannot stand in a function that returns a
    // value, so the test runs on.
    EXPECT_TRUE(m_Host->drivers().Find(driver) != nullptr) << m_Host->drivers().LastError();
    return pdo;
}

PDEVICE_OBJECT ReaderRig::Plug(const std::string& driver, const ReaderModel& model) {
    return Plug(driver, std::make_shared<SimulatedReader>(model));
}

PDEVICE_OBJECT ReaderRig::Fdo(PDEVICE_OBJECT pdo) {
    return m_Host->pnp().Fdo(pdo);
}

SimulatedReader& ReaderRig::Reader(PDEVICE_OBJECT pdo) {
    return m_Host->bus().Reader(pdo);
}

UserHandle ReaderRig::Open(const std::string& baseName, int instance) {
    auto opened = m_Host->user().Open(DosPath(baseName, instance));
    EXPECT_EQ(opened.status, STATUS_SUCCESS) << DosPath(baseName, instance);
    return opened.handle;
}

Reply ReaderRig::Ioctl(UserHandle handle, ULONG code, const std::vector<uint8_t>& input,
                       ULONG outputLength) {
    Reply reply{};
    // The output keeps its full length whatever arrives, so information, not output.size(), tells
    // how many bytes count. The 0xEE filling tells unwritten bytes from zeros.
    reply.output.assign(outputLength, 0xEE);
    reply.status = m_Host->user().DeviceIoControl(
        handle, code, input.empty() ? nullptr : input.data(), static_cast<ULONG>(input.size()),
        outputLength == 0 ? nullptr : reply.output.data(), outputLength, &reply.information);
    return reply;
}

std::vector<uint8_t> ReaderRig::Index(ULONG index) {
    // Lowest byte first: 0x0102 becomes 02 01 00 00.
    return {static_cast<uint8_t>(index), static_cast<uint8_t>(index >> 8),
            static_cast<uint8_t>(index >> 16), static_cast<uint8_t>(index >> 24)};
}

}  // namespace usbreader::testing
