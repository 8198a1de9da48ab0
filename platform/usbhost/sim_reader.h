#pragma once
// One simulated card reader on a port of the simulated bus: its
// descriptors, its configuration and pipes, the data on its endpoints, its
// firmware's answers to vendor and class requests, stalls, transfers that
// wait for data, and removal at any moment. The bus hands it each URB.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

#include "platform/usbhost/reader_models.h"
#include "platform/usbhost/usb.h"
#include "platform/usbhost/usbmon_capture.h"

namespace kvo::usbhost {

struct ControlSetup {
    UCHAR requestType;  // bmRequestType
    UCHAR request;
    USHORT value;
    USHORT index;
    USHORT length;
};

struct ControlReply {
    bool stall = false;
    std::vector<uint8_t> data;  // device to host: what the device sends
};

// What the bus saw of one URB, for tests.
struct UrbRecord {
    USHORT function;
    USHORT length;
    ULONG transferFlags = 0;
    ULONG transferLength = 0;
    std::vector<ULONG> maximumTransferSizes;  // asked for by a select request
};

class SimulatedReader {
  public:
    using Firmware = std::function<ControlReply(const ControlSetup&, const std::vector<uint8_t>&)>;

    explicit SimulatedReader(ReaderModel model);

    const ReaderModel& Model() const { return m_Model; }

    // ---- The device's side, driven by tests ----
    // The next IN transfer on the endpoint gets these bytes; a waiting one completes now.
    void QueueInData(UCHAR endpoint, std::vector<uint8_t> bytes);
    std::vector<std::vector<uint8_t>> OutData(UCHAR endpoint) const;
    // The endpoint halts: its transfers stall until the pipe is reset.
    void Stall(UCHAR endpoint);
    bool Halted(UCHAR endpoint) const;
    // Control requests with this bRequest stall.
    void StallRequest(UCHAR request);
    void SetFirmware(Firmware firmware);
    // From the `read`-th read of configuration descriptor 0 on (1 = the
    // next), the device answers `configuration`, as firmware that changes
    // its mind between two reads does. Selecting still uses the model's.
    void AnswerConfigurationFrom(int read, std::vector<uint8_t> configuration);
    // After `urbs` more URBs the device is gone, as if pulled out.
    void DisconnectAfter(int urbs);
    int HeldTransfers() const;
    // The host clock (100 ns units) each time a waiting transfer was cancelled.
    std::vector<LONGLONG> CancelTimes() const;
    std::vector<UrbRecord> Urbs() const;
    UCHAR ConfigurationValue() const;
    UCHAR AlternateSetting(UCHAR interfaceNumber) const;
    int PortResets() const;
    bool Connected() const;

    // ---- The bus's side ----
    struct Outcome {
        bool held = false;  // marked pending; the reader completes it later
        NTSTATUS status = STATUS_SUCCESS;
    };
    Outcome Submit(PIRP irp, PURB urb);
    NTSTATUS ResetPort(UCHAR port);
    void Disconnect();
    // A fresh, unconfigured device on the port (after a port cycle).
    void Reconnect();
    void CancelHeld(PIRP irp);
    void Attach(UCHAR deviceNumber, PDRIVER_CANCEL cancelRoutine, UsbmonRecorder* recorder,
                std::function<void()> onDisconnect);
    void SetRecorder(UsbmonRecorder* recorder);

  private:
    struct Pipe {
        UCHAR endpoint;
        UCHAR type;
        UCHAR interfaceNumber;
        ULONG maximumTransfer;
        UCHAR interval;
    };
    struct Held {
        PIRP irp;
        PURB urb;
        PVOID pipe;
        uint64_t captureId;
    };
    // A transfer finished outside the lock: completions may come straight back in.
    struct Finished {
        PIRP irp;
        NTSTATUS status;
    };

    Outcome Execute(PIRP irp, PURB urb, std::vector<Finished>& finished);
    Outcome GetDescriptor(PURB urb);
    Outcome SelectConfiguration(PURB urb);
    Outcome SelectInterface(PURB urb);
    Outcome PipeRequest(PURB urb, std::vector<Finished>& finished);
    Outcome Transfer(PIRP irp, PURB urb, std::vector<Finished>& finished);
    Outcome VendorOrClass(PURB urb);

    std::optional<std::vector<uint8_t>> Descriptor(UCHAR type, UCHAR index, USHORT language) const;
    const USB_INTERFACE_DESCRIPTOR* FindInterface(UCHAR number, UCHAR alternate) const;
    std::vector<const USB_ENDPOINT_DESCRIPTOR*> Endpoints(const USB_INTERFACE_DESCRIPTOR* d) const;
    bool FillInterface(PUSBD_INTERFACE_INFORMATION info, const USB_INTERFACE_DESCRIPTOR* d);
    void DropPipesOf(UCHAR interfaceNumber);
    ControlReply DefaultFirmware(const ControlSetup& setup, const std::vector<uint8_t>& out);
    void ClaimHeld(const std::function<bool(const Held&)>& which, NTSTATUS status, USBD_STATUS usbd,
                   std::vector<Finished>& finished);
    void CompleteOutside(std::vector<Finished>& finished);
    bool DisconnectNow(std::vector<Finished>& finished);

    void CaptureControl(UCHAR device, const ControlSetup& setup, const uint8_t* outData,
                        int32_t status, uint32_t moved, const uint8_t* inData);
    void CaptureTransfer(char type, uint64_t id, UsbTransferType transfer, UCHAR endpoint,
                         int32_t status, uint32_t length, const uint8_t* data, UCHAR interval);
    uint64_t CaptureSubmit(UsbTransferType type, UCHAR endpoint, uint32_t length,
                           const uint8_t* outData, UCHAR interval);
    void CaptureComplete(uint64_t id, UsbTransferType type, UCHAR endpoint, int32_t status,
                         uint32_t moved, const uint8_t* inData, UCHAR interval);

    const ReaderModel m_Model;
    mutable std::mutex m_Lock;
    bool m_Connected = true;
    int m_DisconnectAfter = -1;
    int m_ConfigurationReads = 0;
    int m_ChangeFromRead = 0;  // 0: the model's configuration for ever
    std::vector<uint8_t> m_ChangedConfiguration;
    UCHAR m_Configured = 0;
    std::map<UCHAR, UCHAR> m_Alternates;
    std::map<PVOID, Pipe> m_Pipes;
    unsigned m_Generation = 0;
    std::set<UCHAR> m_Halted;
    std::set<UCHAR> m_StalledRequests;
    std::map<UCHAR, std::deque<std::vector<uint8_t>>> m_InData;
    std::map<UCHAR, std::vector<std::vector<uint8_t>>> m_OutData;
    std::vector<Held> m_Held;
    std::vector<LONGLONG> m_CancelTimes;
    std::vector<UrbRecord> m_Urbs;
    uint8_t m_Registers[256] = {};
    Firmware m_Firmware;
    int m_PortResets = 0;
    UCHAR m_DeviceNumber = 0;
    PDRIVER_CANCEL m_CancelRoutine = nullptr;
    UsbmonRecorder* m_Recorder = nullptr;
    uint64_t m_NextCaptureId = 0;
    std::function<void()> m_OnDisconnect;
};

// Vendor requests the default firmware answers: a 256-byte register file.
constexpr UCHAR kFirmwareWriteRegisters = 0x01;  // host to device, data at wValue
constexpr UCHAR kFirmwareReadRegisters = 0x02;   // device to host, from wValue
constexpr UCHAR kFirmwareClassStatus = 0xFE;     // class, device to host: one status byte

}  // namespace kvo::usbhost
