#pragma once
// The small menu controllers (level selection, player selection, the main menu's controller)
// over a run booted the way the game boots: adverts, analytics and the music player in a first
// scene, as the splash holds them. Then the scene under test is loaded with its controller on
// "Menu", a hidden "Loading" panel and an audio button; the scenes it leads to are plain.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ads/AdsFixture.h"
#include "core/soundHandler.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/packages/AnalyticsService.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace cp::test {

class MenuControllerFixture : public AdsFixture {
 protected:
  void SetUp() override {
    AdsFixture::SetUp();
    WriteScene("Boot", R"({"objects": [
      {"name": "Ads", "components": [{"type": "Adds"}, {"type": "PeloraAds"}, {"type": "VidoraAds"}]},
      {"name": "Analytics", "components": [{"type": "Analytics"}]},
      {"name": "Music", "prefab": "prefabs/MusicPlayer.json"}]})");
    // Boots that lack a part the guarded requests need.
    WriteScene("BootNoAds", R"({"objects": [
      {"name": "Analytics", "components": [{"type": "Analytics"}]},
      {"name": "Music", "prefab": "prefabs/MusicPlayer.json"}]})");
    WriteScene("BootNoAnalytics", R"({"objects": [
      {"name": "Ads", "components": [{"type": "Adds"}, {"type": "PeloraAds"}, {"type": "VidoraAds"}]},
      {"name": "Music", "prefab": "prefabs/MusicPlayer.json"}]})");
    for (const char* scene : {"GamePlay", "MainMenu", "LevelSelection", "CharacterSelection"})
      WriteScene(scene, R"({"objects": [{"name": "Elsewhere"}]})");
  }

  /// Writes the scene under test: `controller` is the controller's JSON without its wiring,
  /// `extra` further objects (JSON, each with a leading comma).
  void WriteMenuScene(const std::string& name, const std::string& controller,
                      const std::string& extra = "") {
    const std::string type = nlohmann::json::parse(controller)["type"].get<std::string>();
    std::string wired = controller;
    wired.pop_back();  // the closing brace: the wiring follows
    wired += R"(, "AudioButton": "Audio", "Loading": "Loading"})";
    WriteScene(name, R"({"objects": [
      {"name": "Menu", "components": [)" +
                         wired + R"(]},
      {"name": "Loading", "active": false},
      {"name": "Audio", "components": [{"type": "Image"}, {"type": "Button", "onClick": [
        {"target": "Menu", "call": ")" +
                         type + R"(.AudioButtonFunction"}]}]})" + extra + "]}");
  }

  /// A new run: the boot scene (with `prefs` stored first), then the scene under test and its
  /// first frame.
  void Open(const std::string& scene, const std::function<void()>& prefs = {},
            const std::string& boot = "Boot") {
    StartEmpty();
    if (prefs) prefs();
    Debug::Clear();  // each run's log lines (adverts are counted from them) stand alone
    ASSERT_TRUE(engine_->Scenes().LoadNow(boot));
    Run(0.5);
    ASSERT_TRUE(engine_->Scenes().LoadNow(scene));
    Frame();
  }

  template <class T>
  T& Controller() {
    return Get<T>("Menu");
  }

  /// After an operation that started the loading routine: the panel shows, the scene stays for
  /// the 3-s wait and `next` follows.
  void ExpectLoad(const std::string& next) {
    const std::string here = ActiveScene();
    EXPECT_TRUE(Find("Loading").activeSelf()) << "the loading panel is not shown";
    Run(3.0 - kStep);
    EXPECT_EQ(ActiveScene(), here) << "left before the 3-s wait was over";
    Run(2 * kStep);
    EXPECT_EQ(ActiveScene(), next);
  }

  static std::vector<std::string> Events() {
    std::vector<std::string> names;
    for (const auto& e : AnalyticsService::Events()) names.push_back(e.name);
    return names;
  }
  /// Every advert request that reached a network (video, shown or not; interstitial shown).
  static int AdvertRequests() { return VideoRequests() + InterstitialAdNetwork::ShownCount(); }
  std::string AudioSprite() {
    const Image& image = Get<Image>("Audio");
    return image.sprite ? image.sprite->path : "";
  }
  void PressAudio() {
    Get<Button>("Audio").Click();
    Frame();
  }
};

}  // namespace cp::test
