/*
 * Spawns, moves and draws short-lived particles on the CPU. Update passes the frame time to
 * Simulate, which ages and moves the living particles, removes expired ones and then emits from
 * bursts and the steady rate. SpawnOne draws the start values and converts them to world space, so
 * a particle no longer follows its object after birth. PrepareMesh rebuilds one mesh of quads from
 * the current list.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"
#include "platform/scene/Transform.h"

namespace df {

namespace {
// Pairs field names with members for the component's description. bursts, colorOverLifetime and
// randomSeed are not in the list.
void DescribeParticles(FieldList<ParticleSystem>& f) {
    f("startLifetime", &ParticleSystem::startLifetime)("startSpeed", &ParticleSystem::startSpeed)(
        "startSize", &ParticleSystem::startSize)("startColorMin", &ParticleSystem::startColorMin)(
        "startColorMax", &ParticleSystem::startColorMax)("endSizeScale", &ParticleSystem::endSizeScale)(
        "gravityModifier", &ParticleSystem::gravityModifier)("emissionRate", &ParticleSystem::emissionRate)(
        "duration", &ParticleSystem::duration)("looping", &ParticleSystem::looping)(
        "playOnAwake", &ParticleSystem::playOnAwake)("maxParticles", &ParticleSystem::maxParticles)(
        "shape", &ParticleSystem::shape)("shapeRadius", &ParticleSystem::shapeRadius)(
        "coneAngle", &ParticleSystem::coneAngle)("sortingOrder", &ParticleSystem::sortingOrder);
}
const ComponentRegistration<ParticleSystem> kParticles("ParticleSystem", &DescribeParticles);
constexpr float kGravity = 9.81f;
}  // namespace

ParticleSystem::ParticleSystem() {
    auto m = std::make_shared<Material>("Particles", "Default-Particle");
    m->SetBlend(BlendMode::Additive);
    m->doubleSided = true;
    materials.push_back(std::move(m));
}

// Seeding happens here, so a different randomSeed must be set beforehand to have an effect.
void ParticleSystem::Awake() {
    _random.Seed(randomSeed);
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    // Calling Play while already playing changes nothing; after a stop the cycle and its bursts
    // start over. Living particles are kept either way.
    if (!_playing) {
        _cycleTime = 0.0f;
        _nextBurst = 0;
        _emitAccumulator = 0.0f;
    }
    _playing = true;
}

void ParticleSystem::Stop() { _playing = false; }

void ParticleSystem::Clear() { _particles.clear(); }

// Works while stopped as well, up to maxParticles.
void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) SpawnOne();
}

void ParticleSystem::SpawnOne() {
    // At the limit the particle is dropped, not postponed.
    if (static_cast<int>(_particles.size()) >= maxParticles) return;
    const Transform& t = GetTransform();
    Particle p;
    Vec3 localPos{};
    Vec3 localDir{0, 1, 0};
    switch (shape) {
        case Shape::Point: {
            float a = _random.Range(0.0f, 2.0f * kPi);
            localDir = {std::cos(a), std::sin(a), 0};
            break;
        }
        case Shape::Circle: {
            float a = _random.Range(0.0f, 2.0f * kPi);
            localDir = {std::cos(a), std::sin(a), 0};
            // The square root spreads points evenly over the area: a draw of 0.25 gives half the
            // radius, and the inner half-radius disc is a quarter of the whole.
            localPos = localDir * (shapeRadius * std::sqrt(_random.Value()));
            break;
        }
        case Shape::Cone: {
            float a = _random.Range(-coneAngle, coneAngle) * kDeg2Rad;
            // Angle 0 is straight up the local y axis; positive angles lean towards -x.
            localDir = {-std::sin(a), std::cos(a), 0};
            localPos = {_random.Range(-shapeRadius, shapeRadius), 0, 0};
            break;
        }
    }
    p.position = t.TransformPoint(localPos);
    p.velocity = t.TransformDirection(localDir) * _random.Range(startSpeed.x, startSpeed.y);
    p.color = Color::Lerp(startColorMin, startColorMax, _random.Value());
    p.size = _random.Range(startSize.x, startSize.y);
    // The lower bound keeps the division by lifetime in PrepareMesh valid.
    p.lifetime = std::max(1e-3f, _random.Range(startLifetime.x, startLifetime.y));
    _particles.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) return;
    for (auto& p : _particles) {
        p.age += dt;
        p.velocity.y -= gravityModifier * kGravity * dt;
        p.position += p.velocity * dt;
    }
    // Expired particles go before new ones are emitted, which frees room under maxParticles in the
    // same step. New particles first move in the next step.
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!_playing) return;
    // Bursts fire once their time is reached. The loop stops at the first later one, so the list
    // must be sorted by time.
    float cycleEnd = _cycleTime + dt;
    while (_nextBurst < bursts.size() && bursts[_nextBurst].time <= cycleEnd) Emit(bursts[_nextBurst++].count);
    // Carries fractions between steps: at 10 per second and 0.016 s a step adds 0.16, so the
    // seventh reaches 1.12, spawns one and keeps 0.12.
    _emitAccumulator += emissionRate * dt;
    while (_emitAccumulator >= 1.0f) {
        SpawnOne();
        _emitAccumulator -= 1.0f;
    }
    _cycleTime = cycleEnd;
    if (_cycleTime >= duration) {
        if (looping) {
            // Keeps the overshoot so cycles don't drift: 5.02 s of a 5 s cycle continues at 0.02.
            _cycleTime = std::fmod(_cycleTime, std::max(duration, 1e-3f));
            _nextBurst = 0;
        } else {
            _playing = false;
        }
    }
}

void ParticleSystem::Update() { Simulate(GetTime().DeltaTime()); }

const Mesh* ParticleSystem::PrepareMesh() {
    // The same mesh is refilled on each call, so the returned pointer shows the latest build only.
    _mesh.Clear();
    std::vector<uint32_t> tris;
    tris.reserve(_particles.size() * 6);
    for (const auto& p : _particles) {
        float life = p.age / p.lifetime;
        float h = p.size * Mathf::LerpUnclamped(1.0f, endSizeScale, life) * 0.5f;
        Color c = p.color * colorOverLifetime.Evaluate(life);
        auto b = static_cast<uint32_t>(_mesh.vertices.size());
        const Vec3 corners[4] = {{-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}};
        const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int i = 0; i < 4; ++i) {
            // Positions are already in world space, matching the identity RenderMatrix; the quad
            // lies in the XY plane.
            _mesh.vertices.push_back(p.position + corners[i]);
            _mesh.uvs.push_back(uv[i]);
            _mesh.colors.push_back(c);
            _mesh.normals.push_back({0, 0, -1});
        }
        tris.insert(tris.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    _mesh.SetTriangles(std::move(tris));
    _mesh.MarkChanged();
    return &_mesh;
}

}  // namespace df
