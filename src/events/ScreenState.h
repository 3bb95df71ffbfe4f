#pragma once

namespace df {

/// Whether a screen (a menu, the result panel) covers the level. Level devices keep their idle
/// motion still behind one; the scene's screen manager registers itself as this service.
class ScreenState {
public:
    virtual ~ScreenState() = default;
    virtual bool IsScreenOpen() const = 0;
};

}  // namespace df
