/*
 * Renders one picture of the ball skins in a window, saves it to a file and reports success as an
 * exit code. RenderBallSheet builds a throwaway scene: a materials manager that supplies the
 * styles, an orthographic camera sized to the grid, a light, and a cell of objects per style.
 * Dress gives each ball its look through the renderer's property block, so waiting and active
 * balls share one base material. The window has to open before the scene is built, and the camera
 * has to be sized before the small balls, whose scale is derived from it.
 */
#include "shell/BallSheet.h"

#include <algorithm>
#include <iostream>

#include "balls/BallsMaterialManager.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/window/Application.h"
#include "shell/GameContent.h"

namespace df {

namespace {
void Dress(MeshRenderer& r, const BallsMaterialManager& materials, const BallStyle& style, const std::shared_ptr<Material>& colour,
           bool waiting, bool medium, bool second) {
    // Only the colours come from the source; the base material below is the inactive one for
    // active balls too. The source must hold _LightColor, _ShadowColor and _Curvature, because the
    // lookups are dereferenced unchecked.
    const std::shared_ptr<Material>& source = waiting ? materials.inactiveBallMaterial : colour;
    r.mesh = style.mesh;
    r.materials = {materials.inactiveBallMaterial};
    if (second && materials.ballSecondMaterial) r.materials.push_back(materials.ballSecondMaterial);
    MaterialProperties& block = r.PropertyBlock();
    block.SetColor("_LColor", *source->Properties().FindColor("_LightColor"));
    block.SetColor("_SColor", *source->Properties().FindColor("_ShadowColor"));
    block.SetVector("_LCurvature", *source->Properties().FindVector("_Curvature"));
    bool textured = medium && style.type == BallStyle::Type::Textured && style.activeTexture;
    // A textured style shown with medium off falls back to its pattern, and a null pattern turns
    // _PaintMix off.
    TexturePtr paint = textured ? (waiting ? style.inactiveTexture : style.activeTexture) : style.pattern;
    block.SetTexture("_MainTex", paint);
    block.SetFloat("_PaintMix", paint ? 1.0f : 0.0f);
    // A textured skin brings its own inactive picture, so only the other waiting balls are greyed
    // here.
    block.SetFloat("_PaintGrey", waiting && !textured ? 1.0f : 0.0f);
}
}  // namespace

int RenderBallSheet(const std::string& file, int width, int height) {
    GameContent::Register();
    ApplicationConfig config;
    config.width = width;
    config.height = height;
    Application app(config);
    if (!app.Init()) {
        std::cerr << "dunefall: cannot open a window with OpenGL 3.3 (see the log above)\n";
        return 1;
    }
    Scene scene("Ball Sheet", 1);
    GameObject* holder = scene.CreateObject("Materials");
    auto* materials = holder->AddComponent<BallsMaterialManager>();
    materials->Init();

    // Columns of cells; each cell: the skin large, then at the size a phone shows it, then grey.
    const int columns = 5;
    const int count = static_cast<int>(materials->ballStyles.size());
    // Rounds up so a part-filled row still counts: 14 styles give 18 / 5 = 3 rows, 16 give 4.
    const int rows = (count + columns - 1) / columns;
    const float cellW = 2.0f, cellH = 1.9f;
    float sheetH = rows * cellH;
    GameObject* camObj = scene.CreateObject("Main Camera");
    // Row 0 is centred on y = 0, so three rows (sheetH 5.7) put the camera at x 5, y -1.9, the
    // middle of the grid.
    camObj->GetTransform().SetPosition({columns * cellW * 0.5f, -sheetH * 0.5f + cellH * 0.5f, -14});
    auto* cam = camObj->AddComponent<Camera>();
    cam->projection = Camera::Projection::Orthographic;
    float aspect = static_cast<float>(width) / static_cast<float>(height);
    // Half the view's height, taking whichever fit needs more: three rows need 2.95, while ten
    // units of width need 5.1 in a square window.
    cam->orthographicSize = std::max(sheetH * 0.5f + 0.1f, columns * cellW * 0.5f / aspect + 0.1f);
    cam->backgroundColor = Color::Hex(0xd7f2fb);
    cam->backgroundTop = Color::Hex(0x6ec3f4);
    GameObject* sun = scene.CreateObject("Sun");
    sun->GetTransform().SetRotation(Quat::Euler(35, -25, 0));
    auto* light = sun->AddComponent<Light>();
    light->color = Color::Hex(0xfff3e0);

    // A phone's window is 8.6 units across at 540 pixels: a ball of 0.3 is 14 pixels round.
    float pixelsPerUnit = static_cast<float>(height) / (2.0f * cam->orthographicSize);
    // About 18.8 pixels turned into sheet units, so the small balls keep that pixel scale whatever
    // the window size or row count.
    float phoneBall = 0.3f * 540.0f / 8.6f * 0.5f * 2.0f / pixelsPerUnit;
    for (int i = 0; i < count; ++i) {
        const BallStyle& style = materials->ballStyles[static_cast<size_t>(i)];
        // Colours repeat when there are more styles than materials; the list must not be empty,
        // since its size is the divisor.
        const auto& colour = materials->ballsMaterials[static_cast<size_t>(i) % materials->ballsMaterials.size()];
        // Tied to positions in ballStyles: reordering that list moves the second material to other
        // skins.
        bool second = i == 8 || i == 13;
        float x = (static_cast<float>(i % columns) + 0.5f) * cellW - cellW * 0.5f + 0.75f;
        float y = -static_cast<float>(i / columns) * cellH + 0.3f;
        auto place = [&](Vec3 at, float size, bool waiting, bool medium) {
            GameObject* ball = scene.CreateObject(style.name);
            ball->GetTransform().SetPosition(at);
            ball->GetTransform().SetLocalScale({size, size, size});
            Vec3 tilt = (style.rotationMin + style.rotationMax) * 0.5f;
            // The midpoint of a nearly full turn says nothing about a pose (-180 to 180 gives 0),
            // so such styles get a fixed tilt.
            if (style.rotationMax.y - style.rotationMin.y > 300.0f) tilt = {20, 30, 0};
            ball->GetTransform().SetRotation(Quat::Euler(tilt.x, tilt.y, tilt.z));
            Dress(*ball->AddComponent<MeshRenderer>(), *materials, style, colour, waiting, medium, second);
        };
        place({x - 0.25f, y, 0}, 1.05f, false, true);
        // The skin's picture as the shop and the rewards show it.
        if (style.sprite) {
            GameObject* picture = scene.CreateObject(style.name + " picture");
            picture->GetTransform().SetPosition({x + 0.6f, y - 0.75f, 0});
            picture->GetTransform().SetLocalScale({0.42f, 0.42f, 1});
            auto* r = picture->AddComponent<MeshRenderer>();
            r->mesh = Mesh::Quad();
            auto m = std::make_shared<Material>("Unlit", "Skin Picture");
            m->SetMainTexture(style.sprite);
            m->SetBlend(BlendMode::Alpha);
            m->doubleSided = true;
            r->materials = {m};
        }
        place({x + 0.6f, y + 0.25f, 0}, phoneBall, false, false);
        place({x + 0.6f, y - 0.3f, 0}, phoneBall, true, false);
    }
    for (int frame = 1; app.BeginFrame(scene); ++frame) {
        scene.Frame(1.0f / 60.0f);
        app.Render(scene);
        // Frames 1 and 2 only draw; frame 3 is saved after Render and before EndFrame, and its
        // result decides the exit code.
        bool ok = frame < 3 || app.SaveScreenshot(file);
        app.EndFrame();
        if (frame >= 3) return ok ? 0 : 1;
    }
    // Reached when BeginFrame ends the loop before the third frame, so no picture was saved.
    return 1;
}

}  // namespace df
