/*
 * Lists a chunk's fields for serialization and keeps its mirroring, where the flag and the lanes
 * of both edges change together.
 */
#include "levels/Chunk.h"

namespace df {

static const ComponentRegistration<Chunk> kChunk("Chunk", &Chunk::Describe);

void Chunk::Connection::Describe(FieldList<Connection>& f) {
    f("Left", &Connection::Left)("Middle", &Connection::Middle)("Right", &Connection::Right);
}

void Chunk::Describe(FieldList<Chunk>& f) {
    f("height", &Chunk::height)("weight", &Chunk::weight)("hasHoles", &Chunk::hasHoles)(
        "hasTeleports", &Chunk::hasTeleports)("hasLiquidBalls", &Chunk::hasLiquidBalls)("Enter", &Chunk::Enter)(
        "Exit", &Chunk::Exit)("allowFlipY", &Chunk::allowFlipY)("allowBallRemoval", &Chunk::allowBallRemoval)(
        "isFlipped", &Chunk::isFlipped)("ballsCount", &Chunk::ballsCount);
}

void Chunk::SetFipped() {
    isFlipped = !isFlipped;
    Enter.Flip();
    Exit.Flip();
}

// Mirroring is its own inverse, so one more toggle brings the lanes back; a chunk that is not
// mirrored stays untouched.
void Chunk::ResetFlipped() {
    if (isFlipped) SetFipped();
}

}  // namespace df
