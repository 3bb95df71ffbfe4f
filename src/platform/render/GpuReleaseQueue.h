#pragma once

#include <cstdint>
#include <vector>

namespace df {

/// GPU objects whose CPU owner (Mesh, Texture) died; the GL backend frees them at the start of
/// its next frame, when its context is current. Owners may die at any time, even with no context.
class GpuReleaseQueue {
public:
    enum class Kind { Texture, Mesh };
    struct Item {
        Kind kind;
        uint32_t handle;
    };
    static void Push(Kind kind, uint32_t handle);
    /// Takes every queued item.
    static std::vector<Item> Take();
};

}  // namespace df
