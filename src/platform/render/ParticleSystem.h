#pragma once

#include <vector>

#include "platform/core/Random.h"
#include "platform/render/Gradient.h"
#include "platform/render/Renderer.h"

namespace df {

/// Simple CPU particles: emitted from a point, circle or cone, simulated in world space on game
/// time, drawn as camera-facing quads (default material: "Particles", additive).
/// Draws use its own seeded generator, so effects never disturb the game's random sequence.
class ParticleSystem : public Renderer {
public:
    enum class Shape { Point, Circle, Cone };
    struct Burst {
        float time = 0.0f;  // seconds after Play
        int count = 10;
    };
    struct Particle {
        Vec3 position;
        Vec3 velocity;
        Color color;
        float size = 0.1f;
        float age = 0.0f;
        float lifetime = 1.0f;
    };

    ParticleSystem();

    // Start values: each new particle draws uniformly between min and max.
    Vec2 startLifetime{1.0f, 1.0f};   // seconds
    Vec2 startSpeed{1.0f, 2.0f};      // world units per second
    Vec2 startSize{0.1f, 0.2f};       // world units
    Color startColorMin = Color::White();
    Color startColorMax = Color::White();
    /// Colour multiplier over a particle's life (0 at birth, 1 at death); fades out by default.
    Gradient colorOverLifetime = Gradient::TwoColors(Color::White(), Color::White().WithAlpha(0.0f));
    /// Size multiplier at death (linear from 1).
    float endSizeScale = 1.0f;
    /// Times 9.81 m/s^2 down (-y).
    float gravityModifier = 0.0f;
    /// Particles per second while playing.
    float emissionRate = 10.0f;
    std::vector<Burst> bursts;
    /// Seconds of one cycle; with looping the cycle (and its bursts) repeats.
    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    int maxParticles = 1000;

    Shape shape = Shape::Cone;
    /// Circle: spawn radius. Cone: radius of the spawn disc at the apex.
    float shapeRadius = 0.0f;
    /// Cone: half-angle in degrees around the object's up (+y) axis, in the XY plane.
    float coneAngle = 25.0f;

    uint64_t randomSeed = 1;

    void Play();
    /// Stops emitting; live particles finish their lives.
    void Stop();
    /// Removes every live particle.
    void Clear();
    /// Emits count particles now.
    void Emit(int count);
    bool IsPlaying() const { return _playing; }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    const std::vector<Particle>& Particles() const { return _particles; }
    /// Advances the simulation by dt seconds (Update does it with the frame's delta time).
    void Simulate(float dt);

    void Awake() override;
    void Update() override;
    const Mesh* PrepareMesh() override;
    Mat4 RenderMatrix() const override { return Mat4::Identity(); }

private:
    void SpawnOne();

    std::vector<Particle> _particles;
    Random _random;
    Mesh _mesh;
    bool _playing = false;
    float _cycleTime = 0.0f;
    float _emitAccumulator = 0.0f;
    size_t _nextBurst = 0;
};

}  // namespace df
