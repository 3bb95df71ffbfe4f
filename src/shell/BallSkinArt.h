#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace df {

/// The game's ball skins, ball effects and level colour schemes, all made in code.
namespace BallSkinArt {

/// Registers the skins and effects with the ball material manager and the colour scheme
/// materials with the render library.
void Register();

/// The skin names in id order (27).
const std::vector<std::string>& SkinNames();

/// A picture of skin `id` on a ball of `color` (the shop's cell, the rewards), size x size.
TexturePtr SkinPicture(int id, Color light, Color shadow, int size);

}  // namespace BallSkinArt

}  // namespace df
