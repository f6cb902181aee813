// Cameras: where world points land on the screen, the way back, and which cameras draw.
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include "platform/core/Transform.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "support/RenderFixture.h"

namespace cp {
namespace {

class CameraTest : public test::RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    WriteScene("View", R"({"objects": [
      {"name": "Main", "tag": "MainCamera", "position": [0, 2, -10],
       "components": [{"type": "Camera", "fieldOfView": 90, "depth": 1}]},
      {"name": "Overlay", "components": [{"type": "Camera", "depth": 5, "clearFlags": "depth"}]},
      {"name": "Back", "components": [{"type": "Camera", "depth": -2, "clearFlags": "solid"}]},
      {"name": "Tilted", "active": false, "tag": "MainCamera", "rotation": [0, 90, 0],
       "components": [{"type": "Camera"}]}]})");
    Start("View");
  }
  Camera& Cam(const std::string& path) { return Get<Camera>(path); }
};

TEST_F(CameraTest, WorldPointsLandWhereTheViewShowsThem) {
  Camera& cam = Cam("Main");
  // 90° vertical view on a 1280×720 screen: at distance d the screen spans ±d vertically and
  // ±d·16/9 horizontally.
  struct Case {
    Vec3 world;
    Vec3 screen;
  };
  const Case cases[] = {
      {{0, 2, 0}, {640, 360, 10}},        // straight ahead: the centre, 10 units away
      {{0, 12, 0}, {640, 720, 10}},       // the top edge
      {{0, -8, 0}, {640, 0, 10}},         // the bottom edge
      {{-17.7777f, 2, 0}, {0, 360, 10}},  // the left edge
      {{8.8888f, 7, 0}, {960, 540, 10}},  // half way to the top-right corner
      {{0, 2, -15}, {640, 360, -5}},      // behind the camera: negative distance
  };
  for (const Case& c : cases) {
    const Vec3 s = cam.WorldToScreenPoint(c.world);
    EXPECT_NEAR(s.x, c.screen.x, 0.05f) << c.world.x << "," << c.world.y << "," << c.world.z;
    EXPECT_NEAR(s.y, c.screen.y, 0.05f) << c.world.x << "," << c.world.y << "," << c.world.z;
    EXPECT_NEAR(s.z, c.screen.z, 1e-4f);
    if (c.screen.z > 0) {
      const Vec3 back = cam.ScreenToWorldPoint(s);
      EXPECT_NEAR((back - c.world).Magnitude(), 0, 1e-3f);
    }
  }
}

TEST_F(CameraTest, TurningTheCameraAndChangingTheScreenMoveThePoint) {
  Camera& cam = Cam("Main");
  Find("Main").transform().SetLocalEulerAngles({0, 90, 0});  // now looking along +x
  Vec3 s = cam.WorldToScreenPoint({10, 2, -10});
  EXPECT_NEAR(s.x, 640, 0.05f);
  EXPECT_NEAR(s.z, 10, 1e-4f);
  // A point on the camera's left (world +z after turning right) is left of the centre.
  EXPECT_LT(cam.WorldToScreenPoint({10, 2, -5}).x, 640);

  Screen::SetSize(640, 360);
  s = cam.WorldToScreenPoint({10, 2, -10});
  EXPECT_NEAR(s.x, 320, 0.05f);
  EXPECT_NEAR(s.y, 180, 0.05f);
  cam.orthographic = true;
  cam.orthographicSize = 4;
  EXPECT_NEAR(cam.WorldToScreenPoint({10, 6, -10}).y, 360, 0.05f) << "4 units up is the top edge";
}

TEST_F(CameraTest, CamerasDrawByDepthAndTheMainOneIsTaggedAndActive) {
  auto names = [] {
    std::vector<std::string> out;
    for (Camera* c : Camera::allCameras()) out.push_back(c->gameObject().name);
    return out;
  };
  EXPECT_EQ(names(), (std::vector<std::string>{"Back", "Main", "Overlay"}));
  EXPECT_EQ(Camera::main(), &Cam("Main"));
  EXPECT_EQ(Cam("Overlay").clearFlags, CameraClear::Depth);

  Find("Main").SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr) << "the other tagged camera is inactive";
  Find("Tilted").SetActive(true);
  EXPECT_EQ(Camera::main(), &Cam("Tilted"));
  Cam("Back").SetEnabled(false);
  EXPECT_EQ(names(), (std::vector<std::string>{"Tilted", "Overlay"}));

  WriteScene(
      "Bad",
      R"({"objects": [{"name": "C", "components": [{"type": "Camera", "clearFlags": "sky"}]}]})");
  EXPECT_FALSE(engine_->Scenes().LoadNow("Bad"));
  EXPECT_TRUE(Debug::ContainsFragment("Camera.clearFlags"));
}

}  // namespace
}  // namespace cp
