#pragma once
// The video advert network's kit, simulated: it starts with the game's id, loads one advert per
// placement in the background (settings/adnetworks.json "video" sets how long that takes, or that
// nothing ever loads, or that the network refuses to start) and shows a loaded advert as a
// full-screen panel over the game (AdOverlay). After an advert has been shown, its placement
// loads the next one. Nothing is ready while another full-screen advert is on screen. An empty
// id, or settings that make it fail, leave the network unavailable for the run (one log line).
// Its state lasts for one run: a new engine starts it afresh.
//
// The kit never writes an id to the log.
#include <string>
#include <vector>

namespace cp {

class VideoAdNetwork {
 public:
  /// Starts the network with the game's id (once per run); the first adverts start loading.
  static void Initialize(const std::string& gameId);
  /// True once Initialize has been called in this run (whatever its outcome).
  static bool InitializeRequested();
  /// True if the network started and its start-up has finished (one frame after Initialize).
  static bool IsInitialized();
  /// True if the advert of `placementId` ("" for the default) has loaded and can be shown now.
  static bool IsReady(const std::string& placementId);
  /// Shows the placement's advert and starts loading the next; false if it is not ready.
  static bool Show(const std::string& placementId);
  /// The placements of every advert shown in this run, in order.
  static const std::vector<std::string>& Shown();
  /// Forgets everything: a new run starts (the engine calls this when it starts).
  static void Reset();
};

}  // namespace cp
