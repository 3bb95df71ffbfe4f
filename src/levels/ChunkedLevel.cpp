/*
 * Builds a level from chunk templates when it wakes. Assemble reads each template into a plain
 * Chunk description, the Stacker draws from those descriptions by seed, and the chosen templates
 * are copied into the scene from the bottom up. Pockets are then removed if there are too many
 * balls, and the frame is stretched to the stack. Only after that are the frame's objects woken
 * and the common level set-up run, because the set-up measures and counts what is there. The
 * definition must be a ChunkedLevelDefinition, set before waking.
 */
#include "levels/ChunkedLevel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "balls/Ball.h"
#include "devices/containers/HoleWithBalls.h"
#include "ground/GroundController.h"
#include "levels/ILevelDefinition.h"
#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"
#include "platform/scene/Template.h"
#include "platform/scene/Transform.h"

namespace df {

static const ComponentRegistration<ChunkedLevel> kChunkedLevel("ChunkedLevel", &ChunkedLevel::Describe);

namespace {

/// Chunk fields hold plain values; a reference in them is a content error.
class NoReferences final : public ReadContext {
public:
    GameObject* ResolveObject(const Json&, std::string& error) override {
        error = "a chunk's fields refer to no object";
        return nullptr;
    }
    TemplateRef ResolveTemplate(const Json&, std::string& error) override {
        error = "a chunk's fields refer to no template";
        return {};
    }
};

}  // namespace

// ---- the stack ---------------------------------------------------------------------------

ChunkedLevel::Stacker::Stacker(std::vector<Chunk*> chunks, int seed) : _chunks(std::move(chunks)) {
    // A negative seed is sign-extended, so -1 seeds the generator with 2^64 - 1.
    _random.Seed(static_cast<uint64_t>(static_cast<int64_t>(seed)));
    // Below the stack only the middle lane counts as open, so a first chunk fits only if its
    // bottom edge has the middle open.
    _lastChunkEnter = {false, true, false};
    // Mirroring lives on the chunk descriptions; whatever an earlier stack left is undone.
    for (Chunk* c : _chunks) c->ResetFlipped();
}

// Weighted draw: the first chunk whose running weight sum exceeds r is taken. With weights 100, 0
// and 50, r = 99 picks the first and r = 100 the third, as the sums run 100, 100, 150. A negative
// weight counts as 0. The list must not be empty, which Stack checks before drawing.
Chunk& ChunkedLevel::Stacker::GetRandomChunk(size_t& index) {
    int64_t sum = 0;
    for (const Chunk* c : _chunks) sum += std::max(0, c->weight);
    // Weights are ints; their sum is kept in range for the generator's int draw.
    int r = _random.Range(0, static_cast<int>(std::min<int64_t>(sum, std::numeric_limits<int>::max())));
    int64_t running = 0;
    for (size_t i = 0; i < _chunks.size(); ++i) {
        running += std::max(0, _chunks[i]->weight);
        if (running > r) {
            index = i;
            return *_chunks[i];
        }
    }
    // When every weight is 0 or less, the running sum never passes a draw of 0, and the last chunk
    // is taken.
    index = _chunks.size() - 1;
    return *_chunks.back();
}

// While the stack holds just one of holes, teleports and liquid balls, a chunk with either of the
// others is refused and more of the same kind passes. With only holes so far, teleports fail the
// first test and liquid balls the last, but another chunk with holes goes on to the lane test.
bool ChunkedLevel::Stacker::IsChunkFits(const Chunk& newChunk) const {
    bool h = _anyHolesSpawned, t = _anyTeleportsSpawned, q = _anyLiquidSpawned;
    if ((h || q) && newChunk.hasTeleports) return false;
    if (t || q) {
        if (newChunk.hasHoles || ((t || h) && newChunk.hasLiquidBalls)) return false;
    } else if (h && newChunk.hasLiquidBalls) {
        return false;
    }
    // The new chunk goes on top, so its bottom edge has to share a lane with the top edge of the
    // chunk beneath it.
    return newChunk.Exit.Meets(_lastChunkEnter);
}

std::vector<ChunkedLevel::Placed> ChunkedLevel::Stacker::Stack(int targetLength) {
    std::vector<Placed> placed;
    if (_chunks.empty()) return placed;
    // The last chunk may overshoot the target. With a target of 20 and chunks 10 high, they land
    // at -7, 3 and 13 and the top ends at 23. The loop ends because ReadChunk refuses heights that
    // are not above 0.
    while (_y < static_cast<float>(targetLength)) {
        size_t index = 0;
        Chunk* chunk = nullptr;
        bool fits = false;
        for (int draw = 0; draw < kMaxDraws && !fits; ++draw) {
            chunk = &GetRandomChunk(index);
            // The flip toggles whatever state earlier draws left on this description. No random
            // value is used up for a chunk that may not flip, so changing the order of this test
            // changes the level a seed gives.
            if (chunk->allowFlipY && _random.Value() > 0.5f) chunk->SetFipped();
            fits = IsChunkFits(*chunk);
        }
        if (!fits) ++_misfits;
        // The flip state is copied now, since a later draw of the same chunk may toggle it again.
        placed.push_back({index, chunk->isFlipped, _y});
        _lastChunkEnter = chunk->Enter;
        _anyHolesSpawned |= chunk->hasHoles;
        _anyTeleportsSpawned |= chunk->hasTeleports;
        _anyLiquidSpawned |= chunk->hasLiquidBalls;
        _ballsSpawned += std::max(0, chunk->ballsCount);
        _y += chunk->height;
    }
    return placed;
}

// Picks among the indices still left, so the result holds positions in pocketBalls even after
// erasures. With 130 balls, pockets of 20, 15 and 5 and a pick of 0 each time, pockets 0 and 1 go,
// the count falls to 110 and then 95, and the loop stops. If the pockets run out first, the count
// stays above the limit.
std::vector<size_t> ChunkedLevel::ChooseRemovals(const std::vector<int>& pocketBalls, int& ballsSpawned,
                                                 const std::function<size_t(size_t)>& pick) {
    std::vector<size_t> removed;
    if (ballsSpawned <= MaximumBallsOnLevel) return removed;
    std::vector<size_t> left(pocketBalls.size());
    for (size_t i = 0; i < left.size(); ++i) left[i] = i;
    while (!left.empty()) {
        // Clamped so that a pick of n or more still lands on the last pocket left.
        size_t at = std::min(pick(left.size()), left.size() - 1);
        size_t pocket = left[at];
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(at));
        removed.push_back(pocket);
        ballsSpawned -= pocketBalls[pocket];
        if (ballsSpawned <= MaximumBallsOnLevel) break;
    }
    return removed;
}

// ---- reading chunk templates -------------------------------------------------------------

bool ChunkedLevel::ReadChunk(const Template& t, Chunk& out, std::string& error) {
    const Template::ComponentData* data = nullptr;
    for (const auto& c : t.Root().components)
        if (c.type && c.type->name == "Chunk") data = &c;
    if (!data) {
        error = t.Source() + ": the root has no Chunk";
        return false;
    }
    NoReferences refs;
    // One unknown or unreadable field rejects the whole template; by then `out` may be partly
    // filled, so it must not be used after a false return.
    for (auto it = data->fields.begin(); it != data->fields.end(); ++it) {
        const FieldInfo* field = data->type->FindField(it.key());
        std::string e = field ? field->read(&out, it.value(), refs) : "unknown field";
        if (!e.empty()) {
            error = t.Source() + ": Chunk." + it.key() + ": " + e;
            return false;
        }
    }
    // A chunk that adds no height would stack forever.
    if (!(out.height > 0.0f) || !std::isfinite(out.height)) {
        error = t.Source() + ": Chunk.height must be above 0";
        return false;
    }
    // A negative count, which is also the field's default, means the template gives none, so its
    // balls are counted.
    if (out.ballsCount < 0) out.ballsCount = CountTemplateBalls(t);
    return true;
}

int ChunkedLevel::CountTemplateBalls(const Template& t) {
    int n = 0;
    for (const auto& node : t.Nodes())
        for (const auto& c : node.components)
            if (c.type && c.type->name == "Ball") ++n;
    return n;
}

// ---- assembly ----------------------------------------------------------------------------

void ChunkedLevel::Describe(FieldList<ChunkedLevel>& f) {
    f("GroundController", &Level::GroundController)("additionalWidth", &Level::additionalWidth);
}

void ChunkedLevel::Awake() {
    _loadComplete = false;
    GetScene().RegisterService<Level>(*this);
    // On failure the set-up is skipped and LoadComplete stays false.
    if (!Assemble()) return;
    WakeFrame();
    SetUpLevel();
    _loadComplete = true;
}

void ChunkedLevel::WakeFrame() {
    // The ground builds its sand when it wakes, so it is sized to the stack first (as the
    // set-up would size it), then the frame's objects are woken: the set-up looks for the
    // spawners and the finish among awake objects, and the loader's activation reaches the
    // children only after this component.
    Transform& root = GetTransform();
    Transform* start = root.Find("StartPoint");
    Transform* back = root.Find("Back");
    if (df::GroundController* ground = GroundController.Get(); ground && start && back) {
        // Repeats the sizing in SetUpLevel and must stay in step with it. For a stack top of 23
        // and an unscaled root at the origin, FitFrame puts StartPoint at 25 and Back at 9 with an
        // x scale of 32, so the sand runs from -6.95 to 24.9.
        float top = start->Position().y - 0.1f;
        float bottom = back->Position().y - 0.5f * back->LossyScale().x + 0.05f;
        ground->size.y = top - bottom;
        Vec3 p = ground->GetTransform().Position();
        ground->GetTransform().SetPosition({p.x, (top + bottom) * 0.5f, p.z});
    }
    // Loops over a copy of the list, so objects that wake may add or remove children.
    for (Transform* child : std::vector<Transform*>(root.Children())) {
        GameObject& g = child->GetGameObject();
        if (!g.ActiveSelf() || g.ActiveInHierarchy()) continue;
        // The child's own flag is already on, so it is turned off first to make turning it on a
        // real change.
        g.SetActive(false);
        g.SetActive(true);
    }
}

bool ChunkedLevel::Assemble() {
    auto* generated = dynamic_cast<ChunkedLevelDefinition*>(definition.get());
    if (!generated) {
        Log::Error("A generated level needs a generated level's definition");
        return false;
    }
    std::vector<std::unique_ptr<Chunk>> chunks;
    std::vector<const Template*> templates;
    // A skipped template is left out of both lists, which keeps Placed::chunk valid as an index
    // into either. It also shifts the draw, so the same seed can then give another level.
    for (const auto& t : chunkTemplates) {
        if (!t) continue;
        auto chunk = std::make_unique<Chunk>();
        std::string error;
        if (!ReadChunk(*t, *chunk, error)) {
            Log::Error("Unusable chunk: " + error);
            continue;
        }
        chunks.push_back(std::move(chunk));
        templates.push_back(t.get());
    }
    // The Stacker gets bare pointers; `chunks` owns the descriptions and has to outlive it.
    std::vector<Chunk*> views;
    for (auto& c : chunks) views.push_back(c.get());
    Stacker stacker(views, generated->Seed);
    _stacked = stacker.Stack(generated->TargetLength);
    // Empty when no template was usable or the target length is not above -7.
    if (_stacked.empty()) return false;

    Scene& scene = GetScene();
    for (const Placed& p : _stacked) {
        GameObject* copy = scene.Instantiate(*templates[p.chunk], Vec3{0, p.y, 0}, Quat::Identity(), &GetTransform());
        if (!copy) {
            Log::Error("Chunk " + templates[p.chunk]->Source() + " could not be copied");
            return false;
        }
        if (p.flipped) copy->GetTransform().SetLocalScale({-1, 1, 1});
        Chunk* placed = copy->GetComponent<Chunk>();
        if (placed) {
            // The copy carries the mirroring it was placed with, lanes included.
            const Chunk& drawn = *chunks[p.chunk];
            // Reset first, then flip if needed, so the lanes match the placement whatever state
            // the copy came with.
            placed->ResetFlipped();
            if (p.flipped) placed->SetFipped();
            placed->ballsCount = drawn.ballsCount;
        }
        _chunkObjects.emplace_back(placed);
    }
    _ballsSpawned = stacker.BallsSpawned();
    // Removal goes on drawing from the stack's generator, so it too follows from the seed. It
    // reads _ballsSpawned, which therefore has to be set first.
    LimitBalls(stacker.GetRandom());
    FitFrame(stacker.Top());
    return true;
}

void ChunkedLevel::LimitBalls(Random& random) {
    if (_ballsSpawned <= MaximumBallsOnLevel) return;
    std::vector<HoleWithBalls*> pockets;
    std::vector<int> held;
    for (HoleWithBalls* pocket : GetGameObject().GetComponentsInChildren<HoleWithBalls>()) {
        Chunk* owner = pocket->GetGameObject().GetComponentInParent<Chunk>();
        // Pockets outside any chunk, or in a chunk that forbids removal, are kept whatever the
        // ball count.
        if (!owner || !owner->allowBallRemoval) continue;
        pockets.push_back(pocket);
        // Inactive balls are included, as they are in CountTemplateBalls, so the subtraction
        // matches what was added.
        held.push_back(static_cast<int>(pocket->GetGameObject().GetComponentsInChildren<Ball>(true).size()));
    }
    auto removed = ChooseRemovals(held, _ballsSpawned, [&random](size_t n) {
        return static_cast<size_t>(random.Range(0, static_cast<int>(n)));
    });
    for (size_t i : removed) {
        GameObject& g = pockets[i]->GetGameObject();
        g.SetActive(false);  // gone from the count and the physics at once, freed at the frame's end
        GameObject::Destroy(&g);
    }
}

void ChunkedLevel::FitFrame(float top) {
    Transform& root = GetTransform();
    Transform* start = root.Find("StartPoint");
    if (start) start->SetPosition({0, top + 2.0f, 0});
    // The rest of the frame follows the stack: the back plate and the walls run from the
    // bottom of the sand to its top, and the start pocket sits over an open lane of the top chunk.
    float bottom = kStackBottom;
    float sandTop = top + 2.0f;
    if (Transform* back = root.Find("Back")) {
        Vec3 p = back->Position();
        Vec3 s = back->LocalScale();
        back->SetPosition({p.x, (bottom + sandTop) * 0.5f, p.z});
        // Back's height lies along its x scale, while the walls below use y.
        back->SetLocalScale({sandTop - bottom, s.y, s.z});
    }
    for (const char* side : {"Wall Left", "Wall Right"})
        if (Transform* wall = root.Find(side)) {
            Vec3 p = wall->Position();
            Vec3 s = wall->LocalScale();
            float low = bottom - 0.6f;
            wall->SetPosition({p.x, (low + sandTop) * 0.5f, p.z});
            wall->SetLocalScale({s.x, sandTop - low, s.z});
        }
    if (Transform* pocket = root.Find("Start Balls")) {
        const Chunk* topChunk = _chunkObjects.empty() ? nullptr : _chunkObjects.back().Get();
        float x = 0.0f;
        // The lanes read here already include the mirroring. An open middle gives x = 0; otherwise
        // an open left lane gives -3, and anything else 3.
        if (topChunk && !topChunk->Enter.Middle) x = topChunk->Enter.Left ? -Chunk::kLaneX : Chunk::kLaneX;
        Vec3 p = pocket->LocalPosition();
        pocket->SetPosition({x, top + p.y, p.z});
    }
}

}  // namespace df
