/*
 * Takes a menu from JSON text to a template, on to scene objects, and then through layout and
 * touch to a button's click handler. The first test lays the canvas out before it reads the
 * button's rectangle, because the touches are aimed at the centre of that rectangle. The second
 * gives the parser two bad fields and expects no template and a message that names the field.
 */
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/PointerSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace df {
namespace {

constexpr const char* kPanel = R"({
  "root": { "name": "Menu", "components": [
      { "type": "RectTransform" },
      { "type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5 } ],
    "children": [
      { "name": "List", "components": [
          { "type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [600, 800] },
          { "type": "VerticalLayoutGroup", "spacing": 20, "padding": { "top": 40 },
            "childAlignment": 1, "childControlWidth": true, "childForceExpandWidth": true } ],
        "children": [
          { "name": "Play", "components": [
              { "type": "RectTransform", "sizeDelta": [0, 160] },
              { "type": "Image", "color": "#3CB371" },
              { "type": "Button", "targetGraphic": { "ref": "List/Play" } } ],
            "children": [
              { "name": "Text", "components": [
                  { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
                  { "type": "Label", "text": "<b>Play</b>", "fontSize": 64, "color": "#FFFFFF" } ] } ] } ] } ] }
})";

TEST(UiTemplate, PanelFromJsonLaysOutAndClicks) {
    std::string error;
    auto tpl = Template::FromText(kPanel, "ui/Menu", error);
    ASSERT_TRUE(tpl) << error;

    Scene scene;
    scene.GetSystem<PointerSystem>();
    InputSystem& input = scene.GetSystem<InputSystem>();
    // The screen is half the canvas's 1080x1920 reference on both axes, so one canvas unit is half
    // a pixel whatever the width/height match is.
    input.SetScreenSize({540, 960});
    GameObject* menu = scene.Instantiate(*tpl);
    ASSERT_TRUE(menu->GetComponent<Canvas>());
    // Paths start below the root, so neither this lookup nor the button's ref in the JSON names
    // Menu.
    auto* play = menu->GetTransform().Find("List/Play")->GetGameObject().GetComponent<Button>();
    ASSERT_TRUE(play);
    EXPECT_EQ(play->targetGraphic.Get(), play->GetGameObject().GetComponent<Image>());
    EXPECT_EQ(play->GetGameObject().GetComponentInChildren<Label>()->fontSize, 64);

    menu->GetComponent<Canvas>()->UpdateLayout();
    // List: 300x400 px centred; Play: full width, 80 px tall, 20 px below the list's top.
    Rect r = play->GetGameObject().GetComponent<RectTransform>()->ScreenRect();
    // The 300 px list is centred on a 540 px screen: (540 - 300) / 2 = 120. With y going up its
    // top is 480 + 200 = 680, and the top padding of 40 units takes 20 px off that.
    EXPECT_NEAR(r.x, 120, 1e-3f);
    EXPECT_NEAR(r.width, 300, 1e-3f);
    EXPECT_NEAR(r.y + r.height, 680 - 20, 1e-3f);
    EXPECT_NEAR(r.height, 80, 1e-3f);

    int clicks = 0;
    play->onClick.Add([&] { ++clicks; });
    // Down and up go in separate frames, so the press is handled before its release; both land at
    // (270, 620).
    input.Feed({InputEvent::Kind::FingerDown, 0, r.Center()});
    scene.Frame(0.02f);
    input.Feed({InputEvent::Kind::FingerUp, 0, r.Center()});
    scene.Frame(0.02f);
    EXPECT_EQ(clicks, 1);
}

TEST(UiTemplate, BadFieldsAreReportedNotCrashed) {
    std::string error;
    EXPECT_FALSE(Template::FromText(
        R"({"root": {"name": "P", "components": [{"type": "Image", "fillAmount": "full"}]}})", "ui/Bad", error));
    EXPECT_NE(error.find("fillAmount"), std::string::npos) << error;
    // The value is a valid number here; it is the key inside padding that is not known.
    EXPECT_FALSE(Template::FromText(
        R"({"root": {"name": "P", "components": [{"type": "VerticalLayoutGroup", "padding": {"middle": 3}}]}})",
        "ui/Bad", error));
    EXPECT_NE(error.find("middle"), std::string::npos) << error;
}

}  // namespace
}  // namespace df
