// INF files: any bytes decode to valid text or are refused as binary, any
// text parses into sections, and every field read back through the writer's
// quoting reads as itself.

#include "fuzz/fuzz_support.h"
#include "platform/driverstore/inf_file.h"
#include "platform/driverstore/inf_text.h"

using kvo::driverstore::InfFile;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto text = kvo::driverstore::DecodeInfText(
        std::string_view(reinterpret_cast<const char*>(data), size));
    if (!text) return 0;
    const InfFile inf = InfFile::Parse(*text);
    (void)inf.IsWindows4Style();
    (void)inf.DriverVersion();
    int checked = 0;
    for (const std::string& name : inf.SectionNames()) {
        const auto* lines = inf.Section(name);
        KVO_FUZZ_CHECK(lines != nullptr);
        for (const auto& line : *lines) {
            for (const std::string& field : line.fields) {
                if (++checked > 64) return 0;
                const InfFile back =
                    InfFile::Parse("[s]\nk = " + kvo::driverstore::QuoteInfField(field) + "\n");
                const auto read = back.Value("s", "k");
                KVO_FUZZ_CHECK(field.empty() ? !read || read->empty() : read && *read == field);
            }
        }
    }
    return 0;
}
