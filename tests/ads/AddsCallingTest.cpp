/*
 * Follows advert requests from the game's calls through the choice of network to the panel on
 * screen. The choice rests on three stored numbers: "Show_Ads" picks video at 0 and interstitials
 * at 1, "POP" becomes 1 once a video has been shown, and "adspur" at 1 holds back the ordinary
 * requests. The advert start-up object sets "Show_Ads" to 0 when its scene loads, so tests that
 * want another value write it after the load. Results are read from the networks' own records and
 * from the log; VideoRequests counts log lines, so loops that use it clear the log before each
 * round.
 */
#include "ads/AddsCalling.h"

#include "ads/AdScene.h"
#include "ads/AddsCall.h"
#include "ads/AdsFixture.h"
#include "ads/GuardedCall.h"
#include "ads/NativeAdsController.h"
#include "ads/VidoraAds.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/device/Device.h"
#include "platform/scene/SceneManager.h"

namespace cp {
namespace {

class AddsCallingTest : public test::AdsFixture {};

TEST_F(AddsCallingTest, FreshInstallAsksVideoFirstThenEveryLaterRequestGoesToInterstitials) {
  BootAndLoad();
  ASSERT_EQ(Pref("Show_Ads"), 0);
  ASSERT_EQ(Pref("POP"), 0);

  AddsCalling::Show_Ads();  // the first pause of a fresh install
  EXPECT_TRUE(Debug::Contains("Showing ad now..."));
  EXPECT_EQ(VideoAdNetwork::Shown(), std::vector<std::string>{"video"});
  EXPECT_EQ(Pref("POP"), 1);
  EXPECT_EQ(Pref("Show_Ads"), 1);
  ASSERT_NE(engine_->Find("AdCanvas/VideoAdvert"), nullptr);
  EXPECT_EQ(Time::timeScale(), 1.0f);  // showing an advert does not pause the game
  CloseAdvert();

  // Booting has already asked for an interstitial, so the check below compares with this count and
  // not with zero.
  const int loadsBefore = InterstitialAdNetwork::LoadRequests();
  AddsCalling::Show_Ads();  // the next failure panel
  EXPECT_EQ(InterstitialAdNetwork::ShownCount(), 1);
  EXPECT_EQ(VideoAdNetwork::Shown().size(), 1u);
  EXPECT_NE(engine_->Find("AdCanvas/InterstitialAdvert"), nullptr);
  // The wrapper asks for the next interstitial straight after showing one.
  EXPECT_EQ(InterstitialAdNetwork::LoadRequests(), loadsBefore + 1);
  EXPECT_EQ(VideoRequests(), 1);
}

TEST_F(AddsCallingTest, VideoNotReadyShowsNothingAndTheNextRequestAsksVideoAgain) {
  // The interstitial network loads without delay, so a shown count of 0 below comes from the
  // choice of network and not from an advert still loading.
  WriteSettings("adnetworks",
                R"({"video": {"neverReady": true}, "interstitial": {"loadDelaySeconds": 0}})");
  BootAndLoad();
  AddsCalling::Show_Ads();
  EXPECT_TRUE(Debug::Contains("Unable to show ad. The ad placement zone video is not ready."));
  // A refused video leaves both numbers at 0, which is what sends the second request to video
  // again.
  EXPECT_EQ(Pref("Show_Ads"), 0);
  EXPECT_EQ(Pref("POP"), 0);
  EXPECT_EQ(AdOverlay::FullScreenPanel(), nullptr);

  AddsCalling::Show_Ads();
  EXPECT_EQ(VideoRequests(), 2);
  EXPECT_EQ(InterstitialAdNetwork::ShownCount(), 0);
  EXPECT_TRUE(VideoAdNetwork::Shown().empty());
}

TEST_F(AddsCallingTest, WithAdvertsRemovedOnlyTheRewardedRequestReachesTheVideoNetwork) {
  // Both choices are tried, since each leads to a different network and both must honour the
  // removal.
  for (int network : {0, 1}) {
    SCOPED_TRACE(network);
    Debug::Clear();
    StartEmpty();
    // The empty start lets these numbers be stored before the boot scene creates its components.
    PlayerPrefs::SetInt("adspur", 1);
    PlayerPrefs::SetInt("POP", 1);
    ASSERT_TRUE(engine_->Scenes().LoadNow("Boot"));
    Run(0.5);
    // Loading the boot scene has just put this back to 0, so it is set only now.
    PlayerPrefs::SetInt("Show_Ads", network);

    AddsCalling::Show_Ads();
    GameObject& native = engine_->CreateObject("Native");
    // "POP" is 1 here, so "adspur" is what keeps this component from asking for an advert.
    native.AddComponent<NativeAdsController>();
    EXPECT_EQ(VideoRequests(), 0);
    EXPECT_EQ(InterstitialAdNetwork::ShownCount(), 0);
    EXPECT_EQ(AdOverlay::FullScreenPanel(), nullptr);

    AddsCalling::Show_Rewarded_Ads();
    EXPECT_EQ(VideoAdNetwork::Shown(), std::vector<std::string>{"video"});
    EXPECT_EQ(Pref("adspur"), 1);  // nothing ever writes it
  }
}

TEST_F(AddsCallingTest, ANetworkChoiceOtherThanZeroOrOneRequestsNothing) {
  BootAndLoad();
  PlayerPrefs::SetInt("Show_Ads", 2);
  // With "POP" at 1 a fallback to video would be open, so the silence below is due to the choice
  // of 2.
  PlayerPrefs::SetInt("POP", 1);
  AddsCalling::Show_Ads();
  EXPECT_EQ(VideoRequests(), 0);
  EXPECT_EQ(InterstitialAdNetwork::ShownCount(), 0);
}

TEST_F(AddsCallingTest, NativeAdsControllerRequestsOnlyOnDevicesThatHaveShownAVideo) {
  struct Case {
    int pop, adspur;
    bool requests;
  };
  // Of the four pairs, one asks: a video shown before ("POP" 1) and adverts not removed ("adspur"
  // 0).
  const Case cases[] = {{0, 0, false}, {1, 0, true}, {1, 1, false}, {0, 1, false}};
  WriteScene("Native", R"({"objects": [
    {"name": "Ads", "components": [{"type": "Adds"}, {"type": "PeloraAds"}, {"type": "VidoraAds"}]},
    {"name": "Panel", "active": false, "components": [{"type": "NativeAdsController"}]}]})");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "POP " << c.pop << " adspur " << c.adspur);
    Debug::Clear();
    StartEmpty();
    PlayerPrefs::SetInt("POP", c.pop);
    PlayerPrefs::SetInt("adspur", c.adspur);
    ASSERT_TRUE(engine_->Scenes().LoadNow("Native"));
    Run(0.5);
    EXPECT_EQ(VideoRequests(), 0);  // an inactive object asks for nothing
    // Activation itself makes the request: no frame runs between this line and the counts.
    Find("Panel").SetActive(true);
    // "Show_Ads" is 0 at every start, so a request goes to the video network.
    EXPECT_EQ(VideoRequests(), c.requests ? 1 : 0);
    EXPECT_EQ(VideoAdNetwork::Shown().size(), c.requests ? 1u : 0u);
  }
}

TEST_F(AddsCallingTest, InterstitialWrapperFallsBackToVideoOnlyOnDevicesThatHaveShownOne) {
  // Interstitials never load and video is ready at once, so the wrapper has to decide: with "POP"
  // at 0 it shows nothing, with 1 it shows one video.
  WriteSettings("adnetworks",
                R"({"video": {"loadDelaySeconds": 0}, "interstitial": {"neverReady": true}})");
  for (int pop : {0, 1}) {
    SCOPED_TRACE(pop);
    Debug::Clear();
    BootAndLoad();
    PlayerPrefs::SetInt("Show_Ads", 1);
    PlayerPrefs::SetInt("POP", pop);
    AddsCalling::Show_Ads();
    EXPECT_EQ(InterstitialAdNetwork::ShownCount(), 0);
    EXPECT_EQ(VideoAdNetwork::Shown().size(), pop == 1 ? 1u : 0u);
    EXPECT_EQ(Debug::Contains("Showing ad now..."), pop == 1);
  }
}

TEST_F(AddsCallingTest, AMissingInterstitialWrapperFailsOnlyTheGuardedRequest) {
  // No advert object lives in this scene, so a request for an interstitial finds no wrapper and
  // throws.
  WriteScene("Bare", R"({"objects": [{"name": "Level"}]})");
  Start("Bare");
  Frame();
  PlayerPrefs::SetInt("Show_Ads", 1);
  bool eventAfterAdvert = false;
  bool goesOn = false;
  GuardedCall(&Find("Level"), "GameOver", [&] {
    AddsCalling::Show_Ads();
    eventAfterAdvert = true;
  });
  // Reached because the guard returns normally instead of passing the failure on.
  goesOn = true;
  EXPECT_FALSE(eventAfterAdvert);  // the rest of the block is abandoned with the failed request
  EXPECT_TRUE(goesOn);
  EXPECT_TRUE(
      Debug::ContainsFragment("Fault: Level GameObject.GameOver: no interstitial advert wrapper"));
  Frame();  // and the game runs on
}

TEST_F(AddsCallingTest, ButtonsReachTheirNetworks) {
  // Each button targets the object it sits on, so the component named in its call string has to be
  // on that same object.
  WriteScene("Buttons", R"({"objects": [
    {"name": "Ads", "components": [{"type": "Adds"}, {"type": "PeloraAds"}, {"type": "VidoraAds"}]},
    {"name": "Video", "components": [{"type": "AddsCall"},
      {"type": "Button", "onClick": [{"target": "Video", "call": "AddsCall.ShowVidoraAd"}]}]},
    {"name": "Interstitial", "components": [{"type": "AddsCall"},
      {"type": "Button", "onClick": [
        {"target": "Interstitial", "call": "AddsCall.ShowPeloraInit"}]}]},
    {"name": "Banner", "components": [{"type": "AddsCall"},
      {"type": "Button", "onClick": [{"target": "Banner", "call": "AddsCall.ShowPeloraBanner"}]}]},
    {"name": "Scene", "components": [{"type": "AdScene"},
      {"type": "Button", "onClick": [{"target": "Scene", "call": "AdScene.ShowAd"}]}]},
    {"name": "VideoWrapper", "components": [{"type": "VidoraAds"},
      {"type": "Button", "onClick": [
        {"target": "VideoWrapper", "call": "VidoraAds.ShowVidoraAd"}]}]}]})");
  Start("Buttons");
  Run(0.5);
  auto press = [&](const char* name) { Get<Button>(name).Click(); };

  press("Banner");
  EXPECT_TRUE(InterstitialAdNetwork::BannerCreated());
  EXPECT_EQ(InterstitialAdNetwork::BannerPosition(), AdPosition::BottomCenter);
  EXPECT_NE(engine_->Find("AdCanvas/Banner"), nullptr);

  press("Video");  // a plain video request, whatever "Show_Ads" says
  EXPECT_EQ(VideoAdNetwork::Shown().size(), 1u);
  CloseAdvert();
  press("Interstitial");
  EXPECT_EQ(InterstitialAdNetwork::ShownCount(), 1);
  CloseAdvert();
  Run(0.5);  // the next interstitial loads

  // AdScene and VidoraAds go through the policy: a video has been shown, so interstitials now.
  press("Scene");
  EXPECT_EQ(InterstitialAdNetwork::ShownCount(), 2);
  CloseAdvert();
  Run(0.5);
  press("VideoWrapper");
  EXPECT_EQ(InterstitialAdNetwork::ShownCount(), 3);
  EXPECT_EQ(VideoAdNetwork::Shown().size(), 1u);
}

TEST_F(AddsCallingTest, TheVideoWrapperNamesTheDefaultZoneWhenNoPlacementIsGiven) {
  WriteSettings("adnetworks", R"({"video": {"neverReady": true}})");
  BootAndLoad();
  // Requests made through the policy name the zone "video"; a call with no placement falls back to
  // "default".
  VidoraAds::ShowAd();
  EXPECT_TRUE(Debug::Contains("Unable to show ad. The ad placement zone default is not ready."));
}

TEST_F(AddsCallingTest, RatingOpensTheStorePageAndMoreGamesOnlyAConfiguredLink) {
  struct Case {
    const char* moreGames;
    std::vector<std::string> opened;
  };
  const Case cases[] = {
      {"", {}},
      {"https://example.com/more games", {}},  // not a well-formed link: refused
      {"javascript:alert(1)", {}},
      {"https://example.com/moregames", {"https://example.com/moregames"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moreGames);
    WriteSettings("ads", std::string(R"({"MoreGamesURL": ")") + c.moreGames + "\"}");
    WriteSettings("device", R"({"applicationIdentifier": "com.example.check point",
      "storePageTemplate": "https://store.example.com/apps/details?id={id}"})");
    BootAndLoad();
    AddsCalling::More_Games();
    // The whole list is compared, so it has to start empty in each round although the round before
    // opened a store page.
    EXPECT_EQ(Device::OpenedLinks(), c.opened);
    AddsCalling::Show_Rating();
    // The rating link is the last one opened, after any more-games link; the space in the
    // identifier must arrive as %20.
    EXPECT_EQ(Device::OpenedLinks().back(),
              "https://store.example.com/apps/details?id=com.example.check%20point");
  }
}

}  // namespace
}  // namespace cp
