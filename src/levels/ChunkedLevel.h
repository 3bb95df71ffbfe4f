#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "levels/Chunk.h"
#include "levels/Level.h"
#include "platform/core/Random.h"

namespace df {

class Template;

/// A level assembled at run time from chunk templates, by seed and target length: a weighted
/// draw of chunks stacked upward from y -7, mirrored at random, each one joined to the one below
/// through a shared open lane, with no level mixing teleports, holes and liquid balls, and at
/// most MaximumBallsOnLevel balls. The template it is copied from holds the bottom: the funnel,
/// the truck's place and the walls.
class ChunkedLevel : public Level {
public:
    std::vector<std::shared_ptr<const Template>> chunkTemplates;
    static constexpr int MaximumBallsOnLevel = 100;
    /// Height the first chunk's bottom edge sits at.
    static constexpr float kStackBottom = -7.0f;
    /// Draws for one place before the last one drawn is taken anyway.
    static constexpr int kMaxDraws = 301;
    /// Balls of the start pocket over the stack.
    static constexpr int kStartBalls = 10;

    /// One chunk as the assembly sees it: the template's Chunk fields (flip state included) and
    /// where its copy was put.
    struct Placed {
        size_t chunk = 0;
        bool flipped = false;
        float y = 0.0f;
    };

    /// The draw, mirroring and fit rule over a list of chunk descriptions (one per template,
    /// their mirroring kept on them between draws, as on the templates). Deterministic for a
    /// seed and list: the generator is our own and every draw goes through it.
    class Stacker {
    public:
        Stacker(std::vector<Chunk*> chunks, int seed);

        Chunk& GetRandomChunk(size_t& index);
        bool IsChunkFits(const Chunk& newChunk) const;
        /// Stacks chunks from kStackBottom until the top reaches targetLength; empty when there
        /// is nothing to draw from.
        std::vector<Placed> Stack(int targetLength);

        Random& GetRandom() { return _random; }
        float Top() const { return _y; }
        int BallsSpawned() const { return _ballsSpawned; }
        const Chunk::Connection& LastChunkEnter() const { return _lastChunkEnter; }
        /// Chunks placed although no draw fitted.
        int Misfits() const { return _misfits; }

    private:
        std::vector<Chunk*> _chunks;
        Random _random;
        Chunk::Connection _lastChunkEnter;
        bool _anyHolesSpawned = false;
        bool _anyTeleportsSpawned = false;
        bool _anyLiquidSpawned = false;
        int _ballsSpawned = kStartBalls;
        float _y = kStackBottom;
        int _misfits = 0;
    };

    /// The ball limit: while more than MaximumBallsOnLevel balls are placed, `pick(n)` chooses
    /// one of the n removable pockets left (each holding pocketBalls[i]); returns the pockets
    /// removed, in order, and leaves `ballsSpawned` at what remains.
    static std::vector<size_t> ChooseRemovals(const std::vector<int>& pocketBalls, int& ballsSpawned,
                                              const std::function<size_t(size_t)>& pick);

    /// Reads the Chunk fields of a chunk template; false (with a reason) when it has none or
    /// they cannot be used.
    static bool ReadChunk(const Template& t, Chunk& out, std::string& error);
    /// Balls a template holds, inactive ones included.
    static int CountTemplateBalls(const Template& t);

    void Awake() override;
    static void Describe(FieldList<ChunkedLevel>& f);
    bool LoadComplete() const { return _loadComplete; }

    const std::vector<Placed>& Stacked() const { return _stacked; }
    /// The placed chunk objects, bottom first.
    const std::vector<Handle<Chunk>>& ChunkObjects() const { return _chunkObjects; }
    int BallsSpawned() const { return _ballsSpawned; }

private:
    bool Assemble();
    void LimitBalls(Random& random);
    void FitFrame(float top);
    void WakeFrame();

    bool _loadComplete = false;
    int _ballsSpawned = 0;
    std::vector<Placed> _stacked;
    std::vector<Handle<Chunk>> _chunkObjects;
};

}  // namespace df
