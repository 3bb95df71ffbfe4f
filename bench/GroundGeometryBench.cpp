// Costs of one ground cut: the raw clipper difference, the whole cut step and re-triangulation.
#include <benchmark/benchmark.h>

#include <clipper.hpp>
#include <cmath>

#include "ground/Convert.h"
#include "ground/GroundGeometry.h"
#include "ground/Triangulator.h"
#include "platform/core/Math.h"

namespace df {
namespace {

using ClipperLib::Path;
using ClipperLib::Paths;

constexpr ClipperLib::cInt kRadius = 60;  // the player's default cutter, integer units

// A strip of the default ground: 10 world units wide, 1.14 high.
Path Strip() { return {{0, 0}, {1000, 0}, {1000, 114}, {0, 114}}; }

// The largest piece left after many small notches along both edges of a strip.
Path ManyTimesCutPiece() {
    Path piece = Strip();
    for (int k = 0; k < 40; ++k) {
        const ClipperLib::cInt x = 10 + 25 * k;
        const ClipperLib::cInt y = k % 2 == 0 ? -20 : 134;
        const Path cutter = GroundGeometry::GetCutterTouchPath({x + 8, y}, {x, y}, 30);
        Paths parts = GroundGeometry::CutPath(piece, {cutter});
        if (parts.empty()) break;
        size_t biggest = 0;
        for (size_t i = 1; i < parts.size(); ++i) {
            if (std::fabs(ClipperLib::Area(parts[i])) > std::fabs(ClipperLib::Area(parts[biggest]))) biggest = i;
        }
        piece = parts[biggest];
    }
    return piece;
}

Paths RawDifference(const Path& subject, const Path& cutter) {
    ClipperLib::Clipper clipper;
    clipper.AddPath(subject, ClipperLib::ptSubject, true);
    clipper.AddPath(cutter, ClipperLib::ptClip, true);
    Paths solution;
    clipper.Execute(ClipperLib::ctDifference, solution, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
    return solution;
}

void BM_ClipperDifferenceStrip(benchmark::State& state) {
    const Path strip = Strip();
    const Path cutter = GroundGeometry::GetCutterTouchPath({560, 57}, {440, 57}, kRadius);
    for (auto _ : state) benchmark::DoNotOptimize(RawDifference(strip, cutter));
}
BENCHMARK(BM_ClipperDifferenceStrip);

void BM_ClipperDifferenceManyTimesCut(benchmark::State& state) {
    const Path piece = ManyTimesCutPiece();
    const Path cutter = GroundGeometry::GetCutterTouchPath({560, 57}, {440, 57}, kRadius);
    state.counters["points"] = double(piece.size());
    for (auto _ : state) benchmark::DoNotOptimize(RawDifference(piece, cutter));
}
BENCHMARK(BM_ClipperDifferenceManyTimesCut);

void BM_CutPathManyTimesCut(benchmark::State& state) {
    const Path piece = ManyTimesCutPiece();
    const Path cutter = GroundGeometry::GetCutterTouchPath({560, 57}, {440, 57}, kRadius);
    for (auto _ : state) benchmark::DoNotOptimize(GroundGeometry::CutPath(piece, {cutter}));
}
BENCHMARK(BM_CutPathManyTimesCut);

void BM_TriangulateOutline(benchmark::State& state) {
    // A wavy strip outline with as many points as a heavily cut piece: half along a rippled top,
    // half along a rippled bottom, so about half the vertices are reflex.
    const int n = static_cast<int>(state.range(0));
    std::vector<Vec2> outline;
    const int half = n / 2;
    for (int i = 0; i < half; ++i) {
        const float x = 10.0f * float(i) / float(half - 1);
        outline.push_back({x, -0.3f * std::sin(x * 7.0f)});
    }
    for (int i = half - 1; i >= 0; --i) {
        const float x = 10.0f * float(i) / float(half - 1);
        outline.push_back({x, 1.14f + 0.3f * std::sin(x * 5.0f)});
    }
    for (auto _ : state) benchmark::DoNotOptimize(Triangulator::Triangulate(outline));
}
BENCHMARK(BM_TriangulateOutline)->Arg(50)->Arg(200)->Arg(800);

}  // namespace
}  // namespace df

