/*
 * Tells the registry about the platform's own types and gives the asset database its loaders for
 * audio clips and sprites. The two entry points are independent of each other and share no state.
 */
#include "platform/PlatformTypes.h"

#include <cstring>
#include <fstream>

#include "platform/AssetDatabase.h"
#include "platform/AudioSource.h"
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Transform.h"
#include "platform/TypeRegistry.h"

namespace cp {
namespace {
void SetEnabled(Component& c, bool value) { c.SetEnabled(value); }

// Reads the length of a PCM WAV file from its header; 0 if it is not one.
float WavDuration(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  char header[44] = {};
  // A file shorter than 44 bytes fails this read and counts as length 0.
  if (!in.read(header, sizeof header)) return 0;
  if (std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0) return 0;
  uint32_t byteRate = 0, dataSize = 0;
  // Bytes 28 and 40 are the byte rate and data size when a 16-byte format chunk is followed
  // directly by the data chunk.
  std::memcpy(&byteRate, header + 28, 4);
  std::memcpy(&dataSize, header + 40, 4);
  // For example, 176400 data bytes at 88200 bytes per second give 2 seconds; a zero rate gives 0
  // instead of a division by zero.
  return byteRate ? static_cast<float>(dataSize) / static_cast<float>(byteRate) : 0;
}
}  // namespace

void RegisterPlatformTypes(TypeRegistry& registry) {
  // GameObject and the Component base use entries the registry already supplies; the concrete
  // types below are added by name.
  TypeBuilder<GameObject>(registry, registry.GameObjectType())
      .Op("SetActive", &GameObject::SetActive);
  TypeBuilder<Component>(registry, registry.ComponentBase()).Setter("enabled", &SetEnabled);
  registry.Add<Transform>("Transform");
  registry.Add<AudioSource>("AudioSource");
  registry.Add<Image>("Image");
  registry.Add<Button>("Button");
}

void RegisterPlatformAssets(AssetDatabase& assets) {
  assets.AddLoader<AudioClip>([](const std::filesystem::path& file, std::string&) {
    auto clip = std::make_shared<AudioClip>();
    clip->duration = WavDuration(file);
    return clip;
  });
  assets.AddLoader<Sprite>([](const std::filesystem::path&, std::string&) {
    return std::make_shared<Sprite>();
  });
}

}  // namespace cp
