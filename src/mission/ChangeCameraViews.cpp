#include "mission/ChangeCameraViews.h"

#include "platform/core/ScriptFault.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/ValidationReport.h"
#include "platform/ui/Button.h"

namespace cp {

void ChangeCameraViews::OnEnable() {
  Index = 0;
  movecamera->currentview = At(CameraViews, 0, "camera view");
  CameraChangeButton->gameObject().SetActive(true);
  CameraChangeButton->onClick.RemoveAllListeners();
  Ref<ChangeCameraViews> self = this;
  CameraChangeButton->onClick.AddListener([self] {
    if (self) self->ChangeCameraView();
  });
}

void ChangeCameraViews::ChangeCameraView() {
  const int count = static_cast<int>(CameraViews.size());
  if (Index < count - 1) {
    Index += 1;
    movecamera->currentview = At(CameraViews, Index, "camera view");
    const bool overlay = IsSuspected && Index == 1;
    CameraUI->SetActive(overlay);
    CamerObject->SetActive(overlay);
  } else if (Index == count - 1) {
    // From the last view back to the first; the overlay stays as it is.
    Index = 0;
    movecamera->currentview = At(CameraViews, 0, "camera view");
  }
}

void ChangeCameraViews::IsSupect(bool Sus) { IsSuspected = Sus; }

// Every enable goes to view 0 through the glide and takes the button; every step to a later view
// switches the overlay and its object.
void ChangeCameraViews::Validate(const ChangeCameraViews& views, ValidationReport& report) {
  report.AtLeast("CameraViews", views.CameraViews.size(), 1, "");
  report.Set("movecamera", views.movecamera);
  report.Set("CameraChangeButton", views.CameraChangeButton);
  if (views.CameraViews.size() < 2) return;
  report.Set("CameraUI", views.CameraUI);
  report.Set("CamerObject", views.CamerObject);
}

void ChangeCameraViews::Describe(TypeBuilder<ChangeCameraViews>& t) {
  t.Field("CameraViews", &ChangeCameraViews::CameraViews)   // the viewpoints, first one at enable
      .Field("Index", &ChangeCameraViews::Index)            // the view now (0 at every enable)
      .Field("movecamera", &ChangeCameraViews::movecamera)  // the camera glide it steers
      .Field("CameraChangeButton", &ChangeCameraViews::CameraChangeButton)  // next-view button
      .Field("IsSuspected", &ChangeCameraViews::IsSuspected)  // view 1 shows the overlay
      .Field("CameraUI", &ChangeCameraViews::CameraUI)        // overlay shown at view 1
      .Field("CamerObject", &ChangeCameraViews::CamerObject)  // object shown with the overlay
      .Op("ChangeCameraView", &ChangeCameraViews::ChangeCameraView)
      .Op("IsSupect", &ChangeCameraViews::IsSupect);
}

}  // namespace cp
