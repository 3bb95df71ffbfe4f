#pragma once

#include <string>

namespace df {

/// Draws every ball skin (large, at phone size and waiting grey) into one PNG and quits: the
/// contact sheet of the collection. Returns the process status.
int RenderBallSheet(const std::string& file, int width, int height);

}  // namespace df
