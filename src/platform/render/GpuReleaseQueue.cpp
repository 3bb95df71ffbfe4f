#include "platform/render/GpuReleaseQueue.h"

#include <mutex>

namespace df {

namespace {
// Never destroyed: textures held by other statics (built-in sprites, icon atlases) are released
// while the process exits, in whatever order the statics go.
std::mutex& QueueMutex() {
    static auto* m = new std::mutex;
    return *m;
}
std::vector<GpuReleaseQueue::Item>& Items() {
    static auto* items = new std::vector<GpuReleaseQueue::Item>;
    return *items;
}
}  // namespace

void GpuReleaseQueue::Push(Kind kind, uint32_t handle) {
    if (handle == 0) return;
    std::lock_guard lock(QueueMutex());
    Items().push_back({kind, handle});
}

std::vector<GpuReleaseQueue::Item> GpuReleaseQueue::Take() {
    std::lock_guard lock(QueueMutex());
    std::vector<Item> out;
    out.swap(Items());
    return out;
}

}  // namespace df
