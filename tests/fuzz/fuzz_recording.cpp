// A recording given to --replay: read, and every frame time asked for as a replay asks.
#include "FuzzSupport.h"
#include "platform/input/InputRecording.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace df;
    fuzz::SetUp();
    std::string error;
    std::optional<InputRecording> r = InputRecording::FromText(fuzz::Text(data, size), "fuzz.json", error);
    if (!r) return 0;
    double seconds = 0;
    for (int64_t frame = 1; frame <= static_cast<int64_t>(r->frameTimes.size()) + 2; ++frame) seconds += r->FrameTime(frame);
    (void)seconds;
    (void)r->LastFrame();
    return 0;
}
