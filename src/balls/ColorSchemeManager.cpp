/*
 * Recolours shared materials in place by copying the whole property set of a scheme's material
 * into them. Awake turns the names from the scene into the Materials list, which the other methods
 * walk. ChangeColorScheme is the main path: forced neon wins, then a preview, then the given
 * number wrapped into range and kept in currentSchemeNum. SetForceNeoneScheme goes back through it
 * with that number. The methods that change the scheme also switch the bloom and the night sky to
 * match.
 */
#include "balls/ColorSchemeManager.h"

#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/RenderLibrary.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"

namespace df {

static const ComponentRegistration<ColorSchemeManager> kSchemes("ColorSchemeManager", &ColorSchemeManager::Describe);

namespace {
// Static, so a preview set once holds for the manager of every later scene until it is cleared.
std::optional<int> s_previewScheme;
}  // namespace

void ColorSchemeManager::SetPreviewScheme(std::optional<int> scheme) { s_previewScheme = scheme; }

void ColorSchemeManager::MaterialInSchemeNames::Describe(FieldList<MaterialInSchemeNames>& f) {
    f("MaterialToChange", &MaterialInSchemeNames::MaterialToChange)("Schemes", &MaterialInSchemeNames::Schemes);
    f("DebugSchemes", &MaterialInSchemeNames::DebugSchemes)("BonusScheme", &MaterialInSchemeNames::BonusScheme);
    f("NeoneScheme", &MaterialInSchemeNames::NeoneScheme);
}

void ColorSchemeManager::Describe(FieldList<ColorSchemeManager>& f) { f("Materials", &ColorSchemeManager::MaterialNames); }

void ColorSchemeManager::Awake() {
    GetScene().RegisterService(*this);
    auto find = [](const std::string& name) -> std::shared_ptr<Material> {
        // An empty name means the scheme is simply not given, while an unknown one is logged. Both
        // yield null, which Take ignores, leaving the material as it was.
        if (name.empty()) return nullptr;
        auto m = RenderLibrary::FindMaterial(name);
        if (!m) Log::Error("Colour scheme material \"" + name + "\" is not known");
        return m;
    };
    for (const MaterialInSchemeNames& names : MaterialNames) {
        MaterialInScheme entry;
        entry.MaterialToChange = find(names.MaterialToChange);
        // Entries without a target are dropped here, so the methods below dereference
        // MaterialToChange without a check.
        if (!entry.MaterialToChange) continue;
        // A scheme that is not found is still stored, as null, so the later ones keep their
        // numbers: with the second of three missing, the third is still scheme 2.
        for (const std::string& s : names.Schemes) entry.Schemes.push_back(find(s));
        for (const std::string& s : names.DebugSchemes) entry.DebugSchemes.push_back(find(s));
        entry.BonusScheme = find(names.BonusScheme);
        entry.NeoneScheme = find(names.NeoneScheme);
        Materials.push_back(std::move(entry));
    }
}

void ColorSchemeManager::OnDestroy() {
    for (MaterialInScheme& m : Materials)
        if (!m.Schemes.empty()) Take(*m.MaterialToChange, m.Schemes[0]);
}

int ColorSchemeManager::SchemesCount() const {
    // The first material's list sets the count for all, so the loops that apply a scheme check
    // each material's own list length.
    return Materials.empty() ? 0 : static_cast<int>(Materials[0].Schemes.size());
}

void ColorSchemeManager::Take(Material& target, const std::shared_ptr<Material>& scheme) {
    if (!scheme || scheme.get() == &target) return;
    // Every property, the main texture with them: the scheme is a whole look.
    target.Properties() = scheme->Properties();
}

void ColorSchemeManager::SetNeoneEffect(bool on) {
    BloomSettings& bloom = GetScene().GetSystem<RenderSettings>().bloom;
    bloom.enabled = on;
    // Low enough that the balls' lit sides glow against the night.
    if (on) bloom.threshold = NeoneBloomThreshold;
    GameObject* camObj = GetScene().FindWithTag("MainCamera");
    Camera* cam = camObj ? camObj->GetComponent<Camera>() : nullptr;
    // The bloom is already switched by now, so without a camera only the sky stays as it is.
    if (!cam) return;
    // The flag makes the swap happen once. Without it, a second switch to neon would save the
    // night colours as the camera's own sky, and switching off could not bring the old one back.
    if (on && !_skySaved) {
        _skySaved = true;
        _skyBottom = cam->backgroundColor;
        _skyTop = cam->backgroundTop;
        cam->backgroundColor = NeoneSkyBottom;
        cam->backgroundTop = NeoneSkyTop;
    } else if (!on && _skySaved) {
        _skySaved = false;
        cam->backgroundColor = _skyBottom;
        cam->backgroundTop = _skyTop;
    }
}

bool ColorSchemeManager::NeoneEffectOn() const { return GetScene().GetSystem<RenderSettings>().bloom.enabled; }

void ColorSchemeManager::ChangeColorScheme(int scheme) {
    if (s_previewScheme && !forceNeoneScheme) {
        int preview = *s_previewScheme;
        // With 5 schemes, preview 5 shows the bonus scheme and 6 neon. Both return before
        // currentSchemeNum is written, so the remembered scheme survives. Other numbers go on to
        // the wrapping below.
        if (preview == SchemesCount()) {
            SetNeoneEffect(false);
            for (MaterialInScheme& m : Materials) Take(*m.MaterialToChange, m.BonusScheme);
            return;
        }
        if (preview == SchemesCount() + 1) {
            ApplyNeone();
            return;
        }
        scheme = preview;
    }
    if (forceNeoneScheme) {
        ApplyNeone();
        return;
    }
    SetNeoneEffect(false);
    int count = SchemesCount();
    // The remainder of a negative number is negative in C++, so the count is added before taking
    // it again: with 5 schemes, -1 becomes 4, and 7 becomes 2. A count of 0 skips this, as it
    // would divide by zero.
    int s = count == 0 ? scheme : ((scheme % count) + count) % count;
    currentSchemeNum = s;
    for (MaterialInScheme& m : Materials)
        if (s >= 0 && s < static_cast<int>(m.Schemes.size())) Take(*m.MaterialToChange, m.Schemes[static_cast<size_t>(s)]);
}

void ColorSchemeManager::ApplyNeone() {
    SetNeoneEffect(true);
    for (MaterialInScheme& m : Materials) Take(*m.MaterialToChange, m.NeoneScheme);
}

void ColorSchemeManager::ChangeColorSchemeToBonus() {
    // Going through ChangeColorScheme makes a bonus level show the previewed scheme too.
    if (s_previewScheme) {
        ChangeColorScheme(currentSchemeNum);
        return;
    }
    SetNeoneEffect(false);
    for (MaterialInScheme& m : Materials) Take(*m.MaterialToChange, m.BonusScheme);
}

void ColorSchemeManager::SetForceNeoneScheme(bool value) {
    if (value == forceNeoneScheme) return;
    // The flag must be set before the call below, which reads it. Neon never writes
    // currentSchemeNum, so turning it off brings back the scheme that was on before.
    forceNeoneScheme = value;
    ChangeColorScheme(currentSchemeNum);
}

void ColorSchemeManager::ChangeColorSchemeDebug(int& scheme) {
    int schemes = SchemesCount();
    int debug = Materials.empty() ? 0 : static_cast<int>(Materials[0].DebugSchemes.size());
    // With 5 schemes and 2 debug schemes the cycle is 8 long: 0 to 4 are ordinary, 5 is neon, 6
    // and 7 are debug schemes 0 and 1. The caller's number is wrapped in place, so 8 becomes 0 and
    // -1 becomes 7.
    int t = schemes + debug + 1;
    scheme %= t;
    if (scheme < 0) scheme += t;
    if (scheme < schemes) {
        SetNeoneEffect(false);
        // Only ordinary schemes are remembered, so leaving forced neon later does not return to a
        // debug scheme.
        currentSchemeNum = scheme;
        for (MaterialInScheme& m : Materials)
            if (static_cast<size_t>(scheme) < m.Schemes.size()) Take(*m.MaterialToChange, m.Schemes[static_cast<size_t>(scheme)]);
    } else if (scheme == schemes) {
        ApplyNeone();
    } else {
        SetNeoneEffect(false);
        auto d = static_cast<size_t>(scheme - schemes - 1);
        for (MaterialInScheme& m : Materials)
            if (d < m.DebugSchemes.size()) Take(*m.MaterialToChange, m.DebugSchemes[d]);
    }
}

}  // namespace df
