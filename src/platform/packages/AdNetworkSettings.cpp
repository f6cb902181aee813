/*
 * Reads one network's section of the "adnetworks" settings and tells when work started at a given
 * time and frame is over.
 */
#include "platform/packages/AdNetworkSettings.h"

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/storage/AssetDatabase.h"

namespace cp {

// A missing section, or a value of the wrong type, leaves the defaults in place; a negative delay
// becomes 0.
AdNetworkSettings AdNetworkSettings::Read(const std::string& network) {
  AdNetworkSettings out;
  std::string error;
  const nlohmann::json* all = Engine::Current().Assets().Settings("adnetworks", error);
  if (!all || !all->contains(network) || !(*all)[network].is_object()) return out;
  const nlohmann::json& s = (*all)[network];
  if (auto it = s.find("loadDelaySeconds"); it != s.end() && it->is_number())
    out.loadDelaySeconds = std::max(0.0, it->get<double>());
  if (auto it = s.find("neverReady"); it != s.end() && it->is_boolean())
    out.neverReady = it->get<bool>();
  if (auto it = s.find("failInitialisation"); it != s.end() && it->is_boolean())
    out.failInitialisation = it->get<bool>();
  return out;
}

bool AdNetworkWorkDone(double startTime, unsigned long long startFrame, double delay) {
  // The frame test makes even a delay of 0 last until a later frame.
  const TimeState& clock = Engine::Current().Clock();
  // The small tolerance lets a delay that is a whole number of fixed steps end on its frame.
  return clock.frameCount > startFrame && clock.realTime + 1e-9 >= startTime + delay;
}

}  // namespace cp
