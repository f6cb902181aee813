#pragma once
// A button that steps a MoveCamera through a list of viewpoints. Enabled, it starts at the first
// view and takes over the button's run-time click handlers; each press goes to the next view and
// wraps from the last to the first. On a suspect's case, the second view also switches on the
// camera overlay and its object.
#include <vector>

#include "mission/MoveCamera.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace cp {

class Button;

class ChangeCameraViews final : public Component {
 public:
  std::vector<Ref<Transform>> CameraViews;
  int Index = 0;
  Ref<MoveCamera> movecamera;
  Ref<Button> CameraChangeButton;
  bool IsSuspected = false;
  Ref<GameObject> CameraUI;
  Ref<GameObject> CamerObject;

  /// Back to view 0; shows the button and makes ChangeCameraView its only run-time handler.
  void OnEnable() override;
  /// Next view (overlay on only at view 1 of a suspect); from the last view back to view 0.
  void ChangeCameraView();
  /// Marks whether the case in view is a suspect.
  void IsSupect(bool Sus);

  /// A first view, the camera glide and the button; with a second view, the overlay objects.
  static void Validate(const ChangeCameraViews& views, ValidationReport& report);
  static void Describe(TypeBuilder<ChangeCameraViews>& t);
};

}  // namespace cp
