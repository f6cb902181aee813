/*
 * An unset "POP" reads as 0, so enabling the object requests nothing until a video has been shown.
 */
#include "ads/NativeAdsController.h"

#include "ads/AddsCalling.h"
#include "platform/core/PlayerPrefs.h"

namespace cp {

void NativeAdsController::OnEnable() {
  if (PlayerPrefs::GetInt(AddsCalling::kAdspur, 0) == 0 &&
      PlayerPrefs::GetInt(AddsCalling::kPOP, 0) == 1)
    AddsCalling::Show_Ads();
}

}  // namespace cp
