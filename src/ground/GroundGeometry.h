#pragma once

#include <clipper.hpp>

#include "platform/core/Math.h"

namespace df {

/// The integer-unit geometry of digging: the cutter shape, the boolean cut of one piece, gravel
/// bands and the initial strips. Pure functions; the controller applies the results to pieces.
class GroundGeometry {
public:
    /// Half width of every gravel band, in world units: bands span x from -10 to 10.
    static constexpr float kGravelHalfWidth = 10.0f;
    /// Strip height as a multiple of the cut radius; less than the cutter's diameter, so a player
    /// cut always goes right through a strip.
    static constexpr float kStripHeightFactor = 1.9f;

    /// The capsule swept by a cutter of `radius` from `fromPoint` to `toPoint` (integer units):
    /// two half circles of trunc(radius * 0.03 + 8) points each, counter-clockwise, the first
    /// around `fromPoint`. A coinciding pair gives a disc; a radius giving no points gives an
    /// empty path.
    static ClipperLib::Path GetCutterTouchPath(ClipperLib::IntPoint toPoint, ClipperLib::IntPoint fromPoint,
                                               ClipperLib::cInt radius);

    /// What is left of `subject` once `clipPaths` are taken away (even-odd for both, then
    /// simplified with positive fill, so no path touches itself). Empty when nothing is left;
    /// several paths when the piece splits; a hole path (clockwise) when a clip lies wholly
    /// inside.
    static ClipperLib::Paths CutPath(const ClipperLib::Path& subject, const ClipperLib::Paths& clipPaths);

    /// The same sand as `parts` in outlines only: a piece a cut left with a hole in it is cut
    /// open by a horizontal line through the middle of the hole (again while holes are left), so
    /// that every piece is one counter-clockwise outline a collider and a face can be made of.
    /// Pieces without a hole come back as they were, in their order; the halves of a split
    /// piece take its place (the lower first) and any further parts go to the end.
    static ClipperLib::Paths SplitAtHoles(ClipperLib::Paths parts);

    /// Where along a sweep from `from` to `to` (world units) a circle first touches `outline`
    /// (integer units), as a fraction of the way: 0 when it starts inside it or within
    /// `startReach` of an edge, else the first point within `sweepReach` of an edge; negative
    /// when it never does.
    static float SweepContact(const ClipperLib::Path& outline, Vec2 from, Vec2 to, float startReach, float sweepReach);

    /// The part of a cutter outside every gravel band: what a cut that respects gravel removes.
    static ClipperLib::Paths RemoveGravelFromPath(const ClipperLib::Path& path, const ClipperLib::Paths& gravels);

    /// The rectangle of a gravel band between two world heights, integer units, x from -10 to 10.
    static ClipperLib::Path GravelRect(float startY, float endY);

    /// The pieces of a fresh ground: horizontal strips 1.9 * cutRadius high, counter-clockwise
    /// rectangles listed from the bottom of the area (centred on `position`, `size` in world
    /// units) up; the topmost strip takes what is left.
    static ClipperLib::Paths StripPaths(Vec2 position, Vec2 size, float cutRadius);
};

}  // namespace df
