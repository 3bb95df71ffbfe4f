#include "platform/render/GpuReleaseQueue.h"

#include <mutex>

namespace df {

namespace {
std::mutex& QueueMutex() {
    static std::mutex m;
    return m;
}
std::vector<GpuReleaseQueue::Item>& Items() {
    static std::vector<GpuReleaseQueue::Item> items;
    return items;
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
