#include "ads/Adds.h"

#include "ads/AddsCalling.h"
#include "ads/AdsFixture.h"
#include "ads/Analytics.h"
#include "ads/GuardedCall.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/device/Device.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/PrefStore.h"

namespace cp {
namespace {

class AddsTest : public test::AdsFixture {};

TEST_F(AddsTest,
       StartUpResetsTheNetworkChoiceThenSurvivesKeepsTheScreenAwakeAndLoadsAnInterstitial) {
  StartEmpty();
  PlayerPrefs::SetInt("Show_Ads", 1);
  PlayerPrefs::SetInt("POP", 1);
  ASSERT_TRUE(engine_->Scenes().LoadNow("Boot"));
  // At creation: the first request of this run asks the video network again.
  EXPECT_EQ(Pref("Show_Ads"), 0);
  EXPECT_EQ(Pref("POP"), 1);  // never reset
  EXPECT_FALSE(Device::ScreenNeverSleeps());
  EXPECT_EQ(InterstitialAdNetwork::LoadRequests(), 0);

  Frame();  // the first frame
  EXPECT_TRUE(Device::ScreenNeverSleeps());
  EXPECT_EQ(InterstitialAdNetwork::LoadRequests(), 1);
  EXPECT_EQ(Find("Ads").scene(), &engine_->PersistentScene());

  ASSERT_TRUE(engine_->Scenes().LoadNow("Menu"));
  Run(0.5);
  ASSERT_NE(engine_->Find("Ads"), nullptr);
  EXPECT_EQ(PeloraAds::Instance.Get(), Find("Ads").GetComponent<PeloraAds>());
  // A request from the later scene reaches the surviving wrappers.
  PlayerPrefs::SetInt("Show_Ads", 1);
  AddsCalling::Show_Ads();
  EXPECT_EQ(InterstitialAdNetwork::ShownCount(), 1);
}

TEST_F(AddsTest, EveryRunStartsWithTheVideoNetworkAndPopStaysSet) {
  const std::filesystem::path store = dir_.Path() / "prefs.json";
  auto openStore = [&] { return std::make_unique<PrefStore>(store, [](const std::string&) {}); };

  Start("Boot", openStore());
  Run(0.5);
  AddsCalling::Show_Ads();
  ASSERT_EQ(Pref("Show_Ads"), 1);
  Frame();                   // committed at the end of the frame ...
  engine_->Prefs().Flush();  // ... and on disk before the next run opens the store

  Start("Boot", openStore());  // the next run on the same device
  EXPECT_EQ(Pref("Show_Ads"), 0);
  EXPECT_EQ(Pref("POP"), 1);
  Run(0.5);
  Debug::Clear();
  AddsCalling::Show_Ads();
  EXPECT_TRUE(Debug::Contains("Showing ad now..."));
  EXPECT_EQ(InterstitialAdNetwork::ShownCount(), 0);
}

TEST_F(AddsTest, TheGameSplashCarriesTheAdvertsAndTheAnalyticsLoggerIntoTheMenu) {
  UseGameScene("Splash");
  WriteScene("MainMenu", test::kMenuScene);
  Start("Splash");
  Run(3.5);
  ASSERT_EQ(ActiveScene(), "MainMenu");
  EXPECT_NE(engine_->Find("Ads"), nullptr);
  EXPECT_EQ(engine_->Find("Analytics"), nullptr);  // the component stayed behind ...
  GuardedCall(nullptr, "MainMenu", [] { Analytics::instance->Quenta("MainMenu"); });
  ASSERT_EQ(AnalyticsService::Events().size(), 1u);  // ... its logger did not
  EXPECT_EQ(AnalyticsService::Events()[0].name, "MainMenu");

  PlayerPrefs::SetInt("POP", 0);
  AddsCalling::Show_Ads();
  EXPECT_EQ(VideoAdNetwork::Shown(), std::vector<std::string>{"video"});
}

}  // namespace
}  // namespace cp
