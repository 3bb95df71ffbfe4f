/*
 * Runs a ball from waiting, through a short activation, to active, and spreads that activation to
 * inactive balls it touches. A contact goes from OnContact to TryColorize and on to the other
 * ball's StartActivating, which schedules Activate; a ball can pass colour on only once it is
 * Active. Each state change goes through SetState, which sets up the body and asks the shared
 * BallStyleTransform to repaint. That painter writes colours, materials, texture and mesh to the
 * renderer and arms the colour blend that Update then advances. BallUgly carries the camera flag
 * and can redirect the painting to a child renderer.
 */
#include "balls/Ball.h"

#include <cmath>

#include "balls/BallEffects.h"
#include "balls/BallsManager.h"
#include "balls/BallsMaterialManager.h"
#include "balls/BallsSoundManager.h"
#include "balls/MarkComponent.h"
#include "sdk/Mavlo.h"
#include "events/SessionData.h"
#include "devices/containers/HoleWithBalls.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Gradient.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"
#include "platform/scene/Template.h"
#include "services/TapticManagerWrapper.h"

namespace df {

static const ComponentRegistration<Ball> kBall("Ball", &Ball::Describe);
static const ComponentRegistration<BallUgly> kBallUgly("BallUgly", &BallUgly::Describe);
static const ComponentRegistration<NotBallRenderer> kNotBallRenderer("NotBallRenderer");

// The strings are the field names and need not match the members: "ballType" fills type.
void Ball::Describe(FieldList<Ball>& f) {
    f("ballType", &Ball::type)("currentState", &Ball::currentState);
    f("splashTemplate", &Ball::splashTemplate)("splash2Template", &Ball::splash2Template);
}


// ResetStyle applies the style without asking HasStarted, while the refresh inside SetState does
// nothing until the ball has started. The closing call to Ugly makes sure the companion component
// exists from here on.
void Ball::Awake() {
    GameObject& g = GetGameObject();
    _renderer = g.GetComponent<MeshRenderer>();
    _rigidbody = g.GetComponent<Rigidbody2D>();
    ResetStyle();
    SetState(currentState);
    if (BallsManager* m = GetScene().FindService<BallsManager>()) m->AddBall(*this);
    Ugly();
}

void Ball::SetRenderer(MeshRenderer* r) { _renderer = r; }

// Finds the companion component, or adds it when the object has none, and remembers it.
// StartActivating and TryColorize use the result without a null check, so this has to keep
// returning a component.
BallUgly* Ball::Ugly() {
    if (!_ugly) {
        BallUgly* u = GetGameObject().GetComponent<BallUgly>();
        if (!u) u = GetGameObject().AddComponent<BallUgly>();
        _ugly = u;
    }
    return _ugly.Get();
}

// The style is looked up once and then kept, so a later change of skin shows only after
// ResetStyle. Without a manager the result is null and the next call tries again; callers must
// handle null.
const BallStyle* Ball::Style() {
    if (!_style)
        if (BallsMaterialManager* m = GetScene().FindService<BallsMaterialManager>()) _style = m->GetCurrentBallStyle();
    return _style;
}

// The order matters: ResetZPosition reads the scale that ResetScale has just set, and the effect
// comes last so that it works on a ball whose size, depth and rotation are settled.
void Ball::OnFirstActivation() {
    GameEntity<Ball>::OnFirstActivation();
    RefreshStyle();
    ResetScale();
    ResetZPosition();
    ResetRotation();
    if (BallsMaterialManager* m = GetScene().FindService<BallsMaterialManager>())
        if (auto* effect = m->GetCurrentBallEffect()) effect->ApplyToBall(*this);
}

// The state is stored before the repaint because RefreshStyle reads currentState. Only Inactive
// makes the body kinematic, so a waiting ball is not moved by gravity or hits; an Activating ball
// is already dynamic.
void Ball::SetState(BallState value) {
    currentState = value;
    RefreshStyle();
    if (Rigidbody2D* rb = Rigidbody()) {
        rb->SetLinearDrag(value == BallState::Inactive ? 10.0f : 1.0f);
        rb->SetBodyType(value == BallState::Inactive ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
    }
}

void Ball::SetType(BallType value) {
    type = value;
    RefreshStyle();
}

void Ball::RefreshStyle() {
    if (HasStarted()) BallStyleTransform::Instance().Apply(*this, Style(), currentState);
}

// Dropping _activeMaterial makes Apply choose a material again, where RefreshStyle would keep the
// present one. If the manager is not found, the old style stays. A started ball also gets its
// scale, depth and a new random rotation.
void Ball::ResetStyle() {
    if (BallsMaterialManager* m = GetScene().FindService<BallsMaterialManager>()) _style = m->GetCurrentBallStyle();
    _activeMaterial.reset();
    BallStyleTransform::Instance().Apply(*this, Style(), currentState);
    if (HasStarted()) {
        ResetScale();
        ResetZPosition();
        ResetRotation();
    }
    for (BallTrail* trail : GetGameObject().GetComponentsInChildren<BallTrail>()) trail->Refresh();
}

// Clamps each axis on its own, so a scale already in range is untouched and repeated calls change
// nothing. With limits 0.3 and 0.5, an axis of 0.6 becomes 0.5 and one of 0.4 stays. The minimum
// must not exceed the maximum, as std::clamp requires.
void Ball::ScaleTo(float min, float max) {
    Vec3 s = GetTransform().LocalScale();
    GetTransform().SetLocalScale({std::clamp(s.x, min, max), std::clamp(s.y, min, max), std::clamp(s.z, min, max)});
}

void Ball::ResetScale() {
    auto cfg = Mavlo::gameConfig();
    switch (type) {
        case BallType::Small: ScaleTo(cfg->ballSizeMin, cfg->ballSizeMax); break;
        case BallType::Medium: {
            const BallStyle* s = Style();
            // Equal limits force the exact medium size, whatever the scale was; otherwise a medium
            // ball follows the same range as a small one.
            if (cfg->mediumBallsEverywhere != 0 || (s && s->type == BallStyle::Type::Textured))
                ScaleTo(cfg->mediumBallSize, cfg->mediumBallSize);
            else
                ScaleTo(cfg->ballSizeMin, cfg->ballSizeMax);
            break;
        }
        case BallType::Bonus:
            if (cfg->newBonusLevelsEnabled == 1) ScaleTo(2.0f * cfg->ballSizeMin, 2.0f * cfg->ballSizeMax);
            break;
        default: break;
    }
}

// Depth is half the scale, capped at 0.35: a scale of 0.5 gives 0.25, a scale of 1 gives 0.35.
// Call it after a change of scale, or the depth stays that of the old size.
void Ball::ResetZPosition() {
    Vec3 p = GetTransform().Position();
    GetTransform().SetPosition({p.x, p.y, std::min(GetTransform().LocalScale().x * 0.5f, 0.35f)});
}

// Draws each axis separately from the style's range, or from the full circle when there is no
// style. Each call draws again, so the ball turns to a new pose.
void Ball::ResetRotation() {
    if (type == BallType::Bonus || type == BallType::Snowball) return;
    const BallStyle* s = Style();
    Vec3 lo = s ? s->rotationMin : Vec3{0, 0, 0};
    Vec3 hi = s ? s->rotationMax : Vec3{360, 360, 360};
    Random& r = GetScene().GetRandom();
    GetTransform().SetLocalEulerAngles({r.Range(lo.x, hi.x), r.Range(lo.y, hi.y), r.Range(lo.z, hi.z)});
}

// Takes the ball out of Inactive first, which keeps the neighbour pass below from starting it
// twice. A null material keeps the one already chosen, and a textured ball has its material chosen
// again by Apply even if one was suggested.
void Ball::StartActivating(Vec2 hitDirection, std::shared_ptr<Material> suggestedMaterial) {
    if (suggestedMaterial) _activeMaterial = std::move(suggestedMaterial);
    SetState(BallState::Activating);
    Ugly()->SetFollowedByCamera(true);
    if (BallsManager* m = GetScene().FindService<BallsManager>()) m->AddBall(*this);
    // Until this delay ends the ball is Activating and TryColorize refuses to pass colour on. By
    // contact alone, the tenth ball of a chain therefore starts at least nine delays, 0.27
    // seconds, after the first.
    Invoke(0.03, [this] { Activate(); });
    const SessionData* session = GetScene().FindService<SessionData>();
    if (session && session->IsBonusLevel) {
        // The mark on the parent limits the haptic tap to one per parent, however many of its
        // balls are activated.
        if (GameObject* parent = GetGameObject().ParentObject(); parent && !parent->GetComponent<MarkComponent>()) {
            parent->AddComponent<MarkComponent>();
            TapticManagerWrapper::Impact(ImpactFeedback::Light);
        }
    }
    Random& r = GetScene().GetRandom();
    // The second test draws a new number. With uniform draws from 0 to 1, the first splash comes
    // in 20% of activations, the second in 8% (0.8 times 0.1), and none in 72%.
    if (r.Value() < 0.2f) SpawnSplash(splashTemplate, hitDirection);
    else if (r.Value() < 0.1f) SpawnSplash(splash2Template, hitDirection);
    if (Mavlo::gameConfig()->activateBallsImmediately != 0) ActivateAllNeighbours(hitDirection);
    if (BallsSoundManager* s = BallsSoundManager::Find(GetScene())) s->PlayActivation(r.Range(0.9f, 1.1f));
}

void Ball::Activate() {
    SetState(BallState::Active);
    const BallStyle* s = Style();
    if (type == BallType::Medium && s && s->type == BallStyle::Type::Textured) {
        _bouncing = true;
        _bounceT = 0.0f;
        // The present scale is the rest size that the bounce swells from and returns to, so it is
        // taken before Update changes it.
        _bounceScale = GetTransform().LocalScale();
    }
}

void Ball::Update() {
    if (_bouncing) {
        _bounceT += GetTime().DeltaTime() / 0.45f;
        if (_bounceT < 1.0f) {
            // A parabola over the 0.45 seconds: k runs from -1 to 1, so the factor is 1 at both
            // ends and 1.4 in the middle. At a quarter of the way k is -0.5 and the factor 1.3.
            float k = 2.0f * _bounceT - 1.0f;
            GetTransform().SetLocalScale(_bounceScale * (1.0f + 0.4f * (1.0f - k * k)));
        } else {
            // Restores the saved scale exactly, since the last step rarely lands on the end of the
            // curve.
            GetTransform().SetLocalScale(_bounceScale);
            _bouncing = false;
        }
    }
    if (_blending) {
        MeshRenderer* r = Renderer();
        std::shared_ptr<Material> target = StyleMaterialOverride ? StyleMaterialOverride : _activeMaterial;
        // Leaving Activating ends the blend, because the Apply for the new state has already
        // written that state's colours.
        if (!r || !target || currentState != BallState::Activating) {
            _blending = false;
            return;
        }
        // Grey to colour: the per-renderer colours blend towards the target material's.
        _blend = std::min(1.0f, _blend + 8.0f * GetTime().DeltaTime());
        // A target without one of these colours falls back to the starting colour, so that part of
        // the blend stands still.
        Color light = target->Properties().FindColor(LightColor).value_or(_blendFromLight);
        Color shadow = target->Properties().FindColor("_ShadowColor").value_or(_blendFromShadow);
        r->PropertyBlock().SetColor("_LColor", Color::Lerp(_blendFromLight, light, _blend));
        r->PropertyBlock().SetColor("_SColor", Color::Lerp(_blendFromShadow, shadow, _blend));
        if (_blend >= 1.0f) _blending = false;
    }
}

// Calls itself again through StartActivating of each neighbour. It ends because a ball leaves
// Inactive before it looks for neighbours, and balls in another state are skipped.
void Ball::ActivateAllNeighbours(Vec2 hitDirection) {
    HoleWithBalls* hole = GetGameObject().GetComponentInParent<HoleWithBalls>();
    if (!hole) return;
    GameObject::Destroy(hole);
    int layer = GetGameObject().Layer();
    for (Ball* b : hole->GetGameObject().GetComponentsInChildren<Ball>()) {
        if (b->State() != BallState::Inactive) continue;
        b->GetGameObject().SetLayer(layer);
        b->StartActivating(hitDirection, nullptr);
    }
}

void Ball::OnCollisionEnter2D(const Collision2D& collision) { OnContact(collision, true); }
void Ball::OnCollisionStay2D(const Collision2D& collision) { OnContact(collision, false); }

// Colouring is tried on stay as well as on enter: two balls may already be touching when one
// becomes Active, and no new enter would follow. The sound is for the first contact only.
void Ball::OnContact(const Collision2D& collision, bool first) {
    GameObject* other = collision.collider ? &collision.GetGameObject() : nullptr;
    if (first)
        if (BallsSoundManager* s = BallsSoundManager::Find(GetScene()))
            s->OnBallsCollision(collision.relativeVelocity.Length(), GetTransform().Position(), other);
    if (!other) return;
    BallsManager* m = GetScene().FindService<BallsManager>();
    if (!m) return;
    if (Ball* b = m->FindInactive(*other)) {
        Vec2 normal = collision.ContactCount() > 0 ? collision.GetContact(0).normal : collision.Normal();
        TryColorize(b, normal);
    }
}

// Checks both states again, so a ball is coloured once even if several contacts report it. The
// layer is copied before StartActivating, which may hand it on to the neighbours of that ball.
void Ball::TryColorize(Ball* other, Vec2 contactNormal) {
    if (currentState != BallState::Active || !other || !other->Alive() || other->State() != BallState::Inactive) return;
    BallUgly* ugly = other->Ugly();
    ugly->SetFollowedByCamera(ugly->FollowedByCamera() || Ugly()->FollowedByCamera());
    other->GetGameObject().SetLayer(GetGameObject().Layer());
    other->StartActivating(-contactNormal, nullptr);
    OnActivateOtherBall.Invoke(*other);
}

void Ball::SpawnSplash(const TemplateRef& t, Vec2 direction) {
    const Template* splash = t.Get();
    if (!splash) return;
    Vec3 dir{direction.x, direction.y, 0};
    // A direction shorter than about 0.0001 gives no usable heading, so the splash is left
    // unrotated.
    Quat look = dir.SqrLength() > 1e-8f ? Quat::LookRotation(dir) : Quat::Identity();
    GameObject* copy = GetScene().Instantiate(*splash, GetTransform().Position(), look);
    if (!copy) return;
    for (ParticleSystem* ps : copy->GetComponentsInChildren<ParticleSystem>()) ColorizeParticleSystem(*ps);
}

// The splashes come before the destruction because they read the ball's position and material. The
// manager is told through OnDestroy.
void Ball::Pop(Vec2 direction) {
    SpawnSplash(splashTemplate, direction);
    SpawnSplash(splash2Template, direction);
    GameObject::Destroy(&GetGameObject());
}

Color Ball::HueShifted(Color c) const {
    const std::shared_ptr<Material>& m = StyleMaterialOverride ? StyleMaterialOverride : _activeMaterial;
    if (!m || !m->Properties().FindColor(LightColor)) return c;
    Vec3 hsvTarget = RgbToHsv(*m->Properties().FindColor(LightColor));
    Vec3 hsv = RgbToHsv(c);
    // Takes only the hue from the ball's light colour and keeps the saturation and brightness of
    // the input. For a blue ball, dark red (0.5, 0, 0) becomes (0, 0, 0.5), while a grey stays
    // grey.
    Color out = HsvToRgb({hsvTarget.x, hsv.y, hsv.z});
    out.a = 1.0f;
    return out;
}

void Ball::ColorizeParticleSystem(ParticleSystem& system) {
    system.startColorMin = HueShifted(system.startColorMin);
    system.startColorMax = HueShifted(system.startColorMax);
}

void Ball::ColorizeTrailRenderer(TrailRenderer& renderer) {
    const BallStyle* s = Style();
    Random& r = GetScene().GetRandom();
    if (s && s->type == BallStyle::Type::Textured && !s->texturedTrailColors.empty()) {
        const auto& colors = s->texturedTrailColors;
        if ((type == BallType::Snowball || type == BallType::Big) && colors.size() >= 3) {
            Color c0 = colors[0];
            // Relies on the integer Range leaving out its upper bound: this picks index 1 or 2,
            // hence the check for three colours above.
            Color c1 = colors[static_cast<size_t>(r.Range(1, 3))];
            renderer.colorGradient = r.Value() < 0.5f ? Gradient::TwoColors(c1, c0) : Gradient::TwoColors(c0, c1);
        } else {
            Color c = colors[static_cast<size_t>(r.Range(0, static_cast<int>(colors.size())))];
            renderer.colorGradient = Gradient::TwoColors(c, c);
        }
        return;
    }
    if (_activeMaterial && _activeMaterial->Properties().FindColor(LightColor)) {
        Color c = *_activeMaterial->Properties().FindColor(LightColor);
        renderer.colorGradient = Gradient::TwoColors(c, c);
    }
}

bool Ball::IsTexturedBall() {
    const BallStyle* s = Style();
    return type == BallType::Medium && s && s->type == BallStyle::Type::Textured;
}

void Ball::OnDestroy() {
    if (BallsManager* m = GetScene().FindService<BallsManager>()) m->RemoveBall(GetGameObject());
}

// ---------------------------------------------------------------------------------------------

void BallUgly::Describe(FieldList<BallUgly>&) {}

void BallUgly::Awake() {
    _startPosition = GetTransform().LocalPosition();
    _ball = GetGameObject().GetComponent<Ball>();
}

// When the ball's own renderer is missing or disabled, the first child renderer without a
// NotBallRenderer mark takes its place. ResetStyle must follow, as earlier painting did not reach
// that renderer.
void BallUgly::Start() {
    Ball* ball = _ball.Get();
    if (!ball) return;
    MeshRenderer* own = ball->Renderer();
    if (own && own->Enabled()) return;
    for (MeshRenderer* r : GetGameObject().GetComponentsInChildren<MeshRenderer>()) {
        if (r == own || r->GetGameObject().GetComponent<NotBallRenderer>()) continue;
        ball->SetRenderer(r);
        ball->ResetStyle();
        return;
    }
}

// ---------------------------------------------------------------------------------------------

BallStyleTransform& BallStyleTransform::Instance() {
    static BallStyleTransform instance;
    return instance;
}

// Does nothing without a materials manager. Otherwise it chooses the ball's material, writes the
// colours, then sets materials, paint and mesh, and finally arms the blend.
void BallStyleTransform::Apply(Ball& ball, const BallStyle* style, Ball::BallState state) {
    BallsMaterialManager* mm = ball.GetScene().FindService<BallsMaterialManager>();
    if (!mm) return;
    const BallsMaterialManager::SelectedBall& selected = mm->SelectedBallRecord();
    bool textured = style && style->type == BallStyle::Type::Textured &&
                    (ball.type == Ball::BallType::Medium || ball.type == Ball::BallType::Big);
    // A plain ball keeps its first material through later state changes, so its colour does not
    // change between waiting and active. Textured balls choose again each time, with the override
    // ahead of the style's material.
    if (!ball._activeMaterial || textured) {
        if (ball.StyleMaterialOverride) ball._activeMaterial = ball.StyleMaterialOverride;
        else if (textured && style->textureMaterial) ball._activeMaterial = style->textureMaterial;
        else ball._activeMaterial = mm->GetMaterialForBall();
    }
    MeshRenderer* r = ball.Renderer();
    const std::shared_ptr<Material>& source = state != Ball::BallState::Inactive ? ball._activeMaterial : mm->inactiveBallMaterial;
    if (r && source) {
        // The colours on show must be read before the lines below overwrite them, since an
        // activating ball starts its blend from them. Grey stands in when none was set yet.
        Color previousLight = r->PropertyBlock().FindColor("_LColor").value_or(Color::Gray());
        Color previousShadow = r->PropertyBlock().FindColor("_SColor").value_or(Color::Gray());
        if (auto c = source->Properties().FindColor("_LightColor")) r->PropertyBlock().SetColor("_LColor", *c);
        if (auto c = source->Properties().FindColor("_ShadowColor")) r->PropertyBlock().SetColor("_SColor", *c);
        if (auto v = source->Properties().FindVector("_Curvature")) r->PropertyBlock().SetVector("_LCurvature", *v);
        if (state == Ball::BallState::Activating) {
            // The blend starts from the grey the ball showed and reaches its colour.
            ball._blendFromLight = previousLight;
            ball._blendFromShadow = previousShadow;
            r->PropertyBlock().SetColor("_LColor", previousLight);
            r->PropertyBlock().SetColor("_SColor", previousShadow);
        }
    }
    // Apart from bonus balls in the new bonus levels, balls share this material even when active;
    // their own colours come from the property block written above.
    std::shared_ptr<Material> material = mm->inactiveBallMaterial;
    if (Mavlo::gameConfig()->newBonusLevelsEnabled == 1) {
        // Leaves after the colours are written but before materials, paint, mesh and blend, so
        // those stay as they were.
        if (ball.type == Ball::BallType::BonusSnowball) return;
        if (ball.type == Ball::BallType::Bonus) material = ball._activeMaterial;
    }
    if (r) {
        if (selected.hasSecondMaterial && mm->ballSecondMaterial) r->materials = {material, mm->ballSecondMaterial};
        else r->materials = {material};
        // A textured medium ball shows the skin's picture (grey while it waits); every other
        // ball of the skin wears its paint, greyed with the ball while it waits.
        TexturePtr paint;
        bool grey = state == Ball::BallState::Inactive;
        if (style && ball.type != Ball::BallType::Bonus && ball.type != Ball::BallType::BonusSnowball) {
            if (textured && !ball.StyleMaterialOverride && style->activeTexture) {
                paint = grey ? style->inactiveTexture : style->activeTexture;
                // The waiting picture is shown as it is, without the shader's greying on top.
                grey = false;
            } else {
                paint = style->pattern;
            }
        }
        // All three values are written on each pass, so a ball that loses its paint does not keep
        // an old mix or grey setting.
        r->PropertyBlock().SetTexture("_MainTex", paint);
        r->PropertyBlock().SetFloat("_PaintMix", paint ? 1.0f : 0.0f);
        r->PropertyBlock().SetFloat("_PaintGrey", grey ? 1.0f : 0.0f);
    }
    if (r && ball.type != Ball::BallType::Bonus && selected.mesh) r->mesh = selected.mesh;
    if (state == Ball::BallState::Activating) {
        ball._blending = true;
        ball._blend = 0.0f;
    }
}

}  // namespace df
