#pragma once

#include <cstdint>
#include <memory>

#include "balls/BallStyle.h"
#include "balls/GameEntity.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/scene/TemplateRef.h"

namespace df {

class BallStyleTransform;
class BallUgly;
class Material;
class MeshRenderer;
class ParticleSystem;
class Rigidbody2D;
class TrailRenderer;

/// The component on every ball: inactive (grey, held still) or active (coloured, rolling).
/// An active ball that touches an inactive one activates it.
class Ball : public GameEntity<Ball> {
public:
    enum class BallType : uint8_t { Small = 0, Medium = 1, Big = 2, Bonus = 3, Snowball = 4, BonusSnowball = 5 };
    enum class BallState : int { Inactive = 0, Activating = 1, Active = 2 };

    /// Raised with each inactive ball this ball activates by contact.
    Event<Ball&> OnActivateOtherBall;
    TemplateRef splashTemplate;
    TemplateRef splash2Template;
    static constexpr const char* LightColor = "_LightColor";
    /// When set, replaces the material the style would choose (ball effects set it).
    std::shared_ptr<Material> StyleMaterialOverride;

    BallType Type() const { return type; }
    void SetType(BallType value);
    BallState State() const { return currentState; }
    void SetState(BallState value);
    const BallStyle* Style();

    MeshRenderer* Renderer() const { return _renderer.Get(); }
    void SetRenderer(MeshRenderer* r);
    Rigidbody2D* Rigidbody() const { return _rigidbody.Get(); }
    const std::shared_ptr<Material>& ActiveMaterial() const { return _activeMaterial; }
    void SetActiveMaterial(std::shared_ptr<Material> m) { _activeMaterial = std::move(m); }
    BallUgly* Ugly();

    void ResetStyle() override;
    void StartActivating(Vec2 hitDirection, std::shared_ptr<Material> suggestedMaterial);
    void Pop(Vec2 direction);
    void ColorizeParticleSystem(ParticleSystem& system);
    void ColorizeTrailRenderer(TrailRenderer& renderer);
    bool IsTexturedBall();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void OnCollisionStay2D(const Collision2D& collision) override;

    static void Describe(FieldList<Ball>& f);

protected:
    void OnFirstActivation() override;

private:
    friend class BallStyleTransform;
    void RefreshStyle();
    void ResetScale();
    void ResetZPosition();
    void ResetRotation();
    void ScaleTo(float min, float max);
    void Activate();
    void ActivateAllNeighbours(Vec2 hitDirection);
    void OnContact(const Collision2D& collision, bool first);
    void TryColorize(Ball* other, Vec2 contactNormal);
    void SpawnSplash(const TemplateRef& t, Vec2 direction);
    Color HueShifted(Color c) const;

    BallType type = BallType::Small;
    BallState currentState = BallState::Active;
    const BallStyle* _style = nullptr;
    std::shared_ptr<Material> _activeMaterial;
    Handle<MeshRenderer> _renderer;
    Handle<Rigidbody2D> _rigidbody;
    Handle<BallUgly> _ugly;
    // Activation blend of the renderer's first material towards the target.
    bool _blending = false;
    float _blend = 0.0f;
    Color _blendFromLight;
    Color _blendFromShadow;
    // Medium textured balls bounce once when activated.
    bool _bouncing = false;
    float _bounceT = 0.0f;
    Vec3 _bounceScale;
};

/// The ball's companion: camera following and the renderer fallback.
class BallUgly : public Component {
public:
    bool FollowedByCamera() const { return _followedByCamera; }
    void SetFollowedByCamera(bool v) { _followedByCamera = v; }

    void Awake() override;
    void Start() override;
    static void Describe(FieldList<BallUgly>& f);

private:
    bool _followedByCamera = false;
    Vec3 _startPosition;
    Handle<Ball> _ball;
};

/// Marks a child renderer that must not be taken as the ball's renderer.
class NotBallRenderer : public Component {};

/// Applies a ball skin to a ball for its current state.
class BallStyleTransform : public EntityStyleTransform<Ball, BallStyle, Ball::BallState> {
public:
    void Apply(Ball& ball, const BallStyle* style, Ball::BallState state) override;
    static BallStyleTransform& Instance();
};

}  // namespace df
