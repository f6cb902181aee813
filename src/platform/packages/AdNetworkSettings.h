#pragma once
// How the simulated advert networks behave in this run, read from settings/adnetworks.json:
//
//   { "video":        { "loadDelaySeconds": 1.0, "neverReady": false, "failInitialisation": false
//   },
//     "interstitial": { "loadDelaySeconds": 1.0, "neverReady": false, "failInitialisation": false }
//     }
//
// Tests and runs set these to make adverts load quickly, never load, or the network refuse to
// start, the way a real network behaves on a device without fill or without a connection.
#include <string>

namespace cp {

struct AdNetworkSettings {
  double loadDelaySeconds = 1.0;    // real seconds from a request until its advert has loaded
  bool neverReady = false;          // no advert ever loads (no fill)
  bool failInitialisation = false;  // the network refuses to start

  /// The settings of `network` ("video", "interstitial"); bad or missing values keep defaults.
  static AdNetworkSettings Read(const std::string& network);
};

/// True once `delay` real seconds and at least one frame have passed since the work started.
bool AdNetworkWorkDone(double startTime, unsigned long long startFrame, double delay);

}  // namespace cp
