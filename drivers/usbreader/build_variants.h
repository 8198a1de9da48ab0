#pragma once
// The four builds of the one driver source. A build picks its row with
// USBREADER_VARIANT; the processor differences are switches on `x86`.

#include "platform/usbhost/kernel.h"

namespace usbreader {

struct BuildVariant {
    const char* deliverable;
    bool x86;
    const char* model;
    PCWSTR baseName;
    GUID interfaceGuid;
    USHORT identification[3];  // the reply of I/O control 0x222074
    const char* fileVersion;
};

// {FD2C0DFF-B2BA-4EA9-ABC4-023CB8A422B3}
constexpr GUID GUID_VKA2_PNP_NOTIFY = {
    0xFD2C0DFF, 0xB2BA, 0x4EA9, {0xAB, 0xC4, 0x02, 0x3C, 0xB8, 0xA4, 0x22, 0xB3}};
// {2DD744EF-469A-400E-853C-1A399507528D}
constexpr GUID GUID_TRX_PNP_NOTIFY = {
    0x2DD744EF, 0x469A, 0x400E, {0x85, 0x3C, 0x1A, 0x39, 0x95, 0x07, 0x52, 0x8D}};

inline constexpr BuildVariant kBuildVariants[] = {
    {"orvanevka2", true, "VKA2", u"ORVANE_VKA2", GUID_VKA2_PNP_NOTIFY, {1, 1, 6}, "1.1.0.6"},
    {"orvanetrx", true, "TRX", u"ORVANE_TRX", GUID_TRX_PNP_NOTIFY, {1, 0, 1}, "1.0.0.1"},
    {"ovtrxx64", false, "TRX", u"ORVANE_TRX", GUID_TRX_PNP_NOTIFY, {1, 0, 1}, "6.0.0.1002"},
    {"ovvkax64", false, "VKA2", u"ORVANE_VKA2", GUID_VKA2_PNP_NOTIFY, {1, 1, 6}, "6.0.0.1107"},
};

#ifndef USBREADER_VARIANT
#error "USBREADER_VARIANT selects the build: 0 orvanevka2, 1 orvanetrx, 2 ovtrxx64, 3 ovvkax64"
#endif
inline constexpr const BuildVariant& kVariant = kBuildVariants[USBREADER_VARIANT];

}  // namespace usbreader
