/*
 * Decodes the pictures, models and sounds that the asset database lists as used and collects one
 * text line per problem. Run goes through sprites, textures, models and sounds in that order, and
 * the helpers append to the same list. A failure never stops the run, so one pass reports the
 * problems of all the kinds.
 */
#include "platform/present/AssetContentCheck.h"

#include <SDL.h>

#include <memory>

#include "platform/present/GltfModel.h"
#include "platform/present/Image2D.h"
#include "platform/present/MixerAudioBackend.h"
#include "platform/render/Texture.h"
#include "platform/storage/Asset.h"
#include "platform/storage/AssetDatabase.h"
#include "platform/storage/ModelAsset.h"

namespace cp {
namespace {

void CheckPicture(const AssetDatabase& assets, const std::string& path,
                  std::vector<std::string>& lines) {
  Image2D image;
  std::string error;
  if (!Image2D::LoadPng(assets.Root() / path, image, error))
    lines.push_back(path + ": the picture cannot be decoded (" + error + ")");
}

// A model as the renderer reads it: its parts, and each part's picture, embedded or a file.
void CheckModel(const AssetDatabase& assets, const std::string& path,
                std::vector<std::string>& lines) {
  std::vector<MeshData> parts;
  std::string error;
  // A model that fails to load has no parts worth looking at, so it gets this one line. Load also
  // fails for a model that yields no parts.
  if (!GltfModel::Load(assets.Root() / path, assets.Root(), parts, error)) {
    lines.push_back(path + ": the model cannot be drawn (" + error + ")");
    return;
  }
  for (size_t i = 0; i < parts.size(); ++i) {
    Image2D image;
    const MeshData& part = parts[i];
    // A part gets one line at most. Its picture file is tried when there are no embedded bytes or
    // when those decode well, so a part with both has both checked until one fails.
    if (!part.textureBytes.empty() && !Image2D::Decode(part.textureBytes, image, error))
      lines.push_back(path + ": the picture embedded in part " + std::to_string(i) +
                      " cannot be decoded (" + error + ")");
    else if (!part.texture.empty() && !Image2D::LoadPng(assets.Root() / part.texture, image, error))
      lines.push_back(path + ": the picture " + part.texture + " of part " + std::to_string(i) +
                      " cannot be decoded (" + error + ")");
  }
}

void CheckSounds(const AssetDatabase& assets, const std::vector<std::string>& paths,
                 std::vector<std::string>& lines) {
  // Leaving before the mixer opens means that a project without sounds cannot fail for want of a
  // sound decoder.
  if (paths.empty()) return;
  // The check plays nothing: the silent driver decodes as the real device would, and needs no
  // sound hardware.
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  std::string error;
  std::unique_ptr<MixerAudioBackend> mixer = MixerAudioBackend::Open(assets.Root(), error);
  // The driver choice matters only while the mixer opens. It is reset before the test below, so
  // the override is gone on the failure path as well.
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  if (!mixer) {
    // Without a mixer no sound can be judged, so one line stands for them all and carries no path.
    lines.push_back("the sounds cannot be checked: no sound decoder (" + error + ")");
    return;
  }
  for (const std::string& path : paths)
    if (!mixer->Decodes(path, error))
      lines.push_back(path + ": the sound cannot be decoded (" + error + ")");
}

}  // namespace

std::vector<std::string> AssetContentCheck::Run(const AssetDatabase& assets) {
  std::vector<std::string> lines;
  for (const std::string& path : assets.UsedPaths<Sprite>()) CheckPicture(assets, path, lines);
  for (const std::string& path : assets.UsedPaths<Texture>()) CheckPicture(assets, path, lines);
  for (const std::string& path : assets.UsedPaths<ModelAsset>()) CheckModel(assets, path, lines);
  CheckSounds(assets, assets.UsedPaths<AudioClip>(), lines);
  return lines;
}

}  // namespace cp
