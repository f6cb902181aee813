/*
 * Simulates a video advert network from a single static state that every method reads or changes.
 * Nothing ticks here: Initialize and Show only store a time and frame stamp, and the ready checks
 * work out from the engine's clock whether enough has passed since. Initialize has to come first,
 * Show goes through IsReady, and Reset returns everything to the state before Initialize.
 */
#include "platform/packages/VideoAdNetwork.h"

#include <map>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/packages/AdNetworkSettings.h"
#include "platform/packages/AdOverlay.h"

namespace cp {
namespace {
struct LoadStart {
  double time = 0;
  unsigned long long frame = 0;
};

struct VideoState {
  bool requested = false;
  bool failed = false;
  LoadStart started;
  // Placements whose advert was shown: when their next advert started loading.
  std::map<std::string, LoadStart> reloads;
  std::vector<std::string> shown;
};
VideoState& State() {
  static VideoState state;
  return state;
}

LoadStart Now() {
  const TimeState& clock = Engine::Current().Clock();
  return {clock.realTime, clock.frameCount};
}
}  // namespace

void VideoAdNetwork::Initialize(const std::string& gameId) {
  VideoState& s = State();
  // A failed start also counts as requested, so a second call cannot retry it; only Reset clears
  // the way.
  if (s.requested) return;
  s.requested = true;
  s.started = Now();
  if (gameId.empty() || AdNetworkSettings::Read("video").failInitialisation) {
    s.failed = true;
    Debug::Log("VideoAdNetwork: initialisation failed; no video adverts in this run");
  }
}

bool VideoAdNetwork::InitializeRequested() { return State().requested; }

bool VideoAdNetwork::IsInitialized() {
  const VideoState& s = State();
  return s.requested && !s.failed && AdNetworkWorkDone(s.started.time, s.started.frame, 0);
}

bool VideoAdNetwork::IsReady(const std::string& placementId) {
  const VideoState& s = State();
  if (!s.requested || s.failed || AdOverlay::FullScreenShowing()) return false;
  const AdNetworkSettings settings = AdNetworkSettings::Read("video");
  if (settings.neverReady) return false;
  auto reload = s.reloads.find(placementId);
  // A placement that has shown nothing yet counts from the network's start, whatever its id. With
  // a delay of 5 s, a start at 10 s and a show at 40 s, the next advert's delay counts from 40.
  const LoadStart& from = reload != s.reloads.end() ? reload->second : s.started;
  return AdNetworkWorkDone(from.time, from.frame, settings.loadDelaySeconds);
}

bool VideoAdNetwork::Show(const std::string& placementId) {
  if (!IsReady(placementId)) return false;
  // If the overlay refuses, nothing is recorded and the placement keeps its loaded advert.
  if (!AdOverlay::ShowFullScreen("VideoAdvert", AdOverlay::kVideoCountdownSeconds)) return false;
  VideoState& s = State();
  s.shown.push_back(placementId);
  s.reloads[placementId] = Now();
  return true;
}

const std::vector<std::string>& VideoAdNetwork::Shown() { return State().shown; }

// Assigns into the same static object, so a reference obtained from Shown() stays valid and sees
// an empty list.
void VideoAdNetwork::Reset() { State() = VideoState{}; }

}  // namespace cp
