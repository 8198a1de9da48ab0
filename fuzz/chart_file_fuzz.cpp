// Chart files (*.kvc): any text read as a chart gives objects on the chart
// and messages of a bounded length, never a crash or a walk without end.

#include "chartlib/object_file.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = kvo::fuzz::ScratchFile("input.kvc", data, size);
    kvo::chartlib::ChartFile chart;
    std::vector<std::string> messages;
    if (!kvo::chartlib::ReadChartFile(path, 1, &chart, &messages)) return 0;
    KVO_FUZZ_CHECK(messages.size() <= 51);
    for (const std::string& m : messages) KVO_FUZZ_CHECK(m.size() < 400);
    KVO_FUZZ_CHECK(chart.portOf.size() == chart.objects.size());
    KVO_FUZZ_CHECK(chart.complexOf.size() == chart.objects.size());
    for (size_t i = 0; i < chart.objects.size(); ++i) {
        KVO_FUZZ_CHECK(chart.portOf[i] >= -1 && chart.portOf[i] < int(chart.objects.size()));
        KVO_FUZZ_CHECK(chart.complexOf[i] >= -1 && chart.complexOf[i] < int(chart.objects.size()));
        (void)chart.objects[i].Name();
    }
    return 0;
}
