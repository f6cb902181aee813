// Fuzzes the settings readers: the input stands as every settings file (device, ads, advert
// networks, analytics) of a fresh engine, and each reader takes what it needs from it: the
// advert networks' behaviour, the advert ids, the device's links, which are then opened as the
// menus open them. The input is also merged over the shipped settings, as a walkthrough's
// "settings" are.
#include <nlohmann/json.hpp>
#include <string>

#include "FuzzSupport.h"
#include "ads/AddIds.h"
#include "platform/device/Device.h"
#include "platform/packages/AdNetworkSettings.h"
#include "platform/storage/AssetDatabase.h"

namespace {
constexpr const char* kFiles[] = {"device", "ads", "adnetworks", "analytics"};

void ReadEverySetting() {
  std::string error;
  for (const char* name : kFiles) cp::Engine::Current().Assets().Settings(name, error);
  for (const char* network : {"video", "interstitial"}) {
    const cp::AdNetworkSettings s = cp::AdNetworkSettings::Read(network);
    if (!(s.loadDelaySeconds >= 0)) cp::fuzz::Broken("an advert network waits a negative time");
  }
  for (const std::string& id : {cp::AddIds::PeloraBannerId(), cp::AddIds::PeloraInterstitialId(),
                                cp::AddIds::VidoraAdId()}) {
    cp::AddIds::IsUnitId(id);
    cp::AddIds::IsGameId(id);
  }
  cp::Device::OpenURL(cp::AddIds::MoreGamesURL());
  cp::Device::OpenURL(cp::Device::StorePageURL());
  cp::Device::ApplicationIdentifier();
  // Every text of the device settings is a link some menu may open.
  if (const nlohmann::json* device = cp::Engine::Current().Assets().Settings("device", error))
    for (const auto& [key, value] : device->items())
      if (value.is_string()) cp::Device::OpenURL(value.get<std::string>());
  cp::Device::Reset();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path assets = cp::fuzz::Scratch() / "assets";
  const std::string text = cp::fuzz::Text(data, size);
  for (const char* name : kFiles)
    cp::fuzz::WriteFile(assets / "settings" / (std::string(name) + ".json"), text);
  // The readers need no game types: a bare engine is enough, and quick to make for every input.
  cp::Debug::SetSink(nullptr);
  {
    cp::Engine engine(cp::Engine::Options{assets, nullptr, 1});
    ReadEverySetting();
  }
  const nlohmann::json patch = nlohmann::json::parse(text, nullptr, false);
  if (!patch.is_discarded()) {
    std::unique_ptr<cp::Engine> engine =
        std::make_unique<cp::Engine>(cp::Engine::Options{cp::fuzz::ShippedAssets(), nullptr, 1});
    for (const char* name : kFiles) engine->Assets().OverrideSettings(name, patch);
    ReadEverySetting();
  }
  cp::Debug::Clear();
  return 0;
}
