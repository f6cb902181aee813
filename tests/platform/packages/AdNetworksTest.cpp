/*
 * Runs two simulated advert networks, one for videos and one for interstitials and banners,
 * through the engine's frame loop and checks what reaches the screen. Each test writes its
 * settings before Start, then asks for an advert and steps frames until it is ready. Both networks
 * put their panels under the shared AdCanvas, and AdOverlay tells which one, if any, covers the
 * game. While a full-screen advert is up no other can be shown; closing it frees the screen at
 * once, though its object stays until the next frame.
 */
#include <gtest/gtest.h>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/device/Screen.h"
#include "platform/packages/AdOverlay.h"
#include "platform/packages/InterstitialAdNetwork.h"
#include "platform/packages/VideoAdNetwork.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/KitFixture.h"

namespace cp {
namespace {

class AdNetworksTest : public test::KitFixture {
 protected:
  // Works for either network because it takes the panel's name from AdOverlay. It needs a
  // full-screen advert to be up, and it steps frames while it waits, so game time may pass before
  // the click. The limit of 1000 frames keeps a control that never appears from hanging the test.
  // A failed ASSERT here leaves only this helper, not the calling test.
  void PressClose() {
    const GameObject* panel = AdOverlay::FullScreenPanel();
    ASSERT_NE(panel, nullptr) << "no advert is on screen";
    // A video advert shows its close control only when its countdown is over.
    for (int frame = 0; frame < 1000 && !Find("AdCanvas/" + panel->name + "/Close").activeSelf();
         ++frame)
      Frame();
    Get<Button>("AdCanvas/" + panel->name + "/Close").Click();
  }
};

TEST_F(AdNetworksTest, AVideoPlacementIsReadyAfterItsLoadDelayInRealTimeEvenWhilePaused) {
  WriteSettings("adnetworks", R"({"video": {"loadDelaySeconds": 0.5}})");
  Start();
  Time::SetTimeScale(0);  // the kit's background work does not follow the game's clock
  VideoAdNetwork::Initialize("1234567");
  // The request takes effect in the next frame, not inside the call.
  EXPECT_FALSE(VideoAdNetwork::IsInitialized());
  Frame();
  EXPECT_TRUE(VideoAdNetwork::IsInitialized());
  // With 64 frames a second the delay is 32 frames. One has passed already and this runs 30 more,
  // so the check falls at frame 31, the last one at which the placement must still be loading.
  Run(0.5 - 2 * kStep);
  EXPECT_FALSE(VideoAdNetwork::IsReady("video"));
  Frame();  // 0.5 s after the request
  EXPECT_TRUE(VideoAdNetwork::IsReady("video"));
  EXPECT_TRUE(VideoAdNetwork::IsReady(""));
}

TEST_F(AdNetworksTest, NothingLoadsWithinTheFrameOfTheRequest) {
  WriteSettings("adnetworks",
                R"({"video": {"loadDelaySeconds": 0}, "interstitial": {"loadDelaySeconds": 0}})");
  Start();
  VideoAdNetwork::Initialize("1234567");
  InterstitialAdNetwork::Load("pl-app-pub-1234567890123456/1234567890");
  // Even a delay of zero waits for a frame, so a caller never sees an advert ready in the frame
  // that asked for it.
  EXPECT_FALSE(VideoAdNetwork::IsReady("video"));
  EXPECT_FALSE(InterstitialAdNetwork::IsLoaded());
  Frame();
  EXPECT_TRUE(VideoAdNetwork::IsReady("video"));
  EXPECT_TRUE(InterstitialAdNetwork::IsLoaded());
}

// A network that never fills and one that fails to start must look alike to the game: nothing is
// ready, Show returns false and no panel appears.
TEST_F(AdNetworksTest, SettingsCanMakeTheNetworksNeverFillOrRefuseToStart) {
  struct Case {
    const char* settings;
    const char* log;  // the one line the kit writes, if any
  };
  const Case cases[] = {
      {R"({"video": {"neverReady": true, "loadDelaySeconds": 0},
           "interstitial": {"neverReady": true, "loadDelaySeconds": 0}})",
       nullptr},
      {R"({"video": {"failInitialisation": true}, "interstitial": {"failInitialisation": true}})",
       "initialisation failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    // Without this, a line logged by an earlier case could satisfy the check of a later one.
    Debug::Clear();
    WriteSettings("adnetworks", c.settings);
    Start();
    VideoAdNetwork::Initialize("1234567");
    InterstitialAdNetwork::Load("pl-app-pub-1234567890123456/1234567890");
    // The first case has no load delay, so five seconds rule out slowness as the reason that
    // nothing is ready.
    Run(5);
    EXPECT_FALSE(VideoAdNetwork::IsReady("video"));
    EXPECT_FALSE(VideoAdNetwork::Show("video"));
    EXPECT_FALSE(InterstitialAdNetwork::IsLoaded());
    EXPECT_FALSE(InterstitialAdNetwork::Show());
    EXPECT_EQ(AdOverlay::FullScreenPanel(), nullptr);
    if (c.log) {
      EXPECT_TRUE(Debug::ContainsFragment(c.log));
    }
  }
}

TEST_F(AdNetworksTest, AShownVideoCoversTheGameUntilClosedAndItsPlacementLoadsAgain) {
  // Longer than the advert's countdown, so the next one is still loading when this one closes.
  WriteSettings("adnetworks", R"({"video": {"loadDelaySeconds": 4}})");
  Start();
  VideoAdNetwork::Initialize("1234567");
  Run(4.25);
  ASSERT_TRUE(VideoAdNetwork::Show("video"));
  GameObject* panel = engine_->Find("AdCanvas/VideoAdvert");
  ASSERT_NE(panel, nullptr);
  EXPECT_NE(panel->GetComponent<Image>(), nullptr);
  // Showing an advert does not pause the game; its time scale stays as it was.
  EXPECT_EQ(Time::timeScale(), 1.0f);
  // One full-screen advert at a time: the other placement has loaded but must wait.
  EXPECT_FALSE(VideoAdNetwork::IsReady("other"));
  EXPECT_FALSE(VideoAdNetwork::Show("other"));

  // The advert stays over the game through a scene load.
  ASSERT_TRUE(engine_->Scenes().LoadNow("B"));
  Frame();
  ASSERT_TRUE(AdOverlay::FullScreenShowing());
  PressClose();
  EXPECT_FALSE(AdOverlay::FullScreenShowing());
  // The overlay stops counting the panel as soon as it is closed, but the object itself leaves the
  // canvas only with a frame.
  Frame();
  EXPECT_EQ(engine_->Find("AdCanvas/VideoAdvert"), nullptr);

  EXPECT_TRUE(VideoAdNetwork::IsReady("other"));
  EXPECT_FALSE(VideoAdNetwork::IsReady("video"));  // its next advert is still loading
  // The next load starts when the advert is shown, not when it is closed. The countdown takes
  // about 3 s of the 4 s delay, so one more second is enough; a load begun at closing would still
  // have 3 s to go.
  Run(1);
  EXPECT_TRUE(VideoAdNetwork::IsReady("video"));
  // The refused Show("other") leaves no entry; only adverts that reached the screen are listed.
  EXPECT_EQ(VideoAdNetwork::Shown(), std::vector<std::string>{"video"});
}

TEST_F(AdNetworksTest, AnAdvertCoversTheGameAndTakesItsTouchesUntilClosed) {
  WriteSettings("adnetworks", R"({"video": {"loadDelaySeconds": 0}})");
  // Written before Start so that the run loads it. Its button fills the screen on a canvas with
  // sorting order 100, so the advert has to win the raycast over a canvas that is itself ordered
  // high.
  std::ofstream(dir_.Path() / "scenes" / "A.json") << R"({"objects": [
    {"name": "GameCanvas", "components": [{"type": "Canvas", "sortingOrder": 100}, {"type": "RectTransform"}],
     "children": [{"name": "Play", "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
       {"type": "Image"}, {"type": "Button"}]}]}]})";
  Start();
  VideoAdNetwork::Initialize("1234567");
  Frame();
  const Vec2 centre{Screen::width() * 0.5f, Screen::height() * 0.5f};
  // Shows that the button takes the touch before the advert comes, so the different hit below is
  // the advert's doing.
  ASSERT_EQ(EventSystem::Current().Raycast(centre), engine_->Find("GameCanvas/Play"));

  ASSERT_TRUE(VideoAdNetwork::Show("video"));
  GameObject& panel = Find("AdCanvas/VideoAdvert");
  const Rect screen{0, 0, static_cast<float>(Screen::width()),
                    static_cast<float>(Screen::height())};
  EXPECT_EQ(panel.GetComponent<RectTransform>()->ScreenRect(), screen);
  EXPECT_EQ(EventSystem::Current().Raycast(centre), &panel);

  // A video runs its countdown first, in unscaled time: the close control comes after it.
  Time::SetTimeScale(0);
  Frame();
  GameObject& close = *panel.FindChild("Close");
  GameObject& countdown = *panel.FindChild("Countdown");
  EXPECT_FALSE(close.activeSelf());
  EXPECT_EQ(countdown.GetComponentInChildren<Text>()->text, "3");
  EXPECT_FALSE(EventSystem::Current().Tap(close)) << "no close before the countdown is over";
  // The label rounds the remaining time up: 1.5 s and the one frame before it leave about 1.48 s
  // of 3, which reads as 2.
  Run(1.5);
  EXPECT_EQ(countdown.GetComponentInChildren<Text>()->text, "2");
  Run(1.5);
  EXPECT_TRUE(close.activeSelf());
  EXPECT_FALSE(countdown.activeSelf());
  EXPECT_EQ(close.GetComponentInChildren<Text>()->text, "\xC3\x97") << "an \"x\" to close with";

  // The player taps "Close" like any button.
  ASSERT_TRUE(EventSystem::Current().Tap(close));
  Frame();
  EXPECT_FALSE(AdOverlay::FullScreenShowing());
  // A closed panel stays in the canvas until the next frame, so the raycast is tried only after
  // one more.
  Frame();
  EXPECT_EQ(EventSystem::Current().Raycast(centre), engine_->Find("GameCanvas/Play"));
}

TEST_F(AdNetworksTest, AnInterstitialLoadsOnceShowsOnceAndABannerStandsAtTheBottomCentre) {
  WriteSettings("adnetworks", R"({"interstitial": {"loadDelaySeconds": 0.25}})");
  Start();
  const std::string unit = "pl-app-pub-1234567890123456/1234567890";
  InterstitialAdNetwork::Load(unit);
  Run(0.125);
  InterstitialAdNetwork::Load(unit);  // already loading: the first load goes on
  // The two halves add up to the 0.25 s of the first load. Had the second request restarted it,
  // the advert would be ready only at 0.375 s. The repeated request is still counted.
  Run(0.125);
  ASSERT_TRUE(InterstitialAdNetwork::IsLoaded());
  EXPECT_EQ(InterstitialAdNetwork::LoadRequests(), 2);

  ASSERT_TRUE(InterstitialAdNetwork::Show());
  EXPECT_NE(engine_->Find("AdCanvas/InterstitialAdvert/Close"), nullptr);
  // Showing uses up the loaded advert, so another Show needs another Load first.
  EXPECT_FALSE(InterstitialAdNetwork::IsLoaded());
  EXPECT_FALSE(InterstitialAdNetwork::Show());
  PressClose();
  EXPECT_EQ(InterstitialAdNetwork::ShownCount(), 1);

  ASSERT_TRUE(InterstitialAdNetwork::CreateBanner(unit, AdPosition::BottomCenter));
  // A second banner takes the place of the first at once. The canvas therefore holds two children
  // below and not three.
  ASSERT_TRUE(InterstitialAdNetwork::CreateBanner(unit, AdPosition::BottomCenter));
  EXPECT_EQ(Find("AdCanvas").childCount(), 2);  // the closing panel and one banner
  Frame();
  EXPECT_EQ(Find("AdCanvas").childCount(), 1);
  GameObject* banner = engine_->Find("AdCanvas/Banner");
  ASSERT_NE(banner, nullptr);
  // Half of the width left over goes on each side, and y 0 is the bottom edge of the screen.
  const Rect bottomCentre{(Screen::width() - AdOverlay::kBannerWidth) * 0.5f, 0,
                          AdOverlay::kBannerWidth, AdOverlay::kBannerHeight};
  EXPECT_EQ(banner->GetComponent<RectTransform>()->ScreenRect(), bottomCentre);
  EXPECT_EQ(InterstitialAdNetwork::BannerPosition(), AdPosition::BottomCenter);
  EXPECT_FALSE(AdOverlay::FullScreenShowing());  // a banner does not cover the game
}

TEST_F(AdNetworksTest, ANewRunStartsTheKitsAfresh) {
  WriteSettings("adnetworks",
                R"({"video": {"loadDelaySeconds": 0}, "interstitial": {"loadDelaySeconds": 0}})");
  Start();
  VideoAdNetwork::Initialize("1234567");
  InterstitialAdNetwork::Load("pl-app-pub-1234567890123456/1234567890");
  Frame();
  ASSERT_TRUE(VideoAdNetwork::Show("video"));
  // Restarts with an advert still open and another loaded. The networks are reached through static
  // calls, so a new run has to clear their state and the overlay's itself.
  Start();
  EXPECT_FALSE(VideoAdNetwork::InitializeRequested());
  EXPECT_TRUE(VideoAdNetwork::Shown().empty());
  EXPECT_FALSE(InterstitialAdNetwork::IsLoaded());
  EXPECT_EQ(InterstitialAdNetwork::LoadRequests(), 0);
  EXPECT_FALSE(AdOverlay::FullScreenShowing());
}

TEST_F(AdNetworksTest, AnEmptyIdStartsNothing) {
  WriteSettings("adnetworks",
                R"({"video": {"loadDelaySeconds": 0}, "interstitial": {"loadDelaySeconds": 0}})");
  Start();
  VideoAdNetwork::Initialize("");
  InterstitialAdNetwork::Load("");
  EXPECT_FALSE(InterstitialAdNetwork::CreateBanner("", AdPosition::BottomCenter));
  // With no load delay, a request that had been accepted would be ready long before this ends.
  Run(1);
  EXPECT_FALSE(VideoAdNetwork::IsReady("video"));
  EXPECT_FALSE(InterstitialAdNetwork::IsLoaded());
  EXPECT_FALSE(InterstitialAdNetwork::BannerCreated());
}

}  // namespace
}  // namespace cp
