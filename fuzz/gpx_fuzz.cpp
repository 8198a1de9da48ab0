// The small XML reader and the GPX import: the tree walk and the streaming
// walk must give the same waypoints, and the texts they meet unescape
// without harm.

#include "fuzz/fuzz_support.h"
#include "kvo/routes/gpx_file.h"
#include "kvo/routes/waypoint.h"
#include "kvo/routes/xml_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kvo::fuzz::Quiet();
    const std::string text = kvo::fuzz::Text(data, size);
    CXmlDocument tree;
    size_t walked = 0;
    if (tree.Parse(text, "fuzz.gpx") && tree.GetRoot()) {
        tree.WalkGpxWaypoints(tree.GetRoot(), 0);
        walked = tree.TakeWaypoints().size();
    }
    const std::string path = kvo::fuzz::ScratchFile("input.gpx", data, size);
    std::vector<std::unique_ptr<CWaypoint>> streamed;
    const kvo::routes::GpxImportResult result = kvo::routes::ImportGpxFile(path, streamed);
    if (result.loaded) KVO_FUZZ_CHECK(streamed.size() == walked);
    (void)CWaypoint::XmlUnescape(text);
    (void)CWaypoint::ParseGpxTime(text.substr(0, 64));
    return 0;
}
