#include "minigames/TatooPreference.h"

#include "core/PlayerPrefsManager.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/TypeRegistry.h"

namespace cp {

void TatooPreference::Awake() {
  if (!wist || PlayerPrefs::GetInt(PlayerPrefsManager::IndexedKey("Tatto", 2)) != 1) return;
  // The saved design may be a customer's, of a body part with more designs than this model
  // wears, or an edited store: such a design is not shown.
  const int design = PlayerPrefsManager::Tatoo();
  if (design < 0 || design >= gameObject().childCount()) {
    Debug::Log("TatooPreference: no design " + std::to_string(design) + " on \"" +
               gameObject().Path() + "\"");
    return;
  }
  gameObject().GetChild(design).SetActive(true);
}

void TatooPreference::Describe(TypeBuilder<TatooPreference>& t) {
  t.Field("wist", &TatooPreference::wist);  // default false: shows the saved design when set
}

}  // namespace cp
