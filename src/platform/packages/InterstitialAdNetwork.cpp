/*
 * Simulates loading and showing one interstitial at a time, from a single state shared by the
 * static methods. Load only records a start time and frame; no timer or callback runs. IsLoaded
 * works out on each call whether the load is done, and Show uses the load up, so another needs a
 * new Load. Banners take a separate path and need no load.
 */
#include "platform/packages/InterstitialAdNetwork.h"

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/packages/AdNetworkSettings.h"
#include "platform/packages/AdOverlay.h"

namespace cp {
namespace {
struct InterstitialState {
  bool loading = false;  // a load is under way or has finished and not been shown yet
  double loadTime = 0;
  unsigned long long loadFrame = 0;
  int loadRequests = 0;
  int shown = 0;
  bool bannerCreated = false;
  AdPosition bannerPosition = AdPosition::BottomCenter;
};
InterstitialState& State() {
  // Built on first use. Reset assigns a fresh value to this same object, so references to it stay
  // valid.
  static InterstitialState state;
  return state;
}
}  // namespace

void InterstitialAdNetwork::Load(const std::string& unitId) {
  InterstitialState& s = State();
  // Counted before the checks, so repeated and refused requests count as well.
  ++s.loadRequests;
  if (s.loading) return;
  if (unitId.empty()) {
    Debug::Log("InterstitialAdNetwork: no ad unit id was given; nothing was loaded");
    return;
  }
  if (AdNetworkSettings::Read("interstitial").failInitialisation) {
    Debug::Log("InterstitialAdNetwork: the network is not available; nothing was loaded");
    return;
  }
  const TimeState& clock = Engine::Current().Clock();
  s.loading = true;
  s.loadTime = clock.realTime;
  s.loadFrame = clock.frameCount;
}

bool InterstitialAdNetwork::IsLoaded() {
  const InterstitialState& s = State();
  if (!s.loading) return false;
  const AdNetworkSettings settings = AdNetworkSettings::Read("interstitial");
  // While neverReady is set the load stays pending, and because loading remains true, further Load
  // calls return early.
  return !settings.neverReady &&
         AdNetworkWorkDone(s.loadTime, s.loadFrame, settings.loadDelaySeconds);
}

bool InterstitialAdNetwork::Show() {
  // The overlay is asked only once a load is ready. If it refuses, loading stays set and the same
  // interstitial can be shown later.
  if (!IsLoaded() || !AdOverlay::ShowFullScreen("InterstitialAdvert")) return false;
  InterstitialState& s = State();
  s.loading = false;
  ++s.shown;
  return true;
}

bool InterstitialAdNetwork::CreateBanner(const std::string& unitId, AdPosition position) {
  if (unitId.empty()) {
    Debug::Log("InterstitialAdNetwork: no ad unit id was given; no banner was created");
    return false;
  }
  AdOverlay::ShowBanner();
  InterstitialState& s = State();
  s.bannerCreated = true;
  s.bannerPosition = position;
  return true;
}

bool InterstitialAdNetwork::BannerCreated() { return State().bannerCreated; }
AdPosition InterstitialAdNetwork::BannerPosition() { return State().bannerPosition; }
int InterstitialAdNetwork::LoadRequests() { return State().loadRequests; }
int InterstitialAdNetwork::ShownCount() { return State().shown; }

void InterstitialAdNetwork::Reset() { State() = InterstitialState{}; }

}  // namespace cp
