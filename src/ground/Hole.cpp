/*
 * Turns a trigger into a pit: a ball that enters is listed in _fallingBalls, and a routine drags
 * it to the centre, shrinks it and pops it. The entry is made before the routine starts and leaves
 * just before the pop, so a ball still sinking can't be taken twice. Start hides one of the two
 * looks by a draw seeded from the level index, and Update turns both by the game clock.
 */
#include "ground/Hole.h"

#include <algorithm>
#include <functional>

#include "balls/Ball.h"
#include "events/ScreenState.h"
#include "events/SessionData.h"
#include "levels/Level.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"

namespace df {

static const ComponentRegistration<Hole> kHole("Hole", &Hole::Describe);

void Hole::Describe(FieldList<Hole>& f) {
    f("Blender", &Hole::Blender)("Spikes", &Hole::Spikes)("SuckedSound", &Hole::SuckedSound)("KilledSound",
                                                                                             &Hole::KilledSound);
}

int CurrentLevelIndex(const Component& c) {
    if (const SessionData* session = c.GetScene().FindService<SessionData>()) return session->Level;
    // Without a session (a level opened on its own) the name still gives each level its own look.
    const Level* level = c.GetGameObject().GetComponentInParent<Level>();
    if (level) return static_cast<int>(std::hash<std::string>{}(level->GetGameObject().Name()) & 0xffff);
    return 0;
}

int Hole::LookFor(int levelIndex) {
    // A fresh generator seeded from the index alone makes the draw repeatable, whatever else has
    // drawn random numbers before.
    Random r(static_cast<uint64_t>(static_cast<uint32_t>(levelIndex)) + 0x9e3779b9ull);
    return r.Range(0, 2);
}

void Hole::Start() {
    bool blender = LookFor(CurrentLevelIndex(*this)) == 1;
    if (GameObject* hidden = (blender ? Spikes : Blender).Get()) hidden->SetActive(false);
}

void Hole::Update() {
    const ScreenState* screens = GetScene().FindService<ScreenState>();
    if (screens && screens->IsScreenOpen()) return;
    // The angle comes from the clock, not from a running sum: 0.9 s of game time gives 180 degrees
    // at any frame rate.
    Quat spin = Quat::Euler(180.0f, 0.0f, SpinSpeed * static_cast<float>(GetTime().GameTime()));
    for (GameObject* look : {Spikes.Get(), Blender.Get()})
        if (look) look->GetTransform().SetLocalRotation(spin);
}

bool Hole::IsFalling(const GameObject& ball) const {
    return std::any_of(_fallingBalls.begin(), _fallingBalls.end(), [&](const Handle<GameObject>& h) { return h.Get() == &ball; });
}

void Hole::PlayChancy(AudioSource* source) {
    if (!source || !source->Clip()) return;
    // Several balls at once would pile the same sound up; after the first, only some are heard.
    if (source->IsPlaying() && GetScene().GetRandom().Value() >= 0.3f) return;
    source->PlayOneShot(source->Clip());
}

void Hole::OnTriggerEnter2D(Collider2D& other) {
    GameObject& g = other.GetGameObject();
    Ball* ball = g.GetComponent<Ball>();
    if (!ball || IsFalling(g)) return;
    _fallingBalls.emplace_back(&g);
    PlayChancy(SuckedSound.Get());
    StartRoutine(Swallow(Handle<Ball>(ball)));
}

Routine Hole::Swallow(Handle<Ball> ball) {
    Handle<GameObject> object(&ball->GetGameObject());
    float s0 = ball->GetTransform().LocalScale().x;
    // Strong drag and no gravity leave the pull towards the centre to decide the motion.
    if (Rigidbody2D* rb = ball->Rigidbody()) {
        rb->SetLinearDrag(10.0f);
        rb->SetGravityScale(0.0f);
    }
    Vec2 centre = GetTransform().Position().xy();
    // With BurstAt at 0.2 and steps of dt / 3 the loop lasts about 0.6 s. The scale factor is then
    // near 0.8 * 0.8 = 0.64, so the ball bursts while still well visible.
    for (float i = 0.0f; i < BurstAt;) {
        Ball* b = ball.Get();
        if (!b) break;
        float k = (1.0f - i) * (1.0f - i);
        b->GetTransform().SetLocalScale({s0 * k, s0 * k, s0 * k});
        if (Rigidbody2D* rb = b->Rigidbody()) rb->AddImpulse(centre - b->GetTransform().Position().xy());
        co_await Wait::Frame();
        i += GetTime().DeltaTime() / 3.0f;
    }
    // Reached even when the ball died early; dropping dead handles as well keeps lost balls out of
    // FallingBallCount.
    std::erase_if(_fallingBalls, [&](const Handle<GameObject>& h) { return !h || h.Get() == object.Get(); });
    Ball* b = ball.Get();
    if (!b) co_return;
    b->Pop(b->GetTransform().Position().xy() - centre);
    PlayChancy(KilledSound.Get());
}

}  // namespace df
