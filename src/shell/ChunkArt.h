#pragma once

namespace df {

/// Materials of the generated levels' chunks (stone pegs and columns).
struct ChunkArt {
    static void Register();
};

}  // namespace df
