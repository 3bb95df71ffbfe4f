#include "shell/ChunkArt.h"

#include "platform/render/RenderLibrary.h"
#include "shell/ContentMaterials.h"

namespace df {

void ChunkArt::Register() {
    // Undiggable stone: blue-grey, never brown, so it never reads as sand or dug channel.
    RenderLibrary::RegisterMaterial("Rock", ToonMaterial(Color::Hex(0xa9b3bf), Color::Hex(0x6f7a8a)));
}

}  // namespace df
