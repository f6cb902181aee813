#include "ads/Adds.h"

#include "ads/AddsCalling.h"
#include "ads/PeloraAds.h"
#include "core/CreationOrder.h"
#include "platform/core/Engine.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/TypeRegistry.h"
#include "platform/device/Device.h"

namespace cp {

void Adds::Awake() { PlayerPrefs::SetInt(AddsCalling::kShowAds, 0); }

void Adds::Start() {
  DontDestroyOnLoad(gameObject());
  Device::SetScreenNeverSleep(true);
  PeloraAds::Shared().RequestInterstitial();
}

void Adds::Describe(TypeBuilder<Adds>& t) {
  // Created with the shared managers, before the level manager and everything else.
  t.CreationOrder(kEarlyCreation);
}

}  // namespace cp
