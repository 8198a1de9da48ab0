#include "drivers/usbreader/version_block.h"

#include "drivers/usbreader/build_variants.h"

namespace {

// Texts per build, in the order of the variant table.
constexpr const char* kFileNames[] = {"orvanevka2.sys", "orvanetrx.sys", "ovtrxx64.sys",
                                      "ovvkax64.sys"};
constexpr const char* kDescriptions[] = {"Orvane USB VKA2 driver", "Orvane USB TRX driver",
                                         "Orvane USB TRX driver", "Orvane USB VKA2 driver"};
constexpr const char* kThirtyTwoBitComment = "Tested under Windows 98-2000-ME-XP";

}  // namespace

extern "C" __attribute__((visibility("default"))) const UsbReaderVersionBlock DriverVersionBlock = {
    kFileNames[USBREADER_VARIANT],
    kFileNames[USBREADER_VARIANT],
    "Orvane",
    kDescriptions[USBREADER_VARIANT],
    kDescriptions[USBREADER_VARIANT],
    usbreader::kVariant.fileVersion,
    usbreader::kVariant.x86 ? kThirtyTwoBitComment : "",
};
