#pragma once
// What each build says about itself, in place of a version resource:
// exported as DriverVersionBlock beside DriverEntry.

extern "C" {

struct UsbReaderVersionBlock {
    const char* internalName;
    const char* originalFileName;
    const char* companyName;
    const char* fileDescription;
    const char* productName;
    const char* fileVersion;
    const char* comments;  // empty in the 64-bit builds
};
}
