#pragma once
// Puts the look a saved choice names on a model: the bat of the chosen weapon, the coat of the
// chosen dog. A choice the model has no look for (a longer shop list, an edited store) shows
// look 0 with one log line; the store is left as it is.
#include <vector>

#include "platform/storage/Asset.h"

namespace cp {

class Component;
class Renderer;
class Texture;

namespace SavedLook {
/// Sets the main texture of `renderer`'s material to `looks[choice]`, or to `looks[0]` when
/// `choice` is out of range; the log line names `caller`'s object, `type` and `what` was chosen
/// ("weapon", "dog").
void Wear(Renderer& renderer, const std::vector<AssetRef<Texture>>& looks, int choice,
          const Component& caller, const char* type, const char* what);
}  // namespace SavedLook

}  // namespace cp
