#include "mission/RotateHelper.h"

#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"

namespace cp {

void RotateHelper::OnEnable() {
  Tween::Resume(gameObject());
  Tween::RotateBy(
      gameObject(),
      {{st, FinalRotation}, {"easeType", easeType}, {"looptype", loopType}, {"time", time}});
}

void RotateHelper::OnDisable() { Tween::Pause(gameObject()); }

void RotateHelper::Describe(TypeBuilder<RotateHelper>& t) {
  t.Field("FinalRotation", &RotateHelper::FinalRotation)  // full revolutions about the axis
      .Field("easeType", &RotateHelper::easeType)         // "linear" (default), "easeInQuad", ...
      .Field("loopType", &RotateHelper::loopType)         // "none" (default), "loop", "pingPong"
      .Field("time", &RotateHelper::time)                 // seconds per run, default 1
      .Field("st", &RotateHelper::st);                    // the axis: "x", "y" or "z"
}

}  // namespace cp
