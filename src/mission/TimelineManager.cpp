#include "mission/TimelineManager.h"

#include "core/CreationOrder.h"
#include "core/GameManager.h"
#include "platform/animation/PlayableDirector.h"
#include "platform/animation/TimelineAsset.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/ValidationReport.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"

namespace cp {

Ref<TimelineManager> TimelineManager::instance_;

namespace {
// Mode switches go over the scene's lists entry by entry; an entry whose object is gone is
// reported and skipped, so the rest of the scene still changes mode.
void SetEachActive(const std::vector<Ref<GameObject>>& list, bool active, const char* listName) {
  const std::vector<Ref<GameObject>> entries = list;  // activation hooks may edit the field
  for (size_t i = 0; i < entries.size(); ++i) {
    if (!entries[i]) {
      Debug::Log(std::string("TimelineManager: ") + listName + " entry " + std::to_string(i) +
                 " is missing; skipped");
      continue;
    }
    entries[i]->SetActive(active);
  }
}
}  // namespace

void TimelineManager::Awake() {
  // Only when no live instance is registered: after a reload of the gameplay scene the old one
  // is gone and the new scene's cutscene player takes over.
  if (!instance_) instance_ = this;
}

void TimelineManager::OnDestroy() {
  if (instance_ == this) instance_ = nullptr;
}

void TimelineManager::Init() { isTimeLine(false); }

void TimelineManager::isTimeLine(bool status) {
  Player->SetActive(!status);
  CutsceneCamera->gameObject().SetActive(status);
  const std::vector<Ref<CanvasGroup>> groups = Fade;
  for (size_t i = 0; i < groups.size(); ++i) {
    if (!groups[i]) {
      Debug::Log("TimelineManager: Fade entry " + std::to_string(i) + " is missing; skipped");
      continue;
    }
    groups[i]->alpha = status ? 0.0f : 1.0f;
    groups[i]->blocksRaycasts = !status;
  }
  SetEachActive(CutscenesHideObjects, !status, "CutscenesHideObjects");
  // The show list comes last, so an object on both lists follows the cutscene mode.
  SetEachActive(CutscenesShowObject, status, "CutscenesShowObject");
}

void TimelineManager::PlayFromTimelines(cp::Cutscene CurrentCutscene) {
  PlayFromTimelines(static_cast<int>(CurrentCutscene));
}

void TimelineManager::PlayFromTimelines(int index) {
  const int n = static_cast<int>(Custscens.size());
  if (n == 0 || index < 0) {
    Debug::Log("TimelineManager: PlayFromTimelines(" + std::to_string(index) + ") with " +
               std::to_string(n) + " timelines plays nothing");
    return;
  }
  const int chosen = index >= n ? n - 1 : index;
  playableDirector->Play(Custscens[static_cast<size_t>(chosen)].asset);
  SkipButton->onClick.RemoveAllListeners();
  Ref<TimelineManager> self = this;
  SkipButton->onClick.AddListener([self] { self->SkipCutscene(); });
}

void TimelineManager::SkipCutscene() {
  // The constant is single precision, the subtraction double: 0.10000000149011612 s.
  playableDirector->SetTime(playableDirector->duration() - static_cast<double>(0.1f));
}

// Cutscenes are played by id, so the list holds one timeline per id; a shorter list would play
// its last timeline for every id past its end. The player model is switched with every change of
// mode, and the level manager hides the gameplay UI through the first group.
void TimelineManager::Validate(const TimelineManager& manager, ValidationReport& report) {
  report.AtLeast("Custscens", manager.Custscens.size(), kCutsceneCount,
                 "one timeline per cutscene id");
  if (!manager.Player && !report.Holds<GameManager>())
    report.Breach("Player", "is not set, and no GameManager in the scene hands the player over");
  if (report.AtLeast("Fade", manager.Fade.size(), 1, "")) report.EachSet("Fade", manager.Fade);
}

void TimelineManager::Describe(TypeBuilder<TimelineManager>& t) {
  t.CreationOrder(kEarlyCreation)
      .Field("CutsceneCamera", &TimelineManager::CutsceneCamera)  // camera; active in cutscenes
      .Field("Fade", &TimelineManager::Fade)  // UI groups; hidden and inert in cutscenes
      .Field("SkipButton", &TimelineManager::SkipButton)  // button; wired to SkipCutscene
      .Field("playableDirector", &TimelineManager::playableDirector)  // plays every cutscene
      .Field("Custscens", &TimelineManager::Custscens)  // timelines, in Cutscene order
      .Field("CutscenesShowObject", &TimelineManager::CutscenesShowObject)    // cutscene only
      .Field("CutscenesHideObjects", &TimelineManager::CutscenesHideObjects)  // play mode only
      .Field("Player", &TimelineManager::Player)  // the player model; the level manager sets it
      .Op("Init", &TimelineManager::Init)
      .Op("isTimeLine", &TimelineManager::isTimeLine)
      .Op("PlayFromTimelines",
          static_cast<void (TimelineManager::*)(int)>(&TimelineManager::PlayFromTimelines))
      .Op("SkipCutscene", &TimelineManager::SkipCutscene);
}

}  // namespace cp
