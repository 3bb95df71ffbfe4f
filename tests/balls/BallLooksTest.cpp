/*
 * Checks how balls are dressed, coloured and heard by running the real managers inside a small
 * LevelScene and reading back what ends up on the renderer, the particle system or the audio
 * sources. Tests that need a ball get it from MakeBall, run a frame or two so the components
 * settle, then apply an effect or call a manager and compare. The skin and effect preview is
 * static state shared by the whole process, so TryOn sets it and clears it again. SchemeFixture
 * encodes each colour scheme in a tint, which lets a test read the current look as one number.
 */
#include <gtest/gtest.h>

#include <optional>

#include "balls/Ball.h"
#include "balls/BallEffects.h"
#include "balls/BallsManager.h"
#include "balls/BallsMaterialManager.h"
#include "balls/BallsSoundManager.h"
#include "balls/ColorSchemeManager.h"
#include "balls/LiquidBall.h"
#include "events/EventsManager.h"
#include "events/SessionData.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderLibrary.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Template.h"
#include "support/LevelScene.h"

namespace df {
namespace {

using test::LevelScene;
using test::LevelSpec;
using State = Ball::BallState;
using Type = Ball::BallType;

LevelSpec EmptySand() { return {"Sand", 10.0f, 3.0f, 4.0f, {}}; }

/// Balls wear `skin` (and `effect`) while it lives; the next test sees the player's choice again.
struct TryOn {
    // Declare it before the LevelScene when the scene should be built with the skin already on; it
    // then also outlives that scene. Leaving out `effect` passes an empty preview for it, not the
    // last one used.
    TryOn(std::optional<int> skin, std::optional<int> effect = std::nullopt) { BallsMaterialManager::SetPreview(skin, effect); }
    // Clears both previews rather than restoring earlier values, so an inner TryOn would also end
    // an outer one.
    ~TryOn() { BallsMaterialManager::SetPreview(std::nullopt, std::nullopt); }
};

// Makes a ball from the shared template and registers it with the scene's balls manager. The type
// goes in before the state, and the gem mesh before both the state and the first frame, so later
// styling meets a finished gem.
Ball* MakeBall(LevelScene& game, Vec2 at, Type type, State state) {
    auto t = Resources::Load("Balls/Ball");
    GameObject* g = game.GetScene().Instantiate(*t, {at.x, at.y, 0}, Quat::Identity());
    Ball* b = g->GetComponent<Ball>();
    b->SetType(type);
    // A gem ball is drawn as a gem, whatever the skin.
    if (type == Type::Bonus) b->Renderer()->mesh = RenderLibrary::FindMesh("Gem");
    b->SetState(state);
    game.Balls().AddBall(*b);
    // A kinematic body is not moved by gravity or contacts, so the position a test chooses still
    // holds after several frames. A ball without a body skips this.
    if (Rigidbody2D* rb = b->Rigidbody()) rb->SetBodyType(RigidbodyType2D::Kinematic);  // stays where it is put
    return b;
}

BallsMaterialManager& Materials(LevelScene& game) { return game.GetScene().GetService<BallsMaterialManager>(); }

// Each case gets a fresh scene and one ball, then compares three independent things on the
// renderer: the paint texture with its two flags, the light colour, and the mesh.
TEST(BallLooksTest, TheSkinsPaintAndColourFollowTheBallsKindStateAndLevel) {
    // Names which texture of the BallStyle is expected in `_MainTex`; None means no texture at
    // all.
    enum class Paint { None, Pattern, Picture, GreyPicture };
    // Names the material whose light colour the ball must carry. It is separate from Paint: skin
    // 25 shows its picture but keeps a palette colour, while skin 18 takes the colour of its own
    // texture material.
    enum class Colour { Palette, Waiting, Gem, Picture, Override };
    struct Case {
        const char* what;
        int skin;
        Type type;
        State state;
        bool bonusLevel;
        bool goldOverride;
        Paint paint;
        // Expected `_PaintGrey` flag, not the same as GreyPicture. A waiting face keeps its
        // pattern and sets the flag to 1; a waiting medium picture ball swaps to the inactive
        // texture and leaves the flag at 0.
        bool greyed;
        Colour colour;
    } cases[] = {
        {"plain skin", 0, Type::Small, State::Active, false, false, Paint::None, false, Colour::Palette},
        {"face on a rolling ball", 3, Type::Small, State::Active, false, false, Paint::Pattern, false, Colour::Palette},
        {"face on a waiting ball goes grey", 3, Type::Small, State::Inactive, false, false, Paint::Pattern, true, Colour::Waiting},
        {"picture skin, small ball", 18, Type::Small, State::Active, false, false, Paint::Pattern, false, Colour::Palette},
        {"picture skin, medium ball", 18, Type::Medium, State::Active, false, false, Paint::Picture, false, Colour::Picture},
        {"picture skin, waiting medium ball", 18, Type::Medium, State::Inactive, false, false, Paint::GreyPicture, false, Colour::Waiting},
        {"eyeball's iris keeps the palette", 25, Type::Medium, State::Active, false, false, Paint::Picture, false, Colour::Palette},
        {"gem ball of a bonus level", 3, Type::Bonus, State::Active, true, false, Paint::None, false, Colour::Gem},
        {"small ball of a bonus level", 3, Type::Small, State::Active, true, false, Paint::Pattern, false, Colour::Gem},
        {"effect material keeps the face", 3, Type::Small, State::Active, false, true, Paint::Pattern, false, Colour::Override},
        {"effect material on a medium picture ball", 18, Type::Medium, State::Active, false, true, Paint::Pattern, false, Colour::Override},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TryOn skin(c.skin);
        LevelScene game(EmptySand());
        ASSERT_TRUE(game.Ready()) << game.error;
        SessionData session;
        session.IsBonusLevel = c.bonusLevel;
        game.GetScene().RegisterService(session);
        BallsMaterialManager& m = Materials(game);
        // The cases index ballStyles directly, up to skin 25, so a shorter list must stop the test
        // here.
        ASSERT_EQ(m.ballStyles.size(), 27u);
        const BallStyle& style = m.ballStyles[static_cast<size_t>(c.skin)];
        auto gold = BallsMaterialManager::MakeBallMaterial(Color::Hex(0xffd34d), Color::Hex(0xb86e14), 0.7f);
        Ball* ball = MakeBall(game, {30, 0}, c.type, c.state);
        if (c.goldOverride) ball->StyleMaterialOverride = gold;
        game.Frame();
        // Dresses the ball again now that the type, state, session and override are all in place;
        // the checks below read the result of this call.
        ball->ResetStyle();
        MeshRenderer* r = ball->Renderer();
        ASSERT_NE(r, nullptr);

        TexturePtr paint = r->PropertyBlock().FindTexture("_MainTex");
        TexturePtr expected = c.paint == Paint::Pattern ? style.pattern
                              : c.paint == Paint::Picture ? style.activeTexture
                              : c.paint == Paint::GreyPicture ? style.inactiveTexture
                                                              : nullptr;
        EXPECT_EQ(paint, expected);
        // A property that was never written reads as -1, which matches neither 0 nor 1, so the
        // block must hold an explicit value even for an unpainted ball.
        EXPECT_EQ(r->PropertyBlock().FindFloat("_PaintMix").value_or(-1), expected ? 1.0f : 0.0f);
        EXPECT_EQ(r->PropertyBlock().FindFloat("_PaintGrey").value_or(-1), c.greyed ? 1.0f : 0.0f);

        Color light = *r->PropertyBlock().FindColor("_LColor");
        // The material calls the colour `_LightColor` while the renderer's property block calls it
        // `_LColor`; the checks compare the two.
        auto lightOf = [](const std::shared_ptr<Material>& mat) { return *mat->Properties().FindColor("_LightColor"); };
        switch (c.colour) {
            case Colour::Palette: {
                // Which palette entry a ball gets is left open, so a match with any one of
                // ballsMaterials is enough.
                bool fromPalette = false;
                for (const auto& p : m.ballsMaterials) fromPalette |= lightOf(p) == light;
                EXPECT_TRUE(fromPalette);
                break;
            }
            case Colour::Waiting: EXPECT_EQ(light, lightOf(m.inactiveBallMaterial)); break;
            case Colour::Gem: EXPECT_EQ(light, lightOf(m.bonusLevelGemMaterial)); break;
            case Colour::Picture: EXPECT_EQ(light, lightOf(style.textureMaterial)); break;
            case Colour::Override: EXPECT_EQ(light, lightOf(gold)); break;
        }
        // MakeBall put the gem mesh on before the styling ran, so this shows that ResetStyle did
        // not replace it with the skin's mesh.
        if (c.type == Type::Bonus) {
            EXPECT_NE(r->mesh, style.mesh) << "a gem keeps its own mesh";
        } else {
            EXPECT_EQ(r->mesh, style.mesh);
        }
    }
}

// Builds a scene for each of the 27 skins. Only skins 8 and 13 may have two materials, and the
// number of materials must equal the number of submeshes.
TEST(BallLooksTest, OnlyThePlanetAndTheMarbleDrawASecondMaterial) {
    for (int skin = 0; skin < 27; ++skin) {
        SCOPED_TRACE(skin);
        TryOn tryOn(skin);
        LevelScene game(EmptySand());
        ASSERT_TRUE(game.Ready()) << game.error;
        Ball* ball = MakeBall(game, {30, 0}, Type::Small, State::Active);
        game.Frame();
        MeshRenderer* r = ball->Renderer();
        bool second = skin == 8 || skin == 13;
        // Must be an ASSERT: materials[1] is read below and exists only when the size is 2.
        ASSERT_EQ(r->materials.size(), second ? 2u : 1u);
        // A second material needs a second part of the mesh to draw, or it draws nothing.
        EXPECT_EQ(r->mesh->SubMeshCount(), second ? 2 : 1);
        if (second) {
            EXPECT_EQ(r->materials[1], Materials(game).ballSecondMaterial);
        }
    }
}

TEST(BallLooksTest, EffectsTouchOnlyTheKindsOfBallTheyAreMadeFor) {
    LevelScene game(EmptySand());
    ASSERT_TRUE(game.Ready()) << game.error;
    // Left at its defaults, which take in small, medium, big and snowballs but neither kind of
    // gem.
    BallEffectSetMaterial standard;
    BallEffectSetMaterial narrow;
    // Turning off small and big balls also drops plain snowballs, yet medium balls stay affected.
    // AffectGems covers both Bonus and BonusSnowball.
    narrow.AffectSmallBalls = false;
    narrow.AffectBigBalls = false;
    narrow.AffectGems = true;
    struct Case {
        Type type;
        bool standard, narrow;
    } cases[] = {
        {Type::Small, true, false},  {Type::Medium, true, true}, {Type::Big, true, false},
        {Type::Snowball, true, false}, {Type::Bonus, false, true}, {Type::BonusSnowball, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // The balls pile up on one spot, which does no harm because no frame runs in this test.
        Ball* ball = MakeBall(game, {30, 0}, c.type, State::Active);
        EXPECT_EQ(standard.DoesAffectBall(*ball), c.standard);
        EXPECT_EQ(narrow.DoesAffectBall(*ball), c.narrow);
    }
}

TEST(BallLooksTest, AMaterialEffectDressesTheBallAndGivesItsColourBack) {
    LevelScene game(EmptySand());
    ASSERT_TRUE(game.Ready()) << game.error;
    BallEffectSetMaterial gold;
    gold.MaterialToSet = BallsMaterialManager::MakeBallMaterial(Color::Hex(0xffd34d), Color::Hex(0xb86e14), 0.7f);
    Ball* ball = MakeBall(game, {30, 0}, Type::Small, State::Active);
    Ball* gem = MakeBall(game, {32, 0}, Type::Bonus, State::Active);
    game.Frame();
    gold.ApplyToBall(*ball);
    gold.ApplyToBall(*gem);
    EXPECT_EQ(ball->StyleMaterialOverride, gold.MaterialToSet);
    // The first colour given to MakeBallMaterial becomes the light colour. It shows on the
    // renderer straight after ApplyToBall, with no frame in between.
    EXPECT_EQ(*ball->Renderer()->PropertyBlock().FindColor("_LColor"), Color::Hex(0xffd34d));
    EXPECT_EQ(gem->StyleMaterialOverride, nullptr) << "gems are not the effect's";
    gold.RemoveFromBall(*ball);
    EXPECT_EQ(ball->StyleMaterialOverride, nullptr);
    // The palette colour is not fixed by the test, so it only requires that the gold is gone.
    EXPECT_NE(*ball->Renderer()->PropertyBlock().FindColor("_LColor"), Color::Hex(0xffd34d));
}

TEST(BallLooksTest, AChildEffectBecomesTheFirstChildAndLeavesWithIt) {
    LevelScene game(EmptySand());
    ASSERT_TRUE(game.Ready()) << game.error;
    Ball* ball = MakeBall(game, {30, 0}, Type::Small, State::Active);
    BallEffectSpawnChild liquid;
    liquid.spawnTemplate = TemplateRef("Balls/Effects/Liquid");
    // Removing from a ball without children does nothing.
    liquid.RemoveFromBall(*ball);
    // Gives a destruction queued by mistake the time to happen before the ball is checked.
    game.Frame();
    ASSERT_TRUE(ball->Alive());

    // Added before the effect, so finding the effect at index 0 proves it was moved to the front
    // and not just appended.
    GameObject* other = game.GetScene().CreateObject("Something", &ball->GetTransform());
    liquid.ApplyToBall(*ball);
    ASSERT_EQ(ball->GetTransform().ChildCount(), 2);
    EXPECT_NE(ball->GetTransform().GetChild(0)->GetGameObject().GetComponent<LiquidBallEffect>(), nullptr);
    // The effect sits on the child, but LiquidBall appears on the ball itself; the frame lets the
    // child put it there.
    game.Frame();
    EXPECT_NE(ball->GetGameObject().GetComponent<LiquidBall>(), nullptr) << "the ball runs like water";

    liquid.RemoveFromBall(*ball);
    // Taking the effect off need not be complete when the call returns. Two frames pass before the
    // child, the LiquidBall and the collider's material are checked.
    game.Frame();
    game.Frame();
    ASSERT_EQ(ball->GetTransform().ChildCount(), 1);
    EXPECT_EQ(&ball->GetTransform().GetChild(0)->GetGameObject(), other);
    EXPECT_EQ(ball->GetGameObject().GetComponent<LiquidBall>(), nullptr);
    // The liquid effect must also hand back the physics material, or the ball would keep its
    // altered contact behaviour.
    EXPECT_EQ(ball->GetGameObject().GetComponent<Collider2D>()->Material(), Materials(game).NormalMaterial);
}

TEST(BallLooksTest, TheCurrentEffectIsEntryIdPlusOneAndNoneIsEntryZero) {
    LevelScene game(EmptySand());
    ASSERT_TRUE(game.Ready()) << game.error;
    BallsMaterialManager& m = Materials(game);
    ASSERT_EQ(m.ballEffects.size(), 5u);
    // No preview is set here, so this reads the player's own choice, which has to be "none" when
    // the test runs. Entry 0 is a null pointer, as the next line confirms.
    EXPECT_EQ(m.GetCurrentBallEffect(), m.ballEffects[0].get());
    EXPECT_EQ(m.GetCurrentBallEffect(), nullptr);
    // Ids 0 to 3 map to entries 1 to 4, so id 3 reaches the last of the five. The preview changes
    // after the scene was built, which shows it is looked up on each call.
    for (int id = 0; id < 4; ++id) {
        TryOn effect(std::nullopt, id);
        EXPECT_EQ(m.GetCurrentBallEffect(), m.ballEffects[static_cast<size_t>(id) + 1].get());
    }
}

TEST(BallLooksTest, PaintSplashesByImpactSpeedAboveTheTruckOnly) {
    // Speeds are compared strictly: 5.0 gives no splash but 5.1 gives one, 10.0 still gives one,
    // and 30.0 still gives two while 31.0 gives three.
    struct Case {
        float speed;
        int splashes;
    } speeds[] = {{4.9f, 0}, {5.0f, 0}, {5.1f, 1}, {10.0f, 1}, {12.0f, 2}, {30.0f, 2}, {31.0f, 3}};
    for (const Case& c : speeds) EXPECT_EQ(PaintSplashSpawner::SplashesForSpeed(c.speed), c.splashes) << c.speed;

    LevelScene game(EmptySand());
    ASSERT_TRUE(game.Ready()) << game.error;
    EventsManager events;
    // Registered before the paint is applied; the end of the test raises the level-completed event
    // through this object.
    game.GetScene().RegisterService(events);
    BallEffectSpawnChild paint;
    paint.spawnTemplate = TemplateRef("Balls/Effects/Paint");
    Ball* medium = MakeBall(game, {30, 20}, Type::Medium, State::Active);
    Ball* big = MakeBall(game, {34, 20}, Type::Big, State::Active);
    paint.ApplyToBall(*medium);
    paint.ApplyToBall(*big);
    game.Frame();
    game.Frame();
    EXPECT_EQ(big->GetTransform().ChildCount(), 0) << "big balls carry no paint";
    auto* spawner = medium->GetGameObject().GetComponentInChildren<PaintSplashSpawner>();
    ASSERT_NE(spawner, nullptr);
    ParticleSystem* splashes = spawner->system.Get();
    ASSERT_NE(splashes, nullptr);
    // Set after the frames have run, so start-up code cannot overwrite it. The ball at y 20 is
    // above this line, and an impact at 12 adds two particles.
    spawner->levelBottomY = 10.0f;
    spawner->OnImpact(12.0f);
    EXPECT_EQ(splashes->ParticleCount(), 2);
    // Just under the bottom line of 10. No frame runs between the two counts, so old particles
    // cannot expire: a splash here would raise the count from 2 to 4.
    medium->GetTransform().SetPosition({30, 9.9f, 0});
    spawner->OnImpact(12.0f);
    EXPECT_EQ(splashes->ParticleCount(), 2) << "no paint once it falls into the truck";

    // Winning the level must strip the paint: both the spawner in the child and the collision
    // listener on the ball itself have to go.
    events.OnLevelCompleted();
    game.Frame();
    game.Frame();
    EXPECT_EQ(medium->GetGameObject().GetComponentInChildren<PaintSplashSpawner>(), nullptr);
    EXPECT_EQ(medium->GetGameObject().GetComponent<PaintSplashCollisionListener>(), nullptr);
}

TEST(BallLooksTest, ImpactSoundsByWhatWasHitAndHowHard) {
    LevelScene game(EmptySand());
    ASSERT_TRUE(game.Ready()) << game.error;
    auto* sounds = game.GetScene().CreateObject("Sounds")->AddComponent<BallsSoundManager>();
    GameObject* cam = game.GetScene().CreateObject("Camera");
    // This object is never moved, so a case's `y` sets how far the hit is from it: 9.5 is still
    // heard, 10.5 is silent.
    sounds->CameraFollower = cam;
    // The values index `families` below, so both must keep the same order.
    enum Family { Plain, Pin, Car, Drill };
    // The tag picks the family and the speed picks the sound: 0.9 is silent, 2 plays sound 0, 3
    // and 4 play sound 1, 6 and 8 play sound 2. An untagged object stays silent even at 2.
    struct Case {
        const char* tag;
        float speed;
        float y;
        int family;  // -1: silence
        int index;
    } cases[] = {
        {"Ground", 2.0f, 0, Plain, 0}, {"Untagged", 2.0f, 0, -1, 0},     {"CylinderObstacle", 6.0f, 0, Pin, 2},
        {"Car", 4.0f, 0, Car, 1},      {"Drill", 3.0f, 0, Drill, 1},     {"Ground", 0.9f, 0, -1, 0},
        {"Ground", 8.0f, 10.5f, -1, 0}, {"Ground", 8.0f, 9.5f, Plain, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " at " + std::to_string(c.speed));
        GameObject* hit = game.GetScene().CreateObject("Hit");
        hit->SetTag(c.tag);
        Handle<AudioSource>* families[] = {sounds->BallCollisionSound, sounds->BallCollisionPinSound, sounds->BallCollisionCarSound,
                                           sounds->BallCollisionDrillSound};
        // A sound from the previous case may still be playing, and the check below wants exactly
        // one of the twelve, or none when the family is -1.
        for (auto* f : families)
            for (int i = 0; i < 3; ++i) f[i]->Stop();
        sounds->OnBallsCollision(c.speed, {0, c.y, 0}, hit);
        for (int f = 0; f < 4; ++f)
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(families[f][i]->IsPlaying(), f == c.family && i == c.index) << "family " << f << " sound " << i;
    }
}

/// Three level materials with two schemes each, a bonus and a neon look, and one debug scheme.
struct SchemeFixture {
    // The red channel carries the look's number, which Look() reads back.
    static std::shared_ptr<Material> Tinted(Color c) {
        auto m = std::make_shared<Material>("Sand", "Sand");
        m->SetColor(c);
        return m;
    }
    explicit SchemeFixture(LevelScene& game) {
        GameObject* cam = game.GetScene().CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>();
        manager = game.GetScene().CreateObject("Schemes")->AddComponent<ColorSchemeManager>();
        for (int i = 0; i < 2; ++i) {
            ColorSchemeManager::MaterialInScheme entry;
            // Black has red 0, so Look() already gives 0 before any scheme has been put on.
            entry.MaterialToChange = Tinted(Color::Black());
            // `k` goes into red as tenths and `i` into green: tint(7) has red 0.7 and reads back
            // as look 7, whichever entry it belongs to.
            auto tint = [&](int k) { return Tinted({static_cast<float>(k) / 10.0f, static_cast<float>(i), 0, 1}); };
            entry.Schemes = {tint(0), tint(1)};
            entry.DebugSchemes = {tint(7)};
            entry.BonusScheme = tint(8);
            entry.NeoneScheme = tint(9);
            manager->Materials.push_back(entry);
        }
    }
    /// Which look the level wears, by the first material's tint: 0, 1 schemes, 7 debug, 8 bonus, 9 neon.
    int Look() const {
        // Rounded, not truncated, because a tenth is not exact in a float and 0.7 times 10 could
        // otherwise end up as 6.
        int look = static_cast<int>(std::lround(manager->Materials[0].MaterialToChange->GetColor().r * 10.0f));
        EXPECT_EQ(manager->Materials[1].MaterialToChange->GetColor().r, manager->Materials[0].MaterialToChange->GetColor().r)
            << "every material changes together";
        return look;
    }
    // Belongs to the scene, so the fixture must not be used after its LevelScene is gone.
    ColorSchemeManager* manager;
};

TEST(BallLooksTest, ColourSchemesWrapAndBonusAndNeonComeAndGo) {
    LevelScene game(EmptySand());
    ASSERT_TRUE(game.Ready()) << game.error;
    SchemeFixture f(game);
    ColorSchemeManager& s = *f.manager;
    // Held by reference, so each later check sees the current setting.
    bool& bloom = game.GetScene().GetSystem<RenderSettings>().bloom.enabled;
    // With two schemes the number wraps modulo 2: 5 gives 1, and -1 gives 1 as well, where C++'s
    // own remainder would give -1.
    struct Case {
        int scheme, look;
    } wraps[] = {{0, 0}, {1, 1}, {2, 0}, {5, 1}, {-1, 1}};
    for (const Case& c : wraps) {
        s.ChangeColorScheme(c.scheme);
        EXPECT_EQ(f.Look(), c.look) << c.scheme;
        EXPECT_EQ(s.CurrentSchemeNum(), c.look);
    }
    s.ChangeColorScheme(1);
    s.ChangeColorSchemeToBonus();
    EXPECT_EQ(f.Look(), 8);
    EXPECT_EQ(s.CurrentSchemeNum(), 1) << "the bonus look keeps the scheme number";

    Camera* cam = game.GetScene().FindWithTag("MainCamera")->GetComponent<Camera>();
    // A copy taken before neon darkens the camera, to prove later that exactly this colour comes
    // back.
    Color sky = cam->backgroundColor;
    s.SetForceNeoneScheme(true);
    EXPECT_EQ(f.Look(), 9);
    EXPECT_TRUE(bloom);
    EXPECT_NE(cam->backgroundColor, sky) << "the neon night darkens the sky";
    s.ChangeColorScheme(0);
    EXPECT_EQ(f.Look(), 9) << "a new level stays neon while it is forced";
    s.SetForceNeoneScheme(false);
    // Scheme 1 returns, neither the bonus look worn just before neon nor the scheme 0 asked for
    // while neon was forced.
    EXPECT_EQ(f.Look(), 1);
    EXPECT_FALSE(bloom);
    EXPECT_EQ(cam->backgroundColor, sky);

    // Debug stepping: schemes 0 and 1, then neon (2), then the debug scheme (3); wrapping both ways.
    struct Step {
        int scheme, wrapped, look;
        bool neon;
    } steps[] = {{0, 0, 0, false}, {2, 2, 9, true}, {3, 3, 7, false}, {4, 0, 0, false}, {-1, 3, 7, false}, {6, 2, 9, true}};
    for (const Step& st : steps) {
        // ChangeColorSchemeDebug writes the wrapped number back into its argument, so it needs a
        // variable of its own.
        int n = st.scheme;
        s.ChangeColorSchemeDebug(n);
        EXPECT_EQ(n, st.wrapped) << st.scheme;
        EXPECT_EQ(f.Look(), st.look) << st.scheme;
        EXPECT_EQ(bloom, st.neon) << st.scheme;
    }
}

TEST(BallLooksTest, TheNeonEffectTurnsTheLevelNeonWhileABallCarriesIt) {
    LevelScene game(EmptySand());
    ASSERT_TRUE(game.Ready()) << game.error;
    SchemeFixture f(game);
    // Starts from scheme 1 so that the return from neon cannot be mistaken for a reset to scheme
    // 0.
    f.manager->ChangeColorScheme(1);
    BallEffectNeone neon;
    Ball* ball = MakeBall(game, {30, 0}, Type::Small, State::Active);
    Ball* gem = MakeBall(game, {32, 0}, Type::Bonus, State::Active);
    neon.ApplyToBall(*gem);
    EXPECT_EQ(f.Look(), 1) << "gems do not carry it";
    neon.ApplyToBall(*ball);
    EXPECT_EQ(f.Look(), 9);
    // Applied twice but removed once: the neon is a plain switch and does not count how often it
    // was put on.
    neon.ApplyToBall(*ball);
    neon.RemoveFromBall(*ball);
    EXPECT_EQ(f.Look(), 1) << "taking it off one ball clears it for the level";
}

}  // namespace
}  // namespace df
