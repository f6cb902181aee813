#pragma once
// The game over its own settings, with the advert and analytics settings of the test: networks
// that load in a quarter of a second (unless a test says otherwise) and a boot scene that carries
// the ad start-up object as the splash does.
#include <filesystem>
#include <fstream>
#include <string>

#include "ads/Adds.h"
#include "ads/PeloraAds.h"
#include "platform/core/Component.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/packages/AdOverlay.h"
#include "platform/packages/AnalyticsService.h"
#include "platform/packages/InterstitialAdNetwork.h"
#include "platform/packages/VideoAdNetwork.h"
#include "platform/ui/Button.h"
#include "support/GameFixture.h"

namespace cp::test {

// Boot: the ad start-up object beside the two wrappers, as in the splash; Menu: a later scene.
constexpr const char* kBootScene = R"({"objects": [
  {"name": "Ads", "components": [
    {"type": "Adds"}, {"type": "PeloraAds"}, {"type": "VidoraAds"}]}]})";
constexpr const char* kMenuScene = R"({"objects": [{"name": "Menu"}]})";

class AdsFixture : public GameFixture {
 protected:
  static constexpr const char* kFastNetworks = R"({
    "video": {"loadDelaySeconds": 0.25}, "interstitial": {"loadDelaySeconds": 0.25}})";

  void SetUp() override {
    GameFixture::SetUp();
    // The test's own settings directory: the game's settings, then whatever the test writes.
    namespace fs = std::filesystem;
    const fs::path settings = dir_.Path() / "settings";
    fs::remove(settings);
    fs::create_directory(settings);
    for (const auto& entry :
         fs::directory_iterator(fs::path(CHECKPOINT_SOURCE_ASSETS) / "settings"))
      fs::copy_file(entry.path(), settings / entry.path().filename());
    WriteSettings("adnetworks", kFastNetworks);
    WriteScene("Boot", kBootScene);
    WriteScene("Menu", kMenuScene);
  }

  /// Writes assets/settings/<name>.json for this test (before the engine starts).
  void WriteSettings(const std::string& name, const std::string& json) {
    std::ofstream(dir_.Path() / "settings" / (name + ".json")) << json;
  }

  /// Starts a run in the boot scene and lets the first adverts load.
  void BootAndLoad() {
    Start("Boot");
    Run(0.5);
  }

  /// How many times the video wrapper was asked to show an advert (shown or not).
  static int VideoRequests() {
    int n = 0;
    for (const std::string& line : Debug::Lines())
      if (line == "Showing ad now..." || line.rfind("Unable to show ad.", 0) == 0) ++n;
    return n;
  }
  static int Pref(const char* key) { return PlayerPrefs::GetInt(key, 0); }
  /// Presses "Close" on the full-screen advert and lets the frame end.
  void CloseAdvert() {
    const GameObject* panel = AdOverlay::FullScreenPanel();
    ASSERT_NE(panel, nullptr) << "no advert is on screen";
    // A video advert shows its close control only when its countdown is over.
    for (int frame = 0; frame < 1000 && !Find("AdCanvas/" + panel->name + "/Close").activeSelf();
         ++frame)
      Frame();
    Get<Button>("AdCanvas/" + panel->name + "/Close").Click();
    Frame();
  }
};

}  // namespace cp::test
