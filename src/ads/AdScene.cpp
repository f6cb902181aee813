/*
 * Offers AddsCalling::Show_Ads as the operation "ShowAd", adding no condition of its own.
 */
#include "ads/AdScene.h"

#include "ads/AddsCalling.h"
#include "platform/core/TypeRegistry.h"

namespace cp {

void AdScene::ShowAd() { AddsCalling::Show_Ads(); }

void AdScene::Describe(TypeBuilder<AdScene>& t) { t.Op("ShowAd", &AdScene::ShowAd); }

}  // namespace cp
