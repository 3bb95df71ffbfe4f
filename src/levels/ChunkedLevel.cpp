#include "levels/ChunkedLevel.h"

#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"

namespace df {

static const ComponentRegistration<ChunkedLevel> kChunkedLevel("ChunkedLevel");

void ChunkedLevel::Awake() {
    _loadComplete = false;
    GetScene().RegisterService<Level>(*this);
    if (!Assemble()) return;
    SetUpLevel();
    _loadComplete = true;
}

bool ChunkedLevel::Assemble() {
    // Chunk stacking comes with the chunk library; until it exists no generated level can be
    // built, and the loader falls back to a hand-made level.
    return false;
}

}  // namespace df
