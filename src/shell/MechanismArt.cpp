#include "shell/MechanismArt.h"

#include "platform/render/RenderLibrary.h"
#include "shell/ContentMaterials.h"

namespace df {

void MechanismArt::Register() {
    // The pulsing ring around something the player may tap: the game's main action colour.
    // Undiggable rock in the levels of the mechanisms: blue-grey stone, never brown.
    RenderLibrary::RegisterMaterial("Stone", ToonMaterial(Color::Hex(0xa9b3bf), Color::Hex(0x6f7a8a), 0.5f, 0.25f, true));
    RenderLibrary::RegisterMaterial("Tap Hint", FlatMaterial(Color::Hex(0x2ec4b6, 0.85f), BlendMode::Alpha));
}

}  // namespace df
