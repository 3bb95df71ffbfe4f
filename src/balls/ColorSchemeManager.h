#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace df {

class Material;

/// Recolours the level's shared materials (sand, walls, the back plate): one scheme every few
/// levels, a golden one for bonus levels, and a neon one with glow while a ball wears the neon
/// effect. Since the materials are shared, one change recolours the whole level.
class ColorSchemeManager : public Component {
public:
    struct MaterialInScheme {
        std::shared_ptr<Material> MaterialToChange;
        std::vector<std::shared_ptr<Material>> Schemes;
        std::vector<std::shared_ptr<Material>> DebugSchemes;
        std::shared_ptr<Material> BonusScheme;
        std::shared_ptr<Material> NeoneScheme;
    };
    /// The same, by material name, as a scene file gives it.
    struct MaterialInSchemeNames {
        std::string MaterialToChange;
        std::vector<std::string> Schemes;
        std::vector<std::string> DebugSchemes;
        std::string BonusScheme;
        std::string NeoneScheme;
        static void Describe(FieldList<MaterialInSchemeNames>& f);
    };

    std::vector<MaterialInScheme> Materials;
    std::vector<MaterialInSchemeNames> MaterialNames;
    /// The sky under the neon scheme: night, so the glow reads.
    Color NeoneSkyBottom = Color::Hex(0x2a1f5c);
    Color NeoneSkyTop = Color::Hex(0x0d0b24);
    float NeoneBloomThreshold = 0.65f;

    void Awake() override;
    /// The shared materials go back to the first scheme: other scenes use them too.
    void OnDestroy() override;
    static void Describe(FieldList<ColorSchemeManager>& f);

    int SchemesCount() const;
    int CurrentSchemeNum() const { return currentSchemeNum; }
    /// Wraps the number into the schemes there are; the neon scheme while it is forced.
    void ChangeColorScheme(int scheme);
    void ChangeColorSchemeToBonus();
    /// Debug stepping: the ordinary schemes, then neon, then the debug schemes; wraps both ways.
    void ChangeColorSchemeDebug(int& scheme);
    bool ForceNeoneScheme() const { return forceNeoneScheme; }
    void SetForceNeoneScheme(bool value);
    bool NeoneEffectOn() const;
    /// Try-on for this run only (a launch flag): every level shows ordinary scheme n, the bonus
    /// scheme for n = SchemesCount(), neon for SchemesCount() + 1. nullopt: as the levels choose.
    static void SetPreviewScheme(std::optional<int> scheme);

private:
    void ApplyNeone();
    void SetNeoneEffect(bool on);
    static void Take(Material& target, const std::shared_ptr<Material>& scheme);

    bool forceNeoneScheme = false;
    int currentSchemeNum = 0;
    // The sky the camera had before the neon night fell over it.
    bool _skySaved = false;
    Color _skyBottom;
    Color _skyTop;
};

}  // namespace df
