#pragma once

#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace df {

/// A sprite (or a plain colour) drawn over the element's rect: stretched, nine-sliced, or
/// partly filled (progress bars, radial timers).
class Image : public Graphic {
public:
    enum class Type { Simple = 0, Sliced = 1, Filled = 2 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };
    /// fillOrigin values per method.
    enum class OriginHorizontal { Left = 0, Right = 1 };
    enum class OriginVertical { Bottom = 0, Top = 1 };
    enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

    /// Written "imageType" in templates, where "type" names the component.
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    /// 0..1 of the rect shown in Filled mode.
    float fillAmount = 1.0f;
    /// Where the fill starts: OriginHorizontal, OriginVertical or Origin360 as an int.
    int fillOrigin = 0;
    /// Radial fills sweep clockwise from the origin (else counter-clockwise).
    bool fillClockwise = true;
    /// Simple mode: fits the sprite inside the rect without stretching it.
    bool preserveAspect = false;
    /// A sprite registered with the UI system (templates name sprites; code may SetSprite).
    std::string spriteName;

    void Awake() override;
    void SetSprite(Sprite s) { _sprite = std::move(s); }
    const Sprite& GetSprite() const { return _sprite; }

    void Populate(const UiDrawContext& ctx) override;

private:
    void PopulateSliced(const UiDrawContext& ctx, Color c, const Rect& uv) const;
    void PopulateFilled(const UiDrawContext& ctx, Color c, const Rect& uv) const;
    void PopulateRadial(const UiDrawContext& ctx, Color c, const Rect& uv) const;

    Sprite _sprite;
};

}  // namespace df
