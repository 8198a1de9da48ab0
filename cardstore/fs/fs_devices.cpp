// The device table, the current device and the change of device.

#include "cardstore/cardstore.h"
#include "cardstore/core/core.h"
#include "cardstore/core/files.h"

using namespace cardstore;

extern "C" {

// The table is kept by pointer, not copied, so it must outlive its use. A null entry ends it.
// Setting it selects no device; FS_Init does that.
FsResult FS_SetDeviceTable(DeviceDescr** table) {
    if (!table) return Fail(CS_E_NO_TABLE);
    State().table = table;
    return Ok();
}

int16_t FS_GetDevicesNum(void) {
    DeviceDescr** table = State().table;
    int16_t n = 0;
    if (table)
        while (table[n]) ++n;
    return n;
}

FsResult DoCd(const char* path) {
    DeviceDescr* d = NameToDevice(path);
    // NameToDevice has already recorded this error, so the code is returned as it is.
    if (!d) return CS_E_NO_DEVICE;
    FsResult r = d->init ? d->init(d) : FS_OK;
    if (r == FS_OK) r = Mount(d);
    // An unformatted device is still selected, so that it can be formatted.
    if (r == FS_OK || r == CS_E_NO_VOLUME) State().current = d;
    return Result(r);
}

// Resets the whole state before looking at the table. Open files are dropped without being closed,
// so a file still being written is not committed.
FsResult FS_Init(const char* path) {
    CoreState& s = State();
    for (int i = 0; i < kHandles; ++i) s.files[i].device = nullptr;
    s.writers = 0;
    s.writerHandle = -1;
    s.writerFailure = FS_OK;
    s.lastError = -1;
    if (!s.table || !s.table[0]) return Fail(CS_E_NO_TABLE);
    // Set before DoCd, so a path that fails there leaves the first device current. Without a path,
    // the same failure ends with no device selected.
    s.current = s.table[0];
    if (path) return DoCd(path);
    DeviceDescr* d = s.current;
    FsResult r = d->init ? d->init(d) : FS_OK;
    if (r == FS_OK) r = Mount(d);
    if (r != FS_OK && r != CS_E_NO_VOLUME) s.current = nullptr;
    return Result(r);
}

DeviceDescr* NameToDevice(const char* path) {
    // Clears any older error first, so after a successful lookup GetErrno does not report a stale
    // one.
    State().lastError = -1;
    DeviceDescr* d = DeviceOfPath(path);
    if (!d) Fail(CS_E_NO_DEVICE);
    return d;
}

int16_t FS_GetDeviceType(void) {
    const DeviceDescr* d = State().current;
    if (!d) return FS_DEVICE_NOT_VALID;
    if (d->unit >= 10 && d->unit <= 14) return FS_DEVICE_OCARD;
    if (d->unit == 0 || d->unit == 1) return FS_DEVICE_DISK;
    if (d->unit == 15 || d->unit == 16) return MM_DEVICE_CARD;
    return FS_DEVICE_NOT_VALID;
}

int16_t FS_GetCurrDeviceLetter(void) {
    const DeviceDescr* d = State().current;
    if (!d) return Fail(CS_E_NO_DEVICE);
    return static_cast<int16_t>(d->unit);
}

}  // extern "C"
