#include "platform/setup/PlatformTypes.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/PlayableDirector.h"
#include "platform/animation/TimelineAsset.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/FootstepSounds.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/storage/AssetDatabase.h"
#include "platform/storage/ModelAsset.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Font.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenFade.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace cp {
namespace {
void SetEnabled(Component& c, bool value) { c.SetEnabled(value); }

// Reads the length of a PCM WAV file from its header; 0 if it is not one.
float WavDuration(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  char header[44] = {};
  if (!in.read(header, sizeof header)) return 0;
  if (std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0) return 0;
  uint32_t byteRate = 0, dataSize = 0;
  std::memcpy(&byteRate, header + 28, 4);
  std::memcpy(&dataSize, header + 40, 4);
  return byteRate ? static_cast<float>(dataSize) / static_cast<float>(byteRate) : 0;
}

// Reads the length of an Ogg Vorbis file: the sample rate from its identification header and
// the sample count from the granule position of its last page; 0 if it is not one.
float OggDuration(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  const std::streamoff size = in.tellg();
  if (size < 64) return 0;
  in.seekg(0);
  unsigned char first[64] = {};
  if (!in.read(reinterpret_cast<char*>(first), sizeof first)) return 0;
  // The first page holds one packet: "\x01vorbis", version, channels, then the rate.
  if (std::memcmp(first, "OggS", 4) != 0) return 0;
  const size_t packet = 27 + size_t{first[26]};
  if (packet + 16 > sizeof first || first[packet] != 1 ||
      std::memcmp(first + packet + 1, "vorbis", 6) != 0)
    return 0;
  uint32_t rate = 0;
  std::memcpy(&rate, first + packet + 12, 4);
  if (rate == 0) return 0;
  // The last page (flagged end-of-stream, version 0) lies within the file's tail: a page is at
  // most 65307 bytes long. Its capture pattern is searched backwards, skipping look-alikes in
  // the compressed data.
  const std::streamoff tail = std::min<std::streamoff>(size, 65536);
  std::string bytes(static_cast<size_t>(tail), '\0');
  in.seekg(size - tail);
  if (!in.read(bytes.data(), tail)) return 0;
  size_t last = bytes.rfind("OggS");
  while (last != std::string::npos &&
         (last + 14 > bytes.size() || bytes[last + 4] != 0 || (bytes[last + 5] & 4) == 0))
    last = last == 0 ? std::string::npos : bytes.rfind("OggS", last - 1);
  if (last == std::string::npos) return 0;
  int64_t granule = 0;
  std::memcpy(&granule, bytes.data() + last + 6, 8);
  return granule > 0 ? static_cast<float>(static_cast<double>(granule) / rate) : 0;
}

float SoundDuration(const std::filesystem::path& file) {
  return file.extension() == ".ogg" ? OggDuration(file) : WavDuration(file);
}
}  // namespace

void RegisterPlatformTypes(TypeRegistry& registry) {
  TypeBuilder<GameObject>(registry, registry.GameObjectType())
      .Op("SetActive", &GameObject::SetActive);
  TypeBuilder<Component>(registry, registry.ComponentBase()).Setter("enabled", &SetEnabled);
  registry.Add<Transform>("Transform");
  registry.Add<AudioSource>("AudioSource");
  registry.Add<FootstepSounds>("FootstepSounds");
  // UI: laid out, hit and drawn through UiDrawList; input routed by the EventSystem service.
  registry.Add<RectTransform>("RectTransform");
  registry.Add<Canvas>("Canvas");
  registry.Add<CanvasGroup>("CanvasGroup");
  registry.Add<Image>("Image");
  registry.Add<Text>("Text");
  registry.Add<Button>("Button");
  registry.Add<Slider>("Slider");
  registry.Add<HorizontalLayoutGroup>("HorizontalLayoutGroup");
  registry.Add<InputField>("InputField");
  registry.Add<EventTrigger>("EventTrigger");
  registry.Add<ScreenFade>("ScreenFade");
  // Animation and cutscenes, stepped by the AnimationService.
  registry.Add<Animator>("Animator");
  registry.Add<PlayableDirector>("PlayableDirector");
  RegisterPhysicsTypes(registry);
  // Rendering data: drawn by the window layer, kept (and stepped) headless too.
  registry.Add<Renderer>("Renderer");
  registry.Add<MeshRenderer>("MeshRenderer");
  registry.Add<SkinnedMeshRenderer>("SkinnedMeshRenderer");
  registry.Add<SpriteRenderer>("SpriteRenderer");
  registry.Add<Camera>("Camera");
  registry.Add<Light>("Light");
  registry.Add<ParticleSystem>("ParticleSystem");
  registry.Add<OnScreenJoystick>("OnScreenJoystick");
}

void RegisterPlatformAssets(AssetDatabase& assets) {
  assets.AddLoader<AudioClip>([](const std::filesystem::path& file, std::string&) {
    auto clip = std::make_shared<AudioClip>();
    clip->duration = SoundDuration(file);
    return clip;
  });
  assets.AddLoader<Sprite>(&Texture::LoadSprite);
  assets.AddLoader<Texture>(&Texture::Load);
  assets.AddLoader<Font>(
      [](const std::filesystem::path&, std::string&) { return std::make_shared<Font>(); });
  assets.AddLoader<AnimatorController>(&AnimatorController::Load);
  assets.AddLoader<TimelineAsset>(&TimelineAsset::Load);
  assets.AddLoader<ModelAsset>(&ModelAsset::Load);
  assets.AddLoader<Material>([&assets](const std::filesystem::path& file, std::string& error) {
    return Material::Load(file, assets, error);
  });
}

}  // namespace cp
